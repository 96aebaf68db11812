// Endorsement in the client, offscreen against the real server and a stub
// insurer on 127.0.0.1 (HTTPS with the company's client certificate): a
// record saved, its CT-e's stored authorised XML sent in the ATM layout and
// the insurer's number stored; a refusal with two errors shown line by line
// with nothing stored; "Não" sends nothing; the time zone by state and the
// certificate's expiry rules as tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include <cstdlib>

#include "client/cte/uAverbacao.h"
#include "client/cte/uForEditAverbacao.h"
#include "client/cte/uForListAverbacao.h"
#include "client/framework/uPoliticaStatus.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uCadastros.h"
#include "client/cte/uDmDocumentoCTe.h"
#include "client/framework/uDmItemsCombo.h"
#include "fiscal/ane/FiscANe.h"
#include "tests/client/cte/ImportacaoTeste.h"
#include "tests/support/fiscal/StubAutoridade.h"
#include "tests/support/fiscal/TestPki.h"
#include "tests/support/PortaMorta.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

// The access key has 44 digits and holds the same CNPJ as config.cnpj and the document number 15,
// so the key, the number row and the insurer's replies agree with each other. The last digit is a
// check digit: the editor test replaces it with 9 and expects the key to be refused.
const std::string kChave = "35261212345678000195570010000000151000000151";
// Built from kChave, so it must stay below it: globals of one source file are initialised from top
// to bottom. The accented SÃO PAULO is there on purpose, because the tests look for those UTF-8
// bytes again in the request sent and in the editor's XML box.
const std::string kCTe =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">"
    "<CTe><infCte Id=\"CTe" + kChave + "\"><ide><xMunIni>SÃO PAULO</xMunIni></ide></infCte></CTe>"
    "<protCTe versao=\"4.00\"><infProt><nProt>135260000000001</nProt></infProt></protCTe></cteProc>";

