// The lists and reports whose plans matter, on a database whose index
// statistics say nothing: every index of the tables they read was made on
// an empty table and its selectivity never computed since (the server's
// upkeep of the statistics is off), the rows written afterwards, and the
// server started again on it, so every statement and procedure is planned
// afresh on the full tables. No call may read a table once for each row of
// another: the engine's own counters of the rows each table gave by a full
// read (not by an index) stay within twice the table's rows per call.
#include "platform/firebird/Catalog.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/server/EscritorioTeste.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include "common/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

using platform::firebird::Query;
using platform::firebird::Transaction;

namespace {

// Rows read by a full read of each table since the database opened.
std::map<std::string, int64_t> leiturasSequenciais(platform::firebird::Attachment& banco)
{
    Transaction tx(banco);
    Query q(tx, "SELECT TRIM(T.MON$TABLE_NAME), R.MON$RECORD_SEQ_READS FROM MON$TABLE_STATS T"
                " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID WHERE T.MON$STAT_GROUP = 0");
    auto ds = q.open();
    std::map<std::string, int64_t> r;
    for (ds.first(); !ds.eof(); ds.next())
        r[ds.field(0).asString()] = ds.field(1).asInteger();
    tx.commit();
    return r;
}

int64_t linhas(platform::firebird::Attachment& banco, const std::string& tabela)
{
    Transaction tx(banco);
    Query q(tx, "SELECT COUNT(*) FROM " + platform::firebird::quoteIdentifier(tabela));
    const auto v = q.scalar();
    return std::get<int64_t>(v);
}

double selectividade(platform::firebird::Attachment& banco, const std::string& indice)
{
    Transaction tx(banco);
    Query q(tx, "SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N");
    q.setString("N", indice);
    const auto v = q.scalar();
    return std::holds_alternative<double>(v) ? std::get<double>(v) : -1.0;
}

} // namespace

