/*
 * Reminds the user of due agenda events in a small window that stays on top. A monitor owned by
 * the main window reads the company's events every minute, works out which reminders are due and
 * fills, shows or hides the window. Dismissing and snoozing both store a new reminder moment on
 * the server and then trigger a fresh check, so the list always comes from what the server holds.
 * Rows of the list and entries of lembretes_ match by position, and the code that refills them has
 * to keep that true.
 */
#include "client/registers/uForLembretesAgenda.h"

#include "client/framework/uAdiamentos.h"
#include "client/shell/PosSaver.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"
#include "platform/dataset/JsonCodec.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace trandor::client {

namespace {

QString Qs(const std::string& s) { return QString::fromStdString(s); }

// The company's events, read without any box: a failure leaves the window as it was.
std::optional<std::vector<TEventoAgenda>> LeEventos()
{
    try {
        // a server that does not answer the probe is not waited for
        if (!TestaConexaoTCP(HostServidor, TextoParaInteiro(PortaServidor, 0), 2000)) return std::nullopt;
        const TRespostaRest r = EnviaRequisicao(
            "GET", TProxyServidor("TfSMAgenda").Url("Agenda", {std::to_string(EmpresaId)}), {}, RestUsuario,
            RestSenha, 25000);
        if (!r.ok()) return std::nullopt;
        platform::dataset::Dataset t;
        platform::dataset::fromJson(t, r.corpo);
        return EventosAgenda(t);
    } catch (...) {
        return std::nullopt;
    }
}

QPointer<TLembretesAgenda>& Monitor()
{
    // A QPointer turns null by itself when the monitor is destroyed with its parent, so no caller
    // can reach a dead object through it.
    static QPointer<TLembretesAgenda> m;
    return m;
}

} // namespace

// Stores when the event should next remind; no date clears the reminder. A false result means the
// user has already been shown the error, so callers need only stop.
bool GravaLembreteAgenda(int id, const std::optional<DateTime>& data)
{
    try {
        // whole seconds as a day serial; 0 clears the reminder
        char serial[40] = "0";
        // Seconds divided by 86400 give days, so noon ends in .5. One second is about 0.0000116 of
        // a day, and ten decimals are enough to get the whole second back.
        if (data) std::snprintf(serial, sizeof serial, "%.10f", static_cast<double>(SegundosAgenda(*data)) / 86400.0);
        const auto r = TProxyServidor("TfSMAgenda").Chama("DispensaLembrete", {std::to_string(EmpresaId), std::to_string(id), serial});
        // Only a boolean true counts as stored; any other answer throws and is reported by the
        // handler below.
        if (r.is_boolean() && r.get<bool>()) return true;
        throw std::runtime_error("O evento não existe mais.");
    } catch (...) {
        TrataErro("Não foi possível gravar o lembrete.", std::current_exception());
        return false;
    }
}

