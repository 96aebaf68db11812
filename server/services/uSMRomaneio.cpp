/*
 * Stores, loads, searches and reports freight manifests of the kinds that DeclaracaoDoTipo
 * describes. A manifest is a header row with two child lists, its work (orders or order lines) and
 * its travel legs; TfSMRomaneio takes table names, link columns and SQL pieces from the
 * declaration in dr_, so one set of methods serves the different kinds. Update and Accept both end
 * in grava, which writes the header first because the children need its id. The report and search
 * methods read their filters from the request content and build SQL and parameters side by side.
 * The helpers in frete supply SQL fragments that must agree on table aliases.
 */
#include "server/services/uSMRomaneio.h"

#include "common/Quorvel.h"
#include "platform/dataset/JsonCodec.h"
#include "server/core/ConfereValores.h"
#include "server/core/LogServidor.h"
#include "server/core/RecusaBanco.h"
#include "server/services/uSMOrdColeta.h"
#include "server/services/CondicaoChaves.h"
#include "server/services/uSMOrdColeta_Comum.h"

#include <cctype>
#include <memory>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::FirebirdError;
using platform::firebird::Query;
using Json = nlohmann::ordered_json;
using Params = std::vector<std::pair<std::string, Value>>;

namespace {

// Seconds from the departure to the arrival of a leg. A constant array, not a
// std::string: the manifest declarations read the leg query while the
// program's static objects are still being built.
constexpr char kSegundos[] =
    "DATEDIFF(SECOND FROM CAST(VIA.DATA_PARTIDA + VIA.HORA_PARTIDA AS TIMESTAMP)"
    " TO CAST(VIA.DATA_CHEGADA + VIA.HORA_CHEGADA AS TIMESTAMP))";

// The list of a manifest table (alias S) with the vehicles', driver's and
// places' captions; WHERE on the company.
std::string sqlListaRomaneio(const std::string& tabela)
{
    // The LEFT JOINs keep a manifest that has no trailer, driver or places. The text ends in its
    // WHERE clause, so further conditions can be appended with AND, and :EMPRESAS_ID has to be
    // bound.
    return "SELECT S.*, VE.DESCRICAO AS VEICULOSASSOC_TXT, VE.ITEMSCOMBO_TIPO_CARR,"
           " TV.CAPTION AS ITEMSCOMBO_TIPO_CARR_TXT,"
           " C1.DESCRICAO AS CARRETA_PRIMARIA_TXT, C1.ITEMSCOMBO_TIPO_CARR AS TIPO_CARRETA_PRIMARIA_ID,"
           " T1.CAPTION AS TIPO_CARRETA_PRIMARIA_TXT,"
           " C2.DESCRICAO AS CARRETA_SECUNDARIA_TXT, C2.ITEMSCOMBO_TIPO_CARR AS TIPO_CARRETA_SECUNDARIA_ID,"
           " T2.CAPTION AS TIPO_CARRETA_SECUNDARIA_TXT,"
           " MO.NOME AS MOTORISTAS_TXT, DP.DESCRICAO AS DESTINOS_PARTIDA_TXT, DC.DESCRICAO AS DESTINOS_CHEGADA_TXT"
           " FROM " + tabela + " S"
           " LEFT JOIN VEICULOSASSOC VE ON VE.VEICULOSASSOC_ID = S.VEICULOSASSOC_ID"
           " LEFT JOIN ITEMSCOMBO TV ON TV.ITEMSCOMBO_ID = VE.ITEMSCOMBO_TIPO_CARR"
           " LEFT JOIN VEICULOSASSOC C1 ON C1.VEICULOSASSOC_ID = S.CARRETA_PRIMARIA_ID"
           " LEFT JOIN ITEMSCOMBO T1 ON T1.ITEMSCOMBO_ID = C1.ITEMSCOMBO_TIPO_CARR"
           " LEFT JOIN VEICULOSASSOC C2 ON C2.VEICULOSASSOC_ID = S.CARRETA_SECUNDARIA_ID"
           " LEFT JOIN ITEMSCOMBO T2 ON T2.ITEMSCOMBO_ID = C2.ITEMSCOMBO_TIPO_CARR"
           " LEFT JOIN MOTORISTAS MO ON MO.MOTORISTAS_ID = S.MOTORISTAS_ID"
           " LEFT JOIN DESTINOS DP ON DP.DESTINOS_ID = S.DESTINOS_PARTIDA_ID"
           " LEFT JOIN DESTINOS DC ON DC.DESTINOS_ID = S.DESTINOS_CHEGADA_ID"
           " WHERE S.EMPRESAS_ID = :EMPRESAS_ID";
}

// Joins of the line block of the reports (alias D): the recipient's address
// with the line's own destination municipality and country.
constexpr char kJuncoesLinhaRelatorio[] =
    " LEFT JOIN CLIENTES DE ON DE.CLIENTES_ID = D.DESTINATARIO_ID"
    " LEFT JOIN ENDERECO ED ON ED.CLIENTES_ID = D.DESTINATARIO_ID"
    " LEFT JOIN MUNICIPIOS MD ON MD.MUNICIPIOS_ID = D.MUNICIPIOS_DESTINO_ID"
    " LEFT JOIN ESTADOS UD ON UD.ESTADOS_ID = MD.ESTADOS_ID"
    " LEFT JOIN PAISES PD ON PD.PAISES_ID = D.PAISES_DESTINO_ID";

std::string maiusculas(std::string s)
{
    // The cast to unsigned char is required: toupper has undefined behaviour for a negative char,
    // which accented bytes can be.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// The leg query without a WHERE, so a caller can append its own conditions; legs are reached under
// the alias VIA. The elapsed time is cut out of one number of seconds: 9045 gives 9045 / 3600 = 2
// hours, 150 minutes MOD 60 = 30 and 9045 MOD 60 = 45, shown as 02:30:45.
const std::string& TfSMRomaneio::SqlViagens()
{
    // A local static is built on first use, so a declaration made during static initialization
    // already gets the complete text.
    static const std::string sql =
        "SELECT VIA.*, VE.DESCRICAO AS VEICULO, MO.NOME AS MOTORISTA, DP.DESCRICAO AS PARTIDA,"
        " DC.DESCRICAO AS CHEGADA, MV.DESCRICAO AS MOTIVO, " +
        frete::EnderecoParte("DP", "MP", "UP", "PP", "ENDERECO", "DESTINOS_ID") + " AS ENDERECO_ORIGEM, " +
        frete::EnderecoParte("DC", "MC", "UC", "PC", "ENDERECO", "DESTINOS_ID") + " AS ENDERECO_DESTINO,"
        " CAST(LPAD(CAST(" + kSegundos + " / 3600 AS VARCHAR(20)), 2, '0') || ':' ||"
        " LPAD(CAST(MOD(" + kSegundos + " / 60, 60) AS VARCHAR(20)), 2, '0') || ':' ||"
        " LPAD(CAST(MOD(" + kSegundos + ", 60) AS VARCHAR(20)), 2, '0') AS VARCHAR(20)) AS TEMPO_DECORRIDO"
        " FROM CONT_VIAGENS VIA"
        " LEFT JOIN VEICULOSASSOC VE ON VE.VEICULOSASSOC_ID = VIA.VEICULOSASSOC_ID"
        " LEFT JOIN MOTORISTAS MO ON MO.MOTORISTAS_ID = VIA.MOTORISTAS_ID"
        " LEFT JOIN MOTIVOS_VIAGENS MV ON MV.MOTIVOS_VIAGENS_ID = VIA.MOTIVOS_VIAGENS_ID"
        " LEFT JOIN DESTINOS DP ON DP.DESTINOS_ID = VIA.DESTINOS_PARTIDA_ID"
        " LEFT JOIN MUNICIPIOS MP ON MP.MUNICIPIOS_ID = DP.MUNICIPIOS_ID"
        " LEFT JOIN ESTADOS UP ON UP.ESTADOS_ID = MP.ESTADOS_ID"
        " LEFT JOIN PAISES PP ON PP.PAISES_ID = DP.PAISES_ID"
        " LEFT JOIN DESTINOS DC ON DC.DESTINOS_ID = VIA.DESTINOS_CHEGADA_ID"
        " LEFT JOIN MUNICIPIOS MC ON MC.MUNICIPIOS_ID = DC.MUNICIPIOS_ID"
        " LEFT JOIN ESTADOS UC ON UC.ESTADOS_ID = MC.ESTADOS_ID"
        " LEFT JOIN PAISES PC ON PC.PAISES_ID = DC.PAISES_ID";
    return sql;
}

namespace frete {

// "<internal code> - <name>" of a joined party or driver: a missing code
// leaves its place empty; no joined row (no NOME) gives NULL.
std::string CodigoNome(const std::string& a)
{
    // Only the code is wrapped in COALESCE, since || with a NULL operand yields NULL: code 15 and
    // name Norte give "15 - Norte", a missing code gives " - Norte".
    return "COALESCE(CAST(" + a + ".ID_INTERNO AS VARCHAR(20)), '') || ' - ' || " + a + ".NOME";
}

// The header columns of a report. The aliases S, VE, C1, C2, MO, DP and DC are those of
// JuncoesRelatorioRomaneio, so the two change together. `data` and `hora` name two further columns
// of the manifest table. The text ends without a comma; a caller that adds line columns puts one
// in between.
std::string ColunasRelatorioRomaneio(const std::string& chave, const std::string& data, const std::string& hora)
{
    return "SELECT S." + chave + ", S.NUMERO AS NUMERO_ROMANEIO, S.DATA_SAIDA, S.HORA_SAIDA, S.VEICULOSASSOC_ID,"
           " VE.PLACA || ' - ' || VE.DESCRICAO AS VEICULOSASSOC_TXT,"
           " S.CARRETA_PRIMARIA_ID, C1.PLACA || ' - ' || C1.DESCRICAO AS CARRETA_PRIMARIA_TXT,"
           " S.CARRETA_SECUNDARIA_ID, C2.PLACA || ' - ' || C2.DESCRICAO AS CARRETA_SECUNDARIA_TXT,"
           " S.MOTORISTAS_ID, " + CodigoNome("MO") + " AS MOTORISTAS_TXT,"
           " S.DESTINOS_PARTIDA_ID, DP.DESCRICAO AS DESTINOS_PARTIDA_TXT,"
           " S.DESTINOS_CHEGADA_ID, DC.DESCRICAO AS DESTINOS_CHEGADA_TXT, S." + data + ", S." + hora + ","
           " S.VOLUMES_TOTAL, S.MT_CUBICOS_CAPACIDADE, S.MT_CUBICOS_CARREGADO, S.MT_CUBICOS_MARGEM_QUEBRA,"
           " S.PESO_CAPACIDADE, S.PESO_CARREGADO, S.PESO_MARGEM_QUEBRA";
}

// Starts at FROM and stops before any WHERE, which leaves room for the joins of the line block and
// then the company condition.
std::string JuncoesRelatorioRomaneio(const std::string& tabela)
{
    return " FROM " + tabela + " S"
           " LEFT JOIN VEICULOSASSOC VE ON VE.VEICULOSASSOC_ID = S.VEICULOSASSOC_ID"
           " LEFT JOIN VEICULOSASSOC C1 ON C1.VEICULOSASSOC_ID = S.CARRETA_PRIMARIA_ID"
           " LEFT JOIN VEICULOSASSOC C2 ON C2.VEICULOSASSOC_ID = S.CARRETA_SECUNDARIA_ID"
           " LEFT JOIN MOTORISTAS MO ON MO.MOTORISTAS_ID = S.MOTORISTAS_ID"
           " LEFT JOIN DESTINOS DP ON DP.DESTINOS_ID = S.DESTINOS_PARTIDA_ID"
           " LEFT JOIN DESTINOS DC ON DC.DESTINOS_ID = S.DESTINOS_CHEGADA_ID";
}

// Columns of the line block under the alias D, to be used with JuncoesLinhaRelatorio, which
// supplies DE, ED, MD, UD and PD. It begins with a space and no comma, and comOrdem adds the
// order's id for reports that need it.
std::string ColunasLinhaRelatorio(bool comOrdem)
{
    // The first piece must be a std::string: two plain character pointers cannot be joined with +.
    return std::string(" D.ORDCOLETA_DET_ID,") + (comOrdem ? " D.ORDCOLETA_ID," : "") +
           " D.DATA, D.NUMERO_NF, D.CHAVE_ACESSO, D.VALOR_NF, D.DESTINATARIO_ID,"
           " " + CodigoNome("DE") + " AS DESTINATARIO_TXT, ED.CEP AS CEP_DESTINO, " +
           EnderecoParte("ED", "MD", "UD", "PD") +
           " AS ENDERECO_DESTINO, D.PESO, D.VOLUMES, D.COMPRIMENTO, D.LARGURA, D.ALTURA, D.PESO_CUBADO, D.MT_CUBICOS";
}

const char* JuncoesLinhaRelatorio()
{
    return kJuncoesLinhaRelatorio;
}

// Limits the address joined as EN to one type and to active status. The IS NULL branches keep rows
// for which a LEFT JOIN found no address; without them those parties would vanish from the result.
// It begins with AND, so a WHERE must come before it, and :TIPO_ENDERECO_ID has to be bound, as
// Filtrar does.
const char* CondicaoEndereco()
{
    return " AND (EN.TIPO_ENDERECO_ID = :TIPO_ENDERECO_ID OR EN.TIPO_ENDERECO_ID IS NULL)"
           " AND (EN.STATUS = 'S' OR EN.STATUS IS NULL)";
}

} // namespace frete

// Derives the names of a kind from its suffix: "Saida" gives the table ORDCOLETA_SAIDA, the key
// ORDCOLETA_SAIDA_ID and the class TfSMOrdColeta_Saida. The suffix keeps its case in class and
// area and is upper-cased for the database. The work's table, the report SQL and the search SQL
// are not set here, although the methods below read them, so the caller completes the declaration.
DeclaracaoRomaneio DeclaracaoDoTipo(const std::string& tipo)
{
    const std::string tabela = "ORDCOLETA_" + maiusculas(tipo);
    const std::string chave = tabela + "_ID";
    DeclaracaoRomaneio d;
    d.tipo = tipo;
    auto& c = d.cadastro;
    c.classe = "TfSMOrdColeta_" + tipo;
    c.area = "OrdColeta_" + tipo;
    c.tabela = tabela;
    c.chave = chave;
    c.alias = "S";
    c.colunaEmpresa = "EMPRESAS_ID";
    c.sqlLista = sqlListaRomaneio(tabela);
    c.ordem = "S." + chave;
    c.localizacao = Localizacao::Tabela;
    // The company condition sits beside the key, so the id of another company's manifest finds no
    // row.
    d.sqlUm = "SELECT S.* FROM " + tabela + " S WHERE S.EMPRESAS_ID = :EMPRESAS_ID AND S." + chave + " = :CHAVE_REGISTRO";

    // The child tables point at their manifest through a column named like the manifest's own key.
    d.trabalho.ligacao = chave;

    d.viagens.nome = "ContViagens";
    d.viagens.tabela = "CONT_VIAGENS";
    d.viagens.chave = "CONT_VIAGENS_ID";
    d.viagens.ligacao = chave;
    d.viagens.alias = "VIA";
    d.viagens.sql = TfSMRomaneio::SqlViagens();
    // A leg belongs to one manifest: the other kind's link is never written here.
    d.outraLigacaoViagem = tipo == "Saida" ? "ORDCOLETA_ENTREGA_ID" : "ORDCOLETA_SAIDA_ID";
    return d;
}

// The base is given d.cadastro and not dr_.cadastro, because a base class is constructed before
// the members of the derived class.
TfSMRomaneio::TfSMRomaneio(const DeclaracaoRomaneio& d) : TfSMCadastro(d.cadastro), dr_(d) {}

// The header with its work and its legs nested; an id that is not a
// manifest of the company (0 for a new one) gives the empty structure.
JsonText TfSMRomaneio::Detalhes(int AEmp_Cod, int AId)
{
    const std::string nomeQuery = "FDQuery" + dr_.cadastro.area;
    try {
        Query q(FDTransaction(), dr_.sqlUm);
        q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
        q.set("CHAVE_REGISTRO", Value{int64_t{AId}});
        Dataset cab = q.open(nomeQuery);
        // The children are opened under the requested id only when the header was found for this
        // company. Otherwise -1 is used as the parent, so the answer keeps both nested lists in
        // its structure without showing the work or legs of a manifest that was not found.
        const int64_t pai = (cab.isEmpty() || AId <= 0) ? -1 : AId;
        auto trabalho = std::make_shared<Dataset>(AbreFilho(dr_.trabalho, pai, AEmp_Cod));
        auto viagens = std::make_shared<Dataset>(AbreFilho(dr_.viagens, pai, AEmp_Cod));
        // Each nested list is tied to the header by the pair key column and link column, under the
        // name that grava later looks for in the body.
        cab.addDetail(dr_.trabalho.nome, trabalho, {{dr_.cadastro.chave, dr_.trabalho.ligacao}});
        cab.addDetail(dr_.viagens.nome, viagens, {{dr_.cadastro.chave, dr_.viagens.ligacao}});
        return JsonText{platform::dataset::toJson(cab)};
    } catch (const FirebirdError& e) {
        // The error is logged and passed on, unlike in UltimoDoVeiculo, which answers null
        // instead.
        GravaLogSQL(e, NomeModulo(), nomeQuery);
        throw;
    }
}

void TfSMRomaneio::Update()
{
    grava(ModoGravacao::Inclusao);
}

// The argument is ignored: grava works from the body alone.
void TfSMRomaneio::Accept(int)
{
    grava(ModoGravacao::Edicao);
}

// Shared path of insert and edit. Without a body it returns and writes nothing. Database refusals
// that have a known message, and rejected values, become request errors with readable text; other
// database errors leave unchanged.
void TfSMRomaneio::grava(ModoGravacao modo)
{
    auto corpo = Corpo();
    if (!corpo)
        return;
    if (!dr_.arquivoJson.empty())
        GravaLogJSON(*corpo, dr_.arquivoJson);
    try {
        // The header (of the body's company: an edit of another company's
        // manifest writes nothing), then its work and its legs in body order.
        auto id = GravaRegistro(*corpo, modo);
        // No id means the header was not written, so the request stops here, before any work or
        // leg is touched.
        if (!id)
            throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
        const int64_t empresa = EmpresaDoCorpo(*corpo);
        // A list that is absent from the body is left as stored. A work list that is not an array
        // is skipped, but the legs are passed on whatever their type, because gravaViagens gives a
        // non-array value a meaning of its own in an edit.
        for (auto it = corpo->begin(); it != corpo->end(); ++it) {
            if (it.key() == dr_.trabalho.nome) {
                if (it.value().is_array())
                    gravaTrabalho(it.value(), empresa, *id);
            } else if (it.key() == dr_.viagens.nome) {
                gravaViagens(it.value(), modo, empresa, *id);
            }
        }
    } catch (const FirebirdError& e) {
        // The repeated number is tested before the general refusals, so that it gets its own
        // report.
        if (frete::NumeroRepetido(e))
            frete::ReportaNumeroRepetido(e);
        if (auto msg = MensagemRecusa(e)) {
            LogErro(NomeModulo() + ": " + e.what());
            throw ErroRequisicao(std::string("Não foi possível gravar o registro. ") + *msg);
        }
        throw;
    } catch (const ErroValorRecusado& e) {
        throw ErroRequisicao(std::string("Não foi possível gravar o registro. ") + e.what());
    }
}

// Each element: its order / line of the company is linked to the manifest
// and takes the element's stored columns; an element whose key names none is
// added as a new row of the company.
void TfSMRomaneio::gravaTrabalho(const Json& lista, int64_t empresa, int64_t manifesto)
{
    auto& tx = FDTransaction();
    const auto& t = dr_.trabalho;
    // Two write plans with the same table and link. The edit plan protects the owner column, so
    // linking a row to a manifest does not move it to another owner. The insert plan starts as a
    // copy and may drop that protection below.
    EscritaLinha edicao;
    edicao.tabela = t.tabela;
    edicao.chave = t.chave;
    edicao.protegidas = {dr_.donoTrabalho};
    edicao.ligacao = t.ligacao;
    edicao.valorLigacao = manifesto;
    EscritaLinha nova = edicao;
    // When the owner is the company itself, it stays protected and is set from the manifest's
    // company. Otherwise the owner is an order, and a new line has to take it from the body.
    const bool donoForcado = dr_.donoTrabalho == "EMPRESAS_ID";
    if (!donoForcado)
        nova.protegidas.clear();

    for (const auto& el : lista) {
        if (!el.is_object())
            throw ErroRequisicao(t.nome + ": cada elemento deve ser um objeto JSON");
        // The key must be present even for new work, where 0 will do: a missing key is an error,
        // while 0 skips the update and the lookup and goes straight to the insert.
        auto chave = InteiroDoCorpo(el, t.chave);
        if (!chave)
            throw ErroRequisicao(t.nome + ": " + t.chave + " não informado");
        // The update carries the company condition, so it succeeds just for this company's rows.
        // Key 42 of this company is updated and linked, and the loop moves on; if nothing was
        // updated, the query below finds out whether 42 exists elsewhere.
        if (*chave > 0 &&
            AlteraLinha(tx, edicao, *chave, el, {}, " AND " + dr_.trabalhoDaEmpresa, {{"EMPRESA", empresa}}))
            continue;
        if (*chave > 0) {
            // A key of another company's work is refused; one that names no
            // row at all is added as new work.
            Query q(tx, "SELECT 1 FROM " + t.tabela + " WHERE " + t.chave + " = :CHAVE_REGISTRO");
            q.set("CHAVE_REGISTRO", Value{*chave});
            if (!q.open().isEmpty())
                throw ErroRequisicao(t.nome + ": " + t.chave + " " + std::to_string(*chave) +
                                     " não é da empresa do romaneio");
        }
        if (donoForcado) {
            InsereLinha(tx, nova, el, [&](Dataset& linha) { linha.fieldByName("EMPRESAS_ID").setInteger(empresa); });
        } else {
            // A new line belongs to an order of the manifest's company.
            auto dono = InteiroDoCorpo(el, dr_.donoTrabalho);
            Query q(tx, "SELECT 1 FROM ORDCOLETA WHERE ORDCOLETA_ID = :ORDCOLETA_ID AND EMPRESAS_ID = :EMPRESA");
            // An element without an owner is looked up as order 0, and that 0 then appears in the
            // refusal text.
            q.set("ORDCOLETA_ID", Value{dono.value_or(0)});
            q.set("EMPRESA", Value{empresa});
            if (q.open().isEmpty())
                throw ErroRequisicao(t.nome + ": a ordem de coleta " + std::to_string(dono.value_or(0)) +
                                     " não é da empresa do romaneio");
            InsereLinha(tx, nova, el);
        }
    }
}

// In an edit the manifest's stored legs give way to the body's; every
// element is stored as a new leg of the manifest's company.
void TfSMRomaneio::gravaViagens(const Json& valor, ModoGravacao modo, int64_t empresa, int64_t manifesto)
{
    auto& tx = FDTransaction();
    const auto& v = dr_.viagens;
    // The delete comes before the array test on purpose of order: in an edit, a null or other
    // non-array value removes the stored legs and adds none. Moving the test up would keep them.
    // An insert has no earlier legs to remove.
    if (modo == ModoGravacao::Edicao) {
        Query q(tx, "DELETE FROM " + v.tabela + " WHERE " + v.ligacao + " = :MANIFESTO");
        q.set("MANIFESTO", Value{manifesto});
        q.execute();
    }
    if (!valor.is_array())
        return;
    EscritaLinha e;
    e.tabela = v.tabela;
    e.chave = v.chave;
    // Company and the other kind's link are kept out of the body's reach; the company is filled in
    // by the callback at the insert.
    e.protegidas = {"EMPRESAS_ID", dr_.outraLigacaoViagem};
    e.ligacao = v.ligacao;
    e.valorLigacao = manifesto;
    for (const auto& el : valor) {
        if (!el.is_object())
            throw ErroRequisicao(v.nome + ": cada elemento deve ser um objeto JSON");
        // The key field has to be there, but its value selects no row here, since legs are
        // inserted and not updated.
        if (!InteiroDoCorpo(el, v.chave))
            throw ErroRequisicao(v.nome + ": " + v.chave + " não informado");
        InsereLinha(tx, e, el, [&](Dataset& linha) { linha.fieldByName("EMPRESAS_ID").setInteger(empresa); });
    }
}

// Takes a piece of work off its manifest by clearing the link; the row itself stays.
void TfSMRomaneio::CancelaTrabalho(int AEmp_Cod, int AId)
{
    const auto& t = dr_.trabalho;
    Query q(FDTransaction(), "UPDATE " + t.tabela + " SET " + t.ligacao + " = NULL WHERE " + t.chave +
                                 " = :CHAVE_REGISTRO AND " + dr_.trabalhoDaEmpresa);
    // Checked before execute, so a missing company stops the call before anything is updated.
    ExigeArgumento(AEmp_Cod, "A empresa");
    q.set("CHAVE_REGISTRO", Value{int64_t{AId}});
    q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    // Zero updated rows, from an unknown id or one of another company, is reported as an error and
    // not as success.
    ExigeLinhas(q.execute(), "O item não foi encontrado em um romaneio desta empresa.");
}

int TfSMRomaneio::ProximoNumero(int AEmp_Cod)
{
    return frete::ProximoNumero(*this, dr_.cadastro.tabela, AEmp_Cod, NomeModulo());
}

// The manifests of field 0 ([{"<key>": id}, …]); `vazio` when the content is empty (204).
std::vector<int64_t> TfSMRomaneio::manifestosDoConteudo(bool& vazio)
{
    // Empty content is told apart from content without fields: the first sets `vazio` and lets the
    // caller answer null, the second is a bad request.
    vazio = ConteudoVazio();
    if (vazio)
        return {};
    const auto campos = CamposConteudo();
    if (campos.empty())
        throw ErroRequisicao("Romaneios não informados");
    return frete::ChavesDoArray(frete::ArrayDoCampo(campos[0].second, campos[0].first), dr_.cadastro.chave);
}

JsonText TfSMRomaneio::Relatorio(int AEmp_Cod)
{
    bool vazio = false;
    const auto ids = manifestosDoConteudo(vazio);
    if (vazio)
        return JsonText{"null"};
    // CondicaoLista receives params as well as returning SQL, so the condition has to be built
    // before the query is opened with them.
    Params params{{"EMPRESAS_ID", Value{int64_t{AEmp_Cod}}}};
    const std::string coluna = "S." + dr_.cadastro.chave;
    // Sorting by the manifest first keeps the rows of one manifest together; the kind's own order
    // applies within it.
    const std::string sql = dr_.sqlRelatorio + CondicaoLista(FDTransaction(), coluna, ids, "ID", params) + " ORDER BY " + coluna +
                            ", " + dr_.ordemRelatorio;
    return frete::AbreJSON(*this, NomeModulo(), sql, params, "FDQueryRelatorio");
}

JsonText TfSMRomaneio::RelatorioViagens(int AEmp_Cod)
{
    bool vazio = false;
    const auto ids = manifestosDoConteudo(vazio);
    if (vazio)
        return JsonText{"null"};
    const std::string col = "VIA." + dr_.viagens.ligacao;
    Params params{{"EMPRESAS_ID", Value{int64_t{AEmp_Cod}}}};
    std::string sql = SqlViagens() + " WHERE VIA.EMPRESAS_ID = :EMPRESAS_ID";
    // With no manifest chosen, "> 0" still leaves out legs whose link of this kind is NULL, such
    // as those belonging to the other kind.
    sql += ids.empty() ? " AND " + col + " > 0" : CondicaoLista(FDTransaction(), col, ids, "ID", params);
    sql += " ORDER BY VIA.CONT_VIAGENS_ID";
    return frete::AbreJSON(*this, NomeModulo(), sql, params, "FDQueryContViagens");
}

JsonText TfSMRomaneio::UltimoDoVeiculo(int AEmp_Cod, int AVeiculosAssoc_Id)
{
    const auto& c = dr_.cadastro;
    try {
        // The newest departure wins, by date and then by time; NULLS LAST places manifests without
        // a date behind dated ones. A vehicle without manifests gives an empty result.
        Query q(FDTransaction(), "SELECT FIRST 1 " + c.chave +
                                     ", NUMERO, DATA_SAIDA, HORA_SAIDA, VEICULOSASSOC_ID, CARRETA_PRIMARIA_ID,"
                                     " CARRETA_SECUNDARIA_ID FROM " + c.tabela +
                                     " WHERE EMPRESAS_ID = :EMPRESAS_ID AND VEICULOSASSOC_ID = :VEICULOSASSOC_ID"
                                     " ORDER BY DATA_SAIDA DESC NULLS LAST, HORA_SAIDA DESC NULLS LAST");
        q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
        q.set("VEICULOSASSOC_ID", Value{int64_t{AVeiculosAssoc_Id}});
        Dataset ds = q.open("FDQuery" + c.area);
        return JsonText{platform::dataset::toJson(ds)};
    } catch (const FirebirdError& e) {
        GravaLogSQL(e, NomeModulo(), "FDQuery" + c.area);
        return JsonText{"null"};
    }
}

// The ten fields of the search, by position: the work already on the
// manifest (0), the parties (1), states (2) and municipalities (3) chosen,
// street (4), postal code (5) and district (6) texts, the weight (7) and
// volume (8) left on the vehicle, and the vehicle's body type (9).
JsonText TfSMRomaneio::Filtrar(int AEmp_Cod)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    const auto campos = CamposConteudo();
    // The fields are read by position, so fewer than ten would shift or lose filters; extra ones
    // are ignored.
    if (campos.size() < 10)
        throw ErroRequisicao("A busca precisa de dez filtros; vieram " + std::to_string(campos.size()));
    const auto& b = dr_.busca;
    // Each of the first four fields is a JSON array of objects, and b.chaves[i] names the member
    // that holds the id.
    std::vector<int64_t> listas[4];
    for (int i = 0; i < 4; ++i)
        listas[i] = frete::ChavesDoArray(frete::ArrayDoCampo(campos[static_cast<size_t>(i)].second,
                                                              campos[static_cast<size_t>(i)].first),
                                         b.chaves[i]);

    Params params{{"EMPRESAS_ID", Value{int64_t{AEmp_Cod}}},
                  {"TIPO_ENDERECO_ID", Value{ItemCombo("Principal", "Tipo_Endereco")}}};
    std::string sql = b.sql;
    // The number column is text in some searches and numeric in others, hence the two helpers.
    // Each list has its own prefix (NUM, PARTE, UF, MUN, TC) to keep the parameter names apart
    // within one statement.
    sql += b.numeroTexto ? CondicaoListaTexto(FDTransaction(), b.colunaNumero, listas[0], "NUM", params, true)
                         : CondicaoLista(FDTransaction(), b.colunaNumero, listas[0], "NUM", params, true);
    sql += CondicaoLista(FDTransaction(), b.colunaParte, listas[1], "PARTE", params);
    sql += CondicaoLista(FDTransaction(), b.colunaUF, listas[2], "UF", params);
    sql += CondicaoLista(FDTransaction(), b.colunaMunicipio, listas[3], "MUN", params);
    const std::pair<const std::string*, const char*> textos[] = {
        {&b.colunaLogradouro, "LOGRADOURO"}, {&b.colunaCep, "CEP"}, {&b.colunaBairro, "BAIRRO"}};
    // Field 4 + i belongs to textos[i], so i = 1 reads field 5, the postal code. Blank or "N"
    // means no filter; other text matches anywhere in the column, as in LIKE '%centro%'.
    for (int i = 0; i < 3; ++i) {
        const std::string t = frete::Apara(campos[static_cast<size_t>(4 + i)].second);
        if (t.empty() || t == "N")
            continue;
        sql += " AND " + *textos[i].first + " LIKE :" + textos[i].second;
        params.emplace_back(textos[i].second, Value{"%" + t + "%"});
    }

    // The body type: the chosen one or "Não aplicável"; "Não aplicável" only itself.
    const auto tipo = frete::InteiroEstrito(Json(campos[9].second)).value_or(0);
    // Zero, or a field that is not an integer, leaves the body type unfiltered.
    if (tipo > 0) {
        static const char* kGrupo = "VeicAssoc_TipoCarroceria";
        static const char* kCaptions[] = {"Aberta", "Fechada/Baú", "Granelera", "Porta Container", "Sider"};
        const std::string caption = Retorna_ItemComboCaption(static_cast<int>(tipo));
        std::vector<int64_t> aceitos;
        if (caption == "Não aplicável")
            aceitos = {ItemCombo(caption, kGrupo)};
        for (const char* c : kCaptions)
            if (caption == c)
                aceitos = {ItemCombo(caption, kGrupo), ItemCombo("Não aplicável", kGrupo)};
        sql += CondicaoLista(FDTransaction(), b.colunaTipoCarr, aceitos, "TC", params);
    }

    // What is left on the vehicle: weight, volume or both.
    const trandor::Currency peso = trandor::StrToFloatDef(frete::Apara(campos[7].second), 0);
    // Text that is not a number counts as 0. With weight 500 and volume 0 only the weight is
    // limited; with 500 and 12 both conditions are added.
    const trandor::Currency volume = trandor::StrToFloatDef(frete::Apara(campos[8].second), 0);
    const trandor::Currency zero;
    std::string capacidade;
    const bool temPeso = peso > zero && volume >= zero, temVolume = volume > zero && peso >= zero;
    // In a derived search the whole statement is wrapped as R, and the limits apply to its output
    // columns, because a WHERE cannot use the aliases of its own SELECT list. The "1 = 1" gives
    // the leading AND something to follow.
    const std::string prefixo = b.capacidadeDerivada ? "R." : "";
    if (temPeso) {
        capacidade += " AND " + prefixo + b.colunaPeso + " <= :PESO";
        params.emplace_back("PESO", Value{peso.toDouble()});
    }
    if (temVolume) {
        capacidade += " AND " + prefixo + b.colunaVolume + " <= :VOLUME";
        params.emplace_back("VOLUME", Value{volume.toDouble()});
    }
    if (!capacidade.empty())
        sql = b.capacidadeDerivada ? "SELECT R.* FROM (" + sql + ") R WHERE 1 = 1" + capacidade : sql + capacidade;

    return frete::AbreJSON(*this, NomeModulo(), sql, params, "FDQuery" + dr_.cadastro.area);
}

} // namespace trandor::server
