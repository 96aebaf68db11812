// The road from a saved CT-e to an authorised, stored, printed and e-mailed
// document, offscreen against the real server (temp database), the stub
// authority (mutual TLS, test CA) and the stub SMTP server: one scenario
// table for the emission, then cancellation and e-mail.
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "client/cte/uDmCTe.h"
#include "client/cte/uExportaCTe.h"
#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uGravacoesPendentes.h"
#include "client/shell/uRegistroTelas.h"
#include "common/Base64.h"
#include "tests/support/Pdf.h"
#include "client/cte/uLeituraCampos.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "client/cte/uForEditEmissao.h"
#include "client/cte/uForEnvioEmail.h"
#include "client/shell/uClientModule.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/FiscCTeWebServices.h"
#include "fiscal/print/FiscCTeDACTEFR.h"
#include "tests/client/cte/ArquivosLocaisTeste.h"
#include "tests/client/cte/EsperasAutoridadeTeste.h"
#include "tests/client/cte/FontesTeste.h"
#include "tests/client/shell/ClienteTeste.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/CTeDocumentos.h"
#include "tests/support/fiscal/StubAutoridade.h"
#include "tests/support/fiscal/StubSmtp.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace trandor::client {
// The CT-e list's registrations (its header speaks Qt's keywords, which this
// file, holding the fiscal models, goes without).
void RegistraListasCTe();
} // namespace trandor::client

using namespace trandor::client;
using namespace trandor::client::teste;
using trandor::test::StubAutoridade;
using Json = nlohmann::ordered_json;

