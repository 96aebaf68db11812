// The road of a saved CT-e OS, offscreen against the real server (temp
// database), the stub authority (mutual TLS, test CA) and the stub SMTP
// server: one table of scenarios for the emission, then the life of an
// authorised CT-e OS: printed, exported, e-mailed, cancelled, and printed,
// exported and e-mailed again with its cancellation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>
#include <fstream>

#include "client/cte/uForEditEmissao.h"
#include "client/cte/uGravacoesPendentes.h"
#include "tests/support/Pdf.h"
#include "client/cte/uForEnvioEmail.h"
#include "client/cte/uLeituraCampos.h"
#include "client/shell/uClientModule.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/print/FiscCTeDACTEFR.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/cte/ArquivosLocaisTeste.h"
#include "tests/client/cte/EsperasAutoridadeTeste.h"
#include "tests/client/mdfe_cteos/CTeOSTeste.h"
#include "tests/client/shell/ClienteTeste.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/CTeDocumentos.h"
#include "tests/support/fiscal/StubAutoridade.h"
#include "tests/support/fiscal/StubSmtp.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using trandor::test::StubAutoridade;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// The default namespace of every document element in the stub's answers. Soap adds "/wsdl/X" to it
// for the wrapping result element, while the retCTeOS, retEventoCTe and retConsSitCTe inside
// declare it as it is, so the answer proper leaves the wrapper's namespace and is found as a CT-e
// document.
const std::string kNs = "http://www.portalfiscal.inf.br/cte";

// The result name becomes both the opening and the closing tag, and the body goes in as it comes,
// without escaping. A caller must therefore pass well-formed XML: a bare "&" in a reason text
// would spoil the whole answer.
std::string Soap(const std::string& resultado, const std::string& corpo)
{
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + resultado +
           " xmlns=\"" + kNs + "/wsdl/X\">" + corpo + "</" + resultado + "></soap:Body></soap:Envelope>";
}

// One status fills both the answer and its protocol, so a rejection such as 228 carries a protocol
// with 228 too. The key and digest have to be those of the document about to be sent, which is why
// the tests get them from previsto first.
std::string RetCTeOS(const std::string& chave, const std::string& digVal, int cStat, const std::string& motivo)
{
    return Soap("cteRecepcaoOSResult",
                "<retCTeOS versao=\"4.00\" xmlns=\"" + kNs +
                    "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SP</verAplic><cStat>" +
                    (cStat == 100 ? std::string("100") : std::to_string(cStat)) + "</cStat><xMotivo>" + motivo +
                    "</xMotivo><protCTe versao=\"4.00\"><infProt Id=\"ID135240000000011\"><tpAmb>2</tpAmb>"
                    "<verAplic>SP</verAplic><chCTe>" + chave +
                    "</chCTe><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><nProt>135240000000011</nProt><digVal>" +
                    digVal + "</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + motivo +
                    "</xMotivo></infProt></protCTe></retCTeOS>");
}

// The answer to a cancellation that succeeds: status 135 for event 110111, sequence 1. Its
// protocol ends in 12 where the authorisation's ends in 11, so a test can tell which of the two a
// message shows.
std::string RetEvento(const std::string& chave)
{
    return Soap("cteRecepcaoEventoResult",
                "<retEventoCTe versao=\"4.00\" xmlns=\"" + kNs +
                    "\"><infEvento Id=\"ID135240000000012\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
                    "<cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo><chCTe>" + chave +
                    "</chCTe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
                    "<dhRegEvento>2024-03-16T09:00:05-03:00</dhRegEvento><nProt>135240000000012</nProt></infEvento>"
                    "</retEventoCTe>");
}

// Reads the database directly, past the program under test, in a transaction of its own. It
// returns the first column of the first row as text, and an empty string when no row matches, so a
// comparison with "" does not by itself prove that the row exists.
std::string Sql(trandor::test::ServidorTeste& srv, const std::string& sql)
{
    auto b = srv.banco();
    platform::firebird::Transaction tx(*b);
    platform::firebird::Query q(tx, sql);
    auto ds = q.open();
    ds.first();
    std::string r = ds.recordCount() ? ds.field(0).asString() : std::string();
    tx.commit();
    return r;
}

// Each test starts from one stored CT-e OS whose next number is 321, with a stub authority and a
// stub mail server to talk to. The dialogs the program opens are answered by conduz, which leaves
// what it saw in the members for the test to check. The two scenario tables call TearDown and
// SetUp themselves between rows, so whatever SetUp does not assign, such as titulos or
// contingencia, carries over from one row to the next.
class EmissaoCTeOS : public ClienteTeste {
protected:
    // The order matters: the server must run before the company and the CT-e OS are posted, the
    // stub must exist before its addresses are written to the ini file, and fontes before
    // criaModulo hands its pointer to the module.
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        EmpresaId = novaEmpresa();
        OperadorId = 1;
        OperadorNome = "Operador de Teste";
        fs::create_directories(home.path() / "Report");
        for (const auto& e : fs::directory_iterator(fs::path(TRANDOR_FONTE) / "fiscal" / "print" / "Report"))
            fs::copy_file(e.path(), home.path() / "Report" / e.path().filename(), fs::copy_options::overwrite_existing);
        stub = std::make_unique<StubAutoridade>(cte_teste::Assinador().pki);
        // Each service key points to a stub path of the same name, so CTeRecepcaoOS_4.00 is
        // answered at /CTeRecepcaoOS_4.00. Both state sections get the same addresses, and a test
        // can tell from the path of a received request which service was called.
        std::string ini;
        for (const char* secao : {"[CTe_SP_H]\r\n", "[CTeOS_SP_H]\r\n"}) {
            ini += secao;
            for (const char* k : {"CTeRecepcaoOS_4.00", "CTeConsultaProtocolo_4.00", "RecepcaoEvento_4.00",
                                  "CTeStatusServico_4.00"})
                ini += std::string(k) + "=" + stub->url("/" + std::string(k)) + "\r\n";
            ini += "URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode\r\n"
                   "URL-ConsultaCTe=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta\r\n";
        }
        // The virtual contingency authority that takes the state's documents.
        ini += "[CTeOS_SVC-RS_H]\r\n";
        // The contingency authority is the same stub under the prefix /SVC-RS. That prefix is what
        // lets the contingency scenarios prove where a document went.
        for (const char* k : {"CTeRecepcaoOS_4.00", "CTeConsultaProtocolo_4.00"})
            ini += std::string(k) + "=" + stub->url("/SVC-RS/" + std::string(k)) + "\r\n";
        std::ofstream(home.path() / "FiscCTeServicos.ini", std::ios::binary) << ini;

