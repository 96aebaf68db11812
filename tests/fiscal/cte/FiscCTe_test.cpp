// The CT-e component and its document collection: the lookups (authoriser,
// consultation and QR-code addresses, schema files of the shipped folder,
// status sets, contingency key), the DACTE printer link, and the documents
// generated, signed, validated, checked, named, saved, loaded and e-mailed.
#include "tests/fiscal/cte/CTeProcessadoTeste.h"
#include "tests/fiscal/cte/ComponenteTeste.h"
#include "tests/support/fiscal/ErroDFe.h"
#include "tests/support/fiscal/StubSmtp.h"

#include "common/Base64.h"
#include "fiscal/core/FiscEmail.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/cte/FiscCTeDACTEClass.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace cte_teste;
using trandor::test::readFile;
using trandor::test::ErroDFe;

namespace {

// The message of any error a call raises (the printer's are plain errors).
std::string Erro(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    // A fixed text stands for "nothing was raised", so a call that should have failed shows up as
    // a readable mismatch. An exception not derived from std::exception is not caught here and
    // goes on to the test runner.
    return "(nenhum erro)";
}

// Overrides the DACTE print alone, so ImprimirEVENTOPDF stays the base class version, whose error
// the link test below expects.
struct Impressora : TFiscCTeDACTEClass {
    int impressos = 0;
    void ImprimirDACTe(const TCTe*) override { ++impressos; }
};

} // namespace

TEST(FiscCTeComponente, ConjuntosDeStatusELookups) {
    ComponenteTeste t;
    TFiscCTe& c = *t.comp;
    // The status sets overlap without being equal: 302 counts as processed but not as confirmed.
    EXPECT_TRUE(TFiscCTe::cStatProcessado(302));
    EXPECT_FALSE(TFiscCTe::cStatConfirmado(302));
    EXPECT_TRUE(TFiscCTe::cStatCancelado(155));
    EXPECT_EQ(c.GetNomeModeloDFe(), "CTe");
    EXPECT_EQ(c.NomeServicoToNomeSchema("CTeStatusServico"), "consStatServCTe");
    // An unknown service name gives an empty string, not an exception.
    EXPECT_EQ(c.NomeServicoToNomeSchema("nada"), "");
    // The shipped folder holds one folder per package.
    const std::string pasta = c.Configuracoes().Arquivos().PathSchemas();
    // The version picks both the package folder and the suffix of the file name: 4.00 leads to
    // PL_CTe_400 and _v4.00, 3.00 to PL_CTe_300a and _v3.00.
    EXPECT_EQ(c.GerarNomeArqSchema(TLayOutCTe::LayCTeRecepcaoSinc, 4.00), pasta + "PL_CTe_400/cte_v4.00.xsd");
    EXPECT_EQ(c.GerarNomeArqSchema(TLayOutCTe::LayCTeConsulta, 3.00), pasta + "PL_CTe_300a/consSitCTe_v3.00.xsd");
    EXPECT_EQ(c.GerarNomeArqSchemaEvento(TSchemaCTe::schevCancCTe, 4.00), pasta + "PL_CTe_400/evCancCTe_v4.00.xsd");
    // The group inside infModal selects the schema: rodo leads to cteModalRodoviario.
    EXPECT_EQ(c.GerarNomeArqSchemaModal("<infModal versaoModal=\"4.00\"><rodo><RNTRC>1</RNTRC></rodo></infModal>", 4.00),
              pasta + "PL_CTe_400/cteModalRodoviario_v4.00.xsd");
    // With a self-closed group and version 0 there is no schema to name, and the answer is an
    // empty string.
    EXPECT_EQ(c.GerarNomeArqSchemaModal("<infModal><rodo/></infModal>", 0), "");
    // A rodo group that carries an attribute and has no content is not recognised; the answer is
    // the error value, without an exception.
    EXPECT_EQ(c.IdentificaSchemaModal("<infModal><rodo a=\"1\"></rodo></infModal>"), TSchemaCTe::schErro);
    // The kind comes from the event envelope: tpEvento 110111 inside it does not turn the answer
    // into the schema of that particular event.
    EXPECT_EQ(c.IdentificaSchema("<eventoCTe><infEvento><tpEvento>110111</tpEvento></infEvento></eventoCTe>"),
              TSchemaCTe::schEventoCTe);
    // Consultation pages: the national portal; QR code of the state.
    EXPECT_EQ(c.GetURLConsulta(35, TdfeTipoAmbiente::taProducao),
              "https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=");
    // rfind with position 0 can match only at the start of the text, so this is a "starts with"
    // check that leaves the rest of the address open.
    EXPECT_EQ(c.GetURLConsulta(43, TdfeTipoAmbiente::taHomologacao).rfind("https://hom.cte.fazenda.gov.br/", 0), 0u);
    const std::string chave(44, '1');
    // The key goes in with its "CTe" prefix, as the document's Id has it, but the address must
    // carry the bare 44 digits.
    EXPECT_EQ(c.GetURLQRCode(35, TdfeTipoAmbiente::taProducao, TdfeTipoEmissao::teNormal, "CTe" + chave),
              "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=" + chave + "&tpAmb=1");
    // FS-DA emission adds a signature to the QR-code address. It has to be the last parameter,
    // since everything after "&sign=" (6 characters) is decoded as Base64.
    const std::string fsda = c.GetURLQRCode(35, TdfeTipoAmbiente::taProducao, TdfeTipoEmissao::teFSDA, chave);
    std::string assinatura;
    ASSERT_TRUE(trandor::base64Decode(fsda.substr(fsda.find("&sign=") + 6), assinatura));
    // An RSA signature is as long as its modulus: 2048 bits / 8 = 256 bytes.
    EXPECT_EQ(assinatura.size(), 256u);  // RSA-2048
}

