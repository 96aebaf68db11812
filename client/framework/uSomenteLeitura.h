// A screen opened read-only takes no typing in any of its fields: texts,
// numbers, dates, choices, ticks and the lookups' buttons. The options
// panel, the detail lists (their own permission greys their changes and
// leaves "Visualizar") and the tabs keep their rules.
#pragma once

class QWidget;

namespace trandor::client {

// Locks the fields of `tela` while `travar`; otherwise puts back the fields
// this locked (those read-only or off of their own stay so).
void SomenteLeitura(QWidget& tela, bool travar);

} // namespace trandor::client
