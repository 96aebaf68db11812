/*
 * Fills, checks and stores one endorsement record, moving values between the controls and the
 * in-memory table of TfDmAverbacao. Incluir or Modificar first puts the data module into insert or
 * edit state. Modificar then copies the record into the controls, and Gravar goes the other way:
 * validate, write the fields, post, save through the module and offer to send. Two hidden spin
 * boxes carry the number ids of the endorsed document between search, load and save. The insurer
 * table read by carregaListas is kept, because SeguradoraAlterada takes the policy from it.
 */
#include "client/cte/uForEditAverbacao.h"

#include "client/framework/uPreencheVazios.h"
#include "client/framework/uFrEditCombo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QToolButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "client/cte/uAverbacao.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uForListCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

using platform::dataset::Dataset;

// Both hooks are static, so one assignment serves every instance of the editor. They start empty,
// and BtProcuraClick tests each one before calling it.
std::function<std::optional<TDocumentoEscolhido>()> TfForEditAverbacao::EscolheMDFe;
std::function<std::pair<int, std::string>(int)> TfForEditAverbacao::XMLDoMDFe;

namespace {

// A missing column and a null value both read as an empty string, so callers need no check of
// their own.
std::string Txt(Dataset& t, const char* c)
{
    auto* f = t.findField(c);
    return f && !f->isNull() ? f->asString() : std::string();
}

// A missing column and a null value both read as 0, which the callers treat as "no id" or "no
// number".
int64_t Int(Dataset& t, const char* c)
{
    auto* f = t.findField(c);
    return f && !f->isNull() ? f->asInteger() : 0;
}

// A column the table lacks is skipped silently, unlike fieldByName, which GravarDados uses for the
// date.
void Define(Dataset& t, const char* c, platform::dataset::Value v)
{
    if (auto* f = t.findField(c))
        f->setValue(std::move(v));
}

// The CT-e list as a single-row picker; the chosen row's CT-e, number record, number and key.
std::optional<TDocumentoEscolhido> EscolheCTeNaLista()
{
    // Declared before the form so that a module created here outlives the list that works on it;
    // it is released when the function returns.
    std::unique_ptr<TfDmCTe> proprio;
    TfDmCTe* dm = fDmCTe;
    if (!dm) {
        proprio = std::make_unique<TfDmCTe>();
        dm = proprio.get();
    }
    auto* f = new TfForListCTe(dm);
    f->HabilitaCheckSelecao = true;
    f->HabilitaMultiSelecao = false;
    f->nbiSelec->show();
    ExibeFormModal(f);
    std::optional<TDocumentoEscolhido> r;
    if (f->Acao == acaoSelec && f->IdSelecionado > 0) {
        auto& t = *dm->FDMemTableDados;
        // The cursor need not be on the chosen row when the list closes, so the row is located by
        // its id before its columns are read. If it is not found, the result stays nullopt, just
        // as when the user cancels.
        if (t.locate({"CONHECIMENTO_ID"}, {int64_t{f->IdSelecionado}}))
            r = TDocumentoEscolhido{f->IdSelecionado, static_cast<int>(Int(t, "CONHECIMENTO_NUM_ID")),
                                    static_cast<int>(Int(t, "NUMERO")), Txt(t, "CHAVE_ACESSO")};
    }
    // The form goes only after Acao, IdSelecionado and the row have been copied into r.
    LiberaForm(f);
    return r;
}

} // namespace

// ---------------------------------------------------------------- control set

void TControlAverbacao::CarregarDados()
{
    auto& t = *f_.Dm().FDMemTableAverbacao;
    if (!t.active() || t.recordCount() == 0)
        return;
    auto* d = t.findField("DATA_AVERBACAO");
    if (d && !d->isNull()) {
        const Date data = d->asDate();
        f_.edData->setDate(QDate(data.year, data.month, data.day));
    }
    f_.SelecionaId(f_.FrTipo_Averbacao, static_cast<int>(Int(t, "TIPO_AVERBACAO")));
    f_.SelecionaId(f_.FrSeguradora, static_cast<int>(Int(t, "SEGURADORA_ID")));
    f_.Ed_Apolice->setText(QString::fromStdString(Txt(t, "APOLICE")));
    f_.EdNumeroDoc->setValue(static_cast<int>(Int(t, "NUMERO_DOC")));
    f_.edChave->setText(QString::fromStdString(Txt(t, "CHAVE")));
    f_.EdConhecimentoID->setValue(static_cast<int>(Int(t, "CONHECIMENTO_NUM_ID")));
    f_.EdManifestoID->setValue(static_cast<int>(Int(t, "MANIFESTO_NUM_ID")));
}