// Wraps a reply body in a SOAP 1.1 envelope. It has to be defined before kAverbado and kRecusado,
// which call it during static initialisation.
std::string Soap11(const std::string& corpo)
{
    return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>" + corpo +
           "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The acceptance reply carries both a Protocolo and a NumeroAverbacao. The tests expect the
// second, 06543210000001, in the message and in the AVERBACAO column, with its leading zero, so it
// has to be handled as text and not as a number.
const std::string kAverbado =
    Soap11("<ns1:averbaCTeResponse xmlns:ns1=\"urn:ATMWebSvr\"><Response><Numero>15</Numero><Serie>1</Serie>"
           "<Averbado><dhAverbacao>2026-12-17T10:30:00</dhAverbacao><Protocolo>0001234567890</Protocolo>"
           "<DadosSeguro><NumeroAverbacao>06543210000001</NumeroAverbacao><CNPJSeguradora>33164021000100</CNPJSeguradora>"
           "<NomeSeguradora>SEGURADORA EXEMPLO</NomeSeguradora><NumApolice>54</NumApolice><TpMov>N</TpMov>"
           "<TpDDR>1</TpDDR><ValorAverbado>1234.56</ValorAverbado><RamoAverbado>RCTR-C</RamoAverbado>"
           "</DadosSeguro></Averbado></Response></ns1:averbaCTeResponse>");

// Two errors of different shape: 102 has only a code and a description, 720 also brings the
// expected and the informed value. Together they show that absent elements become empty text and
// that reading goes on after the first error.
const std::string kRecusado =
    Soap11("<ns1:averbaCTeResponse xmlns:ns1=\"urn:ATMWebSvr\"><Response><Numero>15</Numero><Erros>"
           "<Erro><Codigo>102</Codigo><Descricao>Usuario ou senha invalidos</Descricao></Erro>"
           "<Erro><Codigo>720</Codigo><Descricao>CNPJ divergente</Descricao><ValorEsperado>11222333000181</ValorEsperado>"
           "<ValorInformado>12345678000195</ValorInformado></Erro></Erros></Response></ns1:averbaCTeResponse>");

// Checks FusoHorarioPorUF on its own, with no server or fixture.
TEST(Averbacao, FusoHorarioPorEstado)
{
    // A null zone means that no value may come back. The last five rows are not state codes: an
    // empty text, EX, a single letter, a letter with a dot, and two codes run together. They guard
    // against a lookup that accepts any piece of a joined list of states, where "M" or "AMRR"
    // could match by chance.
    const std::pair<const char*, const char*> casos[] = {
        {"MT", "-04:00"}, {"AM", "-04:00"}, {"RR", "-04:00"}, {"RO", "-04:00"}, {"MS", "-04:00"},
        {"AC", "-05:00"}, {"SP", "-03:00"}, {"DF", "-03:00"}, {"PA", "-03:00"}, {"RS", "-03:00"},
        {"", nullptr},    {"EX", nullptr},  {"M", nullptr},   {"T.", nullptr},  {"AMRR", nullptr}};
    for (const auto& [uf, fuso] : casos) {
        const auto r = FusoHorarioPorUF(uf);
        // value_or turns a missing zone into the word "nenhum", so that case fails with a readable
        // comparison instead of an exception from an empty optional.
        if (fuso)
            EXPECT_EQ(r.value_or("nenhum"), fuso) << uf;
        else
            EXPECT_FALSE(r.has_value()) << uf;
    }
}

// Gives each test a company, a CT-e numbered 15 with its authorised XML, and one saved endorsement
// that has not been sent, whose key is in id. A test then sets the stub's reply, queues the
// answers in dialogos.respostas and calls av or a form built on av. Results are read from
// dialogos, from the stub and from the database.
class AverbacaoFluxo : public ImportacaoTeste {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the rows below need its EmpresaId and its database.
        ImportacaoTeste::SetUp();
        // Sends both layouts' service addresses to the stub. The section used follows
        // config.layout, so with "ATM" the requests arrive at /20/index.soap, the path for which
        // the tests register a reply.
        trandor::test::writeFile(home.path() / "FiscANeServicos.ini",
                                 "[ANe_ATM_H]\r\nANeAverbacao_2.00=" + stub.url("/20/index.soap") +
                                     "\r\n[ANe_ELT_H]\r\nANeAverbacao_2.00=" +
                                     stub.url("/ELTAverbaService/ELTAverbaService.svc") + "\r\n");
        av = std::make_unique<TfDmAverbacao>();
        // Both callbacks stand in for the stored settings. They copy from the fixture's members
        // when they are called, not here, which is why config can be filled in further down and a
        // test can still replace a callback before sending.
        av->LeConfigANe = [this](TConfigANe& c) {
            c = config;
            return true;
        };
        av->LeConfigFiscal = [this](TConfigFiscCTe& c) {
            c.ArquivoPFX = cert.pfx;
            c.SenhaPFX = cert.password;
            c.ArquivoCA = pki.caPem();
            return true;
        };
        config.empresaEncontrada = config.temConfiguracao = true;
        config.ambiente = "Homologação";
        config.layout = "ATM";
        config.usuario = "transp";
        config.senha = "Segr3do!";
        // The leading zeros matter: the request is expected to carry this code as 777.
        config.codigo = "000777";
        config.cnpj = "12345678000195";
        // MT is one of the states at -04:00. A zone left at the more common -03:00 would therefore
        // show up in the sending test.
        config.uf = "MT";

        // the CT-e's number row with its stored authorised XML
        const std::string emp = std::to_string(EmpresaId);
        // The id is passed as 0 and the real one is read back through RETURNING; the XML row and
        // the endorsement below both refer to that returned number.
        numId = insere("INSERT INTO CONHECIMENTO_NUM (CONHECIMENTO_NUM_ID, EMPRESAS_ID, NUMERO, C_STATUS, CHAVE_ACESSO)"
                       " VALUES (0, " + emp + ", 15, 'A', '" + kChave + "') RETURNING CONHECIMENTO_NUM_ID",
                       "CONHECIMENTO_NUM_ID");
        insere("INSERT INTO CONHECIMENTO_XML (CONHECIMENTO_XML_ID, CONHECIMENTO_NUM_ID, EMPRESAS_ID, ARQ_XML,"
               " C_STATUS_XML) VALUES (0, " + std::to_string(numId) + ", " + emp + ", '" + kCTe +
               "', 'A') RETURNING CONHECIMENTO_XML_ID",
               "CONHECIMENTO_XML_ID");

        // the endorsement record, as the edit screen saves it
        av->Incluir();
        // A reference to the in-memory table of av: the fields set here are what Gravar writes.
        // The state is checked first because the values only make a new record if Incluir really
        // entered insert mode.
        auto& t = *av->FDMemTableAverbacao;
        ASSERT_EQ(av->DbState, trandor::dbsIncluindo) << dialogos.resumo();
        t.fieldByName("DATA_AVERBACAO").setDate(trandor::Date::today());
        // The type is stored as the id of an ITEMSCOMBO row, so it is looked up by its caption
        // rather than written as a fixed number.
        t.fieldByName("TIPO_AVERBACAO").setInteger(DmItemsCombo().LoadRotulo("CTe", "Tipo_Averbacao"));
        t.fieldByName("CONHECIMENTO_NUM_ID").setInteger(numId);
        t.fieldByName("MANIFESTO_NUM_ID").setInteger(0);
        t.fieldByName("NUMERO_DOC").setInteger(15);
        t.fieldByName("CHAVE").setString(kChave);
        // The row is posted to the memory table before Gravar saves it to the database. Id_Retorno
        // then holds the key of the new record, and anything not above zero stops the set-up.
        t.post();
        ASSERT_TRUE(av->Gravar()) << dialogos.resumo();
        id = av->Id_Retorno;
        ASSERT_GT(id, 0);
    }
    void TearDown() override
    {
        // The data module goes before the base is torn down, and while the stub, the certificate
        // and config, which its callbacks read, still exist.
        av.reset();
        ImportacaoTeste::TearDown();
    }

    // Returns the status letter and the insurer's number of the fixture's record, in that order.
    // COALESCE turns NULL into empty text, so a record not yet endorsed reads as two empty
    // strings. It queries the database afresh, so it shows what was stored and not what av holds
    // in memory. at(0) throws if the record is gone.
    std::vector<std::string> estado()
    {
        return sql("SELECT COALESCE(C_STATUS, ''), COALESCE(AVERBACAO, '') FROM AVERBACAO WHERE AVERBACAO_ID = " +
                   std::to_string(id)).at(0);
    }
    // The message texts in the order they were shown. Questions count too, so a complete send
    // gives three entries: two questions and the result.
    std::vector<std::string> textos() const
    {
        std::vector<std::string> r;
        for (const auto& m : dialogos.mensagens)
            r.push_back(m.texto);
        return r;
    }

    // The order of these members matters. C++ initialises them as declared: pki signs the client
    // certificate and is handed to the stub, so it must come before both, and it is destroyed
    // after them.
    trandor::test::TestPki pki{home.path() / "pki"};
    trandor::test::TestCertificate cert = pki.makeClient();
    trandor::test::StubAutoridade stub{pki};
    std::unique_ptr<TfDmAverbacao> av;
    TConfigANe config;
    int64_t numId = 0;
    int id = 0;
};

