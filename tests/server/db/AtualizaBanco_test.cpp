// The upgrade over a script database: which versions run, what is recorded,
// the failure message, and the data migrations of the old versions.
#include "tests/server/db/BancoTeste.h"

#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uAtualizaBanco.h"
#include "server/db/uScriptsBanco.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fb = platform::firebird;
using namespace trandor::serverdb;
using trandor::test::Exec;
using trandor::test::Int;
using trandor::test::Str;

namespace {

// Runs the database upgrade against throwaway databases and checks what it ran, recorded and
// changed. The fixture gives a test its own base database in a temporary folder; the usual path is
// to insert old-style rows, set the recorded version, write a script database, run the upgrade and
// query the result. Small invented scripts isolate the version rules and the data migrations tied
// to certain versions, while the last two tests use the program's own scripts. Rows must be
// inserted before the upgrade call, since that is when the migrations read them.
class AtualizaBancoTest : public ::testing::Test {
protected:
    void SetUp() override { banco = trandor::test::CopiaBancoBase(dir.path()); }

    // The database claims the version; the script database holds the scripts.
    ResultadoAtualizacao roda(const std::string& versaoBanco, const std::vector<ScriptVersao>& scripts)
    {
        // The UPDATE has no WHERE and relies on DADOSBD already having its row; on an empty table
        // it would set nothing. The version is joined into the SQL as it stands, so it must not
        // contain a quote.
        Exec(*banco, "UPDATE DADOSBD SET VERSAO = '" + versaoBanco + "'");
        GravaScriptFdb(dir / "Script.fdb", scripts);
        return AtualizaBanco(*banco, dir / "Script.fdb");
    }
    std::string versao() { return Str(*banco, "SELECT MAX(VERSAO) FROM DADOSBD"); }
    // Looks the id up by group and caption, so tests need not fix ids of the base database. MIN
    // keeps the answer to one row even if a caption is repeated.
    int64_t idItem(const std::string& grupo, const std::string& caption)
    {
        return Int(*banco, "SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = '" + grupo
                               + "' AND CAPTION = '" + caption + "'");
    }

    // Declared before the attachment because members are destroyed in reverse order: the
    // connection closes first, then the folder holding its database goes.
    trandor::test::TempDir dir{"trandor-db-atualiza"};
    std::unique_ptr<fb::Attachment> banco;
};

TEST_F(AtualizaBancoTest, NadaARodarQuandoJaEstaNaUltimaVersao)
{
    auto r = roda("2.11", {{"2.10", "CREATE TABLE T_A (X INTEGER);"}, {"2.11", "CREATE TABLE T_B (X INTEGER);"}});
    EXPECT_TRUE(r.sucesso);
    EXPECT_TRUE(r.erro.empty());
    EXPECT_TRUE(r.executadas.empty());
    EXPECT_EQ(versao(), "2.11");
    // The system table of relations shows that neither script ran, which the empty list of
    // executed versions alone would not prove.
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('T_A', 'T_B')"), 0);
}

TEST_F(AtualizaBancoTest, DoisScriptsComANumeracaoDe149)
{
    // A company whose clients carry codes 1 to 3 and two clients without one.
    Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME) VALUES (1, 'E')");
    const auto cliente = idItem("TipoCadastro_Cliente", "Cliente");
    // Zero stands here for a client without a code and is inserted as NULL. Clients 10 to 14 thus
    // start with 3, NULL, 1, NULL and 2.
    const int64_t codigos[] = {3, 0, 1, 0, 2};
    for (int i = 0; i < 5; ++i)
        Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO) VALUES ("
                         + std::to_string(10 + i) + ", 1, " + std::to_string(cliente) + ", "
                         + (codigos[i] ? std::to_string(codigos[i]) : std::string("NULL")) + ")");
    auto r = roda("1.48", {{"1.48", "SELECT 1 FROM RDB$DATABASE;"},
                           {"1.49", "CREATE TABLE T_149 (X INTEGER);"},
                           {"1.50", "CREATE TABLE T_150 (X INTEGER);"}});
    EXPECT_TRUE(r.sucesso) << r.erro;
    // The script of the current version, 1.48, is the starting point and is not run again.
    EXPECT_EQ(r.executadas, (std::vector<std::string>{"1.49", "1.50"}));
    EXPECT_EQ(versao(), "1.50");
    // The upgrade must leave a single version row, not add one per script.
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM DADOSBD"), 1);
    // The highest old code is 3, so numbering goes on from 4 in order of id: client 10 gets 4 and
    // client 14 gets 8. Clients that already had a code are renumbered too.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Int(*banco, "SELECT ID_INTERNO FROM CLIENTES WHERE CLIENTES_ID = " + std::to_string(10 + i)), 4 + i);
    EXPECT_EQ(Int(*banco, "SELECT ID_INTERNO FROM EMPRESAS WHERE EMPRESAS_ID = 1"), 1);
}

