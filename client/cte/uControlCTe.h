// TControlCTe: the control set of the CT-e record: binds the CT-e fields to
// the edit screen's controls (or, in quick entry, to the wizard's), loads
// them, validates them in a fixed order (each rule brings its page into
// view) and writes them back with the taker, the fixed values of quick
// entry, the invoice and the other pickup and delivery places.
//
// TControlCTeFat, TControlCTeLocalDifR and TControlCTeLocalDifD are the
// single-row groups the CT-e set loads and saves with the record.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/framework/uControlModelo.h"

namespace trandor::client {

class TfDmCTe;
class TfFrCTe;
class TfForEditCTe_Rapid;

// The invoice header on the invoice page.
class TControlCTeFat : public TControlModelo {
public:
    TControlCTeFat(TfFrCTe* fr, platform::dataset::Dataset* ds) : TControlModelo(nullptr, ds), fr_(fr) {}
    bool GravarDados() override;

protected:
    void SetCustomName() override { CustomName = "CTE_FAT"; }
    void CriaObjetos() override;
    void SetCaption() override {}

private:
    TfFrCTe* fr_;
};

// The other pickup place ('R', in the sender block) or delivery place ('D', in the recipient block).
class TControlCTeLocalDif : public TControlModelo {
public:
    TControlCTeLocalDif(TfFrCTe* fr, platform::dataset::Dataset* ds, char origem, int64_t conhecimentoId)
        : TControlModelo(nullptr, ds), fr_(fr), origem_(origem), conhecimentoId_(conhecimentoId) {}
    bool GravarDados() override;
    bool PreparaGravacao() override;

protected:
    void SetCustomName() override { CustomName = origem_ == 'R' ? "CTE_LOCALDIFR" : "CTE_LOCALDIFD"; }
    void CriaObjetos() override;

private:
    TfFrCTe* fr_;
    char origem_;
    int64_t conhecimentoId_;
};

// The working company's emission environment as the server answers it.
int RetornaAmbienteCTe();

// The save of the CT-e screens once the control set wrote the record: the
// data module sends it; "Dado gravado com sucesso" and the question "Deseja
// emitir o CT-e?" (Yes emits it), or "Não foi possível gravar dados". True
// when the server took the CT-e. `calculoAutomatico`: the screen's "Cálculo
// automático" is ticked (the emission checks the ICMS against it).
bool GravaCTeEOfereceEmissao(TfDmCTe& dm, bool calculoAutomatico = false);

class TControlCTe : public TControlModelo {
public:
    // `tela` is the edit screen's frame (null in quick entry, where the wizard's controls are bound).
    TControlCTe(QWidget* AOwner, platform::dataset::Dataset* ds, TfDmCTe& dm, TfFrCTe* tela);
    ~TControlCTe() override;

    // Quick entry: the wizard is open.
    bool InclusaoRapida() const;
    // The binding of a CT-e field (null when the set has none).
    TControlBase* B(const std::string& campo) const;

    std::unique_ptr<TControlCTeFat> ControlCTeFat;
    std::unique_ptr<TControlCTeLocalDif> ControlCTeLocalDifR, ControlCTeLocalDifD;

    void CarregarDados() override;
    bool GravarDados() override;
    bool Validar() override;

    // The company's emission environment (the server's unless a test sets another).
    std::function<int()> RetornaAmbiente;
    // A tax situation of the register (found: true).
    std::function<bool(int stId)> LocalizaSitTributaria;
    // The quote's paying party's item, client and net value, when the company has that quote.
    struct TOrcamento {
        int quemPaga = 0;
        int clienteId = 0;
        int64_t valorLiquido = 0;   // 1/10000
    };
    std::function<std::optional<TOrcamento>(int orcamentoId)> LocalizaOrcamento;

protected:
    void SetCustomName() override { CustomName = "CTE"; }
    void CriaObjetos() override;
    void SetControles() override;
    void ConfiguraControles() override;

private:
    // Where a rule's message is shown: a page of the edit screen, or of the wizard.
    void raiz(QWidget* pagina, QWidget* paginaRapida);
    bool validaParte(const char* modo, const char* local, const char* cliente);
    bool ValidaRemetente();
    bool ValidaDestinatario();
    bool ValidaTransporte();
    bool ValidaCarga();
    bool ValidaDocumentos();
    bool ValidaChaves();
    bool ValidaImpostos();
    bool ValidaOrcamento();
    TfDmCTe& dm_;
    TfFrCTe* tela_;
    std::map<std::string, TControlBase*> b_;
};

} // namespace trandor::client