TfForLembretesAgenda::TfForLembretesAgenda(QWidget* parent) : QDialog(parent)
{
    setObjectName("fForLembretesAgenda");
    // The window doesn't block the application, so the user can go on working and deal with the
    // reminders later.
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(520, 330);
    new TFormPosSaver(this);   // where the user left it
    auto* lay = new QVBoxLayout(this);
    lbAssunto = new QLabel(this);
    lbAssunto->setObjectName("lbAssunto");
    auto fonte = lbAssunto->font();
    fonte.setBold(true);
    lbAssunto->setFont(fonte);
    lbInicio = new QLabel(this);
    lbInicio->setObjectName("lbInicio");
    lay->addWidget(lbAssunto);
    lay->addWidget(lbInicio);
    lvLembretes = new QTreeWidget(this);
    lvLembretes->setObjectName("lvLembretes");
    lvLembretes->setRootIsDecorated(false);
    // Several rows can be picked with Ctrl or Shift, and the dismiss and snooze buttons then act
    // on all of them.
    lvLembretes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvLembretes->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLembretes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLembretes->setHeaderLabels({"Assunto", "Vencimento em"});
    lvLembretes->setColumnWidth(0, 320);
    lay->addWidget(lvLembretes, 1);
    auto* linha = new QHBoxLayout;
    btnDispensarTodos = new QPushButton("Dispensar &Todos", this);
    btnDispensar = new QPushButton("&Dispensar", this);
    linha->addWidget(btnDispensarTodos);
    linha->addStretch(1);
    linha->addWidget(btnDispensar);
    lay->addLayout(linha);
    lay->addWidget(new QLabel("Clique em Adiar para ser lembrado novamente em:", this));
    auto* adiar = new QHBoxLayout;
    cbAdiar = new QComboBox(this);
    cbAdiar->setObjectName("cbAdiar");
    // Entries are added in the order of Adiamentos(), because Adiar uses the combo's index
    // directly in that list.
    for (const auto& a : Adiamentos()) cbAdiar->addItem(QString::fromUtf8(a.caption));
    btnAdiar = new QPushButton("&Adiar", this);
    btnAdiar->setDefault(true);
    adiar->addWidget(cbAdiar, 1);
    adiar->addWidget(btnAdiar);
    lay->addLayout(adiar);

    // The handlers run through ExecutaProtegido because an exception must not travel out through
    // Qt's signal dispatch.
    connect(btnDispensar, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { Dispensar(); }); });
    connect(btnDispensarTodos, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { DispensarTodos(); }); });
    connect(btnAdiar, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { Adiar(); }); });
    connect(lvLembretes, &QTreeWidget::itemSelectionChanged, this, [this] { AtualizaSelecao(); });
    AtualizaSelecao();
}

void TfForLembretesAgenda::Abastece(std::vector<TLembreteAgenda> lembretes, const DateTime& agora)
{
    // the selection survives a refill while its events are still due
    std::vector<int> antes;
    // Selected rows are turned into event ids while lembretes_ still matches the old rows; after
    // the next line the same indexes would name other events.
    for (int i : selecionados()) antes.push_back(lembretes_[i].evento);
    lembretes_ = std::move(lembretes);
    // lembretes_ is already new while the rows are being rebuilt, so selection signals now would
    // run AtualizaSelecao on a mismatched pair. It is called once at the end instead.
    QSignalBlocker bloqueio(lvLembretes);
    lvLembretes->clear();
    for (const auto& l : lembretes_) {
        auto* it = new QTreeWidgetItem(lvLembretes, {Qs(l.ocorrencia.descricao), Qs(TextoVencimento(l.ocorrencia.inicio, agora))});
        if (std::find(antes.begin(), antes.end(), l.evento) != antes.end()) it->setSelected(true);
    }
    // When none of the former choices is still due, the first row is selected so the buttons have
    // something to act on.
    if (lvLembretes->selectedItems().isEmpty() && lvLembretes->topLevelItemCount() > 0)
        lvLembretes->topLevelItem(0)->setSelected(true);
    const int n = static_cast<int>(lembretes_.size());
    setWindowTitle(n == 1 ? QString("1 Lembrete") : QString::number(n) + " Lembretes");
    AtualizaSelecao();
}

std::vector<int> TfForLembretesAgenda::selecionados() const
{
    std::vector<int> r;
    // Returns positions valid for both the rows and lembretes_; the second bound keeps an index
    // from passing the end of the list should the two sizes differ.
    for (int i = 0; i < lvLembretes->topLevelItemCount() && i < static_cast<int>(lembretes_.size()); ++i)
        if (lvLembretes->topLevelItem(i)->isSelected()) r.push_back(i);
    return r;
}

void TfForLembretesAgenda::AtualizaSelecao()
{
    // Brings buttons and heading into line with the selection. One row shows its subject and
    // start, several show a count, none shows nothing. Dismissing all depends on the list and not
    // on the selection.
    const auto sel = selecionados();
    btnDispensar->setEnabled(!sel.empty());
    btnAdiar->setEnabled(!sel.empty());
    cbAdiar->setEnabled(!sel.empty());
    btnDispensarTodos->setEnabled(!lembretes_.empty());
    if (sel.size() == 1) {
        const auto& o = lembretes_[sel[0]].ocorrencia;
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const QDate d(o.inicio.date.year, o.inicio.date.month, o.inicio.date.day);
        // Five characters plus the terminator fit, as in "09:05".
        char hora[8];
        std::snprintf(hora, sizeof hora, "%02d:%02d", o.inicio.time.hour, o.inicio.time.minute);
        lbAssunto->setText(Qs(o.descricao));
        lbInicio->setText("Início: " + br.dayName(d.dayOfWeek(), QLocale::LongFormat) + ", " + d.toString("dd/MM/yyyy") +
                          " " + hora);
    } else {
        lbAssunto->setText(sel.empty() ? QString() : QString::number(sel.size()) + " lembretes selecionados");
        lbInicio->clear();
    }
}

