// Company configuration, drivers, sellers and price tables over REST.
#include "ApoioCadastros.h"

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace trandor::test;
using platform::dataset::Value;
namespace fs = std::filesystem;

namespace {

// Runs four registers through their whole life over REST: insert, list, edit, refused access from
// another company, delete. Each test works in the company that SetUp creates, posts a form, reads
// the key back from the list or the database, and compares the server's answer with the stored
// row. The company configuration also holds passwords, so its test provokes refused writes and
// then lets semSegredos search the files the server left on disk. That search must come after
// those writes, because it also expects to find their trace in a log.
class Registros : public CadastrosTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }

    // Every file under the server's home but the databases holds none of the texts.
    static void semSegredos(const std::vector<std::string>& segredos)
    {
        // The two values guard against an empty success: a search through no files, or through
        // files without the log, would find no secret either.
        int lidos = 0;
        bool log = false;
        for (const auto& ent : fs::recursive_directory_iterator(srv_->home())) {
            if (!ent.is_regular_file())
                continue;
            // The extension is compared in lower case, so that .FDB is skipped too. The cast to
            // unsigned char is needed because tolower is undefined for negative values, which
            // accented bytes can be.
            std::string ext = ent.path().extension().string();
            for (auto& c : ext)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The databases hold the passwords as data, so a match there would be no leak.
            if (ext == ".fdb")
                continue;
            std::ifstream f(ent.path(), std::ios::binary);
            std::stringstream ss;
            ss << f.rdbuf();
            ++lidos;
            // The name of the update operation serves as evidence that the refused writes reached
            // a log. A caller that provoked no such failure would fail the check after the loop.
            log = log || ss.str().find("UpdateEmpresas_Config") != std::string::npos;
            for (const auto& s : segredos)
                EXPECT_EQ(ss.str().find(s), std::string::npos) << s << " in " << ent.path();
        }
        // The failures were logged (without the secrets).
        EXPECT_TRUE(log);
        EXPECT_GT(lidos, 2);
    }

    int64_t emp_ = 0;
};

