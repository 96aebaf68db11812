/*
 * Lists the CT-e numbers held by a numbering module, coloured by status, and lets the user void
 * the selected one after typing a reason. The list and the dialog work on the same TfDmCTeNum and
 * its FDMemTableCTeNum: the list puts the table on the selected row, and the dialog then takes the
 * number and the key from that current record. Closing the dialog queries the module again, so the
 * list shows the new state. The two functions at the end register the screens, one for the default
 * module and one for a module supplied by the caller.
 */
#include "client/cte/uInutilizacaoCTe.h"

#include "client/cte/uLeituraCampos.h"
#include "client/framework/uPoliticaStatus.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"
#include "common/DateTime.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace trandor::client {

using namespace cte_campos;

namespace {
// Used only by the screen that RegistraGerenciamentoCTe() registers; lists opened through
// RegistraGerenciamento() have their own local pointer.
TfForListCTeGerenciamento* fForListCTeGerenciamento = nullptr;
TfForEditCTeInutilizar* fForEditCTeInutilizar = nullptr;


// Row style of the management list by the pool letter.
TEstiloLinha EstiloDoNumero(const std::string& letra)
{
    if (letra == "A") return TEstiloLinha::VerdeLime;
    if (letra == "S") return TEstiloLinha::Cinza;
    if (letra == "C") return TEstiloLinha::Vermelho;
    if (letra == "I") return TEstiloLinha::Azul;
    if (letra == "G") return TEstiloLinha::Roxo;
    // The five letters above are the same five that PodeInutilizar() refuses, so a row left
    // without a style is one that can be voided. A new letter has to be considered in both
    // functions.
    return TEstiloLinha::Nenhum;
}

// Numbers issued, cancelled, denied (the authority holds them) or already
// voided are not voided.
bool PodeInutilizar(const std::string& letra)
{
    // This is a list of exclusions: an empty or unlisted letter counts as voidable. Callers trim
    // the field first, because "A " would not match "A".
    return letra != "A" && letra != "S" && letra != "I" && letra != "C" && letra != "G";
}
} // namespace

// ---- grid

TDBGridCTeGerenciamento::TDBGridCTeGerenciamento(platform::dataset::Dataset* ds, TGridDBView* view,
                                                 const TDocNumeracao& doc)
    : TDBGridCTeDecl(ds, view, Declaracao(doc))
{
}

// Picks the column set by the address of doc, not by its content: only the object returned by
// NumeracaoCTeOS() gets the CT-e OS grid, and anything else, even a copy of it, gets the CT-e one.
// Both declarations are static, built on the first call, so the returned reference stays valid.
const TDeclGridCTe& TDBGridCTeGerenciamento::Declaracao(const TDocNumeracao& doc)
{
    auto faz = [](const TDocNumeracao& n) {
        return TDeclGridCTe{n.layoutGrade.c_str(),
                            n.chave.c_str(),
                            {{"C_Status", "C_STATUS", "Status"},
                             {"Numero", "NUMERO", "Número", tdNenhum, ta_Direita},
                             {"DataEmissao", "DATA_EMISSAO", "Data Emissão", tdNenhum, ta_Centro},
                             {"ChaveAcesso", "CHAVE_ACESSO", "Chave de Acesso"},
                             {"Status", "STATUS", "Status"}},
                            true};
    };
    static const TDeclGridCTe cte = faz(NumeracaoCTe());
    static const TDeclGridCTe cteos = faz(NumeracaoCTeOS());
    return &doc == &NumeracaoCTeOS() ? cteos : cte;
}

// Reads the letter from the row being painted, whichever record is current. With "G" the row's
// colour is paired with white, with "C" with black; a style without a colour returns nullopt.
std::optional<std::pair<QColor, QColor>> TDBGridCTeGerenciamento::ColunaGetContentStyle(int linhaDataset)
{
    auto* ds = DataSet();
    if (!ds) return std::nullopt;
    const TEstiloLinha estilo = EstiloDoNumero(Trim(TxtDaLinha(*ds, linhaDataset, "C_STATUS")));
    if (auto cor = CorDoEstilo(estilo))
        return std::make_pair(*cor, QColor(estilo == TEstiloLinha::Roxo ? Qt::white : Qt::black));
    return std::nullopt;
}

