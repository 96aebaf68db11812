// The company agenda against the real server: an event created, shown in
// each view, changed and deleted, each change sent at once; an event that
// ends before it starts is refused. A recurring series stored and read back
// unchanged; one occurrence moved and one deleted leave the rest of the
// series; reminders due now, dismissed or snoozed, as they stand after a
// restart; the holidays coloured in the date navigator.
#include "tests/client/registers/CadastroTeste.h"

#include "client/registers/uAgenda.h"
#include "client/registers/uForLembretesAgenda.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "tests/client/shell/ClienteNoServidor.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QTreeWidget>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// Drives the agenda through its own windows and checks the result both on screen and in the events
// read back from the server. The date and the time are replaced by fixed values, so views,
// reminders and expected texts do not depend on the day of the run. Dialogs are answered by a
// handler in dialogos.aoExibir, which has to be in place before the click or call that opens them.
// The helpers create events, switch views, answer the question about a series and turn what is
// shown into plain texts that can be compared.
class Agenda : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        InstalaTrataErroCliente();
        EmpresaId = criaEmpresa();
        ASSERT_GT(EmpresaId, 0);
        // The agenda takes today's date from DataHoje and the current moment from AgoraAgenda, so
        // both are fixed, and to the same day.
        TfForListAgenda::DataHoje = [] { return QDate(2027, 3, 10); };   // a Wednesday
        Agora("10/03/2027 09:00:00");
    }
    void TearDown() override
    {
        // Both clocks and the error handler outlive the fixture, so they are put back here;
        // otherwise the next test in the process would run in March 2027.
        TfForListAgenda::DataHoje = [] { return QDate::currentDate(); };
        AgoraAgenda = [] { return DateTime::now(); };
        SetTrataErroHandler({});
        CadastroTeste::TearDown();
    }
    // The events as stored, without the row version (every save counts one).
    nlohmann::json eventos()
    {
        // Asks the server on each call, so a test sees what was stored and not what the window
        // holds. Dropping the version lets two readings compare equal after a save that changed
        // nothing else.
        auto l = lista("/datasnap/rest/TfSMAgenda/Agenda/" + std::to_string(EmpresaId));
        for (auto& e : l)
            if (e.is_object()) e.erase("VERSAO_REGISTRO");
        return l;
    }
    // Joins the non-empty cells row by row, each followed by a bar, so a test can search the whole
    // view at once without knowing which cell holds the event. Cells without an item are skipped.
    static std::string textos(QTableWidget& t)
    {
        std::string s;
        for (int r = 0; r < t.rowCount(); ++r)
            for (int c = 0; c < t.columnCount(); ++c)
                if (auto* i = t.item(r, c); i && !i->text().isEmpty()) s += i->text().toStdString() + "|";
        return s;
    }
    // Sets the agenda's clock to a Brazilian date and time such as 10/03/2027 09:00:00. The moment
    // is captured by value because the function is called long after this one has returned.
    static void Agora(const char* momento)
    {
        const DateTime d = DateTime::fromBr(momento);
        AgoraAgenda = [d] { return d; };
    }
    // A new event through "Novo Evento", filled by `preenche` and saved.
    void novo(TfForListAgenda& l, const std::function<void(TfForEditAgenda&)>& preenche)
    {
        // Counts the editors handled. If no dialog opens, or one of another type does, it stays at
        // 0 and the check after the click fails, since an ASSERT inside the handler leaves just
        // the handler.
        int gravacoes = 0;
        dialogos.aoExibir = [&](QDialog& d) {
            auto* f = qobject_cast<TfForEditAgenda*>(&d);
            ASSERT_NE(f, nullptr);
            preenche(*f);
            ++gravacoes;
            f->nbiGravar->Click();
            // An editor still visible after the save means that it was refused; the last message
            // box then tells why.
            EXPECT_FALSE(f->isVisible()) << dialogos.ultimaCaixa();
        };
        l.nbiNovo->Click();
        EXPECT_EQ(gravacoes, 1);
        // The handler refers to locals of this call, so it must not stay installed after the
        // return.
        dialogos.aoExibir = {};
    }
    // Start and end share one day, so this helper cannot make an event that crosses midnight.
    static void horario(TfForEditAgenda& f, QDate dia, QTime inicio, QTime fim)
    {
        f.edInicio->setDateTime(QDateTime(dia, inicio));
        f.edFim->setDateTime(QDateTime(dia, fim));
    }
    // The days (of the month) and start times of the occurrences the view shows.
    static std::vector<std::string> dias(const TfForListAgenda& l)
    {
        std::vector<std::string> r;
        // Keeps the first 16 characters, the full date with hours and minutes: 03/03/2027 09:00:00
        // becomes 03/03/2027 09:00.
        for (const auto& o : l.Itens) r.push_back(o.inicio.formatBr().substr(0, 16));
        return r;
    }
    // Leaves no cell current from the previous view and sets the anchor date before MudaVisao, so
    // the new view is built around dia. Tests also call it to get a known state before they index
    // Itens.
    static void mostra(TfForListAgenda& l, TVisaoAgenda v, QDate dia)
    {
        l.Scheduler->setCurrentCell(-1, -1);
        l.AnchorDate = dia;
        l.MudaVisao(v);
    }
    // Answers the question "this occurrence or the series" of the next dialog.
    std::function<void(QDialog&)> escolhe(bool serie, const std::function<void(TfForEditAgenda&)>& editor = {})
    {
        return [this, serie, editor](QDialog& d) {
            if (auto* c = qobject_cast<TfForOcorrenciaAgenda*>(&d)) {
                (serie ? c->rbSerie : c->rbOcorrencia)->setChecked(true);
                c->btnOK->click();
            } else if (auto* f = qobject_cast<TfForEditAgenda*>(&d)) {
                ASSERT_TRUE(editor);
                editor(*f);
            } else {
                ADD_FAILURE() << d.objectName().toStdString();
            }
        };
    }
    // Looks the id up in a fresh reading from the server and gives a JSON null when it is not
    // there.
    nlohmann::json evento(int id)
    {
        for (const auto& e : eventos())
            if (Inteiro(Campo(e, "AGENDA_EVENTOS_ID")) == id) return e;
        return nullptr;
    }
};

