// The component base: service lookups through the configuration (embedded
// table or the external file), schema files by version, saving files, the
// error path and the time in the configured zone.
#include "fiscal/core/FiscDFe.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/ErroDFe.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace fisc;
using trandor::test::TempDir;
using trandor::test::ErroDFe;
using trandor::test::readFile;
using trandor::test::writeFile;

namespace {

// Maps just one service to a schema name. For the others the empty name means that no schema
// lookup changes the version, so the version from the service table stands.
class ComponenteCTe : public TFiscDFe {
public:
    ComponenteCTe() {
        // Names both the embedded table and the external file, which is looked for in the program
        // folder with ".ini" added.
        Configuracoes().WebServices().ResourceName = "FiscCTeServicos";
    }
    std::string GetNomeModeloDFe() const override { return "CTe"; }
    std::string NomeServicoToNomeSchema(const std::string& s) const override {
        return s == "CTeStatusServico" ? "consStatServCTe" : "";
    }
};

struct FiscDFeTeste : ::testing::Test {
    void SetUp() override {
        DefinirPastaPrograma(prog.path());
        comp.Configuracoes().Arquivos().SetPathSchemas((trandor::test::schemasDir() / "PL_CTe_300a").string());
    }
    TempDir prog{"fisc-comp"};
    ComponenteCTe comp;
};

} // namespace

// The AC section leads to the shared SVRS address. This service has no schema name in the
// component, so the version stays as it was asked.
TEST_F(FiscDFeTeste, ConsultaCadastroDoACEmHomologacaoUsaOSVRS) {
    double versao = 3.00;
    std::string url;
    comp.LerServicoDeParams("CTe", "AC", TdfeTipoAmbiente::taHomologacao, "CTeConsultaCadastro", versao, url);
    EXPECT_EQ(url, "https://cad-homologacao.svrs.rs.gov.br/ws/cadconsultacadastro/cadconsultacadastro4.asmx");
    EXPECT_DOUBLE_EQ(versao, 3.00);
}

TEST_F(FiscDFeTeste, VersaoDoSchemaSubstituiAVersaoAchada) {
    // Only the 3.00 status schemas are in the folder: asking 4.00 finds the
    // 4.00 address but the version the schemas allow is 3.00.
    double versao = 4.00;
    std::string url;
    // The version is used twice: first 4.00 picks the address, then the schema found replaces it.
    // The address and the returned version may therefore differ, as here.
    comp.LerServicoDeParams("CTe", "AC", TdfeTipoAmbiente::taProducao, "CTeStatusServico", versao, url);
    EXPECT_EQ(url, "https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx");
    EXPECT_DOUBLE_EQ(versao, 3.00);
    // Addresses such as the QR code page have no version, so 0 is passed.
    EXPECT_EQ(comp.LerURLDeParams("CTe", "MT", TdfeTipoAmbiente::taProducao, "URL-QRCode", 0),
              "https://www.sefaz.mt.gov.br/cte/qrcode");
    // CTeRecepcao has no schema name here, so 3.00 comes from the table itself: the entry found
    // for a request of 4.00.
    EXPECT_DOUBLE_EQ(comp.LerVersaoDeParams("CTe", "SP", TdfeTipoAmbiente::taProducao, "CTeRecepcao", 4.00), 3.00);
}

TEST_F(FiscDFeTeste, ArquivoExternoSubstituiOEmbutidoEAsMensagensNomeiamORecurso) {
    // AC points to X and X points back to AC, which makes the loop tested below, while SP has a
    // direct address that differs from the embedded one.
    writeFile(prog / "FiscCTeServicos.ini",
              "[CTe_AC_H]\r\nUsar=CTe_X_H\r\n[CTe_X_H]\r\nUsar=CTe_AC_H\r\n[CTe_SP_H]\r\nCTeConsultaCadastro_3.00=https://local/cad\r\n");
    std::string url;
    double v = 3.00;
    comp.LerServicoDeParams("CTe", "SP", TdfeTipoAmbiente::taHomologacao, "CTeConsultaCadastro", v, url);
    EXPECT_EQ(url, "https://local/cad");
    EXPECT_EQ(ErroDFe([&] {
                  // A variable of its own, because the lookup writes the version back and v is
                  // used again afterwards.
                  double v2 = 3.00;
                  comp.LerServicoDeParams("CTe", "AC", TdfeTipoAmbiente::taHomologacao, "CTeConsultaCadastro", v2, url);
              }),
              "Redirecionamento circular detectado: Sessão \"CTe_AC_H\" no arquivo \"FiscCTeServicos\"");
    // The table is read once: a changed file needs Params cleared and a reload.
    writeFile(prog / "FiscCTeServicos.ini", "[CTe_SP_H]\r\nCTeConsultaCadastro_3.00=https://local/outro\r\n");
    comp.LerServicoDeParams("CTe", "SP", TdfeTipoAmbiente::taHomologacao, "CTeConsultaCadastro", v, url);
    // Still the old address, although the file on disk has already changed.
    EXPECT_EQ(url, "https://local/cad");
    comp.Configuracoes().WebServices().Params.clear();
    comp.LerParamsIni(false);
    comp.LerServicoDeParams("CTe", "SP", TdfeTipoAmbiente::taHomologacao, "CTeConsultaCadastro", v, url);
    EXPECT_EQ(url, "https://local/outro");
}

