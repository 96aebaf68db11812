/*
 * Lets the user list, write, issue and print correction letters for a CT-e, with an editor for the
 * letter and a second one for its lines. The three windows work on the same
 * TfDmCTe_Carta_Correcao, so the row positioned or the edit left open by one is what the next one
 * sees. A control set binds each editor to its dataset: loading and saving go through it, and a
 * save stops when its validation fails. Lines are edited inside the open letter, and closing the
 * letter cancels whatever is still pending before the list is queried again.
 */
#include "client/cte/uForListCTe_Carta_Correcao.h"

#include "client/cte/uDmCTe.h"
#include "client/cte/uDmCTe_Carta_Correcao.h"
#include "client/cte/uForListCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uPoliticaStatus.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace trandor::client {

using namespace cte_campos;
namespace pd = platform::dataset;

namespace {
// Kept at namespace scope so that the registered opener, a lambda without captures, can hand it to
// AbreFormModal.
TfForListCTe_Carta_Correcao* fForListCTe_Carta_Correcao = nullptr;


// The lines frame of the letter editor: its items run the editor's operations.
class TFrLinhasCarta : public TfFrListPadrao {
public:
    using TfFrListPadrao::TfFrListPadrao;
    // Each one may stay empty. The overrides test it first, because calling an empty std::function
    // throws std::bad_function_call.
    std::function<void()> incluir, editar, deletar;
    void Incluir() override { if (incluir) incluir(); }
    void Editar() override { if (editar) editar(); }
    void Deletar() override { if (deletar) deletar(); }
};
} // namespace

// Decides what the focused letter allows; the list's idle handler applies the result. The values
// are positional, so their order must follow the members of THabilitacaoCarta. A blank letter and
// "E" give exactly opposite results, while any other letter keeps the first and third permissions
// and refuses the second and fourth.
THabilitacaoCarta HabilitacaoCarta(bool temLinhas, const std::string& letra)
{
    // Tested before the letter: without rows there is nothing to act on, and an empty letter would
    // otherwise be taken for a row without status.
    if (!temLinhas) return {false, false, false, false};
    if (letra.empty()) return {true, true, true, false};
    if (letra == "E") return {false, false, false, true};
    return {true, false, true, false};
}

// ---- control sets

class TControlCTe_Carta_Correcao : public TControlModelo {
public:
    TControlCTe_Carta_Correcao(TfForEditCTe_CartaCorrecao* form, pd::Dataset* ds) : TControlModelo(form, ds), f_(form) {}
    TControlBase* CHAVE = nullptr;

protected:
    void SetCustomName() override { CustomName = "CTE_CARTA_CORRECAO"; }
    void CriaObjetos() override
    {
        // The base runs first because Id, renamed on the next line, belongs to it.
        TControlModelo::CriaObjetos();
        Id->FFieldName = "CARTA_CORR_CTE_ID";
        CHAVE = Campo("CHAVE", "Chave de Acesso CT-e", f_->edChave);
    }
    // The length is checked only when the key is filled in. As edChave accepts at most 44
    // characters, the minimum of 44 means exactly 44.
    bool Validar() override { return Validador->ValidaTextoEssencial(CHAVE) && Validador->ValidaLengthMin(CHAVE, 44); }

private:
    TfForEditCTe_CartaCorrecao* f_;
};

class TControlCTe_Carta_Correcao_Det : public TControlModelo {
public:
    TControlCTe_Carta_Correcao_Det(TfForEditCTe_CartaCorrecao_Det* form, pd::Dataset* ds)
        : TControlModelo(form, ds), f_(form) {}
    TControlBase *CAMPO_CORR_ID = nullptr, *DESCRICAO = nullptr, *NUM_ITEM = nullptr, *VALOR_ALTERADO = nullptr;

protected:
    void SetCustomName() override { CustomName = "CTE_CARTA_CORRECAO_DET"; }
    void CriaObjetos() override
    {
        TControlModelo::CriaObjetos();
        Id->FFieldName = "CARTA_CORR_DET_CTE_ID";
        // Two fields share the combo Fr_CampoID: this one takes the chosen item, while DESCRICAO
        // is put in display mode. The stored description is renewed in the line editor's Gravar
        // instead.
        CAMPO_CORR_ID = Campo("CAMPO_CORR_ID", "Campo", f_->Fr_CampoID);
        DESCRICAO = Campo("DESCRICAO", "Descrição", f_->Fr_CampoID);
        DESCRICAO->SetCtrlMode(cmExibicao);
        NUM_ITEM = Campo("NUM_ITEM", "Numero Item", f_->Ed_Numero);
        VALOR_ALTERADO = Campo("VALOR_ALTERADO", "Valor Alterado", f_->Ed_Valor);
    }
    // Only the field to correct is validated here; item number and new value have no check of
    // their own in this control set.
    bool Validar() override { return Validador->ValidaItemCombo(CAMPO_CORR_ID); }

private:
    TfForEditCTe_CartaCorrecao_Det* f_;
};