// Takes the 36-character contingency key apart by position: 17 characters of state, emission type
// and CNPJ, 14 of value, 4 of ICMS flags and day. That makes 35; the last character is covered by
// the length check only.
TEST(FiscCTeComponente, ChaveDeContingencia) {
    ComponenteTeste t;
    TCTe cte;
    PreencherRodoviarioNormal(cte, 4.00);
    cte.vPrest.vTPrest = Valor("7.25");
    cte.ide.tpEmis = TdfeTipoEmissao::teFSDA;
    const std::string k = t.comp->GerarChaveContingencia(cte);
    ASSERT_EQ(k.size(), 36u);
    // The split literals join into one string and only mark the fields: state 35, emission type 5,
    // then the 14 digits of the CNPJ.
    EXPECT_EQ(k.substr(0, 17), "35" "5" "11222333000181");
    // The value is written in cents, without a separator and padded with zeros to 14 digits: 7.25
    // becomes 725.
    EXPECT_EQ(k.substr(17, 14), "00000000000725");
    EXPECT_EQ(k.substr(31, 4), "12" "15");  // own ICMS, no ICMS of another state, day 15
    cte.rem.enderReme.UF = "EX";
    // With rem's address abroad (EX) the state becomes 99 and the CNPJ becomes 14 zeros, while the
    // emission type stays 5.
    EXPECT_EQ(t.comp->GerarChaveContingencia(cte).substr(0, 17), "99" "5" + std::string(14, '0'));
}

