/*
 * Declares the columns of the CT-e list grid and of the grids for its detail tables, and builds
 * them at run time. A Declaracao() returns a constant table holding a grid name, a key field and
 * rows of column name, dataset field, title, type and alignment. TDBGridCTeDecl turns that table
 * into columns in CriaObjetos and indexes them by name, so the index has entries only after that
 * call. TDBGridCTe also colours its rows by reading the status letter from the dataset and asking
 * the shared status policy for a style.
 */
#include "client/cte/uDBGridCTe.h"

#include "client/framework/uPoliticaStatus.h"

#include "client/cte/uLeituraCampos.h"

namespace trandor::client {

namespace {
// Short names keep one column to one line in the tables below. Type and alignment are positional,
// so a column that needs only an alignment must still write X first: {"NumDoc", "numero_doc", "N°
// Documento", X, R}.
constexpr TTipoDado M = tdRealMoeda, P = tdPercentual, N = tdNumeroReal, X = tdNenhum, D = tdData;
constexpr TAlinhamento E = ta_Esquerda, C = ta_Centro, R = ta_Direita;
} // namespace

void TDBGridCTeDecl::ConfiguraGrid()
{
    TDBGridModelo::ConfiguraGrid();
    // Assigned after the base call, so the declared value stands whatever the base configuration
    // put there.
    ListMaster = decl_.listMaster;
}

void TDBGridCTeDecl::CriaObjetos()
{
    TDBGridModelo::CriaObjetos();
    Id->FieldName = decl_.chave;
    // The index uses the declared name, not the field or the title, because titles can repeat: in
    // the collection order grid both Emit_UfId and Emit_UfSigla are titled "UF". A name declared
    // twice would leave only the later column reachable. Titles hold accented text such as
    // "Número", hence the explicit UTF-8 decoding.
    for (const auto& c : decl_.colunas)
        porNome_[c.nome] = Coluna(c.campo, QString::fromUtf8(c.titulo), c.tipo, c.alinhamento);
}

// Takes the declared name, so "Numero" finds the column bound to the field "numero". An unknown
// name gives null and adds nothing to the index; callers must test the result.
TDBGridBase* TDBGridCTeDecl::ColunaPorNome(const std::string& nome) const
{
    auto it = porNome_.find(nome);
    return it == porNome_.end() ? nullptr : it->second;
}

// Declaracao() runs here before the base class is constructed. That works because it touches
// nothing but its own local static; it must not come to depend on a member of the grid.
TDBGridCTe::TDBGridCTe(platform::dataset::Dataset* ds, TGridDBView* view) : TDBGridCTeDecl(ds, view, Declaracao()) {}

const TDeclGridCTe& TDBGridCTe::Declaracao()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Rows that stop at the title take the default type and alignment of the column struct.
    // Two columns are titled "Status"; ColunaGetContentStyle looks for the one named "C_Status",
    // and renaming it turns the row colours off. The final true fills the member after the
    // columns, which the DECL tables leave at its default.
    static const TDeclGridCTe d{
        "CTE", "conhecimento_id",
        {{"C_Status", "c_status", "Status"},
         {"Numero", "numero", "Número"},
         {"DataEmissao", "data_emissao", "Data Emissão", D, C},
         {"Serie", "serie", "Série"},
         {"TipoServicoTxt", "tipo_serv_caption", "Tipo do serviço"},
         {"FinalidadeTxt", "finalidade_txt", "Finalidade"},
         {"PapelTomador", "papel_tomador", "Tipo do Tomador"},
         {"Remetente_Nome", "NOME_REMETENTE", "Remetente"},
         {"Destinatario_Nome", "NOME_DESTINATARIO", "Destinatário"},
         {"ValorPrestServ", "val_totprest", "Valor da prestação do serviço", M, R},
         {"ValorReceber", "val_receb", "Valor a receber", M, R},
         {"ValorTotalTrib", "val_tottrib", "Valor total dos tributos", M, R},
         {"Chave_Acesso", "chave_acesso", "Chave de Acesso"},
         {"Status", "status", "Status"},
         {"NomeTomador", "nome_tomador", "Tomador"},
         {"Expedidor_Nome", "NOME_EXPEDIDOR", "Expedidor"},
         {"Recebedor_Nome", "NOME_RECEBEDOR", "Recebedor"},
         {"AmbienteTxt", "ambiente_caption", "Ambiente de emissão"},
         {"UF_Origem", "UF_ORIG_UF", "UF Origem"},
         {"Municipio_Origem", "NOME_MUNICIPIO_ORIG", "Município Origem"},
         {"UF_Destino", "UF_DEST_UF", "UF Destino"},
         {"Municipio_Destino", "NOME_MUNICIPIO_DEST", "Município Destino"},
         {"PercRedBasCalc", "perc_red_bc", "Percentual da redução da base de cálculo", P, R},
         {"ValorBasCalcIcms", "val_base_calc_icms", "Valor da base de cálculo do ICMS", M, R},
         {"PercAliqICMS", "perc_aliquota_icms", "Percentual da alíquota do ICMS", P, R},
         {"ValorICMS", "val_icms", "Valor do ICMS", M, R},
         {"ValorCredPresumido", "val_cred", "Valor do crédito presumido", M, R},
         {"InfoAdicFisco", "inf_adfisco", "Informações adicionais ao fisco"},
         {"ProdutoPredominante", "prod_pred", "Produto predominante"},
         {"OutrasCaracProd", "out_carac_prod", "Outras características do produto"},
         {"ValorCarga", "val_carga", "Valor da carga", M, R},
         {"PesoCarga", "peso_carga", "Peso da carga"},
         {"CaracAdicTransp", "carac_trans", "Características adicionais do transporte"},
         {"CaracAdicServ", "carac_serv", "Características adicionais do serviço"},
         {"Observ_Geral", "OBSERV_GERAL", "Observações Gerais"}},
        true};
    return d;
}