using R = TTipoRecorrencia;
using D = TTipoDiaRecorrencia;
using F = TTerminoRecorrencia;

} // namespace

TEST_F(Agenda, EventoCriadoVistoAlteradoEExcluido)
{
    TfForListAgenda l;
    EXPECT_EQ(l.windowTitle(), "Agenda de Eventos");
    EXPECT_EQ(l.Visao, TVisaoAgenda::Diaria);
    EXPECT_EQ(l.Inicio(), QDate(2027, 3, 10));
    EXPECT_TRUE(eventos().empty());

    // A new event on the day shown; one that ends before it starts is refused first.
    int gravacoes = 0;
    // One dialog takes both attempts: the first save is refused and leaves the editor open, so the
    // end can be corrected and saved again.
    dialogos.aoExibir = [&](QDialog& d) {
        auto* f = qobject_cast<TfForEditAgenda*>(&d);
        ASSERT_NE(f, nullptr);
        // A new event starts on the day the view shows, not on the real date.
        EXPECT_EQ(f->edInicio->dateTime().date(), QDate(2027, 3, 10));
        f->edAssunto->setText("Reunião com o cliente");
        f->edInicio->setDateTime(QDateTime(QDate(2027, 3, 10), QTime(10, 0)));
        // An end at 9:00 for a start at 10:00 on the same day.
        f->edFim->setDateTime(QDateTime(QDate(2027, 3, 10), QTime(9, 0)));
        f->nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "O término do evento é anterior ao início.");
        // The refusal came before anything reached the server.
        EXPECT_TRUE(eventos().empty());
        f->edFim->setDateTime(QDateTime(QDate(2027, 3, 10), QTime(11, 30)));
        ++gravacoes;
        f->nbiGravar->Click();
    };
    l.nbiNovo->Click();
    EXPECT_EQ(gravacoes, 1);
    auto ev = eventos();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(Campo(ev[0], "DESCRICAO"), "Reunião com o cliente");
    EXPECT_EQ(Inteiro(Campo(ev[0], "EMPRESAS_ID")), EmpresaId);
    const int id = Inteiro(Campo(ev[0], "AGENDA_EVENTOS_ID"));
    EXPECT_NE(textos(*l.Scheduler).find("10:00–11:30 Reunião com o cliente"), std::string::npos) << textos(*l.Scheduler);

    // The views: the week from Sunday, the work week from Monday, the month, the year.
    struct Caso {
        TNavBarItem* item;
        QDate inicio, fim;
        const char* texto;
    };
    // The anchor stays on Wednesday 10 March, so the week runs from 7 to 13 and the work week from
    // 8 to 12. In the month text the first 10 is the day's number, followed by the event on a line
    // of its own; the year gives just a count.
    for (const Caso& c : {Caso{l.nbiSemanal, QDate(2027, 3, 7), QDate(2027, 3, 13), "Reunião com o cliente"},
                          Caso{l.nbiSemanaTrabalho, QDate(2027, 3, 8), QDate(2027, 3, 12), "Reunião com o cliente"},
                          Caso{l.nbiMensal, QDate(2027, 3, 1), QDate(2027, 3, 31), "10\n10:00–11:30 Reunião com o cliente"},
                          Caso{l.nbiAnual, QDate(2027, 1, 1), QDate(2027, 12, 31), "1 evento"}}) {
        c.item->Click();
        EXPECT_EQ(l.Inicio(), c.inicio) << c.item->text().toStdString();
        EXPECT_EQ(l.Fim(), c.fim) << c.item->text().toStdString();
        EXPECT_NE(textos(*l.Scheduler).find(c.texto), std::string::npos) << textos(*l.Scheduler);
    }
    // The picture of the month is taken only when TRANDOR_TELAS is set.
    if (std::getenv("TRANDOR_TELAS")) {
        l.nbiMensal->Click();
        GravaTela(l, "agenda-mensal");
    }
    // Navigation: a day on, nothing; "Hoje" back to the day view of today.
    l.nbiHoje->Click();
    // "Hoje" has just brought back the day view, so one step forward is one day, to the 11th,
    // which has no event.
    l.nbiProximo->Click();
    EXPECT_EQ(l.Inicio(), QDate(2027, 3, 11));
    EXPECT_EQ(textos(*l.Scheduler).find("Reunião"), std::string::npos);
    l.nbiHoje->Click();
    EXPECT_EQ(l.Visao, TVisaoAgenda::Diaria);
    EXPECT_EQ(l.Inicio(), QDate(2027, 3, 10));

    // Changed: the place, sent at once.
    dialogos.aoExibir = [&](QDialog& d) {
        auto* f = qobject_cast<TfForEditAgenda*>(&d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->edAssunto->text(), "Reunião com o cliente");
        EXPECT_EQ(f->edFim->dateTime().time(), QTime(11, 30));
        f->edLocal->setText("Sala 2");
        f->nbiGravar->Click();
    };
    l.EditaEvento(id);
    ev = eventos();
    // Still one event: the save updated the row instead of adding another.
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(Campo(ev[0], "LOCAL"), "Sala 2");
    EXPECT_NE(textos(*l.Scheduler).find("(Sala 2)"), std::string::npos);

    // Deleted after the user confirms; "Não" keeps it.
    dialogos.respostas = {mrNo};
    // Each call takes the answer queued just before it, so the same deletion is tried once with
    // "Não" and once with "Sim".
    l.ExcluiEvento(id);
    EXPECT_EQ(eventos().size(), 1u);
    dialogos.respostas = {mrYes};
    l.ExcluiEvento(id);
    EXPECT_TRUE(eventos().empty());
    EXPECT_EQ(textos(*l.Scheduler).find("Reunião"), std::string::npos);
}