// ---- management list

TfForListCTeGerenciamento::TfForListCTeGerenciamento(TfDmCTeNum* dm, QWidget* parent)
    : TfForListPadrao(parent), dm_(dm ? dm : fDmCTeNum)
{
    setObjectName("fForListCTeGerenciamento");
    nbiInutilizar = NavBar->NovoItem("nbiInutilizar", "Inutilizar");
    nbgOpcoes->LinkApos(nbiDel, nbiInutilizar);
    // The table must be on the selected row before the dialog opens, since the dialog reads the
    // current record. Without a selection nothing happens.
    Liga(nbiInutilizar, [this] {
        if (fFrDbGrid->GridDBView->posicionaNaSelecao()) Inutilizar();
    });
    Criado();
}

TfForListCTeGerenciamento::~TfForListCTeGerenciamento() = default;

void TfForListCTeGerenciamento::On_Create()
{
    TfForListPadrao::On_Create();
    dm_->ConsultarCTe(0);
    DataSourceToGridView(dm_->FDMemTableCTeNum.get());
    for (auto* i : {nbiInc, nbiIncDup, nbiEdit, nbiDel}) i->hide();
}

void TfForListCTeGerenciamento::Show()
{
    TfForListPadrao::Show();
    setWindowTitle(windowTitle() + QString::fromStdString(dm_->Decl.titulo));
    // Built once per opening: On_Close() drops the grid, so the next Show() creates it again with
    // its columns.
    if (!grade_) {
        grade_ = TDBGridModelo::Criar<TDBGridCTeGerenciamento>(dm_->FDMemTableCTeNum.get(), fFrDbGrid->GridDBView,
                                                               dm_->Decl);
        grade_->MontaColunas();
    }
}

void TfForListCTeGerenciamento::On_Close()
{
    grade_.reset();
    TfForListPadrao::On_Close();
}

void TfForListCTeGerenciamento::On_Destroy()
{
    dm_->LimparDados();
    TfForListPadrao::On_Destroy();
}

void TfForListCTeGerenciamento::ApplicationEventsIdle()
{
    TfForListPadrao::ApplicationEventsIdle();
    auto& t = *dm_->FDMemTableCTeNum;
    const int linha = fFrDbGrid->GridDBView->linhaSelecionadaVisivel();
    // The row index is tested before the letter is read, so an empty table or no selection just
    // disables the item. Inutilizar() does not test the letter itself and relies on this state.
    nbiInutilizar->setEnabled(t.active() && !t.isEmpty() && linha >= 0 && PodeInutilizar(Trim(TxtDaLinha(t, linha, "C_STATUS"))));
}

