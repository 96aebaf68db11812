// The MDF-e component without the authority: its configuration tree and INI
// keys, the lookups (QR-code address, schema names and files), the link with
// the DAMDFE printer, and the business rules the authority would reject.
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/mdfe/FiscMDFeDAMDFeClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "common/IniFile.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "tests/fiscal/mdfe/MDFeDocumentos.h"
#include "tests/support/TempDir.h"

using namespace fisc;
using namespace fisc::mdfe;
using namespace mdfe_teste;

namespace {

// Each test gets its own component over its own temporary program folder, set for São Paulo and
// the homologation environment. prog is declared before comp, so the component is destroyed first,
// while its folder still exists.
struct Componente : ::testing::Test {
    trandor::test::TempDir prog{"mdfe-componente"};
    std::unique_ptr<TFiscMDFe> comp;
    void SetUp() override {
        // The program folder is fixed before the component is constructed, so whatever the
        // constructor takes from it already lies in the temporary folder.
        fisc::DefinirPastaPrograma(prog.path());
        comp = std::make_unique<TFiscMDFe>();
        comp->Configuracoes().WebServices().SetUF("SP");
        comp->Configuracoes().WebServices().SetAmbiente(TdfeTipoAmbiente::taHomologacao);
        comp->Configuracoes().Arquivos().SetPathSchemas(trandor::test::schemasDir().string() + "/");
    }
    // Appends a road manifest to the component's own collection and generates its XML. The
    // reference points into that collection, so it is good only until the next Clear. The code
    // replaces the 12345678 of PreencherBase and has to be in place before GerarXML, which fills
    // the key in infMDFe.Id that RegrasDeNegocio edits later.
    Manifesto& Rodoviario() {
        Manifesto& d = comp->Manifestos().Add();
        PreencherRodoviario(d.MDFe());
        d.MDFe().Ide.cMDF = 40723159;  // a code the authority accepts
        d.GerarXML();
        return d;
    }
};

} // namespace

TEST_F(Componente, ConfiguracaoValoresIniciaisEIni) {
    auto& c = comp->Configuracoes();
    EXPECT_EQ(c.SessaoIni(), "MDFe");
    EXPECT_EQ(c.WebServices().ResourceName, "ZEDuDODiZodivadu");
    EXPECT_EQ(c.Geral().VersaoDF(), TVersaoMDFe::ve300);
    EXPECT_FALSE(c.Arquivos().EmissaoPathMDFe || c.Arquivos().SalvarApenasMDFeProcessados ||
                 c.Arquivos().NormatizarMunicipios);
    EXPECT_TRUE(c.Arquivos().PathMDFe.empty() && c.Arquivos().PathEvento.empty());

    // The version, the flags and the paths set here differ from the initial ones checked above, so
    // the second component can match them only by reading the INI.
    c.Geral().SetVersaoDF(TVersaoMDFe::ve100);
    c.Arquivos().EmissaoPathMDFe = true;
    c.Arquivos().SalvarApenasMDFeProcessados = true;
    c.Arquivos().PathMDFe = "/dados/mdfe";
    c.Arquivos().PathEvento = "/dados/eventos";
    c.Certificados().SetSenha("senha-secreta");
    c.ChaveCryptINI = "frase da empresa";
    trandor::IniFile ini;
    c.GravarIni(ini);
    const std::string texto = ini.toText();
    EXPECT_NE(texto.find("[MDFe]"), std::string::npos);
    // The version is stored as its position in the list, not as 1.00: ve100 becomes 0, and the 2,
    // -1 and 7 tried further down are positions outside that list.
    EXPECT_NE(texto.find("VersaoDF=0"), std::string::npos);
    // The certificate password never goes into the file as plain text.
    EXPECT_EQ(texto.find("senha-secreta"), std::string::npos);

    TFiscMDFe outro;
    // The reader gets the writer's phrase, and gets it before LerIni, because the password has to
    // come back exactly as it was set.
    outro.Configuracoes().ChaveCryptINI = "frase da empresa";
    outro.Configuracoes().LerIni(ini);
    auto& o = outro.Configuracoes();
    EXPECT_EQ(o.Geral().VersaoDF(), TVersaoMDFe::ve100);
    EXPECT_TRUE(o.Arquivos().EmissaoPathMDFe && o.Arquivos().SalvarApenasMDFeProcessados);
    EXPECT_EQ(o.Arquivos().PathMDFe, "/dados/mdfe");
    EXPECT_EQ(o.Arquivos().PathEvento, "/dados/eventos");
    EXPECT_EQ(o.Certificados().Senha(), "senha-secreta");

    // A stored version outside the list leaves the setting as it was.
    for (const char* v : {"2", "-1", "7"}) {
        auto fora = trandor::IniFile::fromText(std::string("[MDFe]\r\nVersaoDF=") + v + "\r\n");
        // By now o holds ve100 while a new component starts at ve300, so the check tells a setting
        // left alone from one reset to its initial value.
        o.LerIni(fora);
        EXPECT_EQ(o.Geral().VersaoDF(), TVersaoMDFe::ve100) << v;
    }
}