// The authorities' CA bundle of the settings is the component's at each
// set-up: emptied, the next endorsement trusts the system's authorities, not
// the file it had before.
TEST_F(AverbacaoFluxo, OArquivoDasAutoridadesValeNaChamadaSeguinte)
{
    std::filesystem::path ca = pki.caPem();
    // ca is captured by reference, so clearing it below changes what the second ConfigFISC_ANe
    // receives without installing another callback.
    av->LeConfigFiscal = [&](TConfigFiscCTe& c) {
        c.ArquivoPFX = cert.pfx;
        c.SenhaPFX = cert.password;
        c.ArquivoCA = ca;
        return true;
    };
    ASSERT_TRUE(av->ConfigFISC_ANe()) << dialogos.resumo();
    EXPECT_EQ(av->FiscANe().SSL().ArquivoCA, pki.caPem().string());
    ca.clear();
    ASSERT_TRUE(av->ConfigFISC_ANe()) << dialogos.resumo();
    EXPECT_EQ(av->FiscANe().SSL().ArquivoCA, "");
    // The path is kept in two places of the component, the SSL settings and the web service
    // settings; a stale value in either one fails the test.
    EXPECT_EQ(av->FiscANe().Configuracoes().WebServices().ArquivoCA(), "");
}

TEST_F(AverbacaoFluxo, AtmAverbaEGuardaONumero)
{
    // The reply is tied to both the path and the SOAP action. No answers are queued here, and the
    // expected texts show that both questions still let the send go ahead.
    stub.rota("/20/index.soap", "urn:ATMWebSvr#averbaCTe", kAverbado, 200, "text/xml; charset=utf-8");
    av->EmitirAverbacao(id);
    EXPECT_EQ(textos(), (std::vector<std::string>{
                            "Deseja emitir a averbação dos documentos?", "Deseja Transmitir o AN-e para a seguradora?",
                            "Averbação emitida com sucesso!\r\rDocumento Averbado : 15\rNumero da Averbação : 06543210000001"}))
        << dialogos.resumo();
    EXPECT_EQ(estado(), (std::vector<std::string>{"A", "06543210000001"}));
    const auto r = stub.recebidas();
    ASSERT_EQ(r.size(), 1u);
    // Looks for the three elements as one unbroken piece, which fixes their order as well as their
    // values. The code 000777 must have become 777.
    EXPECT_NE(r[0].body.find("<usuario>transp</usuario><senha>Segr3do!</senha><codatm>777</codatm>"), std::string::npos)
        << r[0].body;
    EXPECT_NE(r[0].body.find("SÃO PAULO"), std::string::npos);   // the stored document, as its UTF-8 bytes
    // the company's state chose the zone; the saved copies carry no password
    EXPECT_EQ(av->FiscANe().Configuracoes().WebServices().TimeZoneConf.TimeZone(), "-04:00");
    // The iterator throws if the XML folder does not exist, so the test also fails when the send
    // leaves no such folder behind.
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path() / "XML"))
        if (e.is_regular_file())
            EXPECT_EQ(trandor::test::readFile(e.path()).find("Segr3do!"), std::string::npos) << e.path();
}

