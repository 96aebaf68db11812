// TfForListCTe: the list of the company's CT-e, where every CT-e operation
// starts: include (normal or quick), view or edit, clone, emit, cancel,
// print the DACTE and the cancellation event, e-mail, import CT-e and NF-e
// XML files, export XML and PDF files, complementary and substitute CT-e,
// the insurance-endorsement record, and delete. What is offered for the
// focused row follows the shared document-status policy (uPoliticaStatus.h).
// Other screens open the same list as a picker of CT-e.
#pragma once
#include "client/framework/uForListPadrao.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace trandor::client {

class TDBGridCTe;
class TfDmCTe;
class TfFrCbSelecao;
class TfFrDataIniFin;
class TRadioGroup;

class TfForListCTe : public TfForListPadrao {
    Q_OBJECT
public:
    // The list works on `dm` (the program's fDmCTe when null).
    explicit TfForListCTe(TfDmCTe* dm = nullptr, QWidget* parent = nullptr);
    ~TfForListCTe() override;

    TRadioGroup* Rg_Status = nullptr;
    TfFrDataIniFin* FrDataIniFin = nullptr;
    TfFrCbSelecao *FrCb_Destinatario = nullptr, *FrCb_Expedidor = nullptr, *FrCb_Remetente = nullptr,
                  *FrCb_Recebedor = nullptr, *FrCb_Tomador = nullptr;
    QPushButton* Bt_Filtrar = nullptr;

    TNavBarItem *nbiIncRapid = nullptr, *nbiImpNFe = nullptr;
    TNavBarGroup* nbgCte = nullptr;
    TNavBarItem *nbiEmitir = nullptr, *nbiImpDacte = nullptr, *nbiCancelar = nullptr, *nbiImpEveCanc = nullptr,
                *nbiEmail = nullptr, *nbiImpArqXML = nullptr, *nbiExpArqXML = nullptr,
                *nbiIncCTeComplementar = nullptr, *nbiIncCTeAnulacao = nullptr, *nbiIncCTeSubstituicao = nullptr;
    // "Consultar" (a CT-e whose number is in use) and the stores on the
    // server still pending.
    TNavBarItem *nbiConsultar = nullptr, *nbiPendentes = nullptr;
    TNavBarGroup* nbgANe = nullptr;
    TNavBarItem* nbiAverbacao = nullptr;

    TfDmCTe& Dm() const { return *dm_; }
    TDBGridCTe* DbGridCTe() const { return DbGridCTe_.get(); }

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void On_Destroy() override;
    void ApplicationEventsIdle() override;

    // Lists the CT-e of the filters: the newest at once, the whole list when
    // it has been read (ListaCompleta).
    void Bt_FiltrarClick();
    bool ListaCompleta() const;
    // The list as a picker of documents already authorised (a manifest's
    // CT-e, the events of a CT-e): only authorised CT-e are listed, and the
    // status filter stays on "Autorizados".
    void SomenteAutorizados();
    void Incluir() override;
    void IncluirRapido() override;
    void Duplicar() override;
    void Editar() override;
    void Deletar() override;
    void EmitirCTe();
    void CancelarCTe();
    void nbiImpDacteClick();
    void nbiImpEveCancClick();
    void nbiEmailClick();
    void nbiImpArqXMLClick();
    void nbiImpNFeClick();
    void nbiExpArqXMLClick();
    void GerarCTeComplementar();
    void GerarCTeAnulacao();
    void GerarCTeSubstituicao();
    void GravaAverbacao();

    void AbreEdicao(int id);
    void AbreInclusaoRapida(int id);
    bool VerificaNumeracao();
    void CriaDbGridCTe();

    // The focused row: whether the list has rows, its letter and its key.
    bool TemLinhas() const;
    std::string LetraAtual() const;
    int IdAtual() const;

    // The quick-entry wizard and the NF-e import are installed by their
    // screens; without one the item says it is missing.
    static std::function<void(TfForListCTe&, int id)> InclusaoRapida;
    static std::function<void(TfDmCTe&)> ImportaNFe;
    // The folder dialog of the export (starting folder → chosen folder, empty
    // when cancelled; creating a folder allowed) and the file browser that
    // shows the exported folder. Tests install their own.
    static std::function<std::string(const std::string& inicio)> EscolhePasta;
    static std::function<void(const std::string& pasta)> AbrePasta;

private:
    void reconsulta();
    void aplicaListaCompleta();
    void clona(const char* aviso, void (TfDmCTe::*operacao)(int));
    TfDmCTe* dm_ = nullptr;
    std::unique_ptr<TDBGridCTe> DbGridCTe_;
};

extern TfForListCTe* fForListCTe;

// Opens the CT-e list as a picker of one CT-e; when the user selects one,
// `aoEscolher` runs with the list's data module positioned on it.
void EscolheCTe(const std::function<void(TfDmCTe&)>& aoEscolher);

// Makes the CT-e list, the number management, the correction letter and the
// proof of delivery known to the main window.
void RegistraListasCTe();

} // namespace trandor::client
