// Fixed records of the CT-e OS tests: the CT-e fixture's company, parties,
// items and tax situations, plus the CT-e OS items (service type, charter,
// insurance responsibility, owner type), two vehicles and one saved CT-e OS
// with its detail groups as CTeOS_Detalhes nests them.
#pragma once
#include <nlohmann/json.hpp>

#include "client/mdfe_cteos/uDmCTeOS.h"
#include "tests/client/cte/FontesTeste.h"

namespace trandor::client::teste {

// Builds the fixed records of the CT-e OS tests as JSON and serves them through a source class
// that loads them into in-memory datasets. The ids below tie the records together: the combo items
// define them, and the vehicles and the saved document refer to them. An id changed in one place
// only would leave a reference that no item resolves. The source class starts from the CT-e
// fixture and replaces its items and company with extended ones.
enum ItemCTeOS : int {
    kServPessoas = 200, kServValores = 201, kServBagagem = 202,
    kFretNenhum = 210, kFretEventual = 211, kFretContinuo = 212,
    kRespEmitente = 220, kRespTomador = 221,
    kPropTerceiro = 230, kPropProprio = 231, kTipoProp1 = 232, kTipoProp2 = 233,
};

// Extends the CT-e items instead of replacing them, so the ids of the enum must stay apart from
// those ItemsTeste already uses.
inline nlohmann::ordered_json ItemsCTeOS()
{
    // The legend is the short code and the caption the text: id 201 carries code 7 and the caption
    // for valuables. The two kTipoProp items have an empty legend and are told apart by caption.
    auto i = [](int id, const char* legenda, const char* caption) {
        return nlohmann::ordered_json{{"ITEMSCOMBO_ID", id}, {"CTE_LEGENDA", legenda}, {"CAPTION", caption}};
    };
    auto a = ItemsTeste();
    for (auto& j : {i(kServPessoas, "6", "Transporte de Pessoas"), i(kServValores, "7", "Transporte de Valores"),
                    i(kServBagagem, "8", "Excesso de Bagagem"), i(kFretNenhum, "0", "Nenhum"),
                    i(kFretEventual, "1", "Eventual"), i(kFretContinuo, "2", "Contínuo"),
                    i(kRespEmitente, "4", "Emitente do CT-e OS"), i(kRespTomador, "5", "Tomador de Serviço"),
                    i(kPropTerceiro, "T", "Terceiro"), i(kPropProprio, "P", "Próprio"), i(kTipoProp1, "", "1"),
                    i(kTipoProp2, "", "2")})
        a.push_back(j);
    return a;
}

inline nlohmann::ordered_json VeiculosCTeOS()
{
    // Both vehicles share the owner's data and differ in id, plate and ownership type, so a test
    // that switches from 301 to 302 changes just these.
    auto v = [](int id, const char* placa, int tipoVeic) {
        return nlohmann::ordered_json{{"VEICULOSASSOC_ID", id}, {"PLACA", placa}, {"RENAVAM", "12345678901"},
                                      {"ESTADOS_LICEN", "SP"}, {"ITEMSCOMBO_TIPO_PROP_VEIC", tipoVeic},
                                      {"ITEMSCOMBO_TIPO_PROP", kTipoProp2}, {"TIPO_PESSOA", "J"},
                                      {"CNPJ", "11.444.777/0001-61"}, {"CPF", ""}, {"TAF_VEICULO", "123456789012"},
                                      {"NREG_ESTADUAL", "98765432109876543210"}, {"NOME", "Locadora São Jorge"},
                                      {"INSC_ESTADUAL", "111222333444"}, {"ESTADOS_PROP", "MG"}};
    };
    return nlohmann::ordered_json::array({v(301, "ABC1D23", kPropTerceiro), v(302, "XYZ9K87", kPropProprio)});
}

class TFontesCTeOSTeste : public TFontesTeste {
public:
    TFontesCTeOSTeste()
    {
        // Items and company belong to the base class. Their fields are cleared first so that the
        // columns come from the JSON loaded next, which for the company has two more than the base
        // record.
        itens.clearFields();
        empresa.clearFields();
        platform::dataset::fromJsonValue(itens, ItemsCTeOS());
        platform::dataset::fromJsonValue(veiculos, VeiculosCTeOS());
        auto e = EmpresaTeste();
        // Added to a local copy of the company, so other users of EmpresaTeste do not see these
        // two registrations.
        e[0]["TAF_EMPRESA"] = "111122223333";
        e[0]["NREG_ESTADUAL"] = "55556666777788889999";
        platform::dataset::fromJsonValue(empresa, e);
    }
    Dataset* VeiculoAssoc(int id) override
    {
        // The result points to the shared dataset, placed on the vehicle found, so a later call
        // moves the record under a pointer kept from before. Id 301 is found, while an unknown id
        // gives null.
        return veiculos.locate({"VEICULOSASSOC_ID"}, {platform::dataset::Value(int64_t{id})}) ? &veiculos : nullptr;
    }
    // Null until a test fills config with at least one record, which lets the same class serve
    // tests with and without a configuration.
    Dataset* Configuracao() override { return config.active() && config.recordCount() ? &config : nullptr; }
    Dataset veiculos, config;
};

// The saved CT-e OS 700: passenger transport on an eventual charter from
// São Paulo to Rio de Janeiro through MG, taker 104, CST 00, one value
// component, one referenced document, one insurance, a third party's vehicle.
inline nlohmann::ordered_json CTeOSTeste()
{
    // Amounts are text with a decimal comma and dates are day first, unlike the numeric ids. The
    // tax agrees with its base: 12,00 percent of 5000,00 is 600,00.
    nlohmann::ordered_json c{
        {"CONHECIMENTO_OS_ID", 700}, {"EMPRESAS_ID", 1}, {"NUMERO", 321}, {"SERIE", "1"},
        {"DATA_EMISSAO", "15/03/2024"}, {"NATOP_ID", 7}, {"FINALIDADE_ID", kFinNormal},
        {"TIPO_SERVICO", kServPessoas}, {"TIPO_FRETAMENTO_ID", kFretEventual}, {"DATA_FRETAMENTO", "20/03/2024"},
        {"HORA_FRETAMENTO", "08:15:00"}, {"MUNICIPIOS_ID_ORIGEM", 1}, {"COD_MUN_ORIGEM", "3550308"},
        {"MUN_ORIGEM", "São Paulo"}, {"UF_ORIG_UF", "SP"}, {"MUNICIPIOS_ID_DESTINO", 2},
        {"COD_MUN_DESTINO", "3304557"}, {"MUN_DESTINO", "Rio de Janeiro"}, {"UF_DEST_UF", "RJ"},
        {"CARAC_TRANS", "Ônibus"}, {"CARAC_SERV", "Turismo"},
        {"OBSERV_GERAL", "VIAGEM DE IDA"}, {"DESC_SERVICO", "Transporte de passageiros"},
        {"QUANT_CARGA", "42,0000"}, {"VEICULOSASSOC_ID", 301}, {"TOMADOR_ID", 104}, {"ST_ID", 1},
        {"VAL_BASE_CALC_ICMS", "5000,00"}, {"PERC_ALIQUOTA_ICMS", "12,00"}, {"VAL_ICMS", "600,00"},
        {"PERC_RED_BC", "0,00"}, {"VAL_CRED", "0,00"}, {"VAL_TOTTRIB", "750,00"}, {"INF_ADFISCO", " "},
        {"VAL_TOTPREST", "5000,00"}, {"VAL_RECEB", "5000,00"}, {"MOTORISTAS_ID", 0}, {"CONDPAG_ID", 0}};
    // The outer braces make an array and the next pair its single row; with one pair fewer the
    // group would be an object. The one component equals the total of 5000,00.
    c["CTeOSCompValPrest"] = {{{"COMP_VALPREST_OS_ID", 1}, {"CONHECIMENTO_OS_ID", 700}, {"DESCRICAO", "FRETAMENTO"},
                               {"VALOR_COMP", "5000,00"}}};
    // An explicit empty array keeps the group present without rows, where a default value would be
    // null.
    c["CTeOSDuplicata"] = nlohmann::ordered_json::array();
    c["CTeOSInfDoc"] = {{{"INFDOC_OS_ID", 1}, {"CONHECIMENTO_OS_ID", 700}, {"NUMERO_DOC", "4455"}, {"SERIE_NF", "1"},
                         {"SUBSERIE_NF", "2"}, {"DATA_EMISSAO", "10/03/2024"}, {"VALOR_DOC", "150,00"}}};
    c["CTeOSInfPercurso"] = {{{"INFPERCURSO_OS_ID", 1}, {"CONHECIMENTO_OS_ID", 700}, {"ESTADOS_ID", 17},
                              {"UF_PERCURSO", "MG"}}};
    // The responsible party is an item id: 220 leads to the item whose legend is 4.
    c["CTeOSSeguro"] = {{{"SEGURO_OS_ID", 1}, {"CONHECIMENTO_OS_ID", 700}, {"RESP_SEGURO_ID", kRespEmitente},
                         {"NOME_SEGURADORA", "Seguradora Boa Viagem"}, {"APOLICE", "AP-778899"}}};
    c["CTeOSObsCont"] = {{{"OBSERVCONT_OS_ID", 1}, {"CONHECIMENTO_OS_ID", 700}, {"CAMPO", "Pedido"},
                          {"TEXTO", "PED-42"}}};
    c["CTeOSObsFisco"] = nlohmann::ordered_json::array();
    return c;
}

} // namespace trandor::client::teste