TEST_F(Registros, CompanyConfigurationAnswersItsSecretsButNeverLogsThem)
{
    const std::string cfg = base("TfSMEmpresas_Config");
    // The export folder has blanks around it and backslashes on purpose: it is stored exactly so,
    // and only the listing changes it.
    Json corpo{{"EMPRESAS_ID", emp_}, {"SMTP_HOST", "smtp.exemplo.com.br"}, {"SMTP_PORT", 587},
               {"SMTP_PASS", "smtp-segredo-123"}, {"ATM_SENHA", "atm-segredo-456"},
               {"LOCAL_EXPORTAXML", "  C:\\XML\\Saida\\  "}, {"AMBIENTE_ID", itemCombo("Homologação", "CTe_AmbienteEmissao")},
               {"MSG_EMAIL", "Olá, segue o conhecimento em anexo."}, {"CERT_DATAVENC", "31/12/2027 23:59:58"},
               {"REQUER_TLS", "S"}};
    ASSERT_EQ(post(cfg + "Empresas_Config", corpo), 200);
    EXPECT_EQ(texto("SELECT LOCAL_EXPORTAXML FROM EMPRESAS_CONFIG WHERE EMPRESAS_ID = ?", {Value{emp_}}),
              "  C:\\XML\\Saida\\  ");

    // With the debug log on, the read leaves its statement's dump (only then).
    ::setenv("TRANDOR_SERVER_LOG_SQL", "1", 1);
    // The variable is set around this one request, so the dump read below belongs to it and the
    // later requests run without it.
    Json lista = get(cfg + "Empresas_Config/" + e());
    ::unsetenv("TRANDOR_SERVER_LOG_SQL");
    ASSERT_EQ(lista.size(), 1u);
    // On reading, the outer blanks are gone and the backslashes have become slashes.
    EXPECT_EQ(lista[0]["LOCAL_EXPORTAXML"], "C:/XML/Saida/");
    EXPECT_EQ(lista[0]["SMTP_PASS"], "smtp-segredo-123");
    EXPECT_EQ(lista[0]["ATM_SENHA"], "atm-segredo-456");
    EXPECT_EQ(lista[0]["SMTP_PORT"], 587);
    EXPECT_EQ(lista[0]["MSG_EMAIL"], "Olá, segue o conhecimento em anexo.");
    EXPECT_EQ(lista[0]["CERT_DATAVENC"], "31/12/2027 23:59:58");
    EXPECT_EQ(lista[0]["REQUER_TLS"], "S");
    // The caption is looked up from the AMBIENTE_ID that was posted; the form itself never sent
    // this text.
    EXPECT_EQ(lista[0]["AMBIENTE_TXT"], "Homologação");
    const int64_t id = lista[0]["EMPRESAS_CONFIG_ID"].get<int64_t>();

    // The read leaves the query's dump, with the company as its parameter.
    const fs::path temp = srv_->home() / "Temporários";
    std::ifstream txt(temp / "FDQueryEmpresas_Config_FDQueryEmpresas_Config.txt");
    ASSERT_TRUE(txt.good());
    std::stringstream ss;
    ss << txt.rdbuf();
    EXPECT_NE(ss.str().find("EMPRESAS_ID = " + e()), std::string::npos) << ss.str();
    EXPECT_TRUE(fs::exists(temp / "FDQueryEmpresas_Config_FDQueryEmpresas_Config.sql"));

    // A write the database refuses, carrying new secrets: an error, nothing logged.
    Json ruim{{"EMPRESAS_CONFIG_ID", id}, {"EMPRESAS_ID", emp_}, {"SMTP_PASS", "smtp-falhou-789"},
              {"ATM_SENHA", "atm-falhou-012"}, {"CERT_TIPO", std::string(80, 'A')}};
    EXPECT_EQ(put(cfg + "Empresas_Config/1", ruim), 400);
    // Without its key the same body serves as an insert, so both kinds of write are refused once.
    ruim.erase("EMPRESAS_CONFIG_ID");
    EXPECT_EQ(post(cfg + "Empresas_Config", ruim), 400);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM EMPRESAS_CONFIG WHERE EMPRESAS_ID = ?", {Value{emp_}}), 1);
    // The same for an operator's password.
    EXPECT_EQ(post(base("TfSMOperadores") + "Operadores",
                   Json{{"LOGIN", "X"}, {"SENHA", "op-falhou-345"}, {"SKIN", std::string(300, 'x')}}),
              400);
    // The first two were stored and also listed with the debug log on, the others were only part
    // of refused writes; both ways must leave the files free of them.
    semSegredos({"smtp-segredo-123", "atm-segredo-456", "smtp-falhou-789", "atm-falhou-012", "op-falhou-345"});

    // An edit of another company's row changes nothing; the company's own is edited.
    const int64_t outra = novaEmpresa();
    EXPECT_EQ(put(cfg + "Empresas_Config/1", Json{{"EMPRESAS_CONFIG_ID", id}, {"EMPRESAS_ID", outra},
                                                   {"SMTP_HOST", "invadido"}}),
              404);
    // Only the folder is sent. The host checked next must still be the first one, which proves two
    // things: the other company's edit did not get through, and a field missing from the form
    // keeps its value.
    EXPECT_EQ(put(cfg + "Empresas_Config/1", Json{{"EMPRESAS_CONFIG_ID", id}, {"EMPRESAS_ID", emp_},
                                                   {"LOCAL_EXPORTAXML", "D:\\Novo"}}),
              200);
    EXPECT_EQ(texto("SELECT SMTP_HOST FROM EMPRESAS_CONFIG WHERE EMPRESAS_CONFIG_ID = ?", {Value{id}}),
              "smtp.exemplo.com.br");
    EXPECT_EQ(texto("SELECT LOCAL_EXPORTAXML FROM EMPRESAS_CONFIG WHERE EMPRESAS_CONFIG_ID = ?", {Value{id}}),
              "D:\\Novo");

    EXPECT_EQ(del(cfg + "Empresas_Config/" + std::to_string(outra) + "/" + std::to_string(id)), 404);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM EMPRESAS_CONFIG WHERE EMPRESAS_CONFIG_ID = ?", {Value{id}}), 1);
    EXPECT_EQ(del(cfg + "Empresas_Config/" + e() + "/" + std::to_string(id)), 200);
    Json vazio = get(cfg + "Empresas_Config/" + e());
    // After the delete the list still has one element, a blank record with null fields, as for a
    // company that never had a configuration.
    ASSERT_EQ(vazio.size(), 1u);
    EXPECT_TRUE(vazio[0]["SMTP_PASS"].is_null());
}

