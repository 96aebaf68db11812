// The CT-e distribution and generic sending against the stub authority: the
// distDFeInt request, the answer's documents saved under their names in
// answer order, names from the answer kept inside the download folder, the
// refused key queries, and the generic sending limited to the services
// table's addresses.
#include "tests/fiscal/cte/ComponenteTeste.h"
#include "tests/support/fiscal/ErroDFe.h"

#include "common/Base64.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/cte/FiscCTeDistribuicao.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace cte_teste;
using trandor::test::ErroDFe;
using trandor::test::StubAutoridade;
using trandor::test::writeFile;

namespace fs = std::filesystem;

namespace {

const std::string kNs = "http://www.portalfiscal.inf.br/cte";
const std::string kChave = "35240312345678000195570010000000011000000010";
const std::string kIdEvento = "ID1101113524031234567800019557001000000001100000001001";

// The content of a docZip element: the XML is gzip-compressed first and the bytes then written as
// Base64, so a reader has to undo the two steps in the opposite order.
std::string Zip(const std::string& xml) { return trandor::base64Encode(CompactarGzip(xml)); }

// The name goes into the XML as it is given, so the caller must escape it: an ampersand has to
// arrive as &amp; or the document is not well formed.
std::string ProcCTe(const std::string& xNome) {
    return "<cteProc versao=\"4.00\" xmlns=\"" + kNs + "\"><CTe><infCte versao=\"4.00\" Id=\"CTe" + kChave +
           "\"><ide><cUF>35</cUF><dhEmi>2024-03-15T10:00:00-03:00</dhEmi></ide><emit><CNPJ>12345678000195</CNPJ>"
           "<IE>111222333444</IE><xNome>" + xNome + "</xNome></emit><vPrest><vTPrest>1500.50</vTPrest></vPrest>"
           "</infCte></CTe><protCTe versao=\"4.00\"><infProt><nProt>135240000000001</nProt><digVal>abc=</digVal>"
           "<dhRecbto>2024-03-15T10:01:00-03:00</dhRecbto><cStat>100</cStat></infProt></protCTe></cteProc>";
}

std::string ProcEvento() {
    return "<procEventoCTe versao=\"4.00\" xmlns=\"" + kNs + "\"><eventoCTe versao=\"4.00\"><infEvento Id=\"" +
           kIdEvento + "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chCTe>" + kChave +
           "</chCTe><dhEvento>2024-03-16T09:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1"
           "</nSeqEvento><detEvento versaoEvento=\"4.00\"><evCancCTe><descEvento>Cancelamento</descEvento>"
           "<nProt>135240000000001</nProt><xJust>Erro na emissao</xJust></evCancCTe></detEvento></infEvento>"
           "</eventoCTe><retEventoCTe versao=\"4.00\"><infEvento><cStat>135</cStat><xMotivo>Evento registrado"
           "</xMotivo><nProt>135240000000002</nProt></infEvento></retEventoCTe></procEventoCTe>";
}

// With no documents the loteDistDFeInt element is left out altogether instead of being sent empty.
// The two NSU counters are fixed and do not follow the documents passed in.
std::string Resposta(int cStat, const std::string& docs) {
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
           "<cteDistDFeInteresseResponse xmlns=\"" + kNs + "/wsdl/CTeDistribuicaoDFe\"><cteDistDFeInteresseResult>"
           "<retDistDFeInt versao=\"1.00\" xmlns=\"" + kNs + "\"><tpAmb>2</tpAmb><verAplic>AN-1</verAplic><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>Documento localizado</xMotivo><dhResp>2024-03-16T10:00:00-03:00"
           "</dhResp><ultNSU>000000000000002</ultNSU><maxNSU>000000000000009</maxNSU>" +
           (docs.empty() ? "" : "<loteDistDFeInt>" + docs + "</loteDistDFeInt>") +
           "</retDistDFeInt></cteDistDFeInteresseResult></cteDistDFeInteresseResponse></soap:Body></soap:Envelope>";
}

// The NSU is a fixed run of zeros followed by the number, so only a one-digit nsu keeps the width
// that the other NSU fields of the answer have.
std::string DocZip(int nsu, const std::string& schema, const std::string& xml) {
    return "<docZip NSU=\"00000000000000" + std::to_string(nsu) + "\" schema=\"" + schema + "\">" + Zip(xml) +
           "</docZip>";
}

struct Distribuicao : ::testing::Test {
    // Writes a services table with two sections, because the distribution address is looked up
    // under AN and not under the configured state SP. Params is emptied before the reload so that
    // addresses read earlier do not remain. The stub is declared further down but is already built
    // here, since all members are initialised before the constructor body runs.
    Distribuicao() {
        std::string ini = "[CTe_SP_H]\r\nCTeStatusServico_4.00=" + stub.url("/status") +
                          "\r\n[CTe_AN_H]\r\nCTeDistribuicaoDFe_1.00=" + stub.url("/dist") + "\r\n";
        writeFile(t.prog.path() / "FiscCTeServicos.ini", ini);
        t.comp->Configuracoes().WebServices().Params.clear();
        t.comp->LerParamsIni(false);
        auto& arq = t.comp->Configuracoes().Arquivos();
        arq.DownloadDFe.PathDownload = raiz().string();
        // Makes the holder's name part of the save path, which is what the tests on folder names
        // below depend on.
        arq.DownloadDFe.SepararPorNome = true;
    }
    fs::path raiz() const { return t.prog.path() / "Downloads"; }
    TDistribuicaoDFe& Dist() { return *t.comp->WebServices().DistribuicaoDFe; }
    ComponenteTeste t;
    StubAutoridade stub{Assinador().pki};
};

// Every regular file below the folder, by name.
std::vector<fs::path> Arquivos(const fs::path& pasta) {
    std::vector<fs::path> r;
    // The iterator throws when the folder does not exist, so a test in which nothing may have been
    // saved has to check for the folder first.
    for (const auto& e : fs::recursive_directory_iterator(pasta))
        if (e.is_regular_file()) r.push_back(e.path());
    return r;
}

} // namespace

