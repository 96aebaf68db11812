// The checks every write makes on what a body sends before its row reaches
// the database: each column the body fills must take the value as sent, never
// a 0, an empty date or a cut text in its place. A value is refused (400, the
// field named as NomeCampo names it, nothing of the call stored) when:
//  - it is an object or an array, or true/false outside a Boolean column;
//  - an integer column gets no whole number, or one beyond the column's type
//    (SMALLINT, INTEGER, BIGINT);
//  - a money or decimal column gets no number, or one with more whole digits
//    than the column's precision and scale leave ("99999999999999999,99" in a
//    NUMERIC(18,2), "1e400", "abc");
//  - a date, time or date-time column gets no real one ("31/02/2027",
//    "00/00/0000", "25:00");
//  - a text is longer than its column ("O campo Nome aceita no máximo 150
//    caracteres.");
//  - a CNPJ, CPF, state registration or access key column gets one whose
//    check digits are wrong (which column holds which comes from the type
//    catalogue: the domains D_CNPJ_CPF, D_INSCRICAO and D_CHAVE_ACESSO; a
//    state registration is checked by the rule of its state: the row's state
//    column, or the principal address of the register);
//  - an amount owed or paid (titles' lines, instalments, fleet costs, tolls,
//    invoices and duplicates, a CT-e's receivable) is negative.
// Null and the empty text (no value) pass wherever the column takes them, and
// so does the screens' empty date, time or moment (0, day 0: stored NULL).
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Transaction.h"
#include "server/core/RegistroClasses.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace trandor::server {

// A value refused by these checks (400): the same kind of refusal as one the
// database makes for the user's data (RecusaBanco.h).
class ErroValorRecusado : public ErroRequisicao {
public:
    using ErroRequisicao::ErroRequisicao;
};

// What a text column holds whose check digits are verified.
enum class DocumentoColuna { Nenhum, CNPJ, CPF, CNPJouCPF, InscricaoEstadual, ChaveAcesso };

// One column of a table as the checks see it.
struct ColunaConferida {
    std::string nome;
    platform::dataset::FieldKind kind = platform::dataset::FieldKind::String;
    int tamanho = 0;      // characters of a text column (0: unbounded)
    int precisao = 0;     // digits of a NUMERIC column (0: not known)
    int escala = 0;       // decimals of a NUMERIC column
    int bytesInteiro = 0; // 2, 4 or 8 for SMALLINT, INTEGER, BIGINT (0: not an integer column)
    DocumentoColuna documento = DocumentoColuna::Nenhum;
    bool naoNegativo = false;   // an amount owed or paid
};

// The columns of a table (the database's catalogue, read once per database
// and table). Empty when there is no such table.
std::vector<ColunaConferida> ColunasConferidas(platform::firebird::Transaction& tx, const std::string& tabela);

// Checks the pairs of `corpo` that the writer copies into `linha` (a row of
// `tabela` shaped by the register engine: its visible fields are the columns
// a body may fill; `chave` is the table's key and `ligacao` the column that
// takes the parent's key, neither checked). Throws ErroValorRecusado naming
// the first field refused.
void ConfereCorpo(platform::firebird::Transaction& tx, const std::string& tabela, const std::string& chave,
                  platform::dataset::Dataset& linha, const nlohmann::ordered_json& corpo,
                  std::string_view ligacao = {});

// The check of one value against one column: empty when it is taken, else
// the refusal's message. `uf` is the state whose rule a state registration
// follows (empty: any state's).
std::string ConfereValor(const ColunaConferida& coluna, const nlohmann::ordered_json& valor, std::string_view uf = {});

} // namespace trandor::server