bool TControlAverbacao::Validar()
{
    // Returns false so that each rule can report and leave in one statement. The focus moves only
    // to an enabled control.
    auto falha = [](QWidget* w, const std::string& texto) {
        MensagemErro(texto);
        if (w && w->isEnabled())
            w->setFocus();
        return false;
    };
    // Tells an untouched field from one holding only blanks: "" gives the first message, "   "
    // passes the first test, trims to nothing and gives the second.
    auto texto = [&](QLineEdit* e, const char* caption) {
        if (e->text().isEmpty())
            return falha(e, std::string(caption) + " Está vazio.");
        if (e->text().trimmed().isEmpty())
            return falha(e, std::string(caption) + " Contém somente espaços.");
        return true;
    };
    const QDate d = f_.edData->date();
    // 30/12/1899 is day zero of the serial dates used by desktop databases, so it counts as "not
    // informed"; 31/12/1899 is the first day this test lets through.
    if (!d.isValid() || d <= QDate(1899, 12, 30))
        return falha(f_.edData, "Data da Averbação inválido ou não informado.");
    // IdSelecionado gives 0 both for no selection and for a row whose id is 0, so one test covers
    // both cases.
    if (f_.IdSelecionado(f_.FrTipo_Averbacao) <= 0)
        return falha(f_.FrTipo_Averbacao, "Tipo não informado.");
    if (f_.IdSelecionado(f_.FrSeguradora) <= 0)
        return falha(f_.FrSeguradora, "Seguradora não informado.");
    if (!texto(f_.Ed_Apolice, "Apólice") || !texto(f_.edChave, "Chave de Acesso"))
        return false;
    if (!cte_campos::ChaveAcessoValida(f_.edChave->text().trimmed().toStdString()))
        return falha(f_.edChave, "Chave de Acesso inválido ou não informado.");
    return true;
}

// Validates before touching the table, so a refused form leaves the record and its state
// unchanged. The values are written but not posted; the editor's Gravar posts them and hands the
// record to the data module.
bool TControlAverbacao::GravarDados()
{
    if (!Validar())
        return false;
    auto& t = *f_.Dm().FDMemTableAverbacao;
    // A table already inserting or editing is left in that state; calling edit is needed only from
    // Browse.
    if (t.state() == platform::dataset::State::Browse)
        t.edit();
    const QDate d = f_.edData->date();
    if (auto data = Date::make(d.year(), d.month(), d.day()))
        t.fieldByName("DATA_AVERBACAO").setDate(*data);
    Define(t, "TIPO_AVERBACAO", int64_t{f_.IdSelecionado(f_.FrTipo_Averbacao)});
    Define(t, "SEGURADORA_ID", int64_t{f_.IdSelecionado(f_.FrSeguradora)});
    Define(t, "APOLICE", f_.Ed_Apolice->text().toStdString());
    Define(t, "NUMERO_DOC", int64_t{f_.EdNumeroDoc->value()});
    Define(t, "CHAVE", f_.edChave->text().toStdString());
    Define(t, "CONHECIMENTO_NUM_ID", int64_t{f_.EdConhecimentoID->value()});
    Define(t, "MANIFESTO_NUM_ID", int64_t{f_.EdManifestoID->value()});
    return true;
}

// ---------------------------------------------------------------- editor

