// Destinations against the real server: the address text of the route
// calculation, the on-demand destination of a client, the route calculation
// fed by the destinations (stub distance service) and the edit screen.
#include "client/freight/uDestinos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"
#include "tests/client/freight/StubDistancia.h"
#include "tests/client/freight/FreteTeste.h"
#include "tests/support/PortaMorta.h"

#include <QFormLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

using Destinos = FreteTeste;

} // namespace

// Built on a plain TEST without the fixture: DeclDestinos gives an unopened list and the rows are
// typed in below. The result is ENDERECO, NUMERO, BAIRRO, NOME_MUNICIPIO, UF and CEP joined by one
// space; COMPLEMENTO and PONTO_REFERENCIA hold values so that their absence from the text is
// checked.
TEST(DestinosEndereco, EnderecoCompletoJuntaOsCamposComUmEspaco)
{
    TfDmCadastro dm(DeclDestinos());
    EXPECT_EQ(EnderecoCompleto(dm), "");   // list not open
    auto& t = dm.Lista();
    for (const char* c : {"DESTINOS_ID", "ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO", "NOME_MUNICIPIO", "UF", "CEP",
                          "PONTO_REFERENCIA"})
        t.addField({c});
    t.open();
    struct {
        const char* numero;
        const char* esperado;
    } casos[] = {{"10", "Rua A 10 Centro Campinas SP 13000-000"}, {"", "Rua A  Centro Campinas SP 13000-000"}};
    // An empty NUMERO still takes its place in the join: "Rua A" + " " + "" + " " + "Centro" gives
    // two spaces in a row, and they are not collapsed.
    for (auto& k : casos) {
        // Emptied for each case, so that the row of the case before cannot be the one read.
        t.emptyDataset();
        // Values go by position, in the order of the addField loop above; a field added or moved
        // there has to be added or moved here too.
        t.appendRow({std::string("1"), std::string("Rua A"), std::string(k.numero), std::string("Sala 2"),
                     std::string("Centro"), std::string("Campinas"), std::string("SP"), std::string("13000-000"),
                     std::string("Perto da praça")});
        EXPECT_EQ(EnderecoCompleto(dm), k.esperado);
    }
}

TEST_F(Destinos, ComandosDaJanelaPrincipal)
{
    // The fixture's SetUp calls RegistraFrete, so both action names must already lead to a screen
    // here.
    for (const char* acao : {"ActListDestinos", "ActListOrcamentos"}) EXPECT_TRUE(TelaRegistrada(acao)) << acao;
}

TEST_F(Destinos, ChecaDestinosCriaODestinoDoClienteUmaVez)
{
    auto& dm = DmDestinos();
    // criaCliente answers 0 when the client it posted is not in the list read back, which the two
    // ASSERT_GT below catch. An empty street makes it post the client with no address at all.
    const int comEndereco = criaCliente(1, "Rua das Flores");
    const int semEndereco = criaCliente(2, "");
    ASSERT_GT(comEndereco, 0);
    ASSERT_GT(semEndereco, 0);

    ASSERT_TRUE(ChecaDestinos(dm, comEndereco));
    // The destination is already in the open list after the call, with no reload by the test.
    ASSERT_EQ(dm.Lista().recordCount(), 1);
    EXPECT_EQ(dm.Lista().fieldByName("CLIENTES_ID").asInteger(), comEndereco);
    // The description is the client's ID_INTERNO and name: 1 and "Cliente 1" give "1 - Cliente 1".
    EXPECT_EQ(dm.Lista().fieldByName("DESCRICAO").asString(), "1 - Cliente 1");
    EXPECT_EQ(dm.Lista().fieldByName("CLI_FOR_OUTROS_TXT").asString(), "Cliente");

    // Already listed: answered without the server (which is now out of reach).
    const std::string url = URLServidor, porta = PortaServidor;
    // URLServidor and PortaServidor are globals shared with the other tests, hence the copies
    // taken above. From here until they are put back, a call that needs the server fails.
    trandor::test::PortaMorta morta;
    trandor::client::teste::ApontaClienteAPorta(morta.porta());
    EXPECT_TRUE(ChecaDestinos(dm, comEndereco));
    // This client has no destination in the list yet, so the answer needs the server.
    EXPECT_FALSE(ChecaDestinos(dm, semEndereco));   // a failure is False, never raised
    // Put back before the last call, which must reach the server to create the destination. The
    // two checks above are EXPECT, which carry on after a failure, so these lines still run.
    URLServidor = url;
    PortaServidor = porta;

    // A client without a principal address is still answered True.
    EXPECT_TRUE(ChecaDestinos(dm, semEndereco));
}