namespace {

// Namespace of the CT-e documents the stub answers with. It must stay ahead of kWsdl, which is
// built from it when the program starts; within one source file such constants are initialised in
// the order they are written.
const std::string kNs = "http://www.portalfiscal.inf.br/cte";
const std::string kWsdl = kNs + "/wsdl/";

// Wraps an answer in a SOAP 1.2 envelope under the service's own result element. The namespace of
// that element ends in the same "X" for each service, so these tests tell services apart by the
// result name and the request path. The inner document brings its own xmlns, which takes it out of
// the wrapper's namespace.
std::string Soap(const std::string& resultado, const std::string& corpo)
{
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + resultado +
           " xmlns=\"" + kWsdl + "X\">" + corpo + "</" + resultado + "></soap:Body></soap:Envelope>";
}

// Builds the authority's protocol for one CT-e. It declares no namespace and takes that of the
// element it is put into. Key and digest must be those of the document really sent, which is why
// callers get them from previsto(). The protocol number is fixed and ends in 1, while the
// cancellation's ends in 2, so a test can tell which of the two was shown.
std::string Prot(const std::string& versao, const std::string& chave, const std::string& digVal, int cStat,
                 const std::string& motivo)
{
    return "<protCTe versao=\"" + versao + "\"><infProt Id=\"ID135240000000001\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><chCTe>" +
           chave + "</chCTe><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><nProt>135240000000001</nProt><digVal>" +
           digVal + "</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + motivo +
           "</xMotivo></infProt></protCTe>";
}

// Answer of the synchronous 4.00 send. The outer status is fixed at 104, lot processed, even when
// the CT-e is refused: the verdict is the cStat inside the protocol. A rejection such as 228
// therefore arrives within a 104, and code that looked at the outer status alone would take it for
// a success.
std::string RetCTe(const std::string& prot)
{
    return Soap("cteRecepcaoResult", "<retCTe versao=\"4.00\" xmlns=\"" + kNs +
                                         "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SP</verAplic><cStat>104</cStat>"
                                         "<xMotivo>Lote processado</xMotivo>" + prot + "</retCTe>");
}

// The authority's answer to the cancellation of the CT-e of that key.
std::string RetEventoCancelamento(const std::string& chave)
{
    // Status 135 is the registered event. The type 110111 and the sequence 1 come back in the file
    // name the tests expect, "110111" + key + "001-procEventoCTe.xml", so changing either here
    // means changing those names too.
    return Soap("cteRecepcaoEventoResult",
                "<retEventoCTe versao=\"4.00\" xmlns=\"" + kNs + "\"><infEvento Id=\"ID135240000000002\"><tpAmb>2</tpAmb>"
                "<verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo>"
                "<chCTe>" + chave + "</chCTe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
                "<dhRegEvento>2024-03-16T09:00:05-03:00</dhRegEvento><nProt>135240000000002</nProt></infEvento></retEventoCTe>");
}

// Answer to a consultation by key. Here the verdict is in the outer status, and `resto` carries
// the protocol when the authority holds the document (100, 110) or is empty when it does not
// (217).
std::string RetConsSit(int cStat, const std::string& motivo, const std::string& resto)
{
    return Soap("cteConsultaCTResult", "<retConsSitCTe versao=\"4.00\" xmlns=\"" + kNs +
                                           "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>" +
                                           std::to_string(cStat) + "</cStat><xMotivo>" + motivo +
                                           "</xMotivo><cUF>35</cUF>" + resto + "</retConsSitCTe>");
}

// Reads the whole file in binary mode, so that line ends are compared as they are on disk. A file
// that does not exist gives an empty string rather than an error, so callers must check existence
// or a non-empty counterpart as well.
std::string Le(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Reads and writes of the test on its own attachment.
std::string Sql(trandor::test::ServidorTeste& srv, const std::string& sql, bool ler)
{
    // Each call opens its own attachment and commits at the end, so it sees what the server has
    // committed so far and its own changes are visible to the server's next transaction. With
    // `ler` true the result is the first column of the first row as text; otherwise the statement
    // is executed and the result is empty.
    auto b = srv.banco();
    platform::firebird::Transaction tx(*b);
    platform::firebird::Query q(tx, sql);
    std::string r;
    if (ler) {
        auto ds = q.open();
        ds.first();
        // With no row the result is an empty string, and the field is not touched. letra() relies
        // on it: once the pool row is deleted, the expected letter is "".
        r = ds.recordCount() ? ds.field(0).asString() : std::string();
    } else {
        q.execute();
    }
    tx.commit();
    return r;
}

// Sets up one saved CT-e with number 123 free in the company's pool, a real server, a stub
// authority and a stub SMTP server, and plays the user in the dialogs. Boxes are answered from
// dialogos.respostas, forms by conduz(). The table tests call TearDown() and SetUp() between rows
// on the same object, so whatever a row changes must be reset in one of them or by the row's own
// loop.
class EmissaoCTe : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        // Member initialisers run once per test object, but SetUp() runs again for each later row
        // of a table test. Without these resets a row that expects one print would also count
        // those of the rows before it.
        previas = 0;
        formsVistos = 0;
        // The company goes into the client's global, which the requests and letra() read, so it
        // must be known before the CT-e is saved and the pool is filled.
        EmpresaId = novaEmpresa(*srv);
        OperadorId = 1;
        OperadorNome = "Operador de Teste";
        // The templates of the prints beside the program.
        std::filesystem::create_directories(home.path() / "Report");
        // overwrite_existing lets the copy run again where the templates are already in place;
        // without it copy_file throws on the first file it finds there.
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(TRANDOR_FONTE) / "fiscal" / "print" / "Report"))
            std::filesystem::copy_file(e.path(), home.path() / "Report" / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        // The authority's certificate comes from the same test PKI that issues the company's
        // certificates, which is what makes mutual TLS work in both directions. The stub has to
        // exist before the services file is written, because its address goes into that file.
        stub = std::make_unique<StubAutoridade>(cte_teste::Assinador().pki);
        std::string ini = "[CTe_SP_H]\r\n";
        // Each service is mapped to a path equal to its key: "CTeRecepcaoSinc_4.00" is answered at
        // "/CTeRecepcaoSinc_4.00". The tests set routes by these paths, and the version in the
        // name shows which layout was really used.
        for (const char* k : {"CTeRecepcaoSinc_4.00", "CTeRecepcao_3.00", "CTeRetRecepcao_3.00",
                              "CTeConsultaProtocolo_4.00", "CTeConsultaProtocolo_3.00", "RecepcaoEvento_4.00",
                              "RecepcaoEvento_3.00", "CTeStatusServico_4.00", "CTeStatusServico_3.00"})
            ini += std::string(k) + "=" + stub->url("/" + std::string(k)) + "\r\n";
        ini += "URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode\r\n"
               "URL-ConsultaCTe=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta\r\n";
        // The virtual contingency authority that takes the state's documents.
        ini += "[CTe_SVC-RS_H]\r\n";
        // The contingency authority is the same stub under a "/SVC-RS" prefix, so the path of a
        // received request tells which of the two authorities was called. It has the 4.00 send and
        // consultation, the two services the contingency scenarios need.
        for (const char* k : {"CTeRecepcaoSinc_4.00", "CTeConsultaProtocolo_4.00"})
            ini += std::string(k) + "=" + stub->url("/SVC-RS/" + std::string(k)) + "\r\n";
        // Binary mode keeps the "\r\n" as written. The stream is a temporary, closed at the end of
        // this statement, so the file is complete on disk before the module is made.
        std::ofstream(home.path() / "FiscCTeServicos.ini", std::ios::binary) << ini;
        criaModulo();

        // E-mail goes to the stub on the loopback address. The module was given the address of
        // `fontes`, not a copy, so a test can still change or clear this setting later and have it
        // count for the next e-mail.
        fontes.email = TConfigEmail{"127.0.0.1", smtp.porta(), "cte@trandor.test", "", "Segue o CT-e.", false, false};
        dialogos.aoExibirForm = [this](QDialog& f) { return conduz(f); };

        // The saved CT-e and the first number of the company's pool.
        Json corpo = CTeTeste(cte_teste::ChaveNFe(101), cte_teste::ChaveNFe(102));
        // The sample document carries identifiers of its own. They are zeroed so that it is saved
        // as a new CT-e, and the real id is then read from the reply.
        zeraChaves(corpo);
        corpo["EMP_EMITENTE_ID"] = EmpresaId;
        auto r = srv->post("/datasnap/rest/TfSMCTe/CTe", corpo.dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
        // The reply is an array whose first object holds the id as text, hence the get as string
        // before the conversion.
        cteId = std::stoi(Json::parse(r->body).at(0).at("CONHECIMENTO_ID").get<std::string>());
        // The pool is empty for the new company, so the check fails before the number is entered
        // and passes after it. From here on 123 is the number an emission is expected to take.
        EXPECT_FALSE(dm->VerificaUltimaNum());
        ASSERT_TRUE(dm->GravaNum_Disponivel(123));
        EXPECT_TRUE(dm->VerificaUltimaNum());
    }
    // The module goes first, while the data sources and the authority it was set up with still
    // exist, and both go before the base class takes down its part. The layout switch is a global
    // of the client and would otherwise carry layout 3.00 into the next test or row.
    void TearDown() override
    {
        dm.reset();
        stub.reset();
        UsarVersaoCTeAnterior = false;
        ClienteTeste::TearDown();
    }

    // The CT-e data module as the program makes it (again after a restart).
    void criaModulo()
    {
        // The module gets the test's data sources, certificate settings and schema folder, and its
        // prints are redirected to counters so that no window or printer is involved. Tests that
        // need other fiscal settings replace LeConfigFiscal afterwards and call ConfigFiscalTeste
        // first, changing just the values they are about.
        dm = std::make_unique<TfDmCTe>();
        dm->SetFontes(&fontes);
        dm->LeConfigFiscal = ConfigFiscalTeste;
        dm->FiscCTe().Configuracoes().Arquivos().SetPathSchemas(trandor::test::schemasDir().string());
        // Preview and direct print both add to `previas`, so the counter means "documents put
        // out", whichever way. Only the preview records its title and runs aoVisualizar.
        dm->DACTE().Saidas.preview = [this](auto&, auto&, const std::string& t) { ++previas; aoVisualizar(); titulos.push_back(t); };
        dm->DACTE().Saidas.imprimir = [this](auto&, auto&) { ++previas; };
    }

    // Clears the row identifiers of a document at any depth by walking into its arrays. References
    // to other records keep their value: "QUANTCAR_ID" is on the list and becomes 0, whereas
    // "EMP_EMITENTE_ID" also ends in "_ID" but is not listed, and SetUp() gives it the test's
    // company afterwards. The elements of the arrays are expected to be objects.
    static void zeraChaves(Json& j)
    {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.value().is_array())
                for (auto& filho : it.value())
                    zeraChaves(filho);
            else if (it.key().size() > 3 && it.key().substr(it.key().size() - 3) == "_ID" &&
                     (it.key() == "CONHECIMENTO_ID" || it.key() == "QUANTCAR_ID" || it.key() == "INFDOC_NFE_ID" ||
                      it.key() == "COMP_VALPREST_ID" || it.key() == "MODALRODOVIARIO_ID" ||
                      it.key() == "FATURA_ID" || it.key() == "DUPLICATA_ID"))
                it.value() = 0;
        }
    }

    // Creates a company through the server and returns its id, taken as the highest one in the
    // table. That holds as long as nothing else inserts a company between the two calls. The CNPJ
    // given here is the folder name later looked for in the path of the local copies.
    static int novaEmpresa(trandor::test::ServidorTeste& s)
    {
        Json corpo{{"NOME", "Transportes Trandor Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1}};
        auto r = s.post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        return std::stoi(Sql(s, "SELECT MAX(EMPRESAS_ID) FROM EMPRESAS", true));
    }

    // The pool row's letter of number 123.
    std::string letra()
    {
        // As the tests use them: D is available, U reserved for a send, A authorised, C cancelled,
        // G denied. An empty string means that the company has no row for the number.
        return Sql(*srv, "SELECT C_STATUS FROM CONHECIMENTO_NUM WHERE NUMERO = 123 AND EMPRESAS_ID = " +
                             std::to_string(EmpresaId), true);
    }

    // The key and digest the emission will send: the same records built and
    // signed once beforehand (signing is deterministic), number given back.
    std::pair<std::string, std::string> previsto()
    {
        // Reserves the number, builds and signs the CT-e, notes key and digest, and releases the
        // number. The following emission then takes the same number and arrives at the same key,
        // so the stub's answer can be prepared before anything is sent. Layout and contingency
        // must already be chosen when this is called, since the document depends on them.
        auto* p = fClientModule->GetProxy("TfSMCTeNum");
        p->Chama("GetNumero", {std::to_string(EmpresaId), std::to_string(cteId)});
        dm->ConsultarCTe_Detalhes(cteId);
        // The flag has to be on before ConfigFISC_CTe(), which turns it into the emission form of
        // the component. It is switched off once the document is built, so that the emission under
        // test starts in normal mode and has to take contingency from the dialog.
        EmissaoContingencia = contingencia;
        EXPECT_TRUE(dm->ConfigFISC_CTe());
        auto* d = dm->MontarCTe();
        EmissaoContingencia = false;
        EXPECT_NE(d, nullptr) << dialogos.resumo();
        d->Assinar();
        std::pair<std::string, std::string> r{d->NumID(), d->CTe().signature.DigestValue};
        // Gives the number back. If it stayed reserved, EmitirCTe() would find its own reservation
        // refused instead of starting from an available number.
        p->Chama("PoeDisp", {std::to_string(EmpresaId), std::to_string(cteId)});
        return r;
    }

    // Stands in for the user at each form the program shows and returns the result the form would
    // have closed with. Which form it is gets decided by its type; the members confirmaEmissao,
    // contingencia and motivo say how the user behaves.
    int conduz(QDialog& f)
    {
        // Counted before the type is looked at, so a form this function does not know is counted
        // too. Tests use it to prove that a form was shown, or that none was.
        ++formsVistos;
        if (auto* c = qobject_cast<TfForEditCancelamento*>(&f)) {
            c->memoMotivo->setPlainText(QString::fromStdString(motivo));
            c->Gravar();
            return c->result();
        }
        if (auto* e = qobject_cast<TfForEditEmissao*>(&f)) {
            // Noted before the decision to leave, so the number offered is known even when the
            // user gives up.
            numeroNoDialogo = e->edNum->value();
            if (!confirmaEmissao)
                return QDialog::Rejected;
            // The dialog's Contingencia is set after Gravar(), so the caller finds it true
            // whatever Gravar() itself had put there.
            e->Gravar();
            if (contingencia)
                e->Contingencia = true;   // "2 - Contingência" chosen
            return e->result();
        }
        // The list has to be read before the send button is pressed: the folder with the files is
        // removed once the e-mail has gone, and by then neither the names nor the PDF could be
        // checked.
        if (auto* m = qobject_cast<TfForEnvioEmail*>(&f)) {
            for (int i = 0; i < m->listArquivos->count(); ++i) {
                const std::string arquivo = m->listArquivos->item(i)->text().toStdString();
                anexos.push_back(std::filesystem::path(arquivo).filename().string());
                // The text of the DACTE is extracted while the file still exists. `dacteEmail`
                // keeps the last one, so a test that sends twice must clear it in between.
                if (arquivo.ends_with("-cte.pdf"))
                    dacteEmail = trandor::test::pdfText(arquivo);
            }
            // The folder is taken from the first file, which needs a list with at least one entry.
            // Tests later check that this folder no longer exists.
            pastaEmail = std::filesystem::path(m->listArquivos->item(0)->text().toStdString()).parent_path();
            m->Ed_Email->setText("cliente@example.com");
            m->btEnviar->click();
            return m->result();
        }
        // An unexpected form is closed as if cancelled, so it can neither block the offscreen run
        // nor be accepted unnoticed.
        return QDialog::Rejected;
    }

    // Declared ahead of the module because members are destroyed in reverse order: the module
    // keeps using this object's address and must be gone first, even if TearDown() did not get to
    // release it.
    TFontesTeste fontes;
    trandor::test::StubSmtp smtp;
    std::unique_ptr<StubAutoridade> stub;
    std::unique_ptr<TfDmCTe> dm;
    int cteId = 0;
    int previas = 0;
    int formsVistos = 0;
    // Keeps its value from one emission to the next, so a test that expects no dialog has to set
    // it to 0 first.
    int numeroNoDialogo = 0;
    bool confirmaEmissao = true;
    // Read in two places that must agree: previsto() builds the expected key with it and conduz()
    // chooses contingency in the dialog with it. If they differed, the key in the stub's answer
    // would not be that of the document sent.
    bool contingencia = false;
    // Must satisfy the cancellation dialog, which refuses fewer than 15 characters; this one has
    // 35. The cancellation test looks for the same words in the request, so both change together.
    std::string motivo = "Erro na digitacao do valor do frete";
    // Both lists grow with each print and e-mail and are not emptied by SetUp(); a test that
    // counts entries clears them first.
    std::vector<std::string> titulos, anexos;
    std::string dacteEmail;   // the text of the DACTE the last e-mail carried
    std::filesystem::path pastaEmail;
    // Starts as an empty function rather than an empty std::function, since calling the latter
    // throws.
    std::function<void()> aoVisualizar = [] {};
};

} // namespace

