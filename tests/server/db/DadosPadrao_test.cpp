// The on-demand loaders of departments and of the chart of accounts.
#include "tests/server/db/BancoTeste.h"

#include "server/db/uDadosPadrao.h"

#include <gtest/gtest.h>

namespace fb = platform::firebird;
using namespace trandor::serverdb;
using trandor::test::Int;
using trandor::test::Str;

namespace {

// Checks the loaders that fill a fresh copy of the baseline database with departments, a chart of
// accounts and standard histories, and the helper that splits a structure code into levels. Each
// database test makes its own copy, runs a loader on the attachment, then reads the result through
// Int and Str, which open transactions of their own and so see just what the loader committed.
// Several counts have no company filter, so they hold only before a second company is loaded; keep
// that order when adding steps.
TEST(DadosPadrao, ExtraiNivelEstrutura)
{
    struct Caso { const char* entrada; const char* nivel; const char* resto; };
    const Caso casos[] = {
        {"1.1.1.01.01.0001", "1", "1.1.01.01.0001"},
        {"0001", "0001", ""},
        {"", "", ""},
        {"   ", "", ""},
        {".5", "", "5"},
    };
    for (const auto& c : casos) {
        // The function cuts the level and its dot off the string it is given, so each case needs a
        // copy that can change: "1.1.1.01.01.0001" returns "1" and leaves "1.1.01.01.0001".
        std::string t = c.entrada;
        EXPECT_EQ(ExtraiNivelEstrutura(t), c.nivel) << c.entrada;
        EXPECT_EQ(t, c.resto) << c.entrada;
    }
}

TEST(DadosPadrao, DepartamentosCarregadosUmaVez)
{
    trandor::test::TempDir dir("trandor-db-deptos");
    auto banco = trandor::test::CopiaBancoBase(dir.path());
    EXPECT_TRUE(CarregaDepartamentos(*banco));
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM DEPARTAMENTO"), 15);
    EXPECT_EQ(Str(*banco, "SELECT DESCRICAO FROM DEPARTAMENTO WHERE ID_INTERNO = 10"), "LOGÍSTICA");
    std::string erro;
    // A repeat is an error here, unlike in the histories loader, and the count of 15 below shows
    // that the refused run left no partial rows.
    EXPECT_FALSE(CarregaDepartamentos(*banco, &erro));   // the database refuses the second run
    EXPECT_NE(erro.find("Erro no Carregamento de Departamento"), std::string::npos);
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM DEPARTAMENTO"), 15);
}

TEST(DadosPadrao, PlanoDeContasDaEmpresa)
{
    trandor::test::TempDir dir("trandor-db-plano");
    auto banco = trandor::test::CopiaBancoBase(dir.path());
    ASSERT_TRUE(CarregaPlanoContas(*banco, 7));
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM PLANO_GRUPOS WHERE EMPRESAS_ID = 7"), 4);
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM PLANO_CONTAS WHERE EMPRESAS_ID = 7"), 512);
    // The 312 analytic accounts and the 200 without REDUZIDO add up to the 512 above.
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM PLANO_CONTAS WHERE CONTA_ANALITICA = 'S'"), 312);
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM PLANO_CONTAS WHERE CONTA_ANALITICA = 'N' AND REDUZIDO IS NULL"), 200);
    // The cast makes MAX compare numbers; as text, "99" would rank above "312". A highest value
    // equal to the count of analytic accounts fits numbering from 1 without gaps.
    EXPECT_EQ(Str(*banco, "SELECT MAX(CAST(REDUZIDO AS INTEGER)) FROM PLANO_CONTAS"), "312");
    // In SQL a NULL operand makes the whole concatenation NULL, which Str returns as "". These
    // joined checks therefore also prove that no listed column is NULL, such as the empty NIVEL7
    // of CAIXA below.
    EXPECT_EQ(Str(*banco, "SELECT NIVEL1 || '|' || NIVEL4 || '|' || NIVEL6 || '|' || MASCARA FROM PLANO_GRUPOS WHERE ID_INTERNO = 1"),
              "#|##|####|#.#.#.##.##.####");

    // 1.1.1.01.01.0001 CAIXA.
    EXPECT_EQ(Str(*banco, "SELECT CONTA_ANALITICA || '|' || REDUZIDO || '|' || ESTRUTURA || '|' || NIVEL1 || '|' || NIVEL4 "
                          "|| '|' || NIVEL6 || '|' || NIVEL7 || '|' || DESCRICAO FROM PLANO_CONTAS WHERE ESTRUTURAM = '1.1.1.01.01.0001'"),
              "S|1|11101010001|1|01|0001||CAIXA");
    // An inner join with no match yields "", so a missing or dangling ITEMSCOMBO id fails against
    // the expected caption.
    auto natureza = [&](const std::string& codigo) {
        return Str(*banco, "SELECT I.CAPTION FROM PLANO_CONTAS P JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = P.NATUREZA_CONTA_ID "
                           "WHERE P.ESTRUTURAM = '" + codigo + "'");
    };
    auto natGrupo = [&](const std::string& codigo) {
        return Str(*banco, "SELECT I.CAPTION FROM PLANO_CONTAS P JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = P.NATUREZA_GRUPO_ID "
                           "WHERE P.ESTRUTURAM = '" + codigo + "'");
    };
    auto grupo = [&](const std::string& codigo) {
        return Str(*banco, "SELECT G.DESCRICAO FROM PLANO_CONTAS P JOIN PLANO_GRUPOS G ON G.PLANO_GRUPOS_ID = P.PLANO_GRUPOS_ID "
                           "WHERE P.ESTRUTURAM = '" + codigo + "'");
    };
    // The nature follows the branch unless the account is marked: 1.1.1 is Débito, yet
    // 1.2.3.99.01.0004 is Crédito. The group nature can also be finer than the group, as 2.4 is
    // Patrimônio Liquido inside PASSIVO.
    struct Caso { const char* codigo; const char* natureza; const char* natGrupo; const char* grupo; };
    const Caso casos[] = {
        {"1.2.3.99.01.0004", "Crédito", "01 - Contas de Ativo", "ATIVO"},          // marked (C)
        {"1.1.1.01.01.0001", "Débito", "01 - Contas de Ativo", "ATIVO"},
        {"2.1.2.01.01.0001", "Crédito", "02 - Contas de Passivo", "PASSIVO"},
        {"2.4.1.01.02.0001", "Débito", "03 - Patrimônio Liquido", "PASSIVO"},     // marked (D)
        {"3.1.1.05.01.0001", "Crédito", "04 - Contas de Resultado", "RESULTADO DO EXERCICIO"},
        {"3.2.1.01.01.0001", "Débito", "04 - Contas de Resultado", "RESULTADO DO EXERCICIO"},
        {"4.1.1.01.01.0001", "Crédito", "04 - Contas de Resultado", "APURACAO DE RESULTADO"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(natureza(c.codigo), c.natureza) << c.codigo;
        EXPECT_EQ(natGrupo(c.codigo), c.natGrupo) << c.codigo;
        EXPECT_EQ(grupo(c.codigo), c.grupo) << c.codigo;
    }
    // ESTRUTURAM is not unique even within one company, so it can't serve as a key for an account.
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM PLANO_CONTAS WHERE ESTRUTURAM = '1.1.3.02.02.0001'"), 2);

    // A second run for the same company writes nothing; another company gets its own.
    EXPECT_FALSE(CarregaPlanoContas(*banco, 7));
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM PLANO_CONTAS WHERE EMPRESAS_ID = 7"), 512);
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM PLANO_GRUPOS WHERE EMPRESAS_ID = 7"), 4);
    EXPECT_TRUE(CarregaPlanoContas(*banco, 8));
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM PLANO_CONTAS WHERE EMPRESAS_ID = 8"), 512);
    // Joining on both companies proves that the accounts of company 8 hang from its own groups and
    // not from those of company 7.
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM PLANO_CONTAS P JOIN PLANO_GRUPOS G ON G.PLANO_GRUPOS_ID = P.PLANO_GRUPOS_ID "
                          "WHERE P.EMPRESAS_ID = 8 AND G.EMPRESAS_ID = 8"), 512);
}