TEST_F(Destinos, RotaPelosDestinosComOsEnderecosEnviadosAoServico)
{
    auto& dm = DmDestinos();
    const int a = criaCliente(1, "Rua A"), b = criaCliente(2, "Rua B");
    ASSERT_TRUE(ChecaDestinos(dm, a));
    ASSERT_TRUE(ChecaDestinos(dm, b));
    auto localiza = LocalizaLugarDestinos(dm);
    using Tipo = TCalculaRotas::TIdLugar;
    // Clients a and b are looked up by client id, although the list holds destinations;
    // CLIENTES_ID links the two.
    auto la = localiza(a, Tipo::Cliente), lb = localiza(b, Tipo::Cliente);
    // ASSERT, since both optionals are dereferenced from here on.
    ASSERT_TRUE(la && lb);
    // by the destination's own id as well
    auto porDestino = localiza(lb->DESTINOS_ID, Tipo::Destino);
    ASSERT_TRUE(porDestino);
    EXPECT_EQ(porDestino->EnderecoCompleto, lb->EnderecoCompleto);
    // Street, number 10, district and CEP are what criaCliente posted, and the city name was read
    // in SetUp. The CEP comes out as stored, without a hyphen.
    EXPECT_EQ(la->EnderecoCompleto, "Rua A 10 Centro " + nomeCidade + " SP 13000000");

    StubDistanciaEnderecos stub;
    // Linked by the very texts that localiza returned, so the 120 km come back when the
    // calculation sends those same texts.
    stub.Liga(la->EnderecoCompleto, lb->EnderecoCompleto, 120);
    TCalculaRotas rotas(localiza);
    ASSERT_TRUE(rotas.AdicionaEndereco(a, false, Tipo::Cliente));
    ASSERT_TRUE(rotas.AdicionaEndereco(b, false, Tipo::Cliente));
    rotas.CalculoRotasAPIDinamica();
    ASSERT_FALSE(rotas.RotaOtimizada.empty());
    EXPECT_DOUBLE_EQ(rotas.RotaOtimizada[0].Km_Apurada, 120.0);
    // Compared as a set: the two addresses and nothing else reached the service, whatever their
    // order or number of requests.
    EXPECT_EQ(stub.Enderecos(), (std::set<std::string>{la->EnderecoCompleto, lb->EnderecoCompleto}));
}

// Client ids and destination ids are separate sequences: a client is found by
// its own id even when a destination of another client has that number.
TEST_F(Destinos, ClienteEDestinoDeMesmoNumeroNaoSeConfundem)
{
    auto& dm = DmDestinos();
    std::vector<int> clientes;
    // Client i lives at "Rua i", so the street tells below whose address was found.
    for (int i = 1; i <= 4; ++i) clientes.push_back(criaCliente(i, "Rua " + std::to_string(i)));
    // destinations made in the reverse order, so the numbers cross
    for (auto it = clientes.rbegin(); it != clientes.rend(); ++it) ASSERT_TRUE(ChecaDestinos(dm, *it));
    auto localiza = LocalizaLugarDestinos(dm);
    using Tipo = TCalculaRotas::TIdLugar;
    // Counts the client ids that, read as a destination id, lead to some other client's
    // destination. If both sequences ran from 1 to 4, client 1 would get destination 4, and
    // destination 1 would belong to client 4.
    int cruzados = 0;
    for (size_t i = 0; i < clientes.size(); ++i) {
        const auto porCliente = localiza(clientes[i], Tipo::Cliente);
        ASSERT_TRUE(porCliente);
        // rfind with position 0 tests the beginning of the text. The space after the number keeps
        // "Rua 1" from matching a longer number such as "Rua 10".
        EXPECT_EQ(porCliente->EnderecoCompleto.rfind("Rua " + std::to_string(i + 1) + " ", 0), 0u)
            << porCliente->EnderecoCompleto;
        // May find nothing, as the two sequences need not overlap in full.
        const auto mesmoNumero = localiza(clientes[i], Tipo::Destino);
        if (mesmoNumero && mesmoNumero->DESTINOS_ID != porCliente->DESTINOS_ID) ++cruzados;
    }
    // Without one crossing the checks above would pass even if the two kinds of id were mixed up,
    // so the test demands at least one.
    EXPECT_GT(cruzados, 0) << "nenhum número de cliente coincide com o destino de outro cliente";
}

