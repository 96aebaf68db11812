// The common lookups and identity checks over a baseline database.
#include "tests/server/db/BancoTeste.h"

#include "common/uDefaultDados.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uLookupsBanco.h"

#include <gtest/gtest.h>

namespace fb = platform::firebird;
using namespace trandor::serverdb;
using trandor::test::Exec;
using trandor::test::Int;
using trandor::test::Str;

namespace {

// Checks the lookups that forms and registers rely on: combo items, next internal codes, duplicate
// checks, ids by value, geography, number ranges and reminders. Each test gets its own database
// copy from SetUp, with the ITEMSCOMBO ids of two register types read from the seeds. Test rows go
// in through Exec, which commits them, before the test opens the transaction handed to the
// lookups, so those rows are visible to it. The attachment is declared after the folder and is
// thus destroyed before it; keep that order.
class LookupsBancoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = trandor::test::CopiaBancoBase(dir.path());
        // Int gives 0 when the row is absent, so a renamed seed would not stop here but show up
        // later as wrong type ids in the inserts.
        cliente = Int(*banco, "SELECT ITEMSCOMBO_ID FROM ITEMSCOMBO WHERE NOMECAMPO = 'TipoCadastro_Cliente' AND CAPTION = 'Cliente'");
        fornecedor = Int(*banco, "SELECT ITEMSCOMBO_ID FROM ITEMSCOMBO WHERE NOMECAMPO = 'TipoCadastro_Cliente' AND CAPTION = 'Fornecedor'");
    }
    trandor::test::TempDir dir{"trandor-db-lookups"};
    std::unique_ptr<fb::Attachment> banco;
    int64_t cliente = 0, fornecedor = 0;
};

TEST_F(LookupsBancoTest, ItemComboPorCaptionExataOuSemAcentos)
{
    fb::Transaction tx(*banco);
    // A null esperado means that no item may be found, which the lookup reports as id 0.
    struct Caso { const char* rotulo; const char* grupo; const char* esperado; };
    const Caso casos[] = {
        {"Cliente", "TipoCadastro_Cliente", "Cliente"},
        {"  Cliente ", " TipoCadastro_Cliente ", "Cliente"},
        {"Logística", "TipoCadastro_Cliente", "Logistica"},   // found without accents
        {"logistica", "TipoCadastro_Cliente", nullptr},       // case still counts
        {"Pendente", "Orc_Status", "Pendente"},
        {"Confirmado", "Orc_Status", "Confirmado"},
        {"Pendente", "Lan_Tipo", nullptr},
        {"Produção", "CTe_AmbienteEmissao", "Produção"},
        {"Producao", "CTe_AmbienteEmissao", "Produção"},
    };
    // The caption is read back by id and compared with esperado, not with the label searched,
    // because the stored spelling may differ: "Producao" finds "Produção" and "Logística" finds
    // "Logistica". The null case must leave the loop early, since a string can't be compared with
    // a null pointer.
    for (const auto& c : casos) {
        const auto id = Retorna_ItemComboID(tx, c.rotulo, c.grupo);
        if (!c.esperado) {
            EXPECT_EQ(id, 0) << c.rotulo;
            continue;
        }
        ASSERT_GT(id, 0) << c.rotulo;
        EXPECT_EQ(Retorna_ItemComboCaption(tx, id), c.esperado);
    }
    // An unknown id gives an empty caption, not an error.
    EXPECT_EQ(Retorna_ItemComboCaption(tx, 999999), "");
}

TEST_F(LookupsBancoTest, ItemsComboDeUmaCategoriaOuDeTodas)
{
    fb::Transaction tx(*banco);
    auto status = ItemsCombo(tx, "CTe_Status");
    EXPECT_EQ(status.recordCount(), 10);   // the nine letters and the denied number ("G")
    for (status.first(); !status.eof(); status.next())
        EXPECT_EQ(status.fieldByName("NOMECAMPO").asString(), "CTe_Status");
    status.first();
    EXPECT_EQ(status.fieldByName("CAPTION").asString(), "Em Uso");
    EXPECT_EQ(status.fieldByName("CTE_LEGENDA").asString(), "U");
    // An empty category name drops the filter and returns the whole table, while an unknown name
    // returns no rows.
    EXPECT_EQ(ItemsCombo(tx, "").recordCount(), 332);
    EXPECT_EQ(ItemsCombo(tx, "Nao_Existe").recordCount(), 0);
}

