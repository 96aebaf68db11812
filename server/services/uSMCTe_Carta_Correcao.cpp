/*
 * Keeps letters with their corrections and stored XML, working on the shared event helpers for
 * company and environment checks. Inserts and edits both go through grava, which reads the body,
 * stamps the environment and then writes the corrections found in it. The store method later sets
 * status, date and time on the letter and adds its XML. CarregaCartaEmitida reads back the
 * corrections of the newest letter of a key.
 */
#include "server/services/uSMCTe_Carta_Correcao.h"
#include "server/services/RelogioEmpresa.h"
#include "server/services/uSMNumeracao.h"

#include "platform/dataset/JsonCodec.h"
#include "server/db/uLookupsBanco.h"
#include "server/services/uSMCadastro.h"
#include "server/services/uSMRegistrosEvento.h"

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using Json = nlohmann::ordered_json;
namespace db = trandor::serverdb;

namespace {
// NUMERO and AMBIENTE_ID are protected from the body: on an insert grava supplies both itself.
const EscritaLinha kCarta{"CARTA_CORR_CTE", "CARTA_CORR_CTE_ID", {"NUMERO", "AMBIENTE_ID"}, {}, "", 0};
const TabelaEvento kCartas{"CARTA_CORR_CTE", "CARTA_CORR_CTE_ID"};
// Each correction with what it changes, from its field item: the field's
// description, the group of the XML that holds it and the field's tag.
const char* const kDetSql = "SELECT D.*, I.DESCRICAO, I.CTE_LEGENDA AS GRUPO_ALTERADO, I.CAPTION AS CAMPO_ALTERADO"
                            " FROM CARTA_CORR_DET_CTE D"
                            " LEFT JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = D.CAMPO_CORR_ID";
} // namespace

bool TfSMCTe_Carta_Correcao::Localiza(int64_t empresa, int64_t id)
{
    return EventoDoAmbiente(FDTransaction(), kCartas, empresa, id);
}

// Nests two detail sets in each letter before the conversion to JSON. The name
// "CTe_Carta_Correcao_Det" is also the key grava looks for in a body, so the two must be changed
// together.
JsonText TfSMCTe_Carta_Correcao::CTe_Carta_Correcao(int AEmp_Cod)
{
    auto& tx = FDTransaction();
    Dataset cartas = AbreEventos(tx, kCartas, AEmp_Cod, "FDQueryCTe_Carta_Correcao");
    AninhaDetalhe(tx, cartas, kCartas, AEmp_Cod, kDetSql, "D.CARTA_CORR_DET_CTE_ID", "CTe_Carta_Correcao_Det");
    AninhaDetalhe(tx, cartas, kCartas, AEmp_Cod, "SELECT D.* FROM CARTA_CORR_XML_CTE D", "D.CARTA_CORR_XML_CTE_ID",
                  "CTe_Carta_Correcao_Xml");
    return JsonText{platform::dataset::toJson(cartas)};
}

// With letters 1 and 2 stored for the key the result is 3; with none, COALESCE turns the null MAX
// into 0 and the result is 1. That also keeps the scalar from being null, which std::get would
// reject with an exception. A gap is not refilled, but deleting the highest letter makes its
// number available again.
int TfSMCTe_Carta_Correcao::ProximoNumeroCarta(int64_t AEmp_Cod, const std::string& AChave)
{
    Query q(FDTransaction(), "SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM CARTA_CORR_CTE WHERE EMPRESAS_ID = :EMP"
                             " AND CHAVE = :CHAVE");
    q.set("EMP", Value{AEmp_Cod});
    q.set("CHAVE", Value{AChave});
    return static_cast<int>(std::get<int64_t>(q.scalar()));
}

