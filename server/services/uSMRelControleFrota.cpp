/*
 * Builds the fleet cost reports as SQL text and answers them as JSON: a yearly chart by kind of
 * cost, fuel consumption, total expense per vehicle, and one detail report per kind. Each report
 * takes a company and two date serials, and reads the chosen vehicles from the request body,
 * without which it answers null. The detail reports share one method driven by a table of kinds.
 * That same table registers their public names at program start, so a new kind needs only a new
 * entry.
 */
#include "server/services/uSMRelControleFrota.h"

#include "platform/dataset/JsonCodec.h"
#include "server/services/CondicaoChaves.h"
#include "server/services/uSMCustoFrota.h"
#include "server/services/uSMFinanceiro.h"

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using trandor::Date;
namespace fin = financeiro;

namespace {

const char* const kModulo = "fSMRelControleFrota";

// Kilometres per litre since the previous reading; null without a previous
// reading or with 0 litres (a floating column: its null travels as null).
std::string Media(const std::string& anterior, const std::string& alias)
{
    // Example: readings of 10000 and 10500 km with 50 litres give 500 / 50 = 10. NULLIF turns 0
    // litres into null, which avoids a division by zero.
    return "CAST((" + alias + ".KM_VERIF - " + anterior + ") / NULLIF(" + alias +
           ".QUANT_LITROS, 0) AS DOUBLE PRECISION)";
}

// A scalar subselect over a stored procedure, given the row's key and vehicle. It yields null when
// the procedure returns no row, and the procedure may return one row at most.
std::string KmAnterior(const std::string& procedimento, const std::string& chave, const std::string& alias)
{
    return "(SELECT KM_VEICULO FROM " + procedimento + "(" + alias + "." + chave + ", " + alias +
           ".VEICULOSASSOC_ID))";
}

// A kind of cost in the detail reports: its table, date column and the
// columns and joins it adds.
struct TipoRelatorio {
    // Both the published method name and the search key, so it must be unique: the first match is
    // used.
    std::string metodo;
    std::string consulta;
    std::string tabela;
    // Filters the period and is also selected first under the common name DATA.
    std::string data;
    std::string colunas;   // "X.*, …" or the toll's own list
    // Appended directly after the alias X, so it has to begin with a blank.
    std::string juncoes;
    std::string ordem = "X.VEICULOSASSOC_ID, X.";   // + data
};

// These shared joins bring in the aliases V, M, F and CP that the column lists below refer to; an
// alias changed there breaks the SQL here.
const std::string& kVeic = kJuncaoVeiculo;
const std::string& kMot = kJuncaoMotorista;
const std::string& kForn = kJuncaoFornecedor;
const std::string& kCond = kJuncaoCondPag;

// Read at program start to register the methods and again on each detail request. Fuel and oil
// show the row's own reading as KM_ANTERIOR when there is no previous one, but the mean uses the
// bare subselect, so it comes out null and not 0.
const std::vector<TipoRelatorio>& Tipos()
{
    // Insurance and licensing join no driver, so they send MOTORISTAS_ID as 0. The toll report
    // gives one row per PEDAGIO_DET row, which repeats the toll's VALOR_TOTAL on each; VALOR is
    // the amount of the single detail and the one that can be summed.
    static const std::vector<TipoRelatorio> t = {
        {"RelVeicRecDesp_ConsumoCombust", "FDQueryConsumoCombust", "VEIC_CONSUMO", "DATA_ABAST",
         "X.*, COALESCE(" + KmAnterior("PC_VERIFICA_KM_ANTERIOR", "VEIC_CONSUMO_ID", "X") + ", X.KM_VERIF) AS KM_ANTERIOR, " +
             Media(KmAnterior("PC_VERIFICA_KM_ANTERIOR", "VEIC_CONSUMO_ID", "X"), "X") +
             " AS MEDIA_CONSUMO, V.DESCRICAO AS VEICULO, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR,"
             " CB.DESCRICAO AS COMBUSTIVEL",
         kVeic + kMot + kForn + " LEFT JOIN COMBUSTIVEIS CB ON CB.COMBUSTIVEIS_ID = X.COMBUSTIVEIS_ID"},
        {"RelVeicRecDesp_Multa", "FDQueryMulta", "VEIC_MULTAS", "DATA_OCORRENCIA",
         "X.*, V.DESCRICAO AS VEICULO, M.NOME AS MOTORISTA, MU.NOME_MUNICIPIO AS MUNICIPIO, MU.ESTADOS_ID AS UF_ID, E.UF",
         kVeic + kMot + " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = X.MUNICIPIOS_ID"
                        " LEFT JOIN ESTADOS E ON E.ESTADOS_ID = MU.ESTADOS_ID"},
        {"RelVeicRecDesp_Revisao", "FDQueryRevisao", "VEIC_REVISAO", "DATA_REVISAO",
         "X.*, V.DESCRICAO AS VEICULO, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR, IT.CAPTION AS GARANTIA_SN_TXT,"
         " CP.NOME AS CONDPAG_NOME",
         kVeic + kMot + kForn + " LEFT JOIN ITEMSCOMBO IT ON IT.ITEMSCOMBO_ID = X.GARANTIA_SN" + kCond},
        {"RelVeicRecDesp_Manutencao", "FDQueryManutencao", "VEIC_MANUTENCAO", "DATA_MANUT",
         "X.*, V.DESCRICAO AS VEICULO, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR, IT.CAPTION AS GARANTIA_SN_TXT,"
         " CP.NOME AS CONDPAG_NOME",
         kVeic + kMot + kForn + " LEFT JOIN ITEMSCOMBO IT ON IT.ITEMSCOMBO_ID = X.GARANTIA_SN" + kCond},
        {"RelVeicRecDesp_Seguro", "FDQuerySeguro", "VEIC_SEGUROS", "DATA_SEGURO",
         "X.*, 0 AS MOTORISTAS_ID, V.PLACA AS VEIC_PLACA, V.RENAVAM AS VEIC_RENAVAM, V.DESCRICAO AS VEIC_DESC,"
         " CS.NOME AS CORR_SEG_NOME, F.NOME AS SEGURADORA_NOME, CP.NOME AS COND_PAG_NOME",
         kVeic + " LEFT JOIN CORRETORA_SEG CS ON CS.CORRETORA_SEG_ID = X.CORRETORA_SEG_ID" + kForn + kCond},
        {"RelVeicRecDesp_Licenciamento", "FDQueryLicenciamento", "VEIC_LICENCIAMENTO", "DATA_LICENCIAMENTO",
         "X.*, 0 AS MOTORISTAS_ID, " + ColunasDoVeiculo("V"), kVeic},
        {"RelVeicRecDesp_TrocaOleo", "FDQueryTrocaOleo", "VEIC_OLEO", "DATA_TROCA",
         "X.*, COALESCE(" + KmAnterior("PC_VERIFICA_KM_ANTERIOR_OLEO", "VEIC_OLEO_ID", "X") + ", X.KM_VERIF) AS KM_ANTERIOR, " +
             Media(KmAnterior("PC_VERIFICA_KM_ANTERIOR_OLEO", "VEIC_OLEO_ID", "X"), "X") +
             " AS MEDIA_CONSUMO, V.DESCRICAO AS VEICULO, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR",
         kVeic + kMot + kForn},
        {"RelVeicRecDesp_TrocaPneu", "FDQueryTrocaPneu", "VEIC_PNEUS", "DATA_PNEU",
         "X.*, V.DESCRICAO AS VEICULO, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR, IT.CAPTION AS TIPO_PNEU,"
         " CP.NOME AS CONDPAG_NOME",
         kVeic + kMot + kForn + " LEFT JOIN ITEMSCOMBO IT ON IT.ITEMSCOMBO_ID = X.TIPO_NOVO_RECAP" + kCond},
        {"RelVeicRecDesp_Pedagio", "FDQueryPedagio", "PEDAGIO", "DATA_LANCAMENTO",
         "X.PEDAGIO_ID, X.EMPRESAS_ID, X.ORCAMENTOS_ID, X.VALOR_TOTAL, X.DATA_LANCAMENTO, X.MOTORISTAS_ID,"
         " M.NOME AS MOTORISTA, X.VEICULOSASSOC_ID, V.DESCRICAO AS VEICULO, X.VALOR_PEDAGIO_ORC, PD.PEDAGIO_DET_ID,"
         " PD.DATA_PEDAGIO, PD.CLIENTES_ID, C.NOME, PD.PRACA_PEDAGIO,"
         " TRIM(MU.NOME_MUNICIPIO) || ', ' || TRIM(E.UF) || ' - ' || TRIM(PA.NOME_PAIS) AS LOCAL_COMPLETO,"
         " PD.VALOR_EIXO, PD.VALOR_TOTAL AS VALOR",
         kVeic + kMot + " LEFT JOIN PEDAGIO_DET PD ON PD.PEDAGIO_ID = X.PEDAGIO_ID"
                        " LEFT JOIN CLIENTES C ON C.CLIENTES_ID = PD.CLIENTES_ID"
                        " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = PD.MUNICIPIOS_ID"
                        " LEFT JOIN ESTADOS E ON E.ESTADOS_ID = MU.ESTADOS_ID"
                        " LEFT JOIN PAISES PA ON PA.PAISES_ID = PD.PAISES_ID"},
    };
    return t;
}

// A block of the expense chart: kind text, table, date column, value column.
struct BlocoGrafico {
    // Shown as the TIPO column, which is cast to 20 characters; a longer text would not fit.
    const char* tipo;
    const char* tabela;
    // Null when the table has no date to filter by; the year is then taken from the text
    // MES_RENOV.
    const char* data;
    const char* valor;
};

} // namespace