// Either side can make the link, and whichever side is destroyed first must clear the other's
// pointer, or it would dangle. The inner block destroys the printers while the component lives;
// the end of the test destroys a component while its printer lives.
TEST(FiscCTeComponente, LigacaoComAImpressoraNosDoisSentidos) {
    ComponenteTeste t;
    auto outro = std::make_unique<TFiscCTe>();
    {
        Impressora a, b;
        // Setting the component on the printer also registers the printer with the component.
        a.SetFiscCTE(t.comp.get());
        EXPECT_EQ(t.comp->DACTE(), &a);
        // The component holds one printer, so linking b from this side must also release a.
        t.comp->SetDACTE(&b);
        EXPECT_EQ(a.FiscCTE(), nullptr);
        EXPECT_EQ(b.FiscCTE(), t.comp.get());
        // A printer that does not override an event print raises an error whose text is the name
        // of the method.
        EXPECT_EQ(Erro([&] { b.ImprimirEVENTOPDF(); }), "ImprimirEVENTOPDF");
        // This type shares the base class with the CT-e component but is not one. Passed as a base
        // pointer it compiles, so the refusal has to come at run time.
        struct Outro : fisc::TFiscDFe {} naoCTe;
        EXPECT_EQ(Erro([&] { b.SetFiscCTE(static_cast<fisc::TFiscDFe*>(&naoCTe)); }),
                  "DACTE deve ser do tipo TFiscCTE");
        EXPECT_EQ(b.AjustarPathPDF("/pdf/"), "/pdf/");  // no document yet
    }
    EXPECT_EQ(t.comp->DACTE(), nullptr);  // the printer went away
    EXPECT_EQ(Erro([&] { t.comp->ImprimirEvento(); }), "Componente DACTE não associado.");
    Impressora c;
    c.SetFiscCTE(outro.get());
    // The component goes first this time; the printer must be left with a null link, not with the
    // address of a freed object.
    outro.reset();
    EXPECT_EQ(c.FiscCTE(), nullptr);
}

TEST(FiscCTeConhecimentos, GeraAssinaValidaEConfereRegras) {
    ComponenteTeste t;
    Conhecimento& d = t.NovoCTe();
    EXPECT_EQ(d.NumID().size(), 44u);
    // The two reads matter: if the first one signed as a side effect, the second would return a
    // text.
    EXPECT_TRUE(d.XMLAssinado().empty());  // reading it never signs
    EXPECT_TRUE(d.XMLAssinado().empty());
    d.Assinar();
    ASSERT_FALSE(d.XMLAssinado().empty());
    // Once signed, the signed text is also the document's original text, so later saving or
    // sending works on the signed version.
    EXPECT_EQ(d.XMLOriginal(), d.XMLAssinado());
    EXPECT_NE(d.XMLAssinado().find("<qrCodCTe>"), std::string::npos);
    EXPECT_NO_THROW(d.Validar()) << d.ErroValidacaoCompleto();
    // The signature is checked twice, by the component's own verification and by Xmlsec1 with
    // infCte as the signed element, so an error shared by signing and verifying inside the
    // component would still show.
    EXPECT_TRUE(d.VerificarAssinatura()) << d.ErroValidacao();
    EXPECT_TRUE(Assinador().Xmlsec1(d.XMLAssinado(), "infCte"));
    EXPECT_TRUE(d.ValidarRegrasdeNegocios()) << d.ErroRegrasdeNegocios();
    // Saved on signing, under the key in the CT-e folder.
    EXPECT_TRUE(std::filesystem::exists(d.CalcularNomeArquivoCompleto()));

    // Rules in their order; series 889 passes, 890 fails.
    d.CTe().ide.serie = 889;
    d.CTe().ide.cCT = 12345678;
    // These changes touch the model only, after the Id was built. The new series and code no
    // longer match the key (502), 12345678 is refused as a numeric code (897), and production
    // differs from the configured environment (252).
    d.CTe().ide.tpAmb = TdfeTipoAmbiente::taProducao;
    EXPECT_FALSE(d.ValidarRegrasdeNegocios());
    // Failures add up in one text instead of stopping at the first. They come in the order the
    // rules run, not in numeric order, each ended by CR LF, under a heading with the document
    // number.
    EXPECT_EQ(d.ErroRegrasdeNegocios(),
              "Erro(s) nas Regras de negócios do Conhecimento: 1234\r\n"
              "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes\r\n"
              "897-Rejeição: Código numérico em formato inválido \r\n"
              "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e difere do ambiente do Web Service)\r\n");
    d.CTe().ide.serie = 890;
    // The result is ignored because the earlier failures still stand; what counts is that 503
    // joins them.
    d.ValidarRegrasdeNegocios();
    EXPECT_NE(d.ErroRegrasdeNegocios().find("503-Rejeição"), std::string::npos);
}

