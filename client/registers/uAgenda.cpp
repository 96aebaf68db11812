/*
 * Shows an events calendar with a date navigator and edits the events, including recurring series,
 * stored in one table through the shared data module DmAgenda. Consultar loads the rows, Desenha
 * expands them into the occurrences of the visible period, and each table cell keeps an event id,
 * a day and an index into Itens. Opening or deleting an item goes through a dialog that asks
 * "occurrence or series" when the item recurs, and then through the editor or a direct write. The
 * editor must be prepared with Novo, Modificar or ModificarOcorrencia before it is shown. Its
 * Gravar writes the row and drops stored occurrences that no longer fit their series.
 */
#include "client/registers/uAgenda.h"

#include "client/framework/uFrEditCombo.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForLembretesAgenda.h"
#include "client/registers/uRecorrenciaAgenda.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "platform/dataset/Dataset.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

namespace trandor::client {

namespace pd = platform::dataset;

namespace {

// Built on the first call and kept until the program ends, so the reference handed to DmCadastro
// stays valid. Both the grid and the editor declarations use the same key column.
const TDeclCadastro& Declaracao()
{
    static const TDeclCadastro d = [] {
        TDeclCadastro c;
        c.Stem = "Agenda";
        c.Classe = "TfSMAgenda";
        c.Recurso = "Agenda";
        c.Titulo = "Agenda de Eventos";
        c.PorEmpresa = true;
        c.Tabela = "AGENDA_EVENTOS";
        c.Grade.Chave = "AGENDA_EVENTOS_ID";
        c.Edicao.Chave = "AGENDA_EVENTOS_ID";
        c.Edicao.CustomName = "AGENDA";
        return c;
    }();
    return d;
}

// Day and month names come from this fixed locale, so the screens stay in Portuguese whatever
// language the system uses.
const QLocale& Br()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

// These four overloads convert between the program's date types and Qt's. Both sides number months
// from 1, so no offset is applied.
QDate ParaQt(const Date& d) { return QDate(d.year, d.month, d.day); }
QDateTime ParaQt(const DateTime& d)
{
    // Only hours, minutes and seconds go across. A fraction of a second in the source is dropped.
    return QDateTime(ParaQt(d.date), QTime(d.time.hour, d.time.minute, d.time.second));
}
Date DeQt(const QDate& q) { return Date{q.year(), q.month(), q.day()}; }
DateTime DeQt(const QDateTime& q)
{
    return DateTime{DeQt(q.date()), Time{q.time().hour(), q.time().minute(), q.time().second(), 0}};
}

// Builds the caption of an event for a cell. A recurring event from 09:00 to 10:30 called Reunião
// at Sala 2 gives "09:00–10:30 ↻ Reunião (Sala 2)"; without a place the brackets are left out.
// Only times are shown, so an event that crosses midnight has the same caption on both days.
QString Legenda(const TOcorrenciaAgenda& e)
{
    QString s = ParaQt(e.inicio).toString("HH:mm") + "–" + ParaQt(e.fim).toString("HH:mm") + " ";
    if (e.Recorrente()) s += "↻ ";   // an occurrence of a series
    s += QString::fromStdString(e.descricao);
    if (!e.local.empty()) s += " (" + QString::fromStdString(e.local) + ")";
    return s;
}

// The three writers below go through this lookup and skip a column that it does not find, so a
// dataset without one of the optional columns can still be saved.
pd::Field* Campo(pd::Dataset& t, const char* nome) { return t.findField(nome); }
void PoeInteiro(pd::Dataset& t, const char* nome, std::optional<int64_t> v)
{
    // An empty optional clears the field, which keeps "no value" apart from a stored 0.
    if (auto* f = Campo(t, nome)) v ? f->setInteger(*v) : f->clear();
}
void PoeMomento(pd::Dataset& t, const char* nome, const std::optional<DateTime>& v)
{
    if (auto* f = Campo(t, nome)) v ? f->setDateTime(*v) : f->clear();
}
void PoeTexto(pd::Dataset& t, const char* nome, const std::string& v)
{
    // Empty text is stored as a cleared field, not as an empty string.
    if (auto* f = Campo(t, nome)) v.empty() ? f->clear() : f->setString(v);
}

// The position matters: index + 1 is the NumeroDia of a pattern, so "primeira" is 1 and "última"
// is 5. A new entry in the middle would change the meaning of stored series.
const char* const kOrdinais[] = {"primeira", "segunda", "terceira", "quarta", "última"};
// These are entries 0 to 2 of cbTipoDia, and the seven weekdays follow from index 3. Recorrencia,
// SetRecorrencia and padraoInicial all rely on that offset.
const char* const kTiposDia[] = {"dia", "dia útil", "dia de fim de semana"};

// The rows of a series besides its pattern (its deleted and changed occurrences).
std::vector<int> OcorrenciasGuardadas(const std::vector<TEventoAgenda>& eventos, int padrao)
{
    // Collects the ids that Gravar deletes when a series changes. The test padrao > 0 keeps an
    // unsaved event with id 0 from matching rows that belong to no series.
    std::vector<int> r;
    for (const auto& e : eventos)
        if (padrao > 0 && e.padrao == padrao && (e.tipo == teExcecao || e.tipo == tePersonalizado)) r.push_back(e.id);
    return r;
}

} // namespace

// Each call leads to the same data module, so an insert or edit begun by one method is still open
// when another method asks for it. The list and the editor therefore share one cursor and one edit
// state.
TfDmCadastro& DmAgenda() { return DmCadastro(Declaracao()); }

// Each entry holds day, month and the first year in which it counts. The dates are fixed ones that
// repeat every year from then on.
const std::vector<TFeriadoAgenda>& SchedulerHolidays()
{
    static const std::vector<TFeriadoAgenda> f = {
        {"Brasil", "Dia da Independencia", 7, 9, 2017},
        {"Brasil", "Finados", 2, 11, 2017},
    };
    return f;
}

// Returns the holiday's name, or an empty string on an ordinary day. 7 September 2017 and the same
// day in later years match, while 7 September 2016 does not because it is before f.desde.
QString FeriadoAgenda(const QDate& d)
{
    for (const auto& f : SchedulerHolidays())
        if (d.day() == f.dia && d.month() == f.mes && d.year() >= f.desde) return QString::fromUtf8(f.nome);
    return {};
}

// The list reads today's date through this replaceable function, both for its anchor day and for
// the highlight of the current day. It is called at each use, so a window left open past midnight
// follows the new day at its next redraw.
std::function<QDate()> TfForListAgenda::DataHoje = [] { return QDate::currentDate(); };

// ---------------------------------------------------------------- occurrence or series

TfForOcorrenciaAgenda::TfForOcorrenciaAgenda(bool excluir, const QString& assunto, QWidget* parent) : QDialog(parent)
{
    // The dialog only asks. It changes no data, and the caller reads rbSerie after it was
    // accepted. The parameter excluir switches the wording between deleting and opening.
    setObjectName("fForOcorrenciaAgenda");
    setWindowTitle(excluir ? "Excluir Item Recorrente" : "Abrir Item Recorrente");
    auto* lay = new QVBoxLayout(this);
    auto* texto = new QLabel(excluir ? "\"" + assunto + "\" é um evento recorrente. Deseja excluir somente esta ocorrência ou a série?"
                                     : "\"" + assunto + "\" é um evento recorrente. Deseja abrir somente esta ocorrência ou a série?",
                             this);
    texto->setWordWrap(true);
    lay->addWidget(texto);
    rbOcorrencia = new QRadioButton(excluir ? "Excluir esta ocorrência." : "Abrir esta ocorrência.", this);
    rbOcorrencia->setObjectName("rbOcorrencia");
    rbSerie = new QRadioButton(excluir ? "Excluir a série." : "Abrir a série.", this);
    rbSerie->setObjectName("rbSerie");
    // The narrower choice is preselected, so pressing OK at once touches one occurrence and leaves
    // the series alone.
    rbOcorrencia->setChecked(true);
    lay->addWidget(rbOcorrencia);
    lay->addWidget(rbSerie);
    auto* botoes = new QDialogButtonBox(this);
    btnOK = botoes->addButton("OK", QDialogButtonBox::AcceptRole);
    btnCancelar = botoes->addButton("Cancelar", QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(botoes);
}

// ---------------------------------------------------------------- editor

TfForEditAgenda::TfForEditAgenda(QWidget* parent) : TfForEditPadrao(parent)
{
    setObjectName("fForEditAgenda");
    Lcg_Dados->setTitle("Evento");
    edAssunto = new QLineEdit;
    edAssunto->setObjectName("edAssunto");
    edAssunto->setMaxLength(255);
    edLocal = new QLineEdit;
    edLocal->setObjectName("edLocal");
    edLocal->setMaxLength(255);
    edInicio = new QDateTimeEdit;
    edInicio->setObjectName("edInicio");
    edInicio->setDisplayFormat("dd/MM/yyyy HH:mm");
    edInicio->setCalendarPopup(true);
    edFim = new QDateTimeEdit;
    edFim->setObjectName("edFim");
    edFim->setDisplayFormat("dd/MM/yyyy HH:mm");
    edFim->setCalendarPopup(true);
    ckLembrete = new QCheckBox("Lembrar");
    ckLembrete->setObjectName("ckLembrete");
    edLembrete = new QSpinBox;
    edLembrete->setObjectName("edLembrete");
    // The limit is 60 * 24 * 14 = 20160 minutes, or 14 days. A spin box clamps what it is given,
    // so a larger stored value would show as 20160.
    edLembrete->setRange(0, 60 * 24 * 14);
    edLembrete->setValue(15);
    edLembrete->setSuffix(" min");
    // The check box starts unchecked and sends no signal for that, so the initial disabled state
    // has to be set by hand. The connection below takes over from the first toggle.
    edLembrete->setEnabled(false);
    connect(ckLembrete, &QCheckBox::toggled, edLembrete, &QWidget::setEnabled);
    auto* lembrete = new QWidget;
    auto* linhaLembrete = new QHBoxLayout(lembrete);
    linhaLembrete->setContentsMargins(0, 0, 0, 0);
    linhaLembrete->addWidget(ckLembrete);
    linhaLembrete->addWidget(edLembrete);
    linhaLembrete->addWidget(new QLabel("antes do início"));
    linhaLembrete->addStretch(1);
    memoMensagem = new QPlainTextEdit;
    memoMensagem->setObjectName("memoMensagem");
    memoMensagem->setMaximumHeight(70);
    Fr_PessoaContato = new TfFrEditCombo;
    Fr_PessoaContato->setObjectName("Fr_PessoaContato");
    AdicionaEditor("Assunto", edAssunto);
    AdicionaEditor("Local", edLocal);
    AdicionaEditor("Início", edInicio);
    AdicionaEditor("Término", edFim);
    AdicionaEditor("Lembrete", lembrete);
    AdicionaEditor("Clientes", Fr_PessoaContato);
    AdicionaEditor("Mensagem", memoMensagem);

    // ---- recurrence: the pattern
    gbRecorrencia = new QGroupBox("Recorrência");
    // The group's own check box is the switch between a simple event and a series. While it is
    // off, Recorrencia returns nothing, whatever the controls inside hold.
    gbRecorrencia->setObjectName("gbRecorrencia");
    gbRecorrencia->setCheckable(true);
    gbRecorrencia->setChecked(false);
    auto* rec = new QVBoxLayout(gbRecorrencia);
    auto* tipos = new QHBoxLayout;
    // The button is created without a parent and gets one when its layout is attached to a widget.
    auto radio = [](const char* nome, const QString& texto) {
        auto* r = new QRadioButton(texto);
        r->setObjectName(nome);
        return r;
    };
    auto numero = [](const char* nome, int minimo, int maximo) {
        auto* s = new QSpinBox;
        s->setObjectName(nome);
        s->setRange(minimo, maximo);
        return s;
    };
    rbDiaria = radio("rbDiaria", "Diária");
    rbSemanal = radio("rbSemanal", "Semanal");
    rbMensal = radio("rbMensal", "Mensal");
    rbAnual = radio("rbAnual", "Anual");
    // The four type buttons and the three buttons for the end of the series have the same parent,
    // and Qt makes sibling radio buttons exclude each other. Separate button groups are needed so
    // that choosing an end does not uncheck the type.
    auto* grupoTipos = new QButtonGroup(gbRecorrencia);
    for (auto* r : {rbDiaria, rbSemanal, rbMensal, rbAnual}) {
        tipos->addWidget(r);
        grupoTipos->addButton(r);
    }
    tipos->addStretch(1);
    rec->addLayout(tipos);
    // The page order is fixed by mostraPagina: 0 is daily, 1 is weekly and 2 serves both monthly
    // and yearly. The radio buttons inside a page need no button group, because each page widget
    // is their only shared parent.
    pgPadrao = new QStackedWidget;
    pgPadrao->setObjectName("pgPadrao");
    // daily
    auto* diaria = new QWidget;
    auto* gd = new QGridLayout(diaria);
    rbDiariaCada = radio("rbDiariaCada", "A cada");
    edDiariaPeriodo = numero("edDiariaPeriodo", 1, 999);
    rbDiariaUtil = radio("rbDiariaUtil", "Todo dia útil");
    gd->addWidget(rbDiariaCada, 0, 0);
    gd->addWidget(edDiariaPeriodo, 0, 1);
    gd->addWidget(new QLabel("dia(s)"), 0, 2);
    gd->addWidget(rbDiariaUtil, 1, 0, 1, 3);
    gd->setColumnStretch(3, 1);
    // weekly
    auto* semanal = new QWidget;
    auto* gs = new QGridLayout(semanal);
    edSemanalPeriodo = numero("edSemanalPeriodo", 1, 999);
    gs->addWidget(new QLabel("A cada"), 0, 0);
    gs->addWidget(edSemanalPeriodo, 0, 1);
    gs->addWidget(new QLabel("semana(s) em:"), 0, 2, 1, 2);
    // Index 0 is Sunday here, while Qt counts Monday as 1 and Sunday as 7, hence the swap. In a
    // pattern the same day is d + 1, so Sunday is 1 and Saturday 7. The boxes fill two rows:
    // Sunday to Wednesday, then Thursday to Saturday.
    for (int d = 0; d < 7; ++d) {
        ckDiasSemana[d] = new QCheckBox(Br().dayName(d == 0 ? 7 : d, QLocale::LongFormat));
        ckDiasSemana[d]->setObjectName(QString("ckDiaSemana%1").arg(d + 1));
        gs->addWidget(ckDiasSemana[d], 1 + d / 4, d % 4);
    }
    // monthly and yearly: the same choice of day
    auto* mensal = new QWidget;
    auto* gm = new QGridLayout(mensal);
    lbCadaMes = new QLabel("A cada");
    edMensalPeriodo = numero("edMensalPeriodo", 1, 999);
    lbMes = new QLabel("Mês");
    cbMes = new QComboBox;
    cbMes->setObjectName("cbMes");
    // The entries run from January at index 0, so the month number is the index + 1.
    for (int m = 1; m <= 12; ++m) cbMes->addItem(Br().standaloneMonthName(m, QLocale::LongFormat));
    auto* periodo = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(lbCadaMes), static_cast<QWidget*>(edMensalPeriodo)}) periodo->addWidget(w);
    auto* lbMeses = new QLabel("mês(es)");
    periodo->addWidget(lbMeses);
    periodo->addWidget(lbMes);
    periodo->addWidget(cbMes);
    periodo->addStretch(1);
    gm->addLayout(periodo, 0, 0, 1, 4);
    rbDiaNumero = radio("rbDiaNumero", "Dia");
    edDiaNumero = numero("edDiaNumero", 1, 31);
    rbDiaOrdinal = radio("rbDiaOrdinal", "Na");
    cbOrdinal = new QComboBox;
    cbOrdinal->setObjectName("cbOrdinal");
    for (const char* o : kOrdinais) cbOrdinal->addItem(QString::fromUtf8(o));
    cbTipoDia = new QComboBox;
    cbTipoDia->setObjectName("cbTipoDia");
    for (const char* t : kTiposDia) cbTipoDia->addItem(QString::fromUtf8(t));
    // The weekdays land after the three kinds of day, at indexes 3 (Sunday) to 9 (Saturday).
    for (int d = 0; d < 7; ++d) cbTipoDia->addItem(Br().dayName(d == 0 ? 7 : d, QLocale::LongFormat));
    gm->addWidget(rbDiaNumero, 1, 0);
    gm->addWidget(edDiaNumero, 1, 1);
    gm->addWidget(rbDiaOrdinal, 2, 0);
    gm->addWidget(cbOrdinal, 2, 1);
    gm->addWidget(cbTipoDia, 2, 2);
    gm->setColumnStretch(3, 1);
    pgPadrao->addWidget(diaria);
    pgPadrao->addWidget(semanal);
    pgPadrao->addWidget(mensal);
    rec->addWidget(pgPadrao);
    // Runs on each toggle of a type button. Monthly and yearly share the last page: the yearly
    // form swaps the "every N months" controls for the month list.
    auto mostraPagina = [this, lbMeses] {
        const bool anual = rbAnual->isChecked();
        pgPadrao->setCurrentIndex(rbDiaria->isChecked() ? 0 : rbSemanal->isChecked() ? 1 : 2);
        for (QWidget* w : {static_cast<QWidget*>(lbCadaMes), static_cast<QWidget*>(edMensalPeriodo),
                           static_cast<QWidget*>(lbMeses)})
            w->setVisible(!anual);
        lbMes->setVisible(anual);
        cbMes->setVisible(anual);
        rbDiaOrdinal->setText(anual ? "No" : "Na");
    };
    for (auto* r : {rbDiaria, rbSemanal, rbMensal, rbAnual}) connect(r, &QRadioButton::toggled, this, mostraPagina);
    // ---- recurrence: the range
    auto* intervalo = new QGridLayout;
    edInicioSerie = new QDateEdit;
    edInicioSerie->setObjectName("edInicioSerie");
    edInicioSerie->setDisplayFormat("dd/MM/yyyy");
    edInicioSerie->setCalendarPopup(true);
    rbSemTermino = radio("rbSemTermino", "Sem data de término");
    rbTerminoOcorrencias = radio("rbTerminoOcorrencias", "Termina após");
    edOcorrencias = numero("edOcorrencias", 1, 999);
    rbTerminoData = radio("rbTerminoData", "Termina em");
    edFimSerie = new QDateEdit;
    edFimSerie->setObjectName("edFimSerie");
    edFimSerie->setDisplayFormat("dd/MM/yyyy");
    edFimSerie->setCalendarPopup(true);
    auto* grupoTermino = new QButtonGroup(gbRecorrencia);
    // The buttons for the end form their own exclusive group, independent of the type buttons
    // above.
    for (auto* r : {rbSemTermino, rbTerminoOcorrencias, rbTerminoData}) grupoTermino->addButton(r);
    intervalo->addWidget(new QLabel("Início"), 0, 0);
    intervalo->addWidget(edInicioSerie, 0, 1);
    intervalo->addWidget(rbSemTermino, 0, 2, 1, 2);
    intervalo->addWidget(rbTerminoOcorrencias, 1, 2);
    auto* ocorrencias = new QHBoxLayout;
    ocorrencias->addWidget(edOcorrencias);
    ocorrencias->addWidget(new QLabel("ocorrências"));
    intervalo->addLayout(ocorrencias, 1, 3);
    intervalo->addWidget(rbTerminoData, 2, 2);
    intervalo->addWidget(edFimSerie, 2, 3);
    intervalo->setColumnStretch(4, 1);
    rec->addLayout(intervalo);
    lbDescricao = new QLabel;
    lbDescricao->setObjectName("lbDescricao");
    lbDescricao->setWordWrap(true);
    rec->addWidget(lbDescricao);
    Lcg_DadosLayout->addRow(gbRecorrencia);

