#include "server/services/uSMFinanceiro.h"

#include "server/services/uSMCadastro.h"
#include "server/services/uSMDocumento.h"

#include "platform/firebird/Query.h"
#include "server/db/uLookupsBanco.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace trandor::server::financeiro {

using platform::dataset::Dataset;
using platform::dataset::FieldKind;
using platform::dataset::Value;
using platform::firebird::FirebirdError;
using platform::firebird::Query;
using platform::firebird::Transaction;
using Json = nlohmann::ordered_json;

std::vector<std::vector<int64_t>> ListasPorPosicao(const TfServerMethods& sm, const std::vector<std::string>& chaves,
                                                   bool estrito)
{
    std::vector<std::vector<int64_t>> listas(chaves.size());
    auto campos = sm.CamposConteudo();
    for (size_t p = 0; p < chaves.size(); ++p) {
        if (p >= campos.size()) {
            if (estrito)
                throw ErroRequisicao("Parâmetro " + std::to_string(p + 1) + " não informado");
            break;
        }
        Json lista = Json::parse(campos[p].second, nullptr, false);
        if (lista.is_discarded() || !lista.is_array()) {
            if (estrito)
                throw ErroRequisicao("Parâmetro " + std::to_string(p + 1) + " não é uma lista JSON");
            break;
        }
        for (const auto& e : lista) {
            if (!e.is_object())
                continue;
            auto id = InteiroDoCorpo(e, chaves[p]);
            listas[p].push_back(id ? *id : 0);
        }
    }
    return listas;
}

namespace {

template <class Abre>
auto consulta(TfServerMethods& sm, const std::string& modulo, const std::string& nome, const std::string& sql,
              const Parametros& params, Abre abre)
{
    try {
        Query q(sm.FDTransaction(), sql);
        for (const auto& [n, v] : params)
            if (TfServerMethods::ExisteParametro(&q, n))
                q.set(n, v);
        if (LogDepuracao())
            sm.GravaLogSQL(q, modulo, nome);
        return abre(q);
    } catch (const FirebirdError& e) {
        sm.GravaLogSQL(e, modulo, nome);
        throw;
    }
}

} // namespace

Dataset AbreConsulta(TfServerMethods& sm, const std::string& modulo, const std::string& nome, const std::string& sql,
                     const Parametros& params)
{
    return consulta(sm, modulo, nome, sql, params, [&](Query& q) { return q.open(nome); });
}

JsonText AbreConsultaJson(TfServerMethods& sm, const std::string& modulo, const std::string& nome,
                          const std::string& sql, const Parametros& params, const std::vector<std::string>& moeda)
{
    return consulta(sm, modulo, nome, sql, params, [&](Query& q) {
        std::string texto;
        q.openJson(texto, nome, AjusteMoeda(moeda));
        return JsonText{std::move(texto)};
    });
}

bool LogDepuracao()
{
    static const bool ligado = [] {
        const char* v = std::getenv("TRANDOR_SERVER_LOG_SQL");
        return v && std::string(v) == "1";
    }();
    return ligado;
}

void ComoMoeda(Dataset& ds, const std::vector<std::string>& colunas)
{
    MarcaMoeda(ds, colunas);
}

int64_t ItemObrigatorio(Transaction& tx, const std::string& caption, const std::string& grupo)
{
    const int64_t id = trandor::serverdb::Retorna_ItemComboID(tx, caption, grupo);
    if (id <= 0)
        throw std::runtime_error("Item \"" + caption + "\" não encontrado em \"" + grupo + "\"");
    return id;
}

Value Opcional(int64_t id)
{
    return id > 0 ? Value{id} : Value{};
}

int64_t Inteiro(Transaction& tx, const std::string& sql, const Parametros& params)
{
    Query q(tx, sql);
    for (const auto& [n, v] : params)
        q.set(n, v);
    Value v = q.scalar();
    if (auto n = std::get_if<int64_t>(&v))
        return *n;
    return 0;
}

std::pair<trandor::Currency, std::string> SaldoDC(trandor::Currency debitos, trandor::Currency creditos)
{
    const trandor::Currency s = debitos - creditos;
    if (s >= trandor::Currency{})
        return {s, "D"};
    return {-s, "C"};
}

} // namespace trandor::server::financeiro

namespace trandor::server::financeiro {

std::string SqlLinhasContabeis(const std::string& a)
{
    return "SELECT " + a + ".*, IIF(" + a + ".FLAG_BAIXA = 'S', 'Sim', 'Não') AS BAIXADO,"
           " PCC.DESCRICAO AS CONTA_CONTAB_CRED_TXT, PCD.DESCRICAO AS CONTA_CONTAB_DEB_TXT,"
           " HPL.DESCRICAO AS HIST_PADRAO_TXT, CCL.DESCRICAO AS CENTRO_CUSTO_TXT,"
           " NVL.CAPTION AS NAT_VALOR_TXT, TLL.CAPTION AS TIPO_LAN_CONTAB_TXT"
           " FROM MOV_CONTABIL " + a +
           " LEFT JOIN PLANO_CONTAS PCC ON PCC.PLANO_CONTAS_ID = " + a + ".PLANO_CONTAS_CRED_ID"
           " LEFT JOIN PLANO_CONTAS PCD ON PCD.PLANO_CONTAS_ID = " + a + ".PLANO_CONTAS_DEB_ID"
           " LEFT JOIN HIST_PAD HPL ON HPL.HIST_PAD_ID = " + a + ".HIST_PAD_ID"
           " LEFT JOIN CENTRO_CUSTO CCL ON CCL.CENTRO_CUSTO_ID = " + a + ".CENTRO_CUSTO_ID"
           " LEFT JOIN ITEMSCOMBO NVL ON NVL.ITEMSCOMBO_ID = " + a + ".NAT_VALOR_ID"
           " LEFT JOIN ITEMSCOMBO TLL ON TLL.ITEMSCOMBO_ID = " + a + ".TIPO_LAN_CONTAB_ID";
}

std::string SqlMovMotoristas(const std::string& a)
{
    return "SELECT " + a + ".*, MOT.CPF, MOT.NOME FROM MOV_MOT " + a +
           " LEFT JOIN MOTORISTAS MOT ON MOT.MOTORISTAS_ID = " + a + ".MOTORISTAS_ID";
}

std::string SqlMovVeiculos(const std::string& a)
{
    return "SELECT " + a + ".*, VEI.PLACA, VEI.DESCRICAO, VEI.RENAVAM FROM MOV_VEIC " + a +
           " LEFT JOIN VEICULOSASSOC VEI ON VEI.VEICULOSASSOC_ID = " + a + ".VEICULOSASSOC_ID";
}

const std::vector<std::string>& ColunasTotais()
{
    static const std::vector<std::string> c{"VAL_TOTAL",   "VAL_CREDITO", "VAL_DEBITO",  "VAL_BRUTO",  "VAL_DESCONTO",
                                            "VAL_ACRESCIMO", "VAL_LIQUIDO", "VAL_BAIXADO", "VAL_RESTANTE"};
    return c;
}

} // namespace trandor::server::financeiro
