/*
 * Serves the banks through the general register class and adds a separate set of methods for their
 * agencies. The agency queries share one SELECT and differ only in the condition appended to it,
 * while saves describe the AGENCIA table to the common row-writing functions. No company takes
 * part in the agency statements.
 */
#include "server/services/uSMBanco.h"

#include "platform/dataset/JsonCodec.h"

namespace trandor::server {

using platform::dataset::Value;
using platform::firebird::Query;

namespace {

// The left join keeps an agency whose bank is missing; its SIGLA_NOME is then null, since joining
// text with a null gives null in SQL. The text ends without a WHERE so that agencias can append
// one.
const char* const kSqlAgencia =
    "SELECT A.*, B.NUMERO || ' - ' || B.NOME_EXTENSO AS SIGLA_NOME"
    " FROM AGENCIA A"
    " LEFT JOIN BANCO B ON B.BANCO_ID = A.BANCO_ID";

// Names the table and key for InsereLinha and AlteraLinhaVersionada, so insert and edit work on
// the same description.
EscritaLinha escritaAgencia()
{
    EscritaLinha e;
    e.tabela = "AGENCIA";
    e.chave = "AGENCIA_ID";
    return e;
}

} // namespace

const DeclaracaoCadastro& TfSMBanco::DeclaracaoBanco()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMBanco";
        d.area = "Banco";
        d.tabela = "BANCO";
        d.chave = "BANCO_ID";
        d.alias = "B";
        // The condition that is always true gives the text a WHERE, so further conditions can
        // follow it with AND.
        d.sqlLista = "SELECT B.*, B.NOME_SIGLA || ' - ' || B.NOME_EXTENSO AS SIGLA_NOME FROM BANCO B WHERE 1 = 1";
        d.temDetalhes = true;
        return d;
    }();
    return d;
}

TfSMBanco::TfSMBanco() : TfSMCadastroGeral(DeclaracaoBanco()) {}

// The condition is appended as it stands, so it must start with a space and may use only :ID. The
// id is bound only when the text has that parameter; with an empty condition it is ignored. A
// database error is logged and then passed on to the caller.
JsonText TfSMBanco::agencias(const char* condicao, int id)
{
    try {
        Query q(FDTransaction(), std::string(kSqlAgencia) + condicao);
        if (q.hasParam("ID"))
            q.set("ID", Value{int64_t{id}});
        auto ds = q.open("FDQueryAgencia");
        return JsonText{platform::dataset::toJson(ds)};
    } catch (const platform::firebird::FirebirdError& e) {
        GravaLogSQL(e, NomeModulo(), "FDQueryAgencia");
        throw;
    }
}

JsonText TfSMBanco::Agencia(int ABanco_Id)
{
    return ABanco_Id > 0 ? agencias(" WHERE A.BANCO_ID = :ID", ABanco_Id) : agencias("", 0);
}

JsonText TfSMBanco::Agencia_Detalhes(int AAgencia_Id)
{
    return agencias(" WHERE A.AGENCIA_ID = :ID", AAgencia_Id);
}

void TfSMBanco::UpdateAgencia()
{
    auto corpo = Corpo();
    if (!corpo)
        return;
    InsereLinha(FDTransaction(), escritaAgencia(), *corpo);
}

// The argument is unused: the agency is named by AGENCIA_ID in the body, and a body without it is
// refused. No body at all changes nothing and gives no error.
void TfSMBanco::AcceptAgencia(int)
{
    auto corpo = Corpo();
    if (!corpo)
        return;
    auto id = InteiroDoCorpo(*corpo, "AGENCIA_ID");
    if (!id)
        throw ErroRequisicao("AGENCIA_ID não informado");
    // An agency key that names no agency changes nothing, and says so.
    ExigeArgumento(*id, "A agência");
    if (!AlteraLinhaVersionada(FDTransaction(), escritaAgencia(), *id, *corpo))
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
}

void TfSMBanco::CancelAgencia(int AAgencia_Id)
{
    Query q(FDTransaction(), "DELETE FROM AGENCIA WHERE AGENCIA_ID = :AGENCIA_ID");
    // Checked after the statement is built but before it is executed, so a refused key deletes
    // nothing.
    ExigeArgumento(AAgencia_Id, "A agência");
    q.set("AGENCIA_ID", Value{int64_t{AAgencia_Id}});
    ExigeLinhas(q.execute());
}

namespace {
// Runs at program load: the banks are registered as a general list without a parameter, and the
// agency methods by name.
const bool registrado = [] {
    RegistraCadastroGeral<TfSMBanco>(TfSMBanco::DeclaracaoBanco(), ListaGeral::SemParametro);
    RegistraMetodos<TfSMBanco> metodos("TfSMBanco", [](auto& m) {
        m("Agencia", &TfSMBanco::Agencia);
        m("Agencia_Detalhes", &TfSMBanco::Agencia_Detalhes);
        m("UpdateAgencia", &TfSMBanco::UpdateAgencia);
        m("AcceptAgencia", &TfSMBanco::AcceptAgencia);
        m("CancelAgencia", &TfSMBanco::CancelAgencia);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