    // the description follows every change of the series
    auto atualiza = [this] { atualizaRecorrencia(); };
    connect(gbRecorrencia, &QGroupBox::toggled, this, atualiza);
    for (auto* w : gbRecorrencia->findChildren<QAbstractButton*>()) connect(w, &QAbstractButton::toggled, this, atualiza);
    for (auto* w : gbRecorrencia->findChildren<QSpinBox*>()) connect(w, &QSpinBox::valueChanged, this, atualiza);
    for (auto* w : gbRecorrencia->findChildren<QComboBox*>()) connect(w, &QComboBox::currentIndexChanged, this, atualiza);
    // Date editors are not QSpinBox objects, so the searches above miss them and they are
    // connected by name. edFim lies outside the group but belongs here because the description
    // also uses the event's times.
    for (auto* w : {static_cast<QDateTimeEdit*>(edInicioSerie), static_cast<QDateTimeEdit*>(edFimSerie), edFim})
        connect(w, &QDateTimeEdit::dateTimeChanged, this, atualiza);
    // a new start day starts the series there
    connect(edInicio, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& d) {
        // Moving the start day changes edInicioSerie, whose own signal refreshes the description.
        // If only the time changes, that date stays the same and sends nothing, so the explicit
        // call is needed as well.
        edInicioSerie->setDate(d.date());
        atualizaRecorrencia();
    });

    // A client list that cannot be loaded is reported but does not stop the editor from opening.
    try {
        Fr_PessoaContato->Listar_Clientes();
    } catch (const std::exception& e) {
        MensagemErro(std::string("Dados não podem ser carregados\r\n") + e.what());
    }
    // Set only after the connections exist, so that the toggle runs mostraPagina and brings up the
    // weekly page with the right controls visible.
    rbSemanal->setChecked(true);
    rbSemTermino->setChecked(true);
    Criado();
}

