/*
 * Reads and writes a company's collection orders with their lines through the register engine,
 * adding the read of a single order, the next free number and the answer to a repeated number. The
 * list and the single order share the query pieces at the top, so a column added there shows in
 * both. The suggested number reserves nothing: a unique key decides when the order is saved, and
 * its violation is turned into a request error with a message for the user.
 */
#include "server/services/uSMOrdColeta.h"

#include "platform/dataset/JsonCodec.h"
#include "server/services/uSMOrdColeta_Comum.h"

namespace trandor::server {

using platform::dataset::Value;
using platform::firebird::FirebirdError;
using platform::firebird::Query;

namespace {

// Columns of an order; the weight and volume sums are NULL (not 0) for an
// order without lines. Constant arrays, not std::string: the manifest
// declarations read these queries while the program's static objects are
// still being built.
constexpr char kColunasOrdem[] =
    "SELECT OC.*, RE.NOME AS REMETENTE_TXT, VE.DESCRICAO AS VEICULOSASSOC_TXT, MO.NOME AS MOTORISTAS_TXT,"
    " TC.CAPTION AS ITEMSCOMBO_TIPO_CARR_TXT, TP.CAPTION AS TEMPO_PERMANENCIA_TXT,"
    " (SELECT SUM(SD.VOLUMES) FROM ORDCOLETA_DET SD WHERE SD.ORDCOLETA_ID = OC.ORDCOLETA_ID) AS VOLUMES_TOTAL,"
    " (SELECT CAST(SUM(SD.PESO) AS DOUBLE PRECISION) FROM ORDCOLETA_DET SD"
    " WHERE SD.ORDCOLETA_ID = OC.ORDCOLETA_ID) AS PESO_CARREGADO,"
    " (SELECT CAST(SUM(SD.MT_CUBICOS) AS DOUBLE PRECISION) FROM ORDCOLETA_DET SD"
    " WHERE SD.ORDCOLETA_ID = OC.ORDCOLETA_ID) AS MT_CUBICOS_CARREGADO";

// Left joins, so an order without a vehicle, driver or combo value is still returned, with those
// texts NULL.
constexpr char kJuncoesOrdem[] =
    " FROM ORDCOLETA OC"
    " LEFT JOIN CLIENTES RE ON RE.CLIENTES_ID = OC.REMETENTE_ID"
    " LEFT JOIN VEICULOSASSOC VE ON VE.VEICULOSASSOC_ID = OC.VEICULOSASSOC_ID"
    " LEFT JOIN MOTORISTAS MO ON MO.MOTORISTAS_ID = OC.MOTORISTAS_ID"
    " LEFT JOIN ITEMSCOMBO TC ON TC.ITEMSCOMBO_ID = OC.ITEMSCOMBO_TIPO_CARR"
    " LEFT JOIN ITEMSCOMBO TP ON TP.ITEMSCOMBO_ID = OC.TEMPO_PERMANENCIA_ID";

// Describes the lines as a nested set of the order. The alias must be the one SqlLinhas gives
// ORDCOLETA_DET, and OrdColeta_Detalhes attaches the lines under this same name, so a rename has
// to be made in both places.
DeclaracaoFilho filhoLinhas()
{
    DeclaracaoFilho f;
    f.nome = "OrdColeta_Det";
    f.tabela = "ORDCOLETA_DET";
    f.chave = "ORDCOLETA_DET_ID";
    f.ligacao = "ORDCOLETA_ID";
    f.alias = "D";
    f.sql = TfSMOrdColeta::SqlLinhas();
    f.insereNaoEncontrado = true;
    f.metodoCancela = "Cancel_OrdColeta_Det";
    return f;
}

} // namespace

const std::string& TfSMOrdColeta::SqlOrdens()
{
    // Has no WHERE, which the caller appends. A NULL link makes the comparison unknown and falls
    // to ELSE, so NULL and 0 both give 'Não', and 57 gives 'Sim'.
    static const std::string sql = std::string(kColunasOrdem) +
                                   ", CASE WHEN OC.ORDCOLETA_SAIDA_ID > 0 THEN 'Sim' ELSE 'Não' END AS VINCULADO_RC" +
                                   kJuncoesOrdem;
    return sql;
}

const std::string& TfSMOrdColeta::SqlLinhas()
{
    // The state is reached through the city but the country through the line's own column: a line
    // with a country and no city has a NULL state and still names its country.
    static const std::string sql =
        "SELECT D.*, DE.NOME AS DESTINATARIO_TXT, MU.NOME_MUNICIPIO AS NOME_MUNICIPIO_DESTINO,"
        " UF.ESTADOS_ID AS UF_DESTINO_ID, UF.UF AS UF_DESTINO, PA.COD_PAIS AS COD_PAIS_DESTINO,"
        " PA.NOME_PAIS AS NOME_PAIS_DESTINO, TP.CAPTION AS TEMPO_PERMANENCIA_TXT,"
        " CASE WHEN D.ORDCOLETA_ENTREGA_ID > 0 THEN 'Sim' ELSE 'Não' END AS VINCULADO_RE"
        " FROM ORDCOLETA_DET D"
        " LEFT JOIN CLIENTES DE ON DE.CLIENTES_ID = D.DESTINATARIO_ID"
        " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = D.MUNICIPIOS_DESTINO_ID"
        " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = MU.ESTADOS_ID"
        " LEFT JOIN PAISES PA ON PA.PAISES_ID = D.PAISES_DESTINO_ID"
        " LEFT JOIN ITEMSCOMBO TP ON TP.ITEMSCOMBO_ID = D.TEMPO_PERMANENCIA_ID";
    return sql;
}

const DeclaracaoCadastro& TfSMOrdColeta::DeclaracaoOrdColeta()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMOrdColeta";
        d.area = "OrdColeta";
        d.tabela = "ORDCOLETA";
        d.chave = "ORDCOLETA_ID";
        d.alias = "OC";
        d.colunaEmpresa = "EMPRESAS_ID";
        d.sqlLista = SqlOrdens() + " WHERE OC.EMPRESAS_ID = :EMPRESAS_ID";
        d.localizacao = Localizacao::Tabela;
        // OrdColeta_Detalhes picks this child as filhos[0], so the lines must stay first if
        // another child is added.
        d.filhos.push_back(filhoLinhas());
        return d;
    }();
    return d;
}

