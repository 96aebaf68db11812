// Fixed records for the CT-e builders: the selected company, the parties,
// the operation nature, the items-combo items and the tax situations, as
// the server answers them (field names and "0,00" money texts), and one
// saved road CT-e with its detail groups as CTe_Detalhes nests them.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "client/cte/uDmCTe.h"
#include "client/cte/uFontesCTe.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client::teste {

using platform::dataset::Dataset;

// Items-combo ids of the fixture.
enum ItemTeste : int {
    // The ids must be unique across all the groups, because ItemCombo looks up by ITEMSCOMBO_ID
    // alone. They are not the codes of the items: kFinCodigo7 is id 5, and its legend in
    // ItemsTeste is "7".
    kFinNormal = 1, kFinComplemento = 2, kFinAnulacao = 3, kFinSubstituto = 4, kFinCodigo7 = 5,
    // Ids 11 to 13 are taken too: ItemsTeste writes them as plain numbers for the takers between
    // these two.
    kTomaRemetente = 10, kTomaOutros = 14,
    kServNormal = 20, kServIntermediario = 23,
    kPagoItem = 30, kGlobalNao = 40, kUnidKG = 50, kDataSem = 60, kHoraSem = 70, kRegNormal = 80,
    kAmbProducao = 100, kAmbHomologacao = 101,
};

// CTE_LEGENDA does not identify a row on its own: "0" is the legend of the normal finality, the
// sender as taker, the normal service and others. A new constant in ItemTeste needs a row here, or
// ItemCombo returns null for it.
inline nlohmann::ordered_json ItemsTeste()
{
    auto i = [](int id, const char* legenda, const char* caption) {
        return nlohmann::ordered_json{{"ITEMSCOMBO_ID", id}, {"CTE_LEGENDA", legenda}, {"CAPTION", caption}};
    };
    // Legends are text and stay as written: "01" keeps its leading zero, and kGlobalNao has the
    // word "Não" where other rows have a digit.
    return nlohmann::ordered_json::array(
        {i(kFinNormal, "0", "CT-e Normal"), i(kFinComplemento, "1", "CT-e de complemento de valores"),
         i(kFinAnulacao, "2", "CT-e de anulação"), i(kFinSubstituto, "3", "CT-e substituto"),
         i(kFinCodigo7, "7", "Outra"), i(kTomaRemetente, "0", "Remetente"), i(11, "1", "Expedidor"),
         i(12, "2", "Recebedor"), i(13, "3", "Destinatário"),
         i(kTomaOutros, "4", "Outros (informar os dados cadastrais do tomador do serviço)"),
         i(kServNormal, "0", "Normal"), i(kServIntermediario, "3", "Serviço Vinculado a Multimodal"),
         i(kPagoItem, "0", "Pago"), i(kGlobalNao, "Não", "Não"), i(kUnidKG, "01", "KG"),
         i(kDataSem, "0", "Sem data definida"), i(kHoraSem, "0", "Sem hora definida"),
         i(kRegNormal, "3", "Regime Normal"), i(kAmbProducao, "1", "Produção"),
         i(kAmbHomologacao, "2", "Homologação")});
}

// EMPRESAS_ID has to stay 1, the id that Empresa() looks up, and REG_TRIBUTARIO_ID must name a row
// of ItemsTeste. CNPJ, CEP and telephone carry their punctuation here, while the clients' CNPJ and
// CPF are bare digits, so both forms are in the fixture.
inline nlohmann::ordered_json EmpresaTeste()
{
    return nlohmann::ordered_json::array({{{"EMPRESAS_ID", 1},
                                           {"CNPJ", "12.345.678/0001-95"},
                                           {"INSCESTADUAL", "111222333444"},
                                           {"NOME", "Transportes Trandor Ltda"},
                                           {"NOMEFANTASIA", "Trandor Logística"},
                                           {"E_LOGRADOURO", "Rua São Bento"},
                                           {"E_NUMERO", "100"},
                                           {"E_COMPLEMENTO", "Sala 1"},
                                           {"E_BAIRRO", "Centro"},
                                           {"E_CEP", "01011-000"},
                                           {"FONE", "(11) 3333-4444"},
                                           {"E_COD_MUNICIPIO", "3550308"},
                                           {"E_NOME_MUNICIPIO", "São Paulo"},
                                           {"E_UF", "SP"},
                                           {"E_COD_UF", "35"},
                                           {"REG_TRIBUTARIO_ID", kRegNormal},
                                           {"RNTRC", "12345678"},
                                           {"SITE", "www.trandor.com.br"}}});
}