// A repeated run counts as success in this loader, so its result alone doesn't tell whether rows
// were written; the counts do.
TEST(DadosPadrao, HistoricosPadraoUmaVezPorEmpresa)
{
    trandor::test::TempDir dir("trandor-db-hist");
    auto banco = trandor::test::CopiaBancoBase(dir.path());
    EXPECT_EQ(kQtdHistoricosPadrao, 248);
    EXPECT_TRUE(CarregaHistoricosPadrao(*banco, 3));
    EXPECT_TRUE(CarregaHistoricosPadrao(*banco, 3));   // the company has histories: nothing written
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM HIST_PAD WHERE EMPRESAS_ID = 3"), 248);
    // Run while company 3 is the only one loaded; after company 4 the number would double, as the
    // total does from 248 to 496.
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM HIST_PAD WHERE HISTORICO <> DESCRICAO"), 4);
    EXPECT_EQ(Str(*banco, "SELECT FIRST 1 DESCRICAO FROM HIST_PAD ORDER BY HIST_PAD_ID"), "VALOR COMPRA CONFORME NF NR");
    EXPECT_EQ(Str(*banco, "SELECT FIRST 1 HISTORICO FROM HIST_PAD ORDER BY HIST_PAD_ID DESC"), "PREST. SERVICOS DE TRANSPORTE/");
    EXPECT_TRUE(CarregaHistoricosPadrao(*banco, 4));
    EXPECT_EQ(Int(*banco, "SELECT COUNT(*) FROM HIST_PAD"), 496);
}

} // namespace
