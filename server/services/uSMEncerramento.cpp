/*
 * Keeps the accounting closings of a company and generates their ledger entries. A save writes the
 * ENC_CONTABIL row first, then geraLancamentos reads that stored row back, sums the accounts of
 * its group up to DATA_FIN and inserts the MOV_CONTABIL rows that bring them to zero, plus one
 * carrying the result to profits or losses. An edit deletes the former entries before recomputing.
 * Both steps share the call's transaction, so a refused account or a missing closing undoes the
 * row and its entries together.
 */
#include "server/services/uSMEncerramento.h"

#include "server/services/uSMCadastro.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
using trandor::Currency;
using Json = nlohmann::ordered_json;
namespace fin = financeiro;

namespace {

// The joins are LEFT because the accounts, cost centre and history of a closing may be blank; an
// inner join would hide such a closing. The text ends in an open WHERE so that abre can append the
// key condition and the order.
const char* const kSelect =
    "SELECT E.*, G.DESCRICAO AS GRUPO_ENCERRAMENTO_DESC, PE.DESCRICAO AS CONTAS_ENCERRAMENTO_DESC,"
    " PL.DESCRICAO AS CONTAS_LUCROS_DESC, PP.DESCRICAO AS CONTAS_PREJUIZOS_DESC,"
    " CC.DESCRICAO AS CENTRO_CUSTO_ENCERRAMENTO_DESC, HP.HISTORICO AS HIST_PAD_ENCERRAMENTO_DESC"
    " FROM ENC_CONTABIL E"
    " LEFT JOIN PLANO_GRUPOS G ON G.PLANO_GRUPOS_ID = E.GRUPO_ENCERRAMENTO_ID"
    " LEFT JOIN PLANO_CONTAS PE ON PE.PLANO_CONTAS_ID = E.CONTAS_ENCERRAMENTO_ID"
    " LEFT JOIN PLANO_CONTAS PL ON PL.PLANO_CONTAS_ID = E.CONTAS_LUCROS_ID"
    " LEFT JOIN PLANO_CONTAS PP ON PP.PLANO_CONTAS_ID = E.CONTAS_PREJUIZOS_ID"
    " LEFT JOIN CENTRO_CUSTO CC ON CC.CENTRO_CUSTO_ID = E.CENTRO_CUSTO_ID"
    " LEFT JOIN HIST_PAD HP ON HP.HIST_PAD_ID = E.HIST_PAD_ENCERRAMENTO_ID"
    " WHERE E.EMPRESAS_ID = :EMPRESA";

} // namespace

Dataset TfSMEncerramento::abre(int64_t empresa, int64_t id)
{
    std::string sql = kSelect;
    fin::Parametros params{{"EMPRESA", Value{empresa}}};
    // A negative id means every closing of the company; zero still filters by key.
    if (id >= 0) {
        sql += " AND E.ENC_CONTABIL_ID = :ID";
        params.emplace_back("ID", Value{id});
    }
    return fin::AbreConsulta(*this, "fSMEncerramento", "FDQueryEncerramento", sql + " ORDER BY E.ENC_CONTABIL_ID",
                             params);
}

JsonText TfSMEncerramento::Encerramento(int AEmp_Cod)
{
    Dataset ds = abre(AEmp_Cod, -1);
    return JsonText{platform::dataset::toJson(ds)};
}

JsonText TfSMEncerramento::Encerramento_Detalhes(int AEmp_Cod, int AEncerramento_Id)
{
    Dataset ds = abre(AEmp_Cod, AEncerramento_Id);
    return JsonText{platform::dataset::toJson(ds)};
}

