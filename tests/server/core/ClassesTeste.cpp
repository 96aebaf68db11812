/*
 * Runs small queries and inserts on TESTE_SRV in the transaction that FDTransaction() gives, and
 * none of the class's methods here commits or rolls back by itself. Results leave as JSON text, a
 * dataset or a plain value, and failures leave as exceptions. The two constants at the end
 * register the class and its methods under text names while static objects are built, so no
 * explicit call is needed.
 */
#include "ClassesTeste.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/core/uCustomDB.h"

#include <chrono>
#include <thread>

namespace trandor::test {

using platform::firebird::Query;
using trandor::server::JsonText;

void CriaTabelaTeste(platform::firebird::Attachment& banco)
{
    platform::firebird::Transaction tx(banco);
    Query(tx, "CREATE TABLE TESTE_SRV (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), QTD INTEGER, "
              "DATA DATE, VALOR D_MONEY, MOMENTO TIMESTAMP, HORA TIME)").execute();
    // Firebird shows a new table to other transactions only after the commit, so this must run
    // before any method uses TESTE_SRV.
    tx.commit();
}

JsonText TfSMTeste::Campos()
{
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    // Pairs in an array keep the order and any repeated name, where an object would hold one value
    // per name.
    for (auto& [k, v] : CamposConteudo())
        a.push_back(nlohmann::ordered_json::array({k, v}));
    return JsonText{a.dump(-1, ' ', true)};
}

JsonText TfSMTeste::Lista()
{
    Query q(FDTransaction(), "SELECT ID, NOME, QTD, DATA, VALOR, MOMENTO FROM TESTE_SRV ORDER BY ID");
    auto ds = q.open("FDQueryTeste");
    return JsonText{platform::dataset::toJson(ds)};
}

JsonText TfSMTeste::UmCampo()
{
    Query q(FDTransaction(), "SELECT NOME FROM TESTE_SRV ORDER BY ID");
    auto ds = q.open();
    return JsonText{platform::dataset::toJson(ds)};
}

platform::dataset::Dataset TfSMTeste::Linha(int id)
{
    Query q(FDTransaction(), "SELECT * FROM TESTE_SRV WHERE ID = :ID");
    q.setInteger("ID", id);
    return q.open();
}

void TfSMTeste::Grava(int id, std::string nome)
{
    Query q(FDTransaction(), "INSERT INTO TESTE_SRV (ID, NOME) VALUES (:ID, :NOME)");
    q.setInteger("ID", id).setString("NOME", nome);
    q.execute();
}

void TfSMTeste::GravaEFalha(int id, std::string nome)
{
    Grava(id, nome);
    throw std::runtime_error("falha depois de gravar");
}

void TfSMTeste::UpdateTeste()
{
    if (ConteudoVazio())
        return;
    auto corpo = ConteudoJSON();
    // The false condition brings no rows but still describes the columns, so the appended row has
    // typed fields to fill.
    Query sel(FDTransaction(), "SELECT ID, NOME, QTD, DATA, VALOR, MOMENTO, HORA FROM TESTE_SRV WHERE 1 = 0");
    auto ds = sel.open();
    ds.append();
    trandor::server::TCustomDB db(ds);
    db.JSONObjectToDataSet(corpo);
    ds.post();
    Query ins(FDTransaction(), "INSERT INTO TESTE_SRV (ID, NOME, QTD, DATA, VALOR, MOMENTO, HORA) "
                               "VALUES (:ID, :NOME, :QTD, :DATA, :VALOR, :MOMENTO, :HORA)");
    // These names must match both the SELECT list and the parameters of the INSERT.
    for (const char* c : {"ID", "NOME", "QTD", "DATA", "VALOR", "MOMENTO", "HORA"})
        ins.set(c, ds.fieldByName(c).value());
    ins.execute();
}

int64_t TfSMTeste::Conexao()
{
    Query q(FDTransaction(), "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    auto v = q.scalar();
    // Keeps the call busy for 400 ms, so calls started close together can overlap.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return std::get<int64_t>(v);
}

void TfSMTeste::FalhaSQL(std::string senha)
{
    Query q(FDTransaction(), "INSERT INTO TESTE_SRV (ID, NOME) VALUES (:ID, :SENHA)");
    // The null ID breaks the NOT NULL key, so the insert fails whatever senha holds.
    q.setNull("ID").setString("SENHA", senha);
    try {
        q.execute();
    } catch (const platform::firebird::FirebirdError& e) {
        GravaLogSQL(e, "fSMTeste", "FDQueryTeste");
        // Rethrows the same exception, so the caller still sees the failure after it is logged.
        throw;
    }
}

namespace {
const trandor::server::RegistraClasse<TfSMTeste> classe("TfSMTeste");
const trandor::server::RegistraMetodos<TfSMTeste> metodos("TfSMTeste", [](auto& m) {
    m("Verdadeiro", &TfSMTeste::Verdadeiro);
    m("Falso", &TfSMTeste::Falso);
    m("Zero", &TfSMTeste::Zero);
    m("MenosUm", &TfSMTeste::MenosUm);
    m("Grande", &TfSMTeste::Grande);
    m("Texto", &TfSMTeste::Texto);
    m("Nulo", &TfSMTeste::Nulo);
    m("Data", &TfSMTeste::Data);
    m("Soma", &TfSMTeste::Soma);
    m("Campos", &TfSMTeste::Campos);
    m.leitura("Lista", &TfSMTeste::Lista);
    m.leitura("UmCampo", &TfSMTeste::UmCampo);
    m.leitura("Linha", &TfSMTeste::Linha);
    m("Grava", &TfSMTeste::Grava);
    m.leitura("GravaSoLeitura", &TfSMTeste::Grava);   // a write declared as a read: refused
    m("GravaEFalha", &TfSMTeste::GravaEFalha);
    m("UpdateTeste", &TfSMTeste::UpdateTeste);
    m("Conexao", &TfSMTeste::Conexao);
    m("FalhaSQL", &TfSMTeste::FalhaSQL);
});
} // namespace

} // namespace trandor::test
