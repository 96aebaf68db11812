// The CT-e and MDF-e management report screens: the issued documents of a
// period in detail (with their cargo, places, municipalities, insurance,
// route and toll vouchers) or by their values, grouped by status. The general
// total counts authorised CT-e only, and every MDF-e but the cancelled ones.
#pragma once
#include "client/reports/uForRelGerencial.h"

namespace trandor::client {

class TfForRelDFe : public TfForRelGerencial {
    Q_OBJECT
public:
    TfForRelDFe(bool cte, bool detalhe, QWidget* parent);
    const bool CTe, Detalhamento;
    TfFrDataIniFin* FrDataIniFin = nullptr;
    std::vector<QRadioButton*> Rg_Status;   // index = status sent to the server
    QCheckBox* Cb_CNPJ_Nome = nullptr;      // CT-e only
    TfFrCbSelecao *FrCb_Remetente = nullptr, *FrCb_Destinatario = nullptr, *FrCb_Expedidor = nullptr,
                  *FrCb_Recebedor = nullptr, *FrCb_Tomador = nullptr;
    std::shared_ptr<platform::dataset::Dataset> FDMemTableDocumentos;   // FDMemTableCTe / FDMemTableMDFe
    void On_Create() override;
    void CarregaEmpresa() override;
    int StatusEscolhido() const;
};

class TfForRelCTe_Detalhamento : public TfForRelDFe {
    Q_OBJECT
public:
    explicit TfForRelCTe_Detalhamento(QWidget* parent = nullptr);
};
class TfForRelCTe_Valores : public TfForRelDFe {
    Q_OBJECT
public:
    explicit TfForRelCTe_Valores(QWidget* parent = nullptr);
};
class TfForRelMDFe_Detalhamento : public TfForRelDFe {
    Q_OBJECT
public:
    explicit TfForRelMDFe_Detalhamento(QWidget* parent = nullptr);
};
class TfForRelMDFe_Valores : public TfForRelDFe {
    Q_OBJECT
public:
    explicit TfForRelMDFe_Valores(QWidget* parent = nullptr);
};

} // namespace trandor::client
