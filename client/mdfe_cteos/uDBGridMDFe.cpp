/*
 * Supplies the column layouts of the MDF-e grids and the row colours of the main manifest list.
 * Each Declaracao holds one static declaration that the grid's constructor hands to
 * TDBGridCTeDecl: a table name, its key field, then columns given as name, dataset field, heading
 * and optional data type and alignment. The main list is written out in full, while the smaller
 * detail lists come from the DECL macro. The dataset field names must match the fields of the
 * dataset the grid is given.
 */
#include "client/mdfe_cteos/uDBGridMDFe.h"

#include "client/framework/uPoliticaStatus.h"

namespace trandor::client {

// Declaracao is static, so it can be called here before the base class is constructed.
TDBGridMDFe::TDBGridMDFe(platform::dataset::Dataset* ds, TGridDBView* view) : TDBGridCTeDecl(ds, view, Declaracao()) {}

const TDeclGridCTe& TDBGridMDFe::Declaracao()
{
    constexpr TTipoDado M = tdRealMoeda, X = tdNenhum;
    constexpr TAlinhamento E = ta_Esquerda, C = ta_Centro, R = ta_Direita;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the grids that share it. Columns that stop after the heading take the default type
    // and alignment; Peso and Valor carga ask for the money type and right alignment.
    static const TDeclGridCTe d{
        "MDFE", "MANIFESTO_ID",
        {{"C_Status", "c_status", "Status"},
         {"Numero", "NUMERO_MDFE", "Número", X, R},
         {"Data_Emissao", "Data_Emissao", "Data Emissão", X, C},
         {"Hora_Emissao", "Hora_Emissao", "Hora Emissão", X, C},
         {"Serie", "Serie", "Serie"},
         {"Uf_Carga", "UF_CAR", "UF Carga"},
         {"Uf_Descarga", "UF_DES", "UF Descarga"},
         {"Chave_Acesso", "chave_acesso", "Chave de Acesso"},
         {"Status", "status", "Status"},
         {"Prod_Pred", "Prod_Pred", "Produto Predominante"},
         {"Peso_Carga", "Peso_Carga", "Peso", M, R},
         {"Valor_Carga", "Valor_Carga", "Valor carga", M, R},
         {"Ean_Prod", "Ean_Prod", "código EAN,GTIN ou de Barras", X, E},
         {"Ncm_Prod", "Ncm_Prod", "Código NCM"},
         {"Carga_Cep", "Carga_Cep", "Cep"},
         {"Carga_Latitude", "Carga_Latitude", "Latitude"},
         {"Carga_Longitude", "Carga_Longitude", "Longitude"},
         {"Descarga_Cep", "Descarga_Cep", "Cep"},
         {"Descarga_Latitude", "Descarga_Latitude", "Latitude"},
         {"Descarga_Longitude", "Descarga_Longitude", "Longitude"}},
        true};
    return d;
}

// The base style is worked out first and is the answer whenever the row, the status field or a
// policy entry is missing. A colour pair found in the policy replaces it.
std::optional<std::pair<QColor, QColor>> TDBGridMDFe::ColunaGetContentStyle(int linhaDataset)
{
    // The qualified call goes straight to TDBGridModelo's version, past any override in a class
    // between the two.
    auto base = TDBGridModelo::ColunaGetContentStyle(linhaDataset);
    auto* ds = DataSet();
    // The index counts raw dataset rows from 0: with 5 rows, 0 to 4 go on, while -1 and 5 get the
    // base style.
    if (!ds || linhaDataset < 0 || linhaDataset >= ds->rawRowCount())
        return base;
    // The status field is looked up under both spellings, lower case first; a negative index means
    // not found.
    const int i = ds->fieldIndex("c_status") >= 0 ? ds->fieldIndex("c_status") : ds->fieldIndex("C_STATUS");
    if (i < 0)
        return base;
    const auto celula = ds->rawValue(linhaDataset, i);
    // The cell is a variant, so a status that is NULL or a number holds no string and drops
    // through to the base style.
    if (const auto* s = std::get_if<std::string>(&celula))
        if (auto e = EstiloStatus(TTipoDocStatus::MDFe, *s))
            return e;
    return base;
}

namespace {
// Repeated at namespace level because the short names inside TDBGridMDFe::Declaracao are local to
// that function.
constexpr TTipoDado M = tdRealMoeda, X = tdNenhum;
constexpr TAlinhamento R = ta_Direita, C = ta_Centro;
} // namespace

// The macro is variadic because the preprocessor splits arguments at commas inside braces;
// __VA_ARGS__ puts the pieces back together as one initialiser.
#define DECL(Nome, ...)                           \
    const TDeclGridCTe& Nome::Declaracao()        \
    {                                             \
        static const TDeclGridCTe d{__VA_ARGS__}; \
        return d;                                 \
    }

DECL(TDBGridMDFe_InfPercurso, "MDFE_INFPERCURSO", "INFPERCURSO_ID",
     {{"UF", "UF_PERCURSO", "UF"}, {"DataPrev", "DATAPREV", "Data Prevista", X, C},
      {"HoraPrev", "HORAPREV", "Hora Prevista", X, C}})
DECL(TDBGridMDFe_InfMunicipiosC, "MDFE_INFMUNICIPIOSC", "INFMUNICIPIOSC_ID",
     {{"UF", "NOME_UF", "UF"}, {"CodMunicipio", "COD_MUNICIPIO", "Código"}, {"Municipio", "NOME_MUNICIPIO", "Município"}})
DECL(TDBGridMDFe_InfMunicipiosD, "MDFE_INFMUNICIPIOSD", "INFMUNICIPIOSCD_ID",
     {{"UF", "NOME_UF", "UF"}, {"CodMunicipio", "COD_MUNICIPIO", "Código"}, {"Municipio", "NOME_MUNICIPIO", "Município"}})
DECL(TDBGridMDFe_InfDoc, "MDFE_INFDOC", "INFDOCMANIFESTO_ID",
     {{"Chave", "CHAVE", "Chave de Acesso"}, {"CodBarra", "COD_BARRA", "Código de Barras"},
      {"ValorCarga", "VALOR_CARGA", "Valor da Carga", M, R}, {"PesoCarga", "PESO_CARGA", "Peso da Carga", X, R}})
DECL(TDBGridMDFe_Motorista, "MDFE_MOTORISTA", "MODALROD_MOTORISTAM_ID",
     {{"Nome", "MOTORISTA_NOME", "Nome"}, {"CPF", "MOTORISTA_CPF", "CPF"}})
DECL(TDBGridMDFe_Seguro, "MDFE_SEGURO", "SEGUROMANIFESTO_ID",
     {{"Seguradora", "NOME_SEGURADORA", "Seguradora"}, {"Apolice", "APOLICE", "Apólice"},
      {"Averbacao", "AVERBACAO", "Averbação"}})
DECL(TDBGridMDFe_ValePedagio, "MDFE_VALEPEDAGIO", "VALPEDAGIOMANIFESTO_ID",
     {{"CNPJForn", "CNPJ_FORN", "CNPJ Fornecedor"}, {"Responsavel", "CNPJ_CPF_RESP", "CNPJ/CPF Responsável"},
      {"Comprovante", "NUM_COMPROVANTE", "Comprovante"}, {"Valor", "VALOR_VALE", "Valor", M, R}})
DECL(TDBGridMDFe_CIOT, "MDFE_CIOT", "CIOT_MANIFESTO_ID",
     {{"Tipo", "PESSOA_F_J", "Tipo"}, {"CNPJCPF", "CNPJ_CPF", "CNPJ/CPF"}, {"Numero", "NUMERO_CIOT", "Número CIOT"}})
DECL(TDBGridMDFe_Pg_Oper_InfPag, "MDFE_PG_OPER_INFPAG", "PG_OPER_INFPAG_ID",
     {{"Tipo", "PESSOA_F_J", "Tipo"}, {"CNPJCPF", "CNPJ_CPF", "CNPJ/CPF"}, {"Nome", "NOME", "Nome"},
      {"NomeFantasia", "NOME_FANTASIA", "Nome Fantasia"}, {"ValContrato", "VAL_CONTRATO", "Valor Contrato", M, R},
      {"IndPag", "IND_PAG_TXT", "Indicador do Pagamento"}, {"Banco", "COD_BANCO", "Banco"},
      {"Agencia", "COD_AGENCIA", "Agência"}, {"CNPJIpef", "CNPJ_IPEF", "CNPJ Ipef"}})
DECL(TDBGridMDFe_Pg_Oper_Comp, "MDFE_PG_OPER_COMP", "PG_OPER_COMP_ID",
     {{"Tipo", "TIPO_COMP_TXT", "Tipo"}, {"Descricao", "DESC_COMP", "Descrição"},
      {"Valor", "VALOR_COMP", "Valor", M, R}})
DECL(TDBGridMDFe_Pg_Oper_InfPrazo, "MDFE_PG_OPER_INFPRAZO", "PG_OPER_INFPRAZO_ID",
     {{"Numero", "NUM_PARCELA", "Número"}, {"Vencimento", "DATA_VENC", "Vencimento", X, R},
      {"Valor", "VAL_PARCELA", "Valor", M, R}})
#undef DECL

} // namespace trandor::client
