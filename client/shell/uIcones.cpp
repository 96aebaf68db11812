#include "client/shell/uIcones.h"

#include <QFile>
#include <QHash>

namespace trandor::client {

QIcon IconeDoSistema(const QString& nome)
{
    const QString arquivo = QStringLiteral(":/icones/%1.png").arg(nome);
    if (!QFile::exists(arquivo)) return {};
    return QIcon(arquivo);
}

QIcon IconeDoItem(const QString& nomeItem)
{
    static const QHash<QString, QString> icones = {
        {"nbiSelec", "emblem-default"},        {"nbiInc", "list-add"},
        {"nbiIncDup", "edit-copy"},            {"nbiEdit", "document-properties"},
        {"nbiDel", "edit-delete"},             {"nbiSair", "application-exit"},
        {"nbiGravar", "document-save"},        {"nbiExpTxt", "text-x-generic"},
        {"nbiExpXls", "x-office-spreadsheet"}, {"nbiExpXlsx", "x-office-spreadsheet"},
        {"nbiExpXml", "text-x-generic-template"}, {"nbiExpHtml", "text-html"},
        {"nbiRelList", "document-print"},
    };
    auto it = icones.find(nomeItem);
    return it == icones.end() ? QIcon() : IconeDoSistema(*it);
}

} // namespace trandor::client