// The key rule compares the issuer's CNPJ with its letters (an alphanumeric
// CNPJ), in any case and punctuation, and still catches a key that differs.
TEST(FiscCTeConhecimentos, ChaveComCNPJAlfanumericoDoEmitente) {
    ComponenteTeste t;
    Conhecimento& d = t.NovoCTe();
    const std::string chave = d.NumID();
    // The CNPJ takes positions 6 to 19 of the key, after 6 digits of state, year and month.
    // Keeping 0 to 5 and 20 onwards swaps only those 14 characters; the final digit stays that of
    // the original key.
    auto comCNPJ = [&](const std::string& cnpj) { return chave.substr(0, 6) + cnpj + chave.substr(20); };
    struct Caso {
        std::string cnpjEmitente, cnpjDaChave;
        bool confere;
    };
    // The first two cases differ from the key only in punctuation or letter case and must match.
    // The third has a key without the letters, and the fourth differs in a single letter (DE
    // against DF).
    for (const Caso& c : {Caso{"12.ABC.345/01DE-35", "12ABC34501DE35", true},
                          Caso{"12abc34501de35", "12ABC34501DE35", true},
                          Caso{"12.ABC.345/01DE-35", "00012345010035", false},
                          Caso{"12.ABC.345/01DE-35", "12ABC34501DF35", false}}) {
        SCOPED_TRACE(c.cnpjEmitente + " / " + c.cnpjDaChave);
        d.CTe().emit.CNPJ = c.cnpjEmitente;
        d.CTe().infCTe.Id = "CTe" + comCNPJ(c.cnpjDaChave);
        EXPECT_EQ(d.ValidarRegrasdeNegocios(), c.confere) << d.ErroRegrasdeNegocios();
        // Ties the outcome to rule 502 itself: it must be reported exactly when the CNPJ does not
        // match, so a failure of some other rule cannot pass for it.
        EXPECT_EQ(d.ErroRegrasdeNegocios().find("502-Rejeição") != std::string::npos, !c.confere);
    }
}

TEST(FiscCTeConhecimentos, ValidacaoDoModalEDoDocumento) {
    ComponenteTeste t;
    Conhecimento& d = t.NovoCTe();
    d.CTe().infCTeNorm.rodo.RNTRC = "12";  // the modal schema wants 8 digits
    // The changed field has to be written into the XML again before validation can see it.
    d.GerarXML();
    const std::string e = ErroDFe([&] { d.Validar(); });
    // The heading names the modal, which shows that its own schema raised the failure and not the
    // schema of the whole document.
    EXPECT_EQ(e.rfind("Falha na validação do Modal do Conhecimento: 1234\r\n", 0), 0u) << e;
    EXPECT_NE(d.ErroValidacaoCompleto().find("RNTRC"), std::string::npos);
    t.comp->Configuracoes().Geral().ExibirErroSchema = false;
    // With schema errors hidden, the exception carries the same text as ErroValidacao; the full
    // detail, which names the field, stays in ErroValidacaoCompleto.
    EXPECT_EQ(ErroDFe([&] { d.Validar(); }), d.ErroValidacao());
}

