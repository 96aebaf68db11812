// TfForAviso_Financeiro: the finance reminder window: the open receivables
// and payables due within the next 30 days side by side, captioned with how
// many there are; its check box hides it for the rest of the run.
#pragma once
#include <QDialog>

class QCheckBox;
class QTreeWidget;

namespace trandor::client {

class TfForAviso_Financeiro : public QDialog {
    Q_OBJECT
public:
    explicit TfForAviso_Financeiro(QWidget* parent = nullptr);
    QTreeWidget *lvItemsRec = nullptr, *lvItemsPag = nullptr;
    QCheckBox* Cb_ExibeProxInicializacao = nullptr;

    // Fills both lists (payables first) and captions the window with the count.
    void AbasteceListView();
    void CriaColunas();
};

// Shows the reminder window (made once, kept hidden between showings) unless
// its check box dismissed it for this run (AvisoFinanceiroDispensado of the
// shell); the window, or null when it was not shown. The shell's
// ExibeAvisos_Financeiro runs it.
TfForAviso_Financeiro* MostraAvisosFinanceiros();

} // namespace trandor::client
