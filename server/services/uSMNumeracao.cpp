/*
 * Keeps a pool of document numbers per company and moves them through their states, with the XML
 * of those states in a second table. DeclaracaoNumeracao supplies the table and column names, so
 * the same SQL serves manifests and other documents. GetNumero reserves a number ("U"),
 * GravaXML_Enviado attaches the XML being sent, and the methods for later states fill an Estado
 * that grava writes. PoeDisp releases a reserved number. The work shares FDTransaction(), whose
 * row locks last until it ends and keep two callers off one number. RegistraNumeracao publishes
 * the methods.
 */
#include "server/services/uSMNumeracao.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uLookupsBanco.h"
#include "server/services/RelogioEmpresa.h"
#include "server/services/uSMCTe.h"
#include "server/services/uSMTitulosReceber.h"

#include "common/uFuncoes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::FirebirdError;
using platform::firebird::Query;
using platform::firebird::Transaction;
using Json = nlohmann::ordered_json;
namespace db = trandor::serverdb;
namespace gds = platform::firebird::gds;

namespace {

// Reservations that lost a race start again this many times at most.
constexpr int kTentativas = 200;

// A race is lost in two ways: a lock conflict on a row that both wanted, or a duplicate key when
// two reservations read the same MAX(NUMERO) and insert the same next number. Any other database
// error is not a race and must reach the caller.
bool disputa(const FirebirdError& e)
{
    return e.isLockConflict() || e.gdsCode() == gds::uniqueKey;
}

Value texto(const std::string& s)
{
    return Value{s};
}

// A stored state takes only its own letters; anything else is refused.
void exigeLetras(const std::vector<std::string>& letras, const std::string& cStatus, const std::string& cStatusXml)
{
    // The pool letter and the XML letter are checked separately against one list; nothing here
    // requires them to be equal. An empty letter is refused too, since no state lists it.
    auto aceita = [&](const std::string& l) { return std::find(letras.begin(), letras.end(), l) != letras.end(); };
    for (const std::string* l : {&cStatus, &cStatusXml}) {
        if (aceita(*l))
            continue;
        std::string quais;
        // For the letters A and G this builds "A", "G", with the comma only between them, so the
        // refusal tells the caller what is accepted.
        for (const auto& a : letras)
            quais += (quais.empty() ? "\"" : ", \"") + a + "\"";
        throw ErroRequisicao("Situação \"" + *l + "\" inválida para este registro: só se grava " + quais + ".");
    }
}

} // namespace

// One stored state: how the pool row is found and what it and the XML row get.
struct TfSMNumeracao::Estado {
    // Documento finds the row bound to doc and never creates one. Numero looks for a row of that
    // number which doc may take, and Id for the row numId and then for numero; both may insert a
    // row when none is found.
    enum class Busca { Documento, Numero, Id } busca = Busca::Documento;
    int64_t empresa = 0;
    int64_t doc = 0;            // the document (Documento), or the one to bind (Numero)
    int64_t numero = 0;         // Numero, and the new row of Id
    int64_t numId = 0;          // Id
    std::string cStatus, status, chave, xml, nome, recibo, protocolo, cStatusXml, statusXml, motivo;
    bool gravaChave = false;    // CHAVE_ACESSO, DATA_EMISSAO, HORA_EMISSAO
    bool cancela = false;       // DATA_CANC, HORA_CANC
    bool vincula = false;       // the document id and the environment (import)
    bool desvincula = false;    // the document id cleared, the environment (voiding)
    bool soReservado = false;   // only a reserved ("U") row of the document
    // The lowest-keyed XML row of the number is overwritten instead of a new one being added; a
    // number without XML rows still gets a new one.
    bool sobrescreveXml = false;
    bool xmlSemData = false;    // no date, time or receipt on the XML row
    // Only a request: grava creates receivables when the declaration has titulos as well, the
    // letter is "A" and the state was not stored before.
    bool titulos = false;
    std::vector<std::string> letras;   // the letters this state takes (pool and XML)
    // The caller's date and time (an import); otherwise the company's clock.
    std::optional<trandor::Date> data;
    std::optional<trandor::Time> hora;
};

// Drops the first letter of the class name, so "TfSMNumeracao" would be logged as "fSMNumeracao".
// The size test keeps a one-letter name from becoming empty.
std::string TfSMNumeracao::nomeModulo() const
{
    return decl_.classe.size() > 1 ? decl_.classe.substr(1) : decl_.classe;
}

// ---------------------------------------------------------------- lists

JsonText TfSMNumeracao::Lista(int AEmp_Cod, int)
{
    const std::string& t = decl_.tabela;
    const std::string& k = decl_.chave;
    // The letter is tested in the ON clause, not in WHERE: a number without an XML of that state
    // stays in the list with null columns instead of disappearing.
    auto xml = [&](const char* alias, const char* letra) {
        return std::string(" LEFT JOIN ") + decl_.tabelaXml + " " + alias + " ON " + alias + "." + k + " = P." + k +
               " AND " + alias + ".C_STATUS_XML = '" + letra + "'";
    };
    std::string sql =
        "SELECT P.*, UPPER(P.STATUS) AS STATUS_TXT, AM.CAPTION AS AMBIENTE_CAPTION, FE.CAPTION AS FORMA_EMISS_CAPTION,"
        " FI.CAPTION AS FIN_EMISS_CAPTION, FP.CAPTION AS FOR_IMP_CAPTION, OP.NOME AS OPR_NOME,"
        " ST.ITEMSCOMBO_ID AS STATUS_ID, XA.PROTOCOLO AS PROTOCOLO_EMISS, XC.PROTOCOLO AS PROTOCOLO_CANC,"
        " XC.MOTIVO AS MOTIVO_CANC";
    // The alias XI is joined only when the declaration is not a manifest, so its columns must be
    // added under the same condition; otherwise the query would name an alias it does not have.
    if (!decl_.manifesto)
        sql += ", XI.PROTOCOLO AS PROTOCOLO_INU, XI.MOTIVO AS MOTIVO_INU";
    // The ST join finds the combo item of CTE_STATUS whose legend equals the row's letter.
    // ordemLista is placed straight after "P.", so in an order of several columns the alias covers
    // only the first.
    sql += " FROM " + t + " P"
           " LEFT JOIN ITEMSCOMBO AM ON AM.ITEMSCOMBO_ID = P.AMBIENTE"
           " LEFT JOIN ITEMSCOMBO FE ON FE.ITEMSCOMBO_ID = P.FORMA_EMISSAO"
           " LEFT JOIN ITEMSCOMBO FI ON FI.ITEMSCOMBO_ID = P.FIN_EMISSAO"
           " LEFT JOIN ITEMSCOMBO FP ON FP.ITEMSCOMBO_ID = P.FORMA_IMPRESSAO"
           " LEFT JOIN OPERADORES OP ON OP.OPERADORES_ID = P.OPERADORES_ID"
           " LEFT JOIN ITEMSCOMBO ST ON UPPER(ST.NOMECAMPO) = 'CTE_STATUS' AND UPPER(ST.CTE_LEGENDA) = P.C_STATUS" +
           xml("XA", "A") + xml("XC", "C") + (decl_.manifesto ? xml("XE", "E") : xml("XI", "I")) +
           " WHERE P.EMPRESAS_ID = :EMPRESA ORDER BY P." + decl_.ordemLista;
    Transaction& tx = FDTransaction();
    try {
        Query q(tx, sql);
        q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
        Dataset pool = q.open("FDQuery" + decl_.prefixo + "Num");
        // The XML rows of the whole company are read at once and then linked to their numbers by
        // the key, so the list takes two queries however many numbers there are.
        Query qx(tx, "SELECT X.*, P.NUMERO FROM " + decl_.tabelaXml + " X LEFT JOIN " + t + " P ON P." + k + " = X." +
                         k + " WHERE X.EMPRESAS_ID = :EMPRESA ORDER BY X." + decl_.chaveXml);
        qx.set("EMPRESA", Value{int64_t{AEmp_Cod}});
        auto xmls = std::make_shared<Dataset>(qx.open("FDQuery" + decl_.nomeXml));
        pool.addDetail(decl_.nomeXml, xmls, {{k, k}});
        pool.first();
        return JsonText{platform::dataset::toJson(pool)};
    } catch (const FirebirdError& e) {
        // The failure is logged with the module and query names and then thrown on, so the caller
        // never takes it for an empty list.
        GravaLogSQL(e, nomeModulo(), "FDQuery" + decl_.prefixo + "Num");
        throw;
    }
}