TEST_F(Distribuicao, DocumentoEEventoGravadosComSeusNomesNaOrdemDaResposta) {
    stub.rota("/dist", "", Resposta(138, DocZip(1, "procCTe_4.00.xsd", ProcCTe("Transportes Exemplo &amp; Cia")) +
                                             DocZip(2, "procEventoCTe_4.00.xsd", ProcEvento())));
    ASSERT_TRUE(t.comp->DistribuicaoDFePorUltNSU(35, "12345678000195", "0"));

    auto& d = Dist();
    ASSERT_EQ(d.ListaArqs.size(), 2u);
    EXPECT_EQ(d.ListaArqs[0], kChave + "-cte.xml");
    EXPECT_EQ(d.ListaArqs[1], fisc::OnlyNumber(kIdEvento) + "-procEventoCTe.xml");
    EXPECT_EQ(fisc::OnlyNumber(kIdEvento).size(), 52u);
    // NomeArq keeps the name of the last file saved, here the event, while ListaArqs keeps the
    // whole list.
    EXPECT_EQ(d.NomeArq, d.ListaArqs[1]);

    const auto arquivos = Arquivos(raiz());
    ASSERT_EQ(arquivos.size(), 2u);
    for (const auto& nome : d.ListaArqs) {
        // The search is by file name alone because the subfolders depend on the download settings
        // and on the holder's name.
        auto it = std::find_if(arquivos.begin(), arquivos.end(), [&](const fs::path& p) { return p.filename() == nome; });
        ASSERT_NE(it, arquivos.end()) << nome;
    }
    auto doc = std::find_if(arquivos.begin(), arquivos.end(),
                            [&](const fs::path& p) { return p.filename() == d.ListaArqs[0]; });
    EXPECT_NE(trandor::test::readFile(*doc).find("<cteProc"), std::string::npos);
    // The holder's name becomes a folder of its letters and digits (an
    // event carries no holder's name).
    EXPECT_NE(doc->string().find("/TransportesExemploCia/"), std::string::npos) << doc->string();

    // The caller's record: the second reading, entities decoded, no file names.
    auto& r = *d.retDistDFeInt;
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.ultNSU, "000000000000002");
    ASSERT_EQ(r.docZip.Count(), 2);
    EXPECT_EQ(r.docZip[0].schema, fisc::TSchemaDFe::schprocCTe);
    EXPECT_EQ(r.docZip[0].resDFe.chDFe, kChave);
    // The same name takes two forms: decoded with its ampersand in the record, and reduced to
    // TransportesExemploCia in the folder.
    EXPECT_EQ(r.docZip[0].resDFe.xNome, "Transportes Exemplo & Cia");
    // For a CT-e, vNF receives the total of the service, vTPrest, which ProcCTe sets to 1500.50.
    EXPECT_EQ(r.docZip[0].resDFe.vNF, Valor("1500.50"));
    EXPECT_EQ(r.docZip[0].resDFe.cSitDFe, fisc::TSituacaoDFe::snAutorizado);
    EXPECT_EQ(r.docZip[1].procEvento.tpEvento, fisc::TdfeTpEvento::teCancelamento);
    EXPECT_EQ(r.docZip[1].procEvento.RetinfEvento.cStat, 135);
    EXPECT_TRUE(r.docZip[1].NomeArq.empty());

    const auto req = stub.recebidas();
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].soapAction, kNs + "/wsdl/CTeDistribuicaoDFe/cteDistDFeInteresse");
    EXPECT_NE(req[0].body.find("<cteDistDFeInteresse"), std::string::npos);
    EXPECT_NE(req[0].body.find("<cteDadosMsg><distDFeInt xmlns=\"" + kNs + "\" versao=\"1.00\">"), std::string::npos)
        << req[0].body;
    // The caller passed the ultNSU as a plain 0; the request has to carry it padded with zeros to
    // 15 digits.
    EXPECT_NE(req[0].body.find("<cUFAutor>35</cUFAutor><CNPJ>12345678000195</CNPJ><distNSU><ultNSU>000000000000000"
                               "</ultNSU></distNSU>"),
              std::string::npos);
}