// The four rows differ where it matters: 101 is a company with "ISENTO" as state registration, 102
// a person with a CPF and no registration, 103 a foreign company without municipality code or UF,
// and 104 a company whose registration is a single blank. The e-mail has a blank on each side in
// all of them.
inline nlohmann::ordered_json ClientesTeste()
{
    auto c = [](int id, const char* tipo, const char* doc, const char* ie, const char* nome, const char* pais,
                const char* codMun, const char* mun, const char* uf) {
        // CNPJ and CPF both start empty, so each row has both columns whichever one is filled. The
        // country code is wrapped in std::string because comparing two char pointers would compare
        // addresses. A code other than "1058" is named "Argentina", so a client from a third
        // country needs a change here.
        nlohmann::ordered_json j{{"CLIENTES_ID", id}, {"TIPO_PESSOA", tipo}, {"CNPJ", ""}, {"CPF", ""},
                                 {"INSCESTADUAL", ie}, {"NOME", nome}, {"NOMEFANTASIA", nome},
                                 {"FONE", "(21) 2222-3333"}, {"EMAIL", " cliente@example.com "},
                                 {"E_LOGRADOURO", "Avenida Atlântica"}, {"E_NUMERO", "500"},
                                 {"E_COMPLEMENTO", ""}, {"E_BAIRRO", "Copacabana"}, {"E_CEP", "22010-000"},
                                 {"E_COD_PAIS", pais}, {"E_NOME_PAIS", std::string(pais) == "1058" ? "Brasil" : "Argentina"},
                                 {"E_COD_MUNICIPIO", codMun}, {"E_NOME_MUNICIPIO", mun}, {"E_UF", uf}};
        // Type "J" puts the number in CNPJ, and another type puts it in CPF. For 102 the CPF
        // becomes "52998224725" and the CNPJ stays empty. The key already exists, so the column
        // order does not change.
        j[std::string(tipo) == "J" ? "CNPJ" : "CPF"] = doc;
        return j;
    };
    return nlohmann::ordered_json::array(
        {c(101, "J", "11444777000161", "ISENTO", "Remetente Indústria Ltda", "1058", "3509502", "Campinas", "SP"),
         c(102, "F", "52998224725", "", "José da Silva", "1058", "3304557", "Rio de Janeiro", "RJ"),
         c(103, "J", "99999999000191", "", "Importadora Austral SA", "1600", "", "Buenos Aires", ""),
         c(104, "J", "11222333000181", " ", "Tomador Serviços Ltda", "1058", "3304557", "Rio de Janeiro", "RJ")});
}

// Ids follow the order of the list: "00" is 1, "20" is 2, up to "SN" 7 and "90" 8. CTeTeste refers
// to "00" by ST_ID 1, so a new code belongs at the end; one put in the middle would shift the ids
// after it.
inline nlohmann::ordered_json SitTributariaTeste()
{
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    int id = 1;
    for (const char* c : {"00", "20", "40", "60", "90A", "90B", "SN", "90"})
        a.push_back({{"ST_ID", id++}, {"CODIGO", c}});
    return a;
}

