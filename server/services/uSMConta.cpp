/*
 * Serves the accounts of a company together with their wallets and number ranges, a tree of three
 * levels. Conta_Detalhes reads that tree as nested datasets, and grava writes it from the request
 * body top down, because each child row needs the key of the parent saved just before it. Wallets
 * and ranges left out of the body are not deleted by a save; Cancel_Carteira and
 * Cancel_FaixaNumeracao remove them by key. ReservaNossoNumero hands out blocks of numbers from a
 * range under a row lock.
 */
#include "server/services/uSMConta.h"

#include "platform/dataset/JsonCodec.h"

#include <memory>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kCarteira = "Carteira";
constexpr const char* kFaixa = "FaixaNumeracao";

// Wallets and ranges carry the company of their account, whatever the body says.
std::function<void(Dataset&)> daEmpresa(int64_t empresa)
{
    return [empresa](Dataset& linha) { linha.fieldByName("EMPRESAS_ID").setInteger(empresa); };
}

int64_t chaveDoElemento(const Json& elemento, const std::string& lista, const std::string& chave)
{
    if (!elemento.is_object())
        throw ErroRequisicao(lista + ": cada elemento deve ser um objeto JSON");
    auto id = InteiroDoCorpo(elemento, chave);
    // The key must be present even for a new row: the client sends zero or a negative number
    // there, and a missing key is refused rather than taken as an insert.
    if (!id)
        throw ErroRequisicao(lista + ": " + chave + " não informado");
    return *id;
}

// Writes one element of a child list of the row e.valorLigacao: a new row
// when its key is zero or less, else an edit of its row when that row is a
// child of this parent. Answers the row's key, or 0 for a row of another
// parent, which is skipped.
int64_t gravaElemento(platform::firebird::Transaction& tx, const EscritaLinha& e, const Json& elemento,
                      const std::string& lista, int64_t empresa)
{
    const int64_t id = chaveDoElemento(elemento, lista, e.chave);
    if (id <= 0)
        return InsereLinha(tx, e, elemento, daEmpresa(empresa));
    // The added condition ties the edit to the parent: a wallet with key 7 that belongs to account
    // 3 is not changed while account 5 is being saved, and the answer is then 0.
    if (!AlteraLinha(tx, e, id, elemento, daEmpresa(empresa), " AND " + e.ligacao + " = :PAI",
                     {{"PAI", e.valorLigacao}}))
        return 0;
    return id;
}

} // namespace

const DeclaracaoCadastro& TfSMConta::DeclaracaoConta()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMConta";
        d.area = "Conta";
        d.tabela = "CONTA";
        d.chave = "CONTA_ID";
        d.alias = "C";
        d.colunaEmpresa = "EMPRESAS_ID";
        d.sqlLista =
            "SELECT C.*, A.BANCO_ID, A.NOME AS AGENCIA_ROTULO, B.NOME_SIGLA AS BANCO_SIGLA,"
            " CAST(CASE WHEN C.CONTA_BANCARIA = 1 THEN 'Sim' ELSE 'Não' END AS VARCHAR(3)) AS CONTA_BANCARIA_CAPTION"
            " FROM CONTA C"
            " LEFT JOIN AGENCIA A ON A.AGENCIA_ID = C.AGENCIA_ID"
            " LEFT JOIN BANCO B ON B.BANCO_ID = A.BANCO_ID"
            " WHERE C.EMPRESAS_ID = :EMPRESAS_ID";
        return d;
    }();
    return d;
}

TfSMConta::TfSMConta() : TfSMCadastro(DeclaracaoConta()) {}