// ---- grids

TDBGridCTe_Carta_Correcao::TDBGridCTe_Carta_Correcao(pd::Dataset* ds, TGridDBView* view)
    : TDBGridCTeDecl(ds, view, Declaracao())
{
}

// The declaration is built on the first call and lives until the program ends, so the reference
// returned stays valid. Its key field has to be the one used by the list's constructor and by the
// control set.
const TDeclGridCTe& TDBGridCTe_Carta_Correcao::Declaracao()
{
    static const TDeclGridCTe d{"CTE_CARTA_CORRECAO",
                                "CARTA_CORR_CTE_ID",
                                {{"DataEmissao", "DATA_EMISSAO", "Data Emissão", tdNenhum, ta_Centro},
                                 {"HoraEmissao", "HORA_EMISSAO", "Hora Emissão", tdNenhum, ta_Centro},
                                 {"Numero", "NUMERO", "Número Evento", tdNenhum, ta_Direita},
                                 {"Chave", "CHAVE", "Chave de Acesso"},
                                 {"Status", "STATUS", "Status"},
                                 {"C_Status", "C_STATUS", "Status"}},
                                true};
    return d;
}

// Paints a row lime green with black text as soon as its STATUS holds anything but blanks,
// whichever letter it is. Rows without status, or a grid without dataset, keep the default
// colours.
std::optional<std::pair<QColor, QColor>> TDBGridCTe_Carta_Correcao::ColunaGetContentStyle(int linha)
{
    auto* ds = DataSet();
    if (!ds || Trim(TxtDaLinha(*ds, linha, "STATUS")).empty()) return std::nullopt;
    return std::make_pair(*CorDoEstilo(TEstiloLinha::VerdeLime), QColor(Qt::black));
}

const TDeclGridCTe& TDBGridCTe_Carta_Correcao_Det::Declaracao()
{
    static const TDeclGridCTe d{"CTE_CARTA_CORRECAO_DET",
                                "CARTA_CORR_DET_CTE_ID",
                                {{"Descricao", "DESCRICAO", "Descrição"},
                                 {"GrupoAlterado", "GRUPO_ALTERADO", "Grupo Alterado"},
                                 {"CampoAlterado", "CAMPO_ALTERADO", "Campo Alterado"},
                                 {"ValorAlterado", "VALOR_ALTERADO", "Valor Alterado"},
                                 {"NumItem", "NUM_ITEM", "Número Item"}},
                                false};
    return d;
}

// ---- list

TfForListCTe_Carta_Correcao::TfForListCTe_Carta_Correcao(TfDmCTe_Carta_Correcao* dm, QWidget* parent)
    : TfForListEventoCTe((dm ? dm : fDmCTe_Carta_Correcao)->FDMemTableCTe_Carta_Correcao.get(), "CARTA_CORR_CTE_ID",
                         "Carta de Correção CT-e", parent),
      dm_(dm ? dm : fDmCTe_Carta_Correcao)
{
    // The base class is initialised before dm_, which is why the fallback to fDmCTe_Carta_Correcao
    // is worked out twice in the initialisers. When dm is null, that global must already exist,
    // since its dataset is dereferenced there.
    setObjectName("fForListCTe_Carta_Correcao");
    nbgCarta = NavBar->AddGroup("nbgCarta", "Carta de Correção");
    nbiEmitir = ItemDoRegistro(nbgCarta, "nbiEmitir", "Emitir", [this](int id) { dm_->Emitir(id); });
    nbiImpEvento = ItemDoRegistro(nbgCarta, "nbiImpEvento", "Imprimir Evento", [this](int id) { dm_->ImpEvento(id); });
    Criado();
}

TfForListCTe_Carta_Correcao::~TfForListCTe_Carta_Correcao() = default;