// The closing entries, from the stored closing row.
void TfSMEncerramento::geraLancamentos(int64_t empresa, int64_t encerramento)
{
    Transaction& tx = FDTransaction();
    Query ql(tx, "SELECT DATA_GER, DATA_FIN, GRUPO_ENCERRAMENTO_ID, CONTAS_ENCERRAMENTO_ID, CONTAS_LUCROS_ID,"
                 " CONTAS_PREJUIZOS_ID, CENTRO_CUSTO_ID, HIST_PAD_ENCERRAMENTO_ID, HIST_VAR_ENCERRAMENTO"
                 " FROM ENC_CONTABIL WHERE ENC_CONTABIL_ID = :ID AND EMPRESAS_ID = :EMP");
    ql.set("ID", Value{encerramento});
    ql.set("EMP", Value{empresa});
    Dataset e = ql.open();
    if (e.isEmpty())
        return;
    // Fields are read by position in the SELECT above (0 is DATA_GER, 8 is HIST_VAR_ENCERRAMENTO),
    // so a column added in the middle shifts these numbers.
    const Value dataGer = e.field(0).value();
    const int64_t fechamento = e.field(3).asInteger(), lucros = e.field(4).asInteger(),
                  prejuizos = e.field(5).asInteger(), centro = e.field(6).asInteger(), hist = e.field(7).asInteger();
    const Value histVar = e.field(8).value();

    // Analytic accounts of the group, each with its subtree sums up to DATA_FIN.
    auto soma = [](const char* coluna) {
        // Builds one correlated sum, for the debit or the credit side depending on the column
        // name, which is pasted into the SQL and so must stay a literal. When the procedure gives
        // the account no row, R.ESTRUTURAL is null, nothing matches and COALESCE answers 0.
        return std::string("(SELECT COALESCE(SUM(M.VALOR), 0) FROM PLANO_CONTAS S JOIN MOV_CONTABIL M ON M.") + coluna +
               " = S.PLANO_CONTAS_ID WHERE S.EMPRESAS_ID = :EMP AND S.ESTRUTURAM STARTING WITH R.ESTRUTURAL"
               " AND M.EMPRESAS_ID = :EMP AND " + fin::ComContas("M") + " AND M.DATA_LAN <= :FIM)";
    };
    Query qc(tx, "SELECT P.PLANO_CONTAS_ID, " + soma("PLANO_CONTAS_DEB_ID") + ", " + soma("PLANO_CONTAS_CRED_ID") +
                     " FROM PLANO_CONTAS P"
                     " LEFT JOIN PC_RETORNA_CONTA(P.PLANO_CONTAS_ID) R ON R.CONTA_CONTABIL = P.PLANO_CONTAS_ID"
                     " WHERE P.EMPRESAS_ID = :EMP AND P.CONTA_ANALITICA = 'S' AND P.PLANO_GRUPOS_ID = :GRUPO"
                     " ORDER BY P.ESTRUTURAM");
    qc.set("EMP", Value{empresa});
    qc.set("FIM", e.field(1).value());
    qc.set("GRUPO", e.field(2).value());
    Dataset contas = qc.open();

    // The item ids are looked up once, before the loop, since all the entries share them.
    const Value natureza{fin::ItemObrigatorio(tx, "Valor bruto", "MovContab_NatValor")};
    const Value debito{fin::ItemObrigatorio(tx, "Débito", "MovContab_TipoLan")};
    const Value credito{fin::ItemObrigatorio(tx, "Crédito", "MovContab_TipoLan")};
    Query ins(tx, "INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, EMPRESAS_ID, ENC_CONTABIL_ID, DATA_LAN, NAT_VALOR_ID,"
                  " TIPO_LAN_CONTAB_ID, PLANO_CONTAS_DEB_ID, PLANO_CONTAS_CRED_ID, VALOR, CENTRO_CUSTO_ID, HIST_PAD_ID,"
                  " HIST_VAR) VALUES (0, :EMP, :ENC, :DATA, :NAT, :TIPO, :DEB, :CRED, :VALOR, :CENTRO, :HIST, :HISTVAR)");
    // The entries are made first and written only when each has both accounts
    // (the closing's own are settings of the closing).
    struct Lancamento {
        Value tipo;
        int64_t deb, cred;
        Currency valor;
        std::string faltaDeb, faltaCred;
    };
    const std::string faltaFechamento = "a conta de encerramento do encerramento não foi informada";
    std::vector<Lancamento> lancamentos;
    // Running result of the group: debit balances add and credit balances subtract, so above zero
    // is a loss and below zero a profit.
    Currency acumulado;
    const Currency zero;
    for (contas.first(); !contas.eof(); contas.next()) {
        auto [saldo, dc] = fin::SaldoDC(contas.field(1).asCurrency(), contas.field(2).asCurrency());
        // An account whose debits equal its credits needs no entry.
        if (!(saldo > zero))
            continue;
        const int64_t conta = contas.field(0).asInteger();
        // Each entry goes against the balance. An account with debits of 1000 and credits of 400
        // has 600 on the debit side, so it is credited 600 and the closing account debited 600.
        // One with a credit balance of 900 is debited 900 against the closing account.
        if (dc == "D") {
            lancamentos.push_back({debito, fechamento, conta, saldo, faltaFechamento, {}});
            acumulado += saldo;
        } else {
            lancamentos.push_back({credito, conta, fechamento, saldo, {}, faltaFechamento});
            acumulado -= saldo;
        }
    }
    // Empties the closing account into the result. With the 600 and 900 above, acumulado is -300:
    // the closing account is debited 300 and profits credited 300, leaving it 900 on both sides. A
    // result of exactly zero needs no entry.
    if (acumulado > zero)   // a loss
        lancamentos.push_back({credito, prejuizos, fechamento, acumulado,
                               "a conta de prejuízos do encerramento não foi informada", faltaFechamento});
    else if (acumulado < zero)   // a profit
        lancamentos.push_back({debito, fechamento, lucros, -acumulado, faltaFechamento,
                               "a conta de lucros do encerramento não foi informada"});
    std::vector<fin::PartidaDupla> partidas;
    for (const auto& l : lancamentos)
        partidas.push_back({{l.deb, l.faltaDeb}, {l.cred, l.faltaCred}});
    // All pairs are checked before the first insert, each side with the message to give if its
    // account is missing. Accounts read from the plan carry an empty message because their key is
    // already known.
    fin::ExigeContas(tx, empresa, partidas);
    for (const auto& l : lancamentos) {
        ins.set("EMP", Value{empresa});
        ins.set("ENC", Value{encerramento});
        ins.set("DATA", dataGer);
        ins.set("NAT", natureza);
        ins.set("TIPO", l.tipo);
        ins.set("DEB", fin::Opcional(l.deb));
        ins.set("CRED", fin::Opcional(l.cred));
        ins.set("VALOR", Value{l.valor});
        ins.set("CENTRO", fin::Opcional(centro));
        ins.set("HIST", fin::Opcional(hist));
        ins.set("HISTVAR", histVar);
        ins.execute();
    }
}