// The plain base class sets no ResourceName, so the default name "FiscServicos" is tried, and
// neither an embedded table nor a file goes by it.
TEST_F(FiscDFeTeste, RecursoInexistenteFalha) {
    TFiscDFe base;
    double v = 1;
    std::string url;
    EXPECT_EQ(ErroDFe([&] { base.LerServicoDeParams("CTe", "SP", TdfeTipoAmbiente::taProducao, "x", v, url); }),
              "Resource FiscServicos not found");
}

// The search takes the highest version not above the one asked and writes it back. Asking "cte"
// for 4.00 gives 3.00, asking for 2.00 finds nothing and sets the version to 0. The letter case of
// the name does not matter.
TEST_F(FiscDFeTeste, LocalizarArqSchemaPorVersao) {
    const std::string pasta = comp.Configuracoes().Arquivos().PathSchemas();
    struct Caso { const char* nome; double pedida; const char* arquivo; double achada; };
    const Caso casos[] = {
        {"cte", 4.00, "cte_v3.00.xsd", 3.00},
        {"cte", 3.00, "cte_v3.00.xsd", 3.00},
        {"CTE", 3.00, "cte_v3.00.xsd", 3.00},
        {"cte", 2.00, "", 0},
        {"xmldsig-core-schema", 1.50, "xmldsig-core-schema_v1.01.xsd", 1.01},
        {"naoexiste", 0, "", 0},
    };
    for (const auto& c : casos) {
        // A copy, since the call overwrites its argument and the failure messages still need the
        // version asked for.
        double v = c.pedida;
        std::string r = comp.LocalizarArqSchema(c.nome, v);
        EXPECT_EQ(r, *c.arquivo ? pasta + c.arquivo : "") << c.nome << " " << c.pedida;
        EXPECT_DOUBLE_EQ(v, c.achada) << c.nome << " " << c.pedida;
    }
    // An empty name returns at once and leaves the version alone, unlike an unknown name, which
    // sets it to 0.
    double v = 9;
    EXPECT_EQ(comp.LocalizarArqSchema("", v), "");
    EXPECT_DOUBLE_EQ(v, 9);
    TempDir vazia("fisc-vazia");
    comp.Configuracoes().Arquivos().SetPathSchemas(vazia.path().string());
    // A folder without a single schema file is an error, not an empty result. The final slash in
    // the message was added by SetPathSchemas.
    EXPECT_EQ(ErroDFe([&] { comp.LocalizarArqSchema("cte", v); }),
              "Nenhum arquivo de Schema encontrado na pasta: \r\n" + vazia.path().string() + "/");
}