TEST_F(AverbacaoFluxo, RecusaComDoisErrosMostraAsDuasLinhasENaoGuarda)
{
    stub.rota("/20/index.soap", "urn:ATMWebSvr#averbaCTe", kRecusado, 200, "text/xml; charset=utf-8");
    av->EmitirAverbacao(id);
    // Asserted rather than expected, because the lines below index the third message. The first
    // two are the questions.
    ASSERT_EQ(dialogos.mensagens.size(), 3u) << dialogos.resumo();
    // Each error ends in its own \r, the last one included. Error 102 has no expected or informed
    // value, so its labels stay with nothing after them; error 720 fills both.
    EXPECT_EQ(dialogos.mensagens[2].texto,
              "O sistema não foi capaz de enviar o AN-e para a seguradora.\r"
              "Codigo: 102 - Descrição: Usuario ou senha invalidos - Valor Esperado:  - Valor Informado: \r"
              "Codigo: 720 - Descrição: CNPJ divergente - Valor Esperado: 11222333000181 - Valor Informado: "
              "12345678000195\r");
    EXPECT_EQ(dialogos.mensagens[2].tipo, TTipoMensagem::Erro);
    EXPECT_EQ(estado(), (std::vector<std::string>{"", ""}));
}

TEST_F(AverbacaoFluxo, NaoNaoEnviaNada)
{
    stub.rota("/20/index.soap", "urn:ATMWebSvr#averbaCTe", kAverbado, 200, "text/xml; charset=utf-8");
    // The two runs cover the two questions. The first says no to emitting. The second says yes to
    // that and no to transmitting, so it gets one step further. The stub would accept a request,
    // so a count of zero proves that neither run sent one.
    dialogos.respostas = {mrNo};
    av->EmitirAverbacao(id);
    dialogos.respostas = {mrYes, mrNo};
    av->EmitirAverbacao(id);
    EXPECT_EQ(stub.quantidade(), 0u);
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_EQ(estado(), (std::vector<std::string>{"", ""}));
}

TEST_F(AverbacaoFluxo, ValidadeDoCertificado)
{
    struct Caso {
        // Days counted from today for the start and end of validity. The three rows are an expired
        // certificate, refused with a message; one ending in 10 days, accepted with a warning that
        // names the 10 days; and one ending in 365 days, accepted in silence.
        long de, ate;
        bool aceito;
        const char* mensagem;   // nullptr: none
    } casos[] = {
        {-30, -1, false, "O prazo do certificado digital expirou.\r\rCadastre um novo "},
        {-30, 10, true, "O prazo de validade do seu certificado digital está expirando.\r\rVocê tem 10 dias para emitir um novo."},
        {-30, 365, true, nullptr},
    };
    int n = 0;
    for (const auto& c : casos) {
        trandor::test::ClientCertOptions o;
        o.validFromDays = c.de;
        o.validToDays = c.ate;
        // A separate file name for each case, validade-0.pfx to validade-2.pfx, keeps one
        // certificate from overwriting another.
        o.fileName = "validade-" + std::to_string(n++) + ".pfx";
        const auto certificado = pki.makeClient(o);
        dialogos.mensagens.clear();
        EXPECT_EQ(ConfereValidadeCertificadoANe(certificado.pfx.string(), certificado.password), c.aceito) << c.ate;
        if (c.mensagem) {
            ASSERT_EQ(dialogos.mensagens.size(), 1u) << c.ate;
            EXPECT_EQ(dialogos.mensagens[0].texto, c.mensagem);
        } else {
            EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
        }
    }
}

