/*
 * Shows a reminder window with the receivable and payable titles that AvisosTitulos returns for
 * each profile. MostraAvisosFinanceiros is the way in: it stops if the notice was dismissed,
 * otherwise creates or reuses one window, refills it and shows it when there is at least one row.
 * The checkbox in the window sets the dismissal flag that the next call tests.
 */
#include "client/finance/uForAviso_Financeiro.h"

#include "client/finance/uTitulos.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace trandor::client {

TfForAviso_Financeiro::TfForAviso_Financeiro(QWidget* parent) : QDialog(parent)
{
    setObjectName("Financeiro_Aviso");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel("Titulos a vencer nos proximos 30 dias", this));
    // Builds one titled group with its list; groups stack in call order. Columns are left to
    // CriaColunas.
    auto lista = [&](const char* grupo, const char* nome) {
        auto* g = new QGroupBox(grupo, this);
        auto* l = new QVBoxLayout(g);
        auto* v = new QTreeWidget(g);
        v->setObjectName(nome);
        v->setRootIsDecorated(false);
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        l->addWidget(v);
        lay->addWidget(g);
        return v;
    };
    lvItemsRec = lista("Titulos a Receber", "lvItemsRec");
    lvItemsPag = lista("Titulos a Pagar", "lvItemsPag");
    Cb_ExibeProxInicializacao = new QCheckBox("Exibir este quadro de avisos na proxima inicialização", this);
    Cb_ExibeProxInicializacao->setObjectName("Cb_ExibeProxInicializacao");
    lay->addWidget(Cb_ExibeProxInicializacao);
    // Qt emits clicked for a user's click but not for setChecked, so code may set the box without
    // dismissing the notice.
    connect(Cb_ExibeProxInicializacao, &QCheckBox::clicked, this, [this] {
        AvisoFinanceiroDispensado = true;
        hide();
    });
    resize(560, 480);
}

void TfForAviso_Financeiro::CriaColunas()
{
    // setHeaderLabels creates the four columns, so it precedes the widths and the hiding of the ID
    // column.
    for (auto [v, parte] : {std::pair{lvItemsRec, "Cliente"}, std::pair{lvItemsPag, "Fornecedor"}}) {
        v->clear();
        v->setHeaderLabels({"Data Vencimento", parte, "Valor", "ID"});
        v->setColumnWidth(0, 100);
        v->setColumnWidth(1, 290);
        v->setColumnWidth(2, 100);
        v->setColumnHidden(3, true);
    }
}

void TfForAviso_Financeiro::AbasteceListView()
{
    lvItemsRec->clear();
    lvItemsPag->clear();
    // A new QTreeWidget has one column, so the first fill creates the headings; clear() removes
    // rows only, and later fills skip this.
    if (lvItemsRec->columnCount() < 4 || lvItemsPag->columnCount() < 4) CriaColunas();
    auto enche = [](QTreeWidget* v, const TPerfilTitulos& p) {
        // Each item is owned by its tree, which deletes it on clear().
        for (const auto& a : AvisosTitulos(p))
            new QTreeWidgetItem(v, {QString::fromStdString(a.vencimento.formatBr()), QString::fromStdString(a.nome),
                                    QString::fromStdString(a.valor.format(2, ',')), QString::number(a.id)});
    };
    enche(lvItemsPag, PerfilTitulosPagar());
    enche(lvItemsRec, PerfilTitulosReceber());
    // Three receivables and two payables give "5 Lembretes Ativos"; with none the title stays as
    // it was.
    const int n = lvItemsRec->topLevelItemCount() + lvItemsPag->topLevelItemCount();
    if (n > 0) setWindowTitle(QString::number(n) + " Lembretes Ativos");
}

TfForAviso_Financeiro* MostraAvisosFinanceiros()
{
    // QPointer turns null if the window is destroyed, so the next call creates another.
    static QPointer<TfForAviso_Financeiro> janela;
    if (AvisoFinanceiroDispensado) return nullptr;
    try {
        if (!janela) janela = new TfForAviso_Financeiro;
        janela->AbasteceListView();
        if (janela->lvItemsRec->topLevelItemCount() + janela->lvItemsPag->topLevelItemCount() > 0) {
            // Changing a window flag hides the widget in Qt, so show() has to come afterwards.
            janela->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            janela->show();
            janela->raise();
        }
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // May be null if construction failed, and non-null for a window that was not shown because it
    // had no rows.
    return janela;
}

} // namespace trandor::client