// AtualizaItemsCombo takes the attachment and commits its own work, as Int and Str see it from
// other transactions. Whether it writes depends on the row count: at 332 rows it still rewrites
// the defaults, at 333 it leaves the table alone.
TEST_F(LookupsBancoTest, TopUpDoItemsComboInsereEReescreveOsPadroes)
{
    Exec(*banco, "DELETE FROM ITEMSCOMBO");
    AtualizaItemsCombo(*banco);
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM ITEMSCOMBO"), 332);
    // A caption twice in one category keeps both rows.
    EXPECT_EQ(Str(*banco, "SELECT LIST(CTE_LEGENDA, ',') FROM (SELECT CTE_LEGENDA FROM ITEMSCOMBO "
                          "WHERE NOMECAMPO = 'CartaCorrecao_CTe' AND CAPTION = 'xCampo' ORDER BY ITEMSCOMBO_ID)"),
              "ObsCont,ObsFisco");
    // A short table: every call resets the defaults to their texts.
    Exec(*banco, "UPDATE ITEMSCOMBO SET CTE_LEGENDA = 'X', ATIVO = 'N' WHERE NOMECAMPO = 'CTe_Status' AND CAPTION = 'Emitido'");
    AtualizaItemsCombo(*banco);
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM ITEMSCOMBO"), 332);
    // Legend and ATIVO are joined, so "AS" shows that both edited columns, "A" and "S", were
    // restored.
    EXPECT_EQ(Str(*banco, "SELECT CTE_LEGENDA || ATIVO FROM ITEMSCOMBO WHERE NOMECAMPO = 'CTe_Status' AND CAPTION = 'Emitido'"), "AS");
    // A full table is left as it is.
    Exec(*banco, "INSERT INTO ITEMSCOMBO (NOMECAMPO, CAPTION) VALUES ('Meu', 'Item')");
    // The row added above takes the table to 333, so this edit must survive the next call, where
    // the same edit was undone before.
    Exec(*banco, "UPDATE ITEMSCOMBO SET CTE_LEGENDA = 'X' WHERE NOMECAMPO = 'CTe_Status' AND CAPTION = 'Emitido'");
    AtualizaItemsCombo(*banco);
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM ITEMSCOMBO"), 333);
    EXPECT_EQ(Str(*banco, "SELECT CTE_LEGENDA FROM ITEMSCOMBO WHERE NOMECAMPO = 'CTe_Status' AND CAPTION = 'Emitido'"), "X");
}

