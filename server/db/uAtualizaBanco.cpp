/*
 * Brings a Firebird database up to the last script version and creates it first when a local file
 * is missing. PrepararBanco drives the work: it stores the program's scripts in a script database,
 * has criaBancoNovo build an absent file out of sight, and then calls AtualizaBanco on the live
 * one. AtualizaBanco finds the recorded version among the stored scripts and, for each later one,
 * commits the script, records the version and runs the data migration tied to it, in that order.
 * Steps commit in separate transactions, so what was finished before a failure stays. Errors that
 * stop the upgrade travel in ResultadoAtualizacao::erro, while a failed migration shows only in
 * sucesso.
 */
#include "server/db/uAtualizaBanco.h"
#include "server/db/uLookupsBanco.h"

#include "common/DateTime.h"
#include "common/uFuncoes.h"
#include "platform/firebird/Bounded.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/ScriptRunner.h"
#include "platform/firebird/Transaction.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <stdexcept>

namespace trandor::serverdb {

namespace fb = platform::firebird;
namespace ds = platform::dataset;

namespace {

// Reads every row of a query into a list of integer tuples.
std::vector<std::vector<int64_t>> linhasInteiras(fb::Transaction& tx, std::string_view sql,
                                                 const std::vector<std::pair<std::string, ds::Value>>& params = {})
{
    // Values come back in the column order of the SELECT, so callers index them by position. The
    // list is a plain copy, which lets a caller end the transaction before it uses the rows.
    fb::Query q(tx, sql);
    for (const auto& [nome, valor] : params)
        q.set(nome, valor);
    auto d = q.open();
    std::vector<std::vector<int64_t>> out;
    for (d.first(); !d.eof(); d.next()) {
        std::vector<int64_t> linha;
        for (int i = 0; i < d.fieldCount(); ++i)
            linha.push_back(d.field(i).asInteger());
        out.push_back(std::move(linha));
    }
    return out;
}

// Runs one statement in a transaction of its own; false (rolled back) on failure.
bool executaSozinho(fb::Attachment& banco, std::string_view sql,
                    const std::vector<std::pair<std::string, ds::Value>>& params)
{
    // The transaction starts outside the try block, so a failure to start it reaches the caller as
    // an exception instead of false.
    fb::Transaction tx(banco);
    try {
        fb::Query q(tx, sql);
        for (const auto& [nome, valor] : params)
            q.set(nome, valor);
        q.execute();
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        // The error text ends here. Callers get only false, so the log is the one place that tells
        // why a row was refused.
        std::cerr << "Atualização de dados: " << e.what() << '\n';
        return false;
    }
}

// Numbers ID_INTERNO of a set of rows: n := largest code of the set + 1,
// then each row in key order gets n, n + 1, ...
bool numeraConjunto(fb::Attachment& banco, std::string_view tabela, std::string_view chave,
                    std::string_view selecaoChaves, std::string_view selecaoMaximo,
                    const std::vector<std::pair<std::string, ds::Value>>& params)
{
    // The keys and the maximum are read in one read-only transaction that ends before the first
    // update. With a maximum of 7 and keys 3, 5 and 9, the rows get 8, 9 and 10. An exception from
    // these reads goes to the caller; only failed updates become false.
    std::vector<std::vector<int64_t>> chaves;
    int64_t n = 0;
    {
        fb::Transaction tx(banco, {.readOnly = true});
        chaves = linhasInteiras(tx, selecaoChaves, params);
        auto maximo = linhasInteiras(tx, selecaoMaximo, params);
        // The addition covers the empty set too: the maximum is then 0 and numbering starts at 1.
        n = (maximo.empty() ? 0 : maximo[0][0]) + 1;
    }
    bool ok = true;
    const std::string update = "UPDATE " + std::string(tabela) + " SET ID_INTERNO = :ID_INTERNO WHERE "
                             + std::string(chave) + " = :CHAVE";
    for (const auto& linha : chaves) {
        if (!executaSozinho(banco, update, {{"ID_INTERNO", ds::Value{n}}, {"CHAVE", ds::Value{linha[0]}}}))
            ok = false;
        // The number moves on even when the update failed, so a refused row leaves a gap: if key 5
        // fails in the example above, key 9 still gets 10.
        ++n;
    }
    return ok;
}

// Relies on the naming rule that the key column is the table name plus _ID, as in SEGURADORA and
// SEGURADORA_ID. The names are joined straight into the SQL, so they must be fixed identifiers
// from the code.
bool numeraTabelaInteira(fb::Attachment& banco, const std::string& tabela)
{
    const std::string chave = tabela + "_ID";
    return numeraConjunto(banco, tabela, chave,
                          "SELECT " + chave + " FROM " + tabela + " ORDER BY " + chave,
                          "SELECT COALESCE(MAX(ID_INTERNO), 0) FROM " + tabela, {});
}

// The comparison is exact, so the caller passes the version already trimmed. houveMigracao tells a
// version without a migration apart from one whose migration succeeded, since both return true.
bool executaMigracao(const std::string& versao, fb::Attachment& banco, bool& houveMigracao)
{
    houveMigracao = true;
    if (versao == "1.10") return AtualizaFinalidadeCTe(banco);
    if (versao == "1.49") return AtualizaIdInterno(banco);
    if (versao == "1.54") return AtualizaIdInternoTabelas(banco);
    if (versao == "1.60") return AtivaCadastros(banco);
    if (versao == "1.69") return MigraEnderecos(banco);
    if (versao == "2.11") return AtualizaHistTitulos(banco);
    houveMigracao = false;
    return true;
}

// Records the version reached: the last DADOSBD row in version order is
// updated (a row is appended when the table is empty).
void gravaVersao(fb::Attachment& banco, const std::string& versao)
{
    fb::Transaction tx(banco);
    fb::Query q(tx, "UPDATE DADOSBD SET VERSAO = :VERSAO, DATA_VERSAO = :DATA "
                    "WHERE VERSAO = (SELECT MAX(VERSAO) FROM DADOSBD)");
    q.set("VERSAO", ds::Value{versao});
    q.set("DATA", ds::Value{DateTime::now()});
    // On an empty table MAX gives NULL, which equals nothing, so zero updated rows means there was
    // no row to carry the version. The insert shares the transaction with the update.
    if (q.execute() == 0) {
        fb::Query ins(tx, "INSERT INTO DADOSBD (VERSAO, DATA_VERSAO) VALUES (:VERSAO, :DATA)");
        ins.set("VERSAO", ds::Value{versao});
        ins.set("DATA", ds::Value{DateTime::now()});
        ins.execute();
    }
    tx.commit();
}

// Sets just the path; the other connection fields keep the defaults of ConnectionParams.
fb::ConnectionParams paramsScriptFdb(const std::filesystem::path& arquivo)
{
    fb::ConnectionParams p;
    p.database = arquivo.string();
    return p;
}

} // namespace

// The delete and all inserts share one transaction, so a failure halfway leaves the earlier list
// of scripts in place rather than a partial one.
void GravaScriptFdb(const std::filesystem::path& arquivo, const std::vector<ScriptVersao>& scripts)
{
    std::unique_ptr<fb::Attachment> att;
    try {
        // The script database is written again at every start: no need to
        // wait for the disk on each commit.
        att = fb::Attachment::openOrCreate(paramsScriptFdb(arquivo), nullptr, {.forcedWrites = false});
    } catch (const fb::FirebirdError&) {
        // An unreadable script database is only a copy of the program's scripts: make it again.
        std::error_code ec;
        // The removal error is ignored on purpose of flow: if the file could not be deleted, the
        // create call that follows is the one to report trouble.
        std::filesystem::remove(arquivo, ec);
        att = fb::Attachment::create(paramsScriptFdb(arquivo), {.forcedWrites = false});
    }
    fb::Transaction tx(*att);
    {
        // Firebird stores unquoted identifiers in upper case, so the catalog has to be asked for
        // the upper-case name.
        fb::Query existe(tx, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TBATUALBD'");
        auto v = existe.scalar();
        if (std::get<int64_t>(v) == 0) {
            fb::runScript(tx, "CREATE TABLE TBATUALBD (VER_DBD VARCHAR(10) NOT NULL, SCR_DBD BLOB SUB_TYPE TEXT);");
            // Firebird carries out DDL at commit, and the DELETE and INSERT below need the table
            // to exist, so the transaction is checkpointed before they are prepared.
            tx.checkpoint();
        }
    }
    fb::Query(tx, "DELETE FROM TBATUALBD").execute();
    fb::Query ins(tx, "INSERT INTO TBATUALBD (VER_DBD, SCR_DBD) VALUES (:VER_DBD, :SCR_DBD)");
    for (const auto& s : scripts) {
        ins.set("VER_DBD", ds::Value{s.versao});
        ins.set("SCR_DBD", ds::Value{s.script});
        ins.execute();
    }
    tx.commit();
}

// The first compiled-in script must be the baseline; this is checked before the database is
// touched. The version is recorded in a second transaction, after the script's tables are
// committed and the cached catalog, which predates them, is dropped.
void CriaBancoBase(fb::Attachment& banco)
{
    const auto& scripts = ScriptsDoPrograma();
    if (scripts.empty() || scripts.front().versao != kVersaoBase)
        throw std::runtime_error("O programa não tem o script base do banco de dados");
    fb::Transaction tx(banco);
    fb::runScript(tx, scripts.front().script);
    tx.commit();
    banco.clearCatalogCache();
    gravaVersao(banco, kVersaoBase);
}

// Returns instead of throwing for unreadable scripts, an unreadable or unknown version and a
// failed script: erro is then filled and sucesso is false. A database already at the last version
// returns success with executadas empty.
ResultadoAtualizacao AtualizaBanco(fb::Attachment& banco, const std::filesystem::path& scriptFdb)
{
    // At most one upgrade at a time in the process.
    static std::mutex trava;
    std::lock_guard guarda(trava);
    // The scripts and migrations may write ITEMSCOMBO: its kept copy goes.
    struct Esquece {
        const std::string& banco;
        // Runs on every way out, early returns included. The object is declared after the lock
        // guard and so destroyed before it, which means the copy is dropped while the lock is
        // still held.
        ~Esquece() { EsqueceItemsCombo(banco); }
    } esquece{banco.params().database};
    ResultadoAtualizacao r;
    r.sucesso = true;

    // The scripts and the version record.
    std::vector<ScriptVersao> scripts;
    try {
        auto att = fb::Attachment::open(paramsScriptFdb(scriptFdb));
        fb::Transaction tx(*att, {.readOnly = true});
        // The sort order is the upgrade path, because the loop below walks the list by position.
        // VER_DBD is a VARCHAR, so the order is that of text: 1.49, 1.54, 2.11.
        fb::Query q(tx, "SELECT VER_DBD, SCR_DBD FROM TBATUALBD ORDER BY VER_DBD");
        auto d = q.open();
        for (d.first(); !d.eof(); d.next())
            scripts.push_back({d.fieldByName("VER_DBD").asString(), d.fieldByName("SCR_DBD").asString()});
    } catch (const std::exception& e) {
        r.sucesso = false;
        r.erro = std::string("Não foi possível ler os scripts de atualização: ") + e.what();
        return r;
    }
    try {
        fb::Transaction tx(banco, {.readOnly = true});
        fb::Query q(tx, "SELECT VERSAO FROM DADOSBD ORDER BY VERSAO");
        auto d = q.open();
        // With several rows the last in version order counts. With none, versao stays empty and is
        // reported further down, apart from a read error.
        if (!d.isEmpty()) {
            d.last();
            r.versao = d.fieldByName("VERSAO").asString();
        }
    } catch (const std::exception& e) {
        r.sucesso = false;
        r.erro = std::string("Não foi possível ler a versão do banco de dados: ") + e.what();
        return r;
    }
    if (scripts.empty()) {
        r.sucesso = false;
        r.erro = "Não há scripts de atualização do banco de dados";
        return r;
    }
    if (r.versao.empty()) {
        r.sucesso = false;
        r.erro = "O banco de dados não tem registro de versão";
        return r;
    }
    // The list size stands for "not found", as no valid index can equal it. Both sides of the
    // comparison go through AparaTexto, so the stored and the recorded text are prepared alike.
    std::size_t atual = scripts.size();
    r.versao = AparaTexto(r.versao);
    for (std::size_t i = 0; i < scripts.size(); ++i)
        if (AparaTexto(scripts[i].versao) == r.versao) {
            atual = i;
            break;
        }
    if (atual == scripts.size()) {
        r.sucesso = false;
        r.erro = "Versão do banco de dados desconhecida pelos scripts de atualização: " + r.versao;
        return r;
    }

    // Starts one past the recorded version, whose script has already run. Found at index 3 of 6
    // scripts, the loop covers 4 and 5; found at the last index, it does nothing.
    for (std::size_t i = atual + 1; i < scripts.size(); ++i) {
        const auto& s = scripts[i];
        // A version without script text is passed over whole: it is not recorded, not listed in
        // executadas, and no migration is looked up for it.
        if (AparaTexto(s.script).empty())
            continue;
        const std::string versao = AparaTexto(s.versao);
        try {
            fb::Transaction tx(banco);   // rolled back when the script fails
            fb::splitScript(s.script);   // the whole script is checked before it runs
            fb::runScript(tx, s.script);
            tx.commit();
        } catch (const std::exception& e) {
            // The cached catalog is dropped after a failure as well as after a success, so later
            // statements do not rely on table descriptions read while the script was running.
            banco.clearCatalogCache();
            r.sucesso = false;
            r.erro = kMsgFalhaAtualizacao + s.versao;
            std::cerr << r.erro << ": " << e.what() << '\n';
            return r;
        }
        banco.clearCatalogCache();
        // Listed as soon as the script is committed, so the list stays true even if recording the
        // version fails next.
        r.executadas.push_back(versao);
        try {
            // Recorded before the migration runs. The migration's own transactions therefore start
            // with the version already moved on, and a later upgrade begins after this version.
            gravaVersao(banco, versao);
        } catch (const std::exception& e) {
            r.sucesso = false;
            r.erro = "Não foi possível registrar a versão " + versao + " do banco de dados: " + e.what();
            return r;
        }
        r.versao = versao;
        // A migration that fails leaves erro empty and does not stop the loop; the next scripts
        // still run. houve keeps versions without a migration from touching sucesso.
        bool houve = false;
        const bool ok = executaMigracao(versao, banco, houve);
        if (houve)
            r.sucesso = ok;
    }
    return r;
}

namespace {

namespace fs = std::filesystem;

// What the making of a new database, or the writing of the script database,
// may take before it is given up (a few seconds on an idle machine).
constexpr auto kPrazoCriacao = std::chrono::minutes(3);

// Shared by the cleanup and by the mkdtemp template. Both must use the same prefix, or folders
// left behind would no longer be recognized.
constexpr const char* kPrefixoCriacao = ".criacao-";

// Working folders of a creation that did not end (the process was killed).
void removeCriacoesAbandonadas(const fs::path& pasta)
{
    // Errors are swallowed because this is only tidying: a folder that cannot be listed ends the
    // loop, and one that cannot be removed is left for a later creation.
    std::error_code ec;
    for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
        std::error_code e;
        // The name must begin with the prefix, not merely contain it. is_directory follows
        // symbolic links, so links are excluded separately and only real folders are deleted.
        if (it->path().filename().string().rfind(kPrefixoCriacao, 0) == 0 && it->is_directory(e) &&
            !it->is_symlink(e))
            fs::remove_all(it->path(), e);
    }
}

// Puts a subject before the exception's text so that it can be joined into a longer message.
std::string textoPrazo(const fb::BoundedTimeout& e)
{
    return std::string("o motor do Firebird ") + e.what();
}

// Makes a new local database: created in a working folder beside it without
// forced writes (every page of the baseline and the upgrades would otherwise
// wait for the disk), brought to the current version, switched to forced
// writes, and only then put in its place. A creation that fails, is killed or
// runs out of time leaves neither the database nor its working folder.
void criaBancoNovo(const fb::ConnectionParams& params, const fs::path& scriptFdb)
{
    const fs::path vivo = params.database;
    // A bare file name has no parent path, so the current folder is used; /srv/a/b.fdb gives
    // /srv/a. The cleanup comes before mkdtemp, so it cannot delete the folder made below.
    const fs::path pai = vivo.has_parent_path() ? vivo.parent_path() : fs::path(".");
    removeCriacoesAbandonadas(pai);
    std::string modelo = (pai / (std::string(kPrefixoCriacao) + "XXXXXX")).string();
    // mkdtemp replaces the six X characters inside the string itself, so modelo holds the real
    // folder name afterwards. It needs a writable buffer, hence data() on a non-const string.
    if (!::mkdtemp(modelo.data()))
        throw std::runtime_error("Não foi possível criar a pasta de trabalho do banco de dados em " + pai.string() +
                                 ": " + std::strerror(errno));
    const fs::path pasta = modelo;
    // Deletes the working folder on return and on every exception. After a successful rename the
    // database is no longer in it, so only leftovers go.
    struct Remove {
        fs::path p;
        ~Remove()
        {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    } remove{pasta};
    // Same parameters as the final database except for the path, so it is created with the
    // settings it will be opened with.
    fb::ConnectionParams novo = params;
    novo.database = (pasta / vivo.filename()).string();
    try {
        // The lambda keeps its own copies of the parameters and the script path, so it does not
        // refer to this function's locals.
        fb::runBounded({.total = kPrazoCriacao}, [novo, scriptFdb](const std::function<void()>&) {
            {
                auto banco = fb::Attachment::create(novo, {.forcedWrites = false});
                CriaBancoBase(*banco);
                auto r = AtualizaBanco(*banco, scriptFdb);
                // An error text aborts the creation and the unfinished file is thrown away. An
                // incomplete migration is only logged, and the database is still put in place.
                if (!r.erro.empty())
                    throw std::runtime_error(r.erro);
                if (!r.sucesso)
                    std::cerr << "Atualização do banco de dados: uma migração de dados não se completou\n";
                // The attachment is closed and destroyed before forced writes are switched on,
                // since that call takes the connection parameters and not this attachment.
                banco->close();
            }
            fb::Attachment::setForcedWrites(novo, true);
        });
    } catch (const fb::BoundedTimeout& e) {
        throw std::runtime_error("O banco de dados " + vivo.string() + " não pôde ser criado: " + textoPrazo(e) +
                                 ". Nada foi gravado; inicie o servidor de novo.");
    }
    // On POSIX systems a rename silently replaces an existing file, so a database that appeared in
    // the meantime has to be noticed first.
    if (fs::exists(vivo))
        throw std::runtime_error("O banco de dados " + vivo.string() + " foi criado por outro programa durante a criação");
    std::error_code ec;
    // The working folder sits inside the target's parent folder, which normally keeps both paths
    // on one file system, as a rename requires. If it fails, the new file is deleted with its
    // folder.
    fs::rename(novo.database, vivo, ec);
    if (ec)
        throw std::runtime_error("O banco de dados criado não pôde ser posto em " + vivo.string() + ": " + ec.message());
}

} // namespace

// The script database must be written first, because both the creation and the upgrade read their
// scripts from it. A migration that did not complete is logged and does not prevent the start; an
// error text does.
void PrepararBanco(const fb::ConnectionParams& params, const std::filesystem::path& dirConfig)
{
    try {
        std::filesystem::create_directories(dirConfig);
        const auto scriptFdb = dirConfig / "Script.fdb";
        try {
            fb::runBounded({.total = kPrazoCriacao}, [scriptFdb](const std::function<void()>&) {
                GravaScriptFdb(scriptFdb, ScriptsDoPrograma());
            });
        } catch (const fb::BoundedTimeout& e) {
            throw std::runtime_error("Os scripts de atualização não puderam ser gravados em " + scriptFdb.string() +
                                     ": " + textoPrazo(e));
        }

        std::error_code ec;
        // Creation applies to local paths only. A remote database is just opened, so a missing one
        // shows up as a failure of that open.
        if (!fb::isRemoteDatabase(params.database) && !fs::exists(params.database, ec))
            criaBancoNovo(params, scriptFdb);
        auto banco = fb::Attachment::open(params);
        // Also runs on a database created a moment ago. Its scripts have already been applied, so
        // this pass finds none left to execute.
        auto r = AtualizaBanco(*banco, scriptFdb);
        if (!r.erro.empty())
            throw std::runtime_error(r.erro);
        if (!r.sucesso)
            std::cerr << "Atualização do banco de dados: uma migração de dados não se completou\n";
    } catch (const std::runtime_error&) {
        // Errors of this type, which include those of std::filesystem, pass through unchanged. The
        // handler below turns other standard exceptions into the same type, so a caller needs to
        // catch just one.
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

// Copies FIN_EMISSAO into FINALIDADE_ID, one transaction per row. Only a failed read gives false;
// a refused update is logged by executaSozinho and the remaining rows go on.
bool AtualizaFinalidadeCTe(fb::Attachment& banco)
{
    std::vector<std::vector<int64_t>> linhas;
    try {
        fb::Transaction tx(banco, {.readOnly = true});
        linhas = linhasInteiras(tx, "SELECT CONHECIMENTO_ID, FIN_EMISSAO FROM CONHECIMENTO_NUM "
                                    "WHERE CONHECIMENTO_ID IS NOT NULL ORDER BY CONHECIMENTO_ID");
    } catch (const std::exception&) {
        return false;
    }
    for (const auto& l : linhas)
        executaSozinho(banco, "UPDATE CONHECIMENTO SET FINALIDADE_ID = :FIN WHERE CONHECIMENTO_ID = :ID",
                       {{"FIN", ds::Value{l[1]}}, {"ID", ds::Value{l[0]}}});
    return true;
}

// Numbers each company and then, separately within it, its customers, suppliers, drivers and
// vehicles. A failed step turns the answer false but the later ones still run.
bool AtualizaIdInterno(fb::Attachment& banco)
{
    bool ok = true;
    std::vector<std::vector<int64_t>> empresas;
    try {
        fb::Transaction tx(banco, {.readOnly = true});
        empresas = linhasInteiras(tx, "SELECT EMPRESAS_ID FROM EMPRESAS ORDER BY EMPRESAS_ID");
    } catch (const std::exception&) {
        return false;
    }
    for (const auto& e : empresas) {
        const int64_t emp = e[0];
        int64_t maximo = 0;
        try {
            fb::Transaction tx(banco, {.readOnly = true});
            // Read again for each company because the previous pass raised it: from a maximum of
            // 4, the first company gets 5 and the second 6.
            auto m = linhasInteiras(tx, "SELECT COALESCE(MAX(ID_INTERNO), 0) FROM EMPRESAS");
            maximo = m.empty() ? 0 : m[0][0];
        } catch (const std::exception&) {
            ok = false;
        }
        if (!executaSozinho(banco, "UPDATE EMPRESAS SET ID_INTERNO = :ID_INTERNO WHERE EMPRESAS_ID = :EMP",
                            {{"ID_INTERNO", ds::Value{maximo + 1}}, {"EMP", ds::Value{emp}}}))
            ok = false;

        const std::vector<std::pair<std::string, ds::Value>> pe = {{"EMP", ds::Value{emp}}};
        // Each type has its own sequence within the company, so a customer and a supplier can
        // carry the same number. The shared filter makes the keys and the maximum cover the same
        // rows.
        for (const char* tipo : {"Cliente", "Fornecedor"}) {
            const std::string filtro = " FROM CLIENTES C JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = C.TIPOCADASTRO_ID "
                                       "WHERE C.EMPRESAS_ID = :EMP AND I.CAPTION = :TIPO";
            // A copy, because the driver and vehicle queries below take pe and have no TIPO
            // parameter.
            auto p = pe;
            p.push_back({"TIPO", ds::Value{std::string(tipo)}});
            if (!numeraConjunto(banco, "CLIENTES", "CLIENTES_ID",
                                "SELECT C.CLIENTES_ID" + filtro + " ORDER BY C.CLIENTES_ID",
                                "SELECT COALESCE(MAX(C.ID_INTERNO), 0)" + filtro, p))
                ok = false;
        }
        if (!numeraConjunto(banco, "MOTORISTAS", "MOTORISTAS_ID",
                            "SELECT MOTORISTAS_ID FROM MOTORISTAS WHERE EMPRESAS_ID = :EMP ORDER BY MOTORISTAS_ID",
                            "SELECT COALESCE(MAX(ID_INTERNO), 0) FROM MOTORISTAS WHERE EMPRESAS_ID = :EMP", pe))
            ok = false;
        if (!numeraConjunto(banco, "VEICULOSASSOC", "VEICULOSASSOC_ID",
                            "SELECT VEICULOSASSOC_ID FROM VEICULOSASSOC WHERE EMPRESAS_ID = :EMP ORDER BY VEICULOSASSOC_ID",
                            "SELECT COALESCE(MAX(ID_INTERNO), 0) FROM VEICULOSASSOC WHERE EMPRESAS_ID = :EMP", pe))
            ok = false;
    }
    // These tables are numbered without a company filter, so they are handled once, outside the
    // loop.
    if (!AtualizaIdInternoTabelas(banco))
        ok = false;
    return ok;
}

bool AtualizaIdInternoTabelas(fb::Attachment& banco)
{
    bool ok = true;
    for (const char* tabela : {"COMBUSTIVEIS", "CORRETORA_SEG", "SEGURADORA"}) {
        // The reads inside the numbering can throw. Catching per table lets the remaining tables
        // be numbered even then.
        try {
            if (!numeraTabelaInteira(banco, tabela))
                ok = false;
        } catch (const std::exception&) {
            ok = false;
        }
    }
    return ok;
}

// Sets the status on all rows, whatever they held before. The two updates are independent: the
// second runs even if the first failed, and either failure gives false.
bool AtivaCadastros(fb::Attachment& banco)
{
    bool ok = executaSozinho(banco, "UPDATE CLIENTES SET STATUS = 'S'", {});
    if (!executaSozinho(banco, "UPDATE MOTORISTAS SET STATUS = 'S'", {}))
        ok = false;
    return ok;
}

// Prepares the address types, then copies the address columns of each owner table into ENDERECO.
// Failures do not change the answer, which is true at the single return.
bool MigraEnderecos(fb::Attachment& banco)
{
    // The generator restarts at the largest id, so the next id is one above it.
    try {
        fb::Transaction tx(banco);
        // GEN_ID adds a step, so the step is the largest id minus the current value: with the
        // generator at 120 and a largest id of 150 it adds 30. A generator at 200 would go back by
        // 50. RDB$DATABASE has one row, so the expression is evaluated once.
        fb::Query(tx, "SELECT GEN_ID(GEN_ITEMSCOMBO, COALESCE((SELECT MAX(ITEMSCOMBO_ID) FROM ITEMSCOMBO), 0) "
                      "- GEN_ID(GEN_ITEMSCOMBO, 0)) FROM RDB$DATABASE")
            .scalar();
        tx.commit();
    } catch (const std::exception& e) {
        std::cerr << "Migração de endereços: " << e.what() << '\n';
    }
    const std::pair<const char*, const char*> tipos[] = {
        {"Principal", "1"}, {"Entrega", "2"}, {"Cobrança", "3"}, {"Residência", "4"}, {"Trabalho", "5"}};
    for (const auto& [caption, codigo] : tipos)
        executaSozinho(banco, "INSERT INTO ITEMSCOMBO (NOMECAMPO, CAPTION, CTE_LEGENDA) VALUES ('Tipo_Endereco', :C, :L)",
                       {{"C", ds::Value{std::string(caption)}}, {"L", ds::Value{std::string(codigo)}}});

    // The inserts above name no id, so it has to be looked up. The lowest one wins if the caption
    // occurs more than once; 0 remains when none is found.
    int64_t principal = 0;
    try {
        fb::Transaction tx(banco, {.readOnly = true});
        auto l = linhasInteiras(tx, "SELECT ITEMSCOMBO_ID FROM ITEMSCOMBO WHERE NOMECAMPO = 'Tipo_Endereco' "
                                    "AND CAPTION = 'Principal' ORDER BY ITEMSCOMBO_ID");
        if (!l.empty())
            principal = l[0][0];
    } catch (const std::exception&) {
    }

    for (const char* dono : {"EMPRESAS", "CLIENTES", "MOTORISTAS"}) {
        // The key column has the same name in the owner table and in ENDERECO, so this one string
        // serves the SELECT, the INSERT and the value lookup.
        const std::string chave = std::string(dono) + "_ID";
        try {
            fb::Transaction leitura(banco, {.readOnly = true});
            fb::Query q(leitura, "SELECT " + chave + ", MUNICIPIOS_ID, CEP, BAIRRO, ENDERECO, NUMERO, COMPLEMENTO FROM "
                                     + dono + " ORDER BY " + chave);
            auto d = q.open();
            // The read transaction ends before the inserts begin, yet the loop goes on using d.
            // This depends on the dataset keeping its rows after the commit.
            leitura.commit();
            for (d.first(); !d.eof(); d.next()) {
                auto txt = [&](const char* c) { return AparaTexto(d.fieldByName(c).asString()); };
                const int64_t mun = d.fieldByName("MUNICIPIOS_ID").asInteger();
                // A row with municipality 0 and five blank texts has no address to move. Any
                // single filled column is enough for it to be copied.
                if (mun == 0 && txt("CEP").empty() && txt("BAIRRO").empty() && txt("ENDERECO").empty()
                    && txt("NUMERO").empty() && txt("COMPLEMENTO").empty())
                    continue;
                // Trimming serves only the test above; the copy takes the field values as they
                // were read.
                auto campo = [&](const char* c) { return d.fieldByName(c).value(); };
                const bool ok = executaSozinho(
                    banco,
                    "INSERT INTO ENDERECO (MUNICIPIOS_ID, CEP, BAIRRO, LOGRADOURO, NUMERO, COMPLEMENTO, STATUS, "
                        + chave + ", TIPO_ENDERECO_ID) VALUES (:MUN, :CEP, :BAIRRO, :LOGRADOURO, :NUMERO, "
                                  ":COMPLEMENTO, 'S', :DONO, :TIPO)",
                    {{"MUN", campo("MUNICIPIOS_ID")}, {"CEP", campo("CEP")}, {"BAIRRO", campo("BAIRRO")},
                     {"LOGRADOURO", campo("ENDERECO")}, {"NUMERO", campo("NUMERO")},
                     {"COMPLEMENTO", campo("COMPLEMENTO")}, {"DONO", campo(chave.c_str())},
                     {"TIPO", ds::Value{principal}}});
                if (!ok)
                    break;   // this owner table's pass ends; the next one still runs
            }
        } catch (const std::exception& e) {
            std::cerr << "Migração de endereços (" << dono << "): " << e.what() << '\n';
        }
    }
    return true;
}

// Lines are applied in movement order, so a later one overrides an earlier one for the same title.
// Lines (3, 0) and then (0, 9) leave cost centre 3 and history 9. The first failed update ends the
// pass with false, and earlier updates stay committed.
bool AtualizaHistTitulos(fb::Attachment& banco)
{
    std::vector<std::vector<int64_t>> linhas;
    try {
        fb::Transaction tx(banco, {.readOnly = true});
        linhas = linhasInteiras(tx,
                                "SELECT TM.TITULO_ID, COALESCE(MC.CENTRO_CUSTO_ID, 0), COALESCE(MC.HIST_PAD_ID, 0) "
                                "FROM TITULO_MOV TM JOIN MOV_CONTABIL MC ON MC.TITULO_MOV_ID = TM.TITULO_MOV_ID "
                                "WHERE (MC.CENTRO_CUSTO_ID > 0 OR MC.HIST_PAD_ID > 0) AND TM.TITULO_ID > 0 "
                                "ORDER BY TM.TITULO_MOV_ID");
    } catch (const std::exception&) {
        return false;
    }
    // A line value that is not above 0 leaves the title's own value as it is.
    for (const auto& l : linhas)
        if (!executaSozinho(banco,
                            "UPDATE TITULO SET "
                            "CENTRO_CUSTO_ID = CASE WHEN :CC > 0 THEN :CC ELSE CENTRO_CUSTO_ID END, "
                            "HIST_PAD_ID = CASE WHEN :HP > 0 THEN :HP ELSE HIST_PAD_ID END "
                            "WHERE TITULO_ID = :TITULO",
                            {{"CC", ds::Value{l[1]}}, {"HP", ds::Value{l[2]}}, {"TITULO", ds::Value{l[0]}}}))
            return false;
    return true;
}

} // namespace trandor::serverdb