TEST_F(Agenda, SerieGravadaERecarregadaSemMudanca)
{
    TfForListAgenda l;
    // Kept outside the handler, to be compared with the text the editor shows when the series is
    // opened again.
    std::string descricao;
    novo(l, [&](TfForEditAgenda& f) {
        f.edAssunto->setText("Fechamento do mês");
        // 1 March 2027 is a Monday, so the day typed is not itself an occurrence; the first one is
        // Friday the 26th.
        horario(f, QDate(2027, 3, 1), QTime(10, 0), QTime(11, 0));
        f.gbRecorrencia->setChecked(true);
        f.rbMensal->setChecked(true);
        // Choosing the monthly type must also bring up its page of options.
        EXPECT_EQ(f.pgPadrao->currentIndex(), 2);
        f.rbDiaOrdinal->setChecked(true);
        f.cbOrdinal->setCurrentIndex(4);    // última
        f.cbTipoDia->setCurrentIndex(8);    // sexta-feira
        f.rbTerminoOcorrencias->setChecked(true);
        f.edOcorrencias->setValue(6);
        f.ckLembrete->setChecked(true);
        f.edLembrete->setValue(30);
        descricao = f.lbDescricao->text().toStdString();
        GravaTela(f, "agenda-evento-recorrente");
    });
    // The end date is worked out from the count of six: 26/03, 30/04, 28/05, 25/06, 30/07 and
    // 27/08 are the last Fridays.
    EXPECT_EQ(descricao, "Ocorrerá na ultima sexta-feira de cada mês começando em 01/03/2027 até 27/08/2027 a "
                         "partir de 10:00 até 11:00.");
    const auto ev = eventos();
    ASSERT_EQ(ev.size(), 1u);
    const int id = Inteiro(Campo(ev[0], "AGENDA_EVENTOS_ID"));
    EXPECT_EQ(Inteiro(Campo(ev[0], "TIPO_EVENTO")), 1);
    // The rule is stored as text with its unused keys left empty. The fifth entry of the ordinal
    // list is stored as 5, and Friday as 6, counting Sunday as 1. INICIO keeps the day typed,
    // while the event's own start moves to the first occurrence.
    EXPECT_EQ(Campo(ev[0], "INFO_RECORRENCIA"),
              "TIPO=MENSAL;PERIODICIDADE=1;NUMERO_DIA=5;TIPO_DIA=DIA_DA_SEMANA;DIA_SEMANA=6;DIAS_SEMANA=;"
              "INICIO=01/03/2027;TERMINO=OCORRENCIAS;OCORRENCIAS=6;FIM=");
    // the pattern holds its first occurrence; the reminder waits for it
    EXPECT_EQ(Campo(ev[0], "INICIO"), "26/03/2027 10:00:00");
    EXPECT_EQ(Campo(ev[0], "FIM"), "26/03/2027 11:00:00");
    EXPECT_EQ(Inteiro(Campo(ev[0], "MIN_ANTES_LEMBRETE")), 30);
    // Thirty minutes before the first occurrence at 10:00, not before the day typed in the editor.
    EXPECT_EQ(Campo(ev[0], "DATA_LEMBRETE"), "26/03/2027 09:30:00");

    // The month views: the last Friday of April, nothing once the six are over.
    mostra(l, TVisaoAgenda::Mensal, QDate(2027, 4, 10));
    // April has five Fridays, and the last one, the 30th, is the one shown.
    EXPECT_EQ(dias(l), (std::vector<std::string>{"30/04/2027 10:00"}));
    EXPECT_NE(textos(*l.Scheduler).find("10:00–11:00 ↻ Fechamento do mês"), std::string::npos) << textos(*l.Scheduler);
    mostra(l, TVisaoAgenda::Mensal, QDate(2027, 8, 10));
    EXPECT_EQ(dias(l), (std::vector<std::string>{"27/08/2027 10:00"}));
    // The sixth and last occurrence was in August, so September must be empty.
    mostra(l, TVisaoAgenda::Mensal, QDate(2027, 9, 10));
    EXPECT_TRUE(dias(l).empty());

    // Read back: the editor holds the same series, and saving it untouched changes no column.
    std::optional<TRecorrenciaAgenda> lida;
    dialogos.aoExibir = [&](QDialog& d) {
        auto* f = qobject_cast<TfForEditAgenda*>(&d);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->gbRecorrencia->isChecked());
        EXPECT_TRUE(f->rbMensal->isChecked());
        EXPECT_EQ(f->lbDescricao->text().toStdString(), descricao);
        EXPECT_TRUE(f->ckLembrete->isChecked());
        EXPECT_EQ(f->edLembrete->value(), 30);
        lida = f->Recorrencia();
        f->nbiGravar->Click();
    };
    l.EditaEvento(id);
    ASSERT_TRUE(lida.has_value());
    // The pattern rebuilt from the stored text must match in each field, not just in the
    // description.
    EXPECT_EQ(*lida, (TRecorrenciaAgenda{R::Mensal, 1, 5, D::DiaDaSemana, 6, {}, Date{2027, 3, 1}, F::Ocorrencias, 6}));
    // Compares whole records, dates and reminder included. It works because eventos leaves out the
    // row version, which this save raised.
    EXPECT_EQ(eventos(), ev);
}

