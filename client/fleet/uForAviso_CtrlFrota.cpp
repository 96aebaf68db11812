/*
 * Collects the fleet reminders that are due, lists them in a window kept on top, and sends
 * dismissals and snoozes to the server. AvisosFrota walks a table of kinds, asks the data module
 * of each for its rows and filters them with the small test functions. AbasteceListView turns the
 * result into list rows that carry the record id in a hidden column and the module stem as item
 * data. The button handlers read those two values back for DispensaAvisoFrota. After a single
 * reminder is handled the list is fetched again, so it shows what the server holds.
 */
#include "client/fleet/uForAviso_CtrlFrota.h"

#include "client/fleet/uCustoFrota.h"
#include "common/DateTime.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/PosSaver.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <sstream>

namespace trandor::client {

// The "S" mark wins over any snooze. A null or zero moment means no snooze, and the moment itself
// still counts as snoozed: with a reminder at serial 45000.5 the notice is hidden at 45000.5 and
// shows from any later time.
bool AvisoDispensado(const std::string& dispensaAviso, const DateTime* lembrete, const DateTime& agora)
{
    if (dispensaAviso == "S") return true;
    // snoozed: hidden until the moment has passed
    return lembrete && lembrete->serial() > 0 && !(agora.serial() > lembrete->serial());
}

// There is no lower bound, so dates already past qualify too. With today at serial 45000, 45005
// gives 5 and passes, 45006 gives 6 and fails, and 44970 gives -30 and passes.
bool AvisoPorData(const Date& data, const Date& hoje) { return data.serial() - hoje.serial() <= 5; }

// Both sides of the mark count and the limit is inclusive: mark 50000 with limit 500 matches
// readings from 49500 to 50500.
bool AvisoPorKm(int marca, int kmAtual, int limite) { return std::abs(marca - kmAtual) <= limite; }

namespace {

// One row of the kind table: the module to ask, the columns to read and the wording. limiteKm also
// decides how the marca column is read, as a date when it is 0 and as an integer otherwise.
struct TTipoAviso {
    const char* stem;
    const char* tipo;
    int imagem;
    const char* chave;
    const char* marca;       // date or odometer mark
    const char* descricao;   // vehicle text after the plate
    int limiteKm;            // 0: a date reminder
    const char* prefixo;     // odometer reminders
};

// Row order is the order of the reminders in the window. The stem finds the data module and
// completes the server class name, so it cannot be reworded freely as the displayed tipo can.
const TTipoAviso kTipos[] = {
    {"Seguro", "Seguro", 95, "VEIC_SEGUROS_ID", "VIGENCIA_FIM", "VEIC_DESC", 0, ""},
    {"Multas", "Multa", 96, "VEIC_MULTAS_ID", "DATA_VENCIMENTO", "VEICULO", 0, ""},
    {"TrocaOleo", "Troca de Óleo", 99, "VEIC_OLEO_ID", "KM_PROX_TROCA", "VEICULO", 500, "Trocar com "},
    {"Revisao", "Revisão", 100, "VEIC_REVISAO_ID", "KM_PROX_REVISAO", "VEICULO", 1000, "Próxima Revisão com "},
};

// A missing column reads as empty text, so a list without DISPENSA_AVISO has no row dismissed for
// good.
std::string texto(platform::dataset::Dataset& t, const char* campo)
{
    auto* f = t.findField(campo);
    return f ? f->asString() : std::string();
}

} // namespace

std::vector<TAvisoFrota> AvisosFrota(const DateTime& agora)
{
    std::vector<TAvisoFrota> r;
    for (const auto& k : kTipos) {
        auto& dm = DmFrota(k.stem);
        if (!dm.Consultar(0)) continue;   // that kind's failure was shown; the others still run
        auto& l = dm.Lista();
        if (!l.active() || l.isEmpty() || !l.findField(k.chave)) continue;
        for (l.first(); !l.eof(); l.next()) {
            std::optional<DateTime> lembrete;
            if (auto* f = l.findField("DATA_LEMBRETE"); f && !f->isNull()) lembrete = f->asDateTime();
            // Tested first, so ApuraKm is called only for rows that are neither dismissed nor
            // snoozed.
            if (AvisoDispensado(texto(l, "DISPENSA_AVISO"), lembrete ? &*lembrete : nullptr, agora)) continue;
            // The values are positional and must follow the field order of TAvisoFrota; veiculo
            // and mensagem start empty and are filled below.
            TAvisoFrota a{k.stem, QString::fromUtf8(k.tipo), k.imagem, {}, {}, static_cast<int>(l.fieldByName(k.chave).asInteger())};
            a.veiculo = QString::fromStdString(texto(l, "VEIC_PLACA") + " - " + texto(l, k.descricao));
            if (k.limiteKm == 0) {
                const Date d = l.fieldByName(k.marca).asDate();
                if (!AvisoPorData(d, agora.date)) continue;
                a.mensagem = QString::fromStdString("Vencimento em:" + d.formatBr());
            } else {
                const int marca = static_cast<int>(l.fieldByName(k.marca).asInteger());
                const int atual = ApuraKm(static_cast<int>(l.fieldByName("VEICULOSASSOC_ID").asInteger()));
                if (!AvisoPorKm(marca, atual, k.limiteKm)) continue;
                // An oil mark of 50000 with a reading of 49600 gives "Trocar com 50000 KM - Km
                // atual :49600".
                a.mensagem = QString::fromUtf8(k.prefixo) +
                             QString::fromStdString(std::to_string(marca) + " KM - Km atual :" + std::to_string(atual));
            }
            r.push_back(std::move(a));
        }
    }
    return r;
}

bool DispensaAvisoFrota(const std::string& stem, int id, bool adiamento, const DateTime& lembrete)
{
    try {
        std::ostringstream serial;
        // The stream's default of six significant digits would turn 45123.54321 into 45123.5 and
        // lose about an hour. Ten digits leave five decimals for such a serial, which is a step of
        // just under one second.
        serial.precision(10);
        serial << lembrete.serial();
        auto r = TProxyServidor("TfSM" + stem).Chama("DispensaAviso",
                                                     {std::to_string(id), serial.str(), adiamento ? "true" : "false"});
        return RespostaBooleana(r);
    } catch (...) {
        // The exception ends here and becomes false, so one refused record does not stop the loop
        // in DispensarTodos.
        TrataErro("Não foi possível editar este registro.", std::current_exception());
        return false;
    }
}

TfForAviso_CtrlFrota::TfForAviso_CtrlFrota(QWidget* parent) : QDialog(parent)
{
    setObjectName("fForAviso_CtrlFrota");
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(620, 360);
    new TFormPosSaver(this);   // where the user left it
    auto* lay = new QVBoxLayout(this);
    lbEventCaption = new QLabel(this);
    lbEventCaption->setAlignment(Qt::AlignCenter);
    auto fonte = lbEventCaption->font();
    fonte.setBold(true);
    lbEventCaption->setFont(fonte);
    lbEventSubItem = new QLabel(this);
    lbEventSubItem->setAlignment(Qt::AlignCenter);
    lay->addWidget(lbEventCaption);
    lay->addWidget(lbEventSubItem);
    lvItems = new QTreeWidget(this);
    lvItems->setObjectName("lvItems");
    lvItems->setRootIsDecorated(false);
    lvItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvItems->setHeaderLabels({"Tipo", "Veiculo", "Mensagem", "ID"});
    lvItems->setColumnWidth(0, 100);
    lvItems->setColumnWidth(1, 180);
    lvItems->setColumnWidth(2, 290);
    // The record id travels in this hidden column; chave() reads it back from index 3, so moving
    // the column means changing both places.
    lvItems->setColumnHidden(3, true);
    lay->addWidget(lvItems, 1);
    auto* botoes = new QHBoxLayout;
    btnDismiss = new QPushButton("&Dispensar", this);
    btnDismissAll = new QPushButton("Dispensar &Todos", this);
    cbSnoozeTime = new QComboBox(this);
    // Entries are added in the order of Adiamentos(), because AdiarAviso uses the combo index
    // directly as an index into that list.
    for (const auto& a : Adiamentos()) cbSnoozeTime->addItem(QString::fromUtf8(a.caption));
    cbSnoozeTime->setCurrentIndex(0);
    btnSnooze = new QPushButton("&Adiar", this);
    btnSnooze->setDefault(true);
    botoes->addWidget(btnDismiss);
    botoes->addWidget(btnDismissAll);
    botoes->addStretch(1);
    botoes->addWidget(cbSnoozeTime);
    botoes->addWidget(btnSnooze);
    lay->addLayout(botoes);
    Cb_ExibeProxInicializacao = new QCheckBox("Exibir este quadro de avisos na proxima inicialização", this);
    lay->addWidget(Cb_ExibeProxInicializacao);

    connect(btnDismiss, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { DispensarAviso(); }); });
    connect(btnDismissAll, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { DispensarTodos(); }); });
    connect(btnSnooze, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { AdiarAviso(); }); });
    connect(Cb_ExibeProxInicializacao, &QCheckBox::clicked, this, [this] { OcultarAvisos(); });
    connect(lvItems, &QTreeWidget::itemSelectionChanged, this, [this] { AtualizaSelecao(); });
    // No signal has fired yet, so this first call puts the buttons in their disabled state for the
    // empty list.
    AtualizaSelecao();
}

