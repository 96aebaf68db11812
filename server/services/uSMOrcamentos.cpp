/*
 * Lists, moves and reports the freight quotes of one company on top of the register engine, which
 * the declaration below configures. Listing first runs an update that expires overdue pending
 * quotes, then hands over to the engine. The status change and the report take their quotes as a
 * JSON array in the first field of the request content. Each statement built here on ORCAMENTOS
 * filters by company, so the id of another company's quote matches nothing. A status arrives as a
 * position in a caption table and is stored as the ITEMSCOMBO id looked up for that caption.
 */
#include "server/services/uSMOrcamentos.h"

#include "common/uQuorvelTipos.h"
#include "server/services/CondicaoChaves.h"
#include "server/services/uSMOrdColeta_Comum.h"

#include <array>

namespace trandor::server {

using platform::dataset::Value;
using platform::firebird::FirebirdError;
using platform::firebird::Query;
using Json = nlohmann::ordered_json;

namespace {

// The captions of the quote statuses, in the client's numbering (TOrc_Status).
constexpr std::array<const char*, 6> kStatus = {"Pendente",          "Aprovado",  "Reprovado",
                                                "Validade Esgotada", "Efetivado", "Confirmado"};
// Both lookups, the expiry's and the status change's, pass this group along with the caption; the
// id ItemCombo answers is what goes into STATUS.
constexpr const char* kGrupoStatus = "Orc_Status";

// The query ends inside its WHERE, so the caller can append the condition on the quotes. The
// aliases given to EnderecoParte must stay those of the joins: ER, MR, UR and PR for the sender's
// address, ED, MD, UD and PD for the recipient's. Left joins keep a quote whose parties or address
// are missing. COD_ORCAMENTO is NULL when the client is, because || with a NULL operand gives
// NULL.
const std::string& sqlRelatorio()
{
    static const std::string sql =
        "SELECT O.*, O.ID_INTERNO || ' - ' || CL.NOME AS COD_ORCAMENTO, CL.NOME AS CLIENTES_TXT,"
        " RE.NOME AS REMETENTE_TXT, " +
        frete::EnderecoParte("ER", "MR", "UR", "PR") +
        " AS ENDERECO_ORIGEM,"
        " DE.NOME AS DESTINATARIO_TXT, " +
        frete::EnderecoParte("ED", "MD", "UD", "PD") +
        " AS ENDERECO_DESTINO,"
        " ST.CAPTION AS STATUS_TXT, CT.CAPTION AS CATEGORIA_TRANSP_TXT, TC.CAPTION AS TIPO_CARGA_TXT,"
        " NE.CAPTION AS NUM_EIXOS_TXT, QP.CAPTION AS QUEM_PAGA_TXT, VE.DESCRICAO AS VEICULOSASSOC_TXT,"
        " PC.DESCRICAO AS PRECOS_TXT, CP.NOME AS CONDPAG_TXT"
        " FROM ORCAMENTOS O"
        " LEFT JOIN CLIENTES CL ON CL.CLIENTES_ID = O.CLIENTES_ID"
        " LEFT JOIN CLIENTES RE ON RE.CLIENTES_ID = O.REMETENTE_ID"
        " LEFT JOIN ENDERECO ER ON ER.CLIENTES_ID = O.REMETENTE_ID"
        " LEFT JOIN MUNICIPIOS MR ON MR.MUNICIPIOS_ID = ER.MUNICIPIOS_ID"
        " LEFT JOIN ESTADOS UR ON UR.ESTADOS_ID = MR.ESTADOS_ID"
        " LEFT JOIN PAISES PR ON PR.PAISES_ID = ER.PAISES_ID"
        " LEFT JOIN CLIENTES DE ON DE.CLIENTES_ID = O.DESTINATARIO_ID"
        " LEFT JOIN ENDERECO ED ON ED.CLIENTES_ID = O.DESTINATARIO_ID"
        " LEFT JOIN MUNICIPIOS MD ON MD.MUNICIPIOS_ID = ED.MUNICIPIOS_ID"
        " LEFT JOIN ESTADOS UD ON UD.ESTADOS_ID = MD.ESTADOS_ID"
        " LEFT JOIN PAISES PD ON PD.PAISES_ID = ED.PAISES_ID"
        " LEFT JOIN ITEMSCOMBO ST ON ST.ITEMSCOMBO_ID = O.STATUS"
        " LEFT JOIN ITEMSCOMBO CT ON CT.ITEMSCOMBO_ID = O.CATEGORIA_TRANSP"
        " LEFT JOIN ITEMSCOMBO TC ON TC.ITEMSCOMBO_ID = O.TIPO_CARGA"
        " LEFT JOIN ITEMSCOMBO NE ON NE.ITEMSCOMBO_ID = O.NUM_EIXOS_ID"
        " LEFT JOIN ITEMSCOMBO QP ON QP.ITEMSCOMBO_ID = O.QUEM_PAGA"
        " LEFT JOIN VEICULOSASSOC VE ON VE.VEICULOSASSOC_ID = O.VEICULOSASSOC_ID"
        " LEFT JOIN PRECOS PC ON PC.PRECOS_ID = O.PRECOS_ID"
        " LEFT JOIN CONDPAG CP ON CP.CONDPAG_ID = O.CONDPAG_ID"
        " WHERE O.EMPRESAS_ID = :EMPRESAS_ID";
    return sql;
}

} // namespace

const DeclaracaoCadastro& TfSMOrcamentos::DeclaracaoOrcamentos()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMOrcamentos";
        d.area = "Orcamentos";
        d.tabela = "ORCAMENTOS";
        d.chave = "ORCAMENTOS_ID";
        d.alias = "O";
        d.colunaEmpresa = "EMPRESAS_ID";
        // Carries fewer joins than the report: no addresses, vehicle, price table or payment term.
        // The table alias must stay equal to d.alias.
        d.sqlLista =
            "SELECT O.*, CL.NOME AS CLIENTES_TXT, RE.NOME AS REMETENTE_TXT, DE.NOME AS DESTINATARIO_TXT,"
            " ST.CAPTION AS STATUS_TXT, CT.CAPTION AS CATEGORIA_TRANSP_TXT, TC.CAPTION AS TIPO_CARGA_TXT,"
            " NE.CAPTION AS NUM_EIXOS_TXT, O.ID_INTERNO || ' - ' || CL.NOME AS COD_ORCAMENTO"
            " FROM ORCAMENTOS O"
            " LEFT JOIN CLIENTES CL ON CL.CLIENTES_ID = O.CLIENTES_ID"
            " LEFT JOIN CLIENTES RE ON RE.CLIENTES_ID = O.REMETENTE_ID"
            " LEFT JOIN CLIENTES DE ON DE.CLIENTES_ID = O.DESTINATARIO_ID"
            " LEFT JOIN ITEMSCOMBO ST ON ST.ITEMSCOMBO_ID = O.STATUS"
            " LEFT JOIN ITEMSCOMBO CT ON CT.ITEMSCOMBO_ID = O.CATEGORIA_TRANSP"
            " LEFT JOIN ITEMSCOMBO TC ON TC.ITEMSCOMBO_ID = O.TIPO_CARGA"
            " LEFT JOIN ITEMSCOMBO NE ON NE.ITEMSCOMBO_ID = O.NUM_EIXOS_ID"
            " WHERE O.EMPRESAS_ID = :EMPRESAS_ID";
        d.localizacao = Localizacao::Tabela;
        return d;
    }();
    return d;
}