TfForEditAverbacao::TfForEditAverbacao(TfDmAverbacao* dm, QWidget* parent)
    : TfForEditPadrao(parent), dm_(dm ? dm : &DmAverbacao()),
      seguradoras_(std::make_shared<Dataset>("FDMemTableSeguradora"))
{
    setObjectName("fForEditAverbacao");
    Lcg_Dados->setTitle("Dados da Averbação");
    edData = new QDateEdit(Lcg_Dados);
    edData->setObjectName("edData");
    edData->setCalendarPopup(true);
    edData->setDisplayFormat("dd/MM/yyyy");
    FrTipo_Averbacao = new QComboBox(Lcg_Dados);
    FrTipo_Averbacao->setObjectName("FrTipo_Averbacao");
    FrSeguradora = new QComboBox(Lcg_Dados);
    FrSeguradora->setObjectName("FrSeguradora");
    FrSeguradora->setMinimumWidth(320);
    Ed_Apolice = new QLineEdit(Lcg_Dados);
    Ed_Apolice->setObjectName("Ed_Apolice");
    Ed_Apolice->setMaxLength(60);
    AdicionaEditor("Data da Averbação", edData);
    AdicionaEditor("Tipo", FrTipo_Averbacao);
    // The insurer: picked from the list, or looked up in the insurers' register
    // (where a missing one is registered and comes back picked).
    auto* linhaSeguradora = new QWidget(Lcg_Dados);
    auto* ls = new QHBoxLayout(linhaSeguradora);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->setSpacing(1);
    BtProcuraSeguradora = new QToolButton(linhaSeguradora);
    BtProcuraSeguradora->setObjectName("BtProcuraSeguradora");
    BtProcuraSeguradora->setText("…");
    BtProcuraSeguradora->setToolTip("Abrir tela de pesquisa (e cadastrar uma seguradora)");
    BtProcuraSeguradora->setFocusPolicy(Qt::NoFocus);
    ls->addWidget(FrSeguradora, 1);
    ls->addWidget(BtProcuraSeguradora);
    AjustaLarguraAoCampo(FrSeguradora);
    Lcg_DadosLayout->addRow("Seguradora", linhaSeguradora);
    AdicionaEditor("Apólice", Ed_Apolice);

    auto* chaves = new QGroupBox("Detalhamento das Chaves Averbadas", Lcg_Dados);
    auto* fl = new QFormLayout(chaves);
    EdNumeroDoc = new QSpinBox(chaves);
    EdNumeroDoc->setObjectName("EdNumeroDoc");
    // QSpinBox allows 0 to 99 by default and clamps what setValue gives it, so without this range
    // document 12345 would be shown, and later saved, as 99.
    EdNumeroDoc->setRange(0, 999999999);
    edChave = new QLineEdit(chaves);
    edChave->setObjectName("edChave");
    // The access key of these fiscal documents has 44 digits; QLineEdit cuts longer text, typed or
    // set by code, at this limit.
    edChave->setMaxLength(44);
    edChave->setMinimumWidth(360);
    BtProcura = new QPushButton("Buscar Documento", chaves);
    BtProcura->setObjectName("BtProcura");
    EdConhecimentoID = new QSpinBox(chaves);
    EdConhecimentoID->setObjectName("EdConhecimentoID");
    EdConhecimentoID->setRange(0, 999999999);
    // Never shown: this control and EdManifestoID only hold the number ids that the search sets,
    // CarregarDados restores and GravarDados stores.
    EdConhecimentoID->hide();
    EdManifestoID = new QSpinBox(chaves);
    EdManifestoID->setObjectName("EdManifestoID");
    EdManifestoID->setRange(0, 999999999);
    EdManifestoID->hide();
    fl->addRow("N° Documento", EdNumeroDoc);
    fl->addRow("Chave de Acesso", edChave);
    fl->addRow("", BtProcura);
    Lcg_DadosLayout->addRow(chaves);
    // the XML of the chosen document: kept, not shown
    MemoXML = new QPlainTextEdit(this);
    MemoXML->setObjectName("MemoXML");
    MemoXML->hide();

    connect(BtProcura, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { BtProcuraClick(); }); });
    connect(BtProcuraSeguradora, &QToolButton::clicked, this,
            [this] { ExecutaProtegido([this] { BtProcuraSeguradoraClick(); }); });
    // This signal also fires when code changes the index, not just when the user does. That is why
    // carregaListas and CarregarDados block it while they work on the combo.
    connect(FrSeguradora, &QComboBox::currentIndexChanged, this,
            [this] { ExecutaProtegido([this] { SeguradoraAlterada(); }); });
    // A member rather than a direct call, so the picker can be replaced for one editor without
    // affecting others.
    EscolheCTe = EscolheCTeNaLista;
    control_ = std::make_unique<TControlAverbacao>(*this);
    // The lists are filled before any record is loaded, since SelecionaId can only select ids
    // already present in the combos.
    carregaListas();
    Criado();
}

TfForEditAverbacao::~TfForEditAverbacao() = default;

