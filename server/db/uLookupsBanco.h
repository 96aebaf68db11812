// The common lookups and identity checks of the server over the caller's
// transaction: ITEMSCOMBO (with its top-up from the built-in rows), the
// next internal code of a register, id lookups and duplicate checks,
// geographic and billing lookups, the fiscal environment of a company and
// the postponing of fleet reminders. TfServerMethods publishes them.
//
// Table and column names that come from a caller are used only after they
// are found in the database's own catalogue, quoted as identifiers; a name
// that is not found gives the no-match answer (0 or false) and runs no SQL
// on the table. Values always travel as parameters. Database failures throw
// FirebirdError; the published methods turn them into their failure values.
#pragma once
#include "common/DateTime.h"
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Attachment.h"
#include "platform/firebird/Transaction.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace trandor::serverdb {

namespace fb = platform::firebird;

// ---- ITEMSCOMBO ----
// Top-up: when ITEMSCOMBO holds fewer rows than the built-in table, every
// default row is updated to its default texts (found by caption and
// category) or inserted; each statement in a transaction of its own. One
// top-up at a time in the process.
void AtualizaItemsCombo(fb::Attachment& banco);
// The rows of a category (every row when empty), in id order.
platform::dataset::Dataset ItemsCombo(fb::Transaction& tx, std::string_view nomeCampo);
// Id of the item of the category whose caption is the given one: exact
// first, then trimmed and without accents (case still counts); 0 when none.
// These two lookups answer from a copy of the table kept in memory per
// database (read once through the caller's transaction): the items change
// only by the server's own writes, which forget the copy (the top-up above,
// the upgrade, a restore) through EsqueceItemsCombo.
int64_t Retorna_ItemComboID(fb::Transaction& tx, std::string_view rotulo, std::string_view grupo);
std::string Retorna_ItemComboCaption(fb::Transaction& tx, int64_t idItemCombo);
// Forgets the kept copy of the items of a database (its file or address as
// the connection names it), after a write to ITEMSCOMBO has been committed.
void EsqueceItemsCombo(const std::string& banco);

// ---- registers ----
int64_t Retorna_MaxCodInterno(fb::Transaction& tx, std::string_view tabela, int64_t codEmp,
                              std::string_view tipoCadastro);
int64_t Retorna_ID(fb::Transaction& tx, std::string_view tabela, std::string_view campoId, std::string_view campo,
                   std::string_view valor, int64_t numEmp, int64_t tipoCadastroId);
bool VerificaRegistro(fb::Transaction& tx, std::string_view tabela, std::string_view campo, std::string_view valor,
                      int64_t numEmp, std::string_view tipoCadastro);
bool VerificaID(fb::Transaction& tx, std::string_view tabela, std::string_view campoId, int64_t valorId,
                std::string_view campo, std::string_view valor, int64_t numEmp, std::string_view tipoCadastro);

// ---- geography, tax, billing, environment ----
platform::dataset::Dataset Paises(fb::Transaction& tx);
platform::dataset::Dataset UnidadesFederais(fb::Transaction& tx);
platform::dataset::Dataset Cidades(fb::Transaction& tx, int64_t ufId);
platform::dataset::Dataset ICMSAliq(fb::Transaction& tx, int64_t ufOrigem, int64_t ufDestino);
platform::dataset::Dataset CobrancaRegistrada(fb::Transaction& tx);
platform::dataset::Dataset Carteira(fb::Transaction& tx, int64_t codEmp, int64_t cobrancaRegistradaId);
platform::dataset::Dataset FaixaNumeracao(fb::Transaction& tx, int64_t codEmp, int64_t carteiraId);
// EMPRESAS_CONFIG.AMBIENTE_ID of the company; 0 when it has no configuration.
int64_t RetornaAmbiente(fb::Transaction& tx, int64_t codEmp);

// ---- fleet reminders ----
// The reminder tables AdiaLembrete may change.
enum class TabelaLembrete { Seguro, Multa, TrocaOleo, Revisao };
// Postpones (DISPENSA_AVISO "N") or dismisses ("S") the reminder of a row
// and sets its DATA_LEMBRETE. True when done.
bool AdiaLembrete(fb::Transaction& tx, TabelaLembrete tabela, int64_t id, bool adiar, const DateTime& dataLembrete);

} // namespace trandor::serverdb
