/*
 * Drives the address form's postal-code button and the country, state and city group against
 * in-memory region tables and small HTTP servers on this machine. A click sends the typed code to
 * the address given to SetServico; the reply's state and city are then looked up in the region
 * tables, so those must be filled before the first click. Both the tables and the service address
 * outlive a single test, which is why the tests that set the address clear it again at the end.
 * Dialogs are collected by DialogosTeste, so a test can check which notices and errors came up.
 */
#include "tests/support/ServidorLocal.h"
#include "tests/support/PortaMorta.h"
#include "client/shell/uTrataErros.h"
#include "client/framework/MascaraEdicao.h"
#include "client/framework/uFrEnderecos.h"
#include "client/framework/uPaises_UF_Cidades.h"
#include "tests/client/framework/DialogosTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

using namespace trandor;
using namespace trandor::client;
namespace pd = platform::dataset;

namespace {

// The region tables as the login would have loaded them.
void carregaRegioes()
{
    // The tables are shared by the tests, so each one is cleared of its fields before they are
    // declared again and the rows are appended.
    auto& dm = DmPaises_UF_Cidades();
    auto& p = *dm.FDMemTablePaises;
    p.clearFields();
    p.addField({"PAISES_ID", pd::FieldKind::Integer});
    p.addField({"COD_PAIS", pd::FieldKind::String});
    p.addField({"NOME_PAIS", pd::FieldKind::String});
    p.open();
    p.appendRow({int64_t{1}, std::string("0132"), std::string("AFEGANISTAO")});
    p.appendRow({int64_t{30}, std::string("1058"), std::string("BRASIL")});
    auto& u = *dm.FDMemTableUF;
    u.clearFields();
    // Only the key is an integer; the federal code stays text, like the country and municipality
    // codes.
    for (const char* c : {"estados_id", "uf", "nome_uf", "cod_uf"}) u.addField({c, std::string(c) == "estados_id" ? pd::FieldKind::Integer : pd::FieldKind::String});
    u.open();
    u.appendRow({int64_t{25}, std::string("SP"), std::string("SÃO PAULO"), std::string("35")});
    u.appendRow({int64_t{19}, std::string("RJ"), std::string("RIO DE JANEIRO"), std::string("33")});
    // The foreign-country test depends on this row and on municipality 900, which points to it by
    // id 28.
    u.appendRow({int64_t{28}, std::string("EX"), std::string("EXTERIOR"), std::string("99")});
    auto& c = *dm.FDMemTableCidades;
    c.clearFields();
    c.addField({"municipios_id", pd::FieldKind::Integer});
    c.addField({"nome_municipio", pd::FieldKind::String});
    c.addField({"cod_municipio", pd::FieldKind::String});
    c.addField({"ESTADOS_ID", pd::FieldKind::Integer});
    c.open();
    // The last column is the estados_id of the state above: 25 gives São Paulo two municipalities,
    // while 19 and 28 have one each.
    c.appendRow({int64_t{100}, std::string("SÃO PAULO"), std::string("3550308"), int64_t{25}});
    c.appendRow({int64_t{101}, std::string("CAMPINAS"), std::string("3509502"), int64_t{25}});
    c.appendRow({int64_t{200}, std::string("RIO DE JANEIRO"), std::string("3304557"), int64_t{19}});
    c.appendRow({int64_t{900}, std::string("EXTERIOR"), std::string("9999999"), int64_t{28}});
}

// The postal-code service: answers two codes, counts the requests.
class StubCEP {
public:
    StubCEP()
    {
        // The handler captures this and runs while the test thread is busy elsewhere, so the stub
        // must stay in place for as long as the server runs. The two known replies differ on
        // purpose: one has a street type, the other an empty type and blanks around the district.
        srv_.Get("/web_cep.php", [this](const httplib::Request& rq, httplib::Response& rs) {
            ++pedidos;
            chave = rq.get_param_value("auth");
            std::string cep = rq.get_param_value("cep");
            if (cep == "01001000")
                rs.set_content(R"({"resultado":"1","uf":"SP","cidade":"São Paulo","bairro":"Sé",)"
                               R"("tipo_logradouro":"Praça","logradouro":"da Sé"})",
                               "application/json");
            else if (cep == "13010000")
                rs.set_content(R"({"resultado":"1","uf":"SP","cidade":"Campinas","bairro":" Centro ",)"
                               R"("tipo_logradouro":"","logradouro":"rua Barão de Jaguara"})",
                               "application/json");
            else
                rs.set_content(R"({"resultado":"0","resultado_txt":"cep não encontrado"})", "application/json");
        });
        // The port is known only once the server has started, so the address can be set only after
        // this.
        porta = srv_.Inicia();
        TManipulaCEP::SetServico("http://127.0.0.1:" + std::to_string(porta) + "/web_cep.php",
                                 "chave-de-teste-31-caracteres-xx");
    }
    ~StubCEP()
    {
        // The server stops before the shared address is cleared, so no handler is still writing to
        // the members when they go away.
        srv_.Para();
        TManipulaCEP::SetServico("", "");
    }
    // Atomic because the server's thread increments it and the test's thread reads it.
    std::atomic<int> pedidos{0};
    std::string chave;
    int porta = 0;

private:
    // Declared last, so it is destroyed first, while the counter and the key its handler writes to
    // still exist.
    trandor::test::ServidorLocal srv_;
};

} // namespace