TEST(FiscCTeConhecimentos, CarregaPartesDeUmTextoEGrava) {
    ComponenteTeste t;
    Conhecimento& a = t.NovoCTe();
    const std::string xml1 = a.XMLOriginal();
    a.CTe().ide.nCT = 1235;
    // The same object is written twice, first as 1234 and then as 1235, which gives two texts from
    // one document.
    a.GerarXML();
    const std::string xml2 = a.XMLOriginal();
    t.comp->Conhecimentos().Clear();
    // Drops the XML declaration, which may appear only at the very start of a text, so that two
    // documents can be put one after the other.
    auto corpo = [](const std::string& x) { return x.substr(x.find("?>") + 2); };
    auto& col = t.comp->Conhecimentos();
    ASSERT_TRUE(col.LoadFromString(corpo(xml1) + "\r\n" + corpo(xml2)));
    ASSERT_EQ(col.Count(), 2);
    EXPECT_EQ(col.Items(0)->CTe().ide.nCT, 1234);
    EXPECT_EQ(col.Items(1)->CTe().ide.nCT, 1235);
    // The text went in without its declaration, yet XMLOriginal returns it with one, equal to the
    // text first generated.
    EXPECT_EQ(col.Items(0)->XMLOriginal(), xml1);
    // Nothing to add: true only because the collection already holds some.
    EXPECT_TRUE(col.LoadFromString("<nada/>"));
    EXPECT_EQ(col.Count(), 2);
    col.Clear();
    // The same text as above now gives false, because the collection is empty.
    EXPECT_FALSE(col.LoadFromString("<nada/>"));
    // A broken document is reported and adds nothing.
    EXPECT_NE(ErroDFe([&] { col.LoadFromString(corpo(xml1).substr(0, 300) + "</CTe>"); }).find("inválido"),
              std::string::npos);
    EXPECT_EQ(col.Count(), 0);

    // Saved to the CT-e folder under the key; loaded back from the file.
    ASSERT_TRUE(col.LoadFromString(xml1));
    ASSERT_TRUE(col.GravarXML());
    const std::string arq = col.Items(0)->NomeArq;
    EXPECT_EQ(std::filesystem::path(arq).filename().string(), col.Items(0)->NumID() + "-cte.xml");
    EXPECT_EQ(readFile(arq), xml1);
    ASSERT_TRUE(col.LoadFromFile(arq));
    // Loading adds to the collection and does not replace it: the document read from the file is
    // the second item, and it remembers the path it came from.
    EXPECT_EQ(col.Items(1)->NomeArq, arq);
    // The stream carries the UTF-8 bytes.
    std::ostringstream s;
    col.Items(0)->GravarStream(s);
    EXPECT_EQ(s.str(), xml1);
    // A bare name is put in the given folder; a name that already has a path, as in the next
    // check, wins over the folder.
    EXPECT_EQ(col.Items(0)->CalcularNomeArquivoCompleto("a.xml", "/tmp/x"), "/tmp/x/a.xml");
    EXPECT_EQ(col.Items(0)->CalcularNomeArquivoCompleto("/outra/a.xml", "/tmp/x"), "/outra/a.xml");
}

TEST(FiscCTeConhecimentos, DocumentoAssinadoCarregadoNaoEGeradoDeNovo) {
    ComponenteTeste t;
    Conhecimento& d = t.NovoCTe();
    d.Assinar();
    const std::string assinado = d.XMLAssinado();
    auto& col = t.comp->Conhecimentos();
    col.Clear();
    ASSERT_TRUE(col.LoadFromString(assinado));
    Conhecimento& c = *col.Items(0);
    EXPECT_TRUE(c.Preservado());
    // Generating the XML again would change the signed content and break the signature, so a
    // document loaded with one refuses it.
    EXPECT_NE(ErroDFe([&] { c.GerarXML(); }).find("não pode ser gerado novamente"), std::string::npos);
    // Asking for regeneration while loading a signed text fails in the same way, and the count
    // below shows that no half-loaded document is left behind.
    EXPECT_THROW(col.LoadFromString(assinado, true), EFiscCTeException);
    EXPECT_EQ(col.Count(), 1);
    c.Assinar();  // kept as signed
    EXPECT_EQ(c.XMLAssinado(), assinado);
}

