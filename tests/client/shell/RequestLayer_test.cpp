// The request layer: its URL table, the key read back from a save, the
// proxies' reading of envelope and bare answers, and requests to the real
// server (rows loaded, refused account, silent server, answers that are
// not rows, a save the server refuses).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWidget>

#include <fstream>
#include <functional>
#include <sstream>

#include "client/shell/uClientModule.h"
#include "client/shell/uDmPadrao.h"
#include "client/shell/uMensagens.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"
#include "tests/client/shell/ClienteTeste.h"

namespace trandor::client::teste {
namespace {

constexpr const char* B = "http://h:1/datasnap/rest/";

struct CasoTexto {
    TRest_Opcoes op;
    std::string campo;
    bool temCodEmp;
    std::string verbo;
    std::string url;
};

TEST(MontaRequisicao, TabelaDoOverloadDeTexto)
{
    const CasoTexto casos[] = {
        {roGet, "5", true, "GET", "TfSMClientes/Clientes/3/5"},
        {roGet, "5", false, "GET", "TfSMClientes/Clientes/5"},
        {roGet, "   ", true, "GET", "TfSMClientes/Clientes"},
        {roGet, "", false, "GET", "TfSMClientes/Clientes"},
        {roGet, " 5", false, "GET", "TfSMClientes/Clientes/%205"},
        {roGet, "São Paulo/SP", false, "GET", "TfSMClientes/Clientes/S%C3%A3o%20Paulo%2FSP"},
        {roGet, "a?b#c", false, "GET", "TfSMClientes/Clientes/a%3Fb%23c"},
        {roGet_Inclusao, "9", true, "GET", "TfSMClientes/Clientes/0"},
        {roGet_Edicao, "9", true, "GET", "TfSMClientes/Clientes/9"},
        {roGetDataSet, "9", true, "GET", "TfSMClientes/Clientes"},
        {roPut, "9", true, "PUT", "TfSMClientes/Clientes/1"},
        {roPost, "9", true, "POST", "TfSMClientes/Clientes"},
        {roDelete, "9", true, "DELETE", "TfSMClientes/Clientes/3/9"},
        {roDelete, "9", false, "DELETE", "TfSMClientes/Clientes/9"},
    };
    for (const auto& c : casos) {
        auto r = MontaRequisicao(B, "TfSMClientes", "Clientes", c.campo, c.op, c.temCodEmp, 3);
        EXPECT_EQ(r.verbo, c.verbo) << c.campo << " op " << c.op;
        EXPECT_EQ(r.url, std::string(B) + c.url) << c.campo << " op " << c.op;
        EXPECT_EQ(r.comCorpo, c.op == roPut || c.op == roPost);
    }
}

TEST(MontaRequisicao, TabelaDoOverloadDeInteiro)
{
    struct Caso {
        TRest_Opcoes op;
        int id;
        bool temCodEmp;
        std::string url;
    };
    const Caso casos[] = {
        {roGet, 0, true, "TfSMCTe/CTe"},
        {roGet, -4, false, "TfSMCTe/CTe"},
        {roGet, 12, true, "TfSMCTe/CTe/3/12"},
        {roGet, 12, false, "TfSMCTe/CTe/12"},
        {roDelete, 0, false, "TfSMCTe/CTe/0"},
        {roDelete, 0, true, "TfSMCTe/CTe/3/0"},
        {roGet_Edicao, 77, true, "TfSMCTe/CTe/77"},
        {roPut, 77, true, "TfSMCTe/CTe/1"},
        {roPost, 77, true, "TfSMCTe/CTe"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MontaRequisicao(B, "TfSMCTe", "CTe", c.id, c.op, c.temCodEmp, 3).url, std::string(B) + c.url)
            << "id " << c.id << " op " << c.op;
}

TEST(RetornaIdGerado, ChaveDoUltimoObjeto)
{
    const std::pair<std::string, int> casos[] = {
        {R"([{"MANIFESTO_ID":15},{"CONHECIMENTO_ID":20}])", 20},
        {R"([{"CONHECIMENTO_ID":20},{"OUTRO":1}])", 20},
        {R"([{"AVERBACAO_ID":3,"CONHECIMENTO_ID":8}])", 8},
        {R"([{"CONHECIMENTO_ID":null,"MANIFESTO_ID":4}])", 0},
        {R"([{"COMP_ENTREGA_ID":"31"}])", 31},
        {R"([{"COMP_ENTREGA_ID":"x"}])", 0},
        {R"({"CONHECIMENTO_ID":20})", 0},
        {"null", 0},
        {"", 0},
        {"não é json", 0},
    };
    for (const auto& [texto, id] : casos)
        EXPECT_EQ(RetornaIdGerado(texto), id) << texto;
}

TEST(ProxyServidor, LeEnvelopeERespostaNua)
{
    EXPECT_EQ(TProxyServidor::Resultado(R"({"result":[5]})"), 5);
    EXPECT_EQ(TProxyServidor::Resultado(R"({"result":[true]})"), true);
    EXPECT_EQ(TProxyServidor::Resultado(R"("Cliente")"), "Cliente");
    EXPECT_EQ(TProxyServidor::Resultado("-1"), -1);
    EXPECT_TRUE(TProxyServidor::Resultado("null").is_null());
    EXPECT_TRUE(TProxyServidor::Resultado("").is_null());
    EXPECT_TRUE(TProxyServidor::Resultado(R"([{"A":1}])").is_array());
}

TEST(ProxyServidor, PortaNaoNumericaVai2211EGetterReusaOProxy)
{
    ZeraGlobais();
    HostServidor = "10.0.0.1";
    PortaServidor = "abc";
    TfClientModule cm;
    EXPECT_FALSE(cm.ProxyCriado("TfSMCTeNum"));
    TProxyServidor* p = cm.GetProxy("TfSMCTeNum");
    EXPECT_EQ(p, cm.GetProxy("TfSMCTeNum"));
    EXPECT_EQ(cm.GetfServerMethodsClient(), cm.GetfServerMethodsClient());
    EXPECT_EQ(p->Url("Reserva", {"1", "a b"}), "http://10.0.0.1:2211/datasnap/rest/TfSMCTeNum/Reserva/1/a%20b");
    ZeraGlobais();
}

class RequestLayerServidor : public ClienteTeste {};

// Connections this machine has made to `porta` lately: the client ends of
// TCP sockets whose peer is that port, open or in TIME_WAIT (those the client
// closed first).
int ConexoesFeitasA(int porta)
{
    int n = 0;
    for (const char* arq : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(arq);
        std::string linha;
        std::getline(in, linha);
        while (std::getline(in, linha)) {
            std::istringstream campos(linha);
            std::string sl, local, remoto;
            campos >> sl >> local >> remoto;
            const auto dp = remoto.rfind(':');
            if (dp != std::string::npos && std::stoi(remoto.substr(dp + 1), nullptr, 16) == porta)
                ++n;
        }
    }
    return n;
}

TEST_F(RequestLayerServidor, ChamadasSeguidasReusamUmaConexao)
{
    ligaServidor();
    const int porta = srv->porta();
    ASSERT_EQ(ConexoesFeitasA(porta), 0);
    // A screen's worth of calls: lists, a lookup and a save the server refuses.
    for (int i = 0; i < 20; ++i) {
        Dataset ds;
        if (i % 5 == 4) {
            const auto r = EnviaRequisicao("POST", URLServidor + "TfSMRecusado/UpdateRecusado", R"({"X":1})",
                                           RestUsuario, RestSenha);
            EXPECT_GE(r.status, 400) << r.corpo;
        } else {
            ASSERT_TRUE(fDmPadrao->Executar_Requisicao("TfServerMethods", "UnidadesFederais", &ds, "", nullptr, roGet,
                                                       false))
                << dialogos.resumo();
        }
    }
    // The first call probed the server (a bare connect); then all went on one connection.
    EXPECT_EQ(ConexoesFeitasA(porta), 2);

    // The server ends the connection after refusing an account: the next
    // call opens a new one and is answered.
    RestSenha = "senha-errada";
    EXPECT_EQ(EnviaRequisicao("GET", URLServidor + "TfServerMethods/EchoString/a", {}, RestUsuario, RestSenha).status,
              401);
    RestSenha = srv->opcoes().senha;
    for (int i = 0; i < 3; ++i) {
        const auto r = EnviaRequisicao("GET", URLServidor + "TfServerMethods/EchoString/a", {}, RestUsuario, RestSenha);
        EXPECT_EQ(r.status, 200) << r.erro;
    }
    EXPECT_LE(ConexoesFeitasA(porta), 3);   // the refused one, closed by the server, may be gone already
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
}

TEST_F(RequestLayerServidor, ServidorQueParouDepoisDeResponderAvisaSemComunicacao)
{
    ligaServidor();
    Dataset ds;
    ASSERT_TRUE(fDmPadrao->Executar_Requisicao("TfServerMethods", "UnidadesFederais", &ds, "", nullptr, roGet, false))
        << dialogos.resumo();
    desligaServidor();
    EXPECT_FALSE(fDmPadrao->Executar_Requisicao("TfServerMethods", "UnidadesFederais", &ds, "", nullptr, roGet, false));
    EXPECT_EQ(fDmPadrao->UltimoStatus, 0);
    EXPECT_TRUE(fDmPadrao->UltimaFalhaAvisada);
    ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
    EXPECT_EQ(dialogos.mensagens[0].texto, kMsgSemComunicacaoContato);
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_FALSE(ds.controlsDisabled());
}

TEST_F(RequestLayerServidor, CarregaListaDoServidorEmDataset)
{
    ligaServidor();
    Dataset ufs("FDMemTableUF");
    ASSERT_TRUE(fDmPadrao->Executar_Requisicao("TfServerMethods", "UnidadesFederais", &ufs, "", nullptr, roGet, false))
        << dialogos.resumo();
    EXPECT_GE(ufs.recordCount(), 27);
    ASSERT_NE(ufs.findField("UF"), nullptr);
    // The layer appends: a second read doubles the rows unless the caller empties first.
    const int n = ufs.recordCount();
    ASSERT_TRUE(fDmPadrao->Executar_Requisicao("TfServerMethods", "UnidadesFederais", &ufs, 0, nullptr, roGet, false));
    EXPECT_EQ(ufs.recordCount(), 2 * n);
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_FALSE(ufs.controlsDisabled());
}

TEST_F(RequestLayerServidor, RespostaQueNaoEListaFalhaComNenhumRegistro)
{
    ligaServidor();
    Dataset ds;
    EXPECT_FALSE(fDmPadrao->Executar_Requisicao("TfServerMethods", "EchoString", &ds, "abc", nullptr, roGet, false));
    ASSERT_EQ(dialogos.erros.size(), 1u) << dialogos.resumo();
    EXPECT_EQ(dialogos.erros[0].mensagem, kMsgNenhumRegistro);
    EXPECT_EQ(ds.recordCount(), 0);
}

TEST_F(RequestLayerServidor, ContaRecusadaAvisaEAbreConfiguracao)
{
    ligaServidor();
    RestSenha = "senha-errada";
    int aberturas = 0;
    SetAoRecusarConta([&] { ++aberturas; });
    Dataset ds;
    EXPECT_FALSE(fDmPadrao->Executar_Requisicao("TfServerMethods", "Paises", &ds, "", nullptr, roGet, false));
    // A setting the user mends: an error box saying what to check, not the
    // program-fault report that sends the user to the support.
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
    EXPECT_EQ(dialogos.mensagens[0].texto, kMsgContaRecusada);
    EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoMensagem::Erro);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(fDmPadrao->UltimoStatus, 401);
}

TEST_F(RequestLayerServidor, ServidorParadoAvisaUmaVezSemRequisicao)
{
    ligaServidor();
    desligaServidor();
    Dataset ds;
    EXPECT_FALSE(fDmPadrao->Executar_Requisicao("TfServerMethods", "Paises", &ds, "", nullptr, roGet, false));
    // No request went out: no answer and no transport error of one (the probe
    // alone refused), whatever the time the machine took.
    EXPECT_EQ(fDmPadrao->UltimoStatus, 0);
    EXPECT_TRUE(fDmPadrao->UltimaResposta.empty());
    EXPECT_TRUE(fDmPadrao->UltimaFalhaAvisada);
    ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
    EXPECT_EQ(dialogos.mensagens[0].texto, kMsgSemComunicacaoContato);
    EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoMensagem::Informacao);
    EXPECT_TRUE(dialogos.erros.empty());
}

TEST_F(RequestLayerServidor, PortaNaoNumericaSondaPortaZeroEFalha)
{
    ligaServidor();
    PortaServidor = "abc";
    Dataset ds;
    EXPECT_FALSE(fDmPadrao->Executar_Requisicao("TfServerMethods", "Paises", &ds, "", nullptr, roGet, false));
    EXPECT_TRUE(dialogos.viuMensagem(kMsgSemComunicacaoContato));
}

// A data module of the test: a register whose save the server refuses.
class TfDmRecusado : public TfDmPadrao {
public:
    TfDmRecusado()
    {
        tabela = NovaTabela("FDMemTableRecusado");
        tabela->addField({"RECUSADO_ID", platform::dataset::FieldKind::Integer});
        tabela->addField({"DESCRICAO", platform::dataset::FieldKind::String, 60});
        tabela->open();
    }
    bool Gravar() override { return GravaLinhaAtual("TfSMRecusado", "Recusado", *tabela); }
    std::shared_ptr<Dataset> tabela;
};

TEST_F(RequestLayerServidor, GravacaoRecusadaMostraOErroEMantemOQueFoiDigitado)
{
    ligaServidor();
    TfDmRecusado dm;
    dm.DbState = dbsIncluindo;
    dm.tabela->append();
    dm.tabela->fieldByName("DESCRICAO").setString("Digitado pelo usuário");
    EXPECT_FALSE(dm.Gravar());
    // The server's own words for the refusal, once, as an error.
    ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
    EXPECT_NE(dialogos.mensagens[0].texto.find("Classe não encontrada"), std::string::npos) << dialogos.resumo();
    EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoMensagem::Erro);
    EXPECT_FALSE(dialogos.viuMensagem("Dado gravado com sucesso"));
    EXPECT_EQ(dm.DbState, dbsIncluindo);
    EXPECT_EQ(dm.tabela->state(), platform::dataset::State::Insert);
    EXPECT_EQ(dm.tabela->fieldByName("DESCRICAO").asString(), "Digitado pelo usuário");
}

