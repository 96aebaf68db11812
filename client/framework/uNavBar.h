// The right-hand options panel of the screens (the original's navigation
// bar): captioned groups ("Opções", "Exportações") of clickable items
// ("Gravar", "Sair", …) that can be shown, hidden, enabled and relabelled.
#pragma once
#include <QToolButton>
#include <QWidget>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace trandor::client {

class TNavBarItem : public QToolButton {
    Q_OBJECT
public:
    TNavBarItem(const QString& nome, const QString& caption, QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c);
    // Runs the item's action (what a click does).
    void Click() { click(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class TNavBarGroup : public QWidget {
    Q_OBJECT
public:
    TNavBarGroup(const QString& nome, const QString& caption, QWidget* parent = nullptr);
    // Links an item at the end of the group.
    void Link(TNavBarItem* item);
    // Links an item right after `anterior` (at the end when it is not in the group).
    void LinkApos(TNavBarItem* anterior, TNavBarItem* item);
    const std::vector<TNavBarItem*>& Itens() const { return itens_; }
    QString Caption() const;

private:
    QLabel* titulo_;
    QVBoxLayout* lay_;
    std::vector<TNavBarItem*> itens_;
};

class TNavBar : public QWidget {
    Q_OBJECT
public:
    explicit TNavBar(QWidget* parent = nullptr);
    TNavBarGroup* AddGroup(const QString& nome, const QString& caption);
    TNavBarItem* NovoItem(const QString& nome, const QString& caption);
    // Widens the panel to its longest caption (never below 150 pixels).
    void AjustaLargura();

private:
    QVBoxLayout* lay_;
};

} // namespace trandor::client
