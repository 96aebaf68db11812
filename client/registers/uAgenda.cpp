#include "client/registers/uAgenda.h"

#include "client/framework/uFrEditCombo.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace trandor::client {

namespace pd = platform::dataset;

namespace {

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

QDateTime ParaQt(const DateTime& d)
{
    return QDateTime(QDate(d.date.year, d.date.month, d.date.day), QTime(d.time.hour, d.time.minute, d.time.second));
}

DateTime DeQt(const QDateTime& q)
{
    DateTime d;
    d.date = Date{q.date().year(), q.date().month(), q.date().day()};
    d.time = Time{q.time().hour(), q.time().minute(), q.time().second(), 0};
    return d;
}

struct TEvento {
    int id = 0;
    QDateTime inicio, fim;
    QString descricao, local;
};

std::vector<TEvento> Eventos()
{
    std::vector<TEvento> r;
    pd::Dataset& t = DmAgenda().Lista();
    if (!t.active()) return r;
    for (t.first(); !t.eof(); t.next()) {
        auto* id = t.findField("AGENDA_EVENTOS_ID");
        if (!id || id->isNull() || id->asInteger() <= 0) continue;   // the empty answer
        TEvento e;
        e.id = static_cast<int>(id->asInteger());
        e.inicio = ParaQt(t.fieldByName("INICIO").asDateTime());
        e.fim = ParaQt(t.fieldByName("FIM").asDateTime());
        if (e.fim < e.inicio) e.fim = e.inicio;
        e.descricao = QString::fromStdString(t.fieldByName("DESCRICAO").asString());
        if (auto* l = t.findField("LOCAL")) e.local = QString::fromStdString(l->asString());
        r.push_back(std::move(e));
    }
    std::sort(r.begin(), r.end(), [](const TEvento& a, const TEvento& b) { return a.inicio < b.inicio; });
    return r;
}

QString Legenda(const TEvento& e, bool comHora)
{
    QString s = comHora ? e.inicio.toString("HH:mm") + "–" + e.fim.toString("HH:mm") + " " : QString();
    s += e.descricao;
    if (!e.local.isEmpty()) s += " (" + e.local + ")";
    return s;
}

} // namespace

TfDmCadastro& DmAgenda() { return DmCadastro(Declaracao()); }

std::function<QDate()> TfForListAgenda::DataHoje = [] { return QDate::currentDate(); };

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
    edLembrete = new QSpinBox;
    edLembrete->setObjectName("edLembrete");
    edLembrete->setRange(0, 60 * 24 * 14);
    edLembrete->setSuffix(" min");
    memoMensagem = new QPlainTextEdit;
    memoMensagem->setObjectName("memoMensagem");
    Fr_PessoaContato = new TfFrEditCombo;
    Fr_PessoaContato->setObjectName("Fr_PessoaContato");
    AdicionaEditor("Assunto", edAssunto);
    AdicionaEditor("Local", edLocal);
    AdicionaEditor("Início", edInicio);
    AdicionaEditor("Término", edFim);
    AdicionaEditor("Lembrete", edLembrete);
    AdicionaEditor("Clientes", Fr_PessoaContato);
    AdicionaEditor("Mensagem", memoMensagem);
    try {
        Fr_PessoaContato->Listar_Clientes();
    } catch (const std::exception& e) {
        MensagemErro(std::string("Dados não podem ser carregados\r\n") + e.what());
    }
    Criado();
}

void TfForEditAgenda::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle("Evento");
}

void TfForEditAgenda::Novo(const QDateTime& inicio)
{
    TfForEditPadrao::Incluir();
    DmAgenda().Incluir();
    edInicio->setDateTime(inicio);
    edFim->setDateTime(inicio.addSecs(3600));
}

void TfForEditAgenda::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    auto& dm = DmAgenda();
    dm.Modificar(AID);
    if (!dm.DB_Editando()) return FalhouPreparacao();
    Carregar(AID);
}

void TfForEditAgenda::Carregar(int AID)
{
    TfForEditPadrao::Carregar(AID);
    try {
        auto& t = *DmAgenda().FDMemTable;
        edAssunto->setText(QString::fromStdString(t.fieldByName("DESCRICAO").asString()));
        if (auto* f = t.findField("LOCAL")) edLocal->setText(QString::fromStdString(f->asString()));
        edInicio->setDateTime(ParaQt(t.fieldByName("INICIO").asDateTime()));
        edFim->setDateTime(ParaQt(t.fieldByName("FIM").asDateTime()));
        if (auto* f = t.findField("MIN_ANTES_LEMBRETE")) edLembrete->setValue(static_cast<int>(f->asInteger()));
        if (auto* f = t.findField("MENSAGEM")) memoMensagem->setPlainText(QString::fromStdString(f->asString()));
        if (auto* f = t.findField("CLIENTES_ID"); f && !f->isNull())
            Fr_PessoaContato->SetValor(std::to_string(f->asInteger()));
    } catch (const std::exception& e) {
        MensagemErro(std::string("Dados não podem ser carregados\r\n") + e.what());
    }
}

