// The road from a saved MDF-e to an authorised, stored, printed and e-mailed
// manifest, offscreen against the real server (temp database), the stub
// authority (mutual TLS, test CA) and the stub SMTP server: one scenario
// table for the emission (normal, contingency, failures), then the
// cancellation and closing events and the e-mail of the stored files.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uForEditEmissao.h"
#include "client/cte/uForEnvioEmail.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uGravacoesPendentes.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "tests/support/Pdf.h"
#include "client/mdfe_cteos/uForEditEncerramentoMDFe.h"
#include "client/shell/uClientModule.h"
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/print/FiscMDFeDAMDFEFR.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/cte/ArquivosLocaisTeste.h"
#include "tests/client/cte/EsperasAutoridadeTeste.h"
#include "tests/client/mdfe_cteos/MDFeFontesTeste.h"
#include "tests/client/shell/ClienteTeste.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/CTeDocumentos.h"
#include "tests/support/fiscal/StubAutoridade.h"
#include "tests/support/fiscal/StubSmtp.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace trandor::client;
using namespace trandor::client::teste;
using trandor::test::StubAutoridade;
using Json = nlohmann::ordered_json;

namespace {

const std::string kNs = "http://www.portalfiscal.inf.br/mdfe";
const std::string kWsdl = kNs + "/wsdl/";

std::string Soap(const std::string& resultado, const std::string& corpo)
{
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + resultado +
           " xmlns=\"" + kWsdl + "X\">" + corpo + "</" + resultado + "></soap:Body></soap:Envelope>";
}

std::string Prot(const std::string& chave, const std::string& digVal, int cStat, const std::string& motivo)
{
    return "<protMDFe versao=\"3.00\"><infProt Id=\"ID935240000000001\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic>"
           "<chMDFe>" + chave + "</chMDFe><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><nProt>935240000000001"
           "</nProt><digVal>" + digVal + "</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + motivo +
           "</xMotivo></infProt></protMDFe>";
}

std::string RetMDFe(const std::string& prot)
{
    return Soap("mdfeRecepcaoResult", "<retMDFe versao=\"3.00\" xmlns=\"" + kNs +
                                          "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>RS-1</verAplic><cStat>104"
                                          "</cStat><xMotivo>Arquivo processado</xMotivo>" + prot + "</retMDFe>");
}

std::string RetConsSit(int cStat, const std::string& motivo, const std::string& resto)
{
    return Soap("mdfeConsultaMDFResult", "<retConsSitMDFe versao=\"3.00\" xmlns=\"" + kNs +
                                             "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><cStat>" +
                                             std::to_string(cStat) + "</cStat><xMotivo>" + motivo +
                                             "</xMotivo><cUF>35</cUF>" + resto + "</retConsSitMDFe>");
}

std::string RetEvento()
{
    return Soap("mdfeRecepcaoEventoResult",
                "<retEventoMDFe versao=\"3.00\" xmlns=\"" + kNs +
                    "\"><infEvento Id=\"ID935240000000009\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><cOrgao>35"
                    "</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a MDF-e</xMotivo><chMDFe>"
                    "{{chMDFe}}</chMDFe><tpEvento>{{tpEvento}}</tpEvento><xEvento>Evento</xEvento><nSeqEvento>1"
                    "</nSeqEvento><dhRegEvento>2024-03-16T18:00:00-03:00</dhRegEvento><nProt>935240000000009"
                    "</nProt></infEvento></retEventoMDFe>");
}

std::string Sql(trandor::test::ServidorTeste& srv, const std::string& sql, bool ler) { return SqlTeste(srv, sql, ler); }

class EmissaoMDFe : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        previas = 0;
        EmpresaId = novaEmpresa();
        OperadorId = 1;
        OperadorNome = "Operador de Teste";
        std::filesystem::create_directories(home.path() / "Report");
        for (const auto& e :
             std::filesystem::directory_iterator(std::filesystem::path(TRANDOR_FONTE) / "fiscal" / "print" / "Report"))
            std::filesystem::copy_file(e.path(), home.path() / "Report" / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        stub = std::make_unique<StubAutoridade>(cte_teste::Assinador().pki);
        std::string ini = "[MDFe_SP_H]\r\n";
        for (const char* k : {"MDFeStatusServico_3.00", "MDFeRecepcaoSinc_3.00", "MDFeRecepcao_3.00",
                              "MDFeRetRecepcao_3.00", "MDFeConsultaProtocolo_3.00", "RecepcaoEvento_3.00"})
            ini += std::string(k) + "=" + stub->url("/" + std::string(k)) + "\r\n";
        ini += "URL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode\r\n"
               "URL-ConsultaMDFe=https://dfe-portal.svrs.rs.gov.br/MDFE/Consulta\r\n";
        std::ofstream(home.path() / "ZEDuDODiZodivadu.ini", std::ios::binary) << ini;

        fontes.ambiente = "Homologação";
        fontes.email = TConfigEmail{"127.0.0.1", smtp.porta(), "mdfe@trandor.test", "", "Segue o MDF-e.", false, false};
        criaModulo();
        dialogos.aoExibirForm = [this](QDialog& f) { return conduz(f); };

        Sql(*srv, "INSERT INTO MOTORISTAS (MOTORISTAS_ID, EMPRESAS_ID, NOME, CPF) VALUES (0, " +
                      std::to_string(EmpresaId) + ", 'João Motorista', '529.982.247-25')", false);
        const int motorista = std::stoi(Sql(*srv, "SELECT MAX(MOTORISTAS_ID) FROM MOTORISTAS", true));
        auto r = srv->post("/datasnap/rest/TfSMMDFe/MDFe",
                           MDFeTeste(EmpresaId, motorista, cte_teste::ChaveCTe(77)).dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
        mdfeId = std::stoi(Json::parse(r->body).at(0).at("MANIFESTO_ID").get<std::string>());
        EXPECT_FALSE(dm->VerificaUltimaNum());
        ASSERT_TRUE(dm->GravaNum_Disponivel(45));
        EXPECT_TRUE(dm->VerificaUltimaNum());
    }
    void TearDown() override
    {
        dm.reset();
        stub.reset();
        EmissaoContingencia = false;
        ClienteTeste::TearDown();
    }

    int novaEmpresa() { return NovaEmpresaTeste(*srv); }

    // The MDF-e data module as the program makes it (again after a restart).
    void criaModulo()
    {
        dm = std::make_unique<TfDmMDFe>();
        dm->SetFontes(&fontes, &fontes);
        dm->LeConfigFiscal = ConfigFiscalTeste;
        dm->FiscMDFe().Configuracoes().Arquivos().SetPathSchemas(trandor::test::schemasDir().string() + "/");
        dm->DAMDFE().Saidas.preview = [this](auto&, auto&, const std::string& t) {
            ++previas;
            titulos.push_back(t);
        };
        dm->DAMDFE().Saidas.imprimir = [this](auto&, auto&) { ++previas; };
    }

    // The pool row's letter of number 45.
    std::string letra()
    {
        return Sql(*srv, "SELECT C_STATUS FROM MANIFESTO_NUM WHERE NUMERO = 45 AND EMPRESAS_ID = " +
                             std::to_string(EmpresaId), true);
    }

    // The key and digest the emission will send: the same rows built and
    // signed once beforehand (signing is deterministic), number given back.
    std::pair<std::string, std::string> previsto(bool contingencia = false)
    {
        auto* p = fClientModule->GetProxy("TfSMMDFeNum");
        p->Chama("GetNumero", {std::to_string(EmpresaId), std::to_string(mdfeId)});
        dm->ConsultarMDFe_Detalhes(mdfeId);
        EmissaoContingencia = contingencia;
        EXPECT_TRUE(dm->ConfigFISC_MDFe());
        auto* d = dm->MontarMDFe();
        EmissaoContingencia = false;
        EXPECT_NE(d, nullptr) << dialogos.resumo();
        if (!d)
            return {};
        dm->FiscMDFe().Assinar(*d);
        std::pair<std::string, std::string> r{fisc::mdfe::TFiscMDFe::NumID(*d), d->MDFe().signature.DigestValue};
        p->Chama("PoeDisp", {std::to_string(EmpresaId), std::to_string(mdfeId)});
        return r;
    }

    int conduz(QDialog& f)
    {
        if (auto* c = qobject_cast<TfForEditEncerramentoMDFe*>(&f)) {
            encerramentoCaption = c->nbiGravar->Caption().toStdString();
            c->Gravar();
            return c->result();
        }
        if (auto* c = qobject_cast<TfForEditCancelamento*>(&f)) {
            c->memoMotivo->setPlainText("Viagem desfeita pelo contratante");
            c->Gravar();
            return c->result();
        }
        if (auto* e = qobject_cast<TfForEditEmissao*>(&f)) {
            numeroNoDialogo = e->edNum->value();
            if (!confirmaEmissao)
                return QDialog::Rejected;
            e->Gravar();
            e->Contingencia = contingencia;
            EmissaoContingencia = contingencia;
            return e->result();
        }
        if (auto* m = qobject_cast<TfForEnvioEmail*>(&f)) {
            for (int i = 0; i < m->listArquivos->count(); ++i)
                anexos.push_back(
                    std::filesystem::path(m->listArquivos->item(i)->text().toStdString()).filename().string());
            pastaEmail = std::filesystem::path(m->listArquivos->item(0)->text().toStdString()).parent_path();
            assunto = m->Ed_Assunto->text().toStdString();
            m->Ed_Email->setText("cliente@example.com");
            m->btEnviar->click();
            return m->result();
        }
        return QDialog::Rejected;
    }

    // Emits the manifest authorised on the synchronous send.
    std::string autoriza()
    {
        const auto [chave, digest] = previsto();
        stub->rota("/MDFeRecepcaoSinc_3.00", "", RetMDFe(Prot(chave, digest, 100, "Autorizado o uso do MDF-e")));
        dialogos.respostas = {mrNo, mrYes, mrOk, mrNo};   // no preview; transmit; the box; no e-mail
        dm->EmitirMDFe(mdfeId);
        EXPECT_EQ(letra(), "A") << dialogos.resumo();
        stub->limpar();
        dialogos.mensagens.clear();
        return chave;
    }

    TFontesMDFeTeste fontes;
    trandor::test::StubSmtp smtp;
    std::unique_ptr<StubAutoridade> stub;
    std::unique_ptr<TfDmMDFe> dm;
    int mdfeId = 0;
    int previas = 0;
    int numeroNoDialogo = 0;
    bool confirmaEmissao = true;
    bool contingencia = false;
    std::string encerramentoCaption, assunto;
    std::vector<std::string> titulos, anexos;
    std::filesystem::path pastaEmail;
};

} // namespace

