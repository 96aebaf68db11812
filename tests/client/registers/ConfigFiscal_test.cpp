// The working company's fiscal settings: time zone by state, the
// certificates of the certificate folder (made at test time) and the
// validity warnings.
#include "tests/client/registers/CadastroTeste.h"

#include "client/registers/uConfigFiscal.h"
#include "client/registers/uDMEmpresas_Config.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "tests/support/fiscal/TestPki.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;
using namespace std::chrono;

TEST(ConfigFiscal, FusoHorarioPorEstado)
{
    const std::pair<const char*, const char*> casos[] = {
        {"AC", "-05:00"}, {"AM", "-04:00"}, {"MS", "-04:00"}, {"RO", "-04:00"}, {"SP", "-03:00"},
        {"DF", "-03:00"}, {"PA", "-03:00"}, {"", ""},          {"sp", ""},       {"EX", ""}};
    for (auto [uf, fuso] : casos) EXPECT_EQ(FusoHorarioUF(uf), fuso) << uf;
}

TEST(ConfigFiscal, ValidadeDoCertificado)
{
    DialogosTeste dialogos;
    const auto agora = InicioDoDia(system_clock::now()) + hours(1);
    const auto hoje = InicioDoDia(agora);
    const auto dias = [](double d) { return duration_cast<system_clock::duration>(duration<double>(d * 86400)); };
    struct {
        system_clock::time_point venc;
        bool aceito;
        std::string caixa;
        TTipoMensagem tipo;
    } casos[] = {
        {hoje + dias(10.4), true,
         "O prazo de validade do seu certificado digital está expirando.\r\rVocê tem 10 dias para emitir um novo.",
         TTipoMensagem::Aviso},
        {hoje + dias(14.6), true,
         "O prazo de validade do seu certificado digital está expirando.\r\rVocê tem 15 dias para emitir um novo.",
         TTipoMensagem::Aviso},
        {hoje + dias(15), true, "", TTipoMensagem::Aviso},
        {hoje + dias(400), true, "", TTipoMensagem::Aviso},
        {hoje - dias(1), false, "O prazo do certificado digital expirou.\r\rCadastre um novo ", TTipoMensagem::Erro},
        // expired this very morning: refused, not "0 days left"
        {agora - minutes(30), false, "O prazo do certificado digital expirou.\r\rCadastre um novo ", TTipoMensagem::Erro},
    };
    for (const auto& c : casos) {
        dialogos.caixas.clear();
        EXPECT_EQ(ChecaValidadeCertificado(c.venc, agora), c.aceito) << c.caixa;
        if (c.caixa.empty()) {
            EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.ultimaCaixa();
        } else {
            ASSERT_EQ(dialogos.caixas.size(), 1u) << c.caixa;
            EXPECT_EQ(dialogos.caixas[0].texto, c.caixa);
            EXPECT_EQ(dialogos.caixas[0].tipo, c.tipo);
        }
    }
}

namespace {
class CertificadosEmpresa : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        InstalaTrataErroCliente();
        certificados = pasta.path() / "Certificados";
        std::filesystem::create_directories(certificados);
        GravaArqLogin([&](IniFile& ini) {
            ini.WriteString(kSecaoArqLogin, "PASTA_CERTIFICADOS", certificados.string());
            ini.WriteString(kSecaoArqLogin, "CERTIFICADO_SENHA", "senha-da-pasta");
        });
    }
    void TearDown() override
    {
        SetTrataErroHandler({});
        delete fDMEmpresas_Config;
        CadastroTeste::TearDown();
    }
    trandor::test::TestCertificate cria(trandor::test::ClientCertOptions o)
    {
        o.password = o.password == "senha123" ? "senha-da-pasta" : o.password;
        o.fileName = (certificados / (o.name + ".pfx")).string();
        return pki.makeClient(o);
    }
    trandor::test::TempDir pkiDir{"trandor-pki"};
    trandor::test::TestPki pki{pkiDir.path()};
    std::filesystem::path certificados;
};
} // namespace

TEST_F(CertificadosEmpresa, ListaSoOsValidosComCnpjEUsaOdaConfiguracao)
{
    const auto valido = cria({.name = "TRANSPORTES VALIDO LTDA", .cnpj = "11222333000181", .validToDays = 10});
    cria({.name = "TRANSPORTES VENCIDO LTDA", .cnpj = "11222333000181", .validFromDays = -30, .validToDays = -1});
    cria({.name = "PESSOA SEM CNPJ", .cnpj = ""});
    cria({.name = "OUTRA SENHA LTDA", .cnpj = "11222333000181", .password = "outra"});
    const auto outro = cria({.name = "ALFA CARGAS LTDA", .cnpj = "99888777000166", .validToDays = 300});

    const auto lista = CertificadosDisponiveis(certificados.string(), "senha-da-pasta");
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].RazaoSocial, "ALFA CARGAS LTDA");
    EXPECT_EQ(lista[1].RazaoSocial, "TRANSPORTES VALIDO LTDA");
    EXPECT_EQ(lista[1].CNPJ, "11222333000181");
    EXPECT_EQ(lista[1].NumeroSerie, valido.serial);
    EXPECT_NE(lista[1].IssuerName.find("Trandor Test CA"), std::string::npos);

    // no configuration row: the user picks among the list
    EmpresaId = criaEmpresa();
    std::size_t oferecidos = 0;
    auto c = LoadCertificadoEmpresa([&](const std::vector<fisc::TDadosCertificado>& l) {
        oferecidos = l.size();
        return outro.serial;
    });
    ASSERT_TRUE(c);
    EXPECT_EQ(oferecidos, 2u);
    EXPECT_EQ(c->Dados().NumeroSerie, outro.serial);
    EXPECT_TRUE(dialogos.caixas.empty());

    // the row names the certificate expiring in 10 days: warned, then used
    nlohmann::json cfg = {{"EMPRESAS_CONFIG_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"CERT_NUMSERIE", " " + valido.serial + " "}};
    ASSERT_EQ(srv.post("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config", cfg.dump())->status / 100, 2);
    c = LoadCertificadoEmpresa([](const auto&) -> std::string { ADD_FAILURE() << "no choice expected"; return {}; });
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Dados().NumeroSerie, valido.serial);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].tipo, TTipoMensagem::Aviso);
    EXPECT_NE(dialogos.caixas[0].texto.find("Você tem "), std::string::npos);
}

TEST_F(CertificadosEmpresa, VencidoOuAusenteRecusado)
{
    const auto vencido = cria({.name = "TRANSPORTES VENCIDO LTDA", .validFromDays = -30, .validToDays = -1});
    EmpresaId = criaEmpresa();
    nlohmann::json cfg = {{"EMPRESAS_CONFIG_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"CERT_NUMSERIE", vencido.serial}};
    ASSERT_EQ(srv.post("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config", cfg.dump())->status / 100, 2);
    EXPECT_FALSE(LoadCertificadoEmpresa({}));
    EXPECT_EQ(dialogos.ultimaCaixa(), "O prazo do certificado digital expirou.\r\rCadastre um novo ");
    EXPECT_TRUE(dialogos.erros.empty());

    std::filesystem::remove_all(certificados);   // the file is gone
    EXPECT_FALSE(LoadCertificadoEmpresa({}));
    ASSERT_EQ(dialogos.erros.size(), 1u);
    EXPECT_EQ(dialogos.erros[0].rfind("Erro ao Selecionar Certificado.", 0), 0u);
    EXPECT_EQ(dialogos.erros[0].find("senha-da-pasta"), std::string::npos);
}