// Runs one emission per row against a scripted authority and checks the same things after each:
// what the user was told, how many requests went out, the letter of the number and, when
// authorised, the stored and the local XML. A new outcome is added as a row, with its script and
// its expectations.
TEST_F(EmissaoCTe, CenariosDaEmissao)
{
    // The three ways an emission can end for the number: Autorizado leaves A, NaoEnviado gives it
    // back as D, and Mantido keeps it reserved as U because the authority may hold the document.
    enum class Fim { Autorizado, NaoEnviado, Mantido };
    struct Cenario {
        std::string nome;
        bool layout300;
        std::function<void(StubAutoridade&, const std::string& chave, const std::string& digest)> roteiro;
        Fim fim;
        std::string nomeArquivo;   // the stored name after the key
        std::string mensagem;      // a box the user must have seen
        size_t pedidos;            // requests the authority received
    };
    // The file name shows where the authorisation came from: "-cte.xml" when the send itself
    // answered, "-procCTe.xml" when it was learnt from a consultation. The number of requests
    // catches a send that is repeated or a consultation that is skipped, even if the final letter
    // is right.
    const std::vector<Cenario> cenarios = {
        {"autorizado pelo envio síncrono 4.00", false,
         [](StubAutoridade& t, const std::string& k, const std::string& d) {
             t.rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", k, d, 100, "Autorizado o uso do CT-e")));
         },
         Fim::Autorizado, "-cte.xml", "Conhecimento de Transporte emitido com sucesso!\r\rChave de Acesso : ", 1},
        {"autorizado pelo lote assíncrono 3.00", true,
         [](StubAutoridade& t, const std::string& k, const std::string& d) {
             // The lot is first only received (103) and gets a receipt number. The verdict comes
             // from a second service asked with that receipt, hence two requests, and the user
             // sees the receipt in the message.
             t.rota("/CTeRecepcao_3.00", "",
                          Soap("cteRecepcaoLoteResult",
                               "<retEnviCte versao=\"3.00\" xmlns=\"" + kNs + "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SP</verAplic>"
                               "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><infRec><nRec>351000000000001"
                               "</nRec><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><tMed>1</tMed></infRec></retEnviCte>"));
             t.rota("/CTeRetRecepcao_3.00", "",
                          Soap("cteRetRecepcaoResult",
                               "<retConsReciCTe versao=\"3.00\" xmlns=\"" + kNs + "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                               "<nRec>351000000000001</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>" +
                                   Prot("3.00", k, d, 100, "Autorizado o uso do CT-e") + "</retConsReciCTe>"));
         },
         Fim::Autorizado, "-cte.xml", "Recibo : 351000000000001", 2},
        {"falha de schema nunca sai e devolve o número", false,
         [](StubAutoridade& t, const std::string&, const std::string&) {
             // The route answers with an error although no request is expected. Should the
             // document leave in spite of the schema failure, the request is counted and the
             // expected 0 fails.
             t.rota("/CTeRecepcaoSinc_4.00", "", "<erro/>", 500);
         },
         Fim::NaoEnviado, "", "Falha ao transmitir XML para a SEFAZ.\r\r", 0},
        {"envio sem resposta e consulta 100: autorizado e gravado", false,
         [](StubAutoridade& t, const std::string& k, const std::string& d) {
             // The HTTP error leaves the outcome open: the authority may have accepted the
             // document before failing to answer. The consultation then finds it authorised, so
             // the emission must end as a success and not as a failed send.
             t.rota("/CTeRecepcaoSinc_4.00", "", "<erro/>", 500);
             t.rota("/CTeConsultaProtocolo_4.00", "",
                          RetConsSit(100, "Autorizado o uso do CT-e", Prot("4.00", k, d, 100, "Autorizado o uso do CT-e")));
         },
         Fim::Autorizado, "-procCTe.xml", "Conhecimento de Transporte emitido com sucesso!", 2},
        {"rejeição: número devolvido", false,
         [](StubAutoridade& t, const std::string& k, const std::string& d) {
             // The send is refused and the consultation confirms that the authority does not hold
             // the CT-e. With both answers known the number can be used again, unlike in the next
             // row.
             t.rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", k, d, 228, "Rejeição: Data de Emissão muito atrasada")));
             t.rota("/CTeConsultaProtocolo_4.00", "",
                          RetConsSit(217, "Rejeição: CT-e não consta na base de dados da SEFAZ", ""));
         },
         Fim::NaoEnviado, "", "O sistema não foi capaz de enviar o CT-e para a Secretaria da Fazenda.", 2},
        {"envio e consulta sem resposta: número mantido", false,
         [](StubAutoridade& t, const std::string&, const std::string&) {
             // With neither answer known, releasing the number could give it to another CT-e while
             // the authority already holds this one. The row therefore expects it to stay
             // reserved, after three requests in all.
             t.rota("/CTeRecepcaoSinc_4.00", "", "<erro/>", 500);
             t.rota("/CTeConsultaProtocolo_4.00", "", "<erro/>", 500);
         },
         Fim::Mantido, "", "o número foi mantido reservado", 3},
    };
    for (const auto& c : cenarios) {
        SCOPED_TRACE(c.nome);
        // The first row uses the SetUp() of the test framework; each later one is rebuilt here, so
        // that it starts with a new company, number 123 available and the print counter at 0.
        if (&c != &cenarios.front()) {
            TearDown();
            SetUp();
        }
        // Set after the rebuild, because TearDown() switches it off, and before previsto(),
        // because the layout is part of the document whose digest is predicted.
        UsarVersaoCTeAnterior = c.layout300;
        const auto [chave, digest] = previsto();
        c.roteiro(*stub, chave, digest);
        // A series of four digits: the schema refuses it.
        if (c.fim == Fim::NaoEnviado && c.pedidos == 0)
            Sql(*srv, "UPDATE CONHECIMENTO SET SERIE = '1000' WHERE CONHECIMENTO_ID = " + std::to_string(cteId), false);
        // Forgets the requests received so far but not the routes set just above, which still have
        // to answer. The series is changed after previsto() for a reason too: the prediction needs
        // a document that can still be built and signed normally.
        stub->limpar();
        dialogos.mensagens.clear();
        dialogos.respostas = {mrNo, mrYes};   // no preview; transmit
        dm->EmitirCTe(cteId);
        // The number is offered in the dialog in each row, including those that end with nothing
        // sent, because it is reserved before the user confirms.
        EXPECT_EQ(numeroNoDialogo, 123);
        EXPECT_TRUE(dialogos.viuMensagem(c.mensagem) || dialogos.resumo().find(c.mensagem) != std::string::npos)
            << dialogos.resumo();
        EXPECT_EQ(stub->quantidade(), c.pedidos);
        // The local copy in the folder of the company's CNPJ, the model and the month.
        const auto local = ArquivoLocal(home.path() / "XML" / "Conhecimentos", chave + c.nomeArquivo);
        // Called for the row it leaves in FDMemTableDACTe: the name and XML checked below are what
        // the server has stored, not what the emission still had in memory.
        dm->ImprimeDacte(cteId);
        switch (c.fim) {
        case Fim::Autorizado:
            EXPECT_EQ(letra(), "A");
            EXPECT_TRUE(dialogos.viuMensagem("CT-e emitido com sucesso!"));
            EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDACTe, "ARQ_NOME"), chave + c.nomeArquivo);
            EXPECT_NE(cte_campos::Txt(*dm->FDMemTableDACTe, "ARQ_XML").find("<cteProc"), std::string::npos);
            // Compared byte for byte, since a changed space or line end would break the signature.
            // The check above already showed that the stored XML is not empty, so a local file
            // that was not written cannot pass as equal.
            EXPECT_EQ(Le(local), cte_campos::Txt(*dm->FDMemTableDACTe, "ARQ_XML"));
            // Walks the whole tree and not just the expected file, so that a second copy filed
            // under another company, model or month is noticed as well.
            for (const auto& e : std::filesystem::recursive_directory_iterator(home.path() / "XML" / "Conhecimentos"))
                if (e.is_regular_file())
                    EXPECT_NE(e.path().generic_string().find("/12345678000195/CTe/202403/"), std::string::npos)
                        << e.path();
            EXPECT_NE(local.generic_string().find("/12345678000195/CTe/202403/"), std::string::npos) << local;
            EXPECT_EQ(previas, 1);   // the DACTE once, after the authorisation
            break;
        case Fim::NaoEnviado:
            EXPECT_EQ(letra(), "D");
            EXPECT_TRUE(dialogos.viuMensagem("Falha na emissão. CT-e não emitido."));
            break;
        case Fim::Mantido:
            EXPECT_EQ(letra(), "U");
            // The failure message would invite the clerk to emit again, although the authority may
            // already hold this CT-e. The outcome is unknown here, and the user must not be told
            // that it failed.
            EXPECT_FALSE(dialogos.viuMensagem("Falha na emissão. CT-e não emitido."));
            break;
        }
        // The flag is global: left on, it would send the next CT-e of the same session to the
        // contingency authority.
        EXPECT_FALSE(EmissaoContingencia);
    }
}

// The authorities' CA bundle of the settings serves the next call of the
// running program: emptied, the authority (whose certificate only the test
// CA vouches for) is no longer trusted and nothing reaches it; set again, it
// is trusted again.
TEST_F(EmissaoCTe, OArquivoDasAutoridadesValeNaChamadaSeguinte)
{
    // Two kinds of empty are kept apart here: no value leaves the bundle of the settings alone,
    // while an empty path replaces it with none at all.
    std::optional<std::filesystem::path> ca;   // nullopt: the one of the settings
    // The module calls this each time it is configured, and it reads `ca` by reference. The test
    // can therefore change the bundle between two calls without making a new module, which is the
    // situation of a user changing the settings in a running program.
    dm->LeConfigFiscal = [&](TConfigFiscCTe& c) {
        ConfigFiscalTeste(c);
        if (ca)
            c.ArquivoCA = *ca;
        return true;
    };
    stub->rota("/CTeStatusServico_4.00", "",
               Soap("cteStatusServicoCTResult",
                    "<retConsStatServCTe versao=\"4.00\" xmlns=\"" + kNs +
                        "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>107</cStat><xMotivo>Serviço em Operação"
                        "</xMotivo><cUF>35</cUF><dhRecbto>2024-03-15T10:20:30-03:00</dhRecbto><tMed>1</tMed>"
                        "</retConsStatServCTe>"));
    // Configures the component again and asks for the service status, in that order, as a changed
    // setting is picked up by the configuration. Returns an empty string on success and otherwise
    // a reason, so a refused configuration, a refused answer and an exception all count as
    // failure.
    auto consulta = [&]() -> std::string {
        if (!dm->ConfigFISC_CTe())
            return "configuração recusada";
        try {
            return dm->FiscCTe().WebServices().StatusServico->Executar() ? "" : "recusado";
        } catch (const std::exception& e) {
            return e.what();
        }
    };
    EXPECT_EQ(consulta(), "");
    // The count after a good call is the reference: a connection dropped over the certificate must
    // not add a request, so the number has to stay the same through the failing calls.
    const auto antes = stub->quantidade();
    // Another authority's CA (not the one of the authority's certificate).
    trandor::test::TestPki outraPki(home.path() / "outra-pki", "Outra AC");
    // Both ways of not trusting the authority are tried: no bundle, and a valid bundle of another
    // issuer. The second shows that the certificate is really checked against the bundle and not
    // merely that some file is present.
    for (const auto& outro : {std::filesystem::path(), outraPki.caPem()}) {
        ca = outro;
        const std::string erro = consulta();
        EXPECT_FALSE(erro.empty()) << "trusted the authority with the CA bundle " << outro;
        EXPECT_EQ(stub->quantidade(), antes) << outro;
    }
    ca.reset();
    EXPECT_EQ(consulta(), "");
    // Exactly one more request than before proves that the two refused calls were not queued or
    // repeated once the trust came back.
    EXPECT_EQ(stub->quantidade(), antes + 1);
}

