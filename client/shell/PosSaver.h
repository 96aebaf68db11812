// TFormPosSaver: remembers where the user left a form. When the form is
// shown it takes back its top, left, width and height from an INI file, and
// when it closes it stores them again. By default the file is
// "trandor-client.ini" in the home folder, one section per form named after
// the form's object name.
#pragma once
#include <QObject>
#include <QString>

class QWidget;

namespace trandor::client {

class TFormPosSaver : public QObject {
    Q_OBJECT
public:
    // Watches the form (its parent and owner); any other owner does nothing.
    explicit TFormPosSaver(QWidget* form);

    QString IniName;     // empty: the default file (stored here at first use)
    QString IniSection;  // empty: the form's object name

    void Restore();
    void Save();

    // The default file of every form of the client.
    static QString IniPadrao();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QWidget* form_ = nullptr;
    QString arquivo();
    QString secao() const;
};

} // namespace trandor::client