// The next code is the highest one within the filters plus one. For CLIENTES, company 1 has 4 for
// Cliente and 9 for Fornecedor, giving 5 and 10, and the 20 of company 2 doesn't count there.
TEST_F(LookupsBancoTest, ProximoCodigoInterno)
{
    Exec(*banco, "INSERT INTO CLIENTES (EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO) VALUES (1, " + std::to_string(cliente) + ", 4)");
    Exec(*banco, "INSERT INTO CLIENTES (EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO) VALUES (1, " + std::to_string(fornecedor) + ", 9)");
    Exec(*banco, "INSERT INTO CLIENTES (EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO) VALUES (2, " + std::to_string(cliente) + ", 20)");
    Exec(*banco, "INSERT INTO MOTIVOS_VIAGENS (CODIGO, DESCRICAO) VALUES (6, 'X')");
    Exec(*banco, "INSERT INTO COMBUSTIVEIS (ID_INTERNO, DESCRICAO) VALUES (3, 'Diesel')");
    Exec(*banco, "INSERT INTO MOTORISTAS (EMPRESAS_ID, ID_INTERNO) VALUES (1, 2)");
    fb::Transaction tx(*banco);
    // An emp of 0 and an empty tipo each drop their filter. A result of 1 means that no row
    // matched yet, whereas 0 means that the table can't be numbered: unknown or empty name, or no
    // code column.
    struct Caso { const char* tabela; int64_t emp; const char* tipo; int64_t esperado; };
    const Caso casos[] = {
        {"CLIENTES", 1, "Cliente", 5},
        {"CLIENTES", 1, "Fornecedor", 10},
        {"CLIENTES", 1, "Logistica", 1},
        {"CLIENTES", 3, "Cliente", 1},     // a company without rows
        {"clientes", 2, "Cliente", 21},
        {"CLIENTES", 0, "", 21},           // every row
        {"MOTORISTAS", 1, "", 3},
        {"MOTORISTAS", 2, "", 1},
        {"MOTIVOS_VIAGENS", 0, "", 7},     // numbered by CODIGO
        {"COMBUSTIVEIS", 1, "", 4},        // a register without companies
        {"NAO_EXISTE", 1, "", 0},
        {"CLIENTES; DROP TABLE CLIENTES", 1, "Cliente", 0},
        {"", 1, "", 0},
        {"ESTADOS", 0, "", 0},             // no internal code column
    };
    for (const auto& c : casos)
        EXPECT_EQ(Retorna_MaxCodInterno(tx, c.tabela, c.emp, c.tipo), c.esperado) << c.tabela << " " << c.emp;
}

TEST_F(LookupsBancoTest, VerificaRegistroEVerificaIDComparamPeloTipoDoValor)
{
    // The ids are set by hand so that the VerificaID checks below can name row 10. The two rows
    // differ in company, type and CNPJ, so each filter can be tested alone.
    Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO, CNPJ, NOME, DATA_NASCIMENTO) VALUES "
                 "(10, 1, " + std::to_string(cliente) + ", 7, '11222333000181', '0', '1990-05-17')");
    Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, ID_INTERNO, CNPJ) VALUES "
                 "(11, 2, " + std::to_string(fornecedor) + ", 8, '99888777000100')");
    fb::Transaction tx(*banco);
    // The text value is converted to suit the column: "17/05/1990" matches the stored 1990-05-17
    // and "7" matches a number. Table and column names match in either case, and a name that isn't
    // exactly a known one gives false, as a value not found does.
    struct Caso { const char* tabela; const char* campo; const char* valor; int64_t emp; const char* tipo; bool esperado; };
    const Caso casos[] = {
        {"CLIENTES", "CNPJ", "11222333000181", 1, "Cliente", true},
        {"CLIENTES", "CNPJ", "11222333000181", 1, "Fornecedor", false},
        {"CLIENTES", "CNPJ", "11222333000181", 2, "", false},
        {"CLIENTES", "CNPJ", "11222333000181", 0, "", true},
        {"clientes", "cnpj", "99888777000100", 0, "Fornecedor", true},
        {"CLIENTES", "ID_INTERNO", "7", 1, "", true},
        {"CLIENTES", "NOME", "0", 1, "", true},                 // 0 compares as the text "0"
        {"CLIENTES", "DATA_NASCIMENTO", "17/05/1990", 1, "", true},
        {"CLIENTES", "DATA_NASCIMENTO", "18/05/1990", 1, "", false},
        {"NAO_EXISTE", "X", "1", 0, "", false},
        {"CLIENTES", "NAO_EXISTE", "1", 0, "", false},
        {"CLIENTES\" WHERE 1=1 --", "CNPJ", "1", 0, "", false},
        {"CLIENTES", "CNPJ) OR (1=1", "1", 0, "", false},
        {"BANCO", "NUMERO", "237", 5, "", true},                // a table without companies
    };
    for (const auto& c : casos)
        EXPECT_EQ(VerificaRegistro(tx, c.tabela, c.campo, c.valor, c.emp, c.tipo), c.esperado)
            << c.tabela << "." << c.campo << " = " << c.valor;

    // VerificaID: another row holds the value?
    EXPECT_FALSE(VerificaID(tx, "CLIENTES", "CLIENTES_ID", 10, "CNPJ", "11222333000181", 1, "Cliente"));
    // The id names the row to leave out. With 10 the only holder of the CNPJ is the row itself,
    // hence false above; 0 leaves out none, so the same row now counts as a duplicate.
    EXPECT_TRUE(VerificaID(tx, "CLIENTES", "CLIENTES_ID", 0, "CNPJ", "11222333000181", 1, "Cliente"));
    EXPECT_FALSE(VerificaID(tx, "CLIENTES", "CLIENTES_ID", 0, "CNPJ", "00000000000000", 1, "Cliente"));
    // Unknown columns and tables also give false, so callers can't tell "no duplicate" from "could
    // not check".
    EXPECT_FALSE(VerificaID(tx, "CLIENTES", "NAO_EXISTE", 0, "CNPJ", "11222333000181", 1, ""));
    EXPECT_FALSE(VerificaID(tx, "NAO_EXISTE", "CLIENTES_ID", 0, "CNPJ", "11222333000181", 1, ""));
}