TEST_F(Agenda, OcorrenciaMovidaEExcluidaDeixamASerie)
{
    TfForListAgenda l;
    novo(l, [&](TfForEditAgenda& f) {
        f.edAssunto->setText("Ronda");
        horario(f, QDate(2027, 3, 1), QTime(9, 0), QTime(9, 30));
        f.gbRecorrencia->setChecked(true);
        f.rbDiaria->setChecked(true);
        f.rbDiariaCada->setChecked(true);
        f.rbTerminoOcorrencias->setChecked(true);
        f.edOcorrencias->setValue(10);
    });
    ASSERT_EQ(eventos().size(), 1u);
    // The id of the series, which the separate records of its changed occurrences must point to.
    const int serie = Inteiro(Campo(eventos()[0], "AGENDA_EVENTOS_ID"));
    mostra(l, TVisaoAgenda::Mensal, QDate(2027, 3, 10));
    // Ten daily occurrences, 1 to 10 March. Itens counts from 0, so index 2 is the 3rd.
    ASSERT_EQ(l.Itens.size(), 10u);
    EXPECT_EQ(l.Itens[2].inicio.formatBr(), "03/03/2027 09:00:00");

    // The third one moved to the afternoon: an event of its own in the series.
    dialogos.aoExibir = escolhe(false, [](TfForEditAgenda& f) {
        // Having answered "this occurrence", the editor shows the date of that occurrence and
        // hides the recurrence, which belongs to the series.
        EXPECT_TRUE(f.EditandoOcorrencia());
        EXPECT_FALSE(f.gbRecorrencia->isVisibleTo(&f));
        EXPECT_EQ(f.edAssunto->text(), "Ronda");
        EXPECT_EQ(f.edInicio->dateTime(), QDateTime(QDate(2027, 3, 3), QTime(9, 0)));
        horario(f, QDate(2027, 3, 3), QTime(14, 0), QTime(14, 30));
        f.nbiGravar->Click();
    });
    l.AbreItem(l.Itens[2]);
    // The fifth one deleted.
    mostra(l, TVisaoAgenda::Mensal, QDate(2027, 3, 10));
    // No editor function is given: deleting must ask the question and open nothing else.
    dialogos.aoExibir = escolhe(false);
    // Index 4 is still 5 March, as the moved occurrence kept its place between the 2nd and the
    // 4th.
    l.ExcluiItem(l.Itens[4]);
    auto ev = eventos();
    // The series itself, the moved occurrence and the deleted one; a deletion inside a series adds
    // a record instead of removing one.
    ASSERT_EQ(ev.size(), 3u);
    int movida = 0;
    for (const auto& e : ev) {
        // Type 1 is the series, 4 a changed occurrence and 3 a deleted one.
        const int tipo = Inteiro(Campo(e, "TIPO_EVENTO"));
        if (tipo == 1) continue;
        EXPECT_EQ(Inteiro(Campo(e, "ID_PARENTE")), serie);
        // The index is the place in the series counted from 0, so the third occurrence has 2 and
        // the fifth has 4.
        EXPECT_EQ(Inteiro(Campo(e, "INDEX_RECORRENCIA")), tipo == 4 ? 2 : 4);
        if (tipo == 4) {
            movida = Inteiro(Campo(e, "AGENDA_EVENTOS_ID"));
            EXPECT_EQ(Campo(e, "INICIO"), "03/03/2027 14:00:00");
        } else {
            EXPECT_EQ(tipo, 3);
        }
    }

    // Every view shows the rest of the series with the moved one in its place.
    struct Caso {
        TVisaoAgenda v;
        std::vector<std::string> dias;
    };
    // The week runs from Sunday 28 February to Saturday 6 March. The 5th is missing because it was
    // deleted, and the 3rd shows its new time.
    const std::vector<std::string> semana = {"01/03/2027 09:00", "02/03/2027 09:00", "03/03/2027 14:00",
                                             "04/03/2027 09:00", "06/03/2027 09:00"};
    const std::vector<std::string> mes = {"01/03/2027 09:00", "02/03/2027 09:00", "03/03/2027 14:00",
                                          "04/03/2027 09:00", "06/03/2027 09:00", "07/03/2027 09:00",
                                          "08/03/2027 09:00", "09/03/2027 09:00", "10/03/2027 09:00"};
    // The work week takes the first four entries, since the fifth falls on a Saturday. The yearly
    // view comes last because the count checked after the loop is read from it.
    for (const Caso& c : {Caso{TVisaoAgenda::Diaria, {"03/03/2027 14:00"}}, Caso{TVisaoAgenda::Semanal, semana},
                          Caso{TVisaoAgenda::LinhaTempo, semana},
                          Caso{TVisaoAgenda::SemanaTrabalho, {semana.begin(), semana.begin() + 4}},
                          Caso{TVisaoAgenda::Mensal, mes}, Caso{TVisaoAgenda::Anual, mes}}) {
        mostra(l, c.v, QDate(2027, 3, 3));
        EXPECT_EQ(dias(l), c.dias) << static_cast<int>(c.v);
    }
    EXPECT_NE(textos(*l.Scheduler).find("9 eventos"), std::string::npos);
    mostra(l, TVisaoAgenda::Diaria, QDate(2027, 3, 3));
    // The moved occurrence carries the id of its own record and names the series in padrao.
    EXPECT_EQ(l.Itens[0].id, movida);
    EXPECT_EQ(l.Itens[0].padrao, serie);
    mostra(l, TVisaoAgenda::Semanal, QDate(2027, 3, 3));
    GravaTela(l, "agenda-semanal-serie");

    // The series' subject changed: the moved and deleted ones stay.
    mostra(l, TVisaoAgenda::Mensal, QDate(2027, 3, 10));
    // Answering "the series" opens the pattern itself, with its first day and its recurrence. A
    // new subject leaves the dates alone, so the separate records survive and the moved one keeps
    // its old subject.
    dialogos.aoExibir = escolhe(true, [](TfForEditAgenda& f) {
        EXPECT_FALSE(f.EditandoOcorrencia());
        EXPECT_EQ(f.edInicio->dateTime(), QDateTime(QDate(2027, 3, 1), QTime(9, 0)));
        f.edAssunto->setText("Ronda da manhã");
        f.nbiGravar->Click();
    });
    l.AbreItem(l.Itens[0]);
    EXPECT_EQ(eventos().size(), 3u);
    EXPECT_EQ(l.Itens.size(), 9u);
    EXPECT_EQ(Campo(evento(movida), "DESCRICAO"), "Ronda");

    // Its time changed: asked first, the changed and deleted ones are dropped.
    dialogos.respostas = {mrNo, mrYes};
    dialogos.aoExibir = escolhe(true, [&](TfForEditAgenda& f) {
        horario(f, QDate(2027, 3, 1), QTime(10, 0), QTime(10, 30));
        f.nbiGravar->Click();
        // After "Não" the editor stays open and the three records are untouched; the second save
        // is answered with "Sim".
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(dialogos.ultimaCaixa(), "As ocorrências alteradas ou excluídas desta série serão descartadas.\n"
                                          "Deseja continuar?");
        EXPECT_EQ(eventos().size(), 3u);
        f.nbiGravar->Click();
    });
    l.AbreItem(l.Itens[0]);
    // The separate records are gone and the series is whole again: ten items, with 5 March back at
    // the new time.
    ASSERT_EQ(eventos().size(), 1u);
    EXPECT_EQ(l.Itens.size(), 10u);
    EXPECT_EQ(l.Itens[4].inicio.formatBr(), "05/03/2027 10:00:00");

    // The whole series deleted.
    dialogos.aoExibir = escolhe(true);
    // Deleting through any occurrence removes the series once the question is answered that way.
    l.ExcluiItem(l.Itens[0]);
    EXPECT_TRUE(eventos().empty());
    EXPECT_TRUE(l.Itens.empty());
}

