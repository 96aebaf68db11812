// TfForExportaDC: "Exportação ContabMillenium DC", the working company's
// chart of accounts, standard histories and accounting entries of a period
// written for the outside accounting product (CWPlanoContas.EXP and
// CWLANC.EXP in a folder of the user's choice), or the chart of accounts as
// a spreadsheet opened for the user.
#pragma once
#include "client/framework/uForPnOpcoes.h"

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace trandor::client {

class TfFrDataIniFin;

class TfForExportaDC : public TfForPnOpcoes {
    Q_OBJECT
public:
    explicit TfForExportaDC(QWidget* parent = nullptr);

    QLineEdit* Ed_Diretorio = nullptr;
    QToolButton* BtProcura = nullptr;
    QCheckBox* Cb_ArqExcel = nullptr;
    QCheckBox* cbMov = nullptr;
    QCheckBox* cbHistPad = nullptr;
    QCheckBox* cbPlanCont = nullptr;
    TfFrDataIniFin* FrDataIniFin = nullptr;
    TNavBarItem* nbiExportar = nullptr;

    // The folder browser (empty when cancelled) and the opening of the
    // written spreadsheet; tests put their own.
    std::function<QString(const QString&)> Diretorio_Dialog;
    std::function<void(const std::filesystem::path&)> AbrePlanilha;

    void BtProcuraClick();
    void Exportar();
};

void AbreExportaDC();

// What the export says of the period's lines it left out of the file for
// lacking an account (the rows of TfSMMovContabil/MovContabil_SemContas):
// each line with its title, and where to give them accounts. Empty when none.
std::string AvisoLancamentosSemConta(const nlohmann::json& semContas);

} // namespace trandor::client