TEST_F(AverbacaoFluxo, ListaVerdeEBloqueadaDepoisDeAverbada)
{
    stub.rota("/20/index.soap", "urn:ATMWebSvr#averbaCTe", kAverbado, 200, "text/xml; charset=utf-8");
    av->EmitirAverbacao(id);
    ASSERT_EQ(estado()[0], "A") << dialogos.resumo();
    // a second record, waiting
    av->Incluir();
    auto& t = *av->FDMemTableAverbacao;
    // This record is saved but never sent, so the list holds one endorsed and one waiting row, and
    // the checks below can compare the two.
    t.fieldByName("TIPO_AVERBACAO").setInteger(DmItemsCombo().LoadRotulo("NFe", "Tipo_Averbacao"));
    t.fieldByName("CHAVE").setString("35261211222333000181550010000010011123456782");
    t.post();
    ASSERT_TRUE(av->Gravar()) << dialogos.resumo();

    // The list works on the same data module that has just saved both records.
    TfForListAverbacao lista(av.get());
    lista.show();
    QApplication::processEvents();
    // Only when TRANDOR_TELAS names a folder is a picture of the list saved there; the checks do
    // not depend on it.
    if (const char* dir = std::getenv("TRANDOR_TELAS")) {
        lista.resize(1100, 500);
        QApplication::processEvents();
        lista.grab().save(QString(dir) + "/lista-averbacao.png");
    }
    EXPECT_EQ(lista.windowTitle().toStdString(), "Listagem de Averbação de Documentos Eletrônicos");
    auto& grade = *lista.fFrDbGrid->GridDBView;
    ASSERT_EQ(grade.linhasVisiveis(), 2);
    auto& dados = *av->FDMemTableDados;
    for (int linha = 0; linha < 2; ++linha) {
        grade.selecionaLinha(linha);
        // The test calls the idle handler itself after choosing a row, so the buttons are brought
        // up to date for that row before they are read.
        lista.ApplicationEventsIdle();
        const bool averbada = lista.LetraAtual() == "A";
        EXPECT_EQ(lista.nbiEdit->Caption().toStdString(), averbada ? "Visualizar" : "Editar");
        EXPECT_EQ(lista.nbiDel->isEnabled(), !averbada);
        EXPECT_EQ(lista.nbiEmitir->isEnabled(), !averbada);
        // Ties the letter to the right record: the row is endorsed exactly when its id is the
        // fixture's. Comparing two booleans checks both rows without relying on their order in the
        // grid.
        EXPECT_EQ(lista.IdAtual() == id, averbada);
    }
    EXPECT_EQ(CorAverbacao("A"), CorDoEstilo(TEstiloLinha::VerdeLime));
    EXPECT_EQ(CorAverbacao(" "), std::nullopt);
    TDBGridAverbacao* cores = nullptr;
    // Built over the same data set and grid as the list, to ask for each row's style directly
    // instead of reading painted pixels. grid owns the object; cores is just a plain pointer to
    // it.
    auto grid = TDBGridModelo::Criar<TDBGridAverbacao>(&dados, &grade);
    cores = grid.get();
    for (int r = 0; r < dados.rawRowCount(); ++r) {
        const auto estilo = cores->ColunaGetContentStyle(r);
        // A raw cell is a variant and need not hold text, for example when the column is NULL. The
        // type is tested before std::get, which would throw on a cell of another type; such a row
        // counts as not endorsed.
        const auto letra = dados.rawRow(r)[static_cast<std::size_t>(dados.fieldIndex("C_STATUS"))];
        const bool averbada = std::holds_alternative<std::string>(letra) && std::get<std::string>(letra) == "A";
        EXPECT_EQ(estilo.has_value(), averbada);
        if (estilo)
            EXPECT_EQ(estilo->first, *CorDoEstilo(TEstiloLinha::VerdeLime));
    }

    // the endorsed record opens read-only with its fields
    for (int linha = 0; linha < 2; ++linha) {
        // Stops with the endorsed row selected, whichever position it has, so the IdAtual used
        // further down is that record's.
        grade.selecionaLinha(linha);
        if (lista.LetraAtual() == "A")
            break;
    }
    // The checks on the editor sit inside a callback. If the editor never opened they would not
    // run and the test would pass, so this flag proves that they did.
    bool vista = false;
    dialogos.aoExibirForm = [&](QDialog& f) {
        if (auto* e = qobject_cast<TfForEditAverbacao*>(&f)) {
            e->show();
            vista = true;
            EXPECT_FALSE(e->nbiGravar->isEnabled());
            EXPECT_EQ(e->edChave->text().toStdString(), kChave);
            EXPECT_EQ(e->EdNumeroDoc->value(), 15);
            EXPECT_EQ(e->FrTipo_Averbacao->currentText().toStdString(), "CTe");
            e->hide();
        }
        return int(QDialog::Rejected);
    };
    lista.AbreEdicao(lista.IdAtual());
    EXPECT_TRUE(vista);
}