        fontes = std::make_unique<TFontesCTeOSTeste>();
        fontes->email = TConfigEmail{"127.0.0.1", smtp.porta(), "os@trandor.test", "", "Segue o CT-e OS.", false, false};
        criaModulo();
        dialogos.aoExibirForm = [this](QDialog& f) { return conduz(f); };

        Json c = CTeOSTeste();
        // The sample record is made new: its id goes in as 0 and it is tied to the company just
        // created. The id the server gave it is read from the answer to the post.
        c["CONHECIMENTO_OS_ID"] = 0;
        c["EMPRESAS_ID"] = EmpresaId;
        c["MUNICIPIOS_ID_ORIGEM"] = 3830;
        c["MUNICIPIOS_ID_DESTINO"] = 3243;
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.value().is_array())
                for (auto& linha : it.value()) {
                    // The first field of a detail row is taken to be its own id. This holds
                    // because ordered_json keeps the order of insertion; a type that sorts its
                    // keys could put another field first and zero that one. A new detail row must
                    // keep its id in front.
                    linha.begin().value() = 0;
                    linha["CONHECIMENTO_OS_ID"] = 0;
                }
        // The record goes to the server with no number or emission date, as one saved but not yet
        // emitted. Its origin and destination are given by the two municipality ids set above.
        for (const char* f : {"NUMERO", "DATA_EMISSAO", "COD_MUN_ORIGEM", "MUN_ORIGEM", "UF_ORIG_UF", "COD_MUN_DESTINO",
                              "MUN_DESTINO", "UF_DEST_UF"})
            c.erase(f);
        auto r = srv->post("/datasnap/rest/TfSMCTeOS/CTeOS", c.dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
        osId = std::stoi(Json::parse(r->body).at(0).at("CONHECIMENTO_OS_ID").get<std::string>());
        // A new company has no last number, so the check fails until 321 is stored as the next one
        // to use. From here the first emission takes 321, and the one after a used 321 takes 322.
        EXPECT_FALSE(dm->VerificaUltimaNum());
        ASSERT_TRUE(dm->GravaNum_Disponivel(321));
        EXPECT_TRUE(dm->VerificaUltimaNum());
    }
    // The module goes first, since it holds a plain pointer to fontes and talks to the stub and
    // the server. fontes itself is left alone: the next SetUp replaces it, when no module points
    // to it any more.
    void TearDown() override
    {
        dm.reset();
        stub.reset();
        ClienteTeste::TearDown();
    }

    // The CT-e OS data module as the program makes it (again after a restart).
    void criaModulo()
    {
        // A new module knows nothing of the test's settings, so the sources, the fiscal
        // configuration, the schema folder and the outputs are all set again each time. fontes is
        // not recreated, so a module made after a restart sees the same company settings.
        dm = std::make_unique<TfDmCTeOS>();
        dm->SetFontes(fontes.get());
        dm->LeConfigFiscal = ConfigFiscalTeste;
        dm->FiscCTe().Configuracoes().Arquivos().SetPathSchemas(trandor::test::schemasDir().string());
        // Preview and printing are replaced by a note in titulos, so no window or printer is
        // needed, and the size of titulos is the number of documents put out since it was last
        // cleared.
        dm->DACTE().Saidas.preview = [this](auto&, auto&, const std::string& t) { titulos.push_back(t); };
        dm->DACTE().Saidas.imprimir = [this](auto&, auto&) { titulos.push_back("impresso"); };
    }

    // The company is created through the server, as the program would do it, and its id is then
    // read as the highest in the table. This is right as long as nothing else inserts companies at
    // the same time. Its CNPJ later names a folder of the stored XML files.
    int novaEmpresa()
    {
        Json corpo{{"NOME", "Transportes Trandor Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1}};
        auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        return std::stoi(Sql(*srv, "SELECT MAX(EMPRESAS_ID) FROM EMPRESAS"));
    }

    // The status letter of number 321, whichever CT-e OS holds it. In these tests "U" is a number
    // reserved with no final answer, "A" authorised, "D" given back, "G" denied and "C" cancelled.
    // A test that goes on to another number has to read that row itself.
    std::string letra()
    {
        return Sql(*srv, "SELECT C_STATUS FROM CONHECIMENTO_NUM_OS WHERE NUMERO = 321 AND EMPRESAS_ID = " +
                             std::to_string(EmpresaId));
    }

    // The key and digest the emission will send: the same records built and
    // signed beforehand (signing is deterministic), the number given back.
    std::pair<std::string, std::string> previsto()
    {
        // The steps follow the emission: take the number, load the details, build, sign. The
        // number is part of the key, so it must be taken before building and given back after
        // signing; otherwise the real emission would get another number, and the prepared answer
        // would carry the wrong key. If the document cannot be built, an empty pair comes back.
        auto* p = fClientModule->GetProxy("TfSMCTeOSNum");
        p->Chama("GetNumero", {std::to_string(EmpresaId), std::to_string(osId)});
        dm->ConsultarCTeOS_Detalhes(osId);
        // The kind of emission is a digit of the access key, so the global flag has to be on while
        // the document is built for a contingency scenario. It is turned off at once, so that the
        // emission under test gets it from the dialog and not from here.
        EmissaoContingencia = contingencia;
        auto* d = dm->MontarCTeOS();
        EmissaoContingencia = false;
        EXPECT_NE(d, nullptr) << dialogos.resumo();
        if (!d)
            return {};
        d->Assinar();
        std::pair<std::string, std::string> r{d->NumID(), d->CTe().signature.DigestValue};
        p->Chama("PoeDisp", {std::to_string(EmpresaId), std::to_string(osId)});
        return r;
    }

    // Plays the user for each form the program shows, chosen by the form's real type: it fills in
    // the form, confirms it and returns its result. A form of another type is answered with
    // Rejected, so a dialog nobody expected ends as a refusal and does not hang the test.
    int conduz(QDialog& f)
    {
        if (auto* c = qobject_cast<TfForEditCancelamento*>(&f)) {
            c->memoMotivo->setPlainText("Servico nao prestado ao tomador");
            c->Gravar();
            return c->result();
        }
        if (auto* e = qobject_cast<TfForEditEmissao*>(&f)) {
            numeroNoDialogo = e->edNum->value();
            tituloEmissao = e->windowTitle().toStdString();
            e->Gravar();
            // Set after Gravar so that nothing Gravar stores from the form's own choice can
            // replace it. The program reads the flag once the dialog has returned.
            if (contingencia)
                e->Contingencia = true;   // "2 - Contingência" chosen
            return e->result();
        }
        if (auto* m = qobject_cast<TfForEnvioEmail*>(&f)) {
            // Everything is read before the send button is pressed, because the folder of the
            // attachments is gone once the mail is sent. File names are kept apart from the
            // folder, whose path a test cannot know beforehand. The form must list at least one
            // file, as the folder is taken from the first.
            anexos.clear();
            for (int i = 0; i < m->listArquivos->count(); ++i)
                anexos.push_back(fs::path(m->listArquivos->item(i)->text().toStdString()).filename().string());
            destinatario = m->Ed_Email->text().toStdString();
            assunto = m->Ed_Assunto->text().toStdString();
            pastaEmail = fs::path(m->listArquivos->item(0)->text().toStdString()).parent_path();
            m->btEnviar->click();
            return m->result();
        }
        return QDialog::Rejected;
    }

    // A folder that does not exist gives an empty list, so "no file was left" holds whether or not
    // the program created the folder. The paths are relative, with forward slashes, and sorted,
    // because a directory is read in no fixed order.
    std::vector<std::string> arquivos(const fs::path& pasta)
    {
        std::vector<std::string> r;
        if (fs::exists(pasta))
            for (const auto& e : fs::recursive_directory_iterator(pasta))
                if (e.is_regular_file())
                    r.push_back(fs::relative(e.path(), pasta).generic_string());
        std::sort(r.begin(), r.end());
        return r;
    }

    std::unique_ptr<TFontesCTeOSTeste> fontes;
    // Built with the fixture and not in SetUp, so its port is known when the e-mail settings are
    // written, and the messages it has received add up over a whole test.
    trandor::test::StubSmtp smtp;
    std::unique_ptr<StubAutoridade> stub;
    std::unique_ptr<TfDmCTeOS> dm;
    int osId = 0;
    int numeroNoDialogo = 0;
    // Read by previsto, to build the expected key, and by conduz, to make the choice in the
    // dialog. Both must see the same value, or the prepared answer would be for another key than
    // the one sent.
    bool contingencia = false;
    std::string tituloEmissao, destinatario, assunto;
    std::vector<std::string> titulos, anexos;
    fs::path pastaEmail;
};

} // namespace