void TfForAviso_CtrlFrota::AbasteceListView()
{
    // clear() deletes the items, so a row pointer obtained earlier must not be used after this
    // point.
    lvItems->clear();
    itens_ = AvisosFrota(DateTime::now());
    for (const auto& a : itens_) {
        auto* it = new QTreeWidgetItem(lvItems, {a.tipo, a.veiculo, a.mensagem, QString::number(a.id)});
        // The stem is kept apart from the visible text because the two differ: the row shows
        // "Multa" while the module is "Multas".
        it->setData(0, Qt::UserRole, QString::fromStdString(a.stem));
    }
    if (lvItems->topLevelItemCount() > 0) {
        setWindowTitle(QString::number(lvItems->topLevelItemCount()) + " Lembretes Ativos");
        lvItems->topLevelItem(0)->setSelected(true);
    }
    // With no rows nothing gets selected above, so the buttons and labels are brought up to date
    // by this direct call.
    AtualizaSelecao();
}

namespace {
// The list allows several selected rows, but only the topmost selected one is returned, so
// Dispensar and Adiar act on one reminder per click.
QTreeWidgetItem* primeiroSelecionado(QTreeWidget* lv)
{
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->isSelected()) return lv->topLevelItem(i);
    return nullptr;
}
int chave(QTreeWidgetItem* it) { return it->text(3).toInt(); }   // 0 when not a number
std::string tipo(QTreeWidgetItem* it) { return it->data(0, Qt::UserRole).toString().toStdString(); }
} // namespace