// One field name is asked for, so the result has one list, at index 0.
std::vector<int64_t> TfSMRelControleFrota::Veiculos() const
{
    return fin::ListasPorPosicao(*this, {"VEICULOSASSOC_ID"}, false)[0];
}

// Joins one SELECT per kind of cost with UNION ALL, each giving a row per vehicle and year with
// the summed value. The blocks must keep the same five leading columns in the same order, because
// grouping and sorting go by position.
JsonText TfSMRelControleFrota::RelVeicDespGrafico(int AEmp_Cod, int ADataInicial, int ADataFinal)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    const auto veiculos = Veiculos();
    // ANO is text because it is compared with a piece of MES_RENOV. It comes from the final date
    // alone: a period from November 2023 to February 2024 takes the licences of 2024.
    fin::Parametros params{{"EMPRESA", Value{int64_t{AEmp_Cod}}},
                           {"INI", Value{Date::fromSerial(ADataInicial)}},
                           {"FIM", Value{Date::fromSerial(ADataFinal)}},
                           {"ANO", Value{std::to_string(Date::fromSerial(ADataFinal).year)}}};
    // Insurance is placed by the end of its coverage here, while its detail report goes by
    // DATA_SEGURO, so the two can differ for the same period.
    static const BlocoGrafico blocos[] = {
        {"COMBUSTIVEL", "VEIC_CONSUMO", "DATA_ABAST", "VALOR_TOTAL"},
        {"MULTAS", "VEIC_MULTAS", "DATA_OCORRENCIA", "VALOR_MULTA"},
        {"MANUTENÇÃO", "VEIC_MANUTENCAO", "DATA_MANUT", "VALOR_TOTAL"},
        {"REVISÃO", "VEIC_REVISAO", "DATA_REVISAO", "VALOR_TOTAL"},
        {"PNEUS", "VEIC_PNEUS", "DATA_PNEU", "VALOR"},
        {"OLEO", "VEIC_OLEO", "DATA_TROCA", "VALOR_TOTAL"},
        {"LICENCIAMENTO", "VEIC_LICENCIAMENTO", nullptr, "VALOR_IPVA"},
        {"SEGUROS", "VEIC_SEGUROS", "VIGENCIA_FIM", "VALOR_PREMIO"},
    };
    std::string sql;
    int n = 0;
    for (const auto& b : blocos) {
        // Both forms give a number, as the union needs. Characters 3 to 6 of MES_RENOV hold the
        // year: "032024" gives 2024.
        const std::string ano = b.data ? std::string("EXTRACT(YEAR FROM X.") + b.data + ")"
                                       : std::string("CAST(SUBSTRING(X.MES_RENOV FROM 3 FOR 4) AS INTEGER)");
        if (!sql.empty())
            sql += " UNION ALL ";
        // The cast gives the kind texts, which differ in length, one common type across the union.
        sql += "SELECT V.VEICULOSASSOC_ID AS COD_VEICULO, V.PLACA, V.DESCRICAO, CAST('" + std::string(b.tipo) +
               "' AS VARCHAR(20)) AS TIPO, " + ano + " AS DATA, SUM(X." + b.valor + ") AS VALOR_TOTAL FROM " +
               b.tabela + " X JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = X.VEICULOSASSOC_ID"
               " WHERE V.EMPRESAS_ID = :EMPRESA AND ";
        sql += b.data ? std::string("X.") + b.data + " BETWEEN :INI AND :FIM"
                      : std::string("SUBSTRING(X.MES_RENOV FROM 3 FOR 4) = :ANO");
        // All blocks share one parameter list, so each gets its own prefix, V0_, V1_ and so on, to
        // keep the names of its vehicle parameters apart.
        sql += CondicaoLista(FDTransaction(), "V.VEICULOSASSOC_ID", veiculos, "V" + std::to_string(n++) + "_", params);
        sql += " GROUP BY 1, 2, 3, 4, 5";
    }
    // The order applies to the whole union, by vehicle and then by year.
    return fin::AbreConsultaJson(*this, kModulo, "FDQueryRelVeicDespGrafico", sql + " ORDER BY 1, 5", params,
                                 {"VALOR_TOTAL"});
}

