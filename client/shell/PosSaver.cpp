/*
 * Carries a form's geometry from one run to the next by filtering the form's own events: a show
 * made by the program reads the stored values, a close or hide writes them back. Both ways take
 * the file from arquivo() and the section from secao(), so a custom IniName or IniSection must be
 * set before the form is first shown.
 */
#include "client/shell/PosSaver.h"

#include <QEvent>
#include <QWidget>

#include "client/shell/uGlobais.h"
#include "common/IniFile.h"

namespace trandor::client {

TFormPosSaver::TFormPosSaver(QWidget* form) : QObject(form), form_(form)
{
    if (form_)
        form_->installEventFilter(this);
}

QString TFormPosSaver::IniPadrao()
{
    std::filesystem::path dir = ExeDiretorio.empty() ? std::filesystem::current_path() : ExeDiretorio;
    return QString::fromStdString((dir / "trandor-client.ini").string());
}

QString TFormPosSaver::arquivo()
{
    // Once worked out the name is kept, so a later change of ExeDiretorio does not move the file.
    if (IniName.isEmpty())
        IniName = IniPadrao();
    return IniName;
}

QString TFormPosSaver::secao() const
{
    // Dereferences form_, so Restore() and Save() test it first.
    return IniSection.isEmpty() ? form_->objectName() : IniSection;
}

void TFormPosSaver::Restore()
{
    if (!form_)
        return;
    try {
        IniFile ini(arquivo().toStdString(), false);
        std::string s = secao().toStdString();
        // Nothing stored yet: the form keeps its geometry.
        if (ini.ReadSection(s).empty())
            return;
        QRect g = form_->geometry();
        int top = ini.ReadInteger(s, "Top", g.top());
        int left = ini.ReadInteger(s, "Left", g.left());
        int width = ini.ReadInteger(s, "Width", g.width());
        int height = ini.ReadInteger(s, "Height", g.height());
        form_->setGeometry(left, top, width, height);
    } catch (...) {
        // An unreadable file leaves the form as designed.
    }
}

void TFormPosSaver::Save()
{
    if (!form_)
        return;
    try {
        IniFile ini(arquivo().toStdString(), false);
        std::string s = secao().toStdString();
        QRect g = form_->geometry();
        ini.WriteInteger(s, "Top", g.top());
        ini.WriteInteger(s, "Left", g.left());
        ini.WriteInteger(s, "Width", g.width());
        ini.WriteInteger(s, "Height", g.height());
        ini.UpdateFile();
    } catch (...) {
    }
}

bool TFormPosSaver::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == form_) {
        // Spontaneous events come from the window system, as when the user restores a minimised
        // window; they neither reload nor store.
        if (ev->type() == QEvent::Show && !ev->spontaneous())
            Restore();
        else if (ev->type() == QEvent::Close || (ev->type() == QEvent::Hide && !ev->spontaneous()))
            Save();
    }
    return QObject::eventFilter(obj, ev);
}

} // namespace trandor::client