TEST_F(EmissaoCTeOS, CenariosDaEmissao)
{
    enum class Fim { Autorizado, Devolvido };
    struct Cenario {
        std::string nome;
        int cStat;                  // the authority's answer (0: not reached)
        std::deque<int> respostas;  // preview?, transmit?
        Fim fim;
        std::string mensagem;
        // The least number of requests expected, since an emission may also query the authority
        // after sending.
        size_t pedidos;
    };
    // The three ends of an emission: authorised, rejected by the authority, and given up by the
    // user before anything is sent. The last two must both give the number back, so that it is not
    // lost.
    const std::vector<Cenario> cenarios = {
        {"autorizado", 100, {mrNo, mrYes}, Fim::Autorizado,
         "Conhecimento de Transporte emitido com sucesso!\r\rChave de Acesso : ", 1},
        {"rejeitado: número devolvido", 228, {mrNo, mrYes}, Fim::Devolvido,
         "O sistema não foi capaz de enviar o CT-e para a Secretaria da Fazenda.", 1},
        {"transmissão recusada pelo usuário: número devolvido", 100, {mrNo, mrNo}, Fim::Devolvido,
         "Falha na emissão. CT-e OS não emitido.", 0},
    };
    for (const auto& c : cenarios) {
        SCOPED_TRACE(c.nome);
        // Every row after the first gets a new server, database and stub. Without this the second
        // row would find number 321 already authorised by the first.
        if (&c != &cenarios.front()) {
            TearDown();
            SetUp();
        }
        const auto [chave, digest] = previsto();
        ASSERT_FALSE(chave.empty());
        stub->rota("/CTeRecepcaoOS_4.00", "", RetCTeOS(chave, digest, c.cStat, "Resposta " + std::to_string(c.cStat)));
        // A program that asks about the key after sending is told 217, meaning that the authority
        // does not know the document. This lets a rejected number be given back without doubt.
        stub->rota("/CTeConsultaProtocolo_4.00", "",
                   Soap("cteConsultaCTResult", "<retConsSitCTe versao=\"4.00\" xmlns=\"" + kNs +
                                                   "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>217</cStat>"
                                                   "<xMotivo>Rejeição: CT-e não consta na base de dados da SEFAZ"
                                                   "</xMotivo><cUF>35</cUF></retConsSitCTe>"));
        // Cleared after previsto and the routes, so the requests counted below are those of the
        // emission alone.
        stub->limpar();
        dialogos.mensagens.clear();
        dialogos.respostas = c.respostas;
        EmissaoContingencia = true;   // set by a previous dialog: every emission ends with it off
        dm->EmitirCTeOS(osId);
        EXPECT_EQ(tituloEmissao, "Emissão de Conhecimento de Transporte Eletrônico - OS");
        EXPECT_EQ(numeroNoDialogo, 321);
        // Looked for in the whole summary as well, because the text in the table may be just the
        // start of what is shown: the success message goes on with the access key.
        EXPECT_TRUE(dialogos.viuMensagem(c.mensagem) || dialogos.resumo().find(c.mensagem) != std::string::npos)
            << dialogos.resumo();
        EXPECT_GE(stub->quantidade(), c.pedidos);
        if (c.pedidos)
            EXPECT_EQ(stub->recebidas()[0].path, "/CTeRecepcaoOS_4.00");
        EXPECT_FALSE(EmissaoContingencia);
        if (c.fim == Fim::Autorizado) {
            EXPECT_EQ(letra(), "A");
            EXPECT_TRUE(dialogos.viuMensagem("CT-e OS emitido com sucesso!"));
            // Called for what it loads: FDMemTableDACTeOS then holds the stored file name and XML,
            // which are compared with the file on disk. The authorised file is named after the
            // key.
            dm->ImprimeDacteOS(osId);
            EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDACTeOS, "ARQ_NOME"), chave + "-cte.xml");
            const auto local = ArquivoLocal(home.path() / "XML" / "Conhecimentos", chave + "-cte.xml");
            // Every file of the CT-e OS in the folder of the company, the model and
            // the month of its emission (March 2024).
            for (const auto& e : fs::recursive_directory_iterator(home.path() / "XML" / "Conhecimentos"))
                if (e.is_regular_file())
                    EXPECT_NE(e.path().generic_string().find("/12345678000195/CTeOS/202403/"), std::string::npos)
                        << e.path();
            // The stored XML must equal the file on disk, character for character. The stream is a
            // temporary, but it lives until the string has been filled from it.
            EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDACTeOS, "ARQ_XML"),
                      std::string(std::istreambuf_iterator<char>(std::ifstream(local).rdbuf()), {}));
            // The count covers the emission and the call to ImprimeDacteOS above together: between
            // them the document is put out once.
            EXPECT_EQ(titulos.size(), 1u);   // the DACTE OS after the authorisation
        } else {
            EXPECT_EQ(letra(), "D");
            EXPECT_TRUE(dialogos.viuMensagem("Falha na emissão. CT-e OS não emitido.")) << dialogos.resumo();
        }
    }
}