// The authorities' CA bundle of the settings is the component's at each
// set-up: emptied, the next call trusts the system's authorities, not the
// file it had before.
TEST_F(EmissaoMDFe, OArquivoDasAutoridadesValeNaChamadaSeguinte)
{
    bool semCA = false;
    dm->LeConfigFiscal = [&](TConfigFiscCTe& c) {
        ConfigFiscalTeste(c);
        if (semCA)
            c.ArquivoCA.clear();
        return true;
    };
    ASSERT_TRUE(dm->ConfigFISC_MDFe()) << dialogos.resumo();
    EXPECT_EQ(dm->FiscMDFe().SSL().ArquivoCA, cte_teste::Assinador().pki.caPem().string());
    semCA = true;
    ASSERT_TRUE(dm->ConfigFISC_MDFe()) << dialogos.resumo();
    EXPECT_EQ(dm->FiscMDFe().SSL().ArquivoCA, "");
    EXPECT_EQ(dm->FiscMDFe().Configuracoes().WebServices().ArquivoCA(), "");
}

TEST_F(EmissaoMDFe, CenariosDaEmissao)
{
    enum class Fim { Autorizado, Contingencia, Devolvido, Mantido };
    struct Cenario {
        std::string nome;
        bool contingencia;
        std::function<void(StubAutoridade&, const std::string& chave, const std::string& digest)> roteiro;
        Fim fim;
        std::string nomeArquivo;   // the stored name after the key
        std::string mensagem;      // a box the user must have seen
        size_t pedidos;            // requests the authority received
    };
    const std::vector<Cenario> cenarios = {
        {"autorizado pelo envio síncrono", false,
         [](StubAutoridade& t, const std::string& k, const std::string& d) {
             t.rota("/MDFeRecepcaoSinc_3.00", "", RetMDFe(Prot(k, d, 100, "Autorizado o uso do MDF-e")));
         },
         Fim::Autorizado, "-mdfe.xml", "MDF-e emitido com sucesso!\r\rChave de Acesso : ", 1},
        {"contingência: assinado e guardado com P, nada enviado", true,
         [](StubAutoridade&, const std::string&, const std::string&) {}, Fim::Contingencia, "-mdfe.xml",
         "MDF-e Emitido em Modo Contingência", 0},
        {"envio sem resposta e consulta 100: autorizado e gravado", false,
         [](StubAutoridade& t, const std::string& k, const std::string& d) {
             t.rota("/MDFeRecepcaoSinc_3.00", "", "<erro/>", 500);
             t.rota("/MDFeConsultaProtocolo_3.00", "",
                    RetConsSit(100, "Autorizado o uso do MDF-e", Prot(k, d, 100, "Autorizado o uso do MDF-e")));
         },
         Fim::Autorizado, "-procMDFe.xml", "MDF-e emitido com sucesso!", 2},
        {"rejeição respondida: número devolvido", false,
         [](StubAutoridade& t, const std::string& k, const std::string& d) {
             t.rota("/MDFeRecepcaoSinc_3.00", "", RetMDFe(Prot(k, d, 611, "Rejeicao: Chave de acesso invalida")));
             t.rota("/MDFeConsultaProtocolo_3.00", "",
                    RetConsSit(217, "Rejeicao: MDF-e nao consta na base de dados da SEFAZ", ""));
         },
         Fim::Devolvido, "", "Falha na emissão. MDF-e não emitido.", 2},
        {"envio e consulta sem resposta: número mantido", false,
         [](StubAutoridade& t, const std::string&, const std::string&) {
             t.rota("/MDFeRecepcaoSinc_3.00", "", "<erro/>", 500);
             t.rota("/MDFeConsultaProtocolo_3.00", "", "<erro/>", 500);
         },
         Fim::Mantido, "", "o número foi mantido reservado", 3},
    };
    for (const auto& c : cenarios) {
        SCOPED_TRACE(c.nome);
        if (&c != &cenarios.front()) {
            TearDown();
            SetUp();
        }
        const auto [chave, digest] = previsto(c.contingencia);
        ASSERT_EQ(chave.size(), 44u);
        c.roteiro(*stub, chave, digest);
        stub->limpar();
        dialogos.mensagens.clear();
        contingencia = c.contingencia;
        dialogos.respostas = {mrNo, mrYes, mrOk, mrNo};   // no preview; transmit; the box; no e-mail
        dm->EmitirMDFe(mdfeId);
        EXPECT_EQ(numeroNoDialogo, 45);
        EXPECT_TRUE(dialogos.resumo().find(c.mensagem) != std::string::npos) << dialogos.resumo();
        EXPECT_EQ(stub->quantidade(), c.pedidos);
        const auto local = ArquivoLocal(home.path() / "XML" / "Manifestos", chave + c.nomeArquivo);
        switch (c.fim) {
        case Fim::Autorizado:
        case Fim::Contingencia: {
            const bool p = c.fim == Fim::Contingencia;
            EXPECT_EQ(letra(), p ? "P" : "A");
            ASSERT_TRUE(dm->ImprimeDamdfe(mdfeId, p));
            EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDAMDFe, "ARQ_NOME"), chave + c.nomeArquivo);
            EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDAMDFe, "PROTOCOLO"), p ? "" : "935240000000001");
            // The local copy was written before the server was told.
            EXPECT_TRUE(std::filesystem::exists(local)) << local;
            // Every file of the manifest in the folder of the company, the model
            // and the month of its emission (March 2024), whenever it was written.
            for (const auto& e : std::filesystem::recursive_directory_iterator(home.path() / "XML" / "Manifestos"))
                if (e.is_regular_file())
                    EXPECT_NE(e.path().generic_string().find("/12345678000195/MDFe/202403/"), std::string::npos)
                        << e.path();
            EXPECT_EQ(previas, 1);   // the DAMDFE printed once
            break;
        }
        case Fim::Devolvido:
            EXPECT_EQ(letra(), "D");
            break;
        case Fim::Mantido:
            EXPECT_EQ(letra(), "U");
            break;
        }
        EXPECT_FALSE(EmissaoContingencia);
    }
}