// Gives the pool rows alone, in key order: no captions, no operator names and no nested XML.
JsonText TfSMNumeracao::Simplificado(int AEmp_Cod)
{
    Query q(FDTransaction(), "SELECT * FROM " + decl_.tabela + " WHERE EMPRESAS_ID = :EMPRESA ORDER BY " + decl_.chave);
    q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    std::string texto;
    q.openJson(texto, "FDQuery" + decl_.prefixo + "Num");
    return JsonText{std::move(texto)};
}

// ---------------------------------------------------------------- reservation

std::optional<int64_t> TfSMNumeracao::linhaDoDocumento(int64_t empresa, int64_t doc, std::string* letra)
{
    // WITH LOCK holds the row until the transaction ends, so another transaction cannot change the
    // letter between this read and the write the caller bases on it. If a document has several
    // rows, the lowest key is chosen. letra is left as it was when no row is found, so callers
    // test the returned key first.
    Query q(FDTransaction(), "SELECT FIRST 1 " + decl_.chave + ", C_STATUS FROM " + decl_.tabela + " WHERE " +
                                 decl_.documento + " = :DOC AND EMPRESAS_ID = :EMPRESA ORDER BY " + decl_.chave +
                                 " WITH LOCK");
    q.set("DOC", Value{doc});
    q.set("EMPRESA", Value{empresa});
    Dataset ds = q.open();
    if (ds.isEmpty())
        return std::nullopt;
    if (letra)
        *letra = ds.field(1).asString();
    return ds.field(0).asInteger();
}

// The company is part of the search, so a document of another company gives the same false as one
// that does not exist. Ids of 0 or less are refused without a query. With trava the document row
// stays locked until the transaction ends.
bool TfSMNumeracao::documentoDaEmpresa(int64_t empresa, int64_t doc, bool trava)
{
    if (doc <= 0 || empresa <= 0)
        return false;
    Query q(FDTransaction(), "SELECT " + decl_.documento + " FROM " + decl_.tabelaDocumento + " WHERE " +
                                 decl_.documento + " = :DOC AND " + decl_.empresaDocumento + " = :EMPRESA" +
                                 (trava ? " WITH LOCK" : ""));
    q.set("DOC", Value{doc});
    q.set("EMPRESA", Value{empresa});
    return !q.open().isEmpty();
}

// Tries three sources in order: the document's own row, the lowest available number, and a new
// number. A document whose row has any letter but "D" gets false and never a second number, so
// asking again for one already in use changes nothing.
bool TfSMNumeracao::reserva(int64_t empresa, int64_t doc)
{
    Transaction& tx = FDTransaction();
    // Only a document of the caller's company, held while it is numbered: a
    // save of it waits for the reservation (and then finds it reserved).
    if (!documentoDaEmpresa(empresa, doc, true))
        return false;
    const int64_t ambiente = db::RetornaAmbiente(tx, empresa);
    // Takes one row for the document. The condition repeats the letter read before, so the update
    // touches the row only while it is still available. No row updated is raised as an update
    // conflict instead of returned as false, which lets GetNumero tell a lost race from a refusal.
    auto toma = [&](int64_t id, const char* condicao) {
        Query u(tx, "UPDATE " + decl_.tabela + " SET AMBIENTE = :AMBIENTE, " + decl_.documento +
                        " = :DOC, C_STATUS = 'U', STATUS = 'Em Uso' WHERE " + decl_.chave + " = :ID" + condicao);
        u.set("AMBIENTE", Value{ambiente});
        u.set("DOC", Value{doc});
        u.set("ID", Value{id});
        if (u.execute() == 0)
            throw FirebirdError("Número tomado por outra reserva", 0, gds::updateConflict);
        return true;
    };

    // The document's own row: taken back only when it is available.
    std::string letra;
    if (auto propria = linhaDoDocumento(empresa, doc, &letra))
        return letra == "D" && toma(*propria, " AND C_STATUS = 'D'");

    // The company's lowest available number, whatever its environment.
    Query livre(tx, "SELECT FIRST 1 " + decl_.chave + " FROM " + decl_.tabela +
                        " WHERE EMPRESAS_ID = :EMPRESA AND C_STATUS = 'D' ORDER BY NUMERO, " + decl_.chave +
                        " WITH LOCK");
    livre.set("EMPRESA", Value{empresa});
    Dataset d = livre.open();
    if (!d.isEmpty())
        return toma(d.field(0).asInteger(), " AND C_STATUS = 'D'");

    // Otherwise the highest number of the company (both environments) + 1.
    Query maior(tx, "SELECT MAX(NUMERO) FROM " + decl_.tabela + " WHERE EMPRESAS_ID = :EMPRESA");
    maior.set("EMPRESA", Value{empresa});
    Value m = maior.scalar();
    // MAX over no rows is NULL, which is not held as an int64_t, so a company's first number is 0
    // + 1 = 1; with 57 as the highest, the next is 58. Gaps below the maximum are not searched
    // for, so a number with no row is not handed out here.
    const int64_t numero = (std::holds_alternative<int64_t>(m) ? std::get<int64_t>(m) : 0) + 1;
    Query ins(tx, "INSERT INTO " + decl_.tabela + " (" + decl_.chave + ", EMPRESAS_ID, " + decl_.documento +
                      ", NUMERO, STATUS, C_STATUS, AMBIENTE) VALUES (0, :EMPRESA, :DOC, :NUMERO, 'Em Uso', 'U', :AMBIENTE)");
    ins.set("EMPRESA", Value{empresa});
    ins.set("DOC", Value{doc});
    ins.set("NUMERO", Value{numero});
    ins.set("AMBIENTE", Value{ambiente});
    ins.execute();
    return true;
}