// The saved road CT-e 500: sender 101, recipient 102, taker the sender,
// CST 00, one quantity, one NF-e, the road modal and an invoice of three duplicates.
inline nlohmann::ordered_json CTeTeste(const std::string& chaveNFe1, const std::string& chaveNFe2)
{
    // The ids must exist in the other tables: 101 and 102 in the clients, 7 in the operation
    // nature, 1 in the tax situations. A 0 means none, as for the dispatcher and the receiver;
    // CLI_TOMADOR_ID is 0 as well, the taker being given by its type. The amounts agree: 1500,00
    // at 12,00 % is 180,00. PERC_RED_BC holds 20,00 but is not applied to that value; with it the
    // tax would be 144,00.
    nlohmann::ordered_json c{
        {"CONHECIMENTO_ID", 500}, {"EMP_EMITENTE_ID", 1}, {"SERIE", "1"}, {"NUMERO", 123},
        {"DATA_EMISS", "15/03/2024"}, {"HORA_EMISS", "10:30:00"}, {"NATOP_ID", 7}, {"FINALIDADE_ID", kFinNormal},
        {"IND_CTE_GLOBALIZADO_ID", kGlobalNao}, {"ITEMSCOMBO_ID_TIPO_SERVICO", kServNormal},
        {"ITEMSCOMBO_ID_TIPO_TOMADOR", kTomaRemetente}, {"MUNICIPIOS_ID_ORIGEM", 0},
        {"MUNICIPIOS_ID_DESTINO", 9}, {"COD_MUNICIPIO_DEST", "3304557"}, {"NOME_MUNICIPIO_DEST", "Rio de Janeiro"},
        {"UF_DEST_UF", "RJ"}, {"NOME_MUNICIPIO_ORIG", "Campinas"}, {"IND_LOC_DIF_REMET", "N"},
        {"IND_LOC_DIF_DESTIN", "N"}, {"CLI_REMETENTE_ID", 101}, {"CLI_EXPEDIDOR_ID", 0}, {"CLI_RECEBEDOR_ID", 0},
        {"CLI_DESTINATARIO_ID", 102}, {"CLI_TOMADOR_ID", 0}, {"VAL_TOTPREST", "1500,00"},
        {"VAL_RECEB", "1500,00"}, {"ST_ID", 1}, {"VAL_BASE_CALC_ICMS", "1500,00"},
        {"PERC_ALIQUOTA_ICMS", "12,00"}, {"VAL_ICMS", "180,00"}, {"PERC_RED_BC", "20,00"}, {"VAL_CRED", "0,00"},
        {"VAL_TOTTRIB", "0,00"}, {"INF_ADFISCO", "  "}, {"PROD_PRED", "ELETRONICOS"},
        {"OUT_CARAC_PROD", "CAIXAS"}, {"VAL_CARGA", "25000,00"}, {"CARAC_TRANS", "CARGA FRAGIL"},
        {"CARAC_SERV", ""}, {"ITEMSCOMBO_ID_TIPO_DATA_ENT", kDataSem}, {"ITEMSCOMBO_ID_TIPO_HORA_ENT", kHoraSem},
        {"OBSERV_GERAL", " Entregar no horário comercial "}};
    // The outermost braces make a list of one row. With one pair fewer the library would build a
    // single object instead of a list.
    c["CTeQuantCarga"] = {{{"QUANTCAR_ID", 1}, {"CONHECIMENTO_ID", 500}, {"ITEMSCOMBO_ID_UNI_MEDIDA", kUnidKG},
                           {"TIP_MEDIDA", "PESO BRUTO"}, {"QUANTIDADE", "1200,5000"}}};
    // The two rows differ in the delivery date: the first has one and the second is null, which is
    // not the same as the empty text in PIN_SUFRAMA.
    c["CTeInfDocNFe"] = {{{"INFDOC_NFE_ID", 1}, {"CONHECIMENTO_ID", 500}, {"CHAVE_ACESSO", chaveNFe1},
                          {"PIN_SUFRAMA", ""}, {"DATA_PREV_ENT", "17/03/2024"}},
                         {{"INFDOC_NFE_ID", 2}, {"CONHECIMENTO_ID", 500}, {"CHAVE_ACESSO", chaveNFe2},
                          {"PIN_SUFRAMA", ""}, {"DATA_PREV_ENT", nullptr}}};
    // The single component equals VAL_TOTPREST, so a test that changes one should change the
    // other.
    c["CTeCompValPrest"] = {{{"COMP_VALPREST_ID", 1}, {"CONHECIMENTO_ID", 500}, {"DESCRICAO", "FRETE PESO"},
                             {"VALOR_COMP", "1500,00"}}};
    c["CTeModalRodoviario"] = {{{"MODALRODOVIARIO_ID", 9}, {"CONHECIMENTO_ID", 500}}};
    // The duplicates sit inside their invoice row, one level deeper than the other groups, and
    // repeat its FATURA_ID 3. Three of 500,00 add up to the 1500,00 of VAL_RECEB.
    c["CteFat"] = {{{"FATURA_ID", 3}, {"CONHECIMENTO_ID", 500}, {"ITEMSCOMBO_ID_FORMA_PGTO", kPagoItem},
                    {"CteFatDup", {{{"DUPLICATA_ID", 1}, {"FATURA_ID", 3}, {"NUM_DUPLICATA", "123-1"},
                                    {"DATA_VENC", "15/04/2024"}, {"VALOR", "500,00"}},
                                   {{"DUPLICATA_ID", 2}, {"FATURA_ID", 3}, {"NUM_DUPLICATA", "123-2"},
                                    {"DATA_VENC", "15/05/2024"}, {"VALOR", "500,00"}},
                                   {{"DUPLICATA_ID", 3}, {"FATURA_ID", 3}, {"NUM_DUPLICATA", "123-3"},
                                    {"DATA_VENC", "15/06/2024"}, {"VALOR", "500,00"}}}}}};
    return c;
}