// Reads types and insurers again and rebuilds both combos, losing the current selections; a caller
// that wants to keep one must restore it, as BtProcuraSeguradoraClick does.
void TfForEditAverbacao::carregaListas()
{
    // Clearing and refilling moves the current index. On a new record that would run
    // SeguradoraAlterada in the middle of the rebuild and could touch the policy.
    const QSignalBlocker b1(FrTipo_Averbacao), b2(FrSeguradora);
    Dataset tipos("FDMemTableTipos");
    DmItemsCombo().Consultar_ItemCombo(&tipos, "Tipo_Averbacao");
    FrTipo_Averbacao->clear();
    if (tipos.active())
        for (tipos.first(); !tipos.eof(); tipos.next())
            FrTipo_Averbacao->addItem(QString::fromStdString(Txt(tipos, "CAPTION")),
                                      static_cast<int>(Int(tipos, "ITEMSCOMBO_ID")));
    FrSeguradora->clear();
    // The blank row with id 0 stands for "no insurer": SelecionaId falls back to it and Validar
    // refuses it. It is also the one row left when the request for insurers fails.
    FrSeguradora->addItem("", 0);
    seguradoras_->clearFields();
    if (dm_->Executar_Requisicao("TfSMSeguradora", "Seguradora", seguradoras_.get(), 0, nullptr, roGet, false)) {
        DescartaLinhaVazia(*seguradoras_);
        if (seguradoras_->active())
            for (seguradoras_->first(); !seguradoras_->eof(); seguradoras_->next())
                FrSeguradora->addItem(QString::fromStdString(Txt(*seguradoras_, "NOME")),
                                      static_cast<int>(Int(*seguradoras_, "SEGURADORA_ID")));
    }
}

// Does nothing when the register has no picker or the user picks nothing, since both leave before
// the lists are read again.
void TfForEditAverbacao::BtProcuraSeguradoraClick()
{
    const auto* fonte = TfFrEditCombo::Fonte(TListagem_Seguradora);
    if (!fonte || !fonte->abrePicker) return;
    const int id = fonte->abrePicker();
    if (id <= 0) return;
    // The list read again (the insurer may be new), the type kept, the insurer chosen.
    const int tipo = FrTipo_Averbacao->currentIndex();
    carregaListas();
    {
        const QSignalBlocker b(FrTipo_Averbacao);
        // The type is restored by its position in the list, not by its id, so this relies on the
        // types coming back in the same order.
        FrTipo_Averbacao->setCurrentIndex(tipo);
    }
    // Not blocked on purpose of effect: carregaListas left the combo on the blank row, so
    // selecting the insurer changes the index even if the same one was picked again, and
    // SeguradoraAlterada can then bring its policy to a new record.
    SelecionaId(FrSeguradora, id);
    FrSeguradora->setFocus();
}

int TfForEditAverbacao::IdSelecionado(const QComboBox* c) const
{
    return c->currentIndex() < 0 ? 0 : c->currentData().toInt();
}

// Selects the row carrying this id, with a fallback for an unknown one. If id 7 is missing, a
// combo whose first row has id 0, such as the insurers', goes to that row; another combo, or an
// empty one, goes to -1, no selection.
void TfForEditAverbacao::SelecionaId(QComboBox* c, int id)
{
    const int i = c->findData(id);
    c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 && c->itemData(0).toInt() == 0 ? 0 : -1));
}

// The caption, not the id: BtProcuraClick compares it with "CTe" and "MDFe", so renaming those
// list items would turn the search off.
std::string TfForEditAverbacao::TipoSelecionado() const { return FrTipo_Averbacao->currentText().toStdString(); }

void TfForEditAverbacao::SetaValorDefault()
{
    edData->setDate(QDate::currentDate());
    // findText gives -1 when the list has no "CTe", which leaves the type unselected and makes
    // Validar ask for one.
    FrTipo_Averbacao->setCurrentIndex(FrTipo_Averbacao->findText("CTe"));
}

void TfForEditAverbacao::Incluir()
{
    TfForEditPadrao::Incluir();
    dm_->Incluir();
    // The data module reports through its state, so a failed insert shows up as any state other
    // than dbsIncluindo.
    if (dm_->DbState != dbsIncluindo)
        FalhouPreparacao();
}

void TfForEditAverbacao::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    dm_->Modificar(AID);
    // Controls are loaded only once the module is really editing; otherwise they would be filled
    // from a table that may hold no such record.
    if (dm_->DbState != dbsEditando) {
        FalhouPreparacao();
        return;
    }
    try {
        CarregarDados();
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar dados", &e);
    }
}

void TfForEditAverbacao::CarregarDados()
{
    // The load selects the insurer before it sets the policy; with the signal blocked, the stored
    // policy is the only one written.
    const QSignalBlocker b(FrSeguradora);
    control_->CarregarDados();
}

