// The configuration tree: setter rules, folder rules, INI persistence with
// enciphered secrets, and the mirror of the security facade.
#include "fiscal/core/FiscDFe.h"
#include "fiscal/core/FiscDFeConfiguracoes.h"
#include "fiscal/core/FiscDFeException.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace fisc;
using trandor::test::TempDir;

namespace {

// A component whose model name is "CTe", as the CT-e component's.
class ComponenteTeste : public TFiscDFe {
public:
    using TFiscDFe::TFiscDFe;
    // This name appears as the model folder in the paths built by GetPath.
    std::string GetNomeModeloDFe() const override { return "CTe"; }
};

// Midnight on the given day; the folder rules tested here depend on the date alone.
trandor::DateTime Em(int a, int m, int d) { return trandor::DateTime{trandor::Date{a, m, d}, {}}; }

// Makes results independent of the random temporary folder. std::filesystem::relative resolves
// symbolic links on both sides, so a linked temporary directory does not disturb the comparison.
std::string Rel(const std::string& caminho, const TempDir& base) {
    return std::filesystem::relative(caminho, base.path()).string();
}

} // namespace

TEST(FiscDFeConfiguracoes, RegrasDosSetters) {
    ComponenteTeste comp;
    auto& ws = comp.Configuracoes().WebServices();
    EXPECT_EQ(ws.UF(), "SP");
    EXPECT_EQ(ws.UFCodigo(), 35);
    // An unknown state is ignored without an error, and both the abbreviation and its code keep
    // their earlier values.
    ws.SetUF("XX");
    EXPECT_EQ(ws.UF(), "SP");
    EXPECT_EQ(ws.UFCodigo(), 35);
    ws.SetUF("RS");
    EXPECT_EQ(ws.UFCodigo(), 43);
    // An interval of 200 is raised to 1000, so a short setting cannot make the component query in
    // a tight loop.
    ws.SetIntervaloTentativas(200);
    EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
    // Zero attempts falls back to 5, while 3 is accepted as given.
    ws.SetTentativas(0);
    EXPECT_EQ(ws.Tentativas(), 5);
    ws.SetTentativas(3);
    EXPECT_EQ(ws.Tentativas(), 3);

    auto& arq = comp.Configuracoes().Arquivos();
    // The two flags are coupled: day folders require month folders. Turning the day on turns the
    // month on, and turning the month off also clears the day.
    arq.SetSepararPorDia(true);
    EXPECT_TRUE(arq.SepararPorMes());
    arq.SetSepararPorMes(false);
    EXPECT_FALSE(arq.SepararPorDia());
    EXPECT_FALSE(arq.SepararPorMes());

    auto& g = comp.Configuracoes().Geral();
    EXPECT_EQ(g.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    // A format without its markers would hide which field failed, so the default is restored. The
    // shorter form with tag and message is accepted.
    g.SetFormatoAlerta("sem marcas");
    EXPECT_EQ(g.FormatoAlerta(), TGeralConf::kFormatoAlertaPadrao);
    g.SetFormatoAlerta("%TAG%: %MSG%");
    EXPECT_EQ(g.FormatoAlerta(), "%TAG%: %MSG%");
    g.SetFormaEmissao(TdfeTipoEmissao::teSVCRS);
    EXPECT_EQ(g.FormaEmissaoCodigo(), 7);
}

TEST(FiscDFeConfiguracoes, PresetsDeBibliotecasEFachada) {
    ComponenteTeste comp;
    auto& g = comp.Configuracoes().Geral();
    // Choosing a preset sets the cryptography, HTTP and signature libraries together and passes
    // them on to the security facade.
    g.SetSSLLib(TSSLLib::libOpenSSL);
    EXPECT_EQ(g.SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    EXPECT_EQ(g.SSLHttpLib(), TSSLHttpLib::httpOpenSSL);
    EXPECT_EQ(g.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    EXPECT_EQ(comp.SSL().SSLHttpLib, TSSLHttpLib::httpOpenSSL);
    // Changing one part leaves a mix that fits no preset, so the overall value becomes libCustom.
    g.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(g.SSLLib(), TSSLLib::libCustom);
    // With HTTP already on WinHttp and signing still on LibXml2, this change completes the
    // libWinCrypt combination, and the preset is recognised again.
    g.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    EXPECT_EQ(g.SSLLib(), TSSLLib::libWinCrypt);

    auto& ws = comp.Configuracoes().WebServices();
    ws.SetTimeOut(1234);
    ws.SetProxyHost("proxy.local");
    // Setters copy their value to the facade at once; there is no separate apply step.
    EXPECT_EQ(comp.SSL().TimeOut, 1234);
    EXPECT_EQ(comp.SSL().ProxyHost, "proxy.local");
    auto& c = comp.Configuracoes().Certificados();
    // Serial numbers are normalised before being stored, without blanks and in upper case, so
    // different spellings of one certificate compare equal.
    c.SetNumeroSerie(" 0a 1b 2C ");
    EXPECT_EQ(c.NumeroSerie(), "0A1B2C");
    EXPECT_EQ(comp.SSL().NumeroSerie(), "0A1B2C");
}

TEST(FiscDFeConfiguracoes, SenhaEmbaralhadaGuardaAChaveQuandoNaoMuda) {
    ComponenteTeste comp;
    auto& c = comp.Configuracoes().Certificados();
    c.SetSenha("segredo");
    // The password is held scrambled under a key. Setting the same value again is a no-op that
    // keeps the key, while a different value draws a new one.
    std::string chave = c.ChaveEmbaralhamento();
    EXPECT_EQ(c.Senha(), "segredo");
    c.SetSenha("segredo");
    EXPECT_EQ(c.ChaveEmbaralhamento(), chave);
    c.SetSenha("outro");
    EXPECT_NE(c.ChaveEmbaralhamento(), chave);
    EXPECT_EQ(c.Senha(), "outro");
}

TEST(FiscDFeConfiguracoes, CaminhoComCnpjModeloEMesEOrdemFixadaNaPrimeiraChamada) {
    TempDir base("fisc-path");
    ComponenteTeste comp;
    auto& arq = comp.Configuracoes().Arquivos();
    arq.SepararPorCNPJ = true;
    arq.SepararPorModelo = true;
    arq.SetSepararPorMes(true);
    // The first call fixes the folder order from the flags set at that moment: CNPJ, then model,
    // then month. It also creates the folder.
    std::string p = arq.GetPath(base.path().string(), "", "12.345.678/0001-95", "", Em(2024, 3, 15));
    EXPECT_EQ(Rel(p, base), "12345678000195/CTe/202403");
    EXPECT_TRUE(std::filesystem::is_directory(p));
    // Too late to matter: the order was fixed by the first call, so the CNPJ folder remains in the
    // paths that follow.
    arq.SepararPorCNPJ = false;
    p = arq.GetPath(base.path().string(), "", "12345678000195", "", Em(2024, 3, 15));
    EXPECT_EQ(Rel(p, base), "12345678000195/CTe/202403");
    // An alphanumeric CNPJ names its folder with its letters.
    p = arq.GetPath(base.path().string(), "", "12.ABC.345/01DE-35", "", Em(2024, 3, 15));
    EXPECT_EQ(Rel(p, base), "12ABC34501DE35/CTe/202403");
}

TEST(FiscDFeConfiguracoes, CaminhoComAnoDiaLiteralEIe) {
    TempDir base("fisc-path2");
    struct Caso {
        bool ano, mes, dia, literal, ie;
        const char* esperado;
    };
    // With a year folder above it the month is written as 03, not 202403. The literal goes last,
    // the IE loses its dots, and with every flag off the base folder itself is returned.
    const Caso casos[] = {
        {true, true, true, false, false, "2024/03/05"},
        {true, false, false, true, false, "2024/Lit"},
        {false, false, false, true, true, "1234567/Lit"},
        {false, false, false, false, false, "."},
    };
    for (const auto& c : casos) {
        // A new component for each case, because the first GetPath would otherwise fix the folder
        // order for the cases after it.
        ComponenteTeste comp;
        auto& arq = comp.Configuracoes().Arquivos();
        arq.SepararPorAno = c.ano;
        // Set before the day: SetSepararPorMes(false) would clear a day flag that was already on.
        arq.SetSepararPorMes(c.mes);
        arq.SetSepararPorDia(c.dia);
        arq.AdicionarLiteral = c.literal;
        arq.SepararPorIE = c.ie;
        std::string p = arq.GetPath(base.path().string(), "Lit", "", "123.456.7", Em(2024, 3, 5));
        EXPECT_EQ(std::filesystem::path(p).lexically_relative(base.path()).string(), c.esperado);
    }
    // The literal is not repeated when the folder already ends with it.
    ComponenteTeste comp;
    comp.Configuracoes().Arquivos().AdicionarLiteral = true;
    // The date and the other arguments are left at their defaults, since no flag that uses them is
    // on.
    std::string p = comp.Configuracoes().Arquivos().GetPath((base / "Lit").string(), "Lit");
    EXPECT_EQ(Rel(p, base), "Lit");
}

TEST(FiscDFeConfiguracoes, PastasDeDownloadPorNomeEPorEvento) {
    TempDir base("fisc-down");
    ComponenteTeste comp;
    auto& arq = comp.Configuracoes().Arquivos();
    arq.DownloadDFe.PathDownload = base.path().string();
    arq.DownloadDFe.SepararPorNome = true;
    arq.AdicionarLiteral = true;
    // The name is reduced to plain letters: accents are replaced, and blanks and punctuation
    // dropped. The Down literal then follows the name folder.
    std::string p = arq.GetPathDownload("José da Silva & Cia.", "", "", Em(2024, 3, 5));
    EXPECT_EQ(Rel(p, base), "JosedaSilvaCia/Down");
    EXPECT_TRUE(std::filesystem::is_directory(p));
    // For events the Down folder gives way to Evento and a folder named after the event type.
    p = arq.GetPathDownloadEvento(TdfeTpEvento::teCancelamento, "José da Silva & Cia.", "", "", Em(2024, 3, 5));
    EXPECT_EQ(Rel(p, base), "JosedaSilvaCia/Evento/" + TpEventoToDescStr(TdfeTpEvento::teCancelamento));
    EXPECT_TRUE(std::filesystem::is_directory(p));
    // A name with nothing left after the cleaning adds no folder.
    p = arq.GetPathDownload("&&& ...", "", "", Em(2024, 3, 5));
    EXPECT_EQ(Rel(p, base), "Down");
}

TEST(FiscDFeConfiguracoes, PastasPadraoSobAPastaDoPrograma) {
    TempDir prog("fisc-prog");
    // Set before the component is created, so that its default folders are derived from this one.
    DefinirPastaPrograma(prog.path());
    ComponenteTeste comp;
    auto& arq = comp.Configuracoes().Arquivos();
    EXPECT_EQ(arq.PathSalvar(), prog.path().string() + "/Docs/");
    EXPECT_EQ(arq.PathSchemas(), prog.path().string() + "/Schemas/");
    EXPECT_EQ(arq.IniServicos(), prog.path().string() + "/FiscServicos.ini");
    // Outer blanks are trimmed and a closing slash is added, so a file name can be appended
    // directly.
    arq.SetPathSalvar("  /tmp/x  ");
    EXPECT_EQ(arq.PathSalvar(), "/tmp/x/");
    // Without an owner no default folder is derived, and the path stays empty.
    TConfiguracoes semDono(nullptr);
    EXPECT_EQ(semDono.Arquivos().PathSalvar(), "");
}

TEST(FiscDFeConfiguracoes, IniGuardaSegredosCifradosEReleTudo) {
    TempDir d("fisc-ini");
    ComponenteTeste comp;
    // The second argument names the section that receives the model's own settings, next to the
    // common DFe section.
    TConfiguracoes conf(&comp, "CTe");
    // Needed before GravarIni, since without a pass phrase the secrets are not written.
    conf.ChaveCryptINI = "frase secreta";
    conf.Certificados().SetSenha("senhaDoPfx");
    conf.Certificados().SetArquivoPFX("/certs/empresa.pfx");
    // The explicit length is needed because the data contains a zero byte; built from the literal
    // alone, the string would stop there.
    conf.Certificados().SetDadosPFX(std::string("\x30\x82\x00\xff", 4));
    conf.WebServices().SetProxyPass("proxySenha");
    conf.WebServices().SetUF("MG");
    conf.WebServices().SetAmbiente(TdfeTipoAmbiente::taProducao);
    conf.WebServices().TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    conf.WebServices().TimeZoneConf.SetTimeZone("-04:00");
    conf.RespTec().IdCSRT = 7;
    conf.RespTec().CSRT = "CSRT-XYZ";
    // Setting the day also turns the month on, and both have to survive the round trip.
    conf.Arquivos().SetSepararPorDia(true);
    conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
    trandor::IniFile ini(d / "conf.ini", false);
    conf.GravarIni(ini);
    std::string texto = ini.toText();
    // The whole text is searched, not just the expected keys, so a secret written under another
    // key would be found too.
    for (const char* segredo : {"senhaDoPfx", "proxySenha", "CSRT-XYZ"})
        EXPECT_EQ(texto.find(segredo), std::string::npos) << segredo;
    EXPECT_NE(texto.find("[CTe]"), std::string::npos);
    EXPECT_EQ(ini.ReadString("DFe", "UF"), "MG");
    EXPECT_EQ(ini.ReadString("DFe", "TimeZone.Str"), "-04:00");
    // The environment is stored as 0 for production, which is not the value tpAmb has in the XML.
    // The default of -1 would reveal a missing key.
    EXPECT_EQ(ini.ReadInteger("CTe", "Ambiente", -1), 0);

    TConfiguracoes lida(&comp, "CTe");
    lida.ChaveCryptINI = "frase secreta";
    // Read back from the text and not from the same object, so line format and escaping are part
    // of the round trip.
    lida.LerIni(trandor::IniFile::fromText(texto));
    EXPECT_EQ(lida.Certificados().Senha(), "senhaDoPfx");
    EXPECT_EQ(lida.Certificados().DadosPFX(), std::string("\x30\x82\x00\xff", 4));
    EXPECT_EQ(lida.Certificados().ArquivoPFX(), "/certs/empresa.pfx");
    EXPECT_EQ(lida.WebServices().ProxyPass(), "proxySenha");
    // The state code is derived again from the stored abbreviation: MG gives 31.
    EXPECT_EQ(lida.WebServices().UFCodigo(), 31);
    EXPECT_EQ(lida.WebServices().Ambiente(), TdfeTipoAmbiente::taProducao);
    EXPECT_EQ(lida.WebServices().TimeZoneConf.ModoDeteccao(), TTimeZoneModoDeteccao::tzManual);
    EXPECT_EQ(lida.RespTec().CSRT, "CSRT-XYZ");
    EXPECT_EQ(lida.RespTec().IdCSRT, 7);
    EXPECT_TRUE(lida.Arquivos().SepararPorDia());
    EXPECT_EQ(lida.Geral().SSLLib(), TSSLLib::libOpenSSL);

    // Another pass phrase reads the secrets as empty; none writes none.
    TConfiguracoes outra(&comp, "CTe");
    outra.ChaveCryptINI = "outra frase";
    // A wrong pass phrase neither throws nor yields garbage; the secrets come back empty.
    outra.LerIni(trandor::IniFile::fromText(texto));
    EXPECT_EQ(outra.Certificados().Senha(), "");
    EXPECT_EQ(outra.RespTec().CSRT, "");
    TConfiguracoes semChave(&comp, "CTe");
    semChave.Certificados().SetSenha("senhaDoPfx");
    semChave.RespTec().CSRT = "CSRT-XYZ";
    trandor::IniFile ini2;
    semChave.GravarIni(ini2);
    // Without a pass phrase the keys are left out altogether, while settings that are not secret,
    // such as the serial number, are still written.
    EXPECT_FALSE(ini2.ValueExists("DFe", "Senha"));
    EXPECT_FALSE(ini2.ValueExists("CTe", "CSRT"));
    EXPECT_TRUE(ini2.ValueExists("DFe", "NumeroSerie"));
}

// A component's default configuration here has no model section name, so just the two common
// sections are written.
TEST(FiscDFeConfiguracoes, SemSessaoSoGravaDFeEProxy) {
    ComponenteTeste comp;
    trandor::IniFile ini;
    comp.Configuracoes().GravarIni(ini);
    auto secoes = ini.ReadSections();
    EXPECT_EQ(secoes, (std::vector<std::string>{"DFe", "Proxy"}));
}

TEST(FiscDFeConfiguracoes, AssignCopiaTudoComChavePropria) {
    TempDir prog("fisc-assign");
    DefinirPastaPrograma(prog.path());
    ComponenteTeste a, b;
    a.Configuracoes().Certificados().SetSenha("x1");
    a.Configuracoes().WebServices().SetUF("PR");
    a.Configuracoes().WebServices().ResourceName = "FiscCTeServicos";
    a.Configuracoes().Arquivos().OrdenacaoPath = {TTagOrdenacaoPath::opData};
    a.Configuracoes().RespTec().CSRT = "k";
    // Assign works through the target's own setters and state, so the target keeps its own owner
    // and facade.
    b.Configuracoes().Assign(a.Configuracoes());
    EXPECT_EQ(b.Configuracoes().Certificados().Senha(), "x1");
    // The password is equal but scrambled again under a key of the target's own, so the two
    // objects do not share a key.
    EXPECT_NE(b.Configuracoes().Certificados().ChaveEmbaralhamento(), a.Configuracoes().Certificados().ChaveEmbaralhamento());
    EXPECT_EQ(b.SSL().NumeroSerie(), "");
    EXPECT_EQ(b.Configuracoes().WebServices().UF(), "PR");
    EXPECT_EQ(b.Configuracoes().WebServices().ResourceName, "FiscCTeServicos");
    EXPECT_EQ(b.Configuracoes().Arquivos().PathSalvar(), prog.path().string() + "/Docs/");
    // The explicit folder order is copied too, replacing whatever the target had.
    EXPECT_EQ(b.Configuracoes().Arquivos().OrdenacaoPath.size(), 1u);
    EXPECT_EQ(b.Configuracoes().RespTec().CSRT, "k");
}

TEST(FiscDFeConfiguracoes, LerParamsDeArquivo) {
    TempDir d("fisc-params");
    ComponenteTeste comp;
    // This call proves that a missing file throws; the repeated call below just inspects the
    // message, which must include the path.
    EXPECT_THROW(comp.Configuracoes().LerParams((d / "falta.ini").string()), EFiscDFeException);
    try {
        comp.Configuracoes().LerParams((d / "falta.ini").string());
    } catch (const EFiscDFeException& e) {
        EXPECT_EQ(std::string(e.what()), "Arquivo de Parâmetro não encontrado: " + (d / "falta.ini").string());
    }
    trandor::test::writeFile(d / "p.ini", "[CTe_SP_P]\r\nx_1.00=y\r\n");
    comp.Configuracoes().LerParams((d / "p.ini").string());
    // The services text is kept exactly as read, CRLF included; no entry is interpreted at this
    // stage.
    EXPECT_EQ(comp.Configuracoes().WebServices().Params, "[CTe_SP_P]\r\nx_1.00=y\r\n");
}