// Calls the numbering directly, without scripts. A series starts one above the highest code in its
// group, and the groups are kept apart by company and by kind of record. The client with 7 in
// company 1 gets 8, the two suppliers there get 1 and 2, and the client of company 2 starts again
// at 1.
TEST_F(AtualizaBancoTest, NumeracaoSeparaClientesFornecedoresMotoristasVeiculosEEmpresas)
{
    Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME) VALUES (1, 'A')");
    Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME) VALUES (2, 'B')");
    const auto cli = idItem("TipoCadastro_Cliente", "Cliente");
    const auto forn = idItem("TipoCadastro_Cliente", "Fornecedor");
    const auto logi = idItem("TipoCadastro_Cliente", "Logistica");
    struct Linha { int id, emp; int64_t tipo; int codigo, esperado; };
    const Linha linhas[] = {
        {1, 1, cli, 7, 8},   {2, 1, forn, 0, 1}, {3, 1, forn, 0, 2}, {4, 2, cli, 0, 1},
        {5, 1, logi, 5, 5},  // a logistics unit is not renumbered
    };
    // A missing code is stored as 0 here, not as NULL as in the previous test; both must count as
    // having no code.
    for (const auto& l : linhas)
        Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO) VALUES ("
                         + std::to_string(l.id) + ", " + std::to_string(l.emp) + ", " + std::to_string(l.tipo)
                         + ", " + std::to_string(l.codigo) + ")");
    Exec(*banco, "INSERT INTO MOTORISTAS (MOTORISTAS_ID, EMPRESAS_ID) VALUES (1, 2)");
    Exec(*banco, "INSERT INTO VEICULOSASSOC (VEICULOSASSOC_ID, EMPRESAS_ID, ID_INTERNO) VALUES (1, 1, 9)");
    // Fuels are inserted without a company and form one series. The highest code is 2, so the
    // first becomes 3 and the second, which had none, becomes 4.
    Exec(*banco, "INSERT INTO COMBUSTIVEIS (COMBUSTIVEIS_ID, ID_INTERNO) VALUES (1, 2)");
    Exec(*banco, "INSERT INTO COMBUSTIVEIS (COMBUSTIVEIS_ID) VALUES (2)");

    ASSERT_TRUE(AtualizaIdInterno(*banco));
    for (const auto& l : linhas)
        EXPECT_EQ(Int(*banco, "SELECT ID_INTERNO FROM CLIENTES WHERE CLIENTES_ID = " + std::to_string(l.id)), l.esperado)
            << "cliente " << l.id;
    EXPECT_EQ(Int(*banco, "SELECT ID_INTERNO FROM EMPRESAS WHERE EMPRESAS_ID = 1"), 1);
    EXPECT_EQ(Int(*banco, "SELECT ID_INTERNO FROM EMPRESAS WHERE EMPRESAS_ID = 2"), 2);
    EXPECT_EQ(Int(*banco, "SELECT ID_INTERNO FROM MOTORISTAS WHERE MOTORISTAS_ID = 1"), 1);
    EXPECT_EQ(Int(*banco, "SELECT ID_INTERNO FROM VEICULOSASSOC WHERE VEICULOSASSOC_ID = 1"), 10);
    EXPECT_EQ(Int(*banco, "SELECT ID_INTERNO FROM COMBUSTIVEIS WHERE COMBUSTIVEIS_ID = 1"), 3);
    EXPECT_EQ(Int(*banco, "SELECT ID_INTERNO FROM COMBUSTIVEIS WHERE COMBUSTIVEIS_ID = 2"), 4);
}