TfSMOrcamentos::TfSMOrcamentos() : TfSMCadastro(DeclaracaoOrcamentos()) {}

// A pending quote whose validity ended before today becomes "Validade
// Esgotada" and loses its approval date. A failure (a row another list is
// expiring at the same time) leaves the quotes as they are: the statement is
// undone on its own and the list is still answered.
void TfSMOrcamentos::ExpiraOrcamentos(int AEmp_Cod)
{
    // Looked up before the try, so an error raised by the lookup is not swallowed like one of the
    // update.
    const int64_t vencido = ItemCombo("Validade Esgotada", kGrupoStatus);
    try {
        // The comparison is strict: a quote valid until 10 May is still pending on the 10th and
        // expires with the first list of the 11th. One without a validity date is left alone. The
        // current status is matched by its caption, so an approved or refused quote keeps its
        // status however old it is.
        Query q(FDTransaction(),
                "UPDATE ORCAMENTOS SET STATUS = :VENCIDO, DATA_APROVACAO = NULL"
                " WHERE EMPRESAS_ID = :EMPRESAS_ID AND DATA_VALIDADE IS NOT NULL AND DATA_VALIDADE < :HOJE"
                " AND EXISTS (SELECT 1 FROM ITEMSCOMBO I WHERE I.ITEMSCOMBO_ID = ORCAMENTOS.STATUS"
                " AND I.CAPTION = :PENDENTE)");
        q.set("VENCIDO", Value{vencido});
        q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
        q.set("HOJE", Value{trandor::Date::today()});
        q.set("PENDENTE", Value{std::string("Pendente")});
        q.execute();
    } catch (const FirebirdError& e) {
        GravaLogSQL(e, NomeModulo(), "FDQueryOrcamentos");
    }
}

