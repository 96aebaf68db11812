// The company agenda against the real server: an event created, shown in
// each view, changed and deleted, each change sent at once; an event that
// ends before it starts is refused.
#include "tests/client/registers/CadastroTeste.h"

#include "client/registers/uAgenda.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTableWidget>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

class Agenda : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        InstalaTrataErroCliente();
        EmpresaId = criaEmpresa();
        ASSERT_GT(EmpresaId, 0);
        TfForListAgenda::DataHoje = [] { return QDate(2027, 3, 10); };   // a Wednesday
    }
    void TearDown() override
    {
        TfForListAgenda::DataHoje = [] { return QDate::currentDate(); };
        SetTrataErroHandler({});
        CadastroTeste::TearDown();
    }
    nlohmann::json eventos() { return lista("/datasnap/rest/TfSMAgenda/Agenda/" + std::to_string(EmpresaId)); }
    static std::string textos(QTableWidget& t)
    {
        std::string s;
        for (int r = 0; r < t.rowCount(); ++r)
            for (int c = 0; c < t.columnCount(); ++c)
                if (auto* i = t.item(r, c); i && !i->text().isEmpty()) s += i->text().toStdString() + "|";
        return s;
    }
};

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
    dialogos.aoExibir = [&](QDialog& d) {
        auto* f = qobject_cast<TfForEditAgenda*>(&d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->edInicio->dateTime().date(), QDate(2027, 3, 10));
        f->edAssunto->setText("Reunião com o cliente");
        f->edInicio->setDateTime(QDateTime(QDate(2027, 3, 10), QTime(10, 0)));
        f->edFim->setDateTime(QDateTime(QDate(2027, 3, 10), QTime(9, 0)));
        f->nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "O término do evento é anterior ao início.");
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
    for (const Caso& c : {Caso{l.nbiSemanal, QDate(2027, 3, 7), QDate(2027, 3, 13), "Reunião com o cliente"},
                          Caso{l.nbiSemanaTrabalho, QDate(2027, 3, 8), QDate(2027, 3, 12), "Reunião com o cliente"},
                          Caso{l.nbiMensal, QDate(2027, 3, 1), QDate(2027, 3, 31), "10\n10:00–11:30 Reunião com o cliente"},
                          Caso{l.nbiAnual, QDate(2027, 1, 1), QDate(2027, 12, 31), "1 evento"}}) {
        c.item->Click();
        EXPECT_EQ(l.Inicio(), c.inicio) << c.item->text().toStdString();
        EXPECT_EQ(l.Fim(), c.fim) << c.item->text().toStdString();
        EXPECT_NE(textos(*l.Scheduler).find(c.texto), std::string::npos) << textos(*l.Scheduler);
    }
    if (std::getenv("TRANDOR_TELAS")) {
        l.nbiMensal->Click();
        GravaTela(l, "agenda-mensal");
    }
    // Navigation: a day on, nothing; "Hoje" back to the day view of today.
    l.nbiHoje->Click();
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
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(Campo(ev[0], "LOCAL"), "Sala 2");
    EXPECT_NE(textos(*l.Scheduler).find("(Sala 2)"), std::string::npos);

    // Deleted after the user confirms; "Não" keeps it.
    dialogos.respostas = {mrNo};
    l.ExcluiEvento(id);
    EXPECT_EQ(eventos().size(), 1u);
    dialogos.respostas = {mrYes};
    l.ExcluiEvento(id);
    EXPECT_TRUE(eventos().empty());
    EXPECT_EQ(textos(*l.Scheduler).find("Reunião"), std::string::npos);
}