JsonText TfSMConta::Conta_Detalhes(int AEmp_Cod, int AConta_Id)
{
    Dataset conta = AbreLista(AEmp_Cod, AConta_Id);
    auto& tx = FDTransaction();
    // Each detail is opened under its own name; a database fault is logged
    // under that name and raised again.
    auto abre = [&](const char* nome, const char* sql) {
        try {
            Query q(tx, sql);
            // Both parameters are bound for every detail, so each SQL text passed to abre has to
            // name :EMPRESAS_ID and :CONTA_ID.
            q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
            q.set("CONTA_ID", Value{int64_t{AConta_Id}});
            return std::make_shared<Dataset>(q.open(nome));
        } catch (const platform::firebird::FirebirdError& e) {
            GravaLogSQL(e, NomeModulo(), nome);
            throw;
        }
    };
    auto carteiras = abre("FDQueryCarteira",
                          "SELECT W.* FROM CARTEIRA W WHERE W.EMPRESAS_ID = :EMPRESAS_ID AND W.CONTA_ID = :CONTA_ID"
                          " ORDER BY W.CARTEIRA_ID");
    // NUMERACAO "first-last"; PROX_NUM the next number to use;
    // QTD_NUM_RESTANTE the size of the whole range.
    auto faixas = abre("FDQueryFaixaNumeracao",
                       "SELECT F.*,"
                       " CAST(F.INICIAL AS VARCHAR(15)) || '-' || CAST(F.FINAL AS VARCHAR(15)) AS NUMERACAO,"
                       " CASE WHEN COALESCE(F.ULTIMO_NUMERO_UTILIZADO, 0) = 0 THEN F.INICIAL"
                       " ELSE F.ULTIMO_NUMERO_UTILIZADO + 1 END AS PROX_NUM,"
                       " F.FINAL - F.INICIAL + 1 AS QTD_NUM_RESTANTE"
                       " FROM FAIXA_NOSSONUMERO F"
                       " WHERE F.CARTEIRA_ID IN (SELECT W.CARTEIRA_ID FROM CARTEIRA W"
                       " WHERE W.EMPRESAS_ID = :EMPRESAS_ID AND W.CONTA_ID = :CONTA_ID)"
                       " ORDER BY F.FAIXA_NOSSONUMERO_ID");
    // Ranges hang under wallets by CARTEIRA_ID, then wallets under the account by CONTA_ID. The
    // names given to the details are the same keys under which a save looks for the lists in the
    // body.
    carteiras->addDetail(kFaixa, faixas, {{"CARTEIRA_ID", "CARTEIRA_ID"}});
    conta.addDetail(kCarteira, carteiras, {{"CONTA_ID", "CONTA_ID"}});
    return JsonText{platform::dataset::toJson(conta)};
}

void TfSMConta::UpdateConta()
{
    // This call inserts the account and AcceptConta edits it; the wallets and ranges in either
    // body are still inserted or edited according to their own keys.
    grava(ModoGravacao::Inclusao);
}

void TfSMConta::AcceptConta(int)
{
    grava(ModoGravacao::Edicao);
}

void TfSMConta::grava(ModoGravacao modo)
{
    auto corpo = Corpo();
    if (!corpo)
        return;
    if (!InteiroDoCorpo(*corpo, "CONTA_ID"))
        throw ErroRequisicao("CONTA_ID não informado");
    const int64_t empresa = EmpresaDoCorpo(*corpo);
    // The account first (an edit only of an account of that company) ...
    auto conta = GravaRegistro(*corpo, modo);
    // An empty result stops the save here, so no wallet is written for an account that was not
    // found.
    if (!conta)
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
    // ... then its wallets in the order of the body, each before its ranges.
    for (auto it = corpo->begin(); it != corpo->end(); ++it)
        if (it.key() == kCarteira && it.value().is_array())
            gravaCarteiras(it.value(), *conta, empresa);
}

void TfSMConta::gravaCarteiras(const Json& lista, int64_t conta, int64_t empresa)
{
    auto& tx = FDTransaction();
    EscritaLinha e;
    e.tabela = "CARTEIRA";
    e.chave = "CARTEIRA_ID";
    e.ligacao = "CONTA_ID";
    e.valorLigacao = conta;
    for (const auto& elemento : lista) {
        // A new wallet gets its real key from gravaElemento, so its ranges can be saved in the
        // same pass; the key inside the element is still zero or negative.
        const int64_t carteira = gravaElemento(tx, e, elemento, kCarteira, empresa);
        if (carteira == 0)
            continue;   // not a wallet of this account: skipped with its ranges
        for (auto it = elemento.begin(); it != elemento.end(); ++it)
            if (it.key() == kFaixa && it.value().is_array())
                gravaFaixas(it.value(), carteira, empresa);
    }
}

void TfSMConta::gravaFaixas(const Json& lista, int64_t carteira, int64_t empresa)
{
    auto& tx = FDTransaction();
    EscritaLinha e;
    e.tabela = "FAIXA_NOSSONUMERO";
    e.chave = "FAIXA_NOSSONUMERO_ID";
    e.ligacao = "CARTEIRA_ID";
    e.valorLigacao = carteira;
    for (const auto& elemento : lista)   // only a range of this wallet; any other key is skipped
        gravaElemento(tx, e, elemento, kFaixa, empresa);
}

void TfSMConta::Cancel_Carteira(int AEmp_Cod, int ACarteira_Id)
{
    // The wallet matches by its own company or through the company of its account. The parentheses
    // around the OR matter: AND binds tighter, so without them the delete would reach every wallet
    // under the company's accounts, whatever its key.
    Query q(FDTransaction(),
            "DELETE FROM CARTEIRA WHERE CARTEIRA_ID = :CARTEIRA_ID"
            " AND (EMPRESAS_ID = :EMPRESAS_ID"
            " OR CONTA_ID IN (SELECT C.CONTA_ID FROM CONTA C WHERE C.EMPRESAS_ID = :EMPRESAS_ID))");
    ExigeArgumento(ACarteira_Id, "A carteira");
    ExigeArgumento(AEmp_Cod, "A empresa");
    q.set("CARTEIRA_ID", Value{int64_t{ACarteira_Id}});
    q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
    ExigeLinhas(q.execute());
}

