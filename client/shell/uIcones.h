// The program's icons: one per command, shipped inside the program (from the
// Adwaita theme, see icones/COPYING-Adwaita), so the screens look the same on
// every desktop whatever icon theme it has.
#pragma once
#include <QIcon>
#include <QString>

namespace trandor::client {

// The icon of that name ("document-save", "list-add", …); an empty icon when
// the program does not ship it.
QIcon IconeDoSistema(const QString& nome);

// The icon of a command of the main window by its action ("ActListClientes");
// every report shares the report icon; empty for an unknown action.
QIcon IconeDoComando(const QString& acao);

// The icon of an options-panel item by the item's name ("nbiGravar" ->
// "document-save"); empty for items without one.
QIcon IconeDoItem(const QString& nomeItem);

} // namespace trandor::client