TEST(FiscCTeConhecimentos, EmailLevaOsBytesDoDocumento) {
    ComponenteTeste t;
    trandor::test::StubSmtp smtp;
    fisc::TFiscEmail mail;
    mail.Host = "127.0.0.1";
    // The stub chooses the port, so it must exist before the mail settings are filled in.
    mail.Port = smtp.porta();
    mail.From = "cte@trandor.com.br";
    mail.FromName = "Transportadora Trândor";
    Conhecimento& d = t.NovoCTe();
    // No mail component is linked yet: the call must fail with this message before anything
    // reaches the server.
    EXPECT_EQ(ErroDFe([&] { d.EnviarEmail("a@b.com", "CT-e", {"Olá"}, false); }), "Componente VERaVuze não associado");
    t.comp->MAIL = &mail;
    d.EnviarEmail("cliente@exemplo.com.br", "CT-e nº 1234", {"<b>Segue o CT-e</b>"}, false, {"copia@exemplo.com.br"});
    auto m = smtp.aguardar(1);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].de, "cte@trandor.com.br");
    // The copy address is an envelope recipient as well, listed after the main one.
    EXPECT_EQ(m[0].para, (std::vector<std::string>{"cliente@exemplo.com.br", "copia@exemplo.com.br"}));
    EXPECT_NE(m[0].dados.find("filename=\"" + d.NumID() + "-cte.xml\""), std::string::npos);
    // The attachment is the document's UTF-8 text.
    const auto p = m[0].dados.find("\r\n\r\n", m[0].dados.find("-cte.xml\"")) + 4;
    std::string b64;
    // Collects the Base64 lines of the attachment without their line breaks. A hyphen is not in
    // the Base64 alphabet, so the first one marks the MIME boundary that ends the part.
    for (std::size_t i = p; i < m[0].dados.size() && m[0].dados[i] != '-'; ++i)
        if (m[0].dados[i] != '\r' && m[0].dados[i] != '\n')
            b64 += m[0].dados[i];
    std::string anexo;
    ASSERT_TRUE(trandor::base64Decode(b64, anexo));
    EXPECT_EQ(anexo, d.XMLOriginal());
    // The subject contains "º", which a plain header cannot carry, so it goes out as an encoded
    // word in UTF-8 and Base64.
    EXPECT_NE(m[0].dados.find("Subject: =?UTF-8?B?"), std::string::npos);
    // The component must be back in its idle state after sending.
    EXPECT_EQ(t.comp->Status(), TStatusFiscCTe::stCTeIdle);
}

TEST(FiscCTeConhecimentos, DataHoraLidaVoltaComOProprioFuso) {
    ComponenteTeste t;
    Conhecimento& d = t.NovoCTe();
    std::string xml = d.XMLOriginal();
    // Guards the replacement below: if the generated text had another date or offset, nothing
    // would be replaced and the test would prove nothing.
    ASSERT_NE(xml.find("<dhEmi>2024-03-15T10:30:00-03:00</dhEmi>"), std::string::npos);
    xml = fisc::SubstituirTodos(xml, "-03:00</dhEmi>", "-02:00</dhEmi>");
    auto& col = t.comp->Conhecimentos();
    col.Clear();
    ASSERT_TRUE(col.LoadFromString(xml, true));  // unsigned: written anew
    // The regenerated XML keeps the -02:00 that was read, although the document first had -03:00:
    // the offset travels with the date-time value.
    EXPECT_NE(col.Items(0)->XMLOriginal().find("<dhEmi>2024-03-15T10:30:00-02:00</dhEmi>"), std::string::npos);
    // A date-time set by the program takes the state's offset.
    col.Items(0)->CTe().ide.dhEmi = Data(2024, 3, 16, 8, 0, 0);
    col.Items(0)->GerarXML();
    EXPECT_NE(col.Items(0)->XMLOriginal().find("<dhEmi>2024-03-16T08:00:00-03:00</dhEmi>"), std::string::npos);
}