// One CT-e OS goes through its whole life, and each step needs the one before it: there is no
// print without the authorisation, and no cancellation to print, export or e-mail before the event
// is registered. The export and the e-mail are done both before and after, to show what the
// cancellation adds.
TEST_F(EmissaoCTeOS, AutorizadoImpressoExportadoEnviadoCanceladoEDeNovo)
{
    const auto [chave, digest] = previsto();
    stub->rota("/CTeRecepcaoOS_4.00", "", RetCTeOS(chave, digest, 100, "Autorizado o uso do CT-e"));
    dialogos.respostas = {mrNo, mrYes};
    dm->EmitirCTeOS(osId);
    ASSERT_EQ(letra(), "A") << dialogos.resumo();

    // Printed from the stored record.
    titulos.clear();
    dm->ImprimeDacteOSGravado(osId);
    EXPECT_EQ(titulos.size(), 1u) << dialogos.resumo();
    dm->ImprimeCancelamentoGravado(osId);   // nothing cancelled yet
    EXPECT_TRUE(dialogos.viuMensagem("Arquivo XML do Evento não encontrado."));

    // Exported: no company folder, so the folder the user picks.
    trandor::test::TempDir destino{"cteos-exporta"};
    // Keeps the folder the program proposes to start from, while the answer is the test's own
    // folder, so both the proposal and the use of the choice can be checked.
    fs::path inicio;
    auto escolhe = [&](const fs::path& i) {
        inicio = i;
        return destino.path();
    };
    // The file is named with the number and the key, "321_" and then the 44 digits, and the folder
    // actually used is afterwards given by PastaExportacaoXML.
    ASSERT_TRUE(dm->ExportaXML({osId}, escolhe)) << dialogos.resumo();
    EXPECT_EQ(inicio, home.path() / "Exportações");
    EXPECT_EQ(arquivos(destino.path()), (std::vector<std::string>{"Conhecimentos_OS/XML/321_" + chave + ".xml"}));
    EXPECT_EQ(dm->PastaExportacaoXML(), destino.path() / "Conhecimentos_OS" / "XML");
    // The two ways an export ends without writing anything: an empty selection, and a folder
    // dialog closed without a choice, which comes back as an empty path. Both return false and
    // tell the user why.
    EXPECT_FALSE(dm->ExportaXML({}, escolhe));
    EXPECT_TRUE(dialogos.viuMensagem("Exportação de XML\r\nNenhum CT-e OS foi selecionado"));
    EXPECT_FALSE(dm->ExportaXML({osId}, [](const fs::path&) { return fs::path(); }));
    EXPECT_TRUE(dialogos.viuMensagem("Exportação de XML\r\nNenhuma pasta foi selecionada"));

    // E-mailed: the document and its DACTE OS, to the taker's address.
    dm->ConsultarCTeOS(0, 0, 0, 0, "", "", "");
    dm->TransmiteEmail(osId, "CT-e OS " + chave);
    auto msgs = smtp.aguardar(1);
    ASSERT_EQ(msgs.size(), 1u) << dialogos.resumo();
    EXPECT_EQ(assunto, "CT-e OS " + chave);
    // The address appears with the blanks around it, and the message has still reached the mail
    // server.
    EXPECT_EQ(destinatario, " cliente@example.com ");
    std::sort(anexos.begin(), anexos.end());
    EXPECT_EQ(anexos, (std::vector<std::string>{chave + "-cte.pdf", chave + "-cte.xml"}));
    EXPECT_FALSE(fs::exists(pastaEmail));   // the private folder removed

    // Cancelled: the event sent, stored with "C" and printed.
    stub->rota("/RecepcaoEvento_4.00", "", RetEvento(chave));
    // Cleared so that the single request asserted below is the cancellation event itself.
    stub->limpar();
    titulos.clear();
    dm->CancelarCTeOS(osId);
    EXPECT_TRUE(dialogos.viuMensagem("Evento de Cancelamento registrado com sucesso\r\rChave de Acesso :" + chave +
                                     "\rProtocolo :135240000000012"))
        << dialogos.resumo();
    ASSERT_EQ(stub->quantidade(), 1u);
    EXPECT_NE(stub->recebidas()[0].body.find("<xJust>Servico nao prestado ao tomador</xJust>"), std::string::npos);
    EXPECT_EQ(letra(), "C");
    EXPECT_EQ(titulos.size(), 1u);
    dm->ImprimeEventoCancelamentoOS(osId);
    // One file per event, under the event's own identifier, stored under that name.
    const std::string nomeEvento = "110111" + chave + "001-procEventoCTe.xml";
    EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDACTeOS, "ARQ_NOME"), nomeEvento);
    EXPECT_EQ(ArquivosCom(home.path() / "XML", "110111" + chave), std::vector<std::string>{nomeEvento});
    titulos.clear();
    dm->ImprimeCancelamentoGravado(osId);
    EXPECT_EQ(titulos.size(), 1u) << dialogos.resumo();

    // Exported again with the PDFs the company asks for: the cancellation
    // under its stored name, without a doubled ".xml".
    trandor::test::TempDir pastaEmpresa{"cteos-empresa"};
    // With a folder in the company's settings the user is not asked, which is why the export below
    // can be given no chooser at all. "S" asks for the PDFs besides the XML files.
    platform::dataset::fromJsonValue(
        fontes->config, Json::array({{{"LOCAL_EXPORTAXML", pastaEmpresa.path().string()}, {"EXPORTAR_PDF", "S"}}}));
    ASSERT_TRUE(dm->ExportaXML({osId}, nullptr)) << dialogos.resumo();
    // The expected list is in the sorted order of arquivos, where digits come before letters: the
    // files starting with the key or with "321_" stand before the Cancelamentos folder beside
    // them.
    EXPECT_EQ(arquivos(pastaEmpresa.path()),
              (std::vector<std::string>{"Conhecimentos_OS/PDF/" + chave + "-cte.pdf",
                                        "Conhecimentos_OS/PDF/Cancelamentos/110111" + chave + "001-procEventoCTe.pdf",
                                        "Conhecimentos_OS/XML/321_" + chave + ".xml",
                                        "Conhecimentos_OS/XML/Cancelamentos/321_" + nomeEvento}))
        << ::testing::PrintToString(arquivos(pastaEmpresa.path()));

    // E-mailed again: the event's XML and print too.
    dm->TransmiteEmail(osId, "CT-e OS " + chave);
    // The stub still holds the first message, so two is the total and not the number of new ones.
    msgs = smtp.aguardar(2);
    ASSERT_EQ(msgs.size(), 2u) << dialogos.resumo();
    EXPECT_EQ(anexos.size(), 4u) << ::testing::PrintToString(anexos);
    // The attached event ends in "-procEventoCTeOS.xml", while the stored and exported one ends in
    // "-procEventoCTe.xml". The two names are not interchangeable.
    EXPECT_NE(std::find(anexos.begin(), anexos.end(), "110111" + chave + "001-procEventoCTeOS.xml"), anexos.end())
        << ::testing::PrintToString(anexos);
}