void TfSMConta::Cancel_FaixaNumeracao(int AEmp_Cod, int AFaixaNumeracao_Id)
{
    Query q(FDTransaction(),
            "DELETE FROM FAIXA_NOSSONUMERO WHERE FAIXA_NOSSONUMERO_ID = :FAIXA_NOSSONUMERO_ID"
            " AND (EMPRESAS_ID = :EMPRESAS_ID"
            " OR CARTEIRA_ID IN (SELECT W.CARTEIRA_ID FROM CARTEIRA W WHERE W.EMPRESAS_ID = :EMPRESAS_ID))");
    ExigeArgumento(AFaixaNumeracao_Id, "A faixa de numeração");
    ExigeArgumento(AEmp_Cod, "A empresa");
    q.set("FAIXA_NOSSONUMERO_ID", Value{int64_t{AFaixaNumeracao_Id}});
    q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
    ExigeLinhas(q.execute());
}

// Reserves AQuantidade consecutive numbers and answers the first, or 0 when nothing was reserved.
// With a range of 100 to 199 and no number used yet, asking for 10 answers 100 and stores 109;
// asking next for 5 answers 110 and stores 114. The new last number is written in the service's
// transaction, so a rollback takes the reservation back with it.
int64_t TfSMConta::ReservaNossoNumero(int AEmp_Cod, int AFaixaNumeracao_Id, int AQuantidade)
{
    if (AQuantidade < 1 || AFaixaNumeracao_Id < 1)
        return 0;
    auto& tx = FDTransaction();
    // WITH LOCK keeps the row locked until the transaction ends, so two concurrent calls cannot
    // read the same last number and hand out the same block.
    Query q(tx,
            "SELECT F.INICIAL, F.FINAL, F.ULTIMO_NUMERO_UTILIZADO FROM FAIXA_NOSSONUMERO F"
            " WHERE F.FAIXA_NOSSONUMERO_ID = :FAIXA_NOSSONUMERO_ID"
            " AND (F.EMPRESAS_ID = :EMPRESAS_ID"
            " OR F.CARTEIRA_ID IN (SELECT W.CARTEIRA_ID FROM CARTEIRA W WHERE W.EMPRESAS_ID = :EMPRESAS_ID))"
            " WITH LOCK");
    q.set("FAIXA_NOSSONUMERO_ID", Value{int64_t{AFaixaNumeracao_Id}});
    q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
    auto faixa = q.open("FDQueryFaixaNumeracao");
    if (faixa.isEmpty())
        return 0;
    const int64_t inicial = faixa.fieldByName("INICIAL").asInteger();
    const int64_t final = faixa.fieldByName("FINAL").asInteger();
    const int64_t ultimo = faixa.fieldByName("ULTIMO_NUMERO_UTILIZADO").asInteger();
    // A last number below the start of the range, such as 0 for an unused one, means starting at
    // INICIAL.
    const int64_t primeiro = ultimo < inicial ? inicial : ultimo + 1;
    const int64_t fim = primeiro + AQuantidade - 1;
    // A request is met in full or not at all: from 110 in a range ending at 199, 90 numbers fit
    // exactly and 91 are refused. A range starting at zero or below is refused as well, which
    // keeps 0 free to mean that nothing was reserved.
    if (inicial <= 0 || fim > final)
        return 0;
    // The key alone is enough here, as the SELECT has already matched the row to the company and
    // locked it.
    Query u(tx,
            "UPDATE FAIXA_NOSSONUMERO SET ULTIMO_NUMERO_UTILIZADO = :ULTIMO"
            " WHERE FAIXA_NOSSONUMERO_ID = :FAIXA_NOSSONUMERO_ID");
    u.set("ULTIMO", Value{fim});
    u.set("FAIXA_NOSSONUMERO_ID", Value{int64_t{AFaixaNumeracao_Id}});
    u.execute();
    return primeiro;
}

namespace {
const bool registrado = [] {
    RegistraCadastro<TfSMConta>(TfSMConta::DeclaracaoConta());
    RegistraMetodos<TfSMConta> metodos("TfSMConta", [](auto& m) {
        m("Conta_Detalhes", &TfSMConta::Conta_Detalhes);
        m("UpdateConta", &TfSMConta::UpdateConta);
        m("AcceptConta", &TfSMConta::AcceptConta);
        m("Cancel_Carteira", &TfSMConta::Cancel_Carteira);
        m("Cancel_FaixaNumeracao", &TfSMConta::Cancel_FaixaNumeracao);
        m("ReservaNossoNumero", &TfSMConta::ReservaNossoNumero);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