// Both an empty script and one of blanks and line breaks are passed over: 2.02 is absent from the
// executed list, yet 2.03 still runs after it.
TEST_F(AtualizaBancoTest, ScriptVazioEPassadoSemRegistrarAVersao)
{
    auto r = roda("2.00", {{"2.00", ""},
                           {"2.01", "CREATE TABLE T_201 (X INTEGER);"},
                           {"2.02", "  \n\t "},
                           {"2.03", "CREATE TABLE T_203 (X INTEGER);"}});
    EXPECT_TRUE(r.sucesso) << r.erro;
    EXPECT_EQ(r.executadas, (std::vector<std::string>{"2.01", "2.03"}));
    EXPECT_EQ(versao(), "2.03");
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('T_201', 'T_203')"), 2);
}

// The second statement of 1.55 names a table that does not exist. The upgrade stops there, keeps
// 1.54 as the recorded version and as the last executed one, and does not go on to 1.56. The
// message names the version that failed, not the one reached.
TEST_F(AtualizaBancoTest, ScriptQueFalhaParaAUpgradeENaoRegistraAVersao)
{
    auto r = roda("1.53", {{"1.53", ""},
                           {"1.54", "CREATE TABLE T_154 (X INTEGER);"},
                           {"1.55", "CREATE TABLE T_155 (X INTEGER);\nINSERT INTO NAO_EXISTE VALUES (1);"},
                           {"1.56", "CREATE TABLE T_156 (X INTEGER);"}});
    EXPECT_FALSE(r.sucesso);
    EXPECT_EQ(r.erro, "Não foi possível atualizar banco de dados para a versão 1.55");
    EXPECT_EQ(r.executadas, (std::vector<std::string>{"1.54"}));
    EXPECT_EQ(versao(), "1.54");
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T_156'"), 0);
}

// Without a known starting point the upgrade must fail and touch nothing. Three cases are covered:
// no scripts at all, a recorded version that is not among the scripts, and a database with no
// version row.
TEST_F(AtualizaBancoTest, SemScriptsOuVersaoDesconhecidaNadaMuda)
{
    struct Caso { std::string versaoBanco; std::vector<ScriptVersao> scripts; };
    const Caso casos[] = {
        {"3.00", {}},
        {"9.99", {{"3.00", ""}, {"3.01", "CREATE TABLE T_X (X INTEGER);"}}},
    };
    // The cases share one database and one script path, so the second run has to find its own
    // scripts in the file and not those of the first.
    for (const auto& c : casos) {
        auto r = roda(c.versaoBanco, c.scripts);
        EXPECT_FALSE(r.sucesso);
        EXPECT_FALSE(r.erro.empty());
        EXPECT_TRUE(r.executadas.empty());
        EXPECT_EQ(versao(), c.versaoBanco);
    }
    Exec(*banco, "DELETE FROM DADOSBD");
    GravaScriptFdb(dir / "Script.fdb", {{"3.00", ""}, {"3.01", "CREATE TABLE T_X (X INTEGER);"}});
    // Called without roda, because there is no version to set once the row is deleted.
    auto r = AtualizaBanco(*banco, dir / "Script.fdb");
    EXPECT_FALSE(r.sucesso);
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T_X'"), 0);
}

// A record without a purpose takes the one from its numbering row, here 61, while one that already
// has a purpose keeps its 77. The second numbering row belongs to no record and must not disturb
// the others.
TEST_F(AtualizaBancoTest, FinalidadeDoCTeVemDaNumeracao)
{
    Exec(*banco, "INSERT INTO CONHECIMENTO (CONHECIMENTO_ID, FINALIDADE_ID) VALUES (1, NULL)");
    Exec(*banco, "INSERT INTO CONHECIMENTO (CONHECIMENTO_ID, FINALIDADE_ID) VALUES (2, 77)");
    Exec(*banco, "INSERT INTO CONHECIMENTO_NUM (CONHECIMENTO_NUM_ID, CONHECIMENTO_ID, FIN_EMISSAO) VALUES (1, 1, 61)");
    Exec(*banco, "INSERT INTO CONHECIMENTO_NUM (CONHECIMENTO_NUM_ID, CONHECIMENTO_ID, FIN_EMISSAO) VALUES (2, NULL, 62)");
    // The script for 1.10 merely selects a constant, so the change checked below can come only
    // from the migration that goes with the version.
    auto r = roda("1.09", {{"1.09", ""}, {"1.10", "SELECT 1 FROM RDB$DATABASE;"}});
    EXPECT_TRUE(r.sucesso) << r.erro;
    EXPECT_EQ(Int(*banco, "SELECT FINALIDADE_ID FROM CONHECIMENTO WHERE CONHECIMENTO_ID = 1"), 61);
    EXPECT_EQ(Int(*banco, "SELECT FINALIDADE_ID FROM CONHECIMENTO WHERE CONHECIMENTO_ID = 2"), 77);
}