bool TfSMNumeracao::GetNumero(int AEmp_Cod, int ADoc_Id)
{
    // Attempts count from 1, so the 200th lost race is thrown to the caller. Between attempts the
    // whole transaction is rolled back, not just the reservation: anything the caller wrote in it
    // before this call is lost as well.
    for (int tentativa = 1;; ++tentativa) {
        try {
            return reserva(AEmp_Cod, ADoc_Id);
        } catch (const FirebirdError& e) {
            // Another reservation took the row or the number first: again,
            // from a new transaction that sees what it wrote.
            if (!disputa(e) || tentativa >= kTentativas)
                throw;
            FDTransaction().rollback();
        }
    }
}

// Only a number in use ("U") goes back to "D". The row is kept, unbound from its document, and is
// from then on a candidate for the next reservation of the company.
bool TfSMNumeracao::PoeDisp(int AEmp_Cod, int ADoc_Id)
{
    Transaction& tx = FDTransaction();
    if (!documentoDaEmpresa(AEmp_Cod, ADoc_Id))
        return false;
    std::string letra;
    auto id = linhaDoDocumento(AEmp_Cod, ADoc_Id, &letra);
    // A number the authority may have used (authorised, cancelled, …) is never released.
    if (!id || letra != "U")
        return false;
    // The sent XML must go with the release: it hangs on the number, not on the document, so the
    // next document to reserve this number would otherwise get it from BuscaXML_Enviado.
    apagaXmlEnviado(*id);
    Query u(tx, "UPDATE " + decl_.tabela + " SET EMPRESAS_ID = :EMPRESA, AMBIENTE = :AMBIENTE, " + decl_.documento +
                    " = NULL, C_STATUS = 'D', STATUS = 'Disponível' WHERE " + decl_.chave + " = :ID");
    u.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    u.set("AMBIENTE", Value{db::RetornaAmbiente(tx, AEmp_Cod)});
    u.set("ID", Value{*id});
    u.execute();
    return true;
}