JsonText TfSMOrcamentos::Orcamentos(int AEmp_Cod)
{
    ExpiraOrcamentos(AEmp_Cod);
    return ListaPorEmpresa(AEmp_Cod);
}

// Answers false with nothing written when the content is empty, the status lies outside 0 to 5, or
// the array cannot be read or names no quote. True means the update ran, not that a row matched.
// Status 1, for instance, picks kStatus[1], "Aprovado", and stores the id of that caption.
bool TfSMOrcamentos::MudaStatus(int AEmp_Cod, int AOrcStatus, int ADataAprovacao)
{
    if (ConteudoVazio())
        return false;
    const auto campos = CamposConteudo();
    if (campos.empty() || AOrcStatus < 0 || AOrcStatus >= static_cast<int>(kStatus.size()))
        return false;
    std::vector<int64_t> ids;
    try {
        ids = frete::ChavesDoArray(frete::ArrayDoCampo(campos[0].second, campos[0].first), "ORCAMENTOS_ID");
    } catch (const ErroRequisicao&) {
        return false;
    }
    // Never a statement without its list of quotes.
    if (ids.empty())
        return false;

    // Values are collected while the SQL text grows and bound once both are complete, so a
    // parameter added to the text needs its entry here.
    std::vector<std::pair<std::string, Value>> params;
    params.emplace_back("STATUS", Value{ItemCombo(kStatus[static_cast<size_t>(AOrcStatus)], kGrupoStatus)});
    params.emplace_back("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
    std::string sql = "UPDATE ORCAMENTOS SET STATUS = :STATUS";
    // Pending and refused wipe all three dates. Clearing DATA_VALIDADE also keeps a reopened quote
    // from being expired again by the next list, which skips a NULL validity. A status without a
    // case of its own changes STATUS alone.
    switch (AOrcStatus) {
    case trandor::Orc_Status_Pendente:
    case trandor::Orc_Status_Reprovado:
        sql += ", DATA_VALIDADE = NULL, DATA_APROVACAO = NULL, DATA_EFETIVACAO = NULL";
        break;
    case trandor::Orc_Status_Aprovado:
        sql += ", DATA_APROVACAO = :DATA_APROVACAO";
        // The path gives the date as a day serial; 0 or a negative number means today.
        params.emplace_back("DATA_APROVACAO", Value{ADataAprovacao > 0 ? trandor::Date::fromSerial(ADataAprovacao)
                                                                       : trandor::Date::today()});
        break;
    default:
        break;
    }
    sql += " WHERE EMPRESAS_ID = :EMPRESAS_ID" + CondicaoLista(FDTransaction(), "ORCAMENTOS_ID", ids, "ID", params);
    try {
        Query q(FDTransaction(), sql);
        frete::DefineParametros(q, params);
        q.execute();
    } catch (const FirebirdError& e) {
        // Logged and thrown on, unlike in the expiry: here the update is the whole request, and
        // its failure must reach the caller.
        GravaLogSQL(e, NomeModulo(), "FDQueryOrcamentos");
        throw;
    }
    return true;
}

// Does not run the expiry, so an overdue quote that no list has touched yet is reported with its
// stored status. Empty content answers a JSON null, while a missing field or an unreadable array
// is raised as an error instead of the plain false of MudaStatus.
JsonText TfSMOrcamentos::Rel_Orcamentos(int AEmp_Cod)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    const auto campos = CamposConteudo();
    if (campos.empty())
        throw ErroRequisicao("Orçamentos não informados");
    const std::vector<int64_t> ids =
        frete::ChavesDoArray(frete::ArrayDoCampo(campos[0].second, campos[0].first), "ORCAMENTOS_ID");
    std::vector<std::pair<std::string, Value>> params;
    params.emplace_back("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
    const std::string sql = sqlRelatorio() + CondicaoLista(FDTransaction(), "O.ORCAMENTOS_ID", ids, "ID", params);
    return frete::AbreJSON(*this, NomeModulo(), sql, params, "FDQueryOrcamentos");
}

namespace {
const bool registrado = [] {
    // The engine's registration has to come first, since the methods registered after it replace
    // its own.
    RegistraCadastro<TfSMOrcamentos>(TfSMOrcamentos::DeclaracaoOrcamentos());
    // The list of the engine is replaced by the one that expires first.
    RegistraMetodos<TfSMOrcamentos> metodos("TfSMOrcamentos", [](auto& m) {
        m("Orcamentos", &TfSMOrcamentos::Orcamentos);
        m("MudaStatus", &TfSMOrcamentos::MudaStatus);
        m("Rel_Orcamentos", &TfSMOrcamentos::Rel_Orcamentos);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