// Both 'N' and NULL must become 'S', so a migration that merely filled in missing values would
// fail here.
TEST_F(AtualizaBancoTest, AtivaClientesEMotoristas)
{
    Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, STATUS) VALUES (1, 'N')");
    Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, STATUS) VALUES (2, NULL)");
    Exec(*banco, "INSERT INTO MOTORISTAS (MOTORISTAS_ID, STATUS) VALUES (1, 'N')");
    auto r = roda("1.59", {{"1.59", ""}, {"1.60", "SELECT 1 FROM RDB$DATABASE;"}});
    EXPECT_TRUE(r.sucesso) << r.erro;
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM CLIENTES WHERE STATUS = 'S'"), 2);
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM MOTORISTAS WHERE STATUS = 'S'"), 1);
}

TEST_F(AtualizaBancoTest, EnderecosSaemDasLinhasDosDonos)
{
    // An old database: no address kinds yet, addresses on the owner rows.
    Exec(*banco, "DELETE FROM ITEMSCOMBO WHERE NOMECAMPO = 'Tipo_Endereco'");
    // Read after the address kinds are removed, so that the ids of the newly created kinds can be
    // predicted from it.
    const auto maior = Int(*banco, "SELECT MAX(ITEMSCOMBO_ID) FROM ITEMSCOMBO");
    Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID, ENDERECO, MUNICIPIOS_ID) VALUES (1, 'Rua A', 100)");
    Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID) VALUES (2)");   // no address
    Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, CEP, BAIRRO, NUMERO) VALUES (5, '90000000', 'Centro', '12')");
    Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, ENDERECO, MUNICIPIOS_ID) VALUES (6, '   ', 0)");   // blank
    Exec(*banco, "INSERT INTO MOTORISTAS (MOTORISTAS_ID, COMPLEMENTO) VALUES (7, 'Fundos')");
    auto r = roda("1.68", {{"1.68", ""}, {"1.69", "SELECT 1 FROM RDB$DATABASE;"}});
    EXPECT_TRUE(r.sucesso) << r.erro;
    const auto principal = idItem("Tipo_Endereco", "Principal");
    // The new kinds take the next free ids in sequence: Principal is the first, at the old maximum
    // plus 1, and Trabalho is at plus 5.
    EXPECT_EQ(principal, maior + 1);
    EXPECT_EQ(idItem("Tipo_Endereco", "Trabalho"), maior + 5);
    // Company 1, client 5 and driver 7 give the three rows. One filled field is enough, as with
    // the driver's complement, but company 2 has nothing, and client 6 has blanks and a
    // municipality of 0, which count as nothing.
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM ENDERECO"), 3);
    const auto p = std::to_string(principal);
    EXPECT_EQ(Str(*banco, "SELECT LOGRADOURO FROM ENDERECO WHERE EMPRESAS_ID = 1 AND TIPO_ENDERECO_ID = " + p + " AND STATUS = 'S'"), "Rua A");
    EXPECT_EQ(Int(*banco, "SELECT MUNICIPIOS_ID FROM ENDERECO WHERE EMPRESAS_ID = 1"), 100);
    EXPECT_EQ(Str(*banco, "SELECT BAIRRO FROM ENDERECO WHERE CLIENTES_ID = 5"), "Centro");
    EXPECT_EQ(Str(*banco, "SELECT COMPLEMENTO FROM ENDERECO WHERE MOTORISTAS_ID = 7"), "Fundos");
}

