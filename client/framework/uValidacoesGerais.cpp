/*
 * Recomputes the two check digits of a CNPJ or CPF from the characters before them and compares
 * them with the ones typed. Both checks first refuse a wrong length and a number made of one
 * repeated digit. The two Enter handlers share one helper that takes the check as a function
 * pointer, so they differ only in which check runs and which message it can show.
 */
#include "client/framework/uValidacoesGerais.h"

#include "client/shell/uTrataErros.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace trandor::client {

namespace {
// A number such as eleven times "1" can satisfy the check-digit sums, so the sums alone would
// accept it.
bool todosIguais(const std::string& s)
{
    return !s.empty() && s.find_first_not_of(s[0]) == std::string::npos && s[0] >= '0' && s[0] <= '9';
}
} // namespace

bool ValidaCNPJ(const std::string& cnpj, bool exibeMsg)
{
    // 14 digits, or the alphanumeric CNPJ: 12 upper-case letters or digits and
    // 2 check digits, each character valued at its code minus 48.
    bool ok = [&] {
        if (cnpj.size() != 14 || todosIguais(cnpj)) return false;
        for (size_t i = 0; i < cnpj.size(); ++i) {
            const char c = cnpj[i];
            const bool digito = c >= '0' && c <= '9';
            if (!digito && (i >= 12 || c < 'A' || c > 'Z')) return false;
        }
        // Weights run 2 to 9 from the right and then start again at 2. A sum of 102 leaves 3
        // modulo 11 and gives 8; a remainder of 0 or 1 gives 0. The second call includes the first
        // check digit, so both must match.
        auto digito = [&](int n) {
            int soma = 0, peso = 2;
            for (int i = n - 1; i >= 0; --i) {
                soma += (cnpj[i] - '0') * peso;
                peso = peso == 9 ? 2 : peso + 1;
            }
            int r = soma % 11;
            return r < 2 ? 0 : 11 - r;
        };
        return cnpj[12] - '0' == digito(12) && cnpj[13] - '0' == digito(13);
    }();
    if (!ok && exibeMsg) MensagemInformacao("CNPJ inválido ou incompleto");
    return ok;
}

bool ValidaCPF(const std::string& cpfOriginal, bool exibeMsg)
{
    std::string cpf = cpfOriginal;
    if (auto p = cpf.find('-'); p != std::string::npos) cpf.erase(p, 1);
    bool ok = [&] {
        if (cpf.size() != 11 || todosIguais(cpf)) return false;
        auto d = [&](int i) { return cpf[i] >= '0' && cpf[i] <= '9' ? cpf[i] - '0' : 0; };
        int s = 0;
        for (int i = 1; i <= 9; ++i) s += i * d(i - 1);
        int d1 = s % 11;
        if (d1 == 10) d1 = 0;
        // The second sum uses the computed first digit, not the typed one, with weights 11 down to
        // 2.
        int s2 = 0;
        for (int j = 0; j < 10; ++j) s2 += (j < 9 ? d(j) : d1) * (11 - j);
        // A sum that leaves 3 gives 30 % 11 = 8, the same as 11 - 3.
        int d2 = (s2 * 10) % 11;
        if (d2 == 10) d2 = 0;
        return cpf.substr(9, 2) == std::to_string(d1) + std::to_string(d2);
    }();
    if (!ok && exibeMsg) MensagemInformacao("CPF inválido ou incompleto");
    return ok;
}

bool IgnoraZeroInicial(QWidget* Sender, const QKeyEvent* Key)
{
    auto* e = qobject_cast<QLineEdit*>(Sender);
    return e && Key && e->cursorPosition() <= 3 && Key->text() == "0";
}

namespace {
// Returns true only for a refused number. Other keys and an empty text pass, so the user can leave
// a blank field. Key code 13 is the plain carriage return, accepted beside Qt's two Enter keys.
bool enter(QWidget* Sender, int Key, const std::string& texto, bool (*valida)(const std::string&, bool), bool exibeMsg)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter && Key != 13) return false;
    if (texto.empty() || valida(texto, exibeMsg)) return false;
    if (Sender) Sender->setFocus();
    return true;
}
} // namespace

bool ValidaCNPJEnter(QWidget* Sender, int Key, const std::string& texto, bool exibeMsg)
{
    return enter(Sender, Key, texto, ValidaCNPJ, exibeMsg);
}

bool ValidaCPFEnter(QWidget* Sender, int Key, const std::string& texto, bool exibeMsg)
{
    return enter(Sender, Key, texto, ValidaCPF, exibeMsg);
}

} // namespace trandor::client