TEST_F(AverbacaoFluxo, EditorEscolheOCTeEGrava)
{
    const std::string emp = std::to_string(EmpresaId);
    // The set-up creates only the number row. Here a CT-e is created and linked to it, so the
    // choice below can carry two real ids.
    const int64_t cte = insere("INSERT INTO CONHECIMENTO (CONHECIMENTO_ID, EMP_EMITENTE_ID) VALUES (0, " + emp +
                                   ") RETURNING CONHECIMENTO_ID",
                               "CONHECIMENTO_ID");
    insere("UPDATE CONHECIMENTO_NUM SET CONHECIMENTO_ID = " + std::to_string(cte) +
               " WHERE CONHECIMENTO_NUM_ID = " + std::to_string(numId) + " RETURNING CONHECIMENTO_NUM_ID",
           "CONHECIMENTO_NUM_ID");
    const int64_t seg = insere("INSERT INTO SEGURADORA (SEGURADORA_ID, NOME, APOLICE) VALUES (0, 'Seguradora Exemplo',"
                               " 'AP-2026-77') RETURNING SEGURADORA_ID",
                               "SEGURADORA_ID");

    TfForEditAverbacao f(av.get());
    // Takes the place of the search window. The values are the CT-e's id, the id of its number
    // row, the number and the key; the two ids are easy to swap, and EdConhecimentoID must receive
    // the second.
    f.EscolheCTe = [&] { return std::optional<TDocumentoEscolhido>{{static_cast<int>(cte), static_cast<int>(numId), 15, kChave}}; };
    f.Incluir();
    ASSERT_TRUE(f.PreparadoParaEdicao()) << dialogos.resumo();
    f.show();
    EXPECT_EQ(f.windowTitle().toStdString(), "Inclusão/Edição de Averbação de Documentos Eletrônicos");
    EXPECT_EQ(f.FrTipo_Averbacao->currentText().toStdString(), "CTe");
    EXPECT_EQ(f.edData->date(), QDate::currentDate());

    // the insurer's policy while including
    f.SelecionaId(f.FrSeguradora, static_cast<int>(seg));
    EXPECT_EQ(f.Ed_Apolice->text().toStdString(), "AP-2026-77");

    // NFe: the search does nothing; CTe: the chosen CT-e fills number, key and XML
    f.FrTipo_Averbacao->setCurrentIndex(f.FrTipo_Averbacao->findText("NFe"));
    f.BtProcura->click();
    EXPECT_EQ(f.edChave->text().toStdString(), "");
    f.FrTipo_Averbacao->setCurrentIndex(f.FrTipo_Averbacao->findText("CTe"));
    // A leftover manifest id, set so the zero expected after the click proves that choosing a CT-e
    // clears it. Without this the field could be zero merely because nobody had touched it.
    f.EdManifestoID->setValue(9);
    f.BtProcura->click();
    EXPECT_EQ(f.EdConhecimentoID->value(), numId);
    EXPECT_EQ(f.EdManifestoID->value(), 0);
    EXPECT_EQ(f.EdNumeroDoc->value(), 15);
    EXPECT_EQ(f.edChave->text().toStdString(), kChave);
    EXPECT_NE(f.MemoXML->toPlainText().toStdString().find("SÃO PAULO"), std::string::npos);

    // saved; the send is offered and declined
    dialogos.respostas = {mrOk, mrNo};
    f.nbiGravar->click();
    ASSERT_GE(dialogos.mensagens.size(), 2u) << dialogos.resumo();
    EXPECT_EQ(dialogos.mensagens[0].texto, "Dado gravado com sucesso");
    EXPECT_EQ(dialogos.mensagens[1].texto, "Deseja emitir o AN-e?");
    // Leaves out the set-up's record, so the single row expected is the one the editor saved. The
    // join turns the stored type id back into its caption.
    const auto r = sql("SELECT A.CHAVE, A.NUMERO_DOC, A.CONHECIMENTO_NUM_ID, A.APOLICE, A.SEGURADORA_ID, I.CAPTION"
                       " FROM AVERBACAO A JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = A.TIPO_AVERBACAO"
                       " WHERE A.EMPRESAS_ID = " + emp + " AND A.AVERBACAO_ID <> " + std::to_string(id));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (std::vector<std::string>{kChave, "15", std::to_string(numId), "AP-2026-77", std::to_string(seg), "CTe"}));
    EXPECT_EQ(stub.quantidade(), 0u);
}

// The editor checks what the insurer needs, in the order of the form,
// with the register editors' messages; nothing is saved while one fails.
TEST_F(AverbacaoFluxo, EditorConfereOsCamposAntesDeGravar)
{
    const int64_t seg = insere("INSERT INTO SEGURADORA (SEGURADORA_ID, NOME, APOLICE) VALUES (0, 'Seguradora Exemplo',"
                               " 'AP-1') RETURNING SEGURADORA_ID",
                               "SEGURADORA_ID");
    // The count already includes the set-up's record. It is compared as text, in the form in which
    // sql returns it.
    const std::string antes = sql("SELECT COUNT(*) FROM AVERBACAO").at(0).at(0);
    TfForEditAverbacao f(av.get());
    f.Incluir();
    ASSERT_TRUE(f.PreparadoParaEdicao()) << dialogos.resumo();
    f.show();
    struct Caso {
        std::function<void()> muda;
        const char* mensagem;   // nullptr: saved
    };
    // The cases build on each other: each starts from the form as the previous one left it and
    // mends the field that was refused, so the next check is reached. No insurer comes first, then
    // a policy of spaces, an empty key and a key with a wrong last digit, until everything is
    // right and the record is saved. Changing their order would change which message appears.
    const Caso casos[] = {
        {[&] { f.FrSeguradora->setCurrentIndex(-1); }, "Seguradora não informado."},
        {[&] {
             f.SelecionaId(f.FrSeguradora, static_cast<int>(seg));
             f.Ed_Apolice->setText("   ");
         },
         "Apólice Contém somente espaços."},
        {[&] { f.Ed_Apolice->setText("AP-1"); }, "Chave de Acesso Está vazio."},
        {[&] { f.edChave->setText(QString::fromStdString(kChave.substr(0, 43) + "9")); },
         "Chave de Acesso inválido ou não informado."},
        {[&] { f.edChave->setText(QString::fromStdString(kChave)); }, nullptr},
    };
    for (const auto& c : casos) {
        c.muda();
        dialogos.mensagens.clear();
        dialogos.respostas = {mrOk, mrNo};
        f.nbiGravar->click();
        ASSERT_FALSE(dialogos.mensagens.empty());
        if (c.mensagem) {
            EXPECT_EQ(dialogos.mensagens[0].texto, c.mensagem);
            EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoMensagem::Erro);
            // Checked after each refusal, so a record saved in spite of the message is caught at
            // the case that caused it.
            EXPECT_EQ(sql("SELECT COUNT(*) FROM AVERBACAO").at(0).at(0), antes);
        } else {
            EXPECT_EQ(dialogos.mensagens[0].texto, "Dado gravado com sucesso") << dialogos.resumo();
        }
    }
}

