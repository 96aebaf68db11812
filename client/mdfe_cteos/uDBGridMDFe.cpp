#include "client/mdfe_cteos/uDBGridMDFe.h"

#include "client/framework/uPoliticaStatus.h"

namespace trandor::client {

TDBGridMDFe::TDBGridMDFe(platform::dataset::Dataset* ds, TGridDBView* view) : TDBGridCTeDecl(ds, view, Declaracao()) {}

const TDeclGridCTe& TDBGridMDFe::Declaracao()
{
    constexpr TTipoDado M = tdRealMoeda, X = tdNenhum;
    constexpr TAlinhamento E = ta_Esquerda, C = ta_Centro, R = ta_Direita;
    static const TDeclGridCTe d{
        "MDFE", "MANIFESTO_ID",
        {{"C_Status", "c_status", "Status"},
         {"Numero", "NUMERO_MDFE", "Numero", X, R},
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

std::optional<std::pair<QColor, QColor>> TDBGridMDFe::ColunaGetContentStyle(int linhaDataset)
{
    auto base = TDBGridModelo::ColunaGetContentStyle(linhaDataset);
    auto* ds = DataSet();
    if (!ds || linhaDataset < 0 || linhaDataset >= ds->rawRowCount())
        return base;
    const int i = ds->fieldIndex("c_status") >= 0 ? ds->fieldIndex("c_status") : ds->fieldIndex("C_STATUS");
    if (i < 0)
        return base;
    if (const auto* s = std::get_if<std::string>(&ds->rawRow(linhaDataset)[static_cast<std::size_t>(i)]))
        if (auto e = EstiloStatus(TTipoDocStatus::MDFe, *s))
            return e;
    return base;
}

} // namespace trandor::client
