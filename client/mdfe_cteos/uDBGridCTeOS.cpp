/*
 * Declares the columns of the CT-e OS list and of its detail grids as static tables, and colours
 * the list rows by document status. Each class hands its own table to the TDBGridCTeDecl
 * constructor, so a column is added or changed in the data here and not in grid code. The list's
 * table is written out in full, while the detail tables come from a local macro.
 */
#include "client/mdfe_cteos/uDBGridCTeOS.h"

#include "client/framework/uPoliticaStatus.h"

namespace trandor::client {

namespace {
// One-letter aliases keep each column on one line: M, P and X are data types, E, C and R
// alignments. Entries that leave them out take the defaults of the column declaration.
constexpr TTipoDado M = tdRealMoeda, P = tdPercentual, X = tdNenhum;
constexpr TAlinhamento E = ta_Esquerda, C = ta_Centro, R = ta_Direita;
} // namespace

// Declaracao is static, so it can be called before the base is constructed, and it returns a
// function-level static, so the reference stays valid for as long as the grid needs it.
TDBGridCTeOS::TDBGridCTeOS(platform::dataset::Dataset* ds, TGridDBView* view)
    : TDBGridCTeDecl(ds, view, Declaracao())
{
}

const TDeclGridCTe& TDBGridCTeOS::Declaracao()
{
    // Each entry gives the column's name, its dataset field, the caption, then optionally type and
    // alignment: "ValorICMS" reads VAL_ICMS, is headed "R$ ICMS" and is shown as money on the
    // right. The list's order is the order of declaration.
    static const TDeclGridCTe d{
        "CTEOS", "CONHECIMENTO_OS_ID",
        {{"Numero", "NUMERO", "Número", X, R},
         {"Serie", "SERIE", "Serie", X, R},
         {"DataEmissao", "data_emissao", "Data Emissão", X, C},
         {"Chave_Acesso", "chave_acesso", "Chave de Acesso"},
         {"C_Status", "c_status", "Código Status do CTE"},
         {"Status", "status", "Status"},
         {"NomeTomador", "nome_tomador", "Tomador"},
         {"Natureza", "CFOP", "CFOP"},
         {"Municipio_Origem", "MUN_ORIGEM", "Município Origem"},
         {"UF_Origem", "UF_ORIG_UF", "UF Origem"},
         {"Municipio_Destino", "MUN_DESTINO", "Município Destino"},
         {"UF_Destino", "UF_DEST_UF", "UF Destino"},
         {"Tomador", "NOME_TOMADOR", "Tomador"},
         {"Veiculo", "DESC_VEICULO", "Veículo"},
         {"CondPag", "NOME_CONDPAG", "Cond. Pagamento"},
         {"Motorista", "NOME_MOTORISTA", "Motorista"},
         {"Finalidade", "FINALIDADE_CAPTION", "Finalidade"},
         {"TipoServico", "TIPO_SERV_CAPTION", "Tipo de Serviço"},
         {"CaracAdicTransp", "CARAC_TRANS", "Caracteristicas Adicionais do Transporte"},
         {"CaracAdicServ", "CARAC_SERV", "Caracteristicas Adicionais do Serviço"},
         {"Observ_Geral", "OBSERV_GERAL", "Observações Gerais"},
         {"ValorPrestServ", "VAL_TOTPREST", "Valor Prestação do Serviço", M, R},
         {"ValorReceber", "VAL_RECEB", "Valor a Receber", M, R},
         {"ValorTotalTrib", "VAL_TOTTRIB", "Valor Tributos", M, R},
         {"SitTributaria", "SIT_TRIBUTARIA", "Sit. Tributaria"},
         {"PercRedBasCalc", "PERC_RED_BC", "% Red. Base Calc.ICMS", P, R},
         {"ValorBasCalcIcms", "VAL_BASE_CALC_ICMS", "Base de Calc. ICMS", M, R},
         {"PercAliqICMS", "PERC_ALIQUOTA_ICMS", "% ICMS", P, R},
         {"ValorICMS", "VAL_ICMS", "R$ ICMS", M, R},
         {"ValorCredPresumido", "VAL_CRED", "R$ Crédito Outorgado/Presumido", M, R},
         {"InfoAdicFisco", "INF_ADFISCO", "Informações Adic."},
         {"DescServico", "DESC_SERVICO", "Descrição do Serviço"},
         {"QuantCarga", "QUANT_CARGA", "Quantidade de Carga"}},
        true};
    return d;
}

// The row's colour by its status letter ("A" lime, "C" red, "D" blue, "S" grey).
std::optional<std::pair<QColor, QColor>> TDBGridCTeOS::ColunaGetContentStyle(int linhaDataset)
{
    // The inherited style is taken first and is the answer on every path below that finds no
    // status colour.
    auto base = TDBGridModelo::ColunaGetContentStyle(linhaDataset);
    auto* ds = DataSet();
    // The argument is a raw row index, valid from 0 to rawRowCount() - 1: with 5 rows, 4 passes
    // and 5 gets the inherited style.
    if (!ds || linhaDataset < 0 || linhaDataset >= ds->rawRowCount())
        return base;
    // A result set without this field gives a negative index and keeps the inherited style.
    const int i = ds->fieldIndex("C_STATUS");
    if (i < 0)
        return base;
    // Read by raw row and not through the current record, because the row being painted is usually
    // not the one the cursor is on.
    const auto celula = ds->rawValue(linhaDataset, i);
    // A cell that holds anything but a string, such as a null, fails get_if and falls through. So
    // does a letter for which EstiloStatus returns no style.
    if (const auto* s = std::get_if<std::string>(&celula))
        if (auto e = EstiloStatus(TTipoDocStatus::CTeOS, *s))
            return e;
    return base;
}

// Variadic because the preprocessor splits arguments at the commas inside the braced lists;
// __VA_ARGS__ joins them again into one initializer. Each use defines the Declaracao of a class
// declared in the header through TRANDOR_GRID_CTEOS, so a new detail grid needs both lines:
// without this one, linking fails once the class is used.
#define DECL(Nome, ...)                                   \
    const TDeclGridCTe& Nome::Declaracao()                \
    {                                                     \
        static const TDeclGridCTe d{__VA_ARGS__};         \
        return d;                                         \
    }

// After the class come the grid's name, its key field and the columns, in the same entry form as
// the main list. The detail sets leave out the last flag that the main list sets to true, and so
// take its default.
DECL(TDBGridCTeOS_CompValPrest, "CTEOS_COMPVALPREST", "COMP_VALPREST_OS_ID",
     {{"Descricao", "DESCRICAO", "Descrição", X, E}, {"Valor", "VALOR_COMP", "Valor", M, R}})
DECL(TDBGridCTeOS_Duplicata, "CTEOS_DUPLICATA", "DUPLICATA_OS_ID",
     {{"NumDup", "NUM_DUPLICATA", "N° Duplicata"}, {"DataVenc", "DATA_VENC", "Data Venc.", X, C},
      {"Valor", "VALOR", "Valor", M, R}})
DECL(TDBGridCTeOS_InfDoc, "CTEOS_INFDOC", "INFDOC_OS_ID",
     {{"DataEmissao", "DATA_EMISSAO", "Data de Emissão", X, C}, {"NumDoc", "NUMERO_DOC", "Número Documento", X, R},
      {"Serie", "SERIE_NF", "Serie"}, {"SubSerie", "SUBSERIE_NF", "Sub Serie"}, {"Valor", "VALOR_DOC", "Valor", M, R}})
DECL(TDBGridCTeOS_InfPercurso, "CTEOS_INFPERCURSO", "INFPERCURSO_OS_ID", {{"UF", "UF_PERCURSO", "UF"}})
DECL(TDBGridCTeOS_Seguro, "CTEOS_SEGURO", "SEGURO_OS_ID",
     {{"NomeSeguradora", "NOME_SEGURADORA", "Nome da Seguradora"}, {"Apolice", "APOLICE", "Número da Apólice"}})
DECL(TDBGridCTeOS_ObsCont, "CTEOS_OBSCONT", "OBSERVCONT_OS_ID",
     {{"Campo", "CAMPO", "Campo"}, {"Texto", "TEXTO", "Texto"}})
DECL(TDBGridCTeOS_ObsFisco, "CTEOS_OBSFISCO", "OBSERVFISCO_OS_ID",
     {{"Campo", "CAMPO", "Campo"}, {"Texto", "TEXTO", "Texto"}})
#undef DECL

} // namespace trandor::client