namespace {

// The answer to a query by key. With an empty key it carries no protocol, as for 217, when the
// authority has no such document; with a key, the protocol repeats the status, as for 100 or 301.
std::string RetConsSitOS(int cStat, const std::string& motivo, const std::string& chave, const std::string& digVal)
{
    const std::string prot =
        chave.empty() ? std::string()
                      : "<protCTe versao=\"4.00\"><infProt Id=\"ID135240000000011\"><tpAmb>2</tpAmb><verAplic>SP"
                        "</verAplic><chCTe>" + chave + "</chCTe><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><nProt>"
                        "135240000000011</nProt><digVal>" + digVal + "</digVal><cStat>" + std::to_string(cStat) +
                            "</cStat><xMotivo>" + motivo + "</xMotivo></infProt></protCTe>";
    return Soap("cteConsultaCTResult", "<retConsSitCTe versao=\"4.00\" xmlns=\"" + kNs +
                                           "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>" + std::to_string(cStat) +
                                           "</cStat><xMotivo>" + motivo + "</xMotivo><cUF>35</cUF>" + prot +
                                           "</retConsSitCTe>");
}

} // namespace

// Every road of a CT-e OS at the authority ends in a state the program can
// leave (as the CT-e's): "Consultar" of a number kept reserved after no
// answer, refusal 539, a store the server refused waiting on disk for the
// next start, contingency sent to the contingency authority, a slow
// authority waited for.
TEST_F(EmissaoCTeOS, NenhumCTeOSFicaPresoNemVaiAAutoridadeErrada)
{
    // The key of some other document, which the authority names when it refuses a number as
    // already used.
    const std::string outra = cte_teste::ChaveCTe(900, 67);
    // Reads one column for any number of the company, where letra is fixed to 321. The column name
    // goes straight into the statement, so it must be a real column of the table.
    auto linha = [&](int numero, const char* coluna) {
        return Sql(*srv, std::string("SELECT ") + coluna + " FROM CONHECIMENTO_NUM_OS WHERE NUMERO = " +
                             std::to_string(numero) + " AND EMPRESAS_ID = " + std::to_string(EmpresaId));
    };
    // The authority at `autoridade` ("" the state's, "/SVC-RS" the virtual one).
    auto semResposta = [&](const std::string& chave, const std::string&, const std::string& autoridade = "") {
        // Both the sending and the query that follows fail with error 500, so the program cannot
        // know whether the document arrived. The number must then stay reserved, with its key
        // stored: giving it back could lead to a second document under a number the authority
        // already holds.
        stub->rota(autoridade + "/CTeRecepcaoOS_4.00", "", "<erro/>", 500);
        stub->rota(autoridade + "/CTeConsultaProtocolo_4.00", "", "<erro/>", 500);
        dialogos.respostas = {mrNo, mrYes};
        dm->EmitirCTeOS(osId);
        EXPECT_EQ(letra(), "U") << dialogos.resumo();
        EXPECT_EQ(linha(321, "CHAVE_ACESSO"), chave);
    };
    // Replaces the failing query route with a real answer and asks again, as the user would. One
    // request is allowed, to the authority that the document was sent to. A failed assertion here
    // leaves this function and not the whole scenario.
    auto consulta = [&](const std::string& resposta, const std::string& autoridade = "") {
        stub->rota(autoridade + "/CTeConsultaProtocolo_4.00", "", resposta);
        stub->limpar();
        dialogos.mensagens.clear();
        dialogos.respostas = {mrOk};
        titulos.clear();
        dm->ConsultaSefaz(osId);
        ASSERT_EQ(stub->quantidade(), 1u);
        EXPECT_EQ(stub->recebidas()[0].path, autoridade + "/CTeConsultaProtocolo_4.00");
    };
    auto emite = [&] {
        dialogos.mensagens.clear();
        dialogos.respostas = {mrNo, mrYes};
        dm->EmitirCTeOS(osId);
    };
    // A scenario is a road and the state it must end in: caminho sets the answers and drives the
    // program, verifica looks at the number, the files and the requests. Both receive the key from
    // previsto, computed before the road begins.
    struct Cenario {
        std::string nome;
        std::function<void(const std::string& chave, const std::string& digest)> caminho;
        std::function<void(const std::string& chave)> verifica;
    };
    const std::vector<Cenario> cenarios = {
        {"sem resposta duas vezes, Consultar: autorizado (100) e gravado",
         [&](const std::string& k, const std::string& d) {
             semResposta(k, d);
             consulta(RetConsSitOS(100, "Autorizado o uso do CT-e", k, d));
         },
         [&](const std::string& k) {
             EXPECT_EQ(letra(), "A") << dialogos.resumo();
             EXPECT_TRUE(dialogos.resumo().find("A SEFAZ autorizou o CT-e OS") != std::string::npos);
             EXPECT_EQ(titulos.size(), 1u);   // the DACTE OS
             dm->ImprimeDacteOS(osId);
             // Authorised through the query, the file is named "-procCTe.xml", not "-cte.xml" as
             // after a direct authorisation.
             EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDACTeOS, "ARQ_NOME"), k + "-procCTe.xml");
         }},
        {"sem resposta duas vezes, Consultar: denegado (301), guardado como denegado",
         [&](const std::string& k, const std::string& d) {
             semResposta(k, d);
             consulta(RetConsSitOS(301, "Uso Denegado: Irregularidade fiscal do emitente", k, d));
         },
         [&](const std::string&) {
             // A denied number cannot be emitted again: the second attempt must stop before any
             // request reaches the authority.
             EXPECT_EQ(letra(), "G");
             stub->limpar();
             emite();
             EXPECT_EQ(stub->quantidade(), 0u);
         }},
        {"sem resposta duas vezes, Consultar: não consta (217), número devolvido",
         [&](const std::string& k, const std::string& d) {
             semResposta(k, d);
             consulta(RetConsSitOS(217, "Rejeição: CT-e não consta na base de dados da SEFAZ", "", ""));
         },
         [&](const std::string&) { EXPECT_EQ(letra(), "D"); }},
        {"gravação recusada: pendente em disco, gravada depois do reinício",
         [&](const std::string& k, const std::string& d) {
             stub->rota("/CTeRecepcaoOS_4.00", "", RetCTeOS(k, d, 100, "Autorizado o uso do CT-e"));
             // The server goes down at the moment the authority receives the document. The
             // authorisation therefore arrives, but it cannot be stored, which is the case that
             // the waiting file on disk exists for.
             stub->aoReceber([this](const trandor::test::StubRequest&) { desligaServidor(); });
             dialogos.respostas = {mrNo, mrYes, mrNo};   // no preview; transmit; do not retry now
             dm->EmitirCTeOS(osId);
             // The hook is removed before the server comes back, or the next request would shut it
             // down again. The old module is destroyed and a new one made, so what is found
             // pending can come only from disk and not from memory.
             stub->aoReceber(nullptr);
             dm.reset();
             religaServidor();
             criaModulo();
             EXPECT_EQ(letra(), "U");
             ASSERT_EQ(dm->GravacoesPendentes().size(), 1u);
             dialogos.respostas = {mrYes, mrOk};
             EXPECT_TRUE(OfereceGravacoesPendentes());
         },
         [&](const std::string&) {
             EXPECT_EQ(letra(), "A") << dialogos.resumo();
             EXPECT_TRUE(dm->GravacoesPendentes().empty());
         }},
        {"recusa 539: número marcado como usado pela outra chave, a próxima emissão toma outro",
         [&](const std::string& k, const std::string& d) {
             // The refusal names the other key between brackets, and the query route answers 100
             // for that key, which confirms that the number is really in use at the authority.
             stub->rota("/CTeRecepcaoOS_4.00", "",
                        RetCTeOS(k, d, 539, "Rejeição: Duplicidade de CT-e, com diferença na Chave de Acesso [chCTe:" +
                                                outra + "]"));
             stub->rota("/CTeConsultaProtocolo_4.00", "", RetConsSitOS(100, "Autorizado o uso do CT-e", outra, ""));
             emite();
         },
         [&](const std::string&) {
             // Number 321 is closed as used, under the other document's key and without a CT-e OS
             // of this program, so it is not offered again. The record itself is free to be
             // emitted with another number.
             EXPECT_EQ(linha(321, "C_STATUS"), "A");
             EXPECT_EQ(linha(321, "CHAVE_ACESSO"), outra);
             EXPECT_EQ(linha(321, "CONHECIMENTO_OS_ID"), "");
             // Computed again because the next number, 322, changes the key and with it the
             // signature; the first pair would not match the new document.
             const auto [chave, digest] = previsto();
             stub->rota("/CTeRecepcaoOS_4.00", "", RetCTeOS(chave, digest, 100, "Autorizado o uso do CT-e"));
             emite();
             EXPECT_EQ(numeroNoDialogo, 322);
             EXPECT_EQ(linha(322, "C_STATUS"), "A") << dialogos.resumo();
         }},
        {"contingência: o envio vai ao SVC do estado",
         [&](const std::string& k, const std::string& d) {
             stub->rota("/SVC-RS/CTeRecepcaoOS_4.00", "", RetCTeOS(k, d, 100, "Autorizado o uso do CT-e"));
             emite();
         },
         [&](const std::string& k) {
             // The 35th digit of the access key is the kind of emission, and 7 stands for the
             // contingency authority SVC-RS. It shows that the document was built for that
             // authority and not merely sent to it.
             EXPECT_EQ(k.substr(34, 1), "7");
             const auto r = stub->recebidas();
             ASSERT_EQ(r.size(), 1u);
             EXPECT_EQ(r[0].path, "/SVC-RS/CTeRecepcaoOS_4.00");
             EXPECT_EQ(letra(), "A") << dialogos.resumo();
         }},
        {"contingência sem resposta duas vezes, Consultar: o SVC do estado é consultado e autoriza",
         [&](const std::string& k, const std::string& d) {
             semResposta(k, d, "/SVC-RS");
             consulta(RetConsSitOS(100, "Autorizado o uso do CT-e", k, d), "/SVC-RS");
         },
         [&](const std::string&) { EXPECT_EQ(letra(), "A") << dialogos.resumo(); }},
        {"autoridade lenta (8 s): esperada e autorizada",
         [&](const std::string& k, const std::string& d) {
             stub->rota("/CTeRecepcaoOS_4.00", "", RetCTeOS(k, d, 100, "Autorizado o uso do CT-e"));
             stub->atraso("/CTeRecepcaoOS_4.00", 8000);
             emite();
         },
         [&](const std::string&) {
             // A single request proves that the program waited the eight seconds for the answer
             // and did not give up and send or query again.
             EXPECT_EQ(stub->quantidade(), 1u);
             EXPECT_EQ(letra(), "A") << dialogos.resumo();
             ConfereEsperasDaAutoridade(dm->FiscCTe().Configuracoes().WebServices());
         }},
    };
    for (const auto& c : cenarios) {
        SCOPED_TRACE(c.nome);
        if (&c != &cenarios.front()) {
            TearDown();
            SetUp();
        }
        // The mode of a scenario comes from its name: one that starts with "contingência" runs in
        // contingency. Renaming a scenario can therefore change what it tests.
        contingencia = c.nome.rfind("contingência", 0) == 0;
        // Has to be set before previsto, which builds the document from these sources. The next
        // SetUp makes a new fontes, so the change does not reach the following scenario.
        if (contingencia)
            fontes->ambiente = "Homologação";
        const auto [chave, digest] = previsto();
        ASSERT_FALSE(chave.empty());
        stub->limpar();
        dialogos.mensagens.clear();
        c.caminho(chave, digest);
        c.verifica(chave);
        contingencia = false;
        EXPECT_FALSE(EmissaoContingencia);
    }
}