void TfForEditAgenda::Show()
{
    TfForEditPadrao::Show();
    // Set after the base class has done its part, so this title is the one that remains.
    setWindowTitle(EditandoOcorrencia() ? "Ocorrência do Evento" : "Evento");
}

// Fills the recurrence controls from the start date. Call it after edInicio is set and before
// SetRecorrencia loads a stored pattern, as Carregar does, or it would overwrite that pattern.
void TfForEditAgenda::padraoInicial()
{
    // the editor's proposal when the user turns recurrence on: every week on the start's weekday
    const QDate d = edInicio->date();
    TRecorrenciaAgenda r;
    r.Tipo = TTipoRecorrencia::Semanal;
    // Qt's weekday becomes the pattern's numbering: Wednesday, 3, gives 3 % 7 + 1 = 4, and Sunday,
    // 7, gives 1.
    r.DiasSemana = {d.dayOfWeek() % 7 + 1};
    r.Inicio = DeQt(d);
    // For a weekly pattern SetRecorrencia leaves the day number, month, ordinal and kind of day as
    // they were. The lines after it fill those, so switching to monthly or yearly also starts from
    // the event's date.
    SetRecorrencia(r);
    edDiaNumero->setValue(d.day());
    cbMes->setCurrentIndex(d.month() - 1);
    // Index 3 is Sunday in this list, so a Wednesday gives 3 + 3 = 6.
    cbTipoDia->setCurrentIndex(3 + d.dayOfWeek() % 7);
    // Counts which seven-day block of the month holds the day: day 15 gives 14 / 7 = 2,
    // "terceira", and days 29 to 31 give 4, "última". Day 28 still gives 3, "quarta".
    cbOrdinal->setCurrentIndex(std::min(4, (d.day() - 1) / 7));
    // addMonths stays within the next month, so 31 January proposes the last day of February.
    edFimSerie->setDate(d.addMonths(1));
}