namespace {

// The closing of a POST or PUT body: the object, its key and its company
// (both required; 400 otherwise).
struct CorpoEncerramento {
    Json corpo;
    int64_t id = 0, empresa = 0;
};

// Shared by insert and edit. Only the presence of the key is tested, so a new closing may send 0,
// while the company must be above zero.
CorpoEncerramento leCorpo(const TfServerMethods& sm)
{
    CorpoEncerramento c{sm.ConteudoJSON()};
    if (!c.corpo.is_object())
        throw ErroRequisicao("O corpo da requisição deve ser um objeto JSON");
    auto id = InteiroDoCorpo(c.corpo, "ENC_CONTABIL_ID");
    auto empresa = InteiroDoCorpo(c.corpo, "EMPRESAS_ID");
    if (!id || !empresa || *empresa <= 0)
        throw ErroRequisicao("ENC_CONTABIL_ID e EMPRESAS_ID devem ser informados");
    c.id = *id;
    c.empresa = *empresa;
    return c;
}

EscritaLinha escritaEncerramento()
{
    EscritaLinha e;
    e.tabela = "ENC_CONTABIL";
    e.chave = "ENC_CONTABIL_ID";
    return e;
}

} // namespace

void TfSMEncerramento::UpdateEncerramento()
{
    if (ConteudoVazio())
        return;
    auto c = leCorpo(*this);
    // The row must be inserted first: geraLancamentos needs the key InsereLinha answers and reads
    // its dates and accounts from the table, not from the body.
    geraLancamentos(c.empresa, InsereLinha(FDTransaction(), escritaEncerramento(), c.corpo));
}

void TfSMEncerramento::AcceptEncerramento(int)
{
    if (ConteudoVazio())
        return;
    // The key comes from the body, not from the argument.
    auto c = leCorpo(*this);
    // The former entries go first; the closing's new ones are computed without them.
    Transaction& tx = FDTransaction();
    // Left in place, the old entries would count in the sums whenever DATA_GER is not after
    // DATA_FIN: an account already closed would show a zero balance, be skipped and lose its
    // entry.
    Query del(tx, "DELETE FROM MOV_CONTABIL WHERE EMPRESAS_ID = :EMP AND ENC_CONTABIL_ID = :ID");
    del.set("EMP", Value{c.empresa});
    del.set("ID", Value{c.id});
    del.execute();
    // Another company's closing, or none: refused, and the entries deleted above roll back.
    if (!AlteraLinhaVersionada(tx, escritaEncerramento(), c.id, c.corpo, {}, " AND EMPRESAS_ID = :EMPRESA_ENC",
                               {{"EMPRESA_ENC", c.empresa}}))
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
    // Runs after the edit so that the new dates, group and accounts are the ones read.
    geraLancamentos(c.empresa, c.id);
}

void TfSMEncerramento::CancelEncerramento(int AEmp_Cod, int AEncerramento_Id)
{
    // The closing's entries go with it (database trigger).
    Query q(FDTransaction(), "DELETE FROM ENC_CONTABIL WHERE ENC_CONTABIL_ID = :ID AND EMPRESAS_ID = :EMP");
    // Checked before the statement runs. The company is also in the WHERE, so a closing of another
    // company matches no row and the count of zero goes to ExigeLinhas.
    ExigeArgumento(AEmp_Cod, "A empresa");
    q.set("ID", Value{int64_t{AEncerramento_Id}});
    q.set("EMP", Value{int64_t{AEmp_Cod}});
    ExigeLinhas(q.execute());
}

namespace {

const RegistraClasse<TfSMEncerramento> classe("TfSMEncerramento");
// The comma expression exists to run the registration during static initialisation; the bool
// itself carries nothing.
const bool tabela = (RegistraTabela({"TfSMEncerramento", "ENC_CONTABIL", "ENC_CONTABIL_ID", "EMPRESAS_ID"}), true);
const RegistraMetodos<TfSMEncerramento> metodos("TfSMEncerramento", [](auto& m) {
    m.leitura("Encerramento", &TfSMEncerramento::Encerramento);
    m.leitura("Encerramento_Detalhes", &TfSMEncerramento::Encerramento_Detalhes);
    m("AcceptEncerramento", &TfSMEncerramento::AcceptEncerramento);
    m("UpdateEncerramento", &TfSMEncerramento::UpdateEncerramento);
    m("CancelEncerramento", &TfSMEncerramento::CancelEncerramento);
});

} // namespace

} // namespace trandor::server