// A CT-e OS printed again after its cancellation carries the cancelled mark.
TEST_F(EmissaoCTeOS, DACTEOSDeCTeOSCanceladoSaiComAMarca)
{
    const auto [chave, digest] = previsto();
    stub->rota("/CTeRecepcaoOS_4.00", "", RetCTeOS(chave, digest, 100, "Autorizado o uso do CT-e"));
    dialogos.respostas = {mrNo, mrYes};
    dm->EmitirCTeOS(osId);
    ASSERT_EQ(letra(), "A") << dialogos.resumo();
    trandor::test::TempDir pastaEmpresa{"cteos-marca"};
    platform::dataset::fromJsonValue(
        fontes->config, Json::array({{{"LOCAL_EXPORTAXML", pastaEmpresa.path().string()}, {"EXPORTAR_PDF", "S"}}}));
    // Both exports write to this same path, so the second one must produce the PDF anew. If the
    // file from before the cancellation were kept, the mark would be missing.
    const auto pdf = pastaEmpresa.path() / "Conhecimentos_OS" / "PDF" / (chave + "-cte.pdf");
    const std::string marca = "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO";
    ASSERT_TRUE(dm->ExportaXML({osId}, nullptr)) << dialogos.resumo();
    // Checked before the cancellation too, so that finding the mark later shows it came from the
    // event and is not a text printed on every DACTE OS.
    EXPECT_EQ(trandor::test::pdfText(pdf).find(marca), std::string::npos);
    stub->rota("/RecepcaoEvento_4.00", "", RetEvento(chave));
    dm->CancelarCTeOS(osId);
    ASSERT_EQ(letra(), "C") << dialogos.resumo();
    ASSERT_TRUE(dm->ExportaXML({osId}, nullptr)) << dialogos.resumo();
    const std::string depois = trandor::test::pdfText(pdf);
    EXPECT_NE(depois.find(marca), std::string::npos) << depois;
}