// A manifest stored in contingency is transmitted later by the batch service
// and its record becomes the authorised one; a failed transmission keeps "P".
TEST_F(EmissaoMDFe, ContingenciaTransmitidaDepois)
{
    const auto [chave, digest] = previsto(true);
    contingencia = true;
    dialogos.respostas = {mrNo, mrYes};
    dm->EmitirMDFe(mdfeId);
    ASSERT_EQ(letra(), "P") << dialogos.resumo();

    // First attempt: no answer at all; the manifest keeps its letter and number.
    contingencia = false;
    stub->rota("/MDFeRecepcao_3.00", "", "<erro/>", 500);
    stub->rota("/MDFeConsultaProtocolo_3.00", "", "<erro/>", 500);
    dialogos.mensagens.clear();
    dialogos.respostas = {mrNo, mrYes};
    dm->EmitirMDFe(mdfeId);
    EXPECT_EQ(letra(), "P");
    EXPECT_TRUE(dialogos.viuMensagem("Falha na emissão. MDF-e não emitido.")) << dialogos.resumo();

    stub->limpar();
    stub->rota("/MDFeRecepcao_3.00", "",
               Soap("mdfeRecepcaoLoteResult",
                    "<retEnviMDFe versao=\"3.00\" xmlns=\"" + kNs +
                        "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>RS-1</verAplic><cStat>103</cStat><xMotivo>Lote "
                        "recebido</xMotivo><infRec><nRec>351000000000001</nRec><dhRecbto>2024-03-15T10:31:00-03:00"
                        "</dhRecbto><tMed>1</tMed></infRec></retEnviMDFe>"));
    stub->rota("/MDFeRetRecepcao_3.00", "",
               Soap("mdfeRetRecepcaoResult",
                    "<retConsReciMDFe versao=\"3.00\" xmlns=\"" + kNs +
                        "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><nRec>351000000000001</nRec><cStat>104</cStat>"
                        "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>" +
                        Prot(chave, digest, 100, "Autorizado o uso do MDF-e") + "</retConsReciMDFe>"));
    dialogos.mensagens.clear();
    dialogos.respostas = {mrNo, mrYes, mrOk, mrNo};
    dm->EmitirMDFe(mdfeId);
    EXPECT_EQ(letra(), "A") << dialogos.resumo();
    EXPECT_TRUE(dialogos.resumo().find("Recibo : 351000000000001") != std::string::npos) << dialogos.resumo();
    // The one stored record is now the authorised one.
    ASSERT_TRUE(dm->ImprimeDamdfe(mdfeId, false));
    EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDAMDFe, "PROTOCOLO"), "935240000000001");
    EXPECT_EQ(Sql(*srv, "SELECT COUNT(*) FROM MANIFESTO_XML X JOIN MANIFESTO_NUM N ON N.MANIFESTO_NUM_ID = "
                        "X.MANIFESTO_NUM_ID WHERE N.MANIFESTO_ID = " + std::to_string(mdfeId), true),
              "1");
}

