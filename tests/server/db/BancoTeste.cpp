#include "tests/server/db/BancoTeste.h"

#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uAtualizaBanco.h"
#include "server/db/uScriptsBanco.h"

#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace trandor::test {

namespace fb = platform::firebird;

// The baseline database is made once for every test program of the build
// and kept under the build folder, named by a hash of the scripts; a change
// in a script makes a new one.
const std::filesystem::path& BancoBaseModelo()
{
    static std::filesystem::path arquivo;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string todos;
        for (const auto& s : serverdb::ScriptsDoPrograma())
            todos += s.versao + '\n' + s.script;
        char nome[64];
        std::snprintf(nome, sizeof nome, "banco-base-%016zx.fdb", std::hash<std::string>{}(todos));
        const auto dir = std::filesystem::path(TRANDOR_BINARY_DIR) / "tests-cache";
        std::filesystem::create_directories(dir);
        arquivo = dir / nome;
        if (std::filesystem::exists(arquivo))
            return;
        // Made under a name of its own, then renamed into place in one step,
        // so a program running beside this one never copies a half-made file.
        const auto temp = dir / (std::string(nome) + "." + std::to_string(::getpid()) + ".tmp");
        std::filesystem::remove(temp);
        fb::ConnectionParams p;
        p.database = temp.string();
        {
            auto att = fb::Attachment::create(p, {.forcedWrites = false});
            serverdb::CriaBancoBase(*att);
            att->close();
        }
        std::filesystem::rename(temp, arquivo);
    });
    return arquivo;
}

std::unique_ptr<fb::Attachment> CopiaBancoBase(const std::filesystem::path& dir, const std::string& nome)
{
    const auto destino = dir / nome;
    std::filesystem::copy_file(BancoBaseModelo(), destino, std::filesystem::copy_options::overwrite_existing);
    fb::ConnectionParams p;
    p.database = destino.string();
    return fb::Attachment::open(p);
}

void Exec(fb::Attachment& att, const std::string& sql)
{
    fb::Transaction tx(att);
    fb::Query(tx, sql).execute();
    tx.commit();
}

int64_t Int(fb::Attachment& att, const std::string& sql)
{
    fb::Transaction tx(att, {.readOnly = true});
    auto d = fb::Query(tx, sql).open();
    if (d.isEmpty())
        return 0;
    d.first();
    return d.field(0).asInteger();
}

std::string Str(fb::Attachment& att, const std::string& sql)
{
    fb::Transaction tx(att, {.readOnly = true});
    auto d = fb::Query(tx, sql).open();
    if (d.isEmpty())
        return {};
    d.first();
    return d.field(0).asString();
}

} // namespace trandor::test