// One row per fuelling, with no grouping. The previous reading is left null when there is none,
// unlike in the fuel detail report, and the mean is then null too.
JsonText TfSMRelControleFrota::RelVeicMediaConsumo(int AEmp_Cod, int ADataInicial, int ADataFinal)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    fin::Parametros params{{"EMPRESA", Value{int64_t{AEmp_Cod}}},
                           {"INI", Value{Date::fromSerial(ADataInicial)}},
                           {"FIM", Value{Date::fromSerial(ADataFinal)}}};
    const std::string anterior = KmAnterior("PC_VERIFICA_KM_ANTERIOR", "VEIC_CONSUMO_ID", "X");
    std::string sql = "SELECT X.VEICULOSASSOC_ID, V.PLACA, V.DESCRICAO, X.DATA_ABAST, CAST(" + anterior +
                      " AS DOUBLE PRECISION) AS KM_ANTERIOR, X.KM_VERIF, X.QUANT_LITROS, " + Media(anterior, "X") +
                      " AS MEDIA_CONSUMO FROM VEIC_CONSUMO X" + kVeic +
                      " WHERE X.EMPRESAS_ID = :EMPRESA AND X.DATA_ABAST BETWEEN :INI AND :FIM";
    sql += CondicaoLista(FDTransaction(), "X.VEICULOSASSOC_ID", Veiculos(), "V_", params);
    // The reading breaks ties, so two fuellings on the same day follow the odometer.
    return fin::AbreConsultaJson(*this, kModulo, "FDQueryRelVeicMediaConsumo",
                                 sql + " ORDER BY X.VEICULOSASSOC_ID, X.DATA_ABAST, X.KM_VERIF", params);
}