TEST_F(Agenda, LembreteDispensadoNaoVoltaAposReinicio)
{
    // One hour later than SetUp's clock, so the first two reminders below are already due.
    Agora("10/03/2027 10:00:00");
    {
        TfForListAgenda l;
        novo(l, [](TfForEditAgenda& f) {
            f.edAssunto->setText("Ligar para o cliente");
            // Reminded from 9:45 and starting right now, so its line will read "Agora".
            horario(f, QDate(2027, 3, 10), QTime(10, 0), QTime(10, 30));
            f.ckLembrete->setChecked(true);
            f.edLembrete->setValue(15);
        });
        novo(l, [](TfForEditAgenda& f) {
            f.edAssunto->setText("Reunião");
            // Ninety minutes before 11:00 is 9:30, so it is due with one hour left to the start.
            horario(f, QDate(2027, 3, 10), QTime(11, 0), QTime(12, 0));
            f.ckLembrete->setChecked(true);
            f.edLembrete->setValue(90);
        });
        novo(l, [](TfForEditAgenda& f) {   // every day at 8, from tomorrow on as today's is over
            f.edAssunto->setText("Relatório");
            // At 10:00 today's occurrence is over, so the reminder waits until 7:45 tomorrow and
            // must not show in the first check.
            horario(f, QDate(2027, 3, 9), QTime(8, 0), QTime(8, 30));
            f.gbRecorrencia->setChecked(true);
            f.rbDiaria->setChecked(true);
            f.ckLembrete->setChecked(true);
            f.edLembrete->setValue(15);
        });
        novo(l, [](TfForEditAgenda& f) {   // no reminder
            f.edAssunto->setText("Almoço");
            horario(f, QDate(2027, 3, 10), QTime(10, 0), QTime(11, 0));
        });
    }
    ASSERT_EQ(eventos().size(), 4u);
    // Gives subject and remaining time for each line. A window not yet created or hidden counts as
    // an empty list, so the tests need not tell these apart.
    auto linhas = [](TLembretesAgenda& m) {
        std::vector<std::string> r;
        if (!m.Janela() || !m.Janela()->isVisible()) return r;
        auto* lv = m.Janela()->lvLembretes;
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            r.push_back(lv->topLevelItem(i)->text(0).toStdString() + " | " + lv->topLevelItem(i)->text(1).toStdString());
        return r;
    };
    {
        // Lives in its own block: its end stands for closing the client, and whatever it kept in
        // memory is lost.
        TLembretesAgenda m;
        m.Verifica();
        ASSERT_EQ(linhas(m), (std::vector<std::string>{"Ligar para o cliente | Agora", "Reunião | 1 hora"}));
        auto* j = m.Janela();
        EXPECT_EQ(j->windowTitle(), "2 Lembretes");
        EXPECT_EQ(j->lbAssunto->text(), "Ligar para o cliente");
        GravaTela(*j, "agenda-lembretes");
        j->btnDispensar->click();   // the first one, selected
        ASSERT_EQ(linhas(m), (std::vector<std::string>{"Reunião | 1 hora"}));
        // Snoozed at 10:00 for 5 minutes, it becomes due again at 10:05.
        j->cbAdiar->setCurrentIndex(0);   // 5 minutes
        j->btnAdiar->click();
        EXPECT_TRUE(linhas(m).empty());
        // The window hides itself once its last reminder has been dealt with.
        EXPECT_FALSE(j->isVisible());
    }
    // The client and the server start again.
    srv.para();
    srv.inicia();
    // The client has to be pointed at the server again after the restart, before the next request.
    trandor::client::teste::ApontaClienteAo(srv);
    // A new object with no memory of the first, so what it leaves out can only come from what was
    // stored.
    TLembretesAgenda m;
    m.Verifica();
    EXPECT_TRUE(linhas(m).empty());
    for (const auto& e : eventos()) {
        if (Campo(e, "DESCRICAO") == "Ligar para o cliente") {
            // Dismissing a single event clears its stored reminder date, which is why it stays
            // away after a restart.
            EXPECT_TRUE(Campo(e, "DATA_LEMBRETE").is_null()) << e;
        }
    }
    // The snoozed one comes back when its time is over; the dismissed one never.
    Agora("10/03/2027 10:04:00");
    // One minute short of the snooze: nothing yet. At 10:05 exactly the reminder is due, 55
    // minutes before the 11:00 start.
    m.Verifica();
    EXPECT_TRUE(linhas(m).empty());
    Agora("10/03/2027 10:05:00");
    m.Verifica();
    ASSERT_EQ(linhas(m), (std::vector<std::string>{"Reunião | 55 minutos"}));
    m.Janela()->btnDispensarTodos->click();
    EXPECT_TRUE(linhas(m).empty());
    // A series reminds each occurrence; dismissing one leaves the next.
    Agora("11/03/2027 07:50:00");
    // The occurrence of the 11th was due at 7:45, and at 7:50 it has 10 minutes left.
    m.Verifica();
    ASSERT_EQ(linhas(m), (std::vector<std::string>{"Relatório | 10 minutos"}));
    m.Janela()->btnDispensar->click();
    Agora("11/03/2027 09:00:00");
    // Dismissed for today, and tomorrow's is not due before 7:45, so the list stays empty in
    // between.
    m.Verifica();
    EXPECT_TRUE(linhas(m).empty());
    Agora("12/03/2027 07:46:00");
    m.Verifica();
    // A minute after the next reminder time, with 14 minutes left to 8:00: the dismissal ended one
    // occurrence, not the series.
    EXPECT_EQ(linhas(m), (std::vector<std::string>{"Relatório | 14 minutos"}));
    // days later, only the latest occurrence is reminded, overdue
    Agora("15/03/2027 09:00:00");
    m.Verifica();
    // The occurrences of the 12th to the 15th have all passed without being dismissed, yet there
    // is one line, for the 15th at 8:00.
    EXPECT_EQ(linhas(m), (std::vector<std::string>{"Relatório | 1 hora em atraso"}));
}