// Answers the text "null" after a successful write as well as for a missing body, so the caller
// learns neither the id nor the number from it. Refusals are raised as exceptions.
JsonText TfSMCTe_Carta_Correcao::grava(bool insercao)
{
    int64_t empresa = 0;
    // CorpoEvento also fills in empresa, so the company must not be used before this call.
    const auto lido = CorpoEvento(*this, empresa);
    if (!lido)
        return JsonText{"null"};
    const Json& corpo = *lido;
    auto& tx = FDTransaction();
    const int64_t ambiente = db::RetornaAmbiente(tx, empresa);
    int64_t carta = 0;
    if (insercao) {
        // The type is checked before get, which would throw on a CHAVE that is not a string; such
        // a value, or none, becomes an empty text.
        std::string chave = corpo.contains("CHAVE") && corpo["CHAVE"].is_string() ? corpo["CHAVE"].get<std::string>() : "";
        // The letter's number once the body's values have passed their checks.
        carta = InsereLinha(tx, kCarta, corpo, [&](Dataset& l) {
            l.fieldByName("NUMERO").setValue(Value{int64_t{ProximoNumeroCarta(empresa, chave)}});
            l.fieldByName("AMBIENTE_ID").setValue(Value{ambiente});
        });
    } else {
        // The id of the letter comes from the body. A missing id and one that Localiza does not
        // accept end in the same not-found error.
        const auto id = InteiroDoCorpo(corpo, "CARTA_CORR_CTE_ID");
        if (!id || !Localiza(empresa, *id))
            throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
        carta = *id;
        // On an update the body's NUMERO is kept as sent.
        EscritaLinha e = kCarta;
        // Works on a copy, so kCarta keeps protecting NUMERO for inserts. The assignment replaces
        // the whole list, which is why AMBIENTE_ID is named again.
        e.protegidas = {"AMBIENTE_ID"};
        AlteraLinhaVersionada(tx, e, carta, corpo,
                              [&](Dataset& l) { l.fieldByName("AMBIENTE_ID").setValue(Value{ambiente}); });
    }
    // Corrections are added or edited, never removed: those left out of the array stay stored, and
    // a body without the array leaves them all as they are. Removal goes through
    // CancelCTe_Carta_Correcao_Det.
    if (corpo.contains("CTe_Carta_Correcao_Det") && corpo["CTe_Carta_Correcao_Det"].is_array()) {
        // Built after the letter is written, because the rows need its id in CARTA_CORR_CTE_ID,
        // and on an insert that id exists only now.
        const EscritaLinha det{"CARTA_CORR_DET_CTE", "CARTA_CORR_DET_CTE_ID", {}, {}, "CARTA_CORR_CTE_ID", carta};
        for (const auto& el : corpo["CTe_Carta_Correcao_Det"]) {
            if (!el.is_object())
                throw ErroRequisicao("Correção da carta deve ser um objeto JSON");
            // A missing id counts as 0. Elements with ids 0 and 7 therefore lead to one insert and
            // one edit of correction 7.
            const auto k = InteiroDoCorpo(el, "CARTA_CORR_DET_CTE_ID").value_or(0);
            if (k <= 0)
                InsereLinha(tx, det, el);
            else
                // Only a correction of this letter is edited; another id is skipped.
                AlteraLinha(tx, det, k, el, {}, " AND CARTA_CORR_CTE_ID = :CARTA", {{"CARTA", carta}});
        }
    }
    return JsonText{"null"};
}

// Update is the insert and Accept the edit, in which the argument is ignored in favour of the id
// in the body.
JsonText TfSMCTe_Carta_Correcao::UpdateCTe_Carta_Correcao() { return grava(true); }

JsonText TfSMCTe_Carta_Correcao::AcceptCTe_Carta_Correcao(int) { return grava(false); }

void TfSMCTe_Carta_Correcao::CancelCTe_Carta_Correcao(int AEmp_Cod, int ACTe_Carta_Correcao_Id)
{
    // The company is checked here because the deletes below select by letter id alone.
    if (!Localiza(AEmp_Cod, ACTe_Carta_Correcao_Id))
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
    // Corrections and XML go before the letter they refer to. The three tables share the column
    // CARTA_CORR_CTE_ID, which lets one statement text serve them all.
    for (const char* t : {"CARTA_CORR_DET_CTE", "CARTA_CORR_XML_CTE", "CARTA_CORR_CTE"}) {
        Query q(FDTransaction(), std::string("DELETE FROM ") + t + " WHERE CARTA_CORR_CTE_ID = :ID");
        q.set("ID", Value{int64_t{ACTe_Carta_Correcao_Id}});
        q.execute();
    }
}

// The order of arguments is the reverse of CancelCTe_Carta_Correcao: the correction comes first
// and the company second. Both are integers, so the compiler does not notice a swap.
void TfSMCTe_Carta_Correcao::CancelCTe_Carta_Correcao_Det(int ACTe_Carta_Correcao_Det_Id, int AEmp_Cod)
{
    // Only a correction of a letter of the caller's company.
    ExigeArgumento(ACTe_Carta_Correcao_Det_Id, "A correção");
    ExigeArgumento(AEmp_Cod, "A empresa");
    Query q(FDTransaction(), "DELETE FROM CARTA_CORR_DET_CTE WHERE CARTA_CORR_DET_CTE_ID = :ID AND CARTA_CORR_CTE_ID IN"
                             " (SELECT C.CARTA_CORR_CTE_ID FROM CARTA_CORR_CTE C WHERE C.EMPRESAS_ID = :EMP)");
    q.set("ID", Value{int64_t{ACTe_Carta_Correcao_Det_Id}});
    q.set("EMP", Value{int64_t{AEmp_Cod}});
    // The delete matches no row when the id is unknown or its letter belongs to another company;
    // ExigeLinhas receives that result.
    ExigeLinhas(q.execute());
}

// The newest letter is the one with the highest id, not the highest NUMERO, which an edit can
// change.
JsonText TfSMCTe_Carta_Correcao::CarregaCartaEmitida(int AEmp_Cod, std::string AChaveAcesso)
{
    auto& tx = FDTransaction();
    Query u(tx, "SELECT MAX(CARTA_CORR_CTE_ID) FROM CARTA_CORR_CTE WHERE EMPRESAS_ID = :EMP AND CHAVE = :CHAVE");
    u.set("EMP", Value{int64_t{AEmp_Cod}});
    u.set("CHAVE", Value{AChaveAcesso});
    const Value ultima = u.scalar();
    Query d(tx, std::string(kDetSql) + " WHERE D.CARTA_CORR_CTE_ID = :CARTA ORDER BY D.CARTA_CORR_DET_CTE_ID");
    // MAX over no rows is null and so not an int64_t; 0 then takes its place and the query still
    // runs with an integer.
    d.set("CARTA", std::holds_alternative<int64_t>(ultima) ? ultima : Value{int64_t{0}});
    Dataset ds = d.open("FDMemTable");
    // No letter (or none with corrections): an empty array, never the wire's
    // all-null row, which the client would copy into a new letter as a correction.
    if (ds.isEmpty())
        return JsonText{"[]"};
    return JsonText{platform::dataset::toJson(ds)};
}

