// The report answers written as their rows are read: the CT-e reports read
// the number pool in the order of its report indexes (the engine sorts
// nothing), the detailed one with each CT-e's groups nested as the details
// nest them; the ledger one account structure at a time, in the order one
// statement over all lines gives.
#include "ApoioCTe.h"
#include "ApoioFinanceiro.h"

#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/services/uSMCTe.h"

#include <algorithm>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

class RelatorioCTe : public CTeTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }
    static std::string filtros()
    {
        return "?a=" + urlEncode("[]") + "&b=" + urlEncode("[]") + "&c=" + urlEncode("[]") + "&d=" + urlEncode("[]") +
               "&e=" + urlEncode("[]");
    }
    int64_t emp_ = 0;
};

} // namespace

TEST_F(RelatorioCTe, ONumeroLeOsCTeNaOrdemDoRelatorioSemOrdenarNoMotor)
{
    // Enough numbered CT-e for the engine to weigh its plans, and statistics
    // fresh: the pool is read in the order of the report's index.
    for (int i = 0; i < 60; ++i)
        numera(emp_, salva(novo(emp_)), 7000 + i, i % 3 ? "A" : "C", "", i % 2 ? "10/12/2026" : "11/12/2026");
    executa("SET STATISTICS INDEX IX_CTE_NUM_REL_VALORES");
    executa("SET STATISTICS INDEX IX_CTE_NUM_REL_DETALHE");
    executa("SET STATISTICS INDEX IX_CONHECIMENTO_EMITENTE");
    auto b = srv_->banco();
    platform::firebird::Transaction tx(*b);
    for (const bool detalhado : {false, true})
        for (const int status : {0, 1, 2})
            for (const bool periodo : {false, true}) {
                platform::firebird::Query q(tx,
                                            trandor::server::TfSMCTe::SqlRelatorio(status, 1, periodo, detalhado, ""));
                const std::string plano = q.plan();
                const std::string nome = std::string(detalhado ? "detalhado" : "valores") + " status " +
                                         std::to_string(status) + (periodo ? " com período" : "");
                EXPECT_NE(plano.find(detalhado ? "N ORDER IX_CTE_NUM_REL_DETALHE" : "N ORDER IX_CTE_NUM_REL_VALORES"),
                          std::string::npos)
                    << nome << ": " << plano;
                EXPECT_EQ(plano.find("SORT"), std::string::npos) << nome << ": " << plano;
            }
    tx.commit();
}

TEST_F(RelatorioCTe, LinhasNaOrdemDoRelatorioEGruposDeCadaCTe)
{
    // Two authorised on two days and a cancelled one between them; each with
    // NF-e of its own (the detailed report nests them under their CT-e).
    const int64_t a2 = salva(novo(emp_));
    const int64_t c1 = salva(novo(emp_));
    const int64_t a1 = salva(novo(emp_));
    numera(emp_, a2, 11, "A", "", "12/12/2026");
    numera(emp_, c1, 12, "C", "", "10/12/2026");
    numera(emp_, a1, 13, "A", "", "11/12/2026");
    const std::pair<int64_t, int> nfes[] = {{a2, 1}, {c1, 3}, {a1, 2}};
    for (const auto& [id, quantas] : nfes)
        for (int i = 0; i < quantas; ++i)
            executa("INSERT INTO INFDOC_NFE (INFDOC_NFE_ID, CONHECIMENTO_ID, CHAVE_ACESSO) VALUES (0, ?, ?)",
                    {Value{id}, Value{std::to_string(id) + "-" + std::to_string(i)}});
    auto ids = [](const Json& r) {
        std::vector<int64_t> v;
        for (const auto& l : r)
            v.push_back(n(l["CONHECIMENTO_ID"]));
        return v;
    };
    // Values: status, then emission date, then CT-e.
    const Json valores = get(cte() + "Rel_CTe_Valores/" + e() + "/0/0/0/0" + filtros());
    EXPECT_EQ(ids(valores), (std::vector<int64_t>{a1, a2, c1})) << valores.dump();
    // Detailed: status, then CT-e; each with its own NF-e, in their order.
    const Json detalhado = get(cte() + "Rel_CTe_Detalhamento/" + e() + "/0/0/0/0" + filtros());
    ASSERT_EQ(ids(detalhado), (std::vector<int64_t>{std::min(a1, a2), std::max(a1, a2), c1})) << detalhado.dump();
    for (const auto& l : detalhado) {
        const int64_t id = n(l["CONHECIMENTO_ID"]);
        const int quantas = id == a2 ? 1 : id == c1 ? 3 : 2;
        ASSERT_EQ(l["CTeInfDocNFe"].size(), static_cast<size_t>(quantas)) << l.dump();
        for (int i = 0; i < quantas; ++i)
            EXPECT_EQ(l["CTeInfDocNFe"][i]["CHAVE_ACESSO"], std::to_string(id) + "-" + std::to_string(i));
        // A group without rows travels as the one empty row, as in the details.
        ASSERT_EQ(l["CteFat"].size(), 1u);
        EXPECT_TRUE(l["CteFat"][0]["FATURA_ID"].is_null() || l["CteFat"][0]["FATURA_ID"] == 0) << l["CteFat"].dump();
    }
    // The detailed report of one CT-e is its details, row for row.
    const Json um = get(cte() + "Rel_CTe_Detalhamento/" + e() + "/2/0/0/0" + filtros());
    ASSERT_EQ(um.size(), 1u);
    const Json d = detalhes(emp_, c1)[0];
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.value().is_array())
            EXPECT_EQ(um[0][it.key()], it.value()) << it.key();
    // No CT-e: the empty row, with its groups.
    const Json nenhum = get(cte() + "Rel_CTe_Detalhamento/" + std::to_string(novaEmpresa()) + "/0/0/0/0" + filtros());
    ASSERT_EQ(nenhum.size(), 1u);
    EXPECT_TRUE(nenhum[0]["CTeInfDocNFe"].is_array());
}