// The accounting entry reaches its title through TITULO_MOV, and its values replace the title's
// field by field when they are neither zero nor NULL. Title 1 has 11 and 12 and its entry 5 and 0,
// so it ends with 5 and 12. Title 2 gets two zeros and keeps 21 and 22.
TEST_F(AtualizaBancoTest, CentroDeCustoEHistoricoPassamAosTitulos)
{
    Exec(*banco, "INSERT INTO TITULO (TITULO_ID, CENTRO_CUSTO_ID, HIST_PAD_ID) VALUES (1, 11, 12)");
    Exec(*banco, "INSERT INTO TITULO (TITULO_ID, CENTRO_CUSTO_ID, HIST_PAD_ID) VALUES (2, 21, 22)");
    Exec(*banco, "INSERT INTO TITULO (TITULO_ID) VALUES (3)");
    Exec(*banco, "INSERT INTO TITULO_MOV (TITULO_MOV_ID, TITULO_ID) VALUES (1, 1)");
    Exec(*banco, "INSERT INTO TITULO_MOV (TITULO_MOV_ID, TITULO_ID) VALUES (2, 2)");
    Exec(*banco, "INSERT INTO TITULO_MOV (TITULO_MOV_ID, TITULO_ID) VALUES (3, 3)");
    Exec(*banco, "INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, TITULO_MOV_ID, CENTRO_CUSTO_ID, HIST_PAD_ID) VALUES (1, 1, 5, 0)");
    Exec(*banco, "INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, TITULO_MOV_ID, CENTRO_CUSTO_ID, HIST_PAD_ID) VALUES (2, 2, 0, 0)");
    Exec(*banco, "INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, TITULO_MOV_ID, CENTRO_CUSTO_ID, HIST_PAD_ID) VALUES (3, 3, NULL, 9)");
    auto r = roda("2.10", {{"2.10", ""}, {"2.11", "SELECT 1 FROM RDB$DATABASE;"}});
    EXPECT_TRUE(r.sucesso) << r.erro;
    EXPECT_EQ(Int(*banco, "SELECT CENTRO_CUSTO_ID FROM TITULO WHERE TITULO_ID = 1"), 5);
    EXPECT_EQ(Int(*banco, "SELECT HIST_PAD_ID FROM TITULO WHERE TITULO_ID = 1"), 12);
    EXPECT_EQ(Int(*banco, "SELECT CENTRO_CUSTO_ID FROM TITULO WHERE TITULO_ID = 2"), 21);
    EXPECT_EQ(Int(*banco, "SELECT HIST_PAD_ID FROM TITULO WHERE TITULO_ID = 2"), 22);
    // Counting with IS NULL tells a cost centre left empty apart from one set to 0.
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM TITULO WHERE TITULO_ID = 3 AND CENTRO_CUSTO_ID IS NULL AND HIST_PAD_ID = 9"), 1);
}


TEST_F(AtualizaBancoTest, BancoAntigoPassaPorTodasAsMigracoes)
{
    // An old database at 1.09 with data each migration works on.
    Exec(*banco, "DELETE FROM ITEMSCOMBO WHERE NOMECAMPO = 'Tipo_Endereco'");
    const auto cliente = idItem("TipoCadastro_Cliente", "Cliente");
    Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ENDERECO) VALUES (1, 'E', 'Rua da Empresa')");
    Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, STATUS, BAIRRO) VALUES (1, 1, "
                     + std::to_string(cliente) + ", 'N', 'Centro')");
    Exec(*banco, "INSERT INTO COMBUSTIVEIS (COMBUSTIVEIS_ID) VALUES (1)");
    Exec(*banco, "INSERT INTO CONHECIMENTO (CONHECIMENTO_ID) VALUES (1)");
    Exec(*banco, "INSERT INTO CONHECIMENTO_NUM (CONHECIMENTO_NUM_ID, CONHECIMENTO_ID, FIN_EMISSAO) VALUES (1, 1, 62)");
    Exec(*banco, "INSERT INTO TITULO (TITULO_ID) VALUES (1)");
    Exec(*banco, "INSERT INTO TITULO_MOV (TITULO_MOV_ID, TITULO_ID) VALUES (1, 1)");
    Exec(*banco, "INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, TITULO_MOV_ID, CENTRO_CUSTO_ID, HIST_PAD_ID) VALUES (1, 1, 3, 4)");

    std::vector<ScriptVersao> scripts = {{"1.09", ""}};
    for (const char* v : {"1.10", "1.11", "1.49", "1.54", "1.60", "1.69", "2.10", "2.11", "2.12"})
        scripts.push_back({v, std::string("CREATE TABLE T_") + v[0] + v[2] + v[3] + " (X INTEGER);"});
    auto r = roda("1.09", scripts);
    EXPECT_TRUE(r.sucesso) << r.erro;
    // Nine, because 1.09 is the starting version and is not executed.
    EXPECT_EQ(r.executadas.size(), 9u);
    EXPECT_EQ(versao(), "2.12");
    EXPECT_EQ(Int(*banco, "SELECT FINALIDADE_ID FROM CONHECIMENTO WHERE CONHECIMENTO_ID = 1"), 62);        // 1.10
    EXPECT_EQ(Int(*banco, "SELECT ID_INTERNO FROM CLIENTES WHERE CLIENTES_ID = 1"), 1);                  // 1.49
    // The numbering begins above the highest existing code whenever it runs: the fuel goes from
    // none to 1, then to 2. The client above stays at 1, so the step at 1.54 does not renumber
    // clients.
    EXPECT_EQ(Int(*banco, "SELECT ID_INTERNO FROM COMBUSTIVEIS WHERE COMBUSTIVEIS_ID = 1"), 2);          // 1.49, then 1.54
    EXPECT_EQ(Str(*banco, "SELECT STATUS FROM CLIENTES WHERE CLIENTES_ID = 1"), "S");                    // 1.60
    // One address comes from the company and one from the client, whose only address field is
    // BAIRRO.
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM ENDERECO"), 2);                                          // 1.69
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM ITEMSCOMBO WHERE NOMECAMPO = 'Tipo_Endereco'"), 5);
    EXPECT_EQ(Int(*banco, "SELECT CENTRO_CUSTO_ID + HIST_PAD_ID FROM TITULO WHERE TITULO_ID = 1"), 7);   // 2.11
}

} // namespace

