// TfForEditPadrao: the edit screen of one record: "Gravar" and "Sair", the
// screen's database state and the include / modify / load / save hooks that
// each register fills. The editors go into Lcg_Dados.
#pragma once
#include "client/framework/uForPnOpcoes.h"

class QFormLayout;
class QGroupBox;

namespace trandor::client {

class TfForEditPadrao : public TfForPnOpcoes {
    Q_OBJECT
public:
    explicit TfForEditPadrao(QWidget* parent = nullptr);

    TNavBarItem* nbiGravar = nullptr;
    QGroupBox* Lcg_Dados = nullptr;
    QFormLayout* Lcg_DadosLayout = nullptr;
    TDbState DbState = dbsNenhum;
    int IdTemp = -1;
    // False: the record is there to be seen ("Visualizar"): when the screen
    // is shown, "Gravar" is off and its fields take no typing (SomenteLeitura).
    bool PermitidoEditar = true;

    virtual void nbiSairClick();
    virtual void nbiGravarClick();
    virtual void Limpar() {}
    virtual void Atualizar() {}
    virtual void Carregar(int AID) {}
    virtual void Incluir();
    virtual void Modificar(int AID);
    virtual void Gravar() {}
    virtual void SetaValorDefault() {}
    void Show() override;

    bool DB_Incluindo_Client() const { return DbState == dbsIncluindo; }
    bool DB_Editando_Client() const { return DbState == dbsEditando; }
    bool DB_Deletando_Client() const { return DbState == dbsDeletando; }

    // Puts an editor in the data group with its layout caption, sized by
    // AjustaLarguraAoCampo.
    void AdicionaEditor(const QString& caption, QWidget* editor);
    // An editor gets the width of the longest value its field holds, at the
    // screen's font: a masked field (CPF, plate, RENAVAM, phone, postal
    // code) its mask filled with the widest characters, a number or a text
    // of digits (DeclaraTipoDado) its widest digits, a date or time its
    // format, a free text its length limit in average characters (at most
    // 70: longer texts scroll). Other editors are left as they are.
    static void AjustaLarguraAoCampo(QWidget* editor);
    // The width AjustaLarguraAoCampo gives (0: an editor it leaves alone).
    static int LarguraDoCampo(const QWidget* editor);
    // Every masked, number, date and digits field under `raiz` made at
    // least as wide as its longest value, whatever placed it and whatever
    // changed its decimals or range since (every window does it when it is
    // shown); fields are widened, never narrowed.
    static void AlargaCampos(QWidget* raiz);
    // The kind of data of a text editor, which its width follows (a text of
    // digits: an access key, a protocol, a code).
    static void DeclaraTipoDado(QWidget* editor, TTipoDado tipo);

    // The screen may be shown: its Incluir or Modificar opened a record. A
    // descendant whose data module could not open one calls
    // FalhouPreparacao(); so does an outage met while it was prepared (the
    // server out of reach: what it read is not there). The screen is then
    // not shown (the dialog service refuses it whoever opens it).
    bool PreparadoParaEdicao() const;
    void FalhouPreparacao();

    // Leaving with changes pending ("Sair" or Esc) asks "Deseja salvar as alterações?": "Sim" saves (the screen stays open
    // when the save is refused), "Não" leaves, "Cancelar" stays. Screens
    // whose "Gravar" is an act rather than the save of a record (emit,
    // cancel, send) set this false.
    bool PerguntaAoSair = true;
    // What the editors and lists of the screen show differs from what they
    // showed when the record was opened.
    virtual bool AlteracoesPendentes() const;
    // The property that leaves a control out of that comparison: it changes
    // how the screen shows the record, not the record ("Mostrar senha").
    static constexpr const char* kForaDoRegistro = "ForaDoRegistro";
    // Takes what the screen shows now as the record as opened (done each time
    // the screen is shown).
    void MarcaSemAlteracoes();
    // The program's own close: never asks.
    void Fechar() override;

protected:
    // Ctrl+S saves ("Gravar"); Esc leaves as "Sair" does; the rest as in every form.
    bool FormKeyDown(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Asks about pending changes; true when the screen may close now.
    bool PodeSair();
    // Closing from the window's frame asks as "Sair" does; the program's own
    // closes (Fechar) do not ask.
    void closeEvent(QCloseEvent* e) override;

private:
    QStringList retrato() const;
    // The save question when changes are pending: mrYes, mrNo (also when
    // nothing is pending) or mrCancel.
    int PerguntaSeSalva();
    bool preparado_ = false;
    int avisosAoPreparar_ = 0;   // AvisosIndisponivel() when the preparation began
    void ComecaPreparacao();
    bool fechando_ = false;
    QStringList retrato_;
};

} // namespace trandor::client