TEST(FiscCTeComponente, EmailDoEventoLevaOXmlEOPdfDaImpressora) {
    ComponenteTeste t;
    trandor::test::StubSmtp smtp;
    fisc::TFiscEmail mail;
    mail.Host = "127.0.0.1";
    mail.Port = smtp.porta();
    mail.From = "cte@trandor.com.br";
    t.comp->MAIL = &mail;
    // Writes a small file in place of a real PDF and reports its path through SetArquivoPDF, which
    // is how the component learns what to attach.
    struct ImpressoraPdf : TFiscCTeDACTEClass {
        std::filesystem::path pasta;
        void ImprimirEVENTOPDF(const TCTe*) override {
            const auto arq = pasta / "evento.pdf";
            trandor::test::writeFile(arq, "%PDF-1.4");
            SetArquivoPDF(arq.string());
        }
    } imp;
    imp.pasta = t.prog.path();
    imp.SetFiscCTE(t.comp.get());
    // A reference into the component's own event, so that what sending fills in can be read here
    // afterwards.
    auto& inf = t.comp->EventoCTe().Evento.New().InfEvento;
    inf.CNPJ = "12345678000195";
    inf.chCTe = ChaveCTe(1234);
    inf.dhEvento = Data(2024, 3, 16, 9, 0, 0);
    inf.tpEvento = TdfeTpEvento::teCancelamento;
    inf.nSeqEvento = 1;
    inf.detEvento.nProt = "135240000000001";
    inf.detEvento.xJust = "Erro na emissao do documento";
    t.comp->EnviarEmailEvento("cliente@exemplo.com.br", "Cancelamento", {"Segue o evento"});
    auto m = smtp.aguardar(1);
    ASSERT_EQ(m.size(), 1u);
    // The test never sets Id; sending the e-mail generates it, and its digits name the XML
    // attachment. Reading it before the call would not give this name.
    EXPECT_NE(m[0].dados.find("filename=\"" + OnlyNumber(inf.Id) + "-procEventoCTe.xml\""), std::string::npos);
    EXPECT_NE(m[0].dados.find("filename=\"evento.pdf\""), std::string::npos);
    // 6 digits of event type, 44 of key and 3 of sequence number make 53.
    EXPECT_EQ(OnlyNumber(inf.Id).size(), 53u);
}

TEST(FiscCTeComponente, PastaDoPdfComOLiteralDoModelo) {
    ComponenteTeste t;
    Impressora imp;
    imp.SetFiscCTE(t.comp.get());
    t.comp->Configuracoes().Arquivos().AdicionarLiteral = true;
    Conhecimento* d = t.comp->Conhecimentos().Add();
    PreencherCTeOS(d->CTe(), 4.00);
    const std::string base = (t.prog.path() / "pdf").string() + "/";
    // With AdicionarLiteral on, the folder gets the name of the document model, taken from the
    // document in the collection.
    EXPECT_NE(imp.AjustarPathPDF(base).find("CTeOS"), std::string::npos) << imp.AjustarPathPDF(base);
    d->CTe().ide.modelo = 64;
    EXPECT_EQ(imp.AjustarPathPDF(base).find("GTVe"), std::string::npos);
}

TEST(FiscCTeComponente, AutorizadorPorFormaDeEmissao) {
    ComponenteTeste t;
    auto& c = t.comp->Configuracoes();
    c.WebServices().SetAmbiente(TdfeTipoAmbiente::taProducao);
    struct Caso { TdfeTipoEmissao forma; std::string url; };
    const Caso casos[] = {
        {TdfeTipoEmissao::teNormal, "https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4.asmx"},
        {TdfeTipoEmissao::teSVCRS, "https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx"},
        {TdfeTipoEmissao::teDPEC, "https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx"},  // SP: SVC-RS
    };
    // The emission type alone changes between cases, on the same component and environment, so
    // each address must follow from the current setting and not from an earlier lookup.
    for (const auto& k : casos) {
        c.Geral().SetFormaEmissao(k.forma);
        double v = 0;
        std::string url;
        // Version and address are both returned through the arguments; v starts at 0 so that 4.00
        // can only come from the call.
        t.comp->LerServicoDeParams(TLayOutCTe::LayCTeStatusServico, v, url);
        EXPECT_EQ(url, k.url) << static_cast<int>(k.forma);
        EXPECT_DOUBLE_EQ(v, 4.00);
    }
    // The QR code of a homologation SVC-SP emission from PR takes the SVC-SP page.
    c.Geral().SetFormaEmissao(TdfeTipoEmissao::teSVCSP);
    const std::string chave(44, '4');
    EXPECT_EQ(t.comp->GetURLQRCode(41, TdfeTipoAmbiente::taHomologacao, TdfeTipoEmissao::teSVCSP, chave),
              "https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=" + chave + "&tpAmb=2");
    // The same state and environment with normal emission lead to the page of PR itself, so the
    // emission type decides between the two.
    EXPECT_EQ(t.comp->GetURLQRCode(41, TdfeTipoAmbiente::taHomologacao, TdfeTipoEmissao::teNormal, chave),
              "http://www.fazenda.pr.gov.br/cte/qrcode?chCTe=" + chave + "&tpAmb=2");
}