// A CT-e OS the program's own validation refuses never reaches the
// authority, gives its number back and leaves no file among the documents
// (XML/Conhecimentos holds only what the authority authorised); the list
// then shows it without number or status, as a CT-e OS never emitted.
TEST_F(EmissaoCTeOS, RecusadoPeloProgramaNaoDeixaArquivoNemNumero)
{
    // Both registrations are blanked, since the validation message asks for one or the other. This
    // is done before the emission, so that the document is built from the changed company.
    fontes->empresa.first();
    fontes->empresa.edit();
    fontes->empresa.fieldByName("TAF_EMPRESA").setString("");
    fontes->empresa.fieldByName("NREG_ESTADUAL").setString("");
    fontes->empresa.post();
    stub->limpar();
    dialogos.respostas = {mrNo, mrYes};
    dm->EmitirCTeOS(osId);
    EXPECT_NE(dialogos.resumo().find("Falha ao transmitir XML para a SEFAZ."), std::string::npos) << dialogos.resumo();
    // The field and where it is set, in the clerk's words.
    EXPECT_NE(dialogos.resumo().find("Cadastro da Empresa › Inscrições: informe TAF ou Reg. Estadual."),
              std::string::npos)
        << dialogos.resumo();
    EXPECT_EQ(stub->quantidade(), 0u);
    // The row of the number remains with "D", yet the list below shows the CT-e OS with number 0
    // and a blank status: a number given back is no longer shown as belonging to the record.
    EXPECT_EQ(letra(), "D");
    EXPECT_EQ(arquivos(home.path() / "XML" / "Conhecimentos"), std::vector<std::string>{});
    dm->ConsultarCTeOS(0, 0, 0, 0, "", "", "");
    auto& l = *dm->FDMemTableDados;
    ASSERT_TRUE(l.locate({"CONHECIMENTO_OS_ID"}, {platform::dataset::Value(int64_t{osId})}));
    EXPECT_EQ(cte_campos::Int(l, "NUMERO"), 0);
    EXPECT_EQ(cte_campos::Txt(l, "C_STATUS"), "");
}