// Reads the pattern from the controls without checking it. A weekly pattern with no days can come
// back, and Gravar is where that is refused. The result is empty for a simple event and while a
// single occurrence is being edited.
std::optional<TRecorrenciaAgenda> TfForEditAgenda::Recorrencia() const
{
    if (!gbRecorrencia->isChecked() || EditandoOcorrencia()) return std::nullopt;
    using T = TTipoRecorrencia;
    using D = TTipoDiaRecorrencia;
    TRecorrenciaAgenda r;
    r.Inicio = DeQt(edInicioSerie->date());
    if (rbDiaria->isChecked()) {
        r.Tipo = T::Diaria;
        // "Every working day" is marked by TipoDia alone. The interval on screen is not read in
        // that case, and Periodicidade keeps its default.
        if (rbDiariaUtil->isChecked())
            r.TipoDia = D::DiaUtil;
        else
            r.Periodicidade = edDiariaPeriodo->value();
    } else if (rbSemanal->isChecked()) {
        r.Tipo = T::Semanal;
        r.Periodicidade = edSemanalPeriodo->value();
        for (int d = 0; d < 7; ++d)
            if (ckDiasSemana[d]->isChecked()) r.DiasSemana.push_back(d + 1);
    } else {
        r.Tipo = rbAnual->isChecked() ? T::Anual : T::Mensal;
        // For a yearly pattern Periodicidade is not an interval but the month from 1 to 12.
        // SetRecorrencia reads it back in the same way, so the two must change together.
        r.Periodicidade = r.Tipo == T::Anual ? cbMes->currentIndex() + 1 : edMensalPeriodo->value();
        if (rbDiaNumero->isChecked()) {
            r.TipoDia = D::Numero;
            r.NumeroDia = edDiaNumero->value();
        } else {
            // With an ordinal, NumeroDia is a position from 1 to 5, where 5 means the last one,
            // and no longer a day of the month. TipoDia tells which reading applies.
            r.NumeroDia = cbOrdinal->currentIndex() + 1;
            const int t = cbTipoDia->currentIndex();
            r.TipoDia = t == 0 ? D::Dia : t == 1 ? D::DiaUtil : t == 2 ? D::FimDeSemana : D::DiaDaSemana;
            // Index 3 is Sunday and gives 1, and index 9 is Saturday and gives 7. This is the
            // inverse of the 2 + DiaSemana in SetRecorrencia.
            if (t >= 3) r.DiaSemana = t - 2;
        }
    }
    // When neither of these buttons is chosen, Termino keeps the default it has in
    // TRecorrenciaAgenda.
    if (rbTerminoOcorrencias->isChecked()) {
        r.Termino = TTerminoRecorrencia::Ocorrencias;
        r.Ocorrencias = edOcorrencias->value();
    } else if (rbTerminoData->isChecked()) {
        r.Termino = TTerminoRecorrencia::Data;
        r.Fim = DeQt(edFimSerie->date());
    }
    return r;
}

// Shows a pattern in the controls, as the counterpart of Recorrencia. It does not touch the check
// box of the group: the caller decides whether the event counts as recurring.
void TfForEditAgenda::SetRecorrencia(const TRecorrenciaAgenda& r)
{
    using T = TTipoRecorrencia;
    using D = TTipoDiaRecorrencia;
    (r.Tipo == T::Diaria ? rbDiaria : r.Tipo == T::Semanal ? rbSemanal : r.Tipo == T::Mensal ? rbMensal : rbAnual)
        ->setChecked(true);
    (r.TipoDia == D::DiaUtil && r.Tipo == T::Diaria ? rbDiariaUtil : rbDiariaCada)->setChecked(true);
    // Raises a period of 0 or less to 1, the smallest value the spin boxes accept.
    const int p = std::max(1, r.Periodicidade);
    // Only the chosen type receives the stored period. The others go back to 1, so nothing from an
    // earlier pattern is left behind.
    edDiariaPeriodo->setValue(r.Tipo == T::Diaria ? p : 1);
    edSemanalPeriodo->setValue(r.Tipo == T::Semanal ? p : 1);
    edMensalPeriodo->setValue(r.Tipo == T::Mensal ? p : 1);
    // For other types the month list is left alone, because p is an interval there and not a
    // month.
    if (r.Tipo == T::Anual) cbMes->setCurrentIndex(std::clamp(p, 1, 12) - 1);
    // Every box is set either way, so days checked for an earlier pattern are cleared.
    for (int d = 0; d < 7; ++d)
        ckDiasSemana[d]->setChecked(std::find(r.DiasSemana.begin(), r.DiasSemana.end(), d + 1) != r.DiasSemana.end());
    if (r.Tipo == T::Mensal || r.Tipo == T::Anual) {
        (r.TipoDia == D::Numero ? rbDiaNumero : rbDiaOrdinal)->setChecked(true);
        if (r.TipoDia == D::Numero) {
            edDiaNumero->setValue(r.NumeroDia);
        } else {
            // Out-of-range positions are pulled into 1 to 5 before they become an index, so the
            // list does not end up without a selection.
            cbOrdinal->setCurrentIndex(std::clamp(r.NumeroDia, 1, 5) - 1);
            cbTipoDia->setCurrentIndex(r.TipoDia == D::Dia           ? 0
                                       : r.TipoDia == D::DiaUtil     ? 1
                                       : r.TipoDia == D::FimDeSemana ? 2
                                                                     : 2 + std::clamp(r.DiaSemana, 1, 7));
        }
    } else {
        rbDiaNumero->setChecked(true);
    }
    // Without the blocker this date change would refresh the description while the end of the
    // series still has its old value. The call at the end does it once everything is in place.
    QSignalBlocker bloqueio(edInicioSerie);
    edInicioSerie->setDate(ParaQt(r.Inicio));
    (r.Termino == TTerminoRecorrencia::Nunca         ? rbSemTermino
     : r.Termino == TTerminoRecorrencia::Ocorrencias ? rbTerminoOcorrencias
                                                     : rbTerminoData)
        ->setChecked(true);
    edOcorrencias->setValue(r.Ocorrencias);
    // The date editor is written only for a series that ends on a date. Otherwise it keeps its
    // earlier value, such as the one-month proposal of padraoInicial.
    if (r.Termino == TTerminoRecorrencia::Data) edFimSerie->setDate(ParaQt(r.Fim));
    atualizaRecorrencia();
}

// Describes the series as it stands on screen, without reading or writing the dataset. The label
// is emptied when there is no recurrence.
void TfForEditAgenda::atualizaRecorrencia()
{
    const auto r = Recorrencia();
    if (!r) {
        lbDescricao->clear();
        return;
    }
    TSerieAgenda s{*r, DeQt(edInicio->dateTime()), DeQt(edFim->dateTime()), false, UltimoDiaRecorrencia(*r)};
    lbDescricao->setText(QString::fromStdString(DescricaoRecorrencia(s, true)));
}

// Prepares the editor for an event that does not exist yet. The current events are copied first,
// while the data module is not yet inserting.
void TfForEditAgenda::Novo(const QDateTime& inicio)
{
    eventos_ = EventosAgenda(DmAgenda().Lista());
    novo_ = true;
    TfForEditPadrao::Incluir();
    DmAgenda().Incluir();
    edInicio->setDateTime(inicio);
    // The proposed length is one hour. A start at 23:00 therefore ends at 00:00 on the next day.
    edFim->setDateTime(inicio.addSecs(3600));
    padraoInicial();
    // The pattern stays filled in but switched off, so the event is a simple one until the user
    // checks the group.
    gbRecorrencia->setChecked(false);
}

// Opens an existing row, be it a simple event, a whole series or an occurrence that already has
// its own row.
void TfForEditAgenda::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    auto& dm = DmAgenda();
    eventos_ = EventosAgenda(dm.Lista());
    dm.Modificar(AID);
    // On failure the editor is marked as not prepared and Carregar is skipped. EditaEvento checks
    // for this and does not show the window.
    if (!dm.DB_Editando()) return FalhouPreparacao();
    Carregar(AID);
}