TfSMOrdColeta::TfSMOrdColeta() : TfSMCadastro(DeclaracaoOrdColeta()) {}

// One order (without VINCULADO_RC) with its lines; id 0 gives the empty
// structure of a new order.
JsonText TfSMOrdColeta::OrdColeta_Detalhes(int AEmp_Cod, int AOrdColeta_Id)
{
    try {
        Query q(FDTransaction(), std::string(kColunasOrdem) + kJuncoesOrdem +
                                     " WHERE OC.EMPRESAS_ID = :EMPRESAS_ID AND OC.ORDCOLETA_ID = :ORDCOLETA_ID");
        q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
        q.set("ORDCOLETA_ID", Value{int64_t{AOrdColeta_Id}});
        auto ordem = q.open("FDQueryOrdColeta");
        // The lines are read by parent id, so an order not found for this company must not pass
        // its id on: -1 stands in, and the lines of another company's order are not read. Id 0
        // takes the same way and still gets the nested set with its columns.
        const int64_t pai = ordem.isEmpty() ? -1 : AOrdColeta_Id;
        auto linhas = std::make_shared<platform::dataset::Dataset>(
            AbreFilho(Declaracao().filhos[0], pai, AEmp_Cod));
        ordem.addDetail("OrdColeta_Det", linhas, {{"ORDCOLETA_ID", "ORDCOLETA_ID"}});
        return JsonText{platform::dataset::toJson(ordem)};
    } catch (const FirebirdError& e) {
        GravaLogSQL(e, NomeModulo(), "FDQueryOrdColeta");
        throw;
    }
}

void TfSMOrdColeta::UpdateOrdColeta()
{
    try {
        Insere();
    } catch (const FirebirdError& e) {
        // ReportaNumeroRepetido does not return, it throws; the rethrow below is reached just by
        // the other database errors.
        if (frete::NumeroRepetido(e))
            frete::ReportaNumeroRepetido(e);
        throw;
    }
}

void TfSMOrdColeta::AcceptOrdColeta(int AOrdColeta_Id)
{
    try {
        Altera(AOrdColeta_Id);
    } catch (const FirebirdError& e) {
        // Changing the number of an existing order can hit the same unique key as a new order.
        if (frete::NumeroRepetido(e))
            frete::ReportaNumeroRepetido(e);
        throw;
    }
}

int TfSMOrdColeta::Retorna_MaxNumeroOrdColeta(int AEmp_Cod)
{
    return frete::ProximoNumero(*this, "ORDCOLETA", AEmp_Cod, NomeModulo());
}

namespace frete {

// Gives the highest number of the company plus one: with 1, 2 and 5 stored it answers 6, leaving
// the gap. Two calls before a save get the same number, and the second save then meets the unique
// key. A failure answers 0, which callers can tell from a first number of 1.
int ProximoNumero(TfServerMethods& sm, const std::string& tabela, int AEmp_Cod, std::string_view modulo)
{
    try {
        // A table name cannot be a bound parameter, so tabela is joined into the text and must be
        // a name fixed in the code.
        Query q(sm.FDTransaction(), "SELECT MAX(NUMERO) AS ULTIMO FROM " + tabela + " WHERE EMPRESAS_ID = :EMPRESAS_ID");
        q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
        Value v = q.scalar();
        // MAX over no rows is NULL, not an integer, so a company without orders starts at 1.
        auto n = std::get_if<int64_t>(&v);
        return static_cast<int>((n ? *n : 0) + 1);
    } catch (const FirebirdError& e) {
        // Database errors are caught first because the general handler below would take them too,
        // without logging.
        sm.GravaLogSQL(e, modulo, "FDQuery");
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool NumeroRepetido(const std::exception& e)
{
    // Matches this one constraint by name, so other unique violations keep their own error;
    // renaming it in the database needs the same change here.
    return ViolacaoUnica(e, "UQ_ORDCOLETA_NUMERO");
}

void ReportaNumeroRepetido(const std::exception&)
{
    throw ErroRequisicao("Já existe uma ordem de coleta com este número nesta empresa. "
                         "Informe outro número e grave novamente.");
}

} // namespace frete

namespace {
const bool registrado = [] {
    RegistraCadastro<TfSMOrdColeta>(TfSMOrdColeta::DeclaracaoOrdColeta());
    RegistraMetodos<TfSMOrdColeta> metodos("TfSMOrdColeta", [](auto& m) {
        m("OrdColeta_Detalhes", &TfSMOrdColeta::OrdColeta_Detalhes);
        m("UpdateOrdColeta", &TfSMOrdColeta::UpdateOrdColeta);
        m("AcceptOrdColeta", &TfSMOrdColeta::AcceptOrdColeta);
        m("Retorna_MaxNumeroOrdColeta", &TfSMOrdColeta::Retorna_MaxNumeroOrdColeta);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
