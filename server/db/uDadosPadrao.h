// Ready data a new installation or a new company loads on demand: the
// default departments, standard histories, account groups and chart of
// accounts of a road-transport company. Each loader writes all its rows with one
// prepared insert inside a transaction of its own on the given attachment.
#pragma once
#include "platform/firebird/Attachment.h"

#include <cstdint>
#include <string>

namespace trandor::serverdb {

// Inserts the 15 default departments. A second run is refused by the
// unique internal code of DEPARTAMENTO and answers false (nothing written).
bool CarregaDepartamentos(platform::firebird::Attachment& banco, std::string* erro = nullptr);

// Inserts the 4 default account groups, then the 512 default accounts, for
// the company. The groups stay when the accounts fail. A second run for the
// same company is refused by the groups' unique internal code.
bool CarregaPlanoContas(platform::firebird::Attachment& banco, int64_t empresa, std::string* erro = nullptr);

// Inserts the 248 default standard histories for the company; a company
// that already has standard histories gets nothing and the answer is true.
bool CarregaHistoricosPadrao(platform::firebird::Attachment& banco, int64_t empresa, std::string* erro = nullptr);

// The level splitter of the loaders: answers the part of the working text
// before its first point and removes it with the point; without a point,
// answers the whole text and empties it; a blank text gives "".
std::string ExtraiNivelEstrutura(std::string& texto);

// The default chart: one entry per account, in order.
struct ContaPadrao {
    const char* Codigo;      // "1.1.1.01.01.0001"
    const char* Descricao;
    char Natureza;           // 'C' or 'D' when it differs from the group's rule, else ' '
};
extern const ContaPadrao kPlanoContasPadrao[];
extern const int kQtdPlanoContasPadrao;

// The default standard histories (HISTORICO; the first four have a longer DESCRICAO).
extern const char* const kHistoricosPadrao[];
extern const int kQtdHistoricosPadrao;

} // namespace trandor::serverdb