void TfForListCTe_Carta_Correcao::Consulta() { dm_->ConsultarCTe_Carta_Correcao(0); }
void TfForListCTe_Carta_Correcao::Limpa() { dm_->LimparDados(); }
bool TfForListCTe_Carta_Correcao::Exclui(int id) { return dm_->Excluir(id); }
TfForEditPadrao* TfForListCTe_Carta_Correcao::NovaEdicao() { return new TfForEditCTe_CartaCorrecao(dm_); }

std::unique_ptr<TDBGridModelo> TfForListCTe_Carta_Correcao::CriaGrade()
{
    auto g = TDBGridModelo::Criar<TDBGridCTe_Carta_Correcao>(dm_->FDMemTableCTe_Carta_Correcao.get(),
                                                              fFrDbGrid->GridDBView);
    g->MontaColunas();
    return g;
}

void TfForListCTe_Carta_Correcao::ApplicationEventsIdle()
{
    // The inherited idle work goes first so that the states set below are the ones that remain.
    TfForListPadrao::ApplicationEventsIdle();
    const auto h = HabilitacaoCarta(TemLinhas(), LetraAtual());
    // The item is only renamed, not disabled here, so a letter that can no longer be changed can
    // still be opened for viewing.
    nbiEdit->SetCaption(h.editar ? "Editar" : "Visualizar");
    nbiDel->setEnabled(h.deletar);
    nbiEmitir->setEnabled(h.emitir);
    nbiImpEvento->setEnabled(h.imprimir);
}

// ---- letter editor

TfForEditCTe_CartaCorrecao::TfForEditCTe_CartaCorrecao(TfDmCTe_Carta_Correcao* dm, QWidget* parent)
    : TfForEditPadrao(parent), dm_(dm ? dm : fDmCTe_Carta_Correcao)
{
    setObjectName("fForEditCTe_CartaCorrecao");
    resize(900, 600);
    Lcg_Dados->setTitle("Chave de Acesso");
    auto* linha = new QWidget(this);
    auto* lay = new QHBoxLayout(linha);
    lay->setContentsMargins(0, 0, 0, 0);
    edChave = new QLineEdit(linha);
    edChave->setObjectName("edChave");
    // edChaveChange waits for exactly this length, so the limit, that test and the minimum in
    // Validar have to change together.
    edChave->setMaxLength(44);
    BtProcura = new QPushButton("Procurar", linha);
    BtProcura->setObjectName("BtProcura");
    lay->addWidget(edChave, 1);
    lay->addWidget(BtProcura);
    AdicionaEditor("Chave de Acesso", linha);
    auto* det = new QGroupBox("Detalhamento da Carta de Correção", this);
    auto* detLay = new QVBoxLayout(det);
    auto* fr = new TFrLinhasCarta(det);
    fr->setObjectName("FrListCTe_Carta_Correcao_Det");
    FrListCTe_Carta_Correcao_Det = fr;
    memoObs = new QPlainTextEdit(det);
    memoObs->setObjectName("memoObs");
    memoObs->setReadOnly(true);
    memoObs->setPlainText(
        "A Carta de Correção é disciplinada pelo Art. 58-B do CONVÊNIO/SINIEF 06/89: \n"
        "Fica permitida a utilização de carta de correção, para regularização de erro ocorrido na\n"
        "emissão de documentos fiscais relativos à prestação de serviço de transporte, desde que\n"
        "o erro não esteja relacionado com: \n"
        "I - as variáveis que determinam o valor do imposto tais como: base de cálculo, alíquota,\n"
        "     diferença de preço, quantidade, valor da prestação;\n"
        "II - a correção de dados cadastrais que implique mudança do emitente, tomador, remetente ou do\n"
        "      destinatário;\n"
        "III - a data de emissão ou de saída.");
    memoObs->setMaximumHeight(170);
    detLay->addWidget(fr, 1);
    detLay->addWidget(memoObs);
    LayoutControlGroup_Root->addWidget(det, 1);
    fr->incluir = [this] { AbreFormEdicaoDetalhe(true, true); };
    // PermitidoEditar is read when the item is clicked, not when the callback is installed, so it
    // reflects how the letter was opened.
    fr->editar = [this] { AbreFormEdicaoDetalhe(false, PermitidoEditar); };
    fr->deletar = [this] { ExcluiLinhas(); };
    connect(edChave, &QLineEdit::textChanged, this, [this] { ExecutaProtegido([this] { edChaveChange(); }); });
    connect(BtProcura, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { BtProcuraClick(); }); });
    Criado();
}

