/*
 * Builds, once per process, the list of database scripts grouped by version from the embedded
 * script table. The default ITEMSCOMBO rows are generated as SQL text and slipped into the
 * baseline script, and the last group gives the current version.
 */
#include "server/db/uScriptsBanco.h"

#include "common/uDefaultDados.h"
#include "common/uFuncoes.h"

#include <cstring>
#include <string_view>

namespace trandor::serverdb {

namespace {

// Doubles each quote inside the text, so D'Oeste becomes 'D''Oeste'; a single one would end the
// literal early.
std::string literal(std::string_view s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

std::vector<ScriptVersao> monta()
{
    std::vector<ScriptVersao> out;
    bool itemsPadrao = false;
    for (const auto* a = detail::kArquivosScript; a->versao; ++a) {
        // Only neighbouring entries are merged, so the table must keep each version's files
        // together and the versions in ascending order, or VersaoAtual would answer the wrong one.
        if (out.empty() || out.back().versao != a->versao)
            out.push_back({a->versao, {}});
        auto& s = out.back().script;
        // The baseline's built-in items go after the schema files (01..04)
        // and before the reference tables, from the one table in common/.
        if (!itemsPadrao && out.back().versao == kVersaoBase && std::strcmp(a->arquivo, "05") >= 0) {
            s += ScriptItemsComboPadrao() + "\n";
            itemsPadrao = true;
        }
        s += a->texto;
        s += "\n";
    }
    return out;
}

} // namespace

std::string ScriptItemsComboPadrao()
{
    // The blocks contain semicolons, so the terminator is switched to ^ around them.
    std::string sql = "/* Default ITEMSCOMBO rows, in the order of the built-in table. */\n\nSET TERM ^ ;\n\n";
    int n = 0;
    std::string bloco;
    auto fecha = [&] {
        if (!bloco.empty())
            sql += "EXECUTE BLOCK AS\nBEGIN\n" + bloco + "END^\n\n";
        bloco.clear();
        n = 0;
    };
    for (const auto& item : TDefaultDados::ItemsCombo()) {
        if (AparaTexto(item.NomeCampo).empty())
            continue;   // the empty entry is not a row of the table
        // Starts a new block every 150 rows: 320 rows would give blocks of 150, 150 and 20.
        if (n == 150)
            fecha();
        bloco += "  INSERT INTO ITEMSCOMBO (NOMECAMPO, CAPTION, CTE_LEGENDA, DESCRICAO, ATIVO) VALUES ("
               + literal(item.NomeCampo) + ", " + literal(item.Caption) + ", " + literal(item.CteLegenda) + ", "
               + literal(item.Descricao) + ", " + literal(item.Ativo) + ");\n";
        ++n;
    }
    fecha();
    sql += "SET TERM ; ^\n";
    return sql;
}

const std::vector<ScriptVersao>& ScriptsDoPrograma()
{
    static const std::vector<ScriptVersao> scripts = monta();
    return scripts;
}

std::string VersaoAtual()
{
    const auto& s = ScriptsDoPrograma();
    return s.empty() ? std::string(kVersaoBase) : s.back().versao;
}

} // namespace trandor::serverdb