TEST_F(Distribuicao, NomeHostilDoTitularFicaDentroDaPasta) {
    for (const std::string nome : {"../../../../tmp/fora", "/etc/passwd", "..", "a/../../b"}) {
        // Registering the route again replaces the answer, so each pass delivers the same document
        // under another holder's name. The file name comes from the key and stays the same in all
        // four passes.
        stub.rota("/dist", "", Resposta(138, DocZip(1, "procCTe_4.00.xsd", ProcCTe(nome))));
        ASSERT_TRUE(t.comp->DistribuicaoDFePorNSU(35, "12345678000195", "1"));
    }
    const auto arquivos = Arquivos(raiz());
    ASSERT_FALSE(arquivos.empty());
    // Both sides are made canonical so that any .. is resolved before the prefix is compared. The
    // final slash matters: without it a sibling folder such as Downloads2 would also match.
    const std::string r = fs::weakly_canonical(raiz()).string() + "/";
    for (const auto& p : arquivos) {
        EXPECT_EQ(fs::weakly_canonical(p).string().rfind(r, 0), 0u) << p;
        EXPECT_EQ(p.filename(), kChave + "-cte.xml");
    }
    EXPECT_FALSE(fs::exists(t.prog.path() / "fora"));
}

TEST_F(Distribuicao, ChaveSemDigitosNaoDaNomeDeArquivo) {
    std::string doc = ProcCTe("X");
    // Skips the 7 characters of Id="CTe and overwrites the 44 digits of the key with dots and
    // slashes. No digit is left in the Id to build a file name from.
    doc.replace(doc.find("Id=\"CTe") + 7, 44, "../../../../../../../../../../../../../../../");
    stub.rota("/dist", "", Resposta(138, DocZip(1, "procCTe_4.00.xsd", doc)));
    // The call still succeeds: a document that yields no name is passed over, neither listed nor
    // written, and does not make the whole answer fail.
    ASSERT_TRUE(t.comp->DistribuicaoDFePorUltNSU(35, "12345678000195", "5"));
    EXPECT_TRUE(Dist().ListaArqs.empty());
    EXPECT_FALSE(fs::exists(raiz()) && !Arquivos(raiz()).empty());
}