// Leaving the emission dialog gives the number back without a message.
TEST_F(EmissaoMDFe, DialogoAbandonadoDevolveONumero)
{
    confirmaEmissao = false;
    dm->EmitirMDFe(mdfeId);
    EXPECT_EQ(numeroNoDialogo, 45);
    EXPECT_EQ(letra(), "D");
    EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
    EXPECT_EQ(stub->quantidade(), 0u);
}

// Cancellation and closing of an authorised manifest: the event goes to the
// authority, its XML is kept beside the manifest and on the server under
// its type, key and sequence, and the event is printed.
TEST_F(EmissaoMDFe, CancelamentoEEncerramento)
{
    struct Caso {
        bool encerramento;
        std::string letra, tipo, mensagem;
    };
    for (const Caso& c : {Caso{false, "C", "110111", "Evento de Cancelamento registrado com sucesso"},
                          Caso{true, "E", "110112", "Evento de Encerramento Registrado com Sucesso"}}) {
        SCOPED_TRACE(c.tipo);
        if (c.encerramento) {
            TearDown();
            SetUp();
        }
        const std::string chave = autoriza();
        previas = 0;
        stub->rota("/RecepcaoEvento_3.00", "", RetEvento());
        const bool ok = c.encerramento ? dm->EncerrarMDFe(mdfeId) : dm->CancelarMDFe(mdfeId);
        EXPECT_TRUE(ok) << dialogos.resumo();
        EXPECT_TRUE(dialogos.resumo().find(c.mensagem) != std::string::npos) << dialogos.resumo();
        EXPECT_EQ(letra(), c.letra);
        const std::string nome = c.tipo + chave + "01-procEventoMDFe.xml";
        EXPECT_FALSE(ArquivoLocal(home.path() / "XML" / "Eventos", nome).empty()) << nome;
        ASSERT_TRUE(c.encerramento ? dm->ImprimeEventoEncerramento(mdfeId) : dm->ImprimeEventoCancelamento(mdfeId));
        EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDAMDFe, "ARQ_NOME"), nome);
        EXPECT_EQ(previas, 1);   // the event printed
        const auto r = stub->recebidas();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NE(r[0].body.find("<tpEvento>" + c.tipo + "</tpEvento>"), std::string::npos);
        if (c.encerramento) {
            EXPECT_EQ(encerramentoCaption, "Encerrar");
            // The municipality of the stored manifest's first unloading (Rio de Janeiro).
            EXPECT_NE(r[0].body.find("<cMun>3304557</cMun>"), std::string::npos) << r[0].body;
            EXPECT_NE(r[0].body.find("<cUF>33</cUF>"), std::string::npos);
        } else {
            EXPECT_NE(r[0].body.find("<xJust>Viagem desfeita pelo contratante</xJust>"), std::string::npos);
        }
    }
}

// A manifest never authorised stops before any dialog.
TEST_F(EmissaoMDFe, CancelamentoSemRegistroAutorizado)
{
    EXPECT_FALSE(dm->CancelarMDFe(mdfeId));
    EXPECT_TRUE(dialogos.viuMensagem("Arquivo XML de Manifesto não encontrado.")) << dialogos.resumo();
    EXPECT_EQ(stub->quantidade(), 0u);
}