namespace {

class RelatorioLivro : public FinanceiroTeste {};

} // namespace

TEST_F(RelatorioLivro, LinhasNaOrdemDeUmaConsultaSoSobreTodas)
{
    const int64_t emp = novaEmpresa();
    const int64_t caixa = novaConta(emp, "1.01.001", "CAIXA");
    const int64_t banco = novaConta(emp, "1.01.002", "BANCO");
    const int64_t receita = novaConta(emp, "3.01.001", "RECEITA");
    // Two accounts of one structure (their lines go together, by date) and
    // one without structure (its lines come first, as NULL sorts first).
    const int64_t gemea = novaConta(emp, "1.01.003", "BANCO 2");
    const int64_t semEstrutura = novaConta(emp, "9.09.009", "SEM ESTRUTURA");
    executa("UPDATE PLANO_CONTAS SET ESTRUTURAM = '1.01.002' WHERE PLANO_CONTAS_ID = ?", {Value{gemea}});
    executa("UPDATE PLANO_CONTAS SET ESTRUTURAM = NULL WHERE PLANO_CONTAS_ID = ?", {Value{semEstrutura}});
    const struct {
        int64_t deb, cred;
        int d;
    } lancamentos[] = {
        {caixa, receita, 3}, {banco, receita, 2}, {gemea, receita, 1}, {banco, caixa, 2},
        {gemea, caixa, 3},   {caixa, receita, 3}, {semEstrutura, receita, 2}, {caixa, semEstrutura, 1},
    };
    for (const auto& l : lancamentos)
        executa("INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, EMPRESAS_ID, DATA_LAN, VALOR, PLANO_CONTAS_DEB_ID,"
                " PLANO_CONTAS_CRED_ID) VALUES (0, ?, ?, 10, ?, ?)",
                {Value{emp}, Value{trandor::Date{2025, 1, l.d}}, Value{l.deb}, Value{l.cred}});
    // The order of one statement over every line.
    auto b = srv_->banco();
    platform::firebird::Transaction tx(*b);
    auto lado = [&](const char* coluna) {
        return std::string("SELECT M.MOV_CONTABIL_ID, M.DATA_LAN, M.") + coluna +
               ", P.ESTRUTURAM FROM MOV_CONTABIL M LEFT JOIN PLANO_CONTAS P ON P.PLANO_CONTAS_ID = M." + coluna +
               " WHERE M.EMPRESAS_ID = :E AND M." + coluna + " IS NOT NULL";
    };
    platform::firebird::Query q(tx, lado("PLANO_CONTAS_CRED_ID") + " UNION ALL " + lado("PLANO_CONTAS_DEB_ID") +
                                        " ORDER BY 4, 2, 1 DESC");
    q.set("E", Value{emp});
    auto esperado = q.open();
    tx.commit();
    const Json linhas = get(mov() + "Rel_Fin_LivroRazao/" + s(emp) + "/0/0?a=[]&b=[]");
    ASSERT_EQ(linhas.size(), static_cast<size_t>(esperado.rawRowCount())) << linhas.dump();
    for (int i = 0; i < esperado.rawRowCount(); ++i) {
        EXPECT_EQ(linhas[i]["MOV_CONTABIL_ID"], std::get<int64_t>(esperado.rawRow(i)[0])) << i;
        EXPECT_EQ(linhas[i]["PLANO_CONTAS_ID"], std::get<int64_t>(esperado.rawRow(i)[2])) << i;
    }
    EXPECT_TRUE(linhas[0]["PLANO_CONTAS_TXT_ESTRUTURAM"].is_null()) << linhas.dump();
    EXPECT_EQ(linhas[0]["VAL_CRED"].is_string(), true);
    // An account selected: its own lines only (no line without structure).
    const Json doCaixa = get(mov() + "Rel_Fin_LivroRazao/" + s(emp) + "/0/0?a=" +
                             Json::array({Json{{"PLANO_CONTAS_ID", s(caixa)}}}).dump() + "&b=[]");
    for (const auto& l : doCaixa)
        EXPECT_EQ(l["PLANO_CONTAS_ID"], caixa) << doCaixa.dump();
    EXPECT_EQ(doCaixa.size(), 5u) << doCaixa.dump();
    // No line: the empty row.
    const Json nada = get(mov() + "Rel_Fin_LivroRazao/" + s(novaEmpresa()) + "/0/0?a=[]&b=[]");
    ASSERT_EQ(nada.size(), 1u);
    EXPECT_EQ(nada[0]["MOV_CONTABIL_ID"], 0);
}