// A CT-e OS the authority rejects leaves no file among the documents either.
TEST_F(EmissaoCTeOS, RejeitadoPelaAutoridadeNaoVaiParaConhecimentos)
{
    // Unlike the refusal by the program itself, this document is built, signed and sent, so it
    // needs the real key and digest in the answer. The outcome must be the same: the number given
    // back and nothing kept in XML/Conhecimentos.
    const auto [chave, digest] = previsto();
    ASSERT_FALSE(chave.empty());
    stub->rota("/CTeRecepcaoOS_4.00", "", RetCTeOS(chave, digest, 228, "Rejeição: Data de Emissão muito atrasada"));
    stub->rota("/CTeConsultaProtocolo_4.00", "",
               Soap("cteConsultaCTResult", "<retConsSitCTe versao=\"4.00\" xmlns=\"" + kNs +
                                               "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>217</cStat>"
                                               "<xMotivo>Rejeição: CT-e não consta na base de dados da SEFAZ"
                                               "</xMotivo><cUF>35</cUF></retConsSitCTe>"));
    dialogos.respostas = {mrNo, mrYes};
    dm->EmitirCTeOS(osId);
    EXPECT_EQ(letra(), "D") << dialogos.resumo();
    EXPECT_EQ(arquivos(home.path() / "XML" / "Conhecimentos"), std::vector<std::string>{});
}