// The e-mail of a closed manifest carries the manifest's XML and DAMDFE and
// the closing event's XML and print, made in a private folder that is
// removed afterwards; no name gets a second ".xml".
TEST_F(EmissaoMDFe, EmailDoManifestoEncerrado)
{
    const std::string chave = autoriza();
    stub->rota("/RecepcaoEvento_3.00", "", RetEvento());
    ASSERT_TRUE(dm->EncerrarMDFe(mdfeId)) << dialogos.resumo();
    anexos.clear();
    dm->TransmiteEmail(mdfeId);
    auto msgs = smtp.aguardar(1);
    ASSERT_EQ(msgs.size(), 1u) << dialogos.resumo();
    EXPECT_EQ(assunto, "MDF-e " + chave);
    std::sort(anexos.begin(), anexos.end());
    const std::vector<std::string> esperados{"110112" + chave + "01-procEventoMDFe.pdf",
                                             "110112" + chave + "01-procEventoMDFe.xml", chave + "-mdfe.pdf",
                                             chave + "-mdfe.xml"};
    EXPECT_EQ(anexos, esperados);
    for (const auto& n : esperados)
        EXPECT_NE(msgs[0].dados.find("filename=\"" + n + "\""), std::string::npos) << n;
    EXPECT_FALSE(std::filesystem::exists(pastaEmail));
}

// A store the server refuses after the authority authorised is kept (the
// XML is already in the local folder) and can be repeated; the number is
// not given back.
TEST_F(EmissaoMDFe, GravacaoRecusadaFicaPendente)
{
    const auto [chave, digest] = previsto();
    stub->rota("/MDFeRecepcaoSinc_3.00", "", RetMDFe(Prot(chave, digest, 100, "Autorizado o uso do MDF-e")));
    // The server refuses every store of the company's manifests while the trigger stands.
    Sql(*srv, "CREATE EXCEPTION E_TESTE_MDFE 'gravacao recusada'", false);
    // (The XML the manifest is sent with, "U", still goes in.)
    Sql(*srv, "CREATE TRIGGER TR_TESTE_MDFE FOR MANIFESTO_XML BEFORE INSERT AS BEGIN IF (NEW.C_STATUS_XML <> 'U') "
              "THEN EXCEPTION E_TESTE_MDFE; END",
        false);
    dialogos.respostas = {mrNo, mrYes, mrNo};   // no preview; transmit; do not retry
    dm->EmitirMDFe(mdfeId);
    EXPECT_TRUE(dialogos.resumo().find("mas não foi possível gravá-lo no servidor") != std::string::npos)
        << dialogos.resumo();
    EXPECT_EQ(letra(), "U");
    ASSERT_EQ(dm->GravacoesPendentes().size(), 1u);
    EXPECT_FALSE(ArquivoLocal(home.path() / "XML" / "Manifestos", chave + "-mdfe.xml").empty());
    Sql(*srv, "DROP TRIGGER TR_TESTE_MDFE", false);
    EXPECT_TRUE(dm->RepeteGravacaoPendente());
    EXPECT_EQ(letra(), "A");
}

// Importing the files of a closed manifest into another database: the
// manifest and its closing event reach the server; a file that is neither
// is left out without a message.
TEST_F(EmissaoMDFe, ImportacaoDeManifestoEEvento)
{
    const std::string chave = autoriza();
    stub->rota("/RecepcaoEvento_3.00", "", RetEvento());
    ASSERT_TRUE(dm->EncerrarMDFe(mdfeId)) << dialogos.resumo();
    trandor::test::TempDir pasta{"mdfe-importa"};
    std::filesystem::copy_file(ArquivoLocal(home.path() / "XML" / "Manifestos", chave + "-mdfe.xml"),
                               pasta.path() / (chave + "-mdfe.xml"));
    std::filesystem::copy_file(ArquivoLocal(home.path() / "XML" / "Eventos", "110112" + chave + "01-procEventoMDFe.xml"),
                               pasta.path() / ("110112" + chave + "01-procEventoMDFe.xml"));
    std::ofstream(pasta.path() / "outro.xml") << "<nada/>";

    TearDown();
    SetUp();
    dm->EscolheArquivosXML = [&](const std::filesystem::path&) {
        return std::vector<std::string>{(pasta.path() / (chave + "-mdfe.xml")).string(), (pasta.path() / "outro.xml").string(),
                                        (pasta.path() / ("110112" + chave + "01-procEventoMDFe.xml")).string()};
    };
    dialogos.mensagens.clear();
    dm->ImportarMDFe();
    // Imported, each beside the note that its certificate chain was not checked
    // (the test server has no certificate authorities).
    ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
    EXPECT_NE(dialogos.mensagens[0].texto.find("Importados com aviso do servidor"), std::string::npos);
    EXPECT_NE(dialogos.mensagens[0].texto.find("Cadeia do certificado não verificada"), std::string::npos);
    EXPECT_EQ(dm->aXmlEveImp.size(), 1u);
    EXPECT_EQ(dm->FiscMDFe().Manifestos().Count(), 1);
    EXPECT_EQ(Sql(*srv, "SELECT C_STATUS FROM MANIFESTO_NUM WHERE CHAVE_ACESSO = '" + chave + "'", true), "E");
    // The same manifest again: the server refuses it, and the user is told which.
    dialogos.mensagens.clear();
    dm->ImportarMDFe();
    ASSERT_FALSE(dialogos.mensagens.empty());
    const auto& m = dialogos.mensagens.back();
    EXPECT_EQ(m.tipo, TTipoMensagem::Erro);
    EXPECT_EQ(m.texto.rfind("O servidor não importou ", 0), 0u) << m.texto;
    EXPECT_NE(m.texto.find("\r- MDF-e " + chave + " (" + chave + "-mdfe.xml)"), std::string::npos) << m.texto;
}