TEST_F(AtualizaBancoTest, CadastrosRepetidosNaoParamOUpgradeEContinuamEditaveis)
{
    // A database of before the check: the same code and CNPJ twice in one
    // company, a driver's CPF twice; the clean tables of the same database.
    const auto& scripts = ScriptsDoPrograma();
    auto v323 = std::find_if(scripts.begin(), scripts.end(), [](const ScriptVersao& s) { return s.versao == "3.23"; });
    ASSERT_NE(v323, scripts.end());
    // There must be a script before 3.23, since std::prev on the first element is undefined.
    ASSERT_NE(v323, scripts.begin());
    const std::string anterior = std::prev(v323)->versao;
    // The range ends before 3.23, so the database stops at the version just before the check and
    // still accepts repeated rows.
    auto r0 = roda(kVersaoBase, std::vector<ScriptVersao>(scripts.begin(), v323));
    ASSERT_TRUE(r0.sucesso) << r0.erro;
    Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME) VALUES (1, 'E')");
    const auto cli = idItem("TipoCadastro_Cliente", "Cliente");
    for (int id : {1, 2})
        Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO, TIPO_PESSOA, CNPJ) "
                     "VALUES (" + std::to_string(id) + ", 1, " + std::to_string(cli) + ", 1, 'J', '11222333000181')");
    // The drivers share a CPF but have different codes, so their code can get a unique index while
    // their CPF cannot.
    for (int id : {1, 2})
        Exec(*banco, "INSERT INTO MOTORISTAS (MOTORISTAS_ID, EMPRESAS_ID, ID_INTERNO, CPF) VALUES (" +
                         std::to_string(id) + ", 1, " + std::to_string(id) + ", '52998224725')");

    // Two scripts are enough: the one already recorded, as the starting point, and 3.23, the one
    // to run.
    auto r = roda(anterior, {*std::prev(v323), *v323});
    ASSERT_TRUE(r.sucesso) << r.erro;
    EXPECT_EQ(versao(), "3.23");
    // Gives 1 when the index exists and 0 when it does not.
    auto indice = [&](const char* nome) {
        return Int(*banco, std::string("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '") + nome + "'");
    };
    // Indexes only over values that do not repeat; every trigger in place.
    EXPECT_EQ(indice("UQ_CLIENTES_CODIGO"), 0);
    EXPECT_EQ(indice("UQ_CLIENTES_CNPJ"), 0);
    // No CPF was given to a client, so nothing repeats in that column and the index can be
    // created, even though the same rows clash on CNPJ.
    EXPECT_EQ(indice("UQ_CLIENTES_CPF"), 1);
    EXPECT_EQ(indice("UQ_MOTORISTAS_CODIGO"), 1);
    EXPECT_EQ(indice("UQ_MOTORISTAS_CPF"), 0);
    EXPECT_EQ(indice("UQ_VENDEDOR_CODIGO"), 1);
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN "
                          "('TG_CLIENTES_UNICO', 'TG_MOTORISTAS_UNICO', 'TG_VENDEDOR_UNICO')"), 3);
    // The foreign state and municipality, once even when run twice.
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM MUNICIPIOS M JOIN ESTADOS E ON E.ESTADOS_ID = M.ESTADOS_ID "
                          "WHERE M.COD_MUNICIPIO = 9999999 AND M.NOME_MUNICIPIO = 'EXTERIOR' AND E.UF = 'EX'"), 1);

    // The repeated rows stay editable; a new repetition is refused.
    Exec(*banco, "UPDATE CLIENTES SET NOME = 'Editado' WHERE CLIENTES_ID = 2");
    Exec(*banco, "UPDATE MOTORISTAS SET NOME = 'Editado' WHERE MOTORISTAS_ID = 2");
    // Code 1 has no unique index in this database, as checked above, so the refusal has to come
    // from the trigger.
    EXPECT_ANY_THROW(Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO) "
                                  "VALUES (3, 1, " + std::to_string(cli) + ", 1)"));
    // Code 3 is free, which leaves the repeated CPF as the value to refuse.
    EXPECT_ANY_THROW(Exec(*banco, "INSERT INTO MOTORISTAS (MOTORISTAS_ID, EMPRESAS_ID, ID_INTERNO, CPF) "
                                  "VALUES (3, 1, 3, '52998224725')"));
}