// Prepares a new row for one occurrence that so far exists only through its pattern. The series
// supplies the texts, client and reminder, and the occurrence supplies the times.
void TfForEditAgenda::ModificarOcorrencia(const TOcorrenciaAgenda& o)
{
    auto& dm = DmAgenda();
    auto& t = dm.Lista();
    eventos_ = EventosAgenda(t);
    if (!t.active() || !t.locate({"AGENDA_EVENTOS_ID"}, {int64_t{o.padrao}})) {
        MensagemErro("Não foi possível carregar os dados da empresa.");
        return FalhouPreparacao();
    }
    Carregar(o.padrao);   // the series' texts, client and reminder
    ocorrencia_ = o;
    // Carregar has just set id_ and tipo_ from the series. Marking the row as new keeps Gravar
    // from treating this as a change to the series and discarding its other stored occurrences.
    novo_ = true;
    TfForEditPadrao::Incluir();
    dm.Incluir();
    if (!dm.DB_Incluindo()) return FalhouPreparacao();
    // Replaces the times of the series' first occurrence, which Carregar put there, with those of
    // the occurrence chosen.
    edInicio->setDateTime(ParaQt(o.inicio));
    edFim->setDateTime(ParaQt(o.fim));
    // A single occurrence has no pattern of its own, and Gravar clears INFO_RECORRENCIA for it.
    gbRecorrencia->hide();
}

// Copies the record to the controls and keeps the times, reminder and pattern as loaded. Gravar
// compares against those copies to decide whether the reminder must be recalculated and whether a
// series has changed.
void TfForEditAgenda::Carregar(int AID)
{
    TfForEditPadrao::Carregar(AID);
    try {
        auto& t = *DmAgenda().FDMemTable;
        // Yields nothing for a missing column, a null or empty text. This matters for the
        // reminder, where 0 minutes is a real value that means "at the start".
        auto inteiro = [&](const char* n) -> std::optional<int64_t> {
            auto* f = Campo(t, n);
            return f && !f->isNull() && !f->asString().empty() ? std::optional(f->asInteger()) : std::nullopt;
        };
        id_ = AID;
        // A row without a type is treated as a simple event.
        tipo_ = static_cast<int>(inteiro("TIPO_EVENTO").value_or(teSimples));
        edAssunto->setText(QString::fromStdString(t.fieldByName("DESCRICAO").asString()));
        if (auto* f = Campo(t, "LOCAL")) edLocal->setText(QString::fromStdString(f->asString()));
        inicioOriginal_ = t.fieldByName("INICIO").asDateTime();
        fimOriginal_ = t.fieldByName("FIM").asDateTime();
        edInicio->setDateTime(ParaQt(inicioOriginal_));
        edFim->setDateTime(ParaQt(fimOriginal_));
        // Needs the start date set just above. It also resets the recurrence controls, so a simple
        // event does not show an earlier pattern.
        padraoInicial();
        minutosOriginal_.reset();
        if (const auto m = inteiro("MIN_ANTES_LEMBRETE")) minutosOriginal_ = static_cast<int>(*m);
        ckLembrete->setChecked(minutosOriginal_.has_value());
        // The 15 minutes are only a proposal for when the user turns the reminder on.
        edLembrete->setValue(minutosOriginal_.value_or(15));
        if (auto* f = Campo(t, "MENSAGEM")) memoMensagem->setPlainText(QString::fromStdString(f->asString()));
        if (const auto c = inteiro("CLIENTES_ID")) Fr_PessoaContato->SetValor(std::to_string(*c));
        // For anything but a series this stays empty, just like the text Gravar builds for an
        // event without recurrence, so an untouched simple event compares as unchanged.
        infoOriginal_.clear();
        std::optional<TRecorrenciaAgenda> r;
        if (tipo_ == tePadrao) {
            if (auto* f = Campo(t, "INFO_RECORRENCIA")) infoOriginal_ = f->asString();
            r = LeRecorrencia(infoOriginal_);
        }
        // The stored pattern must come after padraoInicial, whose proposal it replaces.
        if (r) SetRecorrencia(*r);
        gbRecorrencia->setChecked(r.has_value());
        gbRecorrencia->setVisible(!EditandoOcorrencia());
    } catch (const std::exception& e) {
        MensagemErro(std::string("Dados não podem ser carregados\r\n") + e.what());
    }
}

// Works in stages: check the input, move the times to the first occurrence, confirm any loss,
// write the row, save it, and only then delete the occurrences that were dropped. Each early
// return leaves the editor open.
void TfForEditAgenda::Gravar()
{
    // Equal times pass, so an event may have no length.
    if (edFim->dateTime() < edInicio->dateTime()) {
        MensagemErro("O término do evento é anterior ao início.");
        edFim->setFocus();
        return;
    }
    const auto recorrencia = Recorrencia();
    DateTime inicio = DeQt(edInicio->dateTime()), fim = DeQt(edFim->dateTime());
    if (recorrencia) {
        if (recorrencia->Tipo == TTipoRecorrencia::Semanal && recorrencia->DiasSemana.empty()) {
            MensagemErro("Escolha ao menos um dia da semana.");
            ckDiasSemana[0]->setFocus();
            return;
        }
        // the pattern holds the first occurrence
        std::optional<Date> primeiro;
        // Returning false after the first date ends the walk, so even a series without an end
        // costs one step. If primeiro stays empty, no day fits the pattern within its range, for
        // example when the series ends before it begins.
        PercorreRecorrencia(*recorrencia, [&](int, const Date& d) {
            primeiro = d;
            return false;
        });
        if (!primeiro) {
            MensagemErro("A recorrência escolhida não tem nenhuma ocorrência.");
            edFimSerie->setFocus();
            return;
        }
        // The length is kept while the day moves. Monday 4 March 2024 22:00 to Tuesday 01:00 lasts
        // 10800 seconds; if the series falls on Wednesdays, the event becomes 6 March 22:00 to 7
        // March 01:00.
        const int64_t duracao = SegundosAgenda(fim) - SegundosAgenda(inicio);
        inicio.date = *primeiro;
        fim = MomentoAgenda(SegundosAgenda(inicio) + duracao);
    }
    // The comparison with infoOriginal_ below works on this text. Turning the recurrence off makes
    // it empty, which also counts as a change of the series.
    const std::string info = recorrencia ? GravaRecorrencia(*recorrencia) : std::string();
    // A series whose pattern or times change drops its changed and deleted occurrences.
    const bool serieMudou =
        !novo_ && tipo_ == tePadrao && (info != infoOriginal_ || inicio != inicioOriginal_ || fim != fimOriginal_);
    // Stored occurrences are tied to the series by INDEX_RECORRENCIA, and those positions may mean
    // other days once the pattern or times change.
    const std::vector<int> descartar = serieMudou ? OcorrenciasGuardadas(eventos_, id_) : std::vector<int>{};
    // Asked before anything is written, with "no" as the default answer, so refusing leaves both
    // the series and its occurrences as they were.
    if (!descartar.empty() &&
        MensagemConfirmacao("As ocorrências alteradas ou excluídas desta série serão descartadas.\nDeseja continuar?",
                            mbSim | mbNao, 0, mrNo) != mrYes)
        return;

    auto& dm = DmAgenda();
    auto& t = *dm.FDMemTable;
    try {
        // An insert or edit that is already open simply goes on; only a dataset that is merely
        // browsing has to be put into edit state.
        if (t.state() == pd::State::Browse) t.edit();
        PoeTexto(t, "DESCRICAO", edAssunto->text().toStdString());
        PoeTexto(t, "LOCAL", edLocal->text().toStdString());
        PoeTexto(t, "MENSAGEM", memoMensagem->toPlainText().toStdString());
        t.fieldByName("INICIO").setDateTime(inicio);
        t.fieldByName("FIM").setDateTime(fim);
        t.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
        if (const int cliente = Fr_PessoaContato->GetValorToInteger(); cliente > 0) PoeInteiro(t, "CLIENTES_ID", cliente);
        if (ocorrencia_) {
            // Links the new row to its series and to its position there, so that it can stand in
            // for that occurrence of the pattern.
            PoeInteiro(t, "TIPO_EVENTO", tePersonalizado);
            PoeInteiro(t, "ID_PARENTE", ocorrencia_->padrao);
            PoeInteiro(t, "INDEX_RECORRENCIA", ocorrencia_->indice);
            PoeTexto(t, "INFO_RECORRENCIA", {});
        } else if (tipo_ != tePersonalizado) {
            // Reached only by rows that are not a changed occurrence. Such a row keeps its type
            // and its link to the series; for the others, switching the recurrence on or off
            // changes the type here.
            PoeInteiro(t, "TIPO_EVENTO", recorrencia ? tePadrao : teSimples);
            PoeTexto(t, "INFO_RECORRENCIA", info);
        }
        // The reminder: from the first occurrence not over, unless nothing it depends on changed.
        if (!ckLembrete->isChecked()) {
            // Both fields are cleared together, so no reminder time is left behind without its
            // minutes.
            PoeInteiro(t, "MIN_ANTES_LEMBRETE", std::nullopt);
            PoeMomento(t, "DATA_LEMBRETE", std::nullopt);
        } else {
            const int minutos = edLembrete->value();
            // A change to the texts alone leaves DATA_LEMBRETE as stored, so it does not restart
            // the reminder. Switching a reminder on does recalculate it, because an empty
            // minutosOriginal_ differs from any number.
            if (novo_ || minutosOriginal_ != minutos || inicio != inicioOriginal_ || fim != fimOriginal_ ||
                info != infoOriginal_) {
                // A temporary event with the values about to be saved, since eventos_ still holds
                // the old ones.
                TEventoAgenda e;
                e.id = id_;
                e.tipo = recorrencia ? tePadrao : teSimples;
                e.inicio = inicio;
                e.fim = fim;
                e.recorrencia = recorrencia;
                // If the series changed, its stored occurrences are about to be deleted, so the
                // calculation gets an empty list and is not influenced by them.
                PoeMomento(t, "DATA_LEMBRETE",
                           PrimeiroLembrete(e, serieMudou ? std::vector<TEventoAgenda>{} : eventos_, minutos, AgoraAgenda()));
            }
            PoeInteiro(t, "MIN_ANTES_LEMBRETE", minutos);
        }
        t.post();
    } catch (const std::exception& e) {
        MensagemErro(std::string("Dados não podem ser gravados\r\n") + e.what());
        return;
    }
    // The post above only completes the record in the dataset; this call saves it. On failure the
    // row returns to edit state, so the user can correct it and save again, and a failure already
    // reported is not shown twice.
    if (!dm.Gravar()) {
        if (!dm.UltimaFalhaAvisada) MensagemErro("Não foi possível gravar dados");
        t.edit();
        return;   // stays open with what was typed
    }
    // Comes after the successful save, so a failed save costs no stored occurrence.
    for (int id : descartar) dm.Excluir(id);
    Fechar();
}