// The component's settings of the tests: the test company certificate and
// the test CA as the authority's.
inline bool ConfigFiscalTeste(TConfigFiscCTe& c)
{
    // Static, so the certificate is made on the first call and later calls in the same run reuse
    // it. It comes from the same pki as the CA set below, which is what lets the one be checked
    // against the other.
    static auto cert = cte_teste::Assinador().pki.makeClient();
    c.ArquivoPFX = cert.pfx;
    c.SenhaPFX = cert.password;
    c.ArquivoCA = cte_teste::Assinador().pki.caPem();
    return true;
}

// Answers the builders from tables in memory, with no server. The pointers returned belong to this
// object and last only as long as it does.
class TFontesTeste : public TFontesCTe {
public:
    TFontesTeste()
    {
        // Each instance loads its own copy of the tables, so a row changed by one test does not
        // reach another.
        carrega(empresa, EmpresaTeste());
        carrega(clientes, ClientesTeste());
        carrega(itens, ItemsTeste());
        carrega(sit, SitTributariaTeste());
        // NATOP_ID 7 is the one CTeTeste carries; another id makes NaturezaOperacao return null.
        carrega(natureza, nlohmann::ordered_json::array(
                              {{{"NATOP_ID", 7},
                                {"CFOP", "5353"},
                                {"ROTULO", "Prestação de serviço de transporte a estabelecimento comercial - "
                                           "operação dentro do estado"}}}));
    }
    Dataset* Empresa() override { return semEmpresa ? nullptr : acha(empresa, "EMPRESAS_ID", 1); }
    std::optional<std::string> AmbienteConfigurado() override { return ambiente; }
    Dataset* Cliente(int id) override { return acha(clientes, "CLIENTES_ID", id); }
    Dataset* NaturezaOperacao(int id) override { return acha(natureza, "NATOP_ID", id); }
    Dataset* ItemCombo(int id) override { return acha(itens, "ITEMSCOMBO_ID", id); }
    Dataset* SitTributaria(int id) override { return acha(sit, "ST_ID", id); }
    std::optional<std::string> NomeOperador() override { return std::string("Operador de Teste"); }
    // Ignores which client and document are asked about: the flag gives one answer for all.
    bool TomadorFoiAlterado(int, const std::string&) override { return tomadorAlterado; }
    // A fixed code and a fixed clock keep what is built from them the same on each run. The clock
    // reads 11:45 on the day of CTeTeste, whose own time is 10:30, so a result shows which of the
    // two was used.
    int CodigoNumerico() override { return 30317453; }
    trandor::DateTime Agora() override { return trandor::DateTime::fromBr("15/03/2024 11:45:00"); }
    std::optional<TConfigEmail> ConfigEmail() override { return email; }

    std::optional<std::string> ambiente;   // nullopt: no configuration row
    // The switches are public and read at each call, so a test may set them after construction,
    // even between two look-ups.
    bool semEmpresa = false;
    bool tomadorAlterado = false;
    std::optional<TConfigEmail> email;   // nullopt: the company has no e-mail settings
    // Public too, so a test can alter a loaded row before building a document from it.
    Dataset empresa, clientes, itens, sit, natureza;

private:
    static void carrega(Dataset& ds, const nlohmann::ordered_json& j) { platform::dataset::fromJsonValue(ds, j); }
    // Moves the table to the row found and returns the table itself, not a copy of the row. After
    // Cliente(101) and then Cliente(102), both pointers are the same table, now on 102, so read
    // what is needed from one record before asking for the next in that table.
    static Dataset* acha(Dataset& ds, const char* chave, int id)
    {
        // An id without a row gives null. That includes 0, which CTeTeste uses for the parties it
        // does not have. The id is widened to int64_t to build the Value it is searched by.
        return ds.locate({chave}, {platform::dataset::Value(int64_t{id})}) ? &ds : nullptr;
    }
};

} // namespace trandor::client::teste
