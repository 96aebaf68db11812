// Fixed records for the MDF-e builders: the CT-e fixture's company, items and
// clock, the MDF-e items (issuer type, cargo type, unit, insurance
// responsible, ownership, wheels, body, form of payment, components), two
// vehicles and an insurer, and a saved manifest as the server takes it.
#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "client/mdfe_cteos/uFontesMDFe.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/cte/FontesTeste.h"
#include "tests/support/server/ServidorTeste.h"

namespace trandor::client::teste {

// Supplies the records that the MDF-e tests read through an in-memory data source or post to a
// server. Rows refer to each other by key: vehicle rows and the manifest carry an item's number
// from this enum, while the code and caption stand in the item row with that number.
// TFontesMDFeTeste loads items, vehicles and the insurer into datasets that its lookups position
// and return. MDFeTeste builds the request body and takes the company key as an argument, so
// NovaEmpresaTeste has to run first wherever the manifest goes to a server.
enum ItemMDFe : int {
    kEmitPrestador = 200, kEmitCargaPropria = 201, kEmitGlobalizado = 202, kEmitOutro = 203,
    kCargaGeral = 210, kCargaPerigosa = 211,
    kUnidKGMDFe = 220, kUnidTON = 221,
    kRespEmitente = 230, kRespTomador = 231,
    kPropria = 240, kTerceiro = 241,
    kRoda03 = 250, kRoda06 = 251,
    kCarr02 = 260, kCarr00 = 261,
    kPagPrazo = 270, kPagVista = 271,
    kCompPedagio = 280, kCompOutros = 281,
    kTipoProp1 = 290,
};

// Starts from the CT-e fixture's list and appends to it, so one dataset can serve both documents.
// A new item needs a number that neither list uses, otherwise two rows would share one
// ITEMSCOMBO_ID.
inline nlohmann::ordered_json ItemsMDFeTeste()
{
    // Codes repeat between groups: "01" is the code of both kUnidKGMDFe and kCompPedagio, so an
    // item is identified by its id and not by its code. For example kUnidTON gives id 221, code
    // "02" and caption "02 - TON".
    auto i = [](int id, const char* legenda, const char* caption) {
        return nlohmann::ordered_json{{"ITEMSCOMBO_ID", id}, {"CTE_LEGENDA", legenda}, {"CAPTION", caption}};
    };
    nlohmann::ordered_json a = ItemsTeste();
    // The last entry, kTipoProp1, differs from the rest: its code is empty and the "1" stands in
    // the caption.
    for (auto& j : {i(kEmitPrestador, "1", "1 - Prestador de serviço de transporte"),
                    i(kEmitCargaPropria, "2", "2 - Transportador de Carga Própria"),
                    i(kEmitGlobalizado, "3", "3 - CT-e Globalizado"), i(kEmitOutro, "9", "9 - Outro"),
                    i(kCargaGeral, "05", "05 - Carga Geral"),
                    i(kCargaPerigosa, "11", "11 - Perigosa (Carga Geral)"), i(kUnidKGMDFe, "01", "01 - KG"),
                    i(kUnidTON, "02", "02 - TON"), i(kRespEmitente, "1", "1 - Emitente do MDF-e"),
                    i(kRespTomador, "2", "2 - Responsável pela Contratação do Serviço de Transporte"),
                    i(kPropria, "P", "Próprio"), i(kTerceiro, "T", "Terceiro"), i(kRoda03, "03", "Cavalo Mecânico"),
                    i(kRoda06, "06", "Outros"), i(kCarr02, "02", "Fechada/Baú"), i(kCarr00, "00", "Não aplicável"),
                    i(kPagPrazo, "1", "1 - Pagamento à Prazo"), i(kPagVista, "0", "0 - Pagamento à Vista"),
                    i(kCompPedagio, "01", "01 - Vale Pedágio"), i(kCompOutros, "99", "99 – Outros"),
                    i(kTipoProp1, "", "1")})
        a.push_back(j);
    return a;
}

inline nlohmann::ordered_json VeiculosTeste()
{
    // The owner's fields are the same in each row, even for the vehicles marked kPropria, so
    // ITEMSCOMBO_TIPO_PROP_VEIC is what tells own and third-party vehicles apart. Numbers are
    // text, and the CPF keeps its punctuation.
    auto v = [](int id, const char* placa, int prop) {
        return nlohmann::ordered_json{{"VEICULOSASSOC_ID", id}, {"ID_INTERNO", id}, {"PLACA", placa},
                                      {"RENAVAM", "12345678901"}, {"TARA", "8000"}, {"CAPAC_KG", "20000"},
                                      {"CAPAC_M3", "60"}, {"ITEMSCOMBO_TIPO_RODA", kRoda03},
                                      {"ITEMSCOMBO_TIPO_CARR", kCarr02}, {"ESTADOS_LICEN", "SP"},
                                      {"ITEMSCOMBO_TIPO_PROP_VEIC", prop}, {"TIPO_PESSOA", "F"},
                                      {"CNPJ", ""}, {"CPF", "529.982.247-25"}, {"RNTRC", "87654321"},
                                      {"NOME", "José Agregado"}, {"INSC_ESTADUAL", "ISENTO"},
                                      {"ESTADOS_PROP", "MG"}, {"ITEMSCOMBO_TIPO_PROP", kTipoProp1}};
    };
    // MDFeTeste names 7 as the tractor and 8 as the trailer, so those keys must change together
    // with it. Vehicle 9 is the one owned by a third party, and that manifest does not use it.
    return nlohmann::ordered_json::array({v(7, "ABC1D23", kPropria), v(8, "DEF4G56", kPropria), v(9, "GHI7J89", kTerceiro)});
}

// One object serves as both the CT-e and the MDF-e source, which lets a test pass the same address
// for each of the two parameters of SetFontes.
class TFontesMDFeTeste : public TFontesTeste, public TFontesMDFe {
public:
    TFontesMDFeTeste()
    {
        // itens belongs to the base part, which is constructed before this body runs. It is
        // emptied first because ItemsMDFeTeste already contains the CT-e items.
        itens.clearFields();
        platform::dataset::fromJsonValue(itens, ItemsMDFeTeste());
        platform::dataset::fromJsonValue(veiculos, VeiculosTeste());
        // The extra pair of braces makes one object inside the array. Without it each name and
        // value pair would become an array element of its own.
        platform::dataset::fromJsonValue(
            seguradoras, nlohmann::ordered_json::array({{{"SEGURADORA_ID", 5},
                                                         {"CNPJ", "33.041.062/0001-09"},
                                                         {"NOME", "Seguradora Boa Viagem de Cargas e Transportes SA"},
                                                         {"APOLICE", "99887766"},
                                                         {"NUM_AVERBACAO", "000111"}}}));
    }
    // The result is the shared dataset placed on the row found, not a copy of the row. After
    // VeiculoAssoc(7) and then VeiculoAssoc(8) both pointers are equal and show vehicle 8, so read
    // the values of one vehicle before asking for the next.
    Dataset* VeiculoAssoc(int id) override { return acha(veiculos, "VEICULOSASSOC_ID", id); }
    Dataset* Seguradora(int id) override { return acha(seguradoras, "SEGURADORA_ID", id); }
    // Callers receive pointers to these members, so the fixture has to outlive whatever uses it.
    Dataset veiculos, seguradoras;

private:
    // Gives null when no row has the key, as for vehicle 6.
    static Dataset* acha(Dataset& ds, const char* chave, int id)
    {
        return ds.locate({chave}, {platform::dataset::Value(int64_t{id})}) ? &ds : nullptr;
    }
};

// A road manifest from São Paulo to Rio de Janeiro: one CT-e unloaded in Rio,
// the tractor 7 with the trailer 8, one driver, one insurance row and one
// payment on terms with a component and two instalments.
inline nlohmann::ordered_json MDFeTeste(int empresa, int motorista, const std::string& chaveCTe)
{
    using J = nlohmann::ordered_json;
    // The manifest goes in with key 0 and its child rows with negative keys, which differ within
    // one array: the instalments are -1 and -2. Amounts are text with a decimal comma and dates
    // are day/month/year. The totals agree and should be changed together: two instalments of
    // 450,00 make the contract's 900,00, which is also the component's value, and the single
    // document carries the full 25000,00 and 1200,5000 of the cargo.
    return J{{"MANIFESTO_ID", 0}, {"EMPRESAS_ID", empresa}, {"DATA_EMISSAO", "15/03/2024"},
             {"HORA_EMISSAO", "10:30:00"}, {"SERIE", "1"}, {"TIPO_EMIT", kEmitPrestador},
             {"TIPO_CARGA", kCargaGeral}, {"UF_CARGA", 20}, {"UF_DESCARGA", 19}, {"PROD_PRED", " ELETRONICOS "},
             {"UNID_CARGA", kUnidKGMDFe}, {"PESO_CARGA", "1200,5000"}, {"VALOR_CARGA", "25000,00"},
             {"RESPONSAVEL_SEGURO", kRespEmitente}, {"CARGA_CEP", "01001000"}, {"DESCARGA_CEP", "20010000"},
             {"MDFeInfMunicipiosC", J::array({{{"INFMUNICIPIOSC_ID", -1}, {"MUNICIPIOS_ID", 3830}}})},
             {"MDFeInfMunicipiosD",
              J::array({{{"INFMUNICIPIOSCD_ID", -1}, {"MUNICIPIOS_ID", 3243},
                         {"MDFeInfDoc", J::array({{{"INFDOCMANIFESTO_ID", -1}, {"CHAVE", chaveCTe},
                                                   {"VALOR_CARGA", "25000,00"}, {"PESO_CARGA", "1200,5000"}}})}}})},
             {"MDFeSeguro", J::array({{{"SEGUROMANIFESTO_ID", -1}, {"SEGURADORA_ID", 5}, {"APOLICE", "1234567890"},
                                       {"AVERBACAO", "AVB0000000000001"}}})},
             {"MDFeModRod",
              J::array({{{"MODALRODOVIARIOM_ID", -1}, {"VEICULOSASSOC_ID", 7}, {"CARRETA_PRIMARIA_ID", 8},
                         {"MDFeMotorista", J::array({{{"MODALROD_MOTORISTAM_ID", -1}, {"MOTORISTAS_ID", motorista}}})}}})},
             {"Pg_Oper_InfPag",
              J::array({{{"PG_OPER_INFPAG_ID", -1}, {"EMPRESAS_ID", empresa}, {"TIPO_PESSOA", "J"},
                         {"CNPJ", "11222333000181"}, {"NOME", "Contratante Ltda"}, {"IND_PAG", kPagPrazo},
                         {"CNPJ_IPEF", "11.444.777/0001-61"}, {"VAL_CONTRATO", "900,00"},
                         {"Pg_Oper_InfPrazo", J::array({{{"PG_OPER_INFPRAZO_ID", -1}, {"NUM_PARCELA", 1},
                                                         {"DATA_VENC", "15/04/2024"}, {"VAL_PARCELA", "450,00"}},
                                                        {{"PG_OPER_INFPRAZO_ID", -2}, {"NUM_PARCELA", 2},
                                                         {"DATA_VENC", "15/05/2024"}, {"VAL_PARCELA", "450,00"}}})},
                         {"Pg_Oper_Comp", J::array({{{"PG_OPER_COMP_ID", -1}, {"TIPO_COMP", kCompPedagio},
                                                     {"DESC_COMP", "Pedagio"}, {"VALOR_COMP", "900,00"}}})}}})}};
}

// One value of a query of the test on its own attachment (empty when no
// row), or a statement run when `ler` is false.
inline std::string SqlTeste(trandor::test::ServidorTeste& srv, const std::string& sql, bool ler = true)
{
    return srv.sql(sql, ler);
}

// The company of the tests on the server (the fixture's CNPJ); its key.
inline int NovaEmpresaTeste(trandor::test::ServidorTeste& srv)
{
    nlohmann::ordered_json corpo{{"NOME", "Transportes Trandor Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1}};
    auto r = srv.post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
    // A non-fatal check, because the ASSERT macros cannot be used in a function that returns a
    // value. r is tested before its status and body are read, since there may be no response.
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
    // The key is read back as the highest one in the table, which is the posted company's as long
    // as no other company is inserted in between.
    return std::stoi(SqlTeste(srv, "SELECT MAX(EMPRESAS_ID) FROM EMPRESAS"));
}

} // namespace trandor::client::teste