TEST(ManipulaCEP, PreencheOEnderecoPeloCodigo)
{
    client::test::DialogosTeste dialogos;
    carregaRegioes();
    StubCEP stub;
    TfFrEnderecos fr;
    auto* reg = fr.FrRegional;

    // An empty code asks nothing.
    fr.BtProcuraCEP->click();
    EXPECT_EQ(stub.pedidos, 0);

    fr.edCEP->setText("01001000");
    EXPECT_EQ(fr.edCEP->EditMask(), std::string(kMascaraCep));   // the first change turns the mask
    fr.BtProcuraCEP->click();
    EXPECT_EQ(stub.pedidos, 1);
    EXPECT_EQ(stub.chave, "chave-de-teste-31-caracteres-xx");
    // Type and street are joined with one blank and put in capitals, accented letters included:
    // "Praça" and "da Sé" give "PRAÇA DA SÉ".
    EXPECT_EQ(fr.edLogradouro->text().toStdString(), "PRAÇA DA SÉ");
    EXPECT_EQ(fr.edBairro->text().toStdString(), "SÉ");
    // The reply names no country; 30 is the id of the BRASIL row. The city arrives as "São Paulo"
    // and is matched to row 100, whose name is in capitals.
    EXPECT_EQ(reg->FrPaises->GetValorToInteger(), 30);
    EXPECT_EQ(reg->FrUnidadesFederais->GetValor_Texto(), "SP");
    EXPECT_EQ(reg->FrCidades->GetValorToInteger(), 100);
    EXPECT_EQ(reg->FrCidades->GetValor_Texto(), "SÃO PAULO");

    // A street without its type has no leading blank; the city follows the unit.
    fr.edCEP->setText("13010000");
    fr.BtProcuraCEP->click();
    EXPECT_EQ(fr.edLogradouro->text().toStdString(), "RUA BARÃO DE JAGUARA");
    EXPECT_EQ(fr.edBairro->text().toStdString(), "CENTRO");
    EXPECT_EQ(reg->FrCidades->GetValorToInteger(), 101);

    // A code the service does not know changes nothing.
    fr.edCEP->setText("99999999");
    fr.BtProcuraCEP->click();
    // Three requests for the three codes typed; the click on the empty field added none, and the
    // unknown code did reach the service.
    EXPECT_EQ(stub.pedidos, 3);
    EXPECT_EQ(fr.edLogradouro->text().toStdString(), "RUA BARÃO DE JAGUARA");
    EXPECT_TRUE(dialogos.erros.empty());
}