// The server gone under a running client: every way a screen calls it
// says so as an outage, in one notice box per action of the user, and the
// failures that follow from it in the same action show nothing more; the
// next key press is a new action. What is not an outage still gets the
// error report.
TEST_F(RequestLayerServidor, ServidorForaDoArDitoComoTalUmaVezPorAcao)
{
    ligaServidor();
    Dataset ds;
    ASSERT_TRUE(fDmPadrao->Executar_Requisicao("TfServerMethods", "UnidadesFederais", &ds, "", nullptr, roGet, false))
        << dialogos.resumo();
    desligaServidor();
    const std::string aviso = "Servidor fora do ar ou inacessível: verifique a rede e tente de novo.";

    struct Caso {
        const char* nome;
        std::function<void()> chamada;
    };
    const std::vector<Caso> casos = {
        {"proxy", [] {
             ExecutaProtegido([] { TProxyServidor("TfServerMethods").Chama("EchoString", {"a"}); });
         }},
        {"camada de dados", [&] {
             fDmPadrao->Executar_Requisicao("TfServerMethods", "Paises", &ds, "", nullptr, roGet, false);
         }},
        {"requisicao avulsa", [] {
             try {
                 ExigeResposta(EnviaRequisicao("GET", URLServidor + "TfServerMethods/Paises", "", RestUsuario,
                                               RestSenha));
             } catch (const std::exception& e) {
                 TrataErro("Não foi possível localizar os dados.", e);
             }
         }},
    };
    QWidget tela;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.mensagens.clear();
        dialogos.erros.clear();
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(&tela, &tecla);   // the user presses a key: a new action
        c.chamada();
        // The user answers the notice: that key ends no action.
        QMessageBox caixa;
        QKeyEvent ok(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&caixa, &ok);
        // What fails after it, in the same action, follows from the outage.
        c.chamada();
        TrataErro(kMsgErroInesperado, std::runtime_error(kMsgNenhumRegistro));
        ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
        EXPECT_EQ(dialogos.mensagens[0].texto, aviso);
        EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoMensagem::Informacao);
        EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    }

    // A fault of the program in an action of its own is reported as such.
    dialogos.mensagens.clear();
    QMouseEvent clique(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(&tela, &clique);
    ExecutaProtegido([] { throw std::runtime_error("índice fora da faixa"); });
    EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
    ASSERT_EQ(dialogos.erros.size(), 1u) << dialogos.resumo();
    EXPECT_EQ(dialogos.erros[0].mensagem, kMsgErroInesperado);
}

TEST(RestCliente, TextoParaInteiro)
{
    EXPECT_EQ(TextoParaInteiro(" 2210 ", 0), 2210);
    EXPECT_EQ(TextoParaInteiro("abc", 7), 7);
    EXPECT_EQ(TextoParaInteiro("", 7), 7);
    EXPECT_EQ(TextoParaInteiro("12a", 7), 7);
    EXPECT_EQ(TextoParaInteiro("-3", 7), -3);
}

} // namespace
} // namespace trandor::client::teste