TfForEditCTe_CartaCorrecao::~TfForEditCTe_CartaCorrecao() = default;

void TfForEditCTe_CartaCorrecao::On_Create()
{
    TfForEditPadrao::On_Create();
    ControlCTe_Carta_Correcao =
        TControlModelo::Criar<TControlCTe_Carta_Correcao>(this, dm_->FDMemTableCTe_Carta_Correcao.get());
    FrListCTe_Carta_Correcao_Det->DataSourceToGridView(dm_->FDMemTableCTe_Carta_Correcao_Det.get());
}

void TfForEditCTe_CartaCorrecao::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle("Inclusão/Edição de Carta de Correção CT-e");
    FrListCTe_Carta_Correcao_Det->PermitidoEditar = PermitidoEditar;
    // Built once per opening: a repeated Show keeps the existing grid, and On_Close drops it.
    if (!grade_) {
        grade_ = TDBGridModelo::Criar<TDBGridCTe_Carta_Correcao_Det>(
            dm_->FDMemTableCTe_Carta_Correcao_Det.get(), FrListCTe_Carta_Correcao_Det->fFrDbGrid->GridDBView);
        grade_->MontaColunas();
    }
}

// The control set is released before the dataset is touched, so it is no longer bound while the
// edit is cancelled and the rows are replaced. An insert or edit still open at this point was not
// saved and is discarded. The final query fills the shared dataset again for the list underneath.
void TfForEditCTe_CartaCorrecao::On_Close()
{
    ControlCTe_Carta_Correcao.reset();
    if (dm_->DB_Incluindo() || dm_->DB_Editando()) dm_->Cancelar();
    grade_.reset();
    dm_->ConsultarCTe_Carta_Correcao(0);
    TfForEditPadrao::On_Close();
}

void TfForEditCTe_CartaCorrecao::Incluir()
{
    TfForEditPadrao::Incluir();
    dm_->Incluir();
    // The data module reports failure through its state, not a return value: if it did not enter
    // insertion, the form must not go on.
    if (!dm_->DB_Incluindo()) FalhouPreparacao();
}

void TfForEditCTe_CartaCorrecao::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    dm_->Modificar(AID);
    // Loading is skipped when the module did not enter edit mode, so the controls are not filled
    // for a letter that cannot be edited.
    if (!dm_->DB_Editando()) return FalhouPreparacao();
    Carregar(AID);
}

void TfForEditCTe_CartaCorrecao::Carregar(int AID)
{
    TfForEditPadrao::Carregar(AID);
    try {
        if (ControlCTe_Carta_Correcao) ControlCTe_Carta_Correcao->CarregarDados();
        // Lines stored without what they change show it from their field.
        dm_->CompletaLinhas();
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar dados", &e);
    }
}

void TfForEditCTe_CartaCorrecao::edChaveChange()
{
    // Runs on every change of the text, also one made by code. With 43 characters nothing happens;
    // the 44th loads the data for that key.
    if (edChave->text().size() == 44) dm_->CarregaCartaEmitida(edChave->text().toStdString());
}

void TfForEditCTe_CartaCorrecao::BtProcuraClick()
{
    EscolheCTe([this](TfDmCTe& dmCTe) {
        // Setting the text raises textChanged, so a full key is looked up by edChaveChange without
        // a call here. Choosing the key already shown changes nothing and triggers no lookup.
        edChave->setText(QString::fromStdString(Txt(*dmCTe.FDMemTableDados, "CHAVE_ACESSO")));
    });
}

void TfForEditCTe_CartaCorrecao::Gravar()
{
    // A failed validation is the only case that leaves the window open. Once past it, the form
    // closes whether the module saved, refused or threw, and On_Close cancels an edit that is
    // still pending.
    if (!ControlCTe_Carta_Correcao || !ControlCTe_Carta_Correcao->GravarDados()) return;
    try {
        if (dm_->Gravar())
            MensagemInformacao("Dado gravado com sucesso");
        else
            MensagemErro("Não foi possível gravar dados");
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível gravar dados", &e);
    }
    DbState = dbsNenhum;
    Fechar();
}