// A manifest whose carrier is paid through a bank, without a payment
// institution: the document carries bank and agency and passes the schemas.
TEST_F(EmissaoMDFe, PagamentoPorBancoSemIPEFValidoNoSchema)
{
    Sql(*srv, "UPDATE PG_OPER_INFPAG SET CNPJ_IPEF = NULL, COD_BANCO = '001', COD_AGENCIA = '4321'"
              " WHERE MANIFESTO_ID = " + std::to_string(mdfeId), false);
    auto* p = fClientModule->GetProxy("TfSMMDFeNum");
    p->Chama("GetNumero", {std::to_string(EmpresaId), std::to_string(mdfeId)});
    ASSERT_TRUE(dm->ConsultarMDFe_Detalhes(mdfeId));
    ASSERT_TRUE(dm->ConfigFISC_MDFe());
    auto* d = dm->MontarMDFe();
    ASSERT_NE(d, nullptr) << dialogos.resumo();
    dm->FiscMDFe().Assinar(*d);
    EXPECT_NO_THROW(dm->FiscMDFe().Validar(*d)) << d->Alertas();
    const std::string xml = d->XMLAssinado();
    EXPECT_NE(xml.find("<infBanc><codBanco>001</codBanco><codAgencia>4321</codAgencia></infBanc>"), std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("<CNPJIPEF>"), std::string::npos);
    p->Chama("PoeDisp", {std::to_string(EmpresaId), std::to_string(mdfeId)});
}