// A certificate that cannot be loaded is the company's setting to mend: a
// warning with the reason and where to set it, not the error dialog for the
// maker; nothing is sent and the number goes back.
TEST_F(EmissaoCTe, CertificadoQueNaoAbreEhAvisoComOndeConfigurar)
{
    // The settings stay those of the other tests except for the password, so the failure can come
    // from nowhere else.
    dm->LeConfigFiscal = [](TConfigFiscCTe& c) {
        ConfigFiscalTeste(c);
        c.SenhaPFX = "senha-errada";
        return true;
    };
    dialogos.respostas = {mrNo, mrYes};   // no preview; transmit
    dm->EmitirCTe(cteId);
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    std::string aviso;
    // Picks the message by its kind as well as its text: the same words shown as an error would
    // leave `aviso` empty, and the searches for the reason and for the settings page would fail.
    for (const auto& m : dialogos.mensagens)
        if (m.tipo == TTipoMensagem::Aviso && m.texto.find("certificado digital") != std::string::npos) aviso = m.texto;
    EXPECT_NE(aviso.find("senha inválida"), std::string::npos) << dialogos.resumo();
    EXPECT_NE(aviso.find("Configurações > Certificados"), std::string::npos) << aviso;
    EXPECT_EQ(aviso.find("Quorvel"), std::string::npos) << aviso;
    EXPECT_EQ(stub->quantidade(), 0u);
    EXPECT_EQ(letra(), "D");
}

// A document the schema refuses: the box names the field and its tab in
// Portuguese, never the validator's English text nor the writer's tag list.
TEST_F(EmissaoCTe, FalhaDeSchemaDizOCampoEAAbaEmPortugues)
{
    // The schema takes a series of at most three digits. The value is written straight into the
    // table because the point is what the user is told when such a CT-e reaches the emission.
    Sql(*srv, "UPDATE CONHECIMENTO SET SERIE = '1000' WHERE CONHECIMENTO_ID = " + std::to_string(cteId), false);
    dialogos.respostas = {mrNo, mrYes};   // no preview; transmit
    dm->EmitirCTe(cteId);
    std::string caixa;
    // rfind with position 0 only matches at the start of the text, so this finds the box that
    // begins with the sentence.
    for (const auto& m : dialogos.mensagens)
        if (m.texto.rfind("Falha ao transmitir XML para a SEFAZ.", 0) == 0) caixa = m.texto;
    // Stops here if the box was not shown: the searches below expect technical words to be absent,
    // and an empty text would satisfy them.
    ASSERT_FALSE(caixa.empty()) << dialogos.resumo();
    EXPECT_NE(caixa.find("aba Transporte › Natureza do Transporte: Série"), std::string::npos) << caixa;
    // Fragments of a validator's message and of a tag list. One of them in the box means that the
    // raw text was passed on to the clerk.
    for (const char* tecnico : {"Element", "facet", "{http", "pattern", "TAG:", "Expected"})
        EXPECT_EQ(caixa.find(tecnico), std::string::npos) << tecnico << " in:\n" << caixa;
    EXPECT_EQ(stub->quantidade(), 0u);
    EXPECT_EQ(letra(), "D");
}

// Leaving the emission dialog is a choice, not a failure: the reserved number goes back and the
// user sees no box. As questions are recorded among the messages too, the empty list also shows
// that the dialog comes before the questions about preview and transmission.
TEST_F(EmissaoCTe, SairDoDialogoDevolveONumeroSemMensagem)
{
    confirmaEmissao = false;
    dm->EmitirCTe(cteId);
    EXPECT_EQ(formsVistos, 1);
    EXPECT_EQ(letra(), "D");
    EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
    EXPECT_EQ(stub->quantidade(), 0u);
}

// The worst moment for losing the server: the authority has authorised the CT-e and nothing is
// stored yet. The XML must survive on disk, the number must stay reserved, and the pending store
// must succeed once the server is back.
TEST_F(EmissaoCTe, AutorizadoComGravacaoRecusadaMantemNumeroEXmlERepete)
{
    const auto [chave, digest] = previsto();
    stub->rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", chave, digest, 100, "Autorizado o uso do CT-e")));
    // The server goes away while the document is with the authority.
    stub->aoReceber([this](const trandor::test::StubRequest&) { desligaServidor(); });
    dialogos.respostas = {mrYes, mrYes, mrNo};   // preview; transmit; do not retry now
    dm->EmitirCTe(cteId);
    EXPECT_TRUE(dialogos.viuMensagem("O CT-e foi autorizado pela SEFAZ, mas não foi possível gravá-lo no servidor.") ||
                dialogos.resumo().find("mas não foi possível gravá-lo no servidor") != std::string::npos)
        << dialogos.resumo();
    EXPECT_FALSE(dialogos.viuMensagem("Falha na emissão. CT-e não emitido."));
    const auto local = ArquivoLocal(home.path() / "XML" / "Conhecimentos", chave + "-cte.xml");
    ASSERT_TRUE(std::filesystem::exists(local));
    ASSERT_EQ(dm->GravacoesPendentes().size(), 1u);

    // Removed before the server returns, since the hook would shut it down again at the next
    // request to the authority.
    stub->aoReceber(nullptr);
    religaServidor();
    EXPECT_EQ(letra(), "U");   // kept reserved, never released
    // Stores from what was kept, without asking the authority again. The comparison at the end
    // shows that the server received the very bytes of the local copy.
    EXPECT_TRUE(dm->RepeteGravacaoPendente());
    EXPECT_EQ(letra(), "A");
    dm->ImprimeDacte(cteId);
    EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDACTe, "ARQ_XML"), Le(local));
}

// Follows one CT-e from authorisation to cancellation and looks at both e-mails. The first must
// carry the XML and the DACTE and nothing of an event; the second, sent after the cancellation,
// the event's files too.
TEST_F(EmissaoCTe, CancelamentoEEmailComOsArquivos)
{
    const auto [chave, digest] = previsto();
    stub->rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", chave, digest, 100, "Autorizado o uso do CT-e")));
    // Two answers are enough here: the question about the e-mail comes after the list is used up
    // and is then accepted. A test that wants no e-mail has to add mrNo, as the one with the
    // unsaved cancellation does.
    dialogos.respostas = {mrNo, mrYes};
    dm->EmitirCTe(cteId);   // the e-mail is offered and sent
    // Waits for the message to reach the stub. The argument is a total since SetUp() and the
    // result holds all messages so far, so the second e-mail is awaited with 2 and read at index
    // 1.
    auto msgs = smtp.aguardar(1);
    ASSERT_EQ(msgs.size(), 1u) << dialogos.resumo();
    EXPECT_NE(msgs[0].dados.find("filename=\"" + chave + "-cte.xml\""), std::string::npos);
    EXPECT_NE(msgs[0].dados.find("filename=\"" + chave + "-cte.pdf\""), std::string::npos);
    EXPECT_EQ(msgs[0].dados.find("procEventoCTe"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pastaEmail));   // emptied and removed

    // The cancellation of the authorised CT-e.
    stub->rota("/RecepcaoEvento_4.00", "",
               RetEventoCancelamento(chave));
    // The DACTE and the send of the authorisation are already counted. Starting again from zero
    // lets the checks below see the cancellation alone: one request and one print.
    previas = 0;
    stub->limpar();
    dm->CancelarCTe(cteId);
    EXPECT_TRUE(dialogos.viuMensagem("Evento de Cancelamento registrado com sucesso\r\rChave de Acesso :" + chave +
                                     "\rProtocolo :135240000000002"))
        << dialogos.resumo();
    ASSERT_EQ(stub->quantidade(), 1u);
    EXPECT_NE(stub->recebidas()[0].body.find("<xJust>Erro na digitacao do valor do frete</xJust>"), std::string::npos);
    EXPECT_EQ(letra(), "C");
    // As with the DACTE, this brings the stored row into FDMemTableDACTe, which from here on holds
    // the event instead of the CT-e.
    dm->ImprimeEventoCancelamento(cteId);
    // One file per event, under the event's own identifier, stored under that name.
    EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDACTe, "ARQ_NOME"), "110111" + chave + "001-procEventoCTe.xml");
    // The list must have exactly this entry: a second file for the same event, under another name
    // or in another folder, would fail the comparison.
    EXPECT_EQ(ArquivosCom(home.path() / "XML", "110111" + chave),
              std::vector<std::string>{"110111" + chave + "001-procEventoCTe.xml"});
    EXPECT_NE(cte_campos::Txt(*dm->FDMemTableDACTe, "ARQ_XML").find("<procEventoCTe"), std::string::npos);
    EXPECT_EQ(previas, 1);   // the event printed

    // The e-mail now carries the event files too.
    anexos.clear();
    dm->TransmiteEmail(cteId);
    msgs = smtp.aguardar(2);
    ASSERT_EQ(msgs.size(), 2u);
    for (const std::string& n : {chave + "-cte.xml", chave + "-cte.pdf", "110111" + chave + "001-procEventoCTe.xml"})
        EXPECT_NE(msgs[1].dados.find("filename=\"" + n + "\""), std::string::npos) << n;
    // Four files were listed in the dialog, of which the loop above checks three by name.
    EXPECT_EQ(anexos.size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(pastaEmail));
}

