// TfForListMDFe: the list of the selected company's MDF-e, from which every
// operation on a manifest starts: filter by period and status, include
// (after the first-number wizard when the company has no numbering yet),
// copy, edit or view, delete, and the fiscal operations: emission,
// DAMDFE, cancellation, closing, event print, e-mail, XML import and the
// export of the XML and PDF files. Actions are enabled by the focused row's
// status letter from the shared document-status policy.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "client/framework/uForListPadrao.h"

namespace trandor::client {

class TfFrDataIniFin;
class TRadioGroup;
class TDBGridMDFe;
class TfForEditCTeConfigNum;

class TfForListMDFe : public TfForListPadrao {
    Q_OBJECT
public:
    explicit TfForListMDFe(QWidget* parent = nullptr);
    ~TfForListMDFe() override;

    TfFrDataIniFin* FrDataIniFin = nullptr;
    TRadioGroup* Rg_Status = nullptr;
    QPushButton* Bt_Filtrar = nullptr;
    TNavBarGroup* nbgMdfe = nullptr;
    TNavBarItem *nbiEmitir = nullptr, *nbiImpDamdfe = nullptr, *nbiCancelar = nullptr, *nbiEncerrar = nullptr,
                *nbiImpEvento = nullptr, *nbiEmail = nullptr, *nbiImpArqXML = nullptr, *nbiExpArqXML = nullptr;
    // "Consultar" (a manifest whose number is in use) and the stores on the
    // server still pending.
    TNavBarItem *nbiConsultar = nullptr, *nbiPendentes = nullptr;
    std::unique_ptr<TDBGridMDFe> DbGridMDFe;

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void On_Destroy() override;

    void Incluir() override;
    void Duplicar() override;
    void Editar() override;
    void Deletar() override;
    void ApplicationEventsIdle();
    void Bt_FiltrarClick() { Recarrega(); }
    void nbiEmitirClick();
    void nbiConsultarClick();
    void nbiPendentesClick();
    void nbiCancelarClick();
    void nbiEncerrarClick();
    void nbiImpDamdfeClick();
    void nbiImpEventoClick();
    void nbiEmailClick();
    void nbiImpArqXMLClick();
    void nbiExpArqXMLClick();

    // The reload with the filter.
    void Recarrega();
    bool VerificaNumeracao();
    void AbreEdicao(int id);
    void CriaDbGridMDFe();

    // The edit screen's opening (the MDF-e edit screen's unit sets it): a new
    // manifest for an id below 1, else the stored one, editable or not.
    static std::function<void(int id, bool permitidoEditar)>& AbreEdicaoMDFe();
    // The wizard of the first number (replaceable for tests).
    std::function<std::unique_ptr<TfForEditCTeConfigNum>()> CriaConfigNum;
    // The folder the export asks for when the company has none (empty: cancelled).
    std::function<std::filesystem::path(const std::filesystem::path& inicial)> EscolhePastaExportacao;
    // Opens a folder in the file explorer.
    std::function<void(const std::filesystem::path&)> AbrePasta;

private:
    std::string letraAtual() const;
    int idAtual() const;
};

} // namespace trandor::client