// Opens the line editor for a new line or for the focused one. `f` is declared outside the try so
// that LiberaForm is reached both after a normal close and after an exception.
void TfForEditCTe_CartaCorrecao::AbreFormEdicaoDetalhe(bool incluir, bool permitido)
{
    TfForEditCTe_CartaCorrecao_Det* f = nullptr;
    try {
        f = new TfForEditCTe_CartaCorrecao_Det(dm_);
        if (incluir) {
            f->Incluir();
        } else {
            auto& d = *dm_->FDMemTableCTe_Carta_Correcao_Det;
            if (!d.active() || d.isEmpty()) {
                // With no line to edit, the form was never shown, so it is deleted directly and
                // the function leaves before LiberaForm.
                delete f;
                return;
            }
            f->Modificar(static_cast<int>(Int(d, "CARTA_CORR_DET_CTE_ID")));
        }
        f->PermitidoEditar = permitido;
        ExibeFormModal(f);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    LiberaForm(f);
}

void TfForEditCTe_CartaCorrecao::ExcluiLinhas()
{
    if (!PermitidoEditar) {
        MensagemErro("Não é permitido excluir este registro!");
        return;
    }
    try {
        // The selection is tested first, so the question is not asked when no line is selected.
        if (!FrListCTe_Carta_Correcao_Det->PossuiRegistroSelecionado() ||
            MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao) != mrYes)
            return;
        // Stops at the first line that cannot be deleted, without undoing the earlier ones. With
        // 4, 7 and 9 selected and 7 refused, 4 has been deleted, 7 is named in the message and 9
        // is not tried.
        for (int id : FrListCTe_Carta_Correcao_Det->ItensSelecionados())
            if (!dm_->Excluir_CTe_Carta_Correcao_Det(id)) {
                MensagemErro("Não foi possível excluir dados do registro: " + std::to_string(id));
                break;
            }
    } catch (...) {
        MensagemErro("Não foi possível excluir dados");
    }
}

// ---- line editor

TfForEditCTe_CartaCorrecao_Det::TfForEditCTe_CartaCorrecao_Det(TfDmCTe_Carta_Correcao* dm, QWidget* parent)
    : TfForEditPadrao(parent), dm_(dm ? dm : fDmCTe_Carta_Correcao)
{
    setObjectName("fForEditCTe_CartaCorrecao_Det");
    Lcg_Dados->setTitle("Dados do Detalhamento");
    Fr_CampoID = new TfFrComboDataset(this);
    Fr_CampoID->setObjectName("Fr_CampoID");
    Ed_Numero = new QSpinBox(this);
    Ed_Numero->setObjectName("Ed_Numero");
    // Zero is allowed because it is the item number a new line starts with.
    Ed_Numero->setRange(0, 999);
    Ed_Valor = new QLineEdit(this);
    Ed_Valor->setObjectName("Ed_Valor");
    Ed_Campo = new QLineEdit(this);
    Ed_Grupo = new QLineEdit(this);
    AdicionaEditor("Campo a Modificar", Fr_CampoID);
    AdicionaEditor("N° Item Alterado", Ed_Numero);
    AdicionaEditor("Valor a Alterar", Ed_Valor);
    AdicionaEditor("Campo", Ed_Campo);
    AdicionaEditor("Grupo", Ed_Grupo);
    Criado();
}

TfForEditCTe_CartaCorrecao_Det::~TfForEditCTe_CartaCorrecao_Det() = default;

void TfForEditCTe_CartaCorrecao_Det::On_Create()
{
    TfForEditPadrao::On_Create();
    ControlCTe_Carta_Correcao_Det =
        TControlModelo::Criar<TControlCTe_Carta_Correcao_Det>(this, dm_->FDMemTableCTe_Carta_Correcao_Det.get());
    Fr_CampoID->Listar_Categoria("CartaCorrecao_CTe");
    // Neither editor is bound in the control set, so nothing in them is loaded or saved.
    Ed_Campo->hide();
    Ed_Grupo->hide();
    // A field typed into the box and confirmed with Enter is chosen as one picked in the drop-down.
    if (auto* ed = Fr_CampoID->cbDataSet->lineEdit())
        connect(ed, &QLineEdit::returnPressed, this, [this] { EscolheCampoDigitado(); });
}