// Every road of a manifest at the authority ends in a state the program can
// leave: a number kept reserved after no answer is asked about later
// ("Consultar" of the list) and stored as the authority says, an
// authorisation out of time (150) after a failed send is taken, a number the
// authority holds under another key is never tried again, a store the server
// refused waits on disk for the next start and a slow authority is waited for.
TEST_F(EmissaoMDFe, NenhumManifestoFicaPreso)
{
    const std::string outra = cte_teste::ChaveCTe(900, 58);   // another manifest the authority holds with number 45
    auto linha = [&](int numero, const char* coluna) {
        return Sql(*srv, std::string("SELECT ") + coluna + " FROM MANIFESTO_NUM WHERE NUMERO = " +
                             std::to_string(numero) + " AND EMPRESAS_ID = " + std::to_string(EmpresaId), true);
    };
    auto semResposta = [&](const std::string& chave, const std::string&) {
        stub->rota("/MDFeRecepcaoSinc_3.00", "", "<erro/>", 500);
        stub->rota("/MDFeConsultaProtocolo_3.00", "", "<erro/>", 500);
        dialogos.respostas = {mrNo, mrYes};
        dm->EmitirMDFe(mdfeId);
        EXPECT_EQ(letra(), "U") << dialogos.resumo();
        EXPECT_EQ(linha(45, "CHAVE_ACESSO"), chave);
        EXPECT_TRUE(dialogos.resumo().find("Use \"Consultar\" na lista de MDF-e") != std::string::npos)
            << dialogos.resumo();
    };
    auto consulta = [&](const std::string& resposta) {
        stub->rota("/MDFeConsultaProtocolo_3.00", "", resposta);
        stub->limpar();
        dialogos.mensagens.clear();
        dialogos.respostas = {mrOk, mrNo};   // the box; no e-mail
        previas = 0;
        dm->ConsultaSefaz(mdfeId);
        ASSERT_EQ(stub->quantidade(), 1u);
        EXPECT_EQ(stub->recebidas()[0].path, "/MDFeConsultaProtocolo_3.00");
    };
    auto emite = [&] {
        dialogos.mensagens.clear();
        dialogos.respostas = {mrNo, mrYes, mrOk, mrNo};   // no preview; transmit; the box; no e-mail
        dm->EmitirMDFe(mdfeId);
    };
    auto autorizadoComo = [&](const std::string& chave, const std::string& nome) {
        EXPECT_EQ(letra(), "A") << dialogos.resumo();
        ASSERT_TRUE(dm->ImprimeDamdfe(mdfeId, false));
        EXPECT_EQ(cte_campos::Txt(*dm->FDMemTableDAMDFe, "ARQ_NOME"), chave + nome);
        EXPECT_NE(cte_campos::Txt(*dm->FDMemTableDAMDFe, "ARQ_XML").find("<mdfeProc"), std::string::npos);
        EXPECT_FALSE(ArquivoLocal(home.path() / "XML" / "Manifestos", chave + nome).empty());
    };
    struct Cenario {
        std::string nome;
        std::function<void(const std::string& chave, const std::string& digest)> caminho;
        std::function<void(const std::string& chave)> verifica;
    };
    const std::vector<Cenario> cenarios = {
        {"sem resposta duas vezes, Consultar: autorizado (100) e gravado",
         [&](const std::string& k, const std::string& d) {
             semResposta(k, d);
             consulta(RetConsSit(100, "Autorizado o uso do MDF-e", Prot(k, d, 100, "Autorizado o uso do MDF-e")));
         },
         [&](const std::string& k) {
             EXPECT_TRUE(dialogos.resumo().find("A SEFAZ autorizou o MDF-e") != std::string::npos) << dialogos.resumo();
             EXPECT_TRUE(dialogos.viuMensagem("Deseja Transmitir por Email?"));
             EXPECT_EQ(previas, 1);   // the DAMDFE
             autorizadoComo(k, "-procMDFe.xml");
         }},
        {"sem resposta duas vezes, Consultar: denegado (110), guardado como denegado",
         [&](const std::string& k, const std::string& d) {
             semResposta(k, d);
             consulta(RetConsSit(110, "Uso Denegado", Prot(k, d, 110, "Uso Denegado")));
         },
         [&](const std::string&) {
             EXPECT_EQ(letra(), "G");
             EXPECT_TRUE(dialogos.resumo().find("fica registrado como denegado") != std::string::npos)
                 << dialogos.resumo();
             stub->limpar();
             emite();
             EXPECT_EQ(stub->quantidade(), 0u);   // never emitted again
             EXPECT_EQ(letra(), "G");
         }},
        {"sem resposta duas vezes, Consultar: não consta (217), número devolvido",
         [&](const std::string& k, const std::string& d) {
             semResposta(k, d);
             consulta(RetConsSit(217, "Rejeicao: MDF-e nao consta na base de dados da SEFAZ", ""));
         },
         [&](const std::string&) {
             EXPECT_EQ(letra(), "D");
             EXPECT_TRUE(dialogos.resumo().find("voltou a ficar disponível") != std::string::npos) << dialogos.resumo();
         }},
        {"envio sem resposta, consulta 150 (fora de prazo): autorizado",
         [&](const std::string& k, const std::string& d) {
             stub->rota("/MDFeRecepcaoSinc_3.00", "", "<erro/>", 500);
             stub->rota("/MDFeConsultaProtocolo_3.00", "",
                        RetConsSit(150, "Autorizado o uso do MDF-e, autorizacao concedida fora de prazo",
                                   Prot(k, d, 150, "Autorizado o uso do MDF-e, autorizacao concedida fora de prazo")));
             emite();
         },
         [&](const std::string& k) {
             EXPECT_TRUE(dialogos.viuMensagem("MDF-e emitido com sucesso!")) << dialogos.resumo();
             autorizadoComo(k, "-procMDFe.xml");
         }},
        {"gravação recusada: pendente em disco, gravada depois do reinício",
         [&](const std::string& k, const std::string& d) {
             stub->rota("/MDFeRecepcaoSinc_3.00", "", RetMDFe(Prot(k, d, 100, "Autorizado o uso do MDF-e")));
             stub->aoReceber([this](const trandor::test::StubRequest&) { desligaServidor(); });
             dialogos.respostas = {mrNo, mrYes, mrNo};   // no preview; transmit; do not retry now
             dm->EmitirMDFe(mdfeId);
             stub->aoReceber(nullptr);
             ASSERT_EQ(std::distance(std::filesystem::directory_iterator(home.path() / "XML" / "Pendentes"),
                                     std::filesystem::directory_iterator{}),
                       1);
             dm.reset();
             religaServidor();
             criaModulo();
             EXPECT_EQ(letra(), "U");
             dialogos.mensagens.clear();
             dialogos.respostas = {mrYes, mrOk};
             EXPECT_TRUE(OfereceGravacoesPendentes());
         },
         [&](const std::string& k) {
             EXPECT_TRUE(dialogos.viuMensagem("As gravações pendentes foram feitas no servidor.")) << dialogos.resumo();
             EXPECT_TRUE(dm->GravacoesPendentes().empty());
             autorizadoComo(k, "-mdfe.xml");
         }},
        {"recusa 539: número marcado como usado pela outra chave, a próxima emissão toma outro",
         [&](const std::string& k, const std::string& d) {
             stub->rota("/MDFeRecepcaoSinc_3.00", "",
                        RetMDFe(Prot(k, d, 539, "Rejeicao: Duplicidade de MDF-e, com diferenca na Chave de Acesso "
                                                "[chMDFe:" + outra + "][nProt:935240000000099]")));
             stub->rota("/MDFeConsultaProtocolo_3.00", "",
                        RetConsSit(100, "Autorizado o uso do MDF-e", Prot(outra, "", 100, "Autorizado o uso do MDF-e")));
             dialogos.respostas = {mrNo, mrYes};
             dm->EmitirMDFe(mdfeId);
         },
         [&](const std::string&) {
             EXPECT_TRUE(dialogos.resumo().find("sob outra chave de acesso (" + outra + ")") != std::string::npos)
                 << dialogos.resumo();
             EXPECT_EQ(linha(45, "C_STATUS"), "A");
             EXPECT_EQ(linha(45, "CHAVE_ACESSO"), outra);
             EXPECT_EQ(linha(45, "MANIFESTO_ID"), "");
             const auto [chave, digest] = previsto();
             stub->rota("/MDFeRecepcaoSinc_3.00", "", RetMDFe(Prot(chave, digest, 100, "Autorizado o uso do MDF-e")));
             emite();
             EXPECT_EQ(numeroNoDialogo, 46);
             EXPECT_EQ(linha(46, "C_STATUS"), "A") << dialogos.resumo();
             EXPECT_EQ(linha(46, "CHAVE_ACESSO"), chave);
         }},
        {"autoridade lenta (8 s): esperada e autorizada",
         [&](const std::string& k, const std::string& d) {
             stub->rota("/MDFeRecepcaoSinc_3.00", "", RetMDFe(Prot(k, d, 100, "Autorizado o uso do MDF-e")));
             stub->atraso("/MDFeRecepcaoSinc_3.00", 8000);
             emite();
         },
         [&](const std::string& k) {
             EXPECT_EQ(stub->quantidade(), 1u);
             autorizadoComo(k, "-mdfe.xml");
             ConfereEsperasDaAutoridade(dm->FiscMDFe().Configuracoes().WebServices());
         }},
    };
    for (const auto& c : cenarios) {
        SCOPED_TRACE(c.nome);
        if (&c != &cenarios.front()) {
            TearDown();
            SetUp();
        }
        const auto [chave, digest] = previsto();
        ASSERT_EQ(chave.size(), 44u);
        stub->limpar();
        dialogos.mensagens.clear();
        c.caminho(chave, digest);
        c.verifica(chave);
        EXPECT_FALSE(EmissaoContingencia);
    }
}