// Closing without saving cancels the open insert or edit. The data module is shared with the list,
// which would otherwise find it still in that state.
void TfForEditAgenda::On_Close()
{
    auto& dm = DmAgenda();
    if (dm.DB_Incluindo() || dm.DB_Editando()) dm.Cancelar();
    TfForEditPadrao::On_Close();
}

// ---------------------------------------------------------------- list

TfForListAgenda::TfForListAgenda(QWidget* parent) : TfForPnOpcoes(parent)
{
    // The constructor builds the window, connects it and loads the events, so the list is already
    // filled when it is first shown.
    setObjectName("fForListAgenda");
    setWindowTitle("Agenda de Eventos");
    auto* corpo = new QHBoxLayout;
    DateNavigator = new QCalendarWidget(this);
    DateNavigator->setObjectName("DateNavigator");
    DateNavigator->setLocale(Br());
    DateNavigator->setFirstDayOfWeek(Qt::Sunday);
    DateNavigator->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    DateNavigator->setFixedWidth(260);
    // red marks the holidays only, not every weekend
    for (auto dia : {Qt::Saturday, Qt::Sunday}) DateNavigator->setWeekdayTextFormat(dia, QTextCharFormat());
    auto* lado = new QVBoxLayout;
    lado->addWidget(DateNavigator);
    lado->addStretch(1);
    corpo->addLayout(lado);
    Scheduler = new QTableWidget(this);
    Scheduler->setObjectName("Scheduler");
    Scheduler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Scheduler->setSelectionMode(QAbstractItemView::SingleSelection);
    Scheduler->setWordWrap(true);
    Scheduler->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Scheduler->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Scheduler->verticalHeader()->hide();
    corpo->addWidget(Scheduler, 1);
    LayoutControlGroup_Root->addLayout(corpo, 1);

    nbiNovo = NavBar->NovoItem("nbiNovo", "Novo Evento");
    nbgOpcoes->Link(nbiNovo);
    nbgOpcoes->Link(nbiSair);
    auto* visao = NavBar->AddGroup("nbgVisualizacao", "Visualização");
    auto* nav = NavBar->AddGroup("nbgNavegacao", "Navegação");
    auto item = [&](TNavBarGroup* g, const char* nome, const char* caption) {
        auto* i = NavBar->NovoItem(nome, caption);
        g->Link(i);
        return i;
    };
    nbiDiario = item(visao, "nbiDiario", "Diário");
    nbiSemanal = item(visao, "nbiSemanal", "Semanal");
    nbiSemanaTrabalho = item(visao, "nbiSemanaTrabalho", "Semana de Trabalho");
    nbiMensal = item(visao, "nbiMensal", "Mensal");
    nbiAnual = item(visao, "nbiAnual", "Anual");
    nbiLinhaTempo = item(visao, "nbiLinhaTempo", "Linha do Tempo");
    nbiHoje = item(nav, "nbiHoje", "Hoje");
    nbiAnterior = item(nav, "nbiAnterior", "Anterior");
    nbiProximo = item(nav, "nbiProximo", "Próximo");
    Liga(nbiNovo, [this] { NovoEvento(); });
    Liga(nbiSair, [this] {
        // Set before close(), so code that runs during the closing already sees the reason.
        Acao = AcaoSair;
        close();
    });
    Liga(nbiDiario, [this] { MudaVisao(TVisaoAgenda::Diaria); });
    Liga(nbiSemanal, [this] { MudaVisao(TVisaoAgenda::Semanal); });
    Liga(nbiSemanaTrabalho, [this] { MudaVisao(TVisaoAgenda::SemanaTrabalho); });
    Liga(nbiMensal, [this] { MudaVisao(TVisaoAgenda::Mensal); });
    Liga(nbiAnual, [this] { MudaVisao(TVisaoAgenda::Anual); });
    Liga(nbiLinhaTempo, [this] { MudaVisao(TVisaoAgenda::LinhaTempo); });
    Liga(nbiHoje, [this] { Hoje(); });
    Liga(nbiAnterior, [this] { Navega(-1); });
    Liga(nbiProximo, [this] { Navega(+1); });
    // Opens the current item, which the double click has just selected. Cells without an event
    // give a null pointer and nothing happens.
    connect(Scheduler, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        ExecutaProtegido([&] {
            if (const auto* o = itemDaCelula()) AbreItem(*o);
        }, "Erro inesperado. Contate a Quorvel Sistemas");
    });
    connect(DateNavigator, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        ExecutaProtegido([&] {
            AnchorDate = d;
            Desenha();
        });
    });
    connect(DateNavigator, &QCalendarWidget::currentPageChanged, this, [this](int ano, int) { pintaFeriados(ano); });
    NavBar->AjustaLargura();
    resize(1180, 640);
    // Must be set before Consultar, because Desenha works out the visible period from it.
    AnchorDate = DataHoje();
    pintaFeriados(DateNavigator->yearShown());
    Consultar();
}

// Marks the holidays for the year shown and its two neighbours, since a January or December page
// also shows days of the adjoining year. Formats are stored per date, so painting a year again
// does no harm.
void TfForListAgenda::pintaFeriados(int ano)
{
    for (int a = ano - 1; a <= ano + 1; ++a)
        for (const auto& f : SchedulerHolidays()) {
            const QDate d(a, f.mes, f.dia);
            // Applies the same first-year limit as FeriadoAgenda: with 2017 on screen, the pass
            // for 2016 marks nothing.
            if (a < f.desde || !d.isValid()) continue;
            QTextCharFormat fmt;
            fmt.setForeground(QColor(200, 0, 0));
            fmt.setBackground(QColor(255, 228, 228));
            fmt.setFontWeight(QFont::Bold);
            fmt.setToolTip(QString::fromUtf8(f.nome));
            DateNavigator->setDateTextFormat(d, fmt);
        }
}