TEST(FiscCTeConhecimentos, AutorizadoGuardadoComoRecebido) {
    // An authorised CT-e as other programs write it: with or without the
    // declaration, line breaks after it and at the end, a byte-order mark;
    // and two documents in one text. Each is kept and saved byte for byte.
    const auto d = Assina(7001);
    const std::string proc = Processado(d);
    const std::string corpo = semDeclaracao(proc);
    const std::string outro = Processado(Assina(7002));
    trandor::test::TempDir tmp("cte-como-recebido");
    const std::string casos[] = {proc + "\r\n", kDecl + "\n" + corpo + "\n", corpo, "\xEF\xBB\xBF" + proc};
    int n = 0;
    for (const auto& x : casos) {
        // A new component for each text, so that the count of 1 and item 0 belong to this case
        // alone.
        ComponenteTeste t;
        auto& col = t.comp->Conhecimentos();
        ASSERT_TRUE(col.LoadFromString(x)) << n;
        ASSERT_EQ(col.Count(), 1);
        EXPECT_EQ(col.Items(0)->XMLOriginal(), x) << n;
        EXPECT_EQ(col.Items(0)->CTe().ide.nCT, 7001);
        // The counter moves on here, which gives each case its own file; the next check therefore
        // reports the file name instead of n.
        const std::string nome = "caso" + std::to_string(n++) + "-cte.xml";
        ASSERT_TRUE(col.Items(0)->GravarXML(nome, tmp.path().string()));
        EXPECT_EQ(readFile(tmp.path() / nome), x) << nome;
    }
    ComponenteTeste t;
    auto& col = t.comp->Conhecimentos();
    ASSERT_TRUE(col.LoadFromString(proc + "\r\n" + outro + "\n"));
    ASSERT_EQ(col.Count(), 2);
    // The line break between two documents belongs to neither, so the first ends at its closing
    // tag. The last one keeps what follows it, here a line feed.
    EXPECT_EQ(col.Items(0)->XMLOriginal(), proc);
    EXPECT_EQ(col.Items(1)->XMLOriginal(), outro + "\n");
    EXPECT_EQ(col.Items(1)->CTe().ide.nCT, 7002);
}

TEST(FiscCTeConhecimentos, TextoEscapadoNumCampoNaoViraGrupo) {
    // A value holding an escaped tag is read as text: it never becomes a
    // field of the document.
    const std::string injetado = "<vPrest><vTPrest>999999.00</vTPrest><vRec>999999.00</vRec></vPrest>";
    // The text is set before signing, so the tags are escaped inside xObs and covered by the
    // signature.
    const auto d = Assina(7003, [&](fisc::cte::TCTe& m) { m.compl_.xObs = injetado; });
    ComponenteTeste t;
    auto& col = t.comp->Conhecimentos();
    ASSERT_TRUE(col.LoadFromString(Processado(d)));
    EXPECT_EQ(col.Items(0)->CTe().compl_.xObs, injetado);
    // The price is still that of the real vPrest group, 1500.00. If the text were unescaped before
    // parsing, the 999999.00 inside xObs could be taken for it.
    EXPECT_EQ(col.Items(0)->CTe().vPrest.vTPrest, Valor("1500.00"));
}