TEST_F(AverbacaoFluxo, SeguradoraNaEdicaoNaoMudaAApolice)
{
    const int64_t seg = insere("INSERT INTO SEGURADORA (SEGURADORA_ID, NOME, APOLICE) VALUES (0, 'Outra Seguradora',"
                               " 'AP-9') RETURNING SEGURADORA_ID",
                               "SEGURADORA_ID");
    TfForEditAverbacao f(av.get());
    f.Modificar(id);
    ASSERT_TRUE(f.PreparadoParaEdicao()) << dialogos.resumo();
    f.Ed_Apolice->setText("AP-ORIGINAL");
    // Choosing an insurer copies its policy only while including. On a record opened by Modificar
    // the typed policy must survive, so AP-9 must not replace AP-ORIGINAL.
    f.SelecionaId(f.FrSeguradora, static_cast<int>(seg));
    EXPECT_EQ(f.Ed_Apolice->text().toStdString(), "AP-ORIGINAL");
    EXPECT_EQ(f.edChave->text().toStdString(), kChave);
}

TEST_F(AverbacaoFluxo, CTeSemXMLGravadoNaoPodeSerEscolhido)
{
    TfForEditAverbacao f(av.get());
    // Offers a CT-e for which the test has stored no XML. The number and key are filled in here,
    // so the empty fields below show that the form takes nothing from a choice it refuses.
    f.EscolheCTe = [] { return std::optional<TDocumentoEscolhido>{{999999, 5, 16, "X"}}; };
    f.Incluir();
    f.BtProcura->click();
    EXPECT_EQ(dialogos.mensagens.back().texto, "Arquivo XML de Conhecimento não encontrado.");
    EXPECT_EQ(f.edChave->text().toStdString(), "");
    EXPECT_EQ(f.EdConhecimentoID->value(), 0);
}

} // namespace

// A new company has no insurer yet: the editor's search opens the insurers'
// register, where the clerk registers one; it comes back chosen, with its
// policy, and the record is saved.
TEST_F(AverbacaoFluxo, SeguradoraCadastradaPelaTelaDaAverbacao)
{
    // Registers the declared register screens before the search button needs to open the insurers'
    // one.
    RegistraCadastrosDeclarados();
    TfForEditAverbacao f(av.get());
    f.Incluir();
    ASSERT_TRUE(f.PreparadoParaEdicao()) << dialogos.resumo();
    f.show();
    ASSERT_EQ(f.FrSeguradora->count(), 1);   // the blank item only
    ASSERT_NE(f.BtProcuraSeguradora, nullptr);
    EXPECT_TRUE(f.BtProcuraSeguradora->isVisible());
    std::vector<std::string> telas;
    // The same handler serves both windows and is entered twice, one call inside the other: the
    // list's branch clicks Incluir, which opens the edit screen and comes back here before that
    // click returns. The titles are therefore recorded as list first, editor second.
    dialogos.aoExibirForm = [&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        telas.push_back(d.windowTitle().toStdString());
        if (auto* lista = dynamic_cast<TfForListPadrao*>(&d)) {
            EXPECT_TRUE(lista->nbiSelec->isVisible());
            EXPECT_TRUE(lista->nbiInc->isVisible()) << "sem Incluir no seletor";
            lista->nbiInc->Click();
            d.hide();
            // The list closes as rejected, with nothing picked in it, yet the insurer just
            // registered must still come back chosen.
            return int(QDialog::Rejected);
        }
        // the register's edit screen, over the endorsement
        d.findChild<QSpinBox*>("EdCodInterno")->setValue(7);
        d.findChild<QLineEdit*>("edCNPJ")->setText("33164021000100");
        d.findChild<QLineEdit*>("edNome")->setText("Seguradora Cadastrada Agora");
        d.findChild<QLineEdit*>("EdApolice")->setText("AP-NOVA-1");
        if (auto* e = dynamic_cast<TfForEditPadrao*>(&d)) e->nbiGravar->Click();
        d.hide();
        return int(QDialog::Accepted);
    };
    f.BtProcuraSeguradora->click();
    QApplication::processEvents();
    dialogos.aoExibirForm = nullptr;
    ASSERT_EQ(telas.size(), 2u) << dialogos.resumo();
    EXPECT_EQ(telas[0], "Listagem de Seguradoras");
    EXPECT_EQ(f.FrSeguradora->currentText().toStdString(), "Seguradora Cadastrada Agora") << dialogos.resumo();
    // Above zero means a real register row and not the blank item.
    EXPECT_GT(f.IdSelecionado(f.FrSeguradora), 0);
    EXPECT_EQ(f.Ed_Apolice->text().toStdString(), "AP-NOVA-1");
    EXPECT_EQ(f.FrTipo_Averbacao->currentText().toStdString(), "CTe");
    EXPECT_EQ(sql("SELECT NOME FROM SEGURADORA").size(), 1u);
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
}