void TfForEditAverbacao::SeguradoraAlterada()
{
    // Only a new record takes the insurer's policy.
    if (DbState != dbsIncluindo)
        return;
    const int id = IdSelecionado(FrSeguradora);
    if (id <= 0)
        return;
    // Into a policy the clerk left empty; one an earlier insurer brought goes with it.
    if (seguradoras_->active() && seguradoras_->locate({"SEGURADORA_ID"}, {int64_t{id}}))
        PreencheSeVazio(Ed_Apolice, Txt(*seguradoras_, "APOLICE"));
    else
        PreencheSeVazio(Ed_Apolice, std::string());
}

// Finds a document of the selected type and copies its data into the form. The fields are set only
// after its XML has been found, so cancelling or a missing XML leaves the earlier document in
// place. A type other than "CTe" or "MDFe" does nothing.
void TfForEditAverbacao::BtProcuraClick()
{
    try {
        const std::string tipo = TipoSelecionado();
        if (tipo == "CTe") {
            auto doc = EscolheCTe ? EscolheCTe() : std::nullopt;
            if (!doc)
                return;
            std::unique_ptr<TfDmCTe> proprio;
            TfDmCTe* cte = fDmCTe;
            if (!cte) {
                proprio = std::make_unique<TfDmCTe>();
                cte = proprio.get();
            }
            // Called here for the stored XML, which is read from FDMemTableXMLGravado right after
            // it.
            cte->ImprimeDacte(doc->id);
            auto& x = *cte->FDMemTableXMLGravado;
            if (!x.active() || x.recordCount() == 0 || Int(x, "NUMERO") < 1) {
                MensagemAviso("Arquivo XML de Conhecimento não encontrado.");
                return;
            }
            x.first();
            // One id is set and the other zeroed, so the record points to a single document even
            // when the user switches from a manifest to a CT-e.
            EdConhecimentoID->setValue(doc->numId);
            EdManifestoID->setValue(0);
            EdNumeroDoc->setValue(doc->numero);
            edChave->setText(QString::fromStdString(doc->chave));
            MemoXML->appendPlainText(QString::fromStdString(Txt(x, "ARQ_XML")));
        } else if (tipo == "MDFe") {
            // With no picker installed the result is nullopt, the same as a cancelled choice, so
            // no message appears.
            auto doc = EscolheMDFe ? EscolheMDFe() : std::nullopt;
            if (!doc)
                return;
            // With no reader installed the pair is {0, ""}, and the test below reports it as an
            // XML not found.
            const auto [numero, xml] = XMLDoMDFe ? XMLDoMDFe(doc->id) : std::pair<int, std::string>{0, {}};
            if (numero < 1) {
                MensagemAviso("Arquivo XML de Manifesto não encontrado.");
                return;
            }
            EdConhecimentoID->setValue(0);
            EdManifestoID->setValue(doc->numId);
            EdNumeroDoc->setValue(doc->numero);
            edChave->setText(QString::fromStdString(doc->chave));
            MemoXML->appendPlainText(QString::fromStdString(xml));
        }
    } catch (const std::exception& e) {
        TrataErro(kMsgErroInesperado, e);
    }
}

void TfForEditAverbacao::Gravar()
{
    try {
        // A refused form returns before Fechar, so the user can correct the field that was given
        // the focus.
        if (!control_->GravarDados())
            return;
        auto& t = *dm_->FDMemTableAverbacao;
        // Ends the pending edit in memory, so that the data module saves a complete row.
        if (t.state() != platform::dataset::State::Browse)
            t.post();
        if (dm_->Gravar()) {
            MensagemInformacao("Dado gravado com sucesso");
            const int id = dm_->Id_Retorno;
            // The offer to send needs the id returned by the save; with 0 or less there is nothing
            // to refer to and the question is not asked.
            if (id > 0 && MensagemConfirmacao("Deseja emitir o AN-e?", mbSim | mbNao) == mrYes)
                dm_->EmitirAverbacao(id);
        } else {
            MensagemErro("Não foi possível gravar dados");
        }
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível gravar dados", &e);
    }
    Fechar();
}

void TfForEditAverbacao::Show()
{
    TfForEditPadrao::Show();
    // Set after the base Show so that this title replaces whatever the base put there.
    setWindowTitle("Inclusão/Edição de Averbação de Documentos Eletrônicos");
}

void TfForEditAverbacao::On_Close()
{
    // An insert or edit still open at this point was not completed, so it is cancelled before the
    // module is queried again.
    if (dm_->DB_Incluindo() || dm_->DB_Editando())
        dm_->Cancelar();
    dm_->ConsultarAverbacao(0);
    TfForEditPadrao::On_Close();
}

} // namespace trandor::client