// Leaves the sum to a stored procedure, which receives an S or N flag for each kind of cost and
// returns a total per vehicle.
JsonText TfSMRelControleFrota::RelVeicRecDesp(int AEmp_Cod, int ADataInicial, int ADataFinal)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    // The flags in the order the request sends them; the procedure takes tolls before fines.
    static const char* const bandeiras[] = {"CONSUMO", "MANUTENCAO", "REVISAO", "PNEUS", "OLEO",
                                            "LICENCIAMENTO", "SEGURO", "MULTA", "PEDAGIO"};
    const auto campos = CamposConteudo();
    fin::Parametros params{{"EMPRESA", Value{int64_t{AEmp_Cod}}},
                           {"INI", Value{Date::fromSerial(ADataInicial)}},
                           {"FIM", Value{Date::fromSerial(ADataFinal)}}};
    for (size_t i = 0; i < 9; ++i) {
        // Field 0 is not a flag, so flag i is read from field i + 1: CONSUMO from 1, PEDAGIO from
        // 9. A missing field or anything but an exact "S" counts as N, and all nine parameters are
        // therefore bound even for a short body.
        const bool ligado = i + 1 < campos.size() && campos[i + 1].second == "S";
        params.emplace_back(bandeiras[i], Value{std::string(ligado ? "S" : "N")});
    }
    // Flags are bound by name, so the different order of MULTA and PEDAGIO does not matter. The
    // condition on TOTAL_DESPESA also drops vehicles with no row from the procedure, as null is
    // not greater than 0.
    std::string sql = "SELECT V.VEICULOSASSOC_ID, V.EMPRESAS_ID, V.DESCRICAO, V.MARCA, V.ANO_FABRIC, V.MODELO, V.COR,"
                      " V.PLACA, V.RENAVAM, P.TOTAL_DESPESA FROM VEICULOSASSOC V"
                      " LEFT JOIN PC_VEIC_REC_DESP_PERIODO(:EMPRESA, :INI, :FIM, :CONSUMO, :MANUTENCAO, :REVISAO,"
                      " :PNEUS, :OLEO, :LICENCIAMENTO, :SEGURO, :PEDAGIO, :MULTA) P"
                      " ON P.VEICULOSASSOC_ID = V.VEICULOSASSOC_ID"
                      " WHERE V.EMPRESAS_ID = :EMPRESA AND P.TOTAL_DESPESA > 0";
    sql += CondicaoLista(FDTransaction(), "V.VEICULOSASSOC_ID", Veiculos(), "V_", params);
    return fin::AbreConsultaJson(*this, kModulo, "FDQueryRelVeicRecDesp",
                                 sql + " ORDER BY V.VEICULOSASSOC_ID, V.DESCRICAO", params, {"TOTAL_DESPESA"});
}