// The DACTE of the e-mail that follows the authorisation, read back from
// the authorised XML (layout 4.00 carries no payment form), says the form
// the CT-e was entered with, "A pagar", not "Pago".
TEST_F(EmissaoCTe, EmailLevaAFormaDePagamentoDoCTe)
{
    // The server assigns the ids of these items, so the one for "A pagar" is looked up and not
    // written into the test.
    const std::string aPagar = Sql(*srv, "SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = 'CTe_FormaPagto' "
                                         "AND CAPTION = 'A pagar'", true);
    ASSERT_FALSE(aPagar.empty());
    // The module reads its items from the test's sources and not from the server. The same id must
    // be known there, or the form of payment stored with the invoice could not be turned into its
    // text.
    fontes.itens.appendRow({int64_t{std::stoi(aPagar)}, std::string("1"), std::string("A pagar")});
    Sql(*srv, "UPDATE FATURA SET ITEMSCOMBO_ID_FORMA_PGTO = " + aPagar + " WHERE CONHECIMENTO_ID = " +
                  std::to_string(cteId), false);
    const auto [chave, digest] = previsto();
    stub->rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", chave, digest, 100, "Autorizado o uso do CT-e")));
    dialogos.respostas = {mrNo, mrYes};
    dm->EmitirCTe(cteId);   // the e-mail is offered and sent
    ASSERT_EQ(smtp.aguardar(1).size(), 1u) << dialogos.resumo();
    ASSERT_FALSE(dacteEmail.empty());
    // The capital P matters: the item's caption is "A pagar", while the printed DACTE says "A
    // Pagar", so this matches the print's own wording. The excerpt keeps a failure readable.
    EXPECT_NE(dacteEmail.find("A Pagar"), std::string::npos) << dacteEmail.substr(0, 2000);
    // And sent again from the list's "Email".
    dacteEmail.clear();
    // The text of the first e-mail was cleared just before; otherwise it would satisfy the check
    // even if this one carried no DACTE.
    dm->TransmiteEmail(cteId);
    ASSERT_EQ(smtp.aguardar(2).size(), 2u) << dialogos.resumo();
    EXPECT_NE(dacteEmail.find("A Pagar"), std::string::npos);
}

// Counterpart of the unsaved authorisation, for the cancellation: the authority has registered the
// event but the server does not know it. Until the retry, the server goes on showing the CT-e as
// authorised.
TEST_F(EmissaoCTe, CancelamentoRegistradoSemGravacaoFicaGuardadoERepete)
{
    const auto [chave, digest] = previsto();
    stub->rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", chave, digest, 100, "Autorizado o uso do CT-e")));
    dialogos.respostas = {mrNo, mrYes, mrNo};   // no preview; transmit; no e-mail
    dm->EmitirCTe(cteId);
    ASSERT_EQ(letra(), "A") << dialogos.resumo();

    stub->rota("/RecepcaoEvento_4.00", "",
               RetEventoCancelamento(chave));
    // The server goes away once the authority has registered the cancellation.
    dialogos.aoMensagem = [this](const std::string& texto) {
        // The success box appears after the authority's answer and before the event is stored,
        // which makes it the point at which to stop the server. Doing so when the request arrives
        // would also test an earlier step.
        if (texto.rfind("Evento de Cancelamento registrado com sucesso", 0) == 0)
            desligaServidor();
    };
    dialogos.mensagens.clear();
    dialogos.respostas = {mrOk, mrNo};   // the success box; do not retry now
    dm->CancelarCTe(cteId);
    dialogos.aoMensagem = nullptr;
    EXPECT_TRUE(dialogos.resumo().find("O cancelamento do CT-e foi registrado pela SEFAZ, mas não foi possível gravá-lo "
                                       "no servidor.") != std::string::npos)
        << dialogos.resumo();
    // The event is kept beside the program and waits for the server.
    const auto local = ArquivoLocal(home.path() / "XML" / "Eventos", "110111" + chave + "001-procEventoCTe.xml");
    // Checked before the server comes back: the event has to be on disk at this point, not written
    // later by the retry.
    ASSERT_TRUE(std::filesystem::exists(local));
    EXPECT_NE(Le(local).find("<procEventoCTe"), std::string::npos);
    ASSERT_EQ(dm->GravacoesPendentes().size(), 1u);

    religaServidor();
    EXPECT_EQ(letra(), "A");   // the server still has it authorised
    // A successful retry also removes the entry from the pending list, so the same event is not
    // stored a second time.
    EXPECT_TRUE(dm->RepeteGravacaoPendente());
    EXPECT_TRUE(dm->GravacoesPendentes().empty());
    EXPECT_EQ(letra(), "C");
}

// The emission form the component is set up with: in contingency (with a
// configuration row) the state's virtual authority, SVC-RS for RR, AP, PE,
// SP, MS and MT, SVC-SP for every other state; otherwise normal.
TEST_F(EmissaoCTe, ContingenciaVaiAoSVCDoEstadoDaEmpresa)
{
    using fisc::TdfeTipoEmissao;
    // Configures the module for a company of that state and returns the emission form it chose.
    // `ambiente` without a value stands for a company with no configuration row. The flag and the
    // sources stay changed after the call, so the test resets them at its end.
    auto forma = [&](const char* uf, bool contingencia, std::optional<std::string> ambiente) {
        fontes.empresa.first();
        fontes.empresa.edit();
        fontes.empresa.fieldByName("E_UF").setString(uf);
        fontes.empresa.post();
        fontes.ambiente = std::move(ambiente);
        EmissaoContingencia = contingencia;
        EXPECT_TRUE(dm->ConfigFISC_CTe()) << dialogos.resumo();
        return dm->FiscCTe().Configuracoes().Geral().FormaEmissao();
    };
    const std::set<std::string> svcRS = {"RR", "AP", "PE", "SP", "MS", "MT"};
    // The 26 states and the Federal District, each with its expected authority: SP is in the set
    // and gives SVC-RS, RJ is not and gives SVC-SP. Going through the full list catches a state
    // moved to the wrong group.
    for (const char* uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                           "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"})
        EXPECT_EQ(forma(uf, true, "Homologação"),
                  svcRS.count(uf) ? TdfeTipoEmissao::teSVCRS : TdfeTipoEmissao::teSVCSP)
            << uf;
    // Normal emission, and contingency without a configuration row of the company.
    EXPECT_EQ(forma("RJ", false, "Homologação"), TdfeTipoEmissao::teNormal);
    // The same state that went to SVC-RS above stays normal here: without a configuration row the
    // contingency flag has no effect.
    EXPECT_EQ(forma("SP", true, std::nullopt), TdfeTipoEmissao::teNormal);
    // TearDown() does not reset this global, so leaving it on would affect the tests that follow.
    EmissaoContingencia = false;
    fontes.ambiente.reset();
}

TEST_F(EmissaoCTe, AmbienteEFormaDeEmissaoSaoOsDaEmpresaSelecionada)
{
    // Two companies with their own settings: each emission reads its own row.
    auto item = [&](const std::string& rotulo, const std::string& categoria) {
        // Looked up by caption and category together, since the ids belong to the server's data.
        return std::stoi(Sql(*srv, "SELECT ITEMSCOMBO_ID FROM ITEMSCOMBO WHERE CAPTION = '" + rotulo +
                                       "' AND NOMECAMPO = '" + categoria + "'", true));
    };
    const int producao = item("Produção", "CTe_AmbienteEmissao");
    const int contingencia = item("2 - Contingência", "MDFe_FormaEmissao");
    const int outra = novaEmpresa(*srv);
    ASSERT_NE(outra, EmpresaId);
    // The id 0 asks for a new row. It belongs to the second company only, so the first one, still
    // selected, must not see it.
    Json cfg{{"EMPRESAS_CONFIG_ID", 0}, {"EMPRESAS_ID", outra}, {"AMBIENTE_ID", producao},
             {"FORMA_EMISSAO", contingencia}};
    auto r = srv->post("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config", cfg.dump());
    ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");

    // This test uses the sources that ask the server, not those of the fixture, because the point
    // is which company's row is read.
    TFontesCTeServidor servidor;
    EXPECT_FALSE(servidor.AmbienteConfigurado().has_value());   // the selected company has no row
    // Without a row, the form of emission falls back to "1 - Normal".
    EXPECT_EQ(TfForEditEmissao::RetornaFormaEmissao(), item("1 - Normal", "MDFe_FormaEmissao"));
    // Switching the global is all that happens: the same `servidor` object must now answer for the
    // other company, so neither value may be remembered from the first reading.
    EmpresaId = outra;
    EXPECT_EQ(servidor.AmbienteConfigurado().value_or("?"), "Produção");
    EXPECT_EQ(TfForEditEmissao::RetornaFormaEmissao(), contingencia);
}

TEST_F(EmissaoCTe, MotivoDoCancelamento)
{
    struct Caso {
        std::string motivo;
        std::string erro;   // empty: accepted
    };
    // The three sides of the rule: blanks and line breaks count as empty, 5 characters are too
    // few, and exactly 15 are accepted.
    for (const Caso& c : {Caso{"   \n  ", "O campo Motivo não pode ser vazio."},
                          Caso{"curto", "O campo Motivo precisa ter mais de 15 caracteres."},
                          Caso{"123456789012345", ""}}) {
        dialogos.mensagens.clear();
        // Created directly and never shown, so conduz() takes no part and the refused text is not
        // replaced by the fixture's own.
        TfForEditCancelamento d;
        d.memoMotivo->setPlainText(QString::fromStdString(c.motivo));
        d.Gravar();
        // Acao is what tells the caller that the reason was accepted, so it must stay unset after
        // a refusal.
        EXPECT_EQ(d.Acao == trandor::acaoCteCanc, c.erro.empty()) << c.motivo;
        if (!c.erro.empty()) {
            EXPECT_TRUE(dialogos.viuMensagem(c.erro)) << dialogos.resumo();
        }
    }
    // A CT-e never authorised stops before the dialog.
    formsVistos = 0;
    // No XML is stored for this CT-e yet, so there is nothing to cancel, and the user must hear
    // that before being asked for a reason.
    dm->CancelarCTe(cteId);
    EXPECT_EQ(formsVistos, 0);
    EXPECT_TRUE(dialogos.viuMensagem("Arquivo XML de Conhecimento não encontrado."));
}