TEST_F(Registros, CompanyConfigurationRefusesValuesOfTheWrongKind)
{
    const std::string cfg = base("TfSMEmpresas_Config");
    // The valid row that the refused writes below must leave alone; its password and AMBIENTE are
    // compared again at the end.
    ASSERT_EQ(post(cfg + "Empresas_Config", Json{{"EMPRESAS_ID", emp_}, {"SMTP_PASS", "segredo"}, {"AMBIENTE", 2},
                                                 {"SMTP_PORT", 587}, {"CERT_DATAVENC", "31/12/2027 23:59:58"}}),
              200);
    const int64_t id = inteiro("SELECT EMPRESAS_CONFIG_ID FROM EMPRESAS_CONFIG WHERE EMPRESAS_ID = ?", {Value{emp_}});
    struct Caso {
        const char* campo;
        Json valor;
    };
    // Each value has the wrong JSON type for its column or cannot be converted: 2147483648 is one
    // above the largest 32-bit integer, 1.5 is not whole, "12a" has a letter after its digits, and
    // 20271231 is a number where a date text is expected.
    const std::vector<Caso> ruins{
        {"SMTP_PASS", Json{{"a", 1}}},       {"SMTP_PASS", Json::array({"x"})}, {"SMTP_HOST", true},
        {"AMBIENTE", "abc"},                 {"AMBIENTE", 1.5},                 {"AMBIENTE", true},
        {"AMBIENTE", 2147483648LL},          {"AMBIENTE_ID", "12a"},            {"SMTP_PORT", Json{{"p", 587}}},
        {"CERT_DATAVENC", "amanhã"},         {"CERT_DATAVENC", 20271231},       {"REQUER_TLS", false},
    };
    for (const auto& c : ruins) {
        SCOPED_TRACE(std::string(c.campo) + " = " + c.valor.dump());
        // Every value is tried as an edit and as an insert, since a check made in just one of them
        // would let it in through the other.
        EXPECT_EQ(put(cfg + "Empresas_Config/1", Json{{"EMPRESAS_CONFIG_ID", id}, {"EMPRESAS_ID", emp_}, {c.campo, c.valor}}),
                  400);
        EXPECT_EQ(post(cfg + "Empresas_Config", Json{{"EMPRESAS_ID", emp_}, {c.campo, c.valor}}), 400);
    }
    // Twelve values were posted as inserts, and none of them left a row.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM EMPRESAS_CONFIG WHERE EMPRESAS_ID = ?", {Value{emp_}}), 1);
    EXPECT_EQ(texto("SELECT SMTP_PASS FROM EMPRESAS_CONFIG WHERE EMPRESAS_CONFIG_ID = ?", {Value{id}}), "segredo");
    EXPECT_EQ(inteiro("SELECT AMBIENTE FROM EMPRESAS_CONFIG WHERE EMPRESAS_CONFIG_ID = ?", {Value{id}}), 2);

    // Values of the right kind in their other forms: a number as text, the
    // Brazilian date, and no value at all.
    EXPECT_EQ(put(cfg + "Empresas_Config/1", Json{{"EMPRESAS_CONFIG_ID", id}, {"EMPRESAS_ID", emp_},
                                                   {"SMTP_PORT", " 465 "}, {"AMBIENTE", "1"},
                                                   {"CERT_DATAVENC", "01/02/2028"}, {"SMTP_HOST", ""},
                                                   {"AMBIENTE_ID", nullptr}}),
              200);
    // The blanks around the number were dropped before it was converted.
    EXPECT_EQ(inteiro("SELECT SMTP_PORT FROM EMPRESAS_CONFIG WHERE EMPRESAS_CONFIG_ID = ?", {Value{id}}), 465);
    EXPECT_EQ(inteiro("SELECT AMBIENTE FROM EMPRESAS_CONFIG WHERE EMPRESAS_CONFIG_ID = ?", {Value{id}}), 1);
}

