// TfForEditCTe: the full edit screen of one CT-e: the eight pages of the
// CT-e frame bound to the CT-e record through the CT-e control set, the
// eleven detail lists with their editors, the rules that span pages (which
// related-document kind may hold rows, the previous documents by the
// service type) and the save that offers to emit the CT-e at once.
//
// There is one screen for the whole run (fForEditCTe); the CT-e list opens
// it through AbreEdicaoCTe.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/framework/uForEditPadrao.h"

class QLabel;
class QTimer;

namespace trandor::client {

class TfDmCTe;
class TfFrCTe;
class TfFrListPadrao;
class TControlCTe;
class TDBGridCTeDecl;

class TfForEditCTe : public TfForEditPadrao {
    Q_OBJECT
public:
    // The screen works on `dm` (the program's fDmCTe when null).
    explicit TfForEditCTe(TfDmCTe* dm = nullptr, QWidget* parent = nullptr);
    ~TfForEditCTe() override;

    TfFrCTe* fFrCte = nullptr;
    std::unique_ptr<TControlCTe> ControlCTe;
    TfDmCTe& Dm() const { return *dm_; }

    void Show() override;
    void On_Create() override;
    void On_Close() override;
    void Limpar() override;
    void Atualizar() override;
    void Carregar(int AID) override;
    void Incluir() override;
    void Modificar(int AID) override;
    void Gravar() override;
    void SetaValorDefault() override;
    // The rules that follow the current rows and choices (run while the screen is shown).
    void ApplicationEventsIdle();

    // One detail list of the screen: its frame, the column set made on
    // show and the data module's delete.
    struct TListaDetalhe {
        std::string nome;                                    // the list frame's name
        TfFrListPadrao* frame = nullptr;
        std::function<std::unique_ptr<TDBGridCTeDecl>()> grade;
        std::function<bool(int id)> exclui;   // the data module's delete of the row
    };
    const std::vector<TListaDetalhe>& Listas() const { return listas_; }
    // The list by its frame's name ("FrNfe", "FrListQuantCarga", …); null when unknown.
    const TListaDetalhe* Lista(const std::string& nome) const;
    // "Deletar" of a detail list (the selected rows, after the question).
    void ExcluiSelecionados(const TListaDetalhe& lista);

    // The last save of the screen reached the server.
    bool Gravou() const { return gravou_; }

    // The notice above the pages: why the CT-e opened read-only.
    QLabel* lbSituacaoDocumento = nullptr;
    // After Incluir or Modificar: editable when `permitido` and the loaded
    // CT-e's number row lets it change; otherwise read-only with the reason
    // shown. Answers PermitidoEditar.
    bool AplicaSituacaoDocumento(bool permitido);

private:
    void ligaListas();
    void criaGrades();
    TfDmCTe* dm_ = nullptr;
    std::vector<TListaDetalhe> listas_;
    std::vector<std::unique_ptr<TDBGridCTeDecl>> grades_;
    QTimer* ocioso_ = nullptr;
    bool gravou_ = false;
};

extern TfForEditCTe* fForEditCTe;

// Opens the CT-e edit screen for the CT-e `codigo` (0: a new CT-e), read-only
// when `somenteLeitura`, modally over `pai`. True when the CT-e was saved.
bool AbreEdicaoCTe(QWidget* pai, int64_t codigo, bool somenteLeitura);

// Makes the CT-e data module (fDmCTe) part of the program's start-up, the
// edit screen one of the screens made when the main window first shows, and
// registers the CT-e list with its quick-entry wizard.
void RegistraEdicaoCTe();

} // namespace trandor::client