// An expired certificate stops the emission with nothing sent and the number given back; one with
// 10 days left lets it through with a warning. The order of the cases matters, because they share
// one CT-e: the first leaves number 123 available for the second, which uses it up.
TEST_F(EmissaoCTe, CertificadoVencidoParaAntesDeAssinarEPertoDeVencerAvisa)
{
    struct Caso {
        long validoAte;          // days from today
        bool enviado;
        std::string mensagem;
    };
    for (const Caso& c : {Caso{-1, false, "O certificado digital da empresa está vencido. O documento não foi enviado."},
                          Caso{10, true, "O certificado digital da empresa vence em "}}) {
        SCOPED_TRACE(c.validoAte);
        // In the second pass this still signs with the expired certificate of the first. The
        // prediction holds all the same, because the digest is taken over the document and not
        // over the certificate.
        const auto [chave, digest] = previsto();
        stub->rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", chave, digest, 100, "Autorizado o uso do CT-e")));
        stub->limpar();
        trandor::test::ClientCertOptions o;
        // The start lies far enough back for the validity to be a proper interval even when it
        // ended yesterday.
        o.validFromDays = -400;
        o.validToDays = c.validoAte;
        const auto cert = cte_teste::Assinador().pki.makeClient(o);
        // The certificate is captured by value: the module keeps this function after the loop's
        // variable is gone.
        dm->LeConfigFiscal = [cert](TConfigFiscCTe& cfg) {
            ConfigFiscalTeste(cfg);
            cfg.ArquivoPFX = cert.pfx;
            cfg.SenhaPFX = cert.password;
            return true;
        };
        dialogos.mensagens.clear();
        dialogos.respostas = {mrNo, mrYes};
        dm->EmitirCTe(cteId);
        EXPECT_TRUE(dialogos.resumo().find(c.mensagem) != std::string::npos) << dialogos.resumo();
        EXPECT_EQ(stub->quantidade(), c.enviado ? 1u : 0u);
        EXPECT_EQ(letra(), c.enviado ? "A" : "D");
    }
}

// The server stores a file name with folders in it, and the client must use just its last part
// when it writes the attachments. The XML itself is a real signed CT-e, so the name is the one
// thing out of the ordinary.
TEST_F(EmissaoCTe, NomeGuardadoNoServidorNaoSaiDaPastaDoEmail)
{
    auto* p = fClientModule->GetProxy("TfSMCTeNum");
    p->Chama("GetNumero", {std::to_string(EmpresaId), std::to_string(cteId)});
    dm->ConsultarCTe_Detalhes(cteId);
    ASSERT_TRUE(dm->ConfigFISC_CTe());
    auto* d = dm->MontarCTe();
    ASSERT_NE(d, nullptr);
    d->Assinar();
    const std::string chave = d->NumID();
    const std::string xml = d->XMLAssinado();
    // The body is positional, and its fifth entry is the name. The ASSERT matters: if the server
    // refused the row, the checks below would pass without the name ever having reached the
    // client.
    ASSERT_TRUE(p->ChamaComCorpo("CTe_GravaXML_Autorizado",
                                 nlohmann::json::array({"A", "Autorizado", chave, xml, "../../fora.xml", "", "1", "A", "Autorizado"}),
                                 {std::to_string(EmpresaId), std::to_string(cteId)})
                    .get<bool>());
    dm->TransmiteEmail(cteId);
    // Places outside the private folder where the relative path could end up if it were joined as
    // it stands.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "fora.xml"));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "XML" / "fora.xml"));
    EXPECT_TRUE(pastaEmail.empty() || !std::filesystem::exists(pastaEmail));
    // Only the file's own name is used, inside the private folder.
    EXPECT_NE(std::find(anexos.begin(), anexos.end(), "fora.xml"), anexos.end()) << dialogos.resumo();
}

namespace {

// The PDF attached to an e-mail under that name (base64 in the message).
std::string AnexoPdf(const std::string& dados, const std::string& nome)
{
    // Finds the attachment by its name, takes the body from the blank line after its headers to
    // the next boundary and decodes it. An attachment that is not there, or that does not decode,
    // gives an empty string.
    const auto p = dados.find("filename=\"" + nome + "\"");
    if (p == std::string::npos)
        return {};
    const auto ini = dados.find("\r\n\r\n", p);
    // A line starting with two hyphens is the boundary. It cannot be mistaken for content, as
    // standard base64 has no hyphen. The body starts 4 characters after `ini`, past the
    // "\r\n\r\n".
    const auto fim = dados.find("\r\n--", ini);
    std::string b64;
    // Base64 in a message is broken into lines, so the line ends are dropped before decoding.
    for (char ch : dados.substr(ini + 4, fim - ini - 4))
        if (ch != '\r' && ch != '\n')
            b64 += ch;
    std::string pdf;
    return trandor::base64Decode(b64, pdf) ? pdf : std::string();
}

} // namespace