void TfForAviso_CtrlFrota::depoisDeUm()
{
    AbasteceListView();
    if (lvItems->topLevelItemCount() == 0) close();
}

void TfForAviso_CtrlFrota::DispensarAviso()
{
    if (MensagemConfirmacao("Este aviso não estará mais disponivel.\nDeseja continuar com o processo?",
                            mbSim | mbNao, 0, mrNo) != mrYes)
        return;
    auto* it = primeiroSelecionado(lvItems);
    if (!it) return;
    DispensaAvisoFrota(tipo(it), chave(it), false, DateTime{});
    // The row must go before depoisDeUm, whose refill deletes all the items; deleting it
    // afterwards would free it twice.
    delete it;
    depoisDeUm();
}

void TfForAviso_CtrlFrota::DispensarTodos()
{
    if (MensagemConfirmacao("Estes avisos não estarão mais disponiveis.\nDeseja continuar com o processo?",
                            mbSim | mbNao, 0, mrNo) != mrYes)
        return;
    try {
        // Rows stay in the list during the loop, so the index remains valid; the selection plays
        // no part here.
        for (int i = 0; i < lvItems->topLevelItemCount(); ++i) {
            auto* it = lvItems->topLevelItem(i);
            DispensaAvisoFrota(tipo(it), chave(it), false, DateTime{});
        }
    } catch (...) {
        close();
        throw;
    }
    close();
}

void TfForAviso_CtrlFrota::AdiarAviso()
{
    auto* it = primeiroSelecionado(lvItems);
    if (!it) return;
    const int i = std::max(0, cbSnoozeTime->currentIndex());
    // A serial counts days, so the seconds are divided by 86400: a delay of 3600 seconds adds
    // about 0.0417.
    const DateTime fim = DateTime::fromSerial(DateTime::now().serial() + Adiamentos()[i].segundos / 86400.0);
    DispensaAvisoFrota(tipo(it), chave(it), true, fim);
    delete it;
    depoisDeUm();
}

void TfForAviso_CtrlFrota::OcultarAvisos()
{
    AvisoFrotaDispensado = true;
    close();
}

void TfForAviso_CtrlFrota::AtualizaSelecao()
{
    const auto sel = lvItems->selectedItems();
    if (auto* c = lvItems->currentItem()) lvItems->scrollToItem(c);
    btnDismiss->setEnabled(!sel.isEmpty());
    btnSnooze->setEnabled(!sel.isEmpty());
    cbSnoozeTime->setEnabled(!sel.isEmpty());
    btnDismissAll->setEnabled(lvItems->topLevelItemCount() > 0);
    // The heading describes a reminder only when exactly one row is selected; none or several
    // leave both labels blank.
    if (sel.size() == 1) {
        lbEventCaption->setText(sel[0]->text(0) + " - " + sel[0]->text(1));
        lbEventSubItem->setText(sel[0]->text(2));
    } else {
        lbEventCaption->clear();
        lbEventSubItem->clear();
    }
}

TfForAviso_CtrlFrota* CtrlFrota_Aviso()
{
    // QPointer turns null when the window is destroyed, so the next call makes a new one instead
    // of returning a dangling pointer.
    static QPointer<TfForAviso_CtrlFrota> janela;
    if (!janela) janela = new TfForAviso_CtrlFrota;
    return janela;
}

void ExibeAvisosControleFrota()
{
    auto* w = CtrlFrota_Aviso();
    w->AbasteceListView();
    if (w->lvItems->topLevelItemCount() > 0) w->show();
}

} // namespace trandor::client