// Finds the kind by method name and fills one query pattern from its entry. The table, column and
// join texts come from the program; company, dates and vehicles are passed as parameters.
JsonText TfSMRelControleFrota::RelVeicRecDesp_Tipo(const std::string& metodo, int AEmp_Cod, int ADataInicial,
                                                   int ADataFinal)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    for (const auto& t : Tipos()) {
        if (t.metodo != metodo)
            continue;
        fin::Parametros params{{"EMPRESA", Value{int64_t{AEmp_Cod}}},
                               {"INI", Value{Date::fromSerial(ADataInicial)}},
                               {"FIM", Value{Date::fromSerial(ADataFinal)}}};
        std::string sql = "SELECT X." + t.data + " AS DATA, " + t.colunas + " FROM " + t.tabela + " X" + t.juncoes +
                          " WHERE X.EMPRESAS_ID = :EMPRESA AND X." + t.data + " BETWEEN :INI AND :FIM";
        sql += CondicaoLista(FDTransaction(), "X.VEICULOSASSOC_ID", Veiculos(), "V_", params);
        // Position 1 is DATA, the first column selected, so this sorts by the kind's own date
        // without naming it.
        return fin::AbreConsultaJson(*this, kModulo, t.consulta, sql + " ORDER BY X.VEICULOSASSOC_ID, 1", params);
    }
    throw ErroRequisicao("Relatório inexistente: " + metodo);
}

namespace {

// The three fixed reports are registered by member pointer. The detail reports need a wrapper,
// because their method takes the report name as an additional argument that the request does not
// send.
const bool registrado = [] {
    RegistraClasse<TfSMRelControleFrota> classe("TfSMRelControleFrota");
    RegistraMetodos<TfSMRelControleFrota> metodos("TfSMRelControleFrota", [](auto& m) {
        m.leitura("RelVeicDespGrafico", &TfSMRelControleFrota::RelVeicDespGrafico);
        m.leitura("RelVeicMediaConsumo", &TfSMRelControleFrota::RelVeicMediaConsumo);
        m.leitura("RelVeicRecDesp", &TfSMRelControleFrota::RelVeicRecDesp);
    });
    for (const auto& t : Tipos()) {
        // Captured by value: the wrapper is kept in the registry and outlives this loop.
        const std::string nome = t.metodo;
        RegistroClasses::instancia().registraMetodo(
            "TfSMRelControleFrota", nome,
            [nome](TfServerMethods& base, const std::vector<std::string>& args) {
                // The request arguments are the company, the first date and the last date, in this
                // order.
                auto r = dynamic_cast<TfSMRelControleFrota&>(base).RelVeicRecDesp_Tipo(
                    nome, detail::converte<int>(args, 0), detail::converte<int>(args, 1),
                    detail::converte<int>(args, 2));
                return std::vector<std::string>{r.text};
            },
            true);
    }
    return true;
}();

} // namespace

} // namespace trandor::server