// The list shows the insurer once, by name.
TEST_F(AverbacaoFluxo, ListaMostraASeguradoraUmaVezPeloNome)
{
    const int64_t seg = insere("INSERT INTO SEGURADORA (SEGURADORA_ID, NOME, APOLICE) VALUES (0, 'Seguradora Exemplo',"
                               " 'AP-1') RETURNING SEGURADORA_ID",
                               "SEGURADORA_ID");
    insere("UPDATE AVERBACAO SET SEGURADORA_ID = " + std::to_string(seg) + " WHERE AVERBACAO_ID = " +
               std::to_string(id) + " RETURNING AVERBACAO_ID",
           "AVERBACAO_ID");
    TfForListAverbacao lista(av.get());
    lista.show();
    QApplication::processEvents();
    auto* t = lista.fFrDbGrid->GridDBView->tabela();
    std::vector<int> colunas;
    // Hidden columns are skipped, since only what the clerk sees counts. Looking columns up by
    // their heading catches a second visible one under the same title, such as an id beside the
    // name.
    for (int c = 0; c < t->model()->columnCount(); ++c)
        if (!t->isColumnHidden(c) && t->model()->headerData(c, Qt::Horizontal).toString() == "Seguradora")
            colunas.push_back(c);
    ASSERT_EQ(colunas.size(), 1u);
    ASSERT_EQ(t->model()->rowCount(), 1);
    EXPECT_EQ(t->model()->index(0, colunas[0]).data().toString().toStdString(), "Seguradora Exemplo");
}

// A send that could not reach the insurer says why, in Portuguese.
TEST_F(AverbacaoFluxo, EnvioQueNaoChegaDizACausa)
{
    trandor::test::PortaMorta fechada;
    const std::string porta = std::to_string(fechada.porta());
    struct Caso {
        std::string url;
        const char* causa;
    };
    // Both addresses use the same closed port and differ only in the scheme. The second expects
    // the complaint about https and not a refused connection, so the scheme has to be what is
    // reported.
    for (const Caso& c : {Caso{"https://127.0.0.1:" + porta + "/20/index.soap", "conexão recusada"},
                          Caso{"http://127.0.0.1:" + porta + "/20/index.soap", "não usa conexão segura (https)"}}) {
        SCOPED_TRACE(c.url);
        // The file is rewritten on each pass while av stays the same. The second cause can only
        // appear if the address is read again for each send.
        trandor::test::writeFile(home.path() / "FiscANeServicos.ini",
                                 "[ANe_ATM_H]\r\nANeAverbacao_2.00=" + c.url + "\r\n");
        dialogos.mensagens.clear();
        av->EmitirAverbacao(id);
        ASSERT_EQ(dialogos.mensagens.size(), 3u) << dialogos.resumo();
        const std::string& texto = dialogos.mensagens[2].texto;
        // rfind from position 0 matches only at the start, so the general sentence has to open the
        // message; the cause may stand anywhere after it.
        EXPECT_EQ(texto.rfind("O sistema não foi capaz de enviar o AN-e para a seguradora.", 0), 0u) << texto;
        EXPECT_NE(texto.find(c.causa), std::string::npos) << texto;
        EXPECT_EQ(texto.find("erro 1 "), std::string::npos) << texto;
        // A failed send leaves the record unendorsed, which is also what lets the next pass send
        // the same id again.
        EXPECT_EQ(estado(), (std::vector<std::string>{"", ""}));
    }
}