void TfForLembretesAgenda::alterados()
{
    // The monitor sets this to its own check, which refills lembretes_. It must therefore be
    // called only after a loop over that list has ended.
    if (AposAlterar) AposAlterar();
}

void TfForLembretesAgenda::Dispensar()
{
    for (int i : selecionados())
        if (!GravaLembreteAgenda(lembretes_[i].evento, lembretes_[i].proximo)) break;
    alterados();
}

void TfForLembretesAgenda::DispensarTodos()
{
    for (const auto& l : lembretes_)
        if (!GravaLembreteAgenda(l.evento, l.proximo)) break;
    alterados();
}

void TfForLembretesAgenda::Adiar()
{
    // currentIndex is -1 when nothing is chosen; the first entry is used then.
    const int escolha = std::max(0, cbAdiar->currentIndex());
    // Worked out once, so all selected events come back at the same moment. It counts from now and
    // not from the event's start: 300 seconds chosen at 10:00 gives 10:05.
    const DateTime ate = MomentoAgenda(SegundosAgenda(AgoraAgenda()) + Adiamentos()[escolha].segundos);
    for (int i : selecionados())
        if (!GravaLembreteAgenda(lembretes_[i].evento, ate)) break;
    alterados();
}

TLembretesAgenda::TLembretesAgenda(QObject* dono) : QObject(dono)
{
    timer_.setInterval(60 * 1000);
    connect(&timer_, &QTimer::timeout, this, [this] { ExecutaProtegido([this] { Verifica(); }); });
    timer_.start();
}

// The window is created without a parent, so Qt would not delete it along with the monitor.
// Deleting a null pointer does nothing, which covers the case where it was never opened.
TLembretesAgenda::~TLembretesAgenda() { delete janela_.data(); }

void TLembretesAgenda::Verifica()
{
    // Before a company is chosen there is nothing to ask the server for.
    if (EmpresaId <= 0) return;
    const auto eventos = LeEventos();
    if (!eventos) return;
    const DateTime agora = AgoraAgenda();
    auto lembretes = LembretesVencidos(*eventos, agora);
    if (!janela_) {
        // The window is built only when there is a first reminder to show, and afterwards it is
        // hidden and reused.
        if (lembretes.empty()) return;
        janela_ = new TfForLembretesAgenda;
        // Capturing this is sound because the monitor's destructor deletes the window, so the
        // callback can't outlive it.
        janela_->AposAlterar = [this] { Verifica(); };
    }
    // Taken before the list is moved into the window; lembretes can't be relied on afterwards.
    const bool algum = !lembretes.empty();
    janela_->Abastece(std::move(lembretes), agora);
    if (!algum) {
        janela_->hide();
    } else if (!janela_->isVisible()) {
        janela_->show();
        janela_->raise();
    }
}

void IniciaLembretesAgenda()
{
    // A second call changes nothing while a monitor exists, which keeps a single timer running.
    if (Monitor()) return;
    Monitor() = new TLembretesAgenda(fForPrincipal);   // ends with the main window
    // The first check waits for the event loop, so start-up isn't held by the server call. With
    // the monitor as context object, the call is dropped if it is destroyed first.
    QTimer::singleShot(0, Monitor(), [] { ExecutaProtegido([] { if (Monitor()) Monitor()->Verifica(); }); });
}

void VerificaLembretesAgenda()
{
    // Does nothing until IniciaLembretesAgenda has created the monitor, so it can be called at any
    // time from the interface thread.
    if (Monitor()) Monitor()->Verifica();
}

} // namespace trandor::client