TEST_F(Componente, PastasDeEventos) {
    auto& a = comp->Configuracoes().Arquivos();
    a.PathEvento = (prog.path() / "Eventos").string();
    a.AdicionarLiteral = true;
    EXPECT_EQ(std::filesystem::path(a.GetPathEvento(TdfeTpEvento::teEncerramento)).filename().string(),
              "Encerramento");
    a.AdicionarLiteral = false;
    // The search covers the whole path, so neither the temporary folder nor the Eventos base may
    // contain the event's name.
    EXPECT_EQ(a.GetPathEvento(TdfeTpEvento::teEncerramento).find("Encerramento"), std::string::npos);
}

TEST_F(Componente, EnderecosESchemas) {
    const std::string chave = Chave(58, 4321);
    // 35 is the numeric code of São Paulo, and the homologation environment has to come out as
    // tpAmb=2 at the end of the address.
    const std::string qr = comp->GetURLQRCode(35, TdfeTipoAmbiente::taHomologacao, TdfeTipoEmissao::teNormal, chave);
    EXPECT_EQ(qr, "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + chave + "&tpAmb=2");

    Manifesto& d = Rodoviario();
    const std::string xml = d.XMLOriginal();
    EXPECT_EQ(comp->IdentificaSchema(xml), TSchemaMDFe::schMDFe);
    EXPECT_EQ(comp->IdentificaSchemaModal(xml), TSchemaMDFe::schmdfeModalRodoviario);
    // The names are checked against the disk, through the PathSchemas given in SetUp, so a
    // well-formed name with no file behind it fails as well.
    EXPECT_TRUE(std::filesystem::exists(comp->GerarNomeArqSchemaModal(xml, 3.0)));
    EXPECT_TRUE(std::filesystem::exists(comp->GerarNomeArqSchema(TLayOutMDFe::LayMDFeRecepcao, 3.0)));
    EXPECT_TRUE(std::filesystem::exists(comp->GerarNomeArqSchema(TLayOutMDFe::LayMDFeEvento, 3.0)));
    EXPECT_TRUE(std::filesystem::exists(comp->GerarNomeArqSchemaEvento(TSchemaMDFe::schevEncMDFe, 3.0)));
    // A version of 0 gives an empty name and no exception, unlike the missing modal group below,
    // which throws.
    EXPECT_TRUE(comp->GerarNomeArqSchemaModal(xml, 0).empty());
    EXPECT_TRUE(comp->GerarNomeArqSchemaEvento(TSchemaMDFe::schevEncMDFe, 0).empty());
    EXPECT_EQ(comp->NomeServicoToNomeSchema("MDFeConsNaoEnc"), "consMDFeNaoEnc");
    EXPECT_EQ(comp->NomeServicoToNomeSchema("Nenhum"), "");

    // A document without a modal group is refused clearly, not validated
    // against a schema file named after the error.
    const std::string semModal = "<MDFe><infMDFe><infModal versaoModal=\"3.00\"></infModal></infMDFe></MDFe>";
    EXPECT_EQ(comp->IdentificaSchemaModal(semModal), TSchemaMDFe::schErro);
    try {
        comp->GerarNomeArqSchemaModal(semModal, 3.0);
        ADD_FAILURE() << "sem erro";
    } catch (const EFiscMDFeException& e) {
        EXPECT_NE(std::string(e.what()).find("Modal"), std::string::npos);
    }

    int mudancas = 0;
    comp->OnStatusChange = [&] { ++mudancas; };
    comp->SetStatus(TStatusFiscMDFe::stMDFeIdle);
    comp->SetStatus(TStatusFiscMDFe::stMDFeConsulta);
    comp->SetStatus(TStatusFiscMDFe::stMDFeConsulta);
    // Of the three calls only the move from idle to consultation may notify: a new component is
    // already idle, and the last call repeats the current status.
    EXPECT_EQ(mudancas, 1);
}

TEST_F(Componente, LigacaoComODAMDFE) {
    TFiscMDFeDAMDFeClass a, b;
    EXPECT_EQ(a.ImprimeDadosExtras.size(), 2u);
    comp->SetDAMDFE(&a);
    EXPECT_EQ(a.FiscMDFe(), comp.get());
    // The link can be made from either side and holds one printer per component: attaching b makes
    // the component let go of a, whose pointer goes back to null.
    b.SetFiscMDFe(comp.get());
    EXPECT_EQ(comp->DAMDFE(), &b);
    EXPECT_EQ(a.FiscMDFe(), nullptr);
    // Declared after b, so it is destroyed first while b is still linked to it; the end of the
    // test therefore also runs the component's side of the unlinking.
    TFiscMDFe outro;
    b.SetFiscMDFe(&outro);
    EXPECT_EQ(comp->DAMDFE(), nullptr);
    EXPECT_EQ(outro.DAMDFE(), &b);
    TFiscDFe generico;
    // The parameter accepts the generic TFiscDFe at compile time, so the check that it really is
    // an MDF-e component happens at run time.
    EXPECT_THROW(a.SetFiscMDFe(&generico), std::runtime_error);
    EXPECT_EQ(a.AjustarPathPDF("/pdf"), "/pdf");
    try {
        // This class prints nothing by itself: the call throws, and the message is the name of the
        // method.
        a.ImprimirEVENTOPDF();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ImprimirEVENTOPDF");
    }
    {
        TFiscMDFeDAMDFeClass c;
        comp->SetDAMDFE(&c);
    }
    EXPECT_EQ(comp->DAMDFE(), nullptr);  // a printer that goes away unlinks itself
}

TEST_F(Componente, RegrasDeNegocio) {
    struct Caso {
        std::string nome;
        std::function<void(TMDFe&)> mudar;
        std::vector<std::string> regras;  // failing rules, in order
    };
    // The changes are applied after GerarXML, so the key still holds the original values. Setting
    // cMDF to 4321 therefore breaks 897 and also 227, the match between key and fields. In
    // infMDFe.Id the prefix MDFe takes positions 0 to 3 and the state 4 and 5, so replace(6, 2)
    // turns the year 26 into 11 and replace(10, 14) swaps the issuer.
    const Caso casos[] = {
        {"correto", [](TMDFe&) {}, {}},
        {"codigo igual ao numero", [](TMDFe& m) { m.Ide.cMDF = m.Ide.nMDF; }, {"897-", "227-"}},
        {"ambiente e UF", [](TMDFe& m) { m.Ide.tpAmb = TdfeTipoAmbiente::taProducao; m.emit.enderEmit.UF = "MG"; },
         {"252-", "247-"}},
        {"municipio de outra UF", [](TMDFe& m) { m.emit.enderEmit.cMun = 3106200; }, {"226-"}},
        {"chave de 2011", [](TMDFe& m) { m.infMDFe.Id.replace(6, 2, "11"); }, {"227-", "666-"}},
        // An alphanumeric issuer CNPJ keeps its letters in the key rule.
        {"emitente com CNPJ alfanumerico",
         [](TMDFe& m) {
             m.emit.CNPJCPF = "12.abc.345/01de-35";
             m.infMDFe.Id.replace(10, 14, "12ABC34501DE35");
         },
         {}},
        {"CNPJ alfanumerico diferente do da chave",
         [](TMDFe& m) {
             m.emit.CNPJCPF = "12.ABC.345/01DE-35";
             // The two numbers differ only in one letter, DE against DF. A comparison of digits
             // alone would see 123450135 on both sides and miss it.
             m.infMDFe.Id.replace(10, 14, "12ABC34501DF35");
         },
         {"227-"}},
        {"digito da chave nao comparado", [](TMDFe& m) { m.infMDFe.Id.back() = m.infMDFe.Id.back() == '0' ? '1' : '0'; },
         {}},
        {"carga propria com tpTransp",
         [](TMDFe& m) {
             m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCargaPropria;
             // The owner is the issuer itself, so the tpTransp left by PreencherRodoviario breaks
             // 458. In the next case the owner is someone else and the same tpTransp is accepted.
             m.rodo.veicTracao.prop.CNPJCPF = m.emit.CNPJCPF;
         },
         {"458-"}},
        {"carga propria com veiculo de terceiro",
         [](TMDFe& m) {
             m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCargaPropria;
             m.rodo.veicTracao.prop.CNPJCPF = "52998224725";
         },
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a newly generated manifest, so no change leaks into the next one.
        comp->Manifestos().Clear();
        Manifesto& d = Rodoviario();
        c.mudar(d.MDFe());
        std::string erros;
        EXPECT_EQ(comp->ValidarRegrasdeNegocios(d, erros), c.regras.empty());
        if (c.regras.empty()) {
            EXPECT_EQ(erros, "");
            continue;
        }
        EXPECT_EQ(erros.rfind("Erro(s) nas Regras de negócios do Manifesto: 4321\r\n", 0), 0u) << erros;
        std::size_t pos = 0;
        for (const auto& r : c.regras) {
            // The search resumes at the previous match, so the rules must appear in the order of
            // the table, not merely be present.
            const auto p = erros.find(r, pos);
            ASSERT_NE(p, std::string::npos) << r << "\n" << erros;
            pos = p;
        }
        // The header ends one line and each rule another, so two failing rules give 3 line ends. A
        // rule reported beyond the expected ones breaks the count.
        EXPECT_EQ(std::count(erros.begin(), erros.end(), '\n'), static_cast<long>(c.regras.size() + 1)) << erros;
    }
}

TEST_F(Componente, ArquivosStreamsEColecao) {
    Manifesto& d = Rodoviario();
    const std::string chave = TFiscMDFe::NumID(d);
    const auto pasta = prog.path() / "saida";
    // A name that already carries a path wins over the folder argument; a bare name is joined to
    // the folder, with or without its trailing slash.
    EXPECT_EQ(comp->CalcularNomeArquivoCompleto(d, (pasta / "a.xml").string(), "/outra"), (pasta / "a.xml").string());
    EXPECT_EQ(comp->CalcularNomeArquivoCompleto(d, "a.xml", pasta.string()), (pasta / "a.xml").string());
    EXPECT_EQ(comp->CalcularNomeArquivoCompleto(d, "a.xml", pasta.string() + "/"), (pasta / "a.xml").string());
    comp->Configuracoes().Arquivos().PathMDFe = (prog.path() / "MDFe").string();
    EXPECT_EQ(std::filesystem::path(comp->CalcularNomeArquivoCompleto(d)).filename().string(), chave + "-mdfe.xml");

    // A folder writes each document under its key; the text is UTF-8.
    std::string texto = d.XMLOriginal();
    // 26 is the length of the name being replaced. The payment carries the same name, but find
    // stops at the first occurrence, which the read-back below confirms to be the issuer's.
    texto.replace(texto.find("TRANSPORTADORA MODELO LTDA"), 26, "TRANSPORTES SÃO JOÃO LTDA");
    ASSERT_TRUE(d.LerXML(texto));
    ASSERT_TRUE(comp->Manifestos().GravarXML(pasta.string() + "/"));
    const std::string gravado = trandor::test::readFile(pasta / (chave + "-mdfe.xml"));
    EXPECT_EQ(gravado, d.XMLOriginal());
    EXPECT_NE(gravado.find("SÃO JOÃO"), std::string::npos);
    std::stringstream fluxo;
    ASSERT_TRUE(d.GravarStream(fluxo));
    TManifestos lidos;
    ASSERT_TRUE(lidos.LoadFromStream(fluxo));
    EXPECT_EQ(lidos.Items(0).MDFe().emit.xNome, "TRANSPORTES SÃO JOÃO LTDA");

    TManifestos vazio;
    vazio.SetComponente(comp.get());
    std::string erros;
    EXPECT_FALSE(vazio.VerificarAssinatura(erros));
    EXPECT_EQ(erros, "Nenhum MDFe carregado");
    // An empty collection fails the signature check but passes the rules. erros still holds the
    // previous message here, so the empty text also proves that the call clears it.
    EXPECT_TRUE(vazio.ValidarRegrasdeNegocios(erros));
    EXPECT_EQ(erros, "");
    TManifestos semComponente;
    // A document is added so that Assinar has something to sign and the missing component is what
    // stops it.
    semComponente.Add();
    EXPECT_THROW(semComponente.Assinar(), EFiscMDFeException);
    try {
        comp->EnviarEmailManifesto(d, "cliente@exemplo.com.br", "MDF-e", {"Segue"}, true);
        ADD_FAILURE();
    } catch (const EFiscMDFeException& e) {
        EXPECT_STREQ(e.what(), "Componente VERaVuze não associado");
    }
    // No printer was linked to the component in this test, so printing is refused with an
    // exception.
    EXPECT_THROW(comp->ImprimirEvento(), EFiscMDFeException);
}