// Reloads the rows of the current company and redraws. The redraw also happens after a failed
// load, so the table matches whatever the dataset then holds.
void TfForListAgenda::Consultar()
{
    if (!DmAgenda().Consultar(EmpresaId)) MensagemErro("Não foi possível carregar os dados da empresa.");
    Desenha();
}

// First day of the period around AnchorDate. For Wednesday 6 March 2024 the week starts on Sunday
// the 3rd and the working week on Monday the 4th. A Sunday starts its own week, but in the working
// week it belongs to the Monday six days earlier.
QDate TfForListAgenda::Inicio() const
{
    switch (Visao) {
    case TVisaoAgenda::Diaria: return AnchorDate;
    case TVisaoAgenda::Semanal:
    case TVisaoAgenda::LinhaTempo: return AnchorDate.addDays(-(AnchorDate.dayOfWeek() % 7));   // from Sunday
    case TVisaoAgenda::SemanaTrabalho: return AnchorDate.addDays(1 - AnchorDate.dayOfWeek());  // from Monday
    case TVisaoAgenda::Mensal: return QDate(AnchorDate.year(), AnchorDate.month(), 1);
    case TVisaoAgenda::Anual: return QDate(AnchorDate.year(), 1, 1);
    }
    return AnchorDate;
}

// Last day of the period, included in it. The month's end comes from the first of the next month
// minus one day, so 1 February 2024 gives the 29th.
QDate TfForListAgenda::Fim() const
{
    const QDate i = Inicio();
    switch (Visao) {
    case TVisaoAgenda::Diaria: return i;
    case TVisaoAgenda::Semanal:
    case TVisaoAgenda::LinhaTempo: return i.addDays(6);
    case TVisaoAgenda::SemanaTrabalho: return i.addDays(4);
    case TVisaoAgenda::Mensal: return i.addMonths(1).addDays(-1);
    case TVisaoAgenda::Anual: return QDate(i.year(), 12, 31);
    }
    return i;
}

// Reads the selected cell before redrawing, because Desenha clears the table and its items with
// it. In the yearly view a cell carries the first day of its month, so choosing June and then the
// monthly view opens June.
void TfForListAgenda::MudaVisao(TVisaoAgenda v)
{
    // The day the user chose stays in view; the month view opens on its month.
    if (auto* c = Scheduler->currentItem(); c && c->data(Qt::UserRole + 1).toDate().isValid())
        AnchorDate = c->data(Qt::UserRole + 1).toDate();
    Visao = v;
    if (v != TVisaoAgenda::Mensal) AnchorDate = AnchorDate.isValid() ? AnchorDate : DataHoje();
    Desenha();
}

// Moves by one period of the current view, back with -1 and forward with +1. The working week also
// moves seven days. Month steps shorten the day where needed: 31 January 2024 becomes 29 February,
// and the next step gives 29 March.
void TfForListAgenda::Navega(int sentido)
{
    switch (Visao) {
    case TVisaoAgenda::Diaria: AnchorDate = AnchorDate.addDays(sentido); break;
    case TVisaoAgenda::Semanal:
    case TVisaoAgenda::SemanaTrabalho:
    case TVisaoAgenda::LinhaTempo: AnchorDate = AnchorDate.addDays(7 * sentido); break;
    case TVisaoAgenda::Mensal: AnchorDate = AnchorDate.addMonths(sentido); break;
    case TVisaoAgenda::Anual: AnchorDate = AnchorDate.addYears(sentido); break;
    }
    Desenha();
}

// Returns to the current day and also switches to the daily view, whichever view was open.
void TfForListAgenda::Hoje()
{
    AnchorDate = DataHoje();
    Visao = TVisaoAgenda::Diaria;
    Desenha();
}