// Tells whether the company has at least one number in its current environment, counting rows
// without an environment. Any failure, even of the environment lookup, also reads as false, so
// false does not prove that the pool is empty.
bool TfSMNumeracao::VerificaUltimaNum(int AEmp_Cod)
{
    try {
        Transaction& tx = FDTransaction();
        Query q(tx, "SELECT FIRST 1 1 FROM " + decl_.tabela +
                        " WHERE EMPRESAS_ID = :EMPRESA AND (AMBIENTE = :AMBIENTE OR AMBIENTE IS NULL)");
        q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
        q.set("AMBIENTE", Value{db::RetornaAmbiente(tx, AEmp_Cod)});
        return !q.open().isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

// True means that the number is in the pool, not that it is free: a row already there is left as
// it is, whatever its letter. Rows without an environment count as present, so no second row is
// added beside them.
bool TfSMNumeracao::GravaNum_Disponivel(int AEmp_Cod, int ANumero)
{
    Transaction& tx = FDTransaction();
    const int64_t ambiente = db::RetornaAmbiente(tx, AEmp_Cod);
    Query q(tx, "SELECT FIRST 1 1 FROM " + decl_.tabela +
                    " WHERE EMPRESAS_ID = :EMPRESA AND NUMERO = :NUMERO AND (AMBIENTE = :AMBIENTE OR AMBIENTE IS NULL)");
    q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    q.set("NUMERO", Value{int64_t{ANumero}});
    q.set("AMBIENTE", Value{ambiente});
    if (!q.open().isEmpty())
        return true;
    Query ins(tx, "INSERT INTO " + decl_.tabela + " (" + decl_.chave + ", EMPRESAS_ID, AMBIENTE, " + decl_.documento +
                      ", NUMERO, C_STATUS, STATUS) VALUES (0, :EMPRESA, :AMBIENTE, NULL, :NUMERO, 'D', 'Disponível')");
    ins.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    ins.set("AMBIENTE", Value{ambiente});
    ins.set("NUMERO", Value{int64_t{ANumero}});
    ins.execute();
    return true;
}

// ---------------------------------------------------------------- stored states

bool TfSMNumeracao::grava(const Estado& e)
{
    // The letters are checked before any query, so a bad request ends in an exception with no row
    // touched. The order after that is: find or create the pool row, update it, drop the sent XML,
    // write the XML of the new state, and only then deal with receivables. A false result means
    // that nothing was stored.
    exigeLetras(e.letras, e.cStatus, e.cStatusXml);
    Transaction& tx = FDTransaction();
    // A state of a document is stored only for a document of the caller's company.
    if (e.busca != Estado::Busca::Id && !documentoDaEmpresa(e.empresa, e.doc))
        return false;
    const int64_t ambiente = db::RetornaAmbiente(tx, e.empresa);
    trandor::DateTime agora;
    // The company's clock is read only when the date or the time is missing, and each is filled on
    // its own: an import that gives just the date keeps it and takes the time from the clock.
    if (!e.data || !e.hora)
        agora = AgoraDaEmpresa(tx, e.empresa);
    const trandor::Date data = e.data.value_or(agora.date);
    const trandor::Time hora = e.hora.value_or(agora.time);
    std::optional<int64_t> id;
    if (e.busca == Estado::Busca::Documento) {
        std::string letra;
        id = linhaDoDocumento(e.empresa, e.doc, &letra);
        // A document without a number of its company: nothing stored, and the
        // caller told so (the state it holds would otherwise be lost unseen).
        if (!id || (e.soReservado && letra != "U"))
            return false;
    } else {
        // A search by Id carries no document, so the document check above is skipped and the
        // company is tested in this WHERE clause. The key of another company's row finds nothing,
        // and the search goes on by number.
        if (e.busca == Estado::Busca::Id) {
            Query q(tx, "SELECT " + decl_.chave + " FROM " + decl_.tabela + " WHERE " + decl_.chave +
                            " = :ID AND EMPRESAS_ID = :EMPRESA WITH LOCK");
            q.set("ID", Value{e.numId});
            q.set("EMPRESA", Value{e.empresa});
            Dataset ds = q.open();
            if (!ds.isEmpty())
                id = ds.field(0).asInteger();
        }
        // This search wants the same AMBIENTE, whereas the import below also takes a row without
        // one.
        if (!id && e.busca == Estado::Busca::Id) {
            // A voiding: the number's row of the current environment (the
            // number is unique there).
            Query q(tx, "SELECT FIRST 1 " + decl_.chave + " FROM " + decl_.tabela +
                            " WHERE EMPRESAS_ID = :EMPRESA AND NUMERO = :NUMERO AND AMBIENTE = :AMBIENTE ORDER BY " +
                            decl_.chave + " WITH LOCK");
            q.set("EMPRESA", Value{e.empresa});
            q.set("NUMERO", Value{e.numero});
            q.set("AMBIENTE", Value{ambiente});
            Dataset ds = q.open();
            if (!ds.isEmpty())
                id = ds.field(0).asInteger();
        } else if (!id) {
            // An import: the number's row of the current environment (a row
            // or a company without one matches any) that is free or already
            // this document's. A row another
            // document holds is never taken over: the import is refused.
            Query q(tx, "SELECT " + decl_.chave + ", " + decl_.documento + ", CHAVE_ACESSO, C_STATUS FROM " +
                            decl_.tabela + " WHERE EMPRESAS_ID = :EMPRESA AND NUMERO = :NUMERO AND (AMBIENTE = :AMBIENTE"
                            " OR COALESCE(AMBIENTE, 0) = 0 OR :AMBIENTE = 0) ORDER BY " + decl_.chave + " WITH LOCK");
            q.set("EMPRESA", Value{e.empresa});
            q.set("NUMERO", Value{e.numero});
            q.set("AMBIENTE", Value{ambiente});
            Dataset ds = q.open();
            bool ocupado = false;
            // Rows are tried in key order until one fits. Say number 120 has a row held by
            // document 7 and an unbound row with "D", and document 9 is imported: the first row
            // sets ocupado, the second is taken, and ocupado no longer matters. With the first row
            // alone, id stays empty and the import is refused.
            for (ds.first(); !ds.eof() && !id; ds.next()) {
                const std::string chave = AparaTexto(ds.field(2).asString());
                const std::string letra = AparaTexto(ds.field(3).asString());
                const bool doc = ds.field(1).isNull() || ds.field(1).asInteger() == e.doc;
                // Three tests must hold: the key is empty or the imported one, the document is
                // unset or this one, and the row either already has that key or has no letter or
                // "D". With a key given, a "U" row without a key is therefore refused, while an
                // "A" row with the same key passes, which lets an import be repeated.
                if ((chave.empty() || chave == e.chave) && doc &&
                    (chave == e.chave || letra.empty() || letra == "D"))
                    id = ds.field(0).asInteger();
                else
                    ocupado = true;
            }
            if (!id && ocupado)
                return false;
        }
        // The new row starts with company and number only. Its letter is still null, so the repeat
        // test below cannot match it, and the update then gives it the letter and environment
        // within the same transaction.
        if (!id) {
            Query ins(tx, "INSERT INTO " + decl_.tabela + " (" + decl_.chave +
                              ", EMPRESAS_ID, NUMERO) VALUES (0, :EMPRESA, :NUMERO) RETURNING " + decl_.chave);
            ins.set("EMPRESA", Value{e.empresa});
            ins.set("NUMERO", Value{e.numero});
            ins.execute();
            // The key is sent as 0 and the stored one is read back, because the update and the XML
            // row below depend on it.
            id = std::get<int64_t>(ins.returnedValue(decl_.chave));
        }
    }

    // The same state stored again (a retried store) writes nothing more.
    Query ja(tx, "SELECT FIRST 1 1 FROM " + decl_.tabela + " P JOIN " + decl_.tabelaXml + " X ON X." + decl_.chave +
                     " = P." + decl_.chave + " AND X.C_STATUS_XML = :LETRA_XML WHERE P." + decl_.chave +
                     " = :ID AND P.C_STATUS = :LETRA");
    ja.set("LETRA_XML", texto(e.cStatusXml));
    ja.set("ID", Value{*id});
    ja.set("LETRA", texto(e.cStatus));
    // A repeat needs both the pool letter and an XML row with the XML letter. A number at "A"
    // whose only XML is "P" is no repeat of "A" with "A", and is written again. On a repeat, the
    // key, texts and XML passed in are ignored and the result is still true.
    const bool repetido = !ja.open().isEmpty();

    if (!repetido) {
        // The SET list grows with the flags, and hasParam below asks the finished text which
        // parameters it holds. A column added here needs its value bound below too. DATA and HORA
        // are shared names: they fill the issue columns under gravaChave and the cancellation
        // columns under cancela.
        std::string sets = "C_STATUS = :C_STATUS, STATUS = :STATUS";
        if (e.gravaChave)
            sets += ", CHAVE_ACESSO = :CHAVE, DATA_EMISSAO = :DATA, HORA_EMISSAO = :HORA";
        if (e.cancela)
            sets += ", DATA_CANC = :DATA, HORA_CANC = :HORA";
        if (e.vincula)
            sets += ", " + decl_.documento + " = :DOC, AMBIENTE = :AMBIENTE";
        if (e.desvincula)
            sets += ", " + decl_.documento + " = NULL, AMBIENTE = :AMBIENTE";
        Query u(tx, "UPDATE " + decl_.tabela + " SET " + sets + " WHERE " + decl_.chave + " = :ID");
        u.set("C_STATUS", texto(e.cStatus));
        u.set("STATUS", texto(e.status));
        if (u.hasParam("CHAVE"))
            u.set("CHAVE", texto(e.chave));
        if (u.hasParam("DATA")) {
            u.set("DATA", Value{data});
            u.set("HORA", Value{hora});
        }
        if (u.hasParam("DOC"))
            u.set("DOC", Value{e.doc});
        if (u.hasParam("AMBIENTE"))
            u.set("AMBIENTE", Value{ambiente});
        u.set("ID", Value{*id});
        u.execute();

        // The XML a reserved number was sent with is no longer needed.
        apagaXmlEnviado(*id);
        // This lookup has to follow the deletion above. Done earlier, it could pick the sent row,
        // and the UPDATE would then aim at a row already deleted and the new XML would be lost.
        // The letter of the row found does not matter, which is how an authorised manifest
        // replaces its contingency XML.
        std::optional<int64_t> xmlId;
        if (e.sobrescreveXml) {
            Query q(tx, "SELECT FIRST 1 " + decl_.chaveXml + " FROM " + decl_.tabelaXml + " WHERE " + decl_.chave +
                            " = :ID ORDER BY " + decl_.chaveXml);
            q.set("ID", Value{*id});
            Dataset ds = q.open();
            if (!ds.isEmpty())
                xmlId = ds.field(0).asInteger();
        }
        // The UPDATE and the INSERT use the same parameter names, so one block of values serves
        // both, and a column added to one text must go into the other. Only the key differs:
        // XML_ID names the row to overwrite, ID the number that a new row belongs to.
        const std::string colunas = "EMPRESAS_ID = :EMPRESA, ARQ_XML = :ARQ_XML, ARQ_NOME = :ARQ_NOME,"
                                    " ARQ_DATA = :ARQ_DATA, ARQ_HORA = :ARQ_HORA, RECIBO = :RECIBO,"
                                    " PROTOCOLO = :PROTOCOLO, C_STATUS_XML = :C_STATUS_XML,"
                                    " STATUS_XML = :STATUS_XML, MOTIVO = :MOTIVO";
        Query x(tx, xmlId ? "UPDATE " + decl_.tabelaXml + " SET " + colunas + " WHERE " + decl_.chaveXml + " = :XML_ID"
                          : "INSERT INTO " + decl_.tabelaXml + " (" + decl_.chaveXml + ", " + decl_.chave +
                                ", EMPRESAS_ID, ARQ_XML, ARQ_NOME, ARQ_DATA, ARQ_HORA, RECIBO, PROTOCOLO,"
                                " C_STATUS_XML, STATUS_XML, MOTIVO) VALUES (0, :ID, :EMPRESA, :ARQ_XML, :ARQ_NOME,"
                                " :ARQ_DATA, :ARQ_HORA, :RECIBO, :PROTOCOLO, :C_STATUS_XML, :STATUS_XML, :MOTIVO)");
        x.markSecret("ARQ_XML");   // a failed-query log does not need the document
        if (xmlId)
            x.set("XML_ID", Value{*xmlId});
        else
            x.set("ID", Value{*id});
        x.set("EMPRESA", Value{e.empresa});
        x.set("ARQ_XML", Value{std::move(e.xml)});   // its last use: a large document is not copied
        x.set("ARQ_NOME", texto(e.nome));
        // An empty Value is stored as NULL, so a voiding shows no date, time or receipt instead of
        // those of the clock.
        x.set("ARQ_DATA", e.xmlSemData ? Value{} : Value{data});
        x.set("ARQ_HORA", e.xmlSemData ? Value{} : Value{hora});
        x.set("RECIBO", e.xmlSemData ? Value{} : texto(e.recibo));
        x.set("PROTOCOLO", texto(e.protocolo));
        x.set("C_STATUS_XML", texto(e.cStatusXml));
        x.set("STATUS_XML", texto(e.statusXml));
        x.set("MOTIVO", texto(e.motivo));
        x.execute();
    }
    // Receivables only for an authorised CT-e (a denied one has none), and
    // only once: a state stored again creates none.
    if (!repetido && e.titulos && decl_.titulos && e.cStatus == "A")
        criaTitulos(e.empresa, e.doc);
    // A cancelled CT-e bills no more: its open receivables that never went
    // to the bank go with it, in this transaction; what was received or sent
    // to the bank stays (TitulosReceber_CTeCancelado tells what each needs).
    if (decl_.titulos && e.cStatus == "C" && e.doc > 0)
        RemoveTitulosAbertosConhecimento(tx, e.empresa, e.doc);
    return true;
}

// Removes only the XML with letter "U"; the XML of later states stays. No company is tested here,
// so callers must pass a key they found or created under their own company.
void TfSMNumeracao::apagaXmlEnviado(int64_t id)
{
    Query d(FDTransaction(), "DELETE FROM " + decl_.tabelaXml + " WHERE " + decl_.chave + " = :ID AND C_STATUS_XML = 'U'");
    d.set("ID", Value{id});
    d.execute();
}

// Needs a number already in use, so GetNumero comes first; without a "U" row nothing is written
// and the result is false. The letter stays "U". The XML remains until another send replaces it,
// PoeDisp releases the number or grava stores a new state.
bool TfSMNumeracao::GravaXML_Enviado(int AEmp_Cod, int ADoc_Id, std::string A_Chave_Acesso, std::string A_Arq_Xml,
                                     std::string A_Arq_Nome)
{
    Transaction& tx = FDTransaction();
    if (!documentoDaEmpresa(AEmp_Cod, ADoc_Id))
        return false;
    std::string letra;
    const auto id = linhaDoDocumento(AEmp_Cod, ADoc_Id, &letra);
    if (!id || letra != "U")
        return false;
    Query u(tx, "UPDATE " + decl_.tabela + " SET CHAVE_ACESSO = :CHAVE WHERE " + decl_.chave + " = :ID");
    u.set("CHAVE", texto(A_Chave_Acesso));
    u.set("ID", Value{*id});
    u.execute();
    // One sent XML per row: a new send of the document replaces the last one.
    apagaXmlEnviado(*id);
    Query x(tx, "INSERT INTO " + decl_.tabelaXml + " (" + decl_.chaveXml + ", " + decl_.chave +
                    ", EMPRESAS_ID, ARQ_XML, ARQ_NOME, ARQ_DATA, ARQ_HORA, C_STATUS_XML, STATUS_XML)"
                    " VALUES (0, :ID, :EMPRESA, :ARQ_XML, :ARQ_NOME, :ARQ_DATA, :ARQ_HORA, 'U', 'Em Uso')");
    x.markSecret("ARQ_XML");
    x.set("ID", Value{*id});
    x.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    x.set("ARQ_XML", texto(A_Arq_Xml));
    x.set("ARQ_NOME", texto(A_Arq_Nome));
    const trandor::DateTime agora = AgoraDaEmpresa(tx, AEmp_Cod);
    x.set("ARQ_DATA", Value{agora.date});
    x.set("ARQ_HORA", Value{agora.time});
    x.execute();
    return true;
}

// The letter is in the ON clause, so a document that has a number but no sent XML still gives its
// number, letter and key, with the XML columns null. No rows at all means that the document has no
// number in this company.
JsonText TfSMNumeracao::BuscaXML_Enviado(int AEmp_Cod, int ADoc_Id)
{
    Query q(FDTransaction(), "SELECT P.NUMERO, P.C_STATUS, P.CHAVE_ACESSO, X.ARQ_NOME, X.ARQ_XML FROM " + decl_.tabela +
                                 " P LEFT JOIN " + decl_.tabelaXml + " X ON X." + decl_.chave + " = P." + decl_.chave +
                                 " AND X.C_STATUS_XML = 'U' WHERE P." + decl_.documento +
                                 " = :DOC AND P.EMPRESAS_ID = :EMPRESA ORDER BY P." + decl_.chave);
    q.set("DOC", Value{int64_t{ADoc_Id}});
    q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    Dataset ds = q.open("FDQuery" + decl_.prefixo + "Enviado");
    return JsonText{platform::dataset::toJson(ds)};
}

// Takes a reserved number away from the document: the row receives the key and state passed in,
// and its document id is cleared. After that linhaDoDocumento finds nothing for the document, so
// the next GetNumero gives it another number.
bool TfSMNumeracao::GravaXML_Duplicado(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                                       std::string A_Chave_Acesso, std::string A_Arq_Xml, std::string A_Arq_Nome,
                                       std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                                       std::string A_Status_Xml)
{
    Estado e = doDocumento(AEmp_Cod, ADoc_Id, A_CStatus, A_Status, A_Chave_Acesso, A_Arq_Xml, A_Arq_Nome, A_Recibo,
                           A_Protocolo, A_C_Status_Xml, A_Status_Xml);
    e.gravaChave = true;
    e.desvincula = true;
    e.soReservado = true;
    e.letras = {"A", "G", "C"};
    // grava makes this same check, but a repeated store returns below without reaching it, so the
    // letters are tested here first.
    exigeLetras(e.letras, e.cStatus, e.cStatusXml);
    if (!documentoDaEmpresa(e.empresa, e.doc))
        return false;
    if (!linhaDoDocumento(e.empresa, e.doc, nullptr)) {
        // Stored before (a store repeated after its answer was lost): the
        // company's unbound row already carries the other key.
        Query q(FDTransaction(), "SELECT FIRST 1 1 FROM " + decl_.tabela + " WHERE EMPRESAS_ID = :EMPRESA AND " +
                                     decl_.documento + " IS NULL AND CHAVE_ACESSO = :CHAVE AND C_STATUS = :LETRA");
        q.set("EMPRESA", Value{e.empresa});
        q.set("CHAVE", texto(e.chave));
        q.set("LETRA", texto(e.cStatus));
        // An empty key is never taken as stored before, since it would not identify a particular
        // row; the query is not even run for it.
        return !e.chave.empty() && !q.open().isEmpty();
    }
    return grava(e);
}

// Creates the receivables of a document in the caller's transaction, so an authorisation and its
// receivables are committed or rolled back together. A document without an id, or without data for
// receivables, creates none and raises no error.
void TfSMNumeracao::criaTitulos(int64_t empresa, int64_t doc)
{
    if (doc <= 0)
        return;
    Transaction& tx = FDTransaction();
    auto dados = TfSMCTe::LeDadosTitulos(tx, empresa, doc);
    if (!dados)
        return;
    const size_t total = dados->duplicatas.size();
    for (size_t i = 0; i < total; ++i) {
        const auto& d = dados->duplicatas[i];
        // The title's number is the instalment's position over the total, counted from 1: three
        // instalments give "1/3", "2/3" and "3/3".
        IncluiTituloConhecimento(tx, {empresa, dados->conhecimentoId, dados->numero, d.id,
                                      std::to_string(i + 1) + "/" + std::to_string(total), d.vencimento, d.valor,
                                      dados->tomadorId, dados->centroCustoId});
    }
}

// Creates the receivables without any change of state, and so without the repeat test that grava
// makes. True says only that no error was raised, since criaTitulos may have found nothing to
// create.
bool TfSMNumeracao::GravarDados_Titulo(int AEmp_Cod, int ADoc_Id)
{
    criaTitulos(AEmp_Cod, ADoc_Id);
    return true;
}

// Fills what is common to the states stored on a document's own row. busca stays at Documento and
// the flags stay off, so each caller turns on just what its state needs. letras is left empty and
// must be set before grava, because an empty list refuses every letter.
TfSMNumeracao::Estado TfSMNumeracao::doDocumento(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                                                 std::string A_Chave_Acesso, std::string A_Arq_Xml,
                                                 std::string A_Arq_Nome, std::string A_Recibo,
                                                 std::string A_Protocolo, std::string A_C_Status_Xml,
                                                 std::string A_Status_Xml)
{
    Estado e;
    e.empresa = AEmp_Cod;
    e.doc = ADoc_Id;
    e.cStatus = std::move(A_CStatus), e.status = std::move(A_Status), e.chave = std::move(A_Chave_Acesso);
    e.xml = std::move(A_Arq_Xml), e.nome = std::move(A_Arq_Nome), e.recibo = std::move(A_Recibo);
    e.protocolo = std::move(A_Protocolo), e.cStatusXml = std::move(A_C_Status_Xml), e.statusXml = std::move(A_Status_Xml);
    return e;
}

bool TfSMNumeracao::GravaXML_Autorizado(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                                        std::string A_Chave_Acesso, std::string A_Arq_Xml, std::string A_Arq_Nome,
                                        std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                                        std::string A_Status_Xml)
{
    Estado e = doDocumento(AEmp_Cod, ADoc_Id, A_CStatus, A_Status, A_Chave_Acesso, A_Arq_Xml, A_Arq_Nome, A_Recibo,
                           A_Protocolo, A_C_Status_Xml, A_Status_Xml);
    e.gravaChave = true;
    // A manifest keeps one XML row here, so its authorised XML takes the place of an earlier one;
    // for other documents a row is added.
    e.sobrescreveXml = decl_.manifesto;
    e.titulos = true;
    e.letras = {"A", "G"};   // authorised, or denied (the number stays with the document)
    return grava(e);
}

// Shared by cancellation and closing. The key and issue date are not passed on and stay as stored,
// and the event's XML is added beside the authorised one instead of replacing it. The cancellation
// date and time are written only for documents that are not manifests.
bool TfSMNumeracao::gravaEvento(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                                std::string A_Arq_Xml, std::string A_Arq_Nome, std::string A_Recibo,
                                std::string A_Protocolo, std::string A_C_Status_Xml, std::string A_Status_Xml,
                                std::string A_Motivo, std::vector<std::string> letras)
{
    Estado e;
    e.empresa = AEmp_Cod;
    e.doc = ADoc_Id;
    e.cStatus = std::move(A_CStatus), e.status = std::move(A_Status), e.xml = std::move(A_Arq_Xml);
    e.nome = std::move(A_Arq_Nome), e.recibo = std::move(A_Recibo), e.protocolo = std::move(A_Protocolo);
    e.cStatusXml = std::move(A_C_Status_Xml), e.statusXml = std::move(A_Status_Xml), e.motivo = std::move(A_Motivo);
    e.cancela = !decl_.manifesto;
    e.letras = std::move(letras);
    return grava(e);
}

// The unnamed argument between the status text and the XML is accepted but ignored, so it must
// keep its place in the call although nothing is stored from it.
bool TfSMNumeracao::GravaXML_Cancelado(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                                       std::string, std::string A_Arq_Xml, std::string A_Arq_Nome,
                                       std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                                       std::string A_Status_Xml, std::string A_Motivo)
{
    return gravaEvento(AEmp_Cod, ADoc_Id, std::move(A_CStatus), std::move(A_Status), std::move(A_Arq_Xml),
                       std::move(A_Arq_Nome), std::move(A_Recibo), std::move(A_Protocolo), std::move(A_C_Status_Xml),
                       std::move(A_Status_Xml), std::move(A_Motivo), {"C"});
}

bool TfSMNumeracao::GravaXML_Encerrado(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                                       std::string, std::string A_Arq_Xml, std::string A_Arq_Nome,
                                       std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                                       std::string A_Status_Xml, std::string A_Motivo)
{
    // As a cancellation of a manifest: letter and text only, the XML appended.
    return gravaEvento(AEmp_Cod, ADoc_Id, std::move(A_CStatus), std::move(A_Status), std::move(A_Arq_Xml),
                       std::move(A_Arq_Nome), std::move(A_Recibo), std::move(A_Protocolo), std::move(A_C_Status_Xml),
                       std::move(A_Status_Xml), std::move(A_Motivo), {"E"});
}

// Serves two successive calls for one manifest: "P" writes the XML row, and the later "A"
// overwrites that row, its reason included, instead of adding a second one. Both calls also
// rewrite the key and the issue date and time.
bool TfSMNumeracao::GravaXML_Contingencia(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                                          std::string A_Chave_Acesso, std::string A_Arq_Xml, std::string A_Arq_Nome,
                                          std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                                          std::string A_Status_Xml, std::string A_Motivo)
{
    Estado e = doDocumento(AEmp_Cod, ADoc_Id, A_CStatus, A_Status, A_Chave_Acesso, A_Arq_Xml, A_Arq_Nome, A_Recibo,
                           A_Protocolo, A_C_Status_Xml, A_Status_Xml);
    e.motivo = A_Motivo;
    e.gravaChave = true;
    e.sobrescreveXml = true;
    e.letras = {"P", "A"};   // emitted in contingency, then transmitted
    return grava(e);
}

// The only state that searches by number: the row is found or created, then bound to the document
// and to the company's current environment. The document must already exist in the company, or
// grava refuses the import.
bool TfSMNumeracao::GravaXML_Importado(int AEmp_Cod, int ADoc_Numero, int ADoc_Id, double AData_Emissao,
                                       double AHora_Emissao, std::string A_CStatus, std::string A_Status,
                                       std::string A_Chave_Acesso, std::string A_Arq_Xml, std::string A_Arq_Nome,
                                       std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                                       std::string A_Status_Xml)
{
    Estado e;
    e.busca = Estado::Busca::Numero;
    e.empresa = AEmp_Cod;
    e.numero = ADoc_Numero;
    e.doc = ADoc_Id;
    e.cStatus = A_CStatus, e.status = A_Status, e.chave = A_Chave_Acesso, e.xml = std::move(A_Arq_Xml);
    e.nome = A_Arq_Nome, e.recibo = A_Recibo, e.protocolo = A_Protocolo, e.cStatusXml = A_C_Status_Xml;
    e.statusXml = A_Status_Xml;
    e.gravaChave = true;
    e.vincula = true;
    e.titulos = true;
    e.letras = {"A"};
    // A value of 0 or less counts as not given, and grava then uses the company's clock. floor
    // cuts off any time of day carried in the date.
    if (AData_Emissao > 0)
        e.data = trandor::Date::fromSerial(static_cast<int64_t>(std::floor(AData_Emissao)));
    if (AHora_Emissao > 0) {
        // The fraction of the day, to the second.
        const auto s = static_cast<int>(std::llround((AHora_Emissao - std::floor(AHora_Emissao)) * 86400.0)) % 86400;
        // A fraction of 0.75 is 64800 seconds, or 18:00:00; 52261 seconds split into 14 hours, 871
        // % 60 = 31 minutes and 1 second. The remainder by 86400 above turns a fraction that
        // rounds up to a full day into 00:00:00 instead of hour 24, without moving the date.
        e.hora = trandor::Time{s / 3600, s / 60 % 60, s % 60, 0};
    }
    return grava(e);
}

// The zeros stand for no date and no time, so the issue date and time stored are those of the
// company's clock at the import.
bool TfSMNumeracao::GravaXML_ImportadoSemData(int AEmp_Cod, int ADoc_Numero, int ADoc_Id, std::string A_CStatus,
                                              std::string A_Status, std::string A_Chave_Acesso, std::string A_Arq_Xml,
                                              std::string A_Arq_Nome, std::string A_Recibo, std::string A_Protocolo,
                                              std::string A_C_Status_Xml, std::string A_Status_Xml)
{
    return GravaXML_Importado(AEmp_Cod, ADoc_Numero, ADoc_Id, 0, 0, std::move(A_CStatus), std::move(A_Status),
                              std::move(A_Chave_Acesso), std::move(A_Arq_Xml), std::move(A_Arq_Nome),
                              std::move(A_Recibo), std::move(A_Protocolo), std::move(A_C_Status_Xml),
                              std::move(A_Status_Xml));
}

// ANum_Id names the row to void. When it matches no row of the company, ADoc_Numero finds or
// creates one, so a number that was never reserved here can be voided too. The row ends with no
// document bound to it.
bool TfSMNumeracao::GravaXML_Inutilizado(int AEmp_Cod, int ANum_Id, int ADoc_Numero, std::string A_CStatus,
                                         std::string A_Status, std::string A_Arq_Xml, std::string A_Arq_Nome,
                                         std::string A_Protocolo, std::string A_C_Status_Xml, std::string A_Status_Xml,
                                         std::string A_Motivo)
{
    Estado e;
    e.busca = Estado::Busca::Id;
    e.empresa = AEmp_Cod;
    e.numId = ANum_Id;
    e.numero = ADoc_Numero;
    e.cStatus = A_CStatus, e.status = A_Status, e.xml = A_Arq_Xml, e.nome = A_Arq_Nome, e.protocolo = A_Protocolo;
    e.cStatusXml = A_C_Status_Xml, e.statusXml = A_Status_Xml, e.motivo = A_Motivo;
    e.desvincula = true;
    e.xmlSemData = true;
    e.letras = {"I"};
    return grava(e);
}

// ---------------------------------------------------------------- publication

FuncaoMetodo ComCorpo(FuncaoMetodo chamar)
{
    // The returned function owns a copy of chamar, so it can outlive the registration. Arguments
    // from the path come first and those of the body follow; an empty body leaves just the path.
    return [chamar](TfServerMethods& base, const std::vector<std::string>& caminho) {
        std::vector<std::string> args = caminho;
        const std::string& conteudo = base.ConteudoRequisicao();
        if (!conteudo.empty()) {
            // The body may be the array itself or an object that holds it under "_parameters"; any
            // other shape is refused as a bad request.
            Json corpo = base.ConteudoJSON();
            if (corpo.is_object() && corpo.contains("_parameters"))
                corpo = corpo["_parameters"];
            if (!corpo.is_array())
                throw ErroRequisicao("O corpo deve ser um array JSON com os argumentos");
            // With "1" and "25" in the path and ["A", null, 5] in the body, the method receives
            // "1", "25", "A", "" and "5". Strings go without their JSON quotes, null becomes an
            // empty argument, and numbers, objects and the rest go as JSON text.
            for (const auto& v : corpo) {
                if (v.is_string())
                    args.push_back(v.get<std::string>());
                else if (v.is_null())
                    args.emplace_back();
                else
                    args.push_back(v.dump());
            }
        }
        return chamar(base, args);
    };
}

namespace {
// The mutex and the list are statics inside functions, built on first use, so a registration that
// runs during static initialisation finds them ready whatever the order in which the files are
// initialised.
std::mutex& mutexNumeracoes()
{
    static std::mutex m;
    return m;
}
std::vector<const DeclaracaoNumeracao*>& numeracoes()
{
    static std::vector<const DeclaracaoNumeracao*> n;
    return n;
}
} // namespace

// Returns a copy made under the lock, so the caller can walk it while another registration adds to
// the list.
std::vector<const DeclaracaoNumeracao*> NumeracoesRegistradas()
{
    std::lock_guard<std::mutex> trava(mutexNumeracoes());
    return numeracoes();
}

// The list keeps the address of d, not a copy, so the declaration must live as long as the list is
// used; a temporary would leave a dangling pointer.
void RegistraNumeracao(const DeclaracaoNumeracao& d, FabricaClasse fabrica)
{
    {
        // The lock covers only the list and is released at the end of this block, before the class
        // registry is called.
        std::lock_guard<std::mutex> trava(mutexNumeracoes());
        numeracoes().push_back(&d);
    }
    auto& registro = RegistroClasses::instancia();
    registro.registraClasse(d.classe, "TfServerMethods", std::move(fabrica));
    auto publica = [&](const std::string& nome, FuncaoMetodo f) { registro.registraMetodo(d.classe, nome, std::move(f)); };
    // Lists and the check only read: a read-only transaction.
    auto publicaLeitura = [&](const std::string& nome, FuncaoMetodo f) {
        registro.registraMetodo(d.classe, nome, std::move(f), true);
    };
    // Publishes a method twice: under its own name with arguments from the path, and under
    // "update" plus the name with arguments from the body as well, where a whole XML can travel. f
    // is copied for ComCorpo before it is moved; in the other order the "update" entry would get
    // an empty function.
    auto publicaComXml = [&](const std::string& nome, FuncaoMetodo f) {
        publica("update" + nome, ComCorpo(f));
        publica(nome, std::move(f));
    };
    using N = TfSMNumeracao;
    const std::string& p = d.prefixo;
    publicaLeitura(p + "Num", detail::fazMetodo(&N::Lista));
    if (d.simplificado)
        publicaLeitura(p + "Num_Simplificado", detail::fazMetodo(&N::Simplificado));
    // These two names carry no prefix, so only the class they are registered under tells one kind
    // of document from another.
    publica("GetNumero", detail::fazMetodo(&N::GetNumero));
    publica("PoeDisp", detail::fazMetodo(&N::PoeDisp));
    publicaLeitura(p + "_VerificaUltimaNum", detail::fazMetodo(&N::VerificaUltimaNum));
    publica(p + "_GravaNum_Disponivel", detail::fazMetodo(&N::GravaNum_Disponivel));
    publicaComXml(p + "_GravaXML_Autorizado", detail::fazMetodo(&N::GravaXML_Autorizado));
    publicaComXml(p + "_GravaXML_Cancelado", detail::fazMetodo(&N::GravaXML_Cancelado));
    if (d.manifesto) {
        publicaComXml(p + "_GravaXML_Encerrado", detail::fazMetodo(&N::GravaXML_Encerrado));
        publicaComXml(p + "_GravaXML_Contingencia", detail::fazMetodo(&N::GravaXML_Contingencia));
        // The same published name reaches different methods by kind: for a manifest it takes no
        // date or time, while for the others both come between the document id and the status
        // letter. Changing one signature does not change the other.
        publicaComXml(p + "_GravaXML_Importado", detail::fazMetodo(&N::GravaXML_ImportadoSemData));
    } else {
        publicaComXml(p + "_GravaXML_Importado", detail::fazMetodo(&N::GravaXML_Importado));
        publicaComXml(p + "_GravaXML_Inutilizado", detail::fazMetodo(&N::GravaXML_Inutilizado));
    }
    if (d.titulos)
        publica(p + "_GravarDados_Titulo", detail::fazMetodo(&N::GravarDados_Titulo));
    publicaComXml(p + "_GravaXML_Enviado", detail::fazMetodo(&N::GravaXML_Enviado));
    publicaComXml(p + "_GravaXML_Duplicado", detail::fazMetodo(&N::GravaXML_Duplicado));
    // Published as read-only, so its query must stay free of WITH LOCK, which Firebird does not
    // allow in a read-only transaction.
    publicaLeitura(p + "_BuscaXML_Enviado", detail::fazMetodo(&N::BuscaXML_Enviado));
}

} // namespace trandor::server