// Every road of a CT-e at the authority ends in a state the program can
// leave: a number kept reserved after no answer is asked about later
// ("Consultar" of the list) and stored as the authority says, a number
// the authority holds under another key is never tried again, a store the
// server refused waits on disk for the next start, a contingency emission
// goes to the contingency authority and a slow authority is waited for.
TEST_F(EmissaoCTe, NenhumCTeFicaPresoNemVaiAAutoridadeErrada)
{
    const std::string outra = cte_teste::ChaveCTe(900);   // another CT-e the authority holds with number 123
    // Reads the pool by number and not by CT-e, because in one scenario number 123 no longer
    // belongs to the CT-e and the emission continues with 124.
    auto linha = [&](int numero, const char* coluna) {
        return Sql(*srv, std::string("SELECT ") + coluna + " FROM CONHECIMENTO_NUM WHERE NUMERO = " +
                             std::to_string(numero) + " AND EMPRESAS_ID = " + std::to_string(EmpresaId), true);
    };
    // The receivables made for the CT-e, found by its id in NUMERO_PEDIDO. The tests expect "3"
    // once it is authorised and "0" when it is denied; the count comes back as text.
    auto qtdTitulos = [&] {
        return Sql(*srv, "SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = " + std::to_string(EmpresaId) +
                             " AND NUMERO_PEDIDO = " + std::to_string(cteId), true);
    };
    // Neither the send nor the consultation gets an answer: the number stays
    // reserved, with the key it was sent with.
    auto semResposta = [&](const std::string& chave, const std::string&,
                           const std::string& envio = "/CTeRecepcaoSinc_4.00",
                           const std::string& consultaProtocolo = "/CTeConsultaProtocolo_4.00") {
        stub->rota(envio, "", "<erro/>", 500);
        stub->rota(consultaProtocolo, "", "<erro/>", 500);
        dialogos.respostas = {mrNo, mrYes};
        dm->EmitirCTe(cteId);
        EXPECT_EQ(letra(), "U") << dialogos.resumo();
        EXPECT_EQ(linha(123, "CHAVE_ACESSO"), chave);
        EXPECT_TRUE(dialogos.resumo().find("Use \"Consultar\" na lista de CT-e") != std::string::npos)
            << dialogos.resumo();
    };
    // "Consultar" of the list with the authority's answer, which must come
    // from the consultation service `servico`.
    auto consulta = [&](const std::string& resposta, const std::string& servico = "/CTeConsultaProtocolo_4.00") {
        // The route replaces the failing one that semResposta() set for the same path. The
        // requests are cleared so that exactly one, to the expected service, must follow:
        // "Consultar" asks and does not send the document again.
        stub->rota(servico, "", resposta);
        stub->limpar();
        dialogos.mensagens.clear();
        dialogos.respostas = {mrOk, mrNo};   // the box; no e-mail
        previas = 0;
        dm->ConsultaSefaz(cteId);
        ASSERT_EQ(stub->quantidade(), 1u);
        EXPECT_EQ(stub->recebidas()[0].path, servico);
    };
    auto emite = [&] {
        dialogos.mensagens.clear();
        dialogos.respostas = {mrNo, mrYes, mrOk, mrNo};   // no preview; transmit; the box; no e-mail
        dm->EmitirCTe(cteId);
    };
    // `caminho` brings the CT-e into the state described and `verifica` checks where it ended.
    // Both work on the fixture and on the helpers above by reference, so they may only be called
    // within this test.
    struct Cenario {
        std::string nome;
        std::function<void(const std::string& chave, const std::string& digest)> caminho;
        std::function<void(const std::string& chave)> verifica;
    };
    const std::vector<Cenario> cenarios = {
        {"sem resposta duas vezes, Consultar: autorizado (100) e gravado com seus títulos",
         [&](const std::string& k, const std::string& d) {
             // After the consultation the CT-e must be treated as if the send had been answered:
             // letter, DACTE, receivables and the offer of the e-mail, all of which the first
             // attempt could not do.
             semResposta(k, d);
             consulta(RetConsSit(100, "Autorizado o uso do CT-e", Prot("4.00", k, d, 100, "Autorizado o uso do CT-e")));
         },
         [&](const std::string& k) {
             EXPECT_EQ(letra(), "A");
             EXPECT_TRUE(dialogos.resumo().find("A SEFAZ autorizou o CT-e") != std::string::npos) << dialogos.resumo();
             EXPECT_TRUE(dialogos.viuMensagem("Deseja Transmitir por Email?"));
             EXPECT_EQ(previas, 1);   // the DACTE
             EXPECT_EQ(qtdTitulos(), "3");
             dm->ImprimeDacte(cteId);
             EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDACTe, "ARQ_NOME"), k + "-procCTe.xml");
             EXPECT_NE(cte_campos::Txt(*dm->FDMemTableDACTe, "ARQ_XML").find("<cteProc"), std::string::npos);
             EXPECT_FALSE(ArquivoLocal(home.path() / "XML" / "Conhecimentos", k + "-procCTe.xml").empty());
         }},
        {"sem resposta duas vezes, Consultar: denegado (110), guardado como denegado",
         [&](const std::string& k, const std::string& d) {
             semResposta(k, d);
             consulta(RetConsSit(110, "Uso Denegado", Prot("4.00", k, d, 110, "Uso Denegado")));
         },
         [&](const std::string&) {
             // A denied CT-e uses up its number for good. It has its own letter, G, and makes no
             // receivables.
             EXPECT_EQ(letra(), "G");
             EXPECT_TRUE(dialogos.resumo().find("fica registrado como denegado") != std::string::npos)
                 << dialogos.resumo();
             EXPECT_EQ(qtdTitulos(), "0");
             // Never emitted again: the reservation refuses its number.
             stub->limpar();
             emite();
             EXPECT_EQ(stub->quantidade(), 0u);
             EXPECT_EQ(letra(), "G");
         }},
        {"sem resposta duas vezes, Consultar: não consta (217), número devolvido",
         [&](const std::string& k, const std::string& d) {
             semResposta(k, d);
             consulta(RetConsSit(217, "Rejeição: CT-e não consta na base de dados da SEFAZ", ""));
         },
         [&](const std::string&) {
             // The authority does not know the document, so it is certain that the number was not
             // used, and it can be offered again.
             EXPECT_EQ(letra(), "D");
             EXPECT_TRUE(dialogos.resumo().find("voltou a ficar disponível") != std::string::npos) << dialogos.resumo();
         }},
        {"gravação recusada: pendente em disco, gravada depois do reinício",
         [&](const std::string& k, const std::string& d) {
             stub->rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", k, d, 100, "Autorizado o uso do CT-e")));
             // The authority answers normally, but by the time the answer is to be stored the
             // server is gone.
             stub->aoReceber([this](const trandor::test::StubRequest&) { desligaServidor(); });
             dialogos.respostas = {mrNo, mrYes, mrNo};   // no preview; transmit; do not retry now
             dm->EmitirCTe(cteId);
             stub->aoReceber(nullptr);
             // One file on disk for the one refused store. It has to be there before the module is
             // destroyed, because nothing else lives through the restart.
             ASSERT_EQ(std::distance(std::filesystem::directory_iterator(home.path() / "XML" / "Pendentes"),
                                     std::filesystem::directory_iterator{}),
                       1);
             // The program ends and starts again; the server is back.
             dm.reset();
             // The server returns before the new module is made. The new module has nothing in
             // memory, so whatever is offered next can only come from the folder.
             religaServidor();
             criaModulo();
             EXPECT_EQ(letra(), "U");
             dialogos.mensagens.clear();
             dialogos.respostas = {mrYes, mrOk};
             EXPECT_TRUE(OfereceGravacoesPendentes());
         },
         [&](const std::string& k) {
             EXPECT_TRUE(dialogos.resumo().find("Há 1 gravação(ões) no servidor pendente(s)") != std::string::npos)
                 << dialogos.resumo();
             EXPECT_EQ(letra(), "A");
             EXPECT_EQ(qtdTitulos(), "3");
             EXPECT_TRUE(dm->GravacoesPendentes().empty());
             dm->ImprimeDacte(cteId);
             EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDACTe, "CHAVE_ACESSO"), k);
         }},
        {"recusa 539: número marcado como usado pela outra chave, a próxima emissão toma outro",
         [&](const std::string& k, const std::string& d) {
             // Rejection 539 names the key under which the authority holds this number. The
             // following consultation returns a protocol for that other key, with an empty digest,
             // so it must not be taken as the authorisation of the CT-e just sent.
             stub->rota("/CTeRecepcaoSinc_4.00", "",
                        RetCTe(Prot("4.00", k, d, 539,
                                    "Rejeição: Duplicidade de CT-e, com diferença na Chave de Acesso [chCTe:" + outra +
                                        "][nProt:135240000000099][dhAut:2024-03-14T09:00:00-03:00]")));
             stub->rota("/CTeConsultaProtocolo_4.00", "",
                        RetConsSit(100, "Autorizado o uso do CT-e",
                                   Prot("4.00", outra, "", 100, "Autorizado o uso do CT-e")));
             dialogos.respostas = {mrNo, mrYes};
             dm->EmitirCTe(cteId);
         },
         [&](const std::string&) {
             EXPECT_TRUE(dialogos.resumo().find("sob outra chave de acesso (" + outra + ")") != std::string::npos)
                 << dialogos.resumo();
             // The number stays in the pool as used, with the other key and tied to no CT-e. That
             // takes it out of reach of the next reservation and leaves this CT-e free to get a
             // new number.
             EXPECT_EQ(linha(123, "C_STATUS"), "A");
             EXPECT_EQ(linha(123, "CHAVE_ACESSO"), outra);
             EXPECT_EQ(linha(123, "CONHECIMENTO_ID"), "");
             // The next emission takes a new number.
             const auto [chave, digest] = previsto();
             stub->rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", chave, digest, 100, "Autorizado o uso do CT-e")));
             emite();
             EXPECT_EQ(numeroNoDialogo, 124);
             EXPECT_EQ(linha(124, "C_STATUS"), "A") << dialogos.resumo();
             EXPECT_EQ(linha(124, "CHAVE_ACESSO"), chave);
             EXPECT_EQ(linha(123, "CHAVE_ACESSO"), outra);
         }},
        {"contingência: o envio vai ao SVC do estado",
         [&](const std::string& k, const std::string& d) {
             // Only the contingency path gets a route. The request list checked below shows that
             // this was the one address called.
             stub->rota("/SVC-RS/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", k, d, 100, "Autorizado o uso do CT-e")));
             emite();
         },
         [&](const std::string& k) {
             // Index 34 is the 35th digit of the key. Before it come state (2), year and month
             // (4), CNPJ (14), model (2), series (3) and number (9), which add up to 34.
             EXPECT_EQ(k.substr(34, 1), "7");   // tpEmis of the key: SVC-RS
             const auto r = stub->recebidas();
             ASSERT_EQ(r.size(), 1u);
             EXPECT_EQ(r[0].path, "/SVC-RS/CTeRecepcaoSinc_4.00");
             EXPECT_EQ(letra(), "A") << dialogos.resumo();
         }},
        {"contingência sem resposta duas vezes, Consultar: o SVC do estado é consultado e autoriza",
         [&](const std::string& k, const std::string& d) {
             // The emission flag is off again by the time of the consultation, so the authority
             // asked must follow from how the CT-e was sent and not from the current mode.
             semResposta(k, d, "/SVC-RS/CTeRecepcaoSinc_4.00", "/SVC-RS/CTeConsultaProtocolo_4.00");
             // Later, from the list, with the emission in normal mode again.
             consulta(RetConsSit(100, "Autorizado o uso do CT-e", Prot("4.00", k, d, 100, "Autorizado o uso do CT-e")),
                      "/SVC-RS/CTeConsultaProtocolo_4.00");
         },
         [&](const std::string&) {
             EXPECT_EQ(letra(), "A") << dialogos.resumo();
             EXPECT_EQ(qtdTitulos(), "3");
         }},
        {"layout 3.00 sem resposta duas vezes, Consultar: no serviço da versão do CT-e enviado",
         [&](const std::string& k, const std::string& d) {
             semResposta(k, d, "/CTeRecepcao_3.00", "/CTeConsultaProtocolo_3.00");
             // Changed between send and consultation on purpose: asking the 4.00 service about a
             // 3.00 document would go to a path with no answer prepared.
             UsarVersaoCTeAnterior = false;   // the setting changed since the send
             consulta(RetConsSit(100, "Autorizado o uso do CT-e", Prot("3.00", k, d, 100, "Autorizado o uso do CT-e")),
                      "/CTeConsultaProtocolo_3.00");
         },
         [&](const std::string& k) {
             EXPECT_EQ(letra(), "A") << dialogos.resumo();
             dm->ImprimeDacte(cteId);
             EXPECT_NE(cte_campos::Txt(*dm->FDMemTableDACTe, "ARQ_XML").find("<cteProc versao=\"3.00\""),
                       std::string::npos);
             EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDACTe, "ARQ_NOME"), k + "-procCTe.xml");
         }},
        {"autoridade lenta (8 s): esperada e autorizada",
         [&](const std::string& k, const std::string& d) {
             stub->rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", k, d, 100, "Autorizado o uso do CT-e")));
             // Eight seconds is slow but still an answer. If the client gave up earlier, it would
             // consult, and the count of one request below would fail.
             stub->atraso("/CTeRecepcaoSinc_4.00", 8000);
             emite();
         },
         [&](const std::string&) {
             EXPECT_EQ(stub->quantidade(), 1u);   // no consultation: the answer came
             EXPECT_EQ(letra(), "A") << dialogos.resumo();
             ConfereEsperasDaAutoridade(dm->FiscCTe().Configuracoes().WebServices());
         }},
    };
    // Same rebuild between rows as in the first table. Contingency and the configuration row are
    // put back at the end of each pass, as SetUp() does not touch the fixture's `contingencia`.
    for (const auto& c : cenarios) {
        SCOPED_TRACE(c.nome);
        if (&c != &cenarios.front()) {
            TearDown();
            SetUp();
        }
        // The mode is read from the beginning of the scenario's name, so these names are not mere
        // labels: a contingency scenario must start with "contingência", and renaming it would run
        // it in normal mode.
        contingencia = c.nome.rfind("contingência", 0) == 0;
        if (contingencia)
            fontes.ambiente = "Homologação";   // a configuration row: contingency is taken
        // Chosen by name as well, through the prefix "layout 3.00". It must be set before
        // previsto(), which builds the document in that layout.
        UsarVersaoCTeAnterior = c.nome.rfind("layout 3.00", 0) == 0;
        const auto [chave, digest] = previsto();
        // Counts start at zero for the scenario; the slow-authority row relies on it when it
        // expects a single request in total.
        stub->limpar();
        dialogos.mensagens.clear();
        c.caminho(chave, digest);
        c.verifica(chave);
        contingencia = false;
        fontes.ambiente.reset();
        EXPECT_FALSE(EmissaoContingencia);
    }
}