// Both rows share CNPJ '1', so only the company or type filter can lead to 11. The type is passed
// here as an ITEMSCOMBO id, not as a caption as in VerificaRegistro, and 0 turns either filter
// off.
TEST_F(LookupsBancoTest, RetornaIDDaPrimeiraLinha)
{
    Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, CNPJ) VALUES (10, 1, " + std::to_string(cliente) + ", '1')");
    Exec(*banco, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, CNPJ) VALUES (11, 2, " + std::to_string(fornecedor) + ", '1')");
    fb::Transaction tx(*banco);
    EXPECT_EQ(Retorna_ID(tx, "CLIENTES", "CLIENTES_ID", "CNPJ", "1", 2, 0), 11);
    EXPECT_EQ(Retorna_ID(tx, "CLIENTES", "CLIENTES_ID", "CNPJ", "1", 0, fornecedor), 11);
    EXPECT_EQ(Retorna_ID(tx, "CLIENTES", "CLIENTES_ID", "CNPJ", "2", 0, 0), 0);
    EXPECT_EQ(Retorna_ID(tx, "ESTADOS", "ESTADOS_ID", "UF", "SP", 0, 0),
              Int(*banco, "SELECT ESTADOS_ID FROM ESTADOS WHERE UF = 'SP'"));
    // No match, an unknown column and an unknown table all come back as 0.
    EXPECT_EQ(Retorna_ID(tx, "CLIENTES", "NAO_EXISTE", "CNPJ", "1", 0, 0), 0);
    EXPECT_EQ(Retorna_ID(tx, "XCLIENTES", "CLIENTES_ID", "CNPJ", "1", 0, 0), 0);
}