TEST_F(Distribuicao, ConsultaPorNSUEnviaSoConsNSUERecusaAChave) {
    stub.rota("/dist", "", Resposta(137, ""));
    // Both an ultNSU (77) and an NSU (123) are given. The specific NSU wins, and the request holds
    // a consNSU group with no distNSU beside it. Status 137 without documents counts as success,
    // unlike the 656 tested below.
    ASSERT_TRUE(t.comp->DistribuicaoDFe(35, "12345678000195", "77", "123"));
    const auto req = stub.recebidas();
    ASSERT_EQ(req.size(), 1u);
    EXPECT_NE(req[0].body.find("<consNSU><NSU>000000000000123</NSU></consNSU>"), std::string::npos);
    EXPECT_EQ(req[0].body.find("distNSU"), std::string::npos);

    // Key queries are refused before anything is sent, through the general call and through the
    // dedicated one; the stub's count stays at the single request made above.
    EXPECT_EQ(ErroDFe([&] { t.comp->DistribuicaoDFe(35, "12345678000195", "", "", kChave); }),
              "Aguardando a SEFAZ implementar consulta pela chave, já existente para a NF-e.");
    EXPECT_EQ(ErroDFe([&] { t.comp->DistribuicaoDFePorChaveCTe(35, "12345678000195", kChave); }),
              "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
    EXPECT_EQ(stub.quantidade(), 1u);
}

TEST_F(Distribuicao, RespostaSemDocumentoLevantaComOMotivo) {
    std::string r = Resposta(656, "");
    // Swaps the 20 characters of the default reason for the one expected, so the exception text
    // can be traced to the answer's xMotivo.
    r.replace(r.find("Documento localizado"), 20, "Consumo Indevido");
    stub.rota("/dist", "", r);
    EXPECT_EQ(ErroDFe([&] { t.comp->DistribuicaoDFePorUltNSU(35, "12345678000195", "0"); }), "Consumo Indevido");
}

TEST_F(Distribuicao, EnvioGenericoSoParaEnderecosDaTabela) {
    auto& e = *t.comp->WebServices().EnvioWebService;
    stub.rota("/status", "", "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                             "<resposta>ok</resposta></soap:Body></soap:Envelope>");
    struct Caso { std::string xml, versaoDados; };
    // The header's versaoDados is taken from the versao attribute of the XML being sent. The
    // second document has no such attribute, and the element then goes out empty instead of
    // stopping the call.
    for (const Caso& c : {Caso{"<?xml version=\"1.0\"?><consStatServCTe versao=\"4.00\" xmlns=\"" + kNs +
                                   "\"><tpAmb>2</tpAmb></consStatServCTe>", "<versaoDados>4.00</versaoDados>"},
                          Caso{"<consStatServCTe><tpAmb>2</tpAmb></consStatServCTe>", "<versaoDados></versaoDados>"}}) {
        e.XMLEnvio = c.xml;
        e.URLEnvio = stub.url("/status");
        // This text serves twice in the envelope: as the action, and as the namespace of both
        // cteCabecMsg and cteDadosMsg.
        e.SoapActionEnvio = kNs + "/wsdl/CTeStatusServicoV4/cteStatusServicoCT";
        ASSERT_TRUE(e.Executar());
        EXPECT_EQ(e.RetWS(), "<resposta>ok</resposta>");
        const auto req = stub.recebidas().back();
        EXPECT_NE(req.body.find("<cteCabecMsg xmlns=\"" + e.SoapActionEnvio + "\"><cUF>35</cUF>" + c.versaoDados),
                  std::string::npos) << req.body;
        EXPECT_NE(req.body.find("<cteDadosMsg xmlns=\"" + e.SoapActionEnvio + "\">" + c.xml), std::string::npos);
    }
    const std::size_t antes = stub.quantidade();
    // Same host and port as the permitted address with another path, so the refusal shows that the
    // whole address is compared with the table and not just the server.
    e.URLEnvio = stub.url("/outro");
    EXPECT_NE(ErroDFe([&] { e.Executar(); }).find("não consta da tabela de serviços"), std::string::npos);
    e.URLEnvio.clear();
    EXPECT_EQ(ErroDFe([&] { e.Executar(); }), "URL não definida para: TCTeEnvioWebService");
    e.URLEnvio = stub.url("/status");
    e.SoapActionEnvio.clear();
    EXPECT_EQ(ErroDFe([&] { e.Executar(); }), "Servico não definido para: TCTeEnvioWebService");
    // None of the three refusals reached the network: the count is still the one taken before
    // them.
    EXPECT_EQ(stub.quantidade(), antes);
}

TEST_F(Distribuicao, FalhaDeTransporteComOTextoDoServico) {
    stub.rota("/dist", "", "erro interno", 500, "text/plain");
    // Only the start of the message is compared, so what follows the fixed text may vary with the
    // transport error.
    EXPECT_EQ(ErroDFe([&] { t.comp->DistribuicaoDFePorUltNSU(35, "12345678000195", "0"); })
                  .rfind("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.", 0),
              0u);
}
