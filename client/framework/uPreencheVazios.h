// What a register row picked in an editor (chosen in its lookup, or just
// registered from the lookup's "..." and "Incluir") brings into the editor's
// other fields: each field takes the row's value only where the clerk left it
// empty. A value an earlier pick brought in is not the clerk's, so the next
// pick replaces it (or takes it back when its row has none); what the clerk
// typed or chose stays.
#pragma once
#include <string>

class QLineEdit;

namespace trandor::client {

class TfFrComboDataset;
class TfFrEditCombo;

// A text field.
void PreencheSeVazio(QLineEdit* campo, const std::string& valor);
// A register lookup (country, municipality, ...): `chave` is the row's key.
void PreencheSeVazio(TfFrEditCombo* campo, const std::string& chave);
// A drop-down of items or federal units: the item shown as `caption`.
void PreencheSeVazioPorCaption(TfFrComboDataset* campo, const std::string& caption);

} // namespace trandor::client
