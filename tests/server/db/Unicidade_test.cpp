// The uniqueness checks of the registers read the same few rows however many
// rows the register holds (each compares a value an index serves), and the
// upgrade that brings them, the row versions and the login and CFOP checks
// runs on a database that already repeats values, twice.
#include "tests/server/db/BancoTeste.h"

#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uAtualizaBanco.h"
#include "server/db/uScriptsBanco.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace fb = platform::firebird;
using namespace trandor::serverdb;
using platform::dataset::Value;
using trandor::test::Exec;
using trandor::test::Int;

namespace {

class Unicidade : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = trandor::test::CopiaBancoBase(dir.path());
        Exec(*banco, "UPDATE DADOSBD SET VERSAO = '" + std::string(kVersaoBase) + "'");
    }
    ResultadoAtualizacao atualiza(const std::vector<ScriptVersao>& scripts)
    {
        GravaScriptFdb(dir / "Script.fdb", scripts);
        return AtualizaBanco(*banco, dir / "Script.fdb");
    }
    // Records this attachment has read so far (in a snapshot of its own).
    int64_t lidos()
    {
        return Int(*banco, "SELECT R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A"
                           " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID"
                           " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    }
    // Rows `de`+1..`ate` by `sql` (:N the row's number, :T the same as text), in one transaction.
    void insere(const std::string& sql, int de, int ate)
    {
        fb::Transaction tx(*banco);
        fb::Query q(tx, sql);
        for (int i = de + 1; i <= ate; ++i) {
            if (q.hasParam("N"))
                q.set("N", Value{int64_t{i}});
            if (q.hasParam("T"))
                q.set("T", Value{std::to_string(i)});
            q.execute();
        }
        tx.commit();
    }
    // Records read by the insert of row `n`, minus those read by nothing.
    int64_t custo(const std::string& sql, int n)
    {
        const int64_t a = lidos();
        const int64_t b = lidos();
        insere(sql, n - 1, n);
        const int64_t c = lidos();
        return (c - b) - (b - a);
    }

    trandor::test::TempDir dir{"trandor-db-unicidade"};
    std::unique_ptr<fb::Attachment> banco;
};

TEST_F(Unicidade, AnInsertReadsAsManyRowsAtThreeThousandAsAtOneHundred)
{
    auto r = atualiza(ScriptsDoPrograma());
    ASSERT_TRUE(r.sucesso) << r.erro;
    Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME) VALUES (1, 'E')");
    const std::string cli =
        std::to_string(Int(*banco, "SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = 'TipoCadastro_Cliente'"
                                   " AND CAPTION = 'Cliente'"));
    // Every row has a code and a document of its own, as a register's rows do.
    struct Caso {
        const char* registro;
        std::string sql;
    } casos[] = {
        {"clientes (CNPJ)", "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO, TIPO_PESSOA, CNPJ)"
                            " VALUES (0, 1, " + cli + ", :N, 'J', LPAD(CAST(:T AS VARCHAR(20)), 14, '0'))"},
        {"clientes (CPF)", "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO, TIPO_PESSOA, CPF)"
                           " VALUES (0, 1, " + cli + ", 100000 + CAST(:N AS INTEGER), 'F', LPAD(CAST(:T AS VARCHAR(20)), 11, '0'))"},
        {"motoristas", "INSERT INTO MOTORISTAS (MOTORISTAS_ID, EMPRESAS_ID, ID_INTERNO, CPF) VALUES (0, 1, :N, LPAD(CAST(:T AS VARCHAR(20)), 11, '0'))"},
        {"vendedores", "INSERT INTO VENDEDOR (VENDEDOR_ID, EMPRESAS_ID, ID_INTERNO, CPF) VALUES (0, 1, :N, LPAD(CAST(:T AS VARCHAR(20)), 11, '0'))"},
        {"operadores", "INSERT INTO OPERADORES (OPERADORES_ID, NOME, LOGIN) VALUES (0, 'Operador', 'LOGIN' || CAST(:T AS VARCHAR(20)))"},
        {"naturezas", "INSERT INTO NATOP (NATOP_ID, CFOP, ROTULO) VALUES (0, 'C' || CAST(:T AS VARCHAR(20)), 'Natureza')"},
    };
    for (const auto& k : casos) {
        insere(k.sql, 0, 99);
        const int64_t pequeno = custo(k.sql, 100);
        insere(k.sql, 100, 2999);
        const int64_t grande = custo(k.sql, 3000);
        EXPECT_LE(grande, pequeno + 10) << k.registro << ": " << pequeno << " rows read at 100, " << grande
                                        << " at 3,000";
        EXPECT_LT(grande, 100) << k.registro;
    }
}

TEST_F(Unicidade, TheUpgradeTakesRepeatedLoginsAndCfopsRunsTwiceAndRefusesNewRepetitions)
{
    const auto& scripts = ScriptsDoPrograma();
    auto v351 = std::find_if(scripts.begin(), scripts.end(), [](const ScriptVersao& s) { return s.versao == "3.51"; });
    ASSERT_NE(v351, scripts.end());
    ASSERT_NE(v351, scripts.begin());
    auto r0 = atualiza(std::vector<ScriptVersao>(scripts.begin(), v351));
    ASSERT_TRUE(r0.sucesso) << r0.erro;
    Exec(*banco, "INSERT INTO OPERADORES (OPERADORES_ID, NOME, LOGIN, LEMBRAR_SENHA) VALUES (1, 'A', 'ANA', NULL)");
    Exec(*banco, "INSERT INTO OPERADORES (OPERADORES_ID, NOME, LOGIN, LEMBRAR_SENHA) VALUES (2, 'B', 'ana ', 1)");
    Exec(*banco, "INSERT INTO NATOP (NATOP_ID, CFOP, ROTULO) VALUES (9001, 'T5353', 'A')");
    Exec(*banco, "INSERT INTO NATOP (NATOP_ID, CFOP, ROTULO) VALUES (9002, 'T5353', 'B')");
    Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME) VALUES (1, 'E')");

    for (int vez = 0; vez < 2; ++vez) {
        Exec(*banco, "UPDATE DADOSBD SET VERSAO = '" + std::prev(v351)->versao + "'");
        auto r = atualiza({*std::prev(v351), *v351});
        ASSERT_TRUE(r.sucesso) << "run " << vez << ": " << r.erro;
    }
    EXPECT_EQ(Int(*banco, "SELECT LEMBRAR_SENHA + 10 FROM OPERADORES WHERE OPERADORES_ID = 1"), 10);
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM EMPRESAS WHERE VERSAO_REGISTRO = 0"), 1);
    // The repeated rows stay editable; a new repetition, or an edit into one, is refused.
    Exec(*banco, "UPDATE OPERADORES SET NOME = 'Editado' WHERE OPERADORES_ID = 2");
    Exec(*banco, "UPDATE NATOP SET ROTULO = 'Editada' WHERE NATOP_ID = 9002");
    EXPECT_ANY_THROW(Exec(*banco, "INSERT INTO OPERADORES (OPERADORES_ID, NOME, LOGIN) VALUES (3, 'C', ' Ana')"));
    EXPECT_ANY_THROW(Exec(*banco, "INSERT INTO NATOP (NATOP_ID, CFOP, ROTULO) VALUES (9003, ' T5353', 'C')"));
    Exec(*banco, "INSERT INTO NATOP (NATOP_ID, CFOP, ROTULO) VALUES (9004, 'T6353', 'D')");
    EXPECT_ANY_THROW(Exec(*banco, "UPDATE NATOP SET CFOP = 'T5353' WHERE NATOP_ID = 9004"));
}

} // namespace