TEST_F(Destinos, TelaDeEdicaoSegueOTipoECopiaOEnderecoDoCliente)
{
    const int cliente = criaCliente(7, "Rua do Porto");
    auto* l = new TfForListCadastro(DeclDestinos());
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Destinos");
    const int fornecedor = DmItemsCombo().LoadRotulo("Fornecedor", "TipoCadastro_Cliente");
    const int tipoCliente = DmItemsCombo().LoadRotulo("Cliente", "TipoCadastro_Cliente");
    ASSERT_GT(fornecedor, 0);
    // Set before Incluir, which shows the edit dialog: the steps in this function run while that
    // dialog is open, and the checks after Incluir see what it saved.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        auto* parte = e.Ed<TfFrEditCombo>("FrCliente");
        // Read again at each use, because the label of the same field changes with the chosen
        // kind.
        auto rotulo = [&] {
            auto* lb = qobject_cast<QLabel*>(e.Grupo("Dados")->labelForField(parte));
            return lb ? lb->text().toStdString() : std::string();
        };
        // Saving the blank form is refused with a message and the form stays open, so the filling
        // goes on below.
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Descrição Está vazio.");
        Preenche(e.Editor("edDesc"), "Porto");
        // The combo takes the item's id as text, not its label.
        Preenche(e.Editor("FrCliForOutros"), std::to_string(fornecedor));
        EXPECT_EQ(rotulo(), "Fornecedores");
        EXPECT_EQ(parte->Listagem, TListagem_Fornecedor);
        Preenche(e.Editor("FrCliForOutros"), std::to_string(tipoCliente));
        EXPECT_EQ(rotulo(), "Clientes");
        // The client is set by id and its row selected; the address fields are read after both
        // steps.
        parte->SetValor(std::to_string(cliente));
        parte->SelecionaLinha();
        EXPECT_EQ(Le(e.Editor("edLogradouro")), "Rua do Porto");
        EXPECT_EQ(Le(e.Editor("edNumero")), "10");
        EXPECT_EQ(Le(e.Editor("FrCidades")), std::to_string(cidade));
        GravaTela(e, "destinos-edicao");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    auto& dm = DmDestinos();
    ASSERT_EQ(dm.Lista().recordCount(), 1);
    EXPECT_EQ(dm.Lista().fieldByName("ENDERECO").asString(), "Rua do Porto");
    EXPECT_EQ(dm.Lista().fieldByName("CLIENTES_ID").asInteger(), cliente);
    GravaTela(*l, "destinos-lista");
    // The answer to the confirmation has to be waiting before Deletar asks for it.
    dialogos.respostas = {mrYes};
    l->Deletar();
    EXPECT_EQ(dm.Lista().recordCount(), 0);
    LiberaForm(l);
}

// The clerk picks the client first, then the kind: the client stays chosen,
// its address comes in, and a client picked with no kind gives its kind.
TEST_F(Destinos, ClienteEscolhidoAntesDoTipoFicaEComOEndereco)
{
    const int cliente = criaCliente(8, "Avenida das Docas");
    const int tipoCliente = DmItemsCombo().LoadRotulo("Cliente", "TipoCadastro_Cliente");
    auto* l = new TfForListCadastro(DeclDestinos());
    l->show();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        auto* parte = e.Ed<TfFrEditCombo>("FrCliente");
        auto* tipo = e.Ed<TfFrComboDataset>("FrCliForOutros");
        // Starts with no kind chosen, so the value found further down can come from nothing but
        // the picked client.
        ASSERT_EQ(tipo->GetValorToInteger(), 0);
        // typed into the lookup, Enter picks the only match
        parte->EdCombo->setFocus();
        // The name criaCliente gives to code 8.
        QTest::keyClicks(parte->EdCombo, "Cliente 8");
        QTest::keyClick(parte->EdCombo, Qt::Key_Return);
        // Lets events queued by the Enter key run before the fields are read.
        QApplication::processEvents();
        EXPECT_EQ(parte->GetValorToInteger(), cliente);
        EXPECT_EQ(tipo->GetValorToInteger(), tipoCliente) << "the kind of the register it came from";
        EXPECT_EQ(Le(e.Editor("edLogradouro")), "Avenida das Docas");
        Preenche(e.Editor("edDesc"), "Docas");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto& dm = DmDestinos();
    ASSERT_EQ(dm.Lista().recordCount(), 1);
    EXPECT_EQ(dm.Lista().fieldByName("CLIENTES_ID").asInteger(), cliente);
    EXPECT_EQ(dm.Lista().fieldByName("ENDERECO").asString(), "Avenida das Docas");
    LiberaForm(l);
}
