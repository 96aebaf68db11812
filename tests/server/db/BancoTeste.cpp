#include "tests/server/db/BancoTeste.h"

#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uAtualizaBanco.h"

#include <mutex>

namespace trandor::test {

namespace fb = platform::firebird;

const std::filesystem::path& BancoBaseModelo()
{
    static TempDir dir("trandor-db-modelo");
    static std::filesystem::path arquivo = dir / "modelo.fdb";
    static std::once_flag once;
    std::call_once(once, [] {
        fb::ConnectionParams p;
        p.database = arquivo.string();
        auto att = fb::Attachment::create(p, {.forcedWrites = false});
        serverdb::CriaBancoBase(*att);
        att->close();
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
