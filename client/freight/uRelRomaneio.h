// The printed pickup and delivery manifests ("Imprimir" of the manifest
// lists). Each selected manifest prints its header, its work grouped by
// collection order (pickup: sender and address) or by recipient (delivery),
// the invoice lines and the totals against the vehicle's capacity; then the
// section "Rotas Determinadas para o Romaneio" with the manifest header
// again, its trip legs one block each and the trip's departure, arrival,
// driving hours, trip hours and kilometres. The layouts are the files
// "RelOrdColeta_Saida.json" and "RelOrdColeta_Entrega.json" in "Report".
#pragma once
#include "client/reports/uForRelGerencial.h"

namespace trandor::client {

class TfForRelOrdColeta_Saida : public TfForRelGerencial {
    Q_OBJECT
public:
    explicit TfForRelOrdColeta_Saida(QWidget* parent = nullptr) : TfForRelOrdColeta_Saida(false, parent) {}
    // The manifests to print: [{"ORDCOLETA_SAIDA_ID": "id"}, ...] ("ORDCOLETA_ENTREGA_ID" for delivery).
    nlohmann::json AJSON_Selecionados = nlohmann::json::array();
    // "frDBDataset": one row per manifest and invoice line, as the server reports them.
    std::shared_ptr<platform::dataset::Dataset> FDMemTableOrdColeta_Saida;
    // "frDatasetContViagens": the trip legs of the manifests.
    std::shared_ptr<platform::dataset::Dataset> FDMemTableCont_Viagens;
    // "frDBDataset_Romaneio": one row per manifest (its first report row), the
    // master of both sections.
    std::shared_ptr<platform::dataset::Dataset> FDMemTableRomaneios;

    void On_Create() override;
    void Show() override;
    void CarregaEmpresa() override;

protected:
    TfForRelOrdColeta_Saida(bool entrega, QWidget* parent);
    const bool Entrega;
};

class TfForRelOrdColeta_Entrega : public TfForRelOrdColeta_Saida {
    Q_OBJECT
public:
    explicit TfForRelOrdColeta_Entrega(QWidget* parent = nullptr) : TfForRelOrdColeta_Saida(true, parent) {}
};

// The manifests of the report rows: the first row of each manifest key, in
// the order they come.
void RomaneiosDasLinhas(platform::dataset::Dataset& linhas, const std::string& chave,
                        platform::dataset::Dataset& romaneios);

} // namespace trandor::client
