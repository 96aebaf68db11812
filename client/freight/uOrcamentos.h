// Freight quotes (ORCAMENTOS): the register's list and edit screens on the
// register engine, the status changes of the selected quotes, the pricing
// of the edit screen over uCalculoOrcamento and the distance from the route
// calculation, and the printed quote (TfForRelOrcamentos).
#pragma once
#include "client/framework/uForRelPadrao.h"
#include "client/registers/uDeclCadastro.h"
#include "common/uQuorvelTipos.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace trandor::client {

class TfForEditCadastro;

const TDeclCadastro& DeclOrcamentos();

// Sends the status to every quote of the selection (a JSON array of
// {"ORCAMENTOS_ID": "id"}); the approval asks its date first. True when the
// server applied it.
bool MudaStatus(TOrc_Status status, const nlohmann::json& AJSON_Selecionados);

// The edit screen's "Calcular": the checks, then the automatic pricing on the
// values of the controls, written back to them.
void BtCalcAutomaticoClick(TfForEditCadastro& f);
// Cubic weight, total, taxes and net value of the controls.
void CalculaTotais(TfForEditCadastro& f);
// "Km Verificada" from the route between the sender and the recipient.
void BtMapasClick(TfForEditCadastro& f);

class TfForRelOrcamentos : public TfForRelPadrao {
    Q_OBJECT
public:
    explicit TfForRelOrcamentos(QWidget* parent = nullptr);
    nlohmann::json AJSON_Selecionados = nlohmann::json::array();
    int AOrcamentos_Id = 0;
    std::shared_ptr<platform::dataset::Dataset> FDMemTableOrcamentos;

    void On_Create() override;
    void Show() override;
    void CarregaEmpresa() override;
    bool ExportaOrcamentoPDF();
    std::string NomeArquivoPDF() const;
    std::filesystem::path CaminhoArquivoPDF() const;

protected:
    void MontaModelo(nlohmann::json& modelo) override;
};

} // namespace trandor::client