// Fixes the document type to CT-e and leaves the choice of colours to the shared policy. An empty
// result means the letter has no style of its own.
std::optional<std::pair<QColor, QColor>> TDBGridCTe::EstiloDoStatus(const std::string& letra)
{
    return EstiloStatus(TTipoDocStatus::CTe, letra);
}

// The base style is worked out first and is the answer whenever the status cannot supply one: no
// dataset, no C_Status column, a row outside 0 to rawRowCount() - 1, no status field, a value that
// is not text, or a letter without a style. With 10 raw rows, row 9 is examined and row 10 gets
// the base style.
std::optional<std::pair<QColor, QColor>> TDBGridCTe::ColunaGetContentStyle(int linhaDataset)
{
    auto base = TDBGridModelo::ColunaGetContentStyle(linhaDataset);
    auto* ds = DataSet();
    if (!ds || !ColunaPorNome("C_Status") || linhaDataset < 0 || linhaDataset >= ds->rawRowCount())
        return base;
    // The field is looked up in lower case, then in upper case, so a dataset that spells it either
    // way is coloured.
    const int i = ds->fieldIndex("c_status") >= 0 ? ds->fieldIndex("c_status") : ds->fieldIndex("C_STATUS");
    if (i < 0)
        return base;
    // Reads the row by its raw index, without moving the dataset's current record while the grid
    // paints.
    const auto v = ds->rawValue(linhaDataset, i);
    // A null or numeric value makes get_if return a null pointer, so it falls through to the base
    // style instead of throwing.
    if (const auto* s = std::get_if<std::string>(&v))
        if (auto e = EstiloDoStatus(*s))
            return e;
    return base;
}

// Writes the Declaracao() of one detail grid. The parameter is variadic because the preprocessor
// splits arguments at commas inside braces; __VA_ARGS__ joins the pieces again into one
// initializer. The order must follow the struct: grid name, key field, columns.
#define DECL(Nome, ...)                                   \
    const TDeclGridCTe& Nome::Declaracao()                \
    {                                                     \
        static const TDeclGridCTe d{__VA_ARGS__};         \
        return d;                                         \
    }

// Each class named here needs a matching Declaracao() in the header. To add a column, add a row
// with a name not yet used in that grid and a field its dataset supplies.
DECL(TDBGridCTe_CompValPrest, "CTE_COMPVALPREST", "COMP_VALPREST_ID",
     {{"DescricaoVal", "DESCRICAO", "Descrição", X, E}, {"Valor_Comp", "VALOR_COMP", "Valor", M, R}})
DECL(TDBGridCTe_DocAnt, "CTE_DOCANT", "docant_id",
     {{"TipoPessoa", "tipo_pessoa", "Tipo de Pessoa"}, {"CNPJ", "cnpj", "CNPJ"}, {"CPF", "cpf", "CPF"},
      {"Nome", "nome", "Nome"}, {"NomeFan", "nomefan", "Nome Fantasia"},
      {"InscE", "insc_estadual", "Inscrição Estadual"}, {"UfSigla", "uf_sigla", "Estado"}})
DECL(TDBGridCTe_FatDup, "CTE_FATDUP", "duplicata_id",
     {{"NumDup", "num_duplicata", "Número"}, {"DataVenc", "data_venc", "Vencimento", D, C},
      {"Valor", "valor", "Valor", M, R}})