TEST_F(LookupsBancoTest, GeografiaFaixasAmbienteELembretes)
{
    // The three ranges cover the states of a number range: unused (last number 0), partly used
    // (250 of 200-299) and used up (last number equal to FINAL).
    Exec(*banco, "INSERT INTO FAIXA_NOSSONUMERO (EMPRESAS_ID, CARTEIRA_ID, INICIAL, FINAL, ULTIMO_NUMERO_UTILIZADO) VALUES (1, 3, 100, 199, 0)");
    Exec(*banco, "INSERT INTO FAIXA_NOSSONUMERO (EMPRESAS_ID, CARTEIRA_ID, INICIAL, FINAL, ULTIMO_NUMERO_UTILIZADO) VALUES (1, 3, 200, 299, 250)");
    Exec(*banco, "INSERT INTO FAIXA_NOSSONUMERO (EMPRESAS_ID, CARTEIRA_ID, INICIAL, FINAL, ULTIMO_NUMERO_UTILIZADO) VALUES (1, 3, 300, 399, 399)");
    Exec(*banco, "INSERT INTO EMPRESAS (EMPRESAS_ID) VALUES (1)");
    Exec(*banco, "INSERT INTO EMPRESAS_CONFIG (EMPRESAS_ID, AMBIENTE_ID) VALUES (1, 85)");
    Exec(*banco, "INSERT INTO VEIC_MULTAS (VEIC_MULTAS_ID, DISPENSA_AVISO) VALUES (4, 'N')");
    fb::Transaction tx(*banco);
    EXPECT_EQ(UnidadesFederais(tx).recordCount(), 27);
    auto uf = UnidadesFederais(tx);
    uf.first();
    EXPECT_EQ(uf.fieldByName("UF").asString(), "AC");
    const auto rs = Int(*banco, "SELECT ESTADOS_ID FROM ESTADOS WHERE UF = 'RS'");
    auto cidades = Cidades(tx, rs);
    EXPECT_EQ(cidades.recordCount(), 497);
    cidades.first();
    EXPECT_EQ(cidades.fieldByName("NOME_MUNICIPIO").asString(), "Aceguá");
    EXPECT_EQ(cidades.fieldByName("UF").asString(), "RS");
    // Sorting must ignore the accent: "Água Santa" follows "Aceguá" because g comes after c. An
    // order by character code would put Á after Z.
    cidades.next();
    EXPECT_EQ(cidades.fieldByName("NOME_MUNICIPIO").asString(), "Água Santa");   // among the A's
    // State id 0 lists the cities of every state.
    EXPECT_EQ(Cidades(tx, 0).recordCount(), 5571);
    auto paises = Paises(tx);
    paises.first();
    EXPECT_EQ(paises.fieldByName("NOME_PAIS").asString(), "AFEGANISTAO");
    // Origin comes first and destination second; the two caption checks below would catch swapped
    // arguments.
    auto aliq = ICMSAliq(tx, Int(*banco, "SELECT ESTADOS_ID FROM ESTADOS WHERE UF = 'SP'"), rs);
    ASSERT_EQ(aliq.recordCount(), 1);
    aliq.first();
    EXPECT_EQ(aliq.fieldByName("ESTADOS_CAPTION_ORIG").asString(), "São Paulo");
    EXPECT_EQ(aliq.fieldByName("ESTADOS_CAPTION_DEST").asString(), "Rio Grande do Sul");
    EXPECT_EQ(aliq.fieldByName("VALOR").asCurrency(), trandor::Currency::fromInt(12));

    auto faixas = FaixaNumeracao(tx, 1, 3);
    ASSERT_EQ(faixas.recordCount(), 2);   // the used-up range is left out
    faixas.first();
    EXPECT_EQ(faixas.fieldByName("NUMERACAO").asString(), "100-199");
    // An unused range starts at INICIAL, not at last number plus one, and has 199 - 100 + 1 = 100
    // numbers left. The next range continues from 250 to 251.
    EXPECT_EQ(faixas.fieldByName("PROX_NUM").asInteger(), 100);
    EXPECT_EQ(faixas.fieldByName("QTD_NUM_RESTANTE").asInteger(), 100);
    faixas.next();
    EXPECT_EQ(faixas.fieldByName("PROX_NUM").asInteger(), 251);
    // With both filters at 0 there are three rows, one more than for company 1 and CARTEIRA_ID 3.
    EXPECT_EQ(FaixaNumeracao(tx, 0, 0).recordCount(), 3);

    EXPECT_EQ(RetornaAmbiente(tx, 1), 85);
    // A company without a configuration row gives 0.
    EXPECT_EQ(RetornaAmbiente(tx, 2), 0);

    EXPECT_TRUE(AdiaLembrete(tx, TabelaLembrete::Multa, 4, false, trandor::DateTime::parseBr("20/12/2026 08:00:00").value()));
    // AdiaLembrete writes through tx, and Str reads in another transaction, so the change is
    // visible only after this commit. The lookups that use tx have to stay above it.
    tx.commit();
    EXPECT_EQ(Str(*banco, "SELECT DISPENSA_AVISO FROM VEIC_MULTAS WHERE VEIC_MULTAS_ID = 4"), "S");
    // The date was given day first, so 20/12/2026 must be stored as 2026-12-20 with its time kept;
    // the cast to text compares both in one step.
    EXPECT_EQ(Str(*banco, "SELECT CAST(DATA_LEMBRETE AS VARCHAR(30)) FROM VEIC_MULTAS WHERE VEIC_MULTAS_ID = 4"),
              "2026-12-20 08:00:00.0000");
}

} // namespace
