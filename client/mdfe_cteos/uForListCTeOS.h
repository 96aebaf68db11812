// TfForListCTeOS: the list of the company's CT-e OS, where every CT-e OS
// operation starts: include (after the number-pool check with its
// first-number wizard), view or edit, clone, delete, emit, cancel, print the
// DACTE OS and the cancellation event, export XML and PDF files, and e-mail.
// What is offered for the focused row, the row colours and the rows a delete
// skips follow the shared document-status policy (uPoliticaStatus.h).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "client/framework/uForListPadrao.h"

class QPushButton;

namespace trandor::client {

class TDBGridCTeOS;
class TfDmCTeOS;
class TfFrCbSelecao;
class TfFrDataIniFin;
class TRadioGroup;
class TfForEditCTeConfigNum;

class TfForListCTeOS : public TfForListPadrao {
    Q_OBJECT
public:
    // The list works on `dm` (the program's fDmCTeOS when null).
    explicit TfForListCTeOS(TfDmCTeOS* dm = nullptr, QWidget* parent = nullptr);
    ~TfForListCTeOS() override;

    TRadioGroup* Rg_Status = nullptr;
    TfFrDataIniFin* FrDataIniFin = nullptr;
    TfFrCbSelecao *FrCb_VeiculosAssoc = nullptr, *FrCb_Motoristas = nullptr, *FrCb_Tomador = nullptr;
    QPushButton* Bt_Filtrar = nullptr;
    TNavBarGroup* nbgCTeOS = nullptr;
    TNavBarItem *nbiEmitir = nullptr, *nbiImpDacte = nullptr, *nbiCancelar = nullptr, *nbiImpEveCanc = nullptr,
                *nbiEmail = nullptr, *nbiExpArqXML = nullptr;
    // "Consultar" (a CT-e OS whose number is in use) and the stores on the
    // server still pending.
    TNavBarItem *nbiConsultar = nullptr, *nbiPendentes = nullptr;

    TfDmCTeOS& Dm() const { return *dm_; }
    TDBGridCTeOS* DbGridCTeOS() const { return DbGridCTeOS_.get(); }

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void On_Destroy() override;
    void ApplicationEventsIdle() override;

    void Bt_FiltrarClick();
    void Incluir() override;
    void Duplicar() override;
    void Editar() override;
    void Deletar() override;
    void EmitirCTeOS();
    void CancelarCTeOS();
    void nbiImpDacteClick();
    void nbiImpEveCancClick();
    void nbiExpArqXMLClick();
    void TransmiteEmail(const std::string& assunto);

    void AbreEdicao(int id);
    bool VerificaNumeracao();
    void CriaDbGridCTeOS();

    // The focused row: whether the list has rows, its letter and its key.
    bool TemLinhas() const;
    std::string LetraAtual() const;
    int IdAtual() const;

    // Opens the edit screen (new when id < 1; read-only when asked); the
    // edit screen installs it.
    static std::function<void(int id, bool somenteLeitura)> AbreEdicaoCTeOS;
    // The folder dialog of the export and the file browser of its end.
    static std::function<std::string(const std::string& inicio)> EscolhePasta;
    static std::function<void(const std::string& pasta)> AbrePasta;

private:
    void reconsulta();
    TfDmCTeOS* dm_ = nullptr;
    std::unique_ptr<TDBGridCTeOS> DbGridCTeOS_;
};

// The CT-e OS first-number wizard: the CT-e's with its own title and text.
class TfForEditCTeOSConfigNum;
extern TfForEditCTeOSConfigNum* fForEditCTeOSConfigNum;

} // namespace trandor::client