TEST_F(Registros, DriversNestTheirAddressesAndAreAllListed)
{
    const std::string mot = base("TfSMMotoristas");
    Json corpo{{"MOTORISTAS_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME", "Motorista Um"}, {"CPF", "12345678909"},
               {"CNH_VAL", "31/12/2030"}, {"PERC_COMISSAO", 2.5},
               {"Enderecos", Json::array({endereco("Rua do Motorista", principal()),
                                          endereco("Rua Dois", itemCombo("Residência", "Tipo_Endereco"))})}};
    ASSERT_EQ(post(mot + "Motoristas", corpo), 200);
    // A copy of the first driver with another name and CPF, whose only address is not of the
    // principal type.
    Json sem = corpo;
    sem["NOME"] = "Motorista Sem Principal";
    sem["CPF"] = "52998224725";
    sem["Enderecos"] = Json::array({endereco("Rua Tres", itemCombo("Trabalho", "Tipo_Endereco"))});
    ASSERT_EQ(post(mot + "Motoristas", sem), 200);
    const int64_t um = inteiro("SELECT MOTORISTAS_ID FROM MOTORISTAS WHERE NOME = 'Motorista Um'");
    const int64_t dois = inteiro("SELECT MOTORISTAS_ID FROM MOTORISTAS WHERE NOME = 'Motorista Sem Principal'");

    // Every driver is listed once; one without a principal address has the address columns empty.
    Json lista = get(mot + "Motoristas/" + e());
    // The address columns come from the principal address. If the list demanded one, the second
    // driver would vanish; if it took every address, the first would appear twice.
    ASSERT_EQ(lista.size(), 2u) << lista.dump();
    // The order of the list is not part of what is tested, so the two are put into a known order
    // before the comparisons.
    if (lista[0]["MOTORISTAS_ID"] != um)
        std::swap(lista[0], lista[1]);
    EXPECT_EQ(lista[0]["MOTORISTAS_ID"], um);
    EXPECT_EQ(lista[1]["MOTORISTAS_ID"], dois);
    // The flat address columns are empty, yet the address itself is still there in the nested
    // list.
    EXPECT_TRUE(lista[1]["E_LOGRADOURO"].is_null());
    EXPECT_EQ(lista[1]["Enderecos"].size(), 1u);
    EXPECT_EQ(lista[0]["CNH_VAL"], "31/12/2030");
    EXPECT_EQ(lista[0]["PERC_COMISSAO"], 2.5);
    EXPECT_EQ(lista[0]["STATUS_D"], "Sim");
    EXPECT_EQ(lista[0]["E_LOGRADOURO"], "Rua do Motorista");
    ASSERT_EQ(lista[0]["Enderecos"].size(), 2u);
    for (const auto& en : lista[0]["Enderecos"])
        EXPECT_EQ(en["MOTORISTAS_ID"], um);

    EXPECT_EQ(del(mot + "Motoristas/" + e() + "/" + std::to_string(dois)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOTORISTAS WHERE MOTORISTAS_ID = ?", {Value{dois}}), 0);
    EXPECT_EQ(del(mot + "Motoristas/" + e() + "/" + std::to_string(um)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOTORISTAS WHERE MOTORISTAS_ID = ?", {Value{um}}), 0);
    // The driver was deleted without naming its addresses, and both went with it.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE MOTORISTAS_ID = ?", {Value{um}}), 0);

    // AbreDataSet of a company with no drivers answers true.
    EXPECT_EQ(get(mot + "AbreDataSet/" + std::to_string(novaEmpresa())), Json::parse(R"({"result":[true]})"));
}

TEST_F(Registros, SellersWithAddressesInsertedEditedAndDeleted)
{
    const std::string ven = base("TfSMVendedores");
    // Both addresses are principal, which makes the list choose one.
    Json corpo{{"VENDEDOR_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME", "Vendedor"}, {"STATUS", "S"},
               {"Enderecos", Json::array({endereco("Rua V1", principal()), endereco("Rua V2", principal())})}};
    ASSERT_EQ(post(ven + "Vendedores", corpo), 200);
    const int64_t id = inteiro("SELECT MAX(VENDEDOR_ID) FROM VENDEDOR WHERE EMPRESAS_ID = ?", {Value{emp_}});
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE VENDEDOR_ID = ?", {Value{id}}), 2);

    Json lista = get(ven + "Vendedores/" + e());
    ASSERT_EQ(lista.size(), 1u);   // two principal addresses: listed once, with the first
    EXPECT_EQ(lista[0]["E_LOGRADOURO"], "Rua V1");
    // The field is absent here, not null; the drivers' list does have it.
    EXPECT_FALSE(lista[0].contains("STATUS_D"));
    EXPECT_EQ(lista[0]["Enderecos"].size(), 2u);

    ASSERT_EQ(put(ven + "Vendedores/1", Json{{"VENDEDOR_ID", id}, {"EMPRESAS_ID", emp_}, {"EMAIL", "v@x.com"}}),
              200);
    EXPECT_EQ(texto("SELECT EMAIL FROM VENDEDOR WHERE VENDEDOR_ID = ?", {Value{id}}), "v@x.com");
    // The edit sent no "Enderecos", and that leaves the stored addresses as they are instead of
    // removing them.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE VENDEDOR_ID = ?", {Value{id}}), 2);

    const int64_t end = inteiro("SELECT MIN(ENDERECO_ID) FROM ENDERECO WHERE VENDEDOR_ID = ?", {Value{id}});
    // The address goes only with the seller's company and the seller named.
    const std::string en = std::to_string(end), v = std::to_string(id);
    // Three refusals. Without company and seller the answer is 400; with the right seller but
    // another company it is 404; a seller of 0 counts as not given and is 400 again.
    for (auto [args, status] : {std::pair<std::string, int>{en, 400}, {en + "/" + std::to_string(novaEmpresa()) + "/" + v, 404},
                                {en + "/" + e() + "/0", 400}})
        EXPECT_EQ(getStatus(ven + "CancelEnderecos/" + args), status) << args;
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE VENDEDOR_ID = ?", {Value{id}}), 2);
    // The complete form answers a JSON null, and the count after it drops from two to one.
    EXPECT_TRUE(get(ven + "CancelEnderecos/" + en + "/" + e() + "/" + v).is_null());
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE VENDEDOR_ID = ?", {Value{id}}), 1);
    EXPECT_EQ(del(ven + "Vendedores/" + e() + "/" + std::to_string(id)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM VENDEDOR WHERE VENDEDOR_ID = ?", {Value{id}}), 0);
    // The one address that was left went together with its seller.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE VENDEDOR_ID = ?", {Value{id}}), 0);
}

TEST_F(Registros, PriceTablesListCaptionsAndStayWithinTheirCompany)
{
    const std::string pre = base("TfSMPrecos");
    // Any existing item will do, since only the presence of a caption is checked and not its text.
    const int64_t carga = inteiro("SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO IS NOT NULL");
    // The weight rate is sent as text with a decimal comma and must come back as the number
    // 1234.56. TIPO_CARGA carries a key meant to match no item, and NUM_EIXOS is not sent at all.
    Json corpo{{"PRECOS_ID", 0}, {"EMPRESAS_ID", emp_}, {"DESCRICAO", "Tabela A"}, {"FRETE_PESO", "1234,56"},
               {"DESP_ADICIONAL", 6.5432}, {"PERC_GRIS", 0.3}, {"CATEGORIA_TRANSP", carga}, {"TIPO_CARGA", 999999}};
    ASSERT_EQ(post(pre + "Precos", corpo), 200);
    Json lista = get(pre + "Precos/" + e());
    ASSERT_EQ(lista.size(), 1u);
    const int64_t id = lista[0]["PRECOS_ID"].get<int64_t>();
    // the rates per kilogram and per kilometre are decimals with four places, as JSON numbers
    EXPECT_EQ(lista[0]["FRETE_PESO"], 1234.56);
    EXPECT_EQ(lista[0]["DESP_ADICIONAL"], 6.5432);
    EXPECT_EQ(lista[0]["PERC_GRIS"], 0.3);
    EXPECT_TRUE(lista[0]["CATEGORIA_TRANSP_TXT"].is_string());
    // A key without an item and a field without a value both give a null caption, and neither
    // drops the price table from the list.
    EXPECT_TRUE(lista[0]["TIPO_CARGA_TXT"].is_null());
    EXPECT_TRUE(lista[0]["NUM_EIXOS_TXT"].is_null());

    const int64_t outra = novaEmpresa();
    EXPECT_EQ(put(pre + "Precos/1", Json{{"PRECOS_ID", id}, {"EMPRESAS_ID", outra}, {"DESCRICAO", "Invadida"}}), 404);
    EXPECT_EQ(texto("SELECT DESCRICAO FROM PRECOS WHERE PRECOS_ID = ?", {Value{id}}), "Tabela A");
    // The decimal comma is accepted in an edit as well: "99,90" is listed as 99.9.
    EXPECT_EQ(put(pre + "Precos/1", Json{{"PRECOS_ID", id}, {"EMPRESAS_ID", emp_}, {"FRETE_PESO", "99,90"}}), 200);
    EXPECT_EQ(get(pre + "Precos/" + e())[0]["FRETE_PESO"], 99.9);

    EXPECT_EQ(del(pre + "Precos/" + std::to_string(outra) + "/" + std::to_string(id)), 404);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PRECOS WHERE PRECOS_ID = ?", {Value{id}}), 1);
    EXPECT_EQ(del(pre + "Precos/" + e() + "/" + std::to_string(id)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PRECOS WHERE PRECOS_ID = ?", {Value{id}}), 0);

    // A body of JSON null has nothing to save and is answered with 204, not with an error.
    EXPECT_EQ(post(pre + "Precos", nullptr), 204);
    EXPECT_EQ(put(pre + "Precos/1", nullptr), 204);
}

} // namespace