// The postal-code service out of reach (nothing listening, or its server
// failing): one notice saying so and what to do, no error report, and what
// the user typed in the address stays.
TEST(ManipulaCEP, ServicoForaDoArDitoComoTalEEnderecoMantido)
{
    InstalaTrataErroCliente();
    carregaRegioes();
    trandor::test::PortaMorta semServico;
    trandor::test::ServidorLocal falhando;
    falhando.Get("/web_cep.php", [](const httplib::Request&, httplib::Response& rs) {
        rs.status = 503;
        rs.set_content("<html><body>Service Unavailable</body></html>", "text/html");
    });
    const int portaFalhando = falhando.Inicia();
    struct Caso {
        const char* nome;
        int porta;
    };
    // Each failure gets its own dialog collector and form, so the count of one notice holds per
    // case and nothing typed carries over to the next.
    for (const Caso& c : {Caso{"conexão recusada", semServico.porta()}, Caso{"HTTP 503", portaFalhando}}) {
        SCOPED_TRACE(c.nome);
        client::test::DialogosTeste dialogos;
        TManipulaCEP::SetServico("http://127.0.0.1:" + std::to_string(c.porta) + "/web_cep.php", "chave");
        TfFrEnderecos fr;
        fr.edLogradouro->setText("RUA DIGITADA PELO USUÁRIO");
        fr.edBairro->setText("VILA DIGITADA");
        fr.edCEP->setText("01001000");
        fr.BtProcuraCEP->click();
        // Stops the test when there is no box, since the next lines index the first one.
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0].texto, "Serviço de CEP indisponível: digite o endereço.");
        EXPECT_EQ(dialogos.caixas[0].tipo, TTipoMensagem::Informacao);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(dialogos.erros.empty()) << dialogos.erros.front();
        EXPECT_EQ(fr.edLogradouro->text().toStdString(), "RUA DIGITADA PELO USUÁRIO");
        EXPECT_EQ(fr.edBairro->text().toStdString(), "VILA DIGITADA");
        // Comparing two digits keeps the check independent of the separators the mask puts further
        // on.
        EXPECT_EQ(fr.edCEP->text().toStdString().substr(0, 2), "01");
    }
    falhando.Para();
    TManipulaCEP::SetServico("", "");
}

TEST(FrRegional, PaisEstrangeiroFixaEXeExterior)
{
    client::test::DialogosTeste dialogos;
    carregaRegioes();
    TfFrRegional fr;
    EXPECT_EQ(fr.FrCidades->DataSet->recordCount(), 0);   // no unit yet: no municipality
    fr.FrUnidadesFederais->SetValor(Valor{int64_t{19}});
    EXPECT_EQ(fr.FrCidades->DataSet->recordCount(), 1);   // only the unit's municipalities
    // Here the value is set and the change handler is then called by hand; the handler's work is
    // what the next four checks look at.
    fr.FrPaises->SetValor("1");
    fr.FrPaisesEdComboPropertiesChange();
    EXPECT_EQ(fr.FrUnidadesFederais->GetValor_Texto(), "EX");
    EXPECT_EQ(fr.FrCidades->GetValorToInteger(), 900);
    EXPECT_FALSE(fr.FrUnidadesFederais->isEnabled());
    EXPECT_FALSE(fr.FrCidades->isEnabled());
    fr.FrPaises->SetValor("30");
    fr.FrPaisesEdComboPropertiesChange();
    EXPECT_TRUE(fr.FrUnidadesFederais->isEnabled());
    // Back in Brazil the fixed "EX" is dropped instead of kept, and 0 is how a lookup reports that
    // nothing is chosen.
    EXPECT_EQ(fr.FrUnidadesFederais->GetValorToInteger(), 0);
    EXPECT_EQ(fr.FrCidades->GetValorToInteger(), 0);
}