TEST(LeiturasSemEstatisticas, NoListOrReportReadsATableOncePerRowOfAnother)
{
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    o.estatisticas = false;
    trandor::test::ServidorTeste srv(o);
    int64_t empresa = 0;
    {
        auto banco = srv.banco();
        trandor::test::Escritorio escritorio(*banco);
        escritorio.titulos(0, 300);
        escritorio.lancamentos(600);
        escritorio.conhecimentos(200);
        empresa = escritorio.empresa;
        for (const char* indice : {"IX_TITULO_MOV_TITULO", "IX_MOV_CONTABIL_PARCELA", "PK_TITULO_MOV",
                                   "PK_MOV_CONTABIL", "IX_TITULO_EMP_NAT", "IX_CONHECIMENTO_EMITENTE"})
            ASSERT_EQ(selectividade(*banco, indice), 0.0) << indice;
    }
    // Planned afresh: the engine closed the database with the last attachment.
    srv.inicia();
    auto banco = srv.banco();
    const std::string e = std::to_string(empresa);
    const std::string titulo = srv.sql("SELECT MIN(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = " + e);
    auto dia = [](int d, int m, int a) { return std::to_string(trandor::Date{a, m, d}.serial()); };
    const std::string ano = "/" + dia(1, 1, 2024) + "/" + dia(31, 12, 2025);
    const std::string vazias = "?a=[]&b=[]&c=[]";
    const std::string cteVazias = "?a=%5B%5D&b=%5B%5D&c=%5B%5D&d=%5B%5D&e=%5B%5D";
    const std::string rest = "/datasnap/rest/";
    const std::pair<const char*, std::string> chamadas[] = {
        {"receivables", "TfSMTitulosReceber/TitulosReceber/" + e + "/0/0"},
        {"receivables due in a period", "TfSMTitulosReceber/TitulosReceber/" + e + "/" + dia(1, 3, 2024) + "/" +
                                            dia(30, 6, 2024)},
        {"payables", "TfSMTitulosPagar/TitulosPagar/" + e + "/0/0"},
        {"title detail", "TfSMTitulosReceber/TitulosReceber_Detalhes/" + e + "/" + titulo},
        {"receivables report", "TfSMTitulosReceber/Rel_Fin_TitulosReceber/" + e + "/0/0/0/0/0/0" + vazias},
        {"payables report", "TfSMTitulosPagar/Rel_Fin_TitulosPagar/" + e + "/0/0/0/0/0/0" + vazias},
        {"balances of settled titles", "TfSMMovContabil/Rel_Fin_Saldos/" + e + ano + vazias + "&d=[]"},
        {"entries", "TfSMMovContabil/MovContabil/" + e + ano},
        {"ledger", "TfSMMovContabil/Rel_Fin_LivroRazao/" + e + ano + "?a=[]&b=[]"},
        {"trial balance", "TfSMMovContabil/Rel_Fin_Balancete/" + e + ano + "/0/0?a=[]&b=[]"},
        {"balance sheet", "TfSMMovContabil/Rel_Fin_Balanco/" + e + "/0/" + dia(31, 12, 2025) + "/1/0?a=[]&b=[]"},
        {"CT-e list", "TfSMCTe/CTe/" + e + "/0/0/0"},
        {"CT-e values report", "TfSMCTe/Rel_CTe_Valores/" + e + "/0/0/0/0" + cteVazias},
        {"CT-e detailed report", "TfSMCTe/Rel_CTe_Detalhamento/" + e + "/0/0/0/0" + cteVazias},
    };
    std::map<std::string, int64_t> tamanho;
    for (const auto& [nome, caminho] : chamadas) {
        SCOPED_TRACE(nome);
        const auto antes = leiturasSequenciais(*banco);
        auto r = srv.get(rest + caminho);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body.substr(0, 300);
        for (const auto& [tabela, lidas] : leiturasSequenciais(*banco)) {
            const auto a = antes.find(tabela);
            const int64_t n = lidas - (a == antes.end() ? 0 : a->second);
            if (n == 0 || tabela.rfind("RDB$", 0) == 0 || tabela.rfind("MON$", 0) == 0)
                continue;
            if (!tamanho.count(tabela))
                tamanho[tabela] = linhas(*banco, tabela);
            EXPECT_LE(n, 2 * tamanho[tabela] + 10) << tabela << " (" << tamanho[tabela] << " rows) read in full "
                                                   << n / std::max<int64_t>(tamanho[tabela], 1) << " times";
        }
    }
}

// The server computes at its start the statistics its database lacks
// (indexes made on empty tables that now hold rows), off the calls, and
// says so in its log.
TEST(LeiturasSemEstatisticas, TheServerComputesAtStartTheStatisticsItsDatabaseLacks)
{
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    trandor::test::ServidorTeste srv(o);
    {
        auto banco = srv.banco();
        trandor::test::Escritorio escritorio(*banco);
        escritorio.titulos(0, 300);
        ASSERT_EQ(selectividade(*banco, "IX_MOV_CONTABIL_PARCELA"), 0.0);
    }
    srv.inicia();
    const auto log = [&] { return trandor::test::readFile(srv.home() / "trandor-server.log"); };
    for (int i = 0; i < 300 && log().find("índices recalculadas: ") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto banco = srv.banco();
    // 600 instalments, one gross line each and 100 settlement lines.
    EXPECT_NEAR(selectividade(*banco, "IX_MOV_CONTABIL_PARCELA"), 1.0 / 600, 1e-6);
    EXPECT_NEAR(selectividade(*banco, "PK_TITULO"), 1.0 / 300, 1e-6);
    // Tables still empty are left as they are.
    EXPECT_EQ(selectividade(*banco, "PK_MANIFESTO"), 0.0);
    const std::string texto = log();
    const auto linha = texto.find("índices recalculadas: ");
    ASSERT_NE(linha, std::string::npos) << texto;
    const std::string tabelas = texto.substr(linha, texto.find('\n', linha) - linha);
    for (const char* t : {"CLIENTES", "MOV_CONTABIL", "PLANO_CONTAS", "TITULO", "TITULO_MOV"})
        EXPECT_NE(tabelas.find(t), std::string::npos) << t << " in " << tabelas;
    EXPECT_EQ(tabelas.find("MANIFESTO"), std::string::npos) << tabelas;
}
