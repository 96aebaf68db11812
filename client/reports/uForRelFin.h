// The financial and accounting report screens: general ledger, payable and
// receivable titles, balance sheet, trial balance and the balances of
// titles by day, on the data of the finance and accounting services.
#pragma once
#include "client/reports/uForRelGerencial.h"

class QComboBox;
class QDateEdit;

namespace trandor::client {

class TfForRelFin_LivroRazao : public TfForRelGerencial {
    Q_OBJECT
public:
    explicit TfForRelFin_LivroRazao(QWidget* parent = nullptr);
    TfFrDataIniFin* FrDataIniFin = nullptr;
    TfFrCbSelecao *FrCb_PlanoContas = nullptr, *FrCb_Centro_Custos = nullptr;
    std::shared_ptr<platform::dataset::Dataset> FDMemTableLivroRazao, FDMemTableSaldoCredAnt,
        FDMemTableSaldoDebAnt, FDMemTableSaldoCred, FDMemTableSaldoDeb;
    // The period's lines without both accounts, printed apart after the ledger.
    std::shared_ptr<platform::dataset::Dataset> FDMemTableSemContas;
    void On_Create() override;
    void CarregaEmpresa() override;

protected:
    void MontaModelo(nlohmann::json& modelo) override;
};

// Payable and receivable titles share their screen and layout.
class TfForRelFin_Titulos : public TfForRelGerencial {
    Q_OBJECT
public:
    TfForRelFin_Titulos(bool receber, QWidget* parent);
    const bool Receber;
    TfFrDataIniFin *FrDataEmiss = nullptr, *FrDataVenc = nullptr, *FrDataPag = nullptr;
    TfFrCbSelecao *FrCb_CliFor = nullptr, *FrCb_CentroCusto = nullptr, *FrCb_HistPad = nullptr;
    QComboBox* FrSituacao = nullptr;   // "Lan_Situacao" items; the first (blank) is no filter
    QCheckBox* Cb_VisTotalDiario = nullptr;
    std::shared_ptr<platform::dataset::Dataset> FDMemTableTitulos, FDMemTableTituloMov, FDMemTableTituloMovLan;
    void On_Create() override;
    void CarregaEmpresa() override;
};

class TfForRelFin_TitulosPagar : public TfForRelFin_Titulos {
    Q_OBJECT
public:
    explicit TfForRelFin_TitulosPagar(QWidget* parent = nullptr);
};

class TfForRelFin_TitulosReceber : public TfForRelFin_Titulos {
    Q_OBJECT
public:
    explicit TfForRelFin_TitulosReceber(QWidget* parent = nullptr);
};

// Balance sheet (one day) and trial balance (a period): the same filters and rows.
class TfForRelFin_Contas : public TfForRelGerencial {
    Q_OBJECT
public:
    TfForRelFin_Contas(bool balancete, QWidget* parent);
    const bool Balancete;
    QDateEdit* Ed_DataFin = nullptr;        // balance sheet
    TfFrDataIniFin* FrData = nullptr;       // trial balance
    TfFrCbSelecao *FrCb_PlanoContas = nullptr, *FrCb_Centro_Custos = nullptr;
    QCheckBox *Cb_ContasComMovimento = nullptr, *Cb_SemEncerramento = nullptr;
    std::shared_ptr<platform::dataset::Dataset> FDMemTableContas;
    // The lines without both accounts the books leave out, printed apart.
    std::shared_ptr<platform::dataset::Dataset> FDMemTableSemContas;
    void On_Create() override;
    void CarregaEmpresa() override;

protected:
    void MontaModelo(nlohmann::json& modelo) override;
};

class TfForRelFin_Balanco : public TfForRelFin_Contas {
    Q_OBJECT
public:
    explicit TfForRelFin_Balanco(QWidget* parent = nullptr);
};

class TfForRelFin_Balancete : public TfForRelFin_Contas {
    Q_OBJECT
public:
    explicit TfForRelFin_Balancete(QWidget* parent = nullptr);
};

class TfForRelFin_Saldos : public TfForRelGerencial {
    Q_OBJECT
public:
    explicit TfForRelFin_Saldos(QWidget* parent = nullptr);
    TfFrDataIniFin* FrData = nullptr;
    TfFrCbSelecao *FrCb_Clientes = nullptr, *FrCb_Fornecedores = nullptr, *FrCb_Centro_Custos = nullptr,
                  *FrCb_HistPadrao = nullptr;
    std::shared_ptr<platform::dataset::Dataset> FDMemTableSaldos;
    void On_Create() override;
    void CarregaEmpresa() override;
};

// The company's lines without both accounts from `inicio` to `fim` (day
// numbers; 0 and 0: all), as the server lists them apart from the books,
// each with the texts its section prints (TITULO_TXT, DOCUMENTO_TXT,
// FALTA_TXT): loaded into `tabela`.
void CarregaLinhasSemContas(platform::dataset::Dataset& tabela, int inicio, int fim);
// The section those lines print in, after a report's own bands: a title
// saying they are left out, their rows, and where to give them accounts.
nlohmann::json SecaoSemContas(double largura);

} // namespace trandor::client