// Gives 0 for a cell without an event or outside the table. In the monthly view a cell can list
// several events and answers with the first.
int TfForListAgenda::EventoDaCelula(int linha, int coluna) const
{
    auto* i = Scheduler->item(linha, coluna);
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

// Finds the occurrence behind the current cell, or null if there is none. The pointer leads into
// Itens and is valid only until the next Desenha refills that vector, so callers pass the
// occurrence on as a copy.
const TOcorrenciaAgenda* TfForListAgenda::itemDaCelula() const
{
    auto* c = Scheduler->currentItem();
    if (!c) return nullptr;
    const int k = c->data(Qt::UserRole + 2).toInt();
    return k >= 0 && k < static_cast<int>(Itens.size()) && c->data(Qt::UserRole).toInt() > 0 ? &Itens[k] : nullptr;
}

// Rebuilds the whole table from the loaded rows, without going back to the server. The order
// matters: the period is worked out first, then Itens, and then the cells, which refer to Itens by
// index.
void TfForListAgenda::Desenha()
{
    {
        // Keeps this selection made by code from reaching the handlers connected to the calendar.
        QSignalBlocker bloqueio(DateNavigator);
        DateNavigator->setSelectedDate(AnchorDate);
    }
    const QDate ini = Inicio(), fim = Fim();
    // the month view shows whole weeks, from the Sunday before its first day
    const QDate primeiro = Visao == TVisaoAgenda::Mensal ? ini.addDays(-(ini.dayOfWeek() % 7)) : ini;
    // March 2024 starts on a Friday, so the grid begins on 25 February. From there to 31 March are
    // 35 days, 35 / 7 + 1 = 6 weeks, and the last cell is 6 April.
    const int semanas = static_cast<int>((primeiro.daysTo(fim) / 7) + 1);
    const QDate ultimo = Visao == TVisaoAgenda::Mensal ? primeiro.addDays(semanas * 7 - 1) : fim;
    // Uses the widened range, so the days of the neighbouring months in the monthly grid show
    // their events too.
    Itens = OcorrenciasNoPeriodo(EventosAgenda(DmAgenda().Lista()), DeQt(primeiro), DeQt(ultimo));
    Scheduler->clear();
    // Returns indexes into Itens for the events that touch a day. An event from 22:00 to 01:00 is
    // listed on both days.
    auto doDia = [&](const QDate& d) {
        std::vector<int> r;
        for (size_t k = 0; k < Itens.size(); ++k)
            if (ParaQt(Itens[k].inicio.date) <= d && ParaQt(Itens[k].fim.date) >= d) r.push_back(static_cast<int>(k));
        return r;
    };
    // Stores the event id, the day and the index in Itens behind the text. Without an event the id
    // is 0 and the index -1, but the day is still set, which lets the user pick an empty cell for
    // a new event.
    auto celula = [&](const QString& texto, int k, const QDate& dia) {
        auto* i = new QTableWidgetItem(texto);
        i->setData(Qt::UserRole, k >= 0 ? Itens[k].id : 0);
        i->setData(Qt::UserRole + 1, dia);
        i->setData(Qt::UserRole + 2, k);
        i->setTextAlignment(Qt::AlignTop | Qt::AlignLeft);
        if (dia == DataHoje()) i->setBackground(QColor(255, 250, 220));
        return i;
    };
    if (Visao == TVisaoAgenda::Mensal) {
        // Weeks from Sunday: each cell holds the day and its events.
        Scheduler->setColumnCount(7);
        Scheduler->setRowCount(semanas);
        QStringList dias;
        for (int c = 0; c < 7; ++c) dias << Br().dayName(c == 0 ? 7 : c, QLocale::LongFormat);
        Scheduler->setHorizontalHeaderLabels(dias);
        for (int s = 0; s < semanas; ++s)
            for (int c = 0; c < 7; ++c) {
                const QDate d = primeiro.addDays(s * 7 + c);
                QString texto = QString::number(d.day());
                const auto l = doDia(d);
                for (int k : l) texto += "\n" + Legenda(Itens[k]);
                // The cell shows all events of the day but can refer to only one, so opening or
                // deleting from the monthly view acts on the first.
                auto* i = celula(texto, l.empty() ? -1 : l.front(), d);
                if (d.month() != ini.month()) i->setForeground(Qt::gray);
                Scheduler->setItem(s, c, i);
            }
    } else if (Visao == TVisaoAgenda::Anual) {
        Scheduler->setColumnCount(2);
        Scheduler->setRowCount(12);
        Scheduler->setHorizontalHeaderLabels({"Mês", "Eventos"});
        for (int m = 1; m <= 12; ++m) {
            const QDate d(ini.year(), m, 1);
            int n = 0;
            // An event counts only in the month in which it starts: one from 31 January to 2
            // February adds to January alone.
            for (const auto& e : Itens)
                if (e.inicio.date.year == d.year() && e.inicio.date.month == m) ++n;
            // The yearly cells refer to no single event, so a double click or Delete does nothing
            // there. Their date still serves MudaVisao and NovoEvento.
            Scheduler->setItem(m - 1, 0, celula(Br().standaloneMonthName(m) + " " + QString::number(d.year()), -1, d));
            Scheduler->setItem(m - 1, 1, celula(n == 0 ? QString() : QString::number(n) + (n == 1 ? " evento" : " eventos"), -1, d));
        }
    } else {
        // Days side by side, one row per event of the busiest day.
        const int dias = static_cast<int>(ini.daysTo(fim)) + 1;
        Scheduler->setColumnCount(dias);
        QStringList cab;
        // Starts at 1 so that a period without events still has a row of cells to select.
        size_t linhas = 1;
        for (int c = 0; c < dias; ++c) {
            const QDate d = ini.addDays(c);
            cab << Br().dayName(d.dayOfWeek(), dias > 1 ? QLocale::ShortFormat : QLocale::LongFormat) + " " +
                       d.toString("dd/MM/yyyy");
            linhas = std::max(linhas, doDia(d).size());
        }
        Scheduler->setRowCount(static_cast<int>(linhas));
        Scheduler->setHorizontalHeaderLabels(cab);
        for (int c = 0; c < dias; ++c) {
            const QDate d = ini.addDays(c);
            const auto l = doDia(d);
            // Days with fewer events get empty cells down to the last row, each with its date, so
            // that they can be selected for a new event.
            for (size_t r = 0; r < linhas; ++r)
                Scheduler->setItem(static_cast<int>(r), c, r < l.size() ? celula(Legenda(Itens[l[r]]), l[r], d) : celula({}, -1, d));
        }
    }
    // The month fills the screen; the other views grow with their events.
    Scheduler->verticalHeader()->setSectionResizeMode(Visao == TVisaoAgenda::Mensal ? QHeaderView::Stretch
                                                                                    : QHeaderView::ResizeToContents);
}

// Creates an event on the day of the selected cell, or on AnchorDate if no cell is selected.
void TfForListAgenda::NovoEvento()
{
    QDate dia = AnchorDate;
    if (auto* c = Scheduler->currentItem(); c && c->data(Qt::UserRole + 1).toDate().isValid())
        dia = c->data(Qt::UserRole + 1).toDate();
    TfForEditAgenda f;
    // At the next whole hour, on the day chosen: after 23:00 the last hour of
    // that day, never the next day.
    f.Novo(QDateTime(dia, QTime(std::min(QTime::currentTime().hour() + 1, 23), 0)));
    Dialogos().ExibeModal(f);
    // Reloads after any outcome, including a cancelled editor.
    Consultar();
}

void TfForListAgenda::EditaEvento(int id)
{
    TfForEditAgenda f;
    f.Modificar(id);
    // If the row could not be opened for editing, the window is not shown and the list stays as it
    // is.
    if (!f.PreparadoParaEdicao()) return;
    Dialogos().ExibeModal(f);
    Consultar();
}

void TfForListAgenda::editaOcorrencia(const TOcorrenciaAgenda& o)
{
    TfForEditAgenda f;
    f.ModificarOcorrencia(o);
    if (!f.PreparadoParaEdicao()) return;
    Dialogos().ExibeModal(f);
    Consultar();
}

void TfForListAgenda::ExcluiEvento(int id)
{
    // Cells without an event give 0, which must not reach the delete.
    if (id <= 0) return;
    if (MensagemConfirmacao("Deseja excluir o evento?", mbSim | mbNao, 0, mrNo) != mrYes) return;
    if (!DmAgenda().Excluir(id)) MensagemErro("Não foi possível excluir o evento.");
    Consultar();
}

// Takes the occurrence by value, because it comes from Itens and the reload after editing refills
// that vector. A plain event opens directly, and a recurring one only after the user has chosen
// between occurrence and series.
void TfForListAgenda::AbreItem(TOcorrenciaAgenda o)
{
    if (!o.Recorrente()) return EditaEvento(o.id);
    TfForOcorrenciaAgenda escolha(false, QString::fromStdString(o.descricao), this);
    if (Dialogos().ExibeModal(escolha) != QDialog::Accepted) return;
    if (escolha.rbSerie->isChecked()) return EditaEvento(o.padrao);
    if (o.id != o.padrao) return EditaEvento(o.id);   // already changed: its own row
    // Here id and padrao are equal: the occurrence exists only through the pattern, and saving it
    // creates its own row.
    editaOcorrencia(o);
}

// For a recurring item the choice dialog also serves as the confirmation, so no second question
// follows. Plain events are confirmed in ExcluiEvento.
void TfForListAgenda::ExcluiItem(TOcorrenciaAgenda o)
{
    if (!o.Recorrente()) return ExcluiEvento(o.id);
    TfForOcorrenciaAgenda escolha(true, QString::fromStdString(o.descricao), this);
    if (Dialogos().ExibeModal(escolha) != QDialog::Accepted) return;
    if (escolha.rbSerie->isChecked()) {
        if (!DmAgenda().Excluir(o.padrao)) MensagemErro("Não foi possível excluir o evento.");
    } else {
        excluiOcorrencia(o);
    }
    Consultar();
}

void TfForListAgenda::excluiOcorrencia(const TOcorrenciaAgenda& o)
{
    // A deleted occurrence is a row of its series that keeps the pattern from showing it.
    auto& dm = DmAgenda();
    auto& t = *dm.FDMemTable;
    // An occurrence that was changed earlier already has a row, which is turned into the
    // exception. Otherwise a new row is inserted, so one position of the series does not end up
    // with two rows.
    if (o.id != o.padrao) {
        dm.Modificar(o.id);
        if (!dm.DB_Editando()) return;
    } else {
        dm.Incluir();
        if (!dm.DB_Incluindo()) return;
    }
    try {
        if (t.state() == pd::State::Browse) t.edit();
        t.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
        t.fieldByName("INICIO").setDateTime(o.inicio);
        t.fieldByName("FIM").setDateTime(o.fim);
        PoeTexto(t, "DESCRICAO", o.descricao);
        PoeInteiro(t, "TIPO_EVENTO", teExcecao);
        // The series and the position identify which occurrence the exception hides, so both must
        // be written.
        PoeInteiro(t, "ID_PARENTE", o.padrao);
        PoeInteiro(t, "INDEX_RECORRENCIA", o.indice);
        // The row may come from a changed occurrence that had a reminder, and a deleted occurrence
        // should no longer give one.
        PoeInteiro(t, "MIN_ANTES_LEMBRETE", std::nullopt);
        PoeMomento(t, "DATA_LEMBRETE", std::nullopt);
        t.post();
    } catch (...) {
        // Closes the open insert or edit before passing the error on, so the shared data module is
        // usable again for the next action.
        dm.Cancelar();
        throw;
    }
    if (!dm.Gravar()) {
        // Unlike in the editor, no window holds input worth keeping, so the failed change is
        // dropped at once.
        dm.Cancelar();
        if (!dm.UltimaFalhaAvisada) MensagemErro("Não foi possível excluir o evento.");
    }
}

void TfForListAgenda::keyPressEvent(QKeyEvent* e)
{
    // Delete is consumed here even when the cell has no event. All other keys go to the base
    // class.
    if (e->key() == Qt::Key_Delete) {
        ExecutaProtegido([&] {
            if (const auto* o = itemDaCelula()) ExcluiItem(*o);
        });
        return;
    }
    TfForPnOpcoes::keyPressEvent(e);
}

void AbreAgenda()
{
    try {
        {
            // The inner block destroys the window before the reminders are checked. An exception
            // while it is built or shown skips that check and is reported below.
            TfForListAgenda f;
            Dialogos().ExibeModal(f);
        }
        VerificaLembretesAgenda();   // the reminders of what changed
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

} // namespace trandor::client