// Covers where a file lands and what is done to its text. A bare name goes to the default folder,
// the third argument chooses another, and a path inside the name is used as given; missing folders
// are created.
TEST_F(FiscDFeTeste, GravarArquivos) {
    comp.Configuracoes().Arquivos().SetPathSalvar((prog / "Salvos").string());
    // The "<->" marks are dropped and the XML declaration is put in front because the text has
    // none.
    ASSERT_TRUE(comp.Gravar("a.xml", "<a>ç<-><-></a>"));
    EXPECT_EQ(readFile(prog / "Salvos" / "a.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ç</a>");
    // A declaration already there is kept as it is, lower case included, and no second one is
    // added.
    ASSERT_TRUE(comp.Gravar("b.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><b/>", (prog / "Outra").string()));
    EXPECT_EQ(readFile(prog / "Outra" / "b.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?><b/>");
    // The last argument says the text is not UTF-8 yet, so the single byte E7 is converted to the
    // two-byte "ç" on saving.
    ASSERT_TRUE(comp.Gravar((prog / "Dir" / "c.xml").string(), std::string("<c>\xe7</c>"), "", false));
    EXPECT_EQ(readFile(prog / "Dir" / "c.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><c>ç</c>");
    // A path that ends in a slash has a folder but no file name.
    EXPECT_EQ(ErroDFe([&] { comp.Gravar((prog / "x/").string(), "<a/>"); }),
              "Erro ao salvar.\r\nNome de arquivo não informado");
    // A log handler that takes the error turns it into a false result.
    std::vector<std::string> linhas;
    comp.OnGerarLog = [&](const std::string& l, bool& tratado) {
        linhas.push_back(l);
        tratado = true;
    };
    EXPECT_FALSE(comp.Gravar((prog / "x/").string(), "<a/>"));
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0], "ERRO: Erro ao salvar.\r\nNome de arquivo não informado");
}

TEST_F(FiscDFeTeste, ModeloEUFVaziosSaoErros) {
    double v = 1;
    std::string url;
    EXPECT_EQ(ErroDFe([&] { comp.LerServicoDeParams("", "SP", TdfeTipoAmbiente::taProducao, "x", v, url); }),
              "ModeloDFe não pode ser vazio");
    EXPECT_EQ(ErroDFe([&] { comp.LerServicoDeParams("CTe", "", TdfeTipoAmbiente::taProducao, "x", v, url); }),
              "UF não pode ser vazia");
}

// Compares clock readings taken in different zones. Acre is at -05:00 and São Paulo at -03:00, so
// the readings differ by 2 hours; the manual +01:00 is 4 hours ahead of São Paulo.
TEST_F(FiscDFeTeste, HoraNoFusoConfigurado) {
    auto& tz = comp.Configuracoes().WebServices().TimeZoneConf;
    comp.Configuracoes().WebServices().SetUF("AC");
    tz.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    auto acre = DataHoraFusoConfigurado(comp);
    comp.Configuracoes().WebServices().SetUF("SP");
    auto sp = DataHoraFusoConfigurado(comp);
    // The serial counts days, hence the factor of 24. The tolerance of 0.01 hour is 36 seconds and
    // covers the time that passes between the two readings.
    double difHoras = (sp.serial() - acre.serial()) * 24;
    EXPECT_NEAR(difHoras, 2.0, 0.01);
    // Reading the time also copies the component's zone settings to the shared process
    // configuration.
    EXPECT_EQ(TimeZoneConfProcesso().ModoDeteccao(), TTimeZoneModoDeteccao::tzPCN);
    tz.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    tz.SetTimeZone("+01:00");
    auto manual = DataHoraFusoConfigurado(comp);
    EXPECT_NEAR((manual.serial() - sp.serial()) * 24, 4.0, 0.01);
    // The sign is required: an offset without it is rejected.
    EXPECT_THROW(tz.SetTimeZone("03:00"), std::invalid_argument);
    EXPECT_EQ(FusoHorarioDaUF("MS"), "-04:00");
    // An unknown state gives an empty text and no exception.
    EXPECT_EQ(FusoHorarioDaUF("XX"), "");
    EXPECT_EQ(DataHoraComFuso(trandor::DateTime{{2024, 3, 5}, {8, 7, 6, 0}}, "-03:00"), "2024-03-05T08:07:06-03:00");
}

TEST(FiscDFeSchemas, PastaComOsPacotesComoOsProgramasRecebem) {
    // The default schema folder holds one folder per package, as copied
    // beside the programs; a component names the packages it searches.
    struct ComPacotes : ComponenteCTe {
        // Both packages are searched, and the version decides which one supplies the file: 4.00
        // comes from the first and 3.00 from the second.
        std::vector<std::string> PacotesSchemas() const override { return {"PL_CTe_400", "PL_CTe_300a"}; }
    } comp;
    comp.Configuracoes().Arquivos().SetPathSchemas(trandor::test::schemasDir().string());
    const std::string pasta = comp.Configuracoes().Arquivos().PathSchemas();
    double v = 4.00;
    EXPECT_EQ(comp.LocalizarArqSchema("consStatServCTe", v), pasta + "PL_CTe_400/consStatServCTe_v4.00.xsd");
    v = 3.50; // the highest version not above the one asked
    EXPECT_EQ(comp.LocalizarArqSchema("consStatServCTe", v), pasta + "PL_CTe_300a/consStatServCTe_v3.00.xsd");
    EXPECT_DOUBLE_EQ(v, 3.00);
    EXPECT_EQ(comp.CaminhoArqSchema("evCancCTe_v3.00.xsd"), pasta + "PL_CTe_300a/evCancCTe_v3.00.xsd");
    // When no package has the file, the path directly under the schema folder is returned, though
    // no such file exists there.
    EXPECT_EQ(comp.CaminhoArqSchema("naoExiste_v4.00.xsd"), pasta + "naoExiste_v4.00.xsd");
    // Without packages the folder of folders holds no schema at all.
    ComponenteCTe semPacotes;
    semPacotes.Configuracoes().Arquivos().SetPathSchemas(trandor::test::schemasDir().string());
    // Set again because the search above left 3.00 in it.
    v = 4.00;
    EXPECT_NE(ErroDFe([&] { semPacotes.LocalizarArqSchema("consStatServCTe", v); }).find("Nenhum arquivo de Schema"),
              std::string::npos);
}
