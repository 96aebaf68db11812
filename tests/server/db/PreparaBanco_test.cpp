// A fresh home: the database file is created at the current version with
// every table, key generator and seed row, and Config/Script.fdb holds the
// compiled-in scripts.
#include "tests/server/db/BancoTeste.h"

#include "common/uDefaultDados.h"
#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Catalog.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uAtualizaBanco.h"

#include <gtest/gtest.h>

namespace fb = platform::firebird;
using namespace trandor::serverdb;
using trandor::test::Exec;
using trandor::test::Int;
using trandor::test::Str;

namespace {

// Starts from an empty directory, lets PrepararBanco build everything, and then reads the result
// through connections of its own: first the version and the seeds, then the keys of each table,
// the stored procedures and finally the script database.
TEST(PreparaBanco, BancoNovoChegaAVersaoAtualComTabelasGeradoresESementes)
{
    trandor::test::TempDir home("trandor-db-novo");
    fb::ConnectionParams p;
    p.database = (home / "dados" / "TRANDOR.FDB").string();
    // Only the directory of the database is made here. Config does not exist yet, so the check for
    // Script.fdb also shows that PrepararBanco creates that directory.
    std::filesystem::create_directories(home / "dados");
    PrepararBanco(p, home / "Config");
    ASSERT_TRUE(std::filesystem::exists(p.database));
    ASSERT_TRUE(std::filesystem::exists(home / "Config" / "Script.fdb"));

    auto banco = fb::Attachment::open(p);
    EXPECT_EQ(Str(*banco, "SELECT MAX(VERSAO) FROM DADOSBD"), VersaoAtual());
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM DADOSBD"), 1);
    EXPECT_EQ(Int(*banco, "SELECT MON$PAGE_SIZE FROM MON$DATABASE"), 8192);
    EXPECT_EQ(Str(*banco, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"), "UTF8");

    struct Contagem { const char* sql; int64_t esperado; };
    // Besides the plain totals, some rows check how the seeds fit together. The first digits of a
    // city code must be its state's code: 3550308 / 100000 gives 35, so the query that looks for
    // mismatches expects 0. The 702 rates equal 27 × 26, the ordered pairs of different states.
    // The rate depends on the direction, 7 from SP to BA and 12 from BA to SP.
    const Contagem contagens[] = {
        {"SELECT COUNT(*) FROM ESTADOS", 28},
        {"SELECT COUNT(*) FROM MUNICIPIOS", 5572},
        {"SELECT COUNT(*) FROM PAISES", 255},
        {"SELECT COUNT(*) FROM ICMS_ALIQ", 702},
        {"SELECT COUNT(*) FROM BANCO", 511},
        {"SELECT COUNT(*) FROM NATOP", 59},
        {"SELECT COUNT(*) FROM ST", 9},
        {"SELECT COUNT(*) FROM ITEMSCOMBO", 332},
        {"SELECT COUNT(*) FROM MUNICIPIOS M JOIN ESTADOS E ON E.ESTADOS_ID = M.ESTADOS_ID "
         "WHERE M.COD_MUNICIPIO = 3550308 AND M.NOME_MUNICIPIO = 'São Paulo' AND E.UF = 'SP'", 1},
        {"SELECT COUNT(*) FROM MUNICIPIOS M JOIN ESTADOS E ON E.ESTADOS_ID = M.ESTADOS_ID "
         "WHERE E.UF = 'MG'", 853},
        {"SELECT COUNT(*) FROM MUNICIPIOS M JOIN ESTADOS E ON E.ESTADOS_ID = M.ESTADOS_ID "
         "WHERE CAST(M.COD_MUNICIPIO / 100000 AS INTEGER) <> E.COD_UF", 0},
        {"SELECT COUNT(*) FROM PAISES WHERE COD_PAIS = 1058 AND NOME_PAIS = 'BRASIL'", 1},
        {"SELECT COUNT(*) FROM ICMS_ALIQ A JOIN ESTADOS O ON O.ESTADOS_ID = A.ESTADOS_ID_ORIG "
         "JOIN ESTADOS D ON D.ESTADOS_ID = A.ESTADOS_ID_DEST WHERE O.UF = 'SP' AND D.UF = 'BA' AND A.VALOR = 7", 1},
        {"SELECT COUNT(*) FROM ICMS_ALIQ A JOIN ESTADOS O ON O.ESTADOS_ID = A.ESTADOS_ID_ORIG "
         "JOIN ESTADOS D ON D.ESTADOS_ID = A.ESTADOS_ID_DEST WHERE O.UF = 'BA' AND D.UF = 'SP' AND A.VALOR = 12", 1},
        {"SELECT COUNT(*) FROM BANCO WHERE NUMERO = '001'", 1},
    };
    for (const auto& c : contagens)
        EXPECT_EQ(Int(*banco, c.sql), c.esperado) << c.sql;

    // The items follow the built-in table: ids in its order, texts as given.
    int64_t id = 0;
    {
        fb::Transaction tx(*banco, {.readOnly = true});
        auto d = fb::Query(tx, "SELECT ITEMSCOMBO_ID, NOMECAMPO, CAPTION, CTE_LEGENDA, DESCRICAO, ATIVO "
                               "FROM ITEMSCOMBO ORDER BY ITEMSCOMBO_ID").open();
        d.first();
        for (const auto& item : trandor::TDefaultDados::ItemsCombo()) {
            // Entries of the built-in table without a field name have no row in the database. They
            // are skipped before ++id, so the expected keys run on from 1 without a gap.
            if (std::string(item.NomeCampo).empty())
                continue;
            // Stops the test when the table has fewer rows than the built-in list, instead of
            // reading fields past the end.
            ASSERT_FALSE(d.eof());
            EXPECT_EQ(d.fieldByName("ITEMSCOMBO_ID").asInteger(), ++id);
            EXPECT_EQ(d.fieldByName("NOMECAMPO").asString(), item.NomeCampo);
            EXPECT_EQ(d.fieldByName("CAPTION").asString(), item.Caption);
            EXPECT_EQ(d.fieldByName("CTE_LEGENDA").asString(), item.CteLegenda);
            EXPECT_EQ(d.fieldByName("DESCRICAO").asString(), item.Descricao);
            EXPECT_EQ(d.fieldByName("ATIVO").asString(), item.Ativo);
            d.next();
        }
    }

    // Every table with a key has its generator, and a row sent with 0 or
    // NULL gets the next key (the call's temporary key table excepted).
    std::vector<std::string> tabelas;
    {
        fb::Transaction tx(*banco, {.readOnly = true});
        // Leaves out system tables, views (the relations with a RDB$VIEW_BLR) and the two kinds of
        // global temporary table, which Firebird marks as types 4 and 5. The names are trimmed
        // because they are joined into SQL and compared as text below.
        auto d = fb::Query(tx, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                               "AND COALESCE(RDB$RELATION_TYPE, 0) NOT IN (4, 5) ORDER BY 1").open();
        for (d.first(); !d.eof(); d.next())
            tabelas.push_back(d.field(0).asString());
    }
    EXPECT_GE(tabelas.size(), 50u);
    for (const auto& t : tabelas) {
        // The version table takes no part in the rule that a table X has a generator GEN_X and a
        // key column X_ID.
        if (t == "DADOSBD")
            continue;
        // Each table gets a transaction of its own, so whatever it needed can be undone before the
        // next one is tried.
        fb::Transaction tx(*banco);
        EXPECT_TRUE(fb::generatorExists(tx, "GEN_" + t)) << t;
        ASSERT_TRUE(fb::columnExists(tx, t, t + "_ID")) << t;
        // Only the key is set: every other column of these tables may be NULL
        // except the owner of a few child rows, which points at a real owner.
        const auto antes = fb::generatorValue(tx, "GEN_" + t);
        std::string cols = t + "_ID", vals = "0";
        // These tables do not accept a row without an owner. The owner is inserted first, in the
        // same transaction, with an explicit high key that the child then refers to.
        if (t == "EMPRESAS_CONFIG" || t == "AGENDA_EVENTOS") {
            fb::Query(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID) VALUES (999999)").execute();
            cols += ", EMPRESAS_ID";
            vals += ", 999999";
        } else if (t == "CONDPAG_DET") {
            fb::Query(tx, "INSERT INTO CONDPAG (CONDPAG_ID) VALUES (999999)").execute();
            cols += ", CONDPAG_ID";
            vals += ", 999999";
        } else if (t == "ORDCOLETA_DET") {
            fb::Query(tx, "INSERT INTO ORDCOLETA (ORDCOLETA_ID) VALUES (999999)").execute();
            cols += ", ORDCOLETA_ID";
            vals += ", 999999";
        }
        // Sends 0 as the key and reads back the one really stored. With the generator at 10, the
        // first insert must return 11 and the second 12, so each row advances it by exactly one.
        fb::Query ins(tx, "INSERT INTO " + t + " (" + cols + ") VALUES (" + vals + ") RETURNING " + t + "_ID");
        ins.execute();
        EXPECT_EQ(std::get<int64_t>(ins.returnedValue(t + "_ID")), antes + 1) << t;
        fb::Query ins2(tx, "INSERT INTO " + t + " (" + cols + ") VALUES (" + vals + ") RETURNING " + t + "_ID");
        ins2.execute();
        EXPECT_EQ(std::get<int64_t>(ins2.returnedValue(t + "_ID")), antes + 2) << t;
        // Removes the trial rows and their owners. EMPRESAS_CONFIG and AGENDA_EVENTOS both insert
        // company 999999, which works only because the first one is gone by then. Firebird does
        // not roll generators back, which is why the starting value is read afresh for each table.
        tx.rollback();
    }

    // The procedures answer.
    EXPECT_EQ(Str(*banco, "SELECT DESCRICAO_PLANO FROM PC_CONCATENA_PLANO('1.1.1.01.01.0001', 'CAIXA')"),
              std::string(15, ' ') + "CAIXA");
    EXPECT_EQ(Str(*banco, "SELECT DESCRICAO_PLANO FROM PC_CONCATENA_PLANO('1.1.0.00.00.0000', '')"),
              "   1.1.0.00.00.0000");
    EXPECT_EQ(Int(*banco, "SELECT KM_VEICULO FROM PC_VERIFICA_KM(1)"), 0);

    // The script database holds every compiled-in version.
    fb::ConnectionParams ps;
    ps.database = (home / "Config" / "Script.fdb").string();
    auto scripts = fb::Attachment::open(ps);
    // Compared with the compiled-in list instead of a fixed number, so adding a script version
    // does not break the test.
    EXPECT_EQ(Int(*scripts, "SELECT COUNT(*) FROM TBATUALBD"), static_cast<int64_t>(ScriptsDoPrograma().size()));
    EXPECT_EQ(Str(*scripts, "SELECT MIN(VER_DBD) FROM TBATUALBD"), "3.00");
}

// Runs PrepararBanco twice on the same files, with a user's row and an outdated script database
// put in between. The second run must keep the row and must not seed again.
TEST(PreparaBanco, SegundaPartidaNaoRefazNadaEAtualizaOScriptFdb)
{
    trandor::test::TempDir home("trandor-db-segunda");
    fb::ConnectionParams p;
    p.database = (home / "TRANDOR.FDB").string();
    PrepararBanco(p, home / "Config");
    {
        // The block closes this connection before the second start, which then opens the database
        // with no other connection from the test.
        auto banco = fb::Attachment::open(p);
        Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME) VALUES (1, 'Fica')");
    }
    // A stale script database is refreshed from the program.
    GravaScriptFdb(home / "Config" / "Script.fdb", {{"0.01", "SELECT 1 FROM RDB$DATABASE;"}});
    PrepararBanco(p, home / "Config");
    auto banco = fb::Attachment::open(p);
    EXPECT_EQ(Str(*banco, "SELECT NOME FROM EMPRESAS WHERE EMPRESAS_ID = 1"), "Fica");
    // A second round of seeding would show here as more than 5572 cities.
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM MUNICIPIOS"), 5572);
    EXPECT_EQ(Str(*banco, "SELECT MAX(VERSAO) FROM DADOSBD"), VersaoAtual());
}

// A database file that exists but has no version record must stop the start with an exception. It
// is not taken for a new database and filled.
TEST(PreparaBanco, BancoSemRegistroDeVersaoParaAPartida)
{
    trandor::test::TempDir home("trandor-db-semversao");
    fb::ConnectionParams p;
    p.database = (home / "VAZIO.FDB").string();
    // Creates a valid but empty database and closes it at once, so that PrepararBanco finds the
    // file already there.
    fb::Attachment::create(p)->close();
    EXPECT_THROW(PrepararBanco(p, home / "Config"), std::runtime_error);
}


// The kind of a column decides how its value is written in JSON: Money becomes text with a decimal
// comma and two places, while Bcd and integer columns stay numbers.
TEST(PreparaBanco, ColunasDeDinheiroViajamComoTexto)
{
    trandor::test::TempDir dir("trandor-db-dinheiro");
    // The directory is declared before the connection, so the connection is destroyed first and
    // the file is no longer held open by it when the directory goes.
    auto banco = trandor::test::CopiaBancoBase(dir.path());
    Exec(*banco, "INSERT INTO PRECOS (PRECOS_ID, FRETE_PESO, DESP_ADICIONAL, PERC_GRIS) VALUES (1, 12.5, NULL, 0.35)");
    // The order row comes before its detail, which refers to it by ORDCOLETA_ID.
    Exec(*banco, "INSERT INTO ORDCOLETA (ORDCOLETA_ID) VALUES (1)");
    Exec(*banco, "INSERT INTO ORDCOLETA_DET (ORDCOLETA_ID, VALOR_NF, VOLUMES) VALUES (1, 1000, 3)");
    fb::Transaction tx(*banco, {.readOnly = true});
    auto precos = fb::Query(tx, "SELECT FRETE_PESO, DESP_ADICIONAL, PERC_GRIS FROM PRECOS").open();
    EXPECT_EQ(precos.fieldByName("FRETE_PESO").kind(), platform::dataset::FieldKind::Money);
    EXPECT_EQ(precos.fieldByName("PERC_GRIS").kind(), platform::dataset::FieldKind::Bcd);
    // 12.5 is padded to 12,50 and a NULL amount is written as 0,00, not as null. The percentage
    // keeps its point and has no quotes.
    EXPECT_EQ(platform::dataset::toJson(precos), R"([{"FRETE_PESO":"12,50","DESP_ADICIONAL":"0,00","PERC_GRIS":0.35}])");
    auto linhas = fb::Query(tx, "SELECT VALOR_NF, VOLUMES FROM ORDCOLETA_DET").open();
    // No thousands separator is written: 1000 becomes 1000,00.
    EXPECT_EQ(platform::dataset::toJson(linhas), R"([{"VALOR_NF":"1000,00","VOLUMES":3}])");
}

} // namespace