void TfForEditAgenda::Gravar()
{
    if (edFim->dateTime() < edInicio->dateTime()) {
        MensagemErro("O término do evento é anterior ao início.");
        edFim->setFocus();
        return;
    }
    auto& dm = DmAgenda();
    auto& t = *dm.FDMemTable;
    try {
        if (t.state() == pd::State::Browse) t.edit();
        auto texto = [&](const char* n, const QString& v) {
            if (auto* f = t.findField(n)) f->setString(v.toStdString());
        };
        texto("DESCRICAO", edAssunto->text());
        texto("LOCAL", edLocal->text());
        texto("MENSAGEM", memoMensagem->toPlainText());
        t.fieldByName("INICIO").setDateTime(DeQt(edInicio->dateTime()));
        t.fieldByName("FIM").setDateTime(DeQt(edFim->dateTime()));
        if (auto* f = t.findField("MIN_ANTES_LEMBRETE")) f->setInteger(edLembrete->value());
        t.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
        if (auto* f = t.findField("CLIENTES_ID")) {
            const int cliente = Fr_PessoaContato->GetValorToInteger();
            if (cliente > 0) f->setInteger(cliente);
        }
        t.post();
    } catch (const std::exception& e) {
        MensagemErro(std::string("Dados não podem ser gravados\r\n") + e.what());
        return;
    }
    if (!dm.Gravar()) {
        if (!dm.UltimaFalhaAvisada) MensagemErro("Não foi possivel gravar dados");
        t.edit();
        return;   // stays open with what was typed
    }
    Fechar();
}

void TfForEditAgenda::On_Close()
{
    auto& dm = DmAgenda();
    if (dm.DB_Incluindo() || dm.DB_Editando()) dm.Cancelar();
    TfForEditPadrao::On_Close();
}

// ---------------------------------------------------------------- list

TfForListAgenda::TfForListAgenda(QWidget* parent) : TfForPnOpcoes(parent)
{
    setObjectName("fForListAgenda");
    setWindowTitle("Agenda de Eventos");
    Scheduler = new QTableWidget(this);
    Scheduler->setObjectName("Scheduler");
    Scheduler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Scheduler->setSelectionMode(QAbstractItemView::SingleSelection);
    Scheduler->setWordWrap(true);
    Scheduler->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Scheduler->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Scheduler->verticalHeader()->hide();
    LayoutControlGroup_Root->addWidget(Scheduler, 1);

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
    connect(Scheduler, &QTableWidget::cellDoubleClicked, this, [this](int l, int c) {
        ExecutaProtegido([&] {
            if (const int id = EventoDaCelula(l, c)) EditaEvento(id);
        }, "Erro inesperado. Contate a Quorvel Sistemas");
    });
    NavBar->AjustaLargura();
    resize(1000, 620);
    AnchorDate = DataHoje();
    Consultar();
}

void TfForListAgenda::Consultar()
{
    if (!DmAgenda().Consultar(EmpresaId)) MensagemErro("Não foi possível carregar os dados da empresa.");
    Desenha();
}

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

void TfForListAgenda::MudaVisao(TVisaoAgenda v)
{
    // The day the user chose stays in view; the month view opens on its month.
    if (auto* c = Scheduler->currentItem(); c && c->data(Qt::UserRole + 1).toDate().isValid())
        AnchorDate = c->data(Qt::UserRole + 1).toDate();
    Visao = v;
    if (v != TVisaoAgenda::Mensal) AnchorDate = AnchorDate.isValid() ? AnchorDate : DataHoje();
    Desenha();
}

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

void TfForListAgenda::Hoje()
{
    AnchorDate = DataHoje();
    Visao = TVisaoAgenda::Diaria;
    Desenha();
}