DECL(TDBGridCTe_InfDoc_NF, "CTE_INFDOC_NF", "infdoc_nf_id",
     {{"ModeloTxt", "MODELO_TXT", "Modelo"}, {"DataEmiss", "data_emiss", "Data de emissão", D, C},
      {"NumDoc", "numero_doc", "N° Documento", X, R}, {"NumRom", "numero_rom", "N° Romaneio", X, R},
      {"NumPed", "numero_ped", "N° Pedido", X, R}, {"Serie", "serie", "Série", X, R},
      {"Pin", "pin_suframa", "PIN SUFRAMA", X, R}, {"PesoTot", "peso_tot", "Peso total", N, R},
      {"ValProd", "val_prod", "Valor total dos produtos", M, R},
      {"ValTotNf", "val_tot_nf", "Valor total da nota", M, R},
      {"ValBaseCalcIcms", "val_base_icms", "Valor base de cálc. ICMS", M, R},
      {"ValIcms", "val_icms", "Valor ICMS", M, R},
      {"ValBaseCalcIcmsSubstTrib", "val_base_icms_sub", "Valor base de cálc. ICMS Subst. Trib.", M, R},
      {"ValIcmsSubstTrib", "val_icms_sub", "Valor ICMS Subst. Trib.", M, R},
      {"DataPrevEnt", "data_prev_ent", "Data para entrega (previsão)", D, C}})
DECL(TDBGridCTe_InfDoc_NFe, "CTE_INFDOC_NFE", "infdoc_nfe_id",
     {{"Chave", "chave_acesso", "Chave de Acesso "}, {"Pin", "pin_suframa", "PIN SUFRAMA"},
      {"DataPrevEnt", "data_prev_ent", "Data para entrega (previsão)", D, C}})
DECL(TDBGridCTe_InfDoc_Outro, "CTE_INFDOC_OUTRO", "infdoc_outro_id",
     {{"TipoDocOrigTxt", "TIPO_DOC_ORIG_TXT", "Tipo"}, {"Descricao", "descricao", "Descrição"},
      {"NumDoc", "num_doc", "N° Documento", X, R}, {"DataEmissao", "data_emiss", "Data da Emissão", D, C},
      {"DataPrevEnt", "data_prev_ent", "Data para entrega (previsão)", D, C},
      {"ValDoc", "val_doc", "Valor total do Documento", X, R}})
DECL(TDBGridCTe_ObsCont, "CTE_OBSCONT ", "observcont_id",
     {{"Campo", "campo", "Identificação do campo"}, {"Texto", "texto", "Conteúdo do campo"}})
DECL(TDBGridCTe_ObsFisco, "CTE_OBSFISCO", "observfisco_id",
     {{"Campo", "campo", "Identificação do campo"}, {"Texto", "texto", "Conteúdo do campo"}})
DECL(TDBGridCTe_OrdemColeta, "CTE_ORDEMCOLETA", "ordemcoleta_id",
     {{"Numero", "numero", "Número", X, R}, {"DataEmissao", "data_emiss", "Data da emissão", D, C},
      {"Serie", "serie", "Série", X, R}, {"Emit_CodInt", "cod_interno", "Código interno"},
      {"Emit_Cnpj", "cnpj", "CNPJ"}, {"Emit_InscE", "insc_estadual", "Inscrição Estadual"},
      {"Emit_Fone", "fone", "Fone"}, {"Emit_UfId", "estados_id", "UF"}, {"Emit_UfSigla", "emit_uf_sigla", "UF"}})
DECL(TDBGridCTe_QuantCarga, "CTE_QUANTCARGA", "quantcar_id",
     {{"CodUnidMedId", "itemscombo_id_uni_medida", "Código da unidade de medida"},
      {"CodUnidMedTxt", "caption_uni_medida", "Unidade de Medida"}, {"TipoMed", "tip_medida", "Tipo de Medida"},
      {"Qtd", "quantidade", "Quantidade", N, R}})
DECL(TDBGridCTe_TranspVeic, "CTE_TRANSPVEIC", "veiculos_id",
     {{"CorCod", "cod_cor", "Código da cor"}, {"CorDescricao", "des_cor", "Descrição da cor"},
      {"MarModCod", "cod_mar", "Código da marca/modelo"}, {"NumChassi", "chassi", "Chassi"},
      {"ValUnitario", "valor_unit", "Valor unitário", M, R}, {"FreteUnitario", "frete_unit", "Frete unitário", M, R}})
#undef DECL

} // namespace trandor::client