// Turns typed text into a selected item, on Enter and again before saving. Blank text, or text
// equal to the current item, changes nothing. With items "CEP", "Cidade" and "CNPJ", typing "ci"
// selects "Cidade", while "c" matches more than one and leaves the selection as it was.
void TfForEditCTe_CartaCorrecao_Det::EscolheCampoDigitado()
{
    auto* cb = Fr_CampoID->cbDataSet;
    const QString texto = cb->currentText().trimmed();
    if (texto.isEmpty() || (cb->currentIndex() >= 0 && cb->itemText(cb->currentIndex()) == cb->currentText()))
        return;
    // The item of that name (case aside); else the only one that starts with it.
    int achado = cb->findText(texto, Qt::MatchFixedString);
    if (achado < 0) {
        for (int i = 0; i < cb->count(); ++i)
            if (cb->itemText(i).startsWith(texto, Qt::CaseInsensitive)) {
                // A second match makes the prefix ambiguous, so the first one is dropped and the
                // search ends.
                if (achado >= 0) {
                    achado = -1;
                    break;
                }
                achado = i;
            }
    }
    if (achado >= 0)
        cb->setCurrentIndex(achado);
}

void TfForEditCTe_CartaCorrecao_Det::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle("Inclusão/Edição de Carta de Correção CT-e - Detalhamento");
}

// The line is appended at once with empty values and then put in edit mode. Its key is kept in
// IdTemp so that On_Close can find and remove it if the user gives up.
void TfForEditCTe_CartaCorrecao_Det::Incluir()
{
    TfForEditPadrao::Incluir();
    dm_->NovaLinha(0, "", 0, "");
    IdTemp = static_cast<int>(Int(*dm_->FDMemTableCTe_Carta_Correcao_Det, "CARTA_CORR_DET_CTE_ID"));
    dm_->FDMemTableCTe_Carta_Correcao_Det->edit();
}

// The dataset must already be on the line to edit: AID goes only to the base, and the row is not
// located here. The caller passes the key of the current row, which satisfies this.
void TfForEditCTe_CartaCorrecao_Det::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    try {
        ControlCTe_Carta_Correcao_Det->CarregarDados();
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar dados", &e);
    }
    dm_->FDMemTableCTe_Carta_Correcao_Det->edit();
}

void TfForEditCTe_CartaCorrecao_Det::Gravar()
{
    // Covers a field typed without pressing Enter, which would otherwise not be selected when the
    // control set validates and saves.
    EscolheCampoDigitado();
    if (!ControlCTe_Carta_Correcao_Det || !ControlCTe_Carta_Correcao_Det->GravarDados()) return;
    // The description, group and field the chosen item names (the line may have been another field before).
    auto& d = *dm_->FDMemTableCTe_Carta_Correcao_Det;
    // Clearing the old description makes CompletaLinha work it out from the field now chosen; a
    // line changed from one field to another would otherwise keep the former text. The state is
    // tested because a dataset field can be written only while editing or inserting.
    if (d.state() == pd::State::Edit || d.state() == pd::State::Insert)
        d.fieldByName("DESCRICAO").setValue(std::string());
    dm_->CompletaLinha();
    if (d.state() == pd::State::Edit || d.state() == pd::State::Insert) d.post();
    // Must come before Fechar: On_Close takes a DbState still at dbsIncluindo as an abandoned
    // insertion and would delete the line just saved.
    DbState = dbsNenhum;
    Fechar();
}

void TfForEditCTe_CartaCorrecao_Det::On_Close()
{
    ControlCTe_Carta_Correcao_Det.reset();
    auto& d = *dm_->FDMemTableCTe_Carta_Correcao_Det;
    // Cancelling undoes only the edit. A line appended by Incluir remains in the dataset after it,
    // hence the separate removal below.
    if (d.state() == pd::State::Edit) d.cancel();
    // Left without saving: the line appended for it goes.
    if (DbState == dbsIncluindo && d.locate({"CARTA_CORR_DET_CTE_ID"}, {int64_t{IdTemp}})) d.deleteRow();
    TfForEditPadrao::On_Close();
}

void RegistraCartaCorrecao()
{
    // The list and both editors fall back to the shared module when built without one, so it has
    // to be available before the screen is opened.
    RegistraDataModule("TfDmCTe_Carta_Correcao", [] { return new TfDmCTe_Carta_Correcao; });
    RegistraTela("ActListCTe_Carta_Correcao", [] { AbreFormModal(fForListCTe_Carta_Correcao, true); });
}

} // namespace trandor::client