TEST_F(Agenda, FeriadosColoridosNoNavegador)
{
    TfForListAgenda l;
    // Reads the format set for that one date, which is where the agenda puts the colour of a
    // holiday.
    auto cor = [&](QDate d) { return l.DateNavigator->dateTextFormat(d).foreground().color(); };
    const QColor feriado(200, 0, 0);
    l.DateNavigator->setCurrentPage(2017, 9);
    EXPECT_EQ(cor(QDate(2017, 9, 7)), feriado);
    EXPECT_EQ(l.DateNavigator->dateTextFormat(QDate(2017, 9, 7)).toolTip(), "Dia da Independencia");
    // The page shown is September, so the colouring must reach beyond the current month.
    EXPECT_EQ(cor(QDate(2017, 11, 2)), feriado);
    EXPECT_EQ(l.DateNavigator->dateTextFormat(QDate(2017, 11, 2)).toolTip(), "Finados");
    EXPECT_NE(cor(QDate(2017, 9, 8)), feriado);
    EXPECT_NE(cor(QDate(2016, 9, 7)), feriado);   // before they were kept
    // every year on their days
    l.DateNavigator->setCurrentPage(2030, 11);
    EXPECT_EQ(cor(QDate(2030, 11, 2)), feriado);
    EXPECT_EQ(cor(QDate(2030, 9, 7)), feriado);
    EXPECT_EQ(FeriadoAgenda(QDate(2030, 9, 7)), "Dia da Independencia");
    // A day that is no holiday gives an empty name.
    EXPECT_EQ(FeriadoAgenda(QDate(2030, 9, 8)), "");
    // a day chosen in the navigator is shown by the view
    l.DateNavigator->setSelectedDate(QDate(2027, 9, 7));
    // Selecting a date from code does not emit clicked, which Qt sends for the mouse, so the
    // signal is emitted by hand.
    emit l.DateNavigator->clicked(QDate(2027, 9, 7));
    EXPECT_EQ(l.Inicio(), QDate(2027, 9, 7));
    mostra(l, TVisaoAgenda::Mensal, QDate(2027, 9, 7));
    // Changing the view must leave the navigator on the anchor day.
    EXPECT_EQ(l.DateNavigator->selectedDate(), QDate(2027, 9, 7));
    // The calendar's own weekend colour is a format of the weekday and does not show in the format
    // of the date.
    EXPECT_NE(cor(QDate(2027, 9, 5)), feriado);   // a Sunday is no holiday
    mostra(l, TVisaoAgenda::Mensal, QDate(2027, 9, 10));
    GravaTela(l, "agenda-feriados");
}