// True means that nothing is left to do, not that something was written: it is also the answer for
// a letter Localiza does not find and for a repeated store.
bool TfSMCTe_Carta_Correcao::CTe_Carta_Correcao_GravaXML_Encerrado(int AEmp_Cod, int ACTe_Carta_Correcao_Id,
                                                                  std::string A_CStatus, std::string A_Status,
                                                                  std::string A_Arq_Xml)
{
    if (!Localiza(AEmp_Cod, ACTe_Carta_Correcao_Id))
        return true;
    auto& tx = FDTransaction();
    // Stored already (a store repeated after its answer was lost): nothing to add.
    Query ja(tx, "SELECT COUNT(*) FROM CARTA_CORR_CTE C WHERE C.CARTA_CORR_CTE_ID = :ID AND C.C_STATUS = :C"
                 " AND EXISTS (SELECT 1 FROM CARTA_CORR_XML_CTE X WHERE X.CARTA_CORR_CTE_ID = C.CARTA_CORR_CTE_ID)");
    // Status and XML must both be there to count as stored. A letter that has the status but no
    // XML row goes on to the writes below, and so does one with XML under another status.
    ja.set("ID", Value{int64_t{ACTe_Carta_Correcao_Id}});
    ja.set("C", Value{A_CStatus});
    if (std::get<int64_t>(ja.scalar()) > 0)
        return true;
    Query u(tx, "UPDATE CARTA_CORR_CTE SET C_STATUS = :C, STATUS = :S, DATA_EMISSAO = :D, HORA_EMISSAO = :H"
                " WHERE CARTA_CORR_CTE_ID = :ID");
    u.set("C", Value{A_CStatus});
    u.set("S", Value{A_Status});
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const trandor::DateTime agora = AgoraDaEmpresa(tx, AEmp_Cod);
    u.set("D", Value{agora.date});
    u.set("H", Value{agora.time});
    u.set("ID", Value{int64_t{ACTe_Carta_Correcao_Id}});
    u.execute();
    Query x(tx, "INSERT INTO CARTA_CORR_XML_CTE (CARTA_CORR_XML_CTE_ID, CARTA_CORR_CTE_ID, ARQ_XML) VALUES (0, :ID, :X)");
    x.set("ID", Value{int64_t{ACTe_Carta_Correcao_Id}});
    x.set("X", Value{A_Arq_Xml});
    x.execute();
    return true;
}

namespace {
// One function holds all registrations, which fixes their order: class, table, methods, then the
// extra POST name. That name calls the same store method as the plain one, wrapped in ComCorpo.
const bool registrado = [] {
    RegistraClasse<TfSMCTe_Carta_Correcao> classe("TfSMCTe_Carta_Correcao");
    RegistraTabela({"TfSMCTe_Carta_Correcao", kCarta.tabela, kCarta.chave, "EMPRESAS_ID"});
    RegistraMetodos<TfSMCTe_Carta_Correcao> metodos("TfSMCTe_Carta_Correcao", [](auto& m) {
        m.leitura("CTe_Carta_Correcao", &TfSMCTe_Carta_Correcao::CTe_Carta_Correcao);
        m("UpdateCTe_Carta_Correcao", &TfSMCTe_Carta_Correcao::UpdateCTe_Carta_Correcao);
        m("AcceptCTe_Carta_Correcao", &TfSMCTe_Carta_Correcao::AcceptCTe_Carta_Correcao);
        m("CancelCTe_Carta_Correcao", &TfSMCTe_Carta_Correcao::CancelCTe_Carta_Correcao);
        m("CancelCTe_Carta_Correcao_Det", &TfSMCTe_Carta_Correcao::CancelCTe_Carta_Correcao_Det);
        m.leitura("CarregaCartaEmitida", &TfSMCTe_Carta_Correcao::CarregaCartaEmitida);
        m("CTe_Carta_Correcao_GravaXML_Encerrado", &TfSMCTe_Carta_Correcao::CTe_Carta_Correcao_GravaXML_Encerrado);
    });
    // The POST form of the store (the XML in the body), as the client's kept stores send it.
    RegistroClasses::instancia().registraMetodo(
        "TfSMCTe_Carta_Correcao", "updateCTe_Carta_Correcao_GravaXML_Encerrado",
        ComCorpo(detail::fazMetodo(&TfSMCTe_Carta_Correcao::CTe_Carta_Correcao_GravaXML_Encerrado)));
    return true;
}();
} // namespace

} // namespace trandor::server