void TfForListCTeGerenciamento::Inutilizar()
{
    try {
        fForEditCTeInutilizar = new TfForEditCTeInutilizar(dm_);
        fForEditCTeInutilizar->Incluir();
        ExibeFormModal(fForEditCTeInutilizar);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Runs after the catch as well, so the dialog is released whether or not it failed to open.
    LiberaForm(fForEditCTeInutilizar);
}

// ---- voiding dialog

TfForEditCTeInutilizar::TfForEditCTeInutilizar(TfDmCTeNum* dm, QWidget* parent)
    : TfForEditPadrao(parent), dm_(dm ? dm : fDmCTeNum)
{
    setObjectName("fForEditCTeInutilizar");
    PerguntaAoSair = false;   // "Gravar" voids numbers: leaving never does it
    Lcg_Dados->setTitle("Informações da Numeração");
    auto spin = [this](QSpinBox*& e, const char* nome, const char* caption, int max) {
        e = new QSpinBox(this);
        e->setObjectName(nome);
        // The range has to be set before any value: QSpinBox defaults to 0 to 99 and clamps, so a
        // year such as 2024 would become 99.
        e->setRange(0, max);
        AdicionaEditor(caption, e);
    };
    spin(edAno, "edAno", "Ano", 9999);
    spin(edSerie, "edSerie", "Serie", 999);
    spin(edModelo, "edModelo", "Modelo", 99);
    spin(edNumIni, "edNumIni", "N° Inicial", 999999999);
    spin(edNumFin, "edNumFin", "N° Final", 999999999);
    auto* motivo = new QGroupBox("Motivo", this);
    auto* lay = new QVBoxLayout(motivo);
    memoMotivo = new QPlainTextEdit(motivo);
    memoMotivo->setObjectName("memoMotivo");
    lay->addWidget(memoMotivo);
    LayoutControlGroup_Root->addWidget(motivo);
    Criado();
}

void TfForEditCTeInutilizar::On_Create()
{
    TfForEditPadrao::On_Create();
    // The dialog voids exactly the selected number: only the reason is typed.
    for (auto* e : {edAno, edSerie, edModelo, edNumIni, edNumFin}) e->setReadOnly(true);
}

void TfForEditCTeInutilizar::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle("Inutilização de faixas de numeração");
}

// Start and end receive the same number, so a selected 120 gives the range 120 to 120. With the
// table closed or empty both become 0.
void TfForEditCTeInutilizar::SetaValorDefault()
{
    edAno->setValue(trandor::Date::today().year);
    edSerie->setValue(1);
    edModelo->setValue(dm_->Decl.modelo);
    auto& t = *dm_->FDMemTableCTeNum;
    const int numero = t.active() && !t.isEmpty() ? static_cast<int>(Int(t, "NUMERO")) : 0;
    edNumIni->setValue(numero);
    edNumFin->setValue(numero);
}

// A blank reason, spaces included, keeps the dialog open with the focus on the memo. Past that
// check the dialog closes whatever the outcome, after a message for success, refusal or exception,
// so another attempt starts again from the list.
void TfForEditCTeInutilizar::Gravar()
{
    const std::string motivo = Trim(memoMotivo->toPlainText().toStdString());
    if (motivo.empty()) {
        MensagemErro("O campo Motivo não foi preenchido corretamente");
        memoMotivo->setFocus();
        return;
    }
    try {
        auto& t = *dm_->FDMemTableCTeNum;
        // The key field's name comes from the module's declaration, which lets the same dialog
        // serve each kind of numbering.
        if (dm_->InutilizarCTe(static_cast<int>(Int(t, dm_->Decl.chave.c_str())), edAno->value(), edSerie->value(),
                               edModelo->value(), edNumIni->value(), edNumFin->value(), motivo))
            MensagemInformacao("Inutilização gravada com sucesso");
        else
            MensagemErro("Não foi possível gravar dados da inutilização");
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível gravar dados da inutilização", &e);
    }
    DbState = dbsNenhum;
    Fechar();
}

// Queries again on cancel too, not only after a voiding.
void TfForEditCTeInutilizar::On_Close()
{
    dm_->ConsultarCTe(0);
    TfForEditPadrao::On_Close();
}

void RegistraGerenciamentoCTe()
{
    RegistraDataModule("TfDmCTeNum", [] { return new TfDmCTeNum; });
    RegistraTela("ActListCTeGerenciamento", [] { AbreFormModal(fForListCTeGerenciamento, true); });
}

// The module is asked for each time the action runs, not at registration. An empty function or a
// null result opens nothing, which also keeps the list from falling back to fDmCTeNum.
void RegistraGerenciamento(const std::string& acao, std::function<TfDmCTeNum*()> modulo)
{
    RegistraTela(acao, [modulo] {
        TfDmCTeNum* dm = modulo ? modulo() : nullptr;
        if (!dm) return;
        TfForListCTeGerenciamento* f = new TfForListCTeGerenciamento(dm);
        AbreFormModal(f, true);
    });
}

} // namespace trandor::client
