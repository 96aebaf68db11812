// Check digits of CNPJ and CPF numbers and the key helpers of their editors.
#pragma once
#include <string>

class QKeyEvent;
class QWidget;

namespace trandor::client {

// True for a valid CNPJ (14 digits, not all equal, both check digits right);
// with `exibeMsg` an invalid number shows "CNPJ inválido ou incompleto".
bool ValidaCNPJ(const std::string& cnpj, bool exibeMsg);
// The same for CPF (the first "-" is removed before checking), "CPF inválido ou incompleto".
bool ValidaCPF(const std::string& cpf, bool exibeMsg);
// Key filter of the document and phone mask editors: a "0" typed in the
// first three positions is dropped (true: the key is discarded).
bool IgnoraZeroInicial(QWidget* Sender, const QKeyEvent* Key);
// On Enter with a non-empty number that fails its check, the focus goes back
// to the editor; true when the number was refused.
bool ValidaCNPJEnter(QWidget* Sender, int Key, const std::string& texto, bool exibeMsg);
bool ValidaCPFEnter(QWidget* Sender, int Key, const std::string& texto, bool exibeMsg);

} // namespace trandor::client