TEST_F(AtualizaBancoTest, BibliotecaDeSegurancaOfereceOpenSSLEConfiguracoesGuardamAEscolha)
{
    // A database of before: the Windows libraries offered, a company that chose CryptoAPI.
    const auto& scripts = ScriptsDoPrograma();
    auto v344 = std::find_if(scripts.begin(), scripts.end(), [](const ScriptVersao& s) { return s.versao == "3.44"; });
    ASSERT_NE(v344, scripts.end());
    auto r0 = roda(kVersaoBase, std::vector<ScriptVersao>(scripts.begin(), v344));
    ASSERT_TRUE(r0.sucesso) << r0.erro;
    // Puts the list back to its old state: the entry with legend 0 becomes WinCrypt again and is
    // offered, as is Capcom below.
    Exec(*banco, "UPDATE ITEMSCOMBO SET CAPTION = 'WinCrypt', ATIVO = 'S' WHERE NOMECAMPO = 'SSL_LIB' AND CTE_LEGENDA = '0'");
    Exec(*banco, "UPDATE ITEMSCOMBO SET ATIVO = 'S' WHERE NOMECAMPO = 'SSL_LIB' AND CAPTION = 'Capcom'");
    // The id is kept because the company's setting refers to the entry by id. The upgrade must
    // rename this very row; a new OpenSSL row would leave the company pointing at the old one.
    const auto wincrypt = idItem("SSL_LIB", "WinCrypt");
    ASSERT_GT(wincrypt, 0);
    Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME) VALUES (1, 'E')");
    Exec(*banco, "INSERT INTO EMPRESAS_CONFIG (EMPRESAS_ID, SSL_LIB) VALUES (1, " + std::to_string(wincrypt) + ")");
    // Run twice: the second run changes nothing.
    for (int vez = 0; vez < 2; ++vez) {
        // roda writes the earlier version back first, which is what makes 3.44 run again on the
        // second pass.
        auto r = roda(std::prev(v344)->versao, {*std::prev(v344), *v344});
        ASSERT_TRUE(r.sucesso) << r.erro;
        EXPECT_EQ(idItem("SSL_LIB", "OpenSSL"), wincrypt);
        EXPECT_EQ(Str(*banco, "SELECT ATIVO FROM ITEMSCOMBO WHERE NOMECAMPO = 'SSL_LIB' AND CAPTION = 'Capcom'"), "N");
        // With Capcom switched off, a single entry may remain on offer, which also rules out a
        // second OpenSSL row added by the repeated run.
        EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM ITEMSCOMBO WHERE NOMECAMPO = 'SSL_LIB' AND ATIVO = 'S'"), 1);
        EXPECT_EQ(Int(*banco, "SELECT SSL_LIB FROM EMPRESAS_CONFIG WHERE EMPRESAS_ID = 1"), wincrypt);
    }
}