int TfForListAgenda::EventoDaCelula(int linha, int coluna) const
{
    auto* i = Scheduler->item(linha, coluna);
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

void TfForListAgenda::Desenha()
{
    const auto eventos = Eventos();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    Scheduler->clear();
    const QDate ini = Inicio(), fim = Fim();
    auto doDia = [&](const QDate& d) {
        std::vector<const TEvento*> r;
        for (const auto& e : eventos)
            if (e.inicio.date() <= d && e.fim.date() >= d) r.push_back(&e);
        return r;
    };
    auto celula = [&](const QString& texto, int id, const QDate& dia) {
        auto* i = new QTableWidgetItem(texto);
        i->setData(Qt::UserRole, id);
        i->setData(Qt::UserRole + 1, dia);
        i->setTextAlignment(Qt::AlignTop | Qt::AlignLeft);
        if (dia == DataHoje()) i->setBackground(QColor(255, 250, 220));
        return i;
    };
    if (Visao == TVisaoAgenda::Mensal) {
        // Weeks from Sunday: each cell holds the day and its events.
        const QDate primeiro = ini.addDays(-(ini.dayOfWeek() % 7));
        const int semanas = static_cast<int>((primeiro.daysTo(fim) / 7) + 1);
        Scheduler->setColumnCount(7);
        Scheduler->setRowCount(semanas);
        QStringList dias;
        for (int c = 0; c < 7; ++c) dias << br.dayName(c == 0 ? 7 : c, QLocale::LongFormat);
        Scheduler->setHorizontalHeaderLabels(dias);
        for (int s = 0; s < semanas; ++s)
            for (int c = 0; c < 7; ++c) {
                const QDate d = primeiro.addDays(s * 7 + c);
                QString texto = QString::number(d.day());
                int id = 0;
                for (const auto* e : doDia(d)) {
                    texto += "\n" + Legenda(*e, true);
                    if (!id) id = e->id;
                }
                auto* i = celula(texto, id, d);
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
            for (const auto& e : eventos)
                if (e.inicio.date().year() == d.year() && e.inicio.date().month() == m) ++n;
            Scheduler->setItem(m - 1, 0, celula(br.standaloneMonthName(m) + " " + QString::number(d.year()), 0, d));
            Scheduler->setItem(m - 1, 1, celula(n == 0 ? QString() : QString::number(n) + (n == 1 ? " evento" : " eventos"), 0, d));
        }
    } else {
        // Days side by side, one row per event of the busiest day.
        const int dias = static_cast<int>(ini.daysTo(fim)) + 1;
        Scheduler->setColumnCount(dias);
        QStringList cab;
        size_t linhas = 1;
        for (int c = 0; c < dias; ++c) {
            const QDate d = ini.addDays(c);
            cab << br.dayName(d.dayOfWeek(), QLocale::LongFormat) + " " + d.toString("dd/MM/yyyy");
            linhas = std::max(linhas, doDia(d).size());
        }
        Scheduler->setRowCount(static_cast<int>(linhas));
        Scheduler->setHorizontalHeaderLabels(cab);
        for (int c = 0; c < dias; ++c) {
            const QDate d = ini.addDays(c);
            const auto l = doDia(d);
            for (size_t r = 0; r < linhas; ++r)
                Scheduler->setItem(static_cast<int>(r), c,
                                   r < l.size() ? celula(Legenda(*l[r], true), l[r]->id, d) : celula({}, 0, d));
        }
    }
    // The month fills the screen; the other views grow with their events.
    Scheduler->verticalHeader()->setSectionResizeMode(Visao == TVisaoAgenda::Mensal ? QHeaderView::Stretch
                                                                                    : QHeaderView::ResizeToContents);
}

void TfForListAgenda::NovoEvento()
{
    QDate dia = AnchorDate;
    if (auto* c = Scheduler->currentItem(); c && c->data(Qt::UserRole + 1).toDate().isValid())
        dia = c->data(Qt::UserRole + 1).toDate();
    TfForEditAgenda f;
    f.Novo(QDateTime(dia, QTime(QTime::currentTime().hour(), 0)).addSecs(3600));
    Dialogos().ExibeModal(f);
    Consultar();
}

void TfForListAgenda::EditaEvento(int id)
{
    TfForEditAgenda f;
    f.Modificar(id);
    if (!f.PreparadoParaEdicao()) return;
    Dialogos().ExibeModal(f);
    Consultar();
}

void TfForListAgenda::ExcluiEvento(int id)
{
    if (id <= 0) return;
    if (MensagemConfirmacao("Deseja excluir o evento?", mbSim | mbNao, 0, mrNo) != mrYes) return;
    if (!DmAgenda().Excluir(id)) MensagemErro("Não foi possível excluir o evento.");
    Consultar();
}

void TfForListAgenda::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete) {
        if (auto* c = Scheduler->currentItem()) ExcluiEvento(c->data(Qt::UserRole).toInt());
        return;
    }
    TfForPnOpcoes::keyPressEvent(e);
}

void AbreAgenda()
{
    try {
        TfForListAgenda f;
        Dialogos().ExibeModal(f);
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

} // namespace trandor::client