// A manifest printed or exported again after its cancellation carries the
// cancelled mark on its DAMDFE.
TEST_F(EmissaoMDFe, DAMDFEDeManifestoCanceladoSaiComAMarca)
{
    autoriza();
    auto texto = [&] {
        trandor::test::TempDir pasta{"damdfe-cancelado"};
        EXPECT_TRUE(dm->ConfigFISC_MDFe());
        EXPECT_TRUE(dm->ExportaXML({mdfeId}, pasta.path() / "XML", pasta.path() / "PDF"));
        std::string t;
        for (const auto& e : std::filesystem::directory_iterator(pasta.path() / "PDF"))
            if (e.path().extension() == ".pdf")
                t += trandor::test::pdfText(e.path());
        return t;
    };
    EXPECT_EQ(texto().find("MDF-e CANCELADO"), std::string::npos);
    stub->rota("/RecepcaoEvento_3.00", "", RetEvento());
    ASSERT_TRUE(dm->CancelarMDFe(mdfeId)) << dialogos.resumo();
    ASSERT_EQ(letra(), "C");
    const std::string depois = texto();
    EXPECT_NE(depois.find("MDF-e CANCELADO"), std::string::npos) << depois;
    // The print from the list too.
    titulos.clear();
    dm->ImprimeDAMDFeGravado(mdfeId, false);
    EXPECT_EQ(titulos.size(), 1u);
    EXPECT_TRUE(dm->DAMDFE().Cancelada);
}

// The manifest carries the emission time the form stored with its date (not
// midnight), in dhEmi and on the DAMDFE, as the CT-e does; one stored
// without a time takes the present time of day. Its payment declares no
// high-performance operation nobody chose.
TEST_F(EmissaoMDFe, HoraDaEmissaoDoFormularioNoDocumentoENoDAMDFE)
{
    struct Caso {
        const char* hora;       // HORA_EMISSAO as the form stores it (nullptr: none)
        const char* dhEmi;
    };
    for (const Caso& c : {Caso{"16:30:01", "2024-03-15T16:30:01-03:00"}, Caso{nullptr, "2024-03-15T11:45:00-03:00"},
                          Caso{"10:30:00", "2024-03-15T10:30:00-03:00"}}) {
        SCOPED_TRACE(c.hora ? c.hora : "sem hora");
        Sql(*srv, std::string("UPDATE MANIFESTO SET HORA_EMISSAO = ") + (c.hora ? "'" + std::string(c.hora) + "'" : "NULL") +
                      " WHERE MANIFESTO_ID = " + std::to_string(mdfeId), false);
        auto* p = fClientModule->GetProxy("TfSMMDFeNum");
        p->Chama("GetNumero", {std::to_string(EmpresaId), std::to_string(mdfeId)});
        ASSERT_TRUE(dm->ConsultarMDFe_Detalhes(mdfeId));
        ASSERT_TRUE(dm->ConfigFISC_MDFe());
        auto* d = dm->MontarMDFe();
        ASSERT_NE(d, nullptr) << dialogos.resumo();
        const std::string xml = d->GerarXML();
        EXPECT_NE(xml.find(std::string("<dhEmi>") + c.dhEmi + "</dhEmi>"), std::string::npos)
            << xml.substr(xml.find("<ide>"), 400);
        EXPECT_NE(xml.find("<infPag>"), std::string::npos);
        EXPECT_EQ(xml.find("indAltoDesemp"), std::string::npos);
        p->Chama("PoeDisp", {std::to_string(EmpresaId), std::to_string(mdfeId)});
    }
    // Authorised and printed again from its stored XML: the DAMDFE shows the time.
    autoriza();
    trandor::test::TempDir pasta{"damdfe-hora"};
    ASSERT_TRUE(dm->ConfigFISC_MDFe());
    ASSERT_TRUE(dm->ExportaXML({mdfeId}, pasta.path() / "XML", pasta.path() / "PDF"));
    std::string texto;
    for (const auto& e : std::filesystem::directory_iterator(pasta.path() / "PDF"))
        if (e.path().extension() == ".pdf")
            texto += trandor::test::pdfText(e.path());
    EXPECT_NE(texto.find("15/03/2024 10:30:00"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("15/03/2024 00:00:00"), std::string::npos);
    const std::string guardado = Sql(*srv, "SELECT X.ARQ_XML FROM MANIFESTO_XML X JOIN MANIFESTO_NUM N ON "
                                           "N.MANIFESTO_NUM_ID = X.MANIFESTO_NUM_ID WHERE X.C_STATUS_XML = 'A' AND "
                                           "N.MANIFESTO_ID = " + std::to_string(mdfeId), true);
    EXPECT_NE(guardado.find("<dhEmi>2024-03-15T10:30:00-03:00</dhEmi>"), std::string::npos);
}

// The answer of a reservation got lost and the clerk emits again: the
// number the server holds for this manifest is used; a number already sent
// to the authority (no answer yet) is told, sent nowhere and kept.
TEST_F(EmissaoMDFe, ReservaCujaRespostaSePerdeuSegueComONumeroDoManifesto)
{
    const auto [chave, digest] = previsto();
    auto* p = fClientModule->GetProxy("TfSMMDFeNum");
    const std::vector<std::string> doc{std::to_string(EmpresaId), std::to_string(mdfeId)};
    ASSERT_TRUE(ComoBool(p->Chama("GetNumero", doc)));   // reserved, the answer never seen
    confirmaEmissao = false;
    dm->EmitirMDFe(mdfeId);
    EXPECT_EQ(numeroNoDialogo, 45) << dialogos.resumo();
    EXPECT_EQ(letra(), "D");   // the dialog left: given back as any reservation is
    EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();

    ASSERT_TRUE(ComoBool(p->Chama("GetNumero", doc)));
    ASSERT_TRUE(ComoBool(p->ChamaComCorpo("MDFe_GravaXML_Enviado", nlohmann::json::array({chave, "<MDFe/>", "n.xml"}), doc)));
    numeroNoDialogo = 0;
    confirmaEmissao = true;
    dm->EmitirMDFe(mdfeId);
    EXPECT_EQ(numeroNoDialogo, 0);
    EXPECT_NE(dialogos.resumo().find("já foi enviado à SEFAZ com o número 45"), std::string::npos) << dialogos.resumo();
    EXPECT_EQ(stub->quantidade(), 0u);
    EXPECT_EQ(letra(), "U");
}