// A CT-e printed or e-mailed again after its cancellation carries the
// cancelled mark on its DACTE; before, it does not.
TEST_F(EmissaoCTe, DACTEDeCTeCanceladoSaiComAMarca)
{
    const auto [chave, digest] = previsto();
    stub->rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", chave, digest, 100, "Autorizado o uso do CT-e")));
    // With no e-mail settings the emission sends nothing, so the first message the stub gets is
    // the one sent by textos(1). The settings come back once the CT-e is authorised.
    fontes.email.reset();
    dialogos.respostas = {mrNo, mrYes};
    dm->EmitirCTe(cteId);
    ASSERT_EQ(letra(), "A") << dialogos.resumo();
    fontes.email = TConfigEmail{"127.0.0.1", smtp.porta(), "cte@trandor.test", "", "Segue o CT-e.", false, false};

    const std::string marca = "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO";
    // Returns the text of the exported DACTE and of the e-mailed one, as the two are produced by
    // different routes. `mensagens` is the total the stub must have received by then: 1 before the
    // cancellation and 2 after it, which also shows that cancelling sends no e-mail by itself.
    auto textos = [&](int mensagens) {
        // The PDF of an export and the one attached to an e-mail.
        trandor::test::TempDir pasta{"dacte-cancelado"};
        EXPECT_TRUE(dm->ConfigFISC_CTe());
        EXPECT_EQ(ExportaCTeXML(*dm, {cteId}, pasta.path() / "XML", pasta.path() / "PDF", true), 1);
        const std::string exportado = trandor::test::pdfText(pasta.path() / "PDF" / (chave + "-cte.pdf"));
        dm->TransmiteEmail(cteId);
        const auto msgs = smtp.aguardar(mensagens);
        EXPECT_EQ(static_cast<int>(msgs.size()), mensagens);
        // The last message is the one just sent; the earlier one carries the DACTE without the
        // mark.
        const std::string pdf = msgs.empty() ? std::string() : AnexoPdf(msgs.back().dados, chave + "-cte.pdf");
        EXPECT_FALSE(pdf.empty());
        // Written to a file because the text is read from a path. The temporary stream closes at
        // the end of the statement, so the PDF is complete when it is read, and the folder goes
        // away when the function returns.
        std::ofstream(pasta.path() / "anexo.pdf", std::ios::binary) << pdf;
        return std::make_pair(exportado, trandor::test::pdfText(pasta.path() / "anexo.pdf"));
    };
    const auto antes = textos(1);
    // Finding the authorisation's heading first proves that text was extracted at all; without it,
    // the absence of the mark would say nothing.
    EXPECT_NE(antes.first.find("PROTOCOLO DE AUTORIZAÇÃO DE USO"), std::string::npos) << antes.first;
    EXPECT_EQ(antes.first.find(marca), std::string::npos);
    EXPECT_EQ(antes.second.find(marca), std::string::npos);

    stub->rota("/RecepcaoEvento_4.00", "",
               RetEventoCancelamento(chave));
    dm->CancelarCTe(cteId);
    ASSERT_EQ(letra(), "C") << dialogos.resumo();
    const auto depois = textos(2);
    EXPECT_NE(depois.first.find(marca), std::string::npos) << depois.first;
    EXPECT_NE(depois.second.find(marca), std::string::npos) << depois.second;
}

// A store kept on disk by an earlier run is offered when the program starts
// (the initial work of the main window, after the login) and stored on yes;
// a kept file that cannot be read is left where it is.
TEST_F(EmissaoCTe, GravacaoPendenteOferecidaNaPartida)
{
    const auto [chave, digest] = previsto();
    auto* p = fClientModule->GetProxy("TfSMCTeNum");
    // The number has to be reserved for this CT-e, the state in which an interrupted emission
    // leaves it, or the kept store would have no row waiting for it.
    ASSERT_TRUE(ComoBool(p->Chama("GetNumero", {std::to_string(EmpresaId), std::to_string(cteId)})));
    TGravacoesPendentes pendentes;
    // Writes what an earlier run would have left: the service and method to call, its parameters,
    // its body, and the sentence shown to the user when the store is offered.
    pendentes.Guarda({"TfSMCTeNum", "CTe_GravaXML_Autorizado", {std::to_string(EmpresaId), std::to_string(cteId)},
                      {"A", "Autorizado o uso do CT-e", chave, "<cteProc/>", chave + "-cte.xml", "", "135240000000001",
                       "A", "Autorizado o uso do CT-e"},
                      "O CT-e foi autorizado pela SEFAZ (chave " + chave + ")"});
    std::ofstream(pendentes.Pasta() / "estragado.json") << "{nao e json";
    // The damaged file is passed over, neither counted nor raised as an error, so it cannot keep
    // the good one from being offered.
    ASSERT_EQ(pendentes.Itens().size(), 1u);
    // The name is made of service, method, company and CT-e, which gives one file per operation
    // and CT-e. As the content is a fiscal document, group and others must have no permission on
    // it: the masked bits have to be none.
    EXPECT_EQ(std::filesystem::status(pendentes.Pasta() / ("TfSMCTeNum_CTe_GravaXML_Autorizado_" +
                                                           std::to_string(EmpresaId) + "_" + std::to_string(cteId) +
                                                           ".json"))
                  .permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    // Must come before ExecutaCriacoesIniciais(), which runs the start-up work registered up to
    // then.
    RegistraListasCTe();
    dialogos.mensagens.clear();
    dialogos.respostas = {mrYes, mrOk};
    ExecutaCriacoesIniciais();
    EXPECT_TRUE(dialogos.resumo().find("Há 1 gravação(ões) no servidor pendente(s) de documentos já registrados pela "
                                       "SEFAZ:\r- O CT-e foi autorizado pela SEFAZ (chave " + chave + ")") !=
                std::string::npos)
        << dialogos.resumo();
    EXPECT_EQ(letra(), "A");
    EXPECT_TRUE(pendentes.Itens().empty());
    EXPECT_TRUE(std::filesystem::exists(pendentes.Pasta() / "estragado.json"));
    // Nothing left to store: the next start asks nothing.
    dialogos.mensagens.clear();
    // Run a second time with the damaged file still in the folder: it must not bring the question
    // back at each start.
    ExecutaCriacoesIniciais();
    EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
}

// The answer of a reservation got lost (the connection dropped after the
// server reserved the number) and the clerk emits again: the reservation
// answers false, the number the server holds for this CT-e is used and the
// CT-e is authorised with it. Any other state of the CT-e's number is told
// to the clerk; nothing goes to the authority and nothing is released.
TEST_F(EmissaoCTe, ReservaCujaRespostaSePerdeuSegueComONumeroDoCTe)
{
    const auto [chave, digest] = previsto();
    auto* p = fClientModule->GetProxy("TfSMCTeNum");
    // Company and CT-e, the parameters shared by the calls about its number; the last case also
    // uses the second one in its statements.
    const std::vector<std::string> doc{std::to_string(EmpresaId), std::to_string(cteId)};
    // previsto() gave the number back, so this reserves 123 again, and the key predicted above
    // stays valid. When EmitirCTe() then asks for a number, it is refused because the CT-e already
    // has one.
    ASSERT_TRUE(ComoBool(p->Chama("GetNumero", doc)));   // reserved, the answer never seen
    stub->rota("/CTeRecepcaoSinc_4.00", "", RetCTe(Prot("4.00", chave, digest, 100, "Autorizado o uso do CT-e")));
    stub->limpar();
    dialogos.mensagens.clear();
    dialogos.respostas = {mrNo, mrYes};   // no preview; transmit
    dm->EmitirCTe(cteId);
    EXPECT_EQ(numeroNoDialogo, 123);
    EXPECT_TRUE(dialogos.viuMensagem("CT-e emitido com sucesso!")) << dialogos.resumo();
    EXPECT_EQ(stub->quantidade(), 1u);
    EXPECT_EQ(letra(), "A");

    struct Caso {
        std::string nome;
        std::function<void()> prepara;
        std::string letra;     // the number's letter afterwards
        std::string aviso;     // what the clerk is told
    };
    // The first '%' is a placeholder for the letter, filled in by letraDoNumero(). This puts the
    // number into states that would otherwise need another clerk or another answer of the
    // authority.
    const std::string sql = "UPDATE CONHECIMENTO_NUM SET C_STATUS = '%' WHERE NUMERO = 123 AND EMPRESAS_ID = " +
                            std::to_string(EmpresaId);
    auto letraDoNumero = [&](const char* l) {
        std::string s = sql;
        s.replace(s.find('%'), 1, l);
        Sql(*srv, s, false);
    };
    // The cases run in this order on the CT-e authorised above, without a rebuild in between. The
    // deletion has to stay last, since nothing is left to work on after it.
    const std::vector<Caso> casos{
        {"já enviado à SEFAZ, sem resposta",
         [&] {
             // U alone would mean a mere reservation, with which the emission goes on. What makes
             // the difference is the record of the sent document, key included, which
             // CTe_GravaXML_Enviado adds.
             letraDoNumero("U");
             ASSERT_TRUE(ComoBool(p->ChamaComCorpo("CTe_GravaXML_Enviado", nlohmann::json::array({chave, "<CTe/>", "n.xml"}),
                                                   doc)));
         },
         "U", "já foi enviado à SEFAZ com o número 123"},
        {"autorizado por outro balconista", [&] { letraDoNumero("A"); }, "A",
         "O CT-e já foi autorizado: o que foi enviado à SEFAZ não pode mais ser alterado"},
        {"cancelado", [&] { letraDoNumero("C"); }, "C", "O CT-e foi cancelado"},
        {"excluído por outro balconista",
         [&] {
             // The number's row refers to the CT-e by its id, so it goes first. Afterwards letra()
             // finds no row, hence the empty letter expected.
             Sql(*srv, "DELETE FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = " + doc[1], false);
             Sql(*srv, "DELETE FROM CONHECIMENTO WHERE CONHECIMENTO_ID = " + doc[1], false);
         },
         "", "não tem número guardado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        stub->limpar();
        dialogos.mensagens.clear();
        // The successful emission above left 123 here; without the reset the check for no dialog
        // could not pass.
        numeroNoDialogo = 0;
        dm->EmitirCTe(cteId);
        EXPECT_EQ(numeroNoDialogo, 0);   // no emission dialog
        EXPECT_NE(dialogos.resumo().find(c.aviso), std::string::npos) << dialogos.resumo();
        EXPECT_EQ(stub->quantidade(), 0u);
        // The letter must be the one the case prepared: a refused emission that released the
        // number would turn it into D.
        EXPECT_EQ(letra(), c.letra);
        EXPECT_FALSE(EmissaoContingencia);
    }
}
