// The database scripts compiled into the server: one script per version,
// in version order. Version "3.00" is the baseline (the whole schema, the
// default ITEMSCOMBO rows and the reference tables); later versions change
// it. Versions always have two decimals, so text order is version order.
#pragma once
#include <string>
#include <vector>

namespace trandor::serverdb {

struct ScriptVersao {
    std::string versao;   // "3.00"
    std::string script;   // statements separated by ";" (SET TERM allowed)
};

// The baseline version: a new database is created from its script.
inline constexpr const char* kVersaoBase = "3.00";

// Every compiled-in version, in order.
const std::vector<ScriptVersao>& ScriptsDoPrograma();
// The last version (the one a database reaches at start).
std::string VersaoAtual();

// Inserts of the default ITEMSCOMBO rows, in table order, with the keys
// left to the generator (part of the baseline script).
std::string ScriptItemsComboPadrao();

namespace detail {
struct ArquivoScript {
    const char* versao;
    const char* arquivo;
    const char* texto;
};
extern const ArquivoScript kArquivosScript[];
} // namespace detail

} // namespace trandor::serverdb
