// The party registers (clients, suppliers, logistics units) and companies
// with their addresses and contacts, against the real server: the rules of
// the party screen (message and focus), a client saved with two addresses
// and two contacts, edited and deleted, and the working company chosen,
// remembered in ArqLogin.ini and loaded again; a document already used
// refused by the database, a uniqueness check that cannot run said, and the
// ledger account of a client shown by its own number.
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uDmEmpresas.h"
#include "client/framework/uManipulaCEP.h"
#include "client/shell/uTrataErros.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/PortaMorta.h"

#include <QToolButton>
#include <set>
#include <httplib.h>
#include <thread>
#include <tuple>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// Adding an address or contact opens a second dialog from within the client dialog, and the same
// dialogos.aoExibir callback runs again for it. The callbacks therefore look at objectName first,
// to tell which screen they were given.
class Partes : public CadastroComEndereco {};

// Returns null when the named editor is not a detail list. Most callers use the result directly,
// so they depend on the name being right.
TfFrListDetalhe* subLista(TfForEditCadastro& e, const char* nome)
{
    return dynamic_cast<TfFrListDetalhe*>(e.Editor(nome));
}

} // namespace

// Follows one client through its whole life: refused saves, a save with details, a refused
// duplicate, an edit, deactivation and deletion. Later steps rely on earlier ones, since the
// duplicate and the edit both need "Cliente Um" stored with code 1.
TEST_F(Partes, ClienteComDoisEnderecosEDoisContatosRegrasEIdaEVolta)
{
    const auto& decl = DeclCadastro("Clientes");
    auto* l = new TfForListCadastro(decl);
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Clientes");
    auto& dm = DmCadastro(decl);

    // Records the addresses already entered. It lives outside the callback because the callback
    // runs once per address screen and has to know whether this is the first.
    std::vector<std::string> enderecosGrid;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() == "fForEditENDERECOS") {
            EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Endereço de Clientes");
            // the address rules: kind, then street
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), "Tipo não informado.");
            // With the kind filled and the street still empty, the next save gets past the first
            // rule and stops at the second.
            Preenche(e.Editor("FrTipoEndereco"), std::to_string(principal));
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), "Logradouro Está vazio.");
            EXPECT_EQ(Foco(e), "edLogradouro");
            // The first pass enters the principal address "RUA A", the second the delivery address
            // "RUA B". The push_back comes at the end of the pass, so this test still sees the
            // state before it.
            const bool primeiro = enderecosGrid.empty();
            endereco(e, primeiro ? principal : entrega, "Sim", primeiro ? "RUA A" : "RUA B");
            Preenche(e.Editor("Ed_Perc_Dif_Entrega"), "2.5");
            e.nbiGravar->Click();
            if (!primeiro) GravaTela(e, "cliente_endereco");
            enderecosGrid.push_back(primeiro ? "RUA A" : "RUA B");
            return;
        }
        if (e.objectName() == "fForEditCONTATOS") {
            EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Contatos de Clientes");
            // Static, so the count goes on from one contact screen to the next: "Contato 1", then
            // "Contato 2".
            static int n = 0;
            Preenche(e.Editor("EdNomeContato"), "Contato " + std::to_string(++n));
            e.nbiGravar->Click();
            return;
        }
        // A failed ASSERT inside the callback leaves the callback, not the test; the code after
        // Incluir still runs.
        ASSERT_EQ(e.objectName(), "fForEditCLIENTES");
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Clientes");
        // The proposed code is the next free one: 1 in an empty register here, 2 once this client
        // is stored.
        EXPECT_EQ(e.Ed<QSpinBox>("EdCodInterno")->value(), 1);
        Preenche(e.Editor("cbTipoPessoa"), "JURÍDICA");
        Preenche(e.Editor("edCNPJ"), "11222333000181");
        // rules in order, each with its message and focus
        struct {
            std::string editor, valor, mensagem, foco;
        } regras[] = {{"EdCodInterno", "0", "Código inválido ou não informado.", "EdCodInterno"},
                      {"edNome", "", "Nome Está vazio.", "edNome"},
                      {"edFone", "119999", "Telefone O tamanho mínimo é de 10 caracteres.", "edFone"},
                      {"edFax", "11999", "Celular O tamanho mínimo é de 10 caracteres.", "edFax"}};
        for (auto& r : regras) {
            // Every field goes back to an accepted value before the row's bad one is written, so a
            // single rule is broken at a time. In the third row the name is "Cliente Um" again and
            // the phone "119999" has 6 characters, under the minimum of 10. The row's value must
            // come last, as it overwrites one of these.
            Preenche(e.Editor("EdCodInterno"), "1");
            Preenche(e.Editor("edNome"), "Cliente Um");
            Preenche(e.Editor("edFone"), "");
            Preenche(e.Editor("edFax"), "");
            Preenche(e.Editor(r.editor), r.valor);
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), r.mensagem);
            EXPECT_EQ(Foco(e), r.foco) << r.mensagem;
        }
        Preenche(e.Editor("edNome"), "Cliente Um");
        // Exactly 10 characters, the shortest phone accepted. With every field rule met, the save
        // gets as far as the missing principal address.
        Preenche(e.Editor("edFone"), "1133334444");
        Preenche(e.Editor("edFax"), "");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Endereço  principal inválido ou não informado");
        // two addresses (negative temporary keys) and two contacts
        auto* end = subLista(e, "fFrListEnderecos");
        ASSERT_NE(end, nullptr);
        // Each call opens an address screen, which this same callback fills and saves, and returns
        // after it closes. The two rows are therefore in the dataset by the time they are counted.
        end->Incluir();
        end->Incluir();
        // The detail rows belong to the client's data module, not to the screen, so the test can
        // read them while the client is still unsaved.
        auto& tEnd = *dm.Detalhe("Enderecos");
        ASSERT_EQ(tEnd.recordCount(), 2);
        std::vector<int64_t> chaves;
        // Walking the rows moves the dataset's own cursor and leaves it at the end. The order
        // matters to the check: the first address added has -1, the second -2.
        for (tEnd.first(); !tEnd.eof(); tEnd.next()) chaves.push_back(tEnd.fieldByName("ENDERECO_ID").asInteger());
        EXPECT_EQ(chaves, (std::vector<int64_t>{-1, -2}));
        auto* cont = subLista(e, "fFrListContatos");
        cont->Incluir();
        cont->Incluir();
        EXPECT_EQ(dm.Detalhe("Contatos")->recordCount(), 2);
        GravaTela(e, "cliente_edicao");
        e.nbiGravar->Click();
        // An accepted save closes the screen, whereas the refused ones above left it open for the
        // next attempt.
        EXPECT_FALSE(e.isVisible());
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    ASSERT_EQ(dm.Lista().recordCount(), 1);
    EXPECT_EQ(dm.Lista().fieldByName("E_LOGRADOURO").asString(), "RUA A");   // the principal address
    EXPECT_EQ(dm.Lista().fieldByName("CNPJ_CPF").asString(), "11222333000181");
    const int id = static_cast<int>(dm.Lista().fieldByName("CLIENTES_ID").asInteger());

    GravaTela(*l, "cliente_lista");
    // Stored on the server with both addresses and both contacts.
    auto det = lista("/datasnap/rest/TfSMClientes/Clientes_Detalhes/" + std::to_string(EmpresaId) + "/" +
                     std::to_string(id));
    // The answer is one row for the client, with its addresses and contacts as nested lists.
    ASSERT_EQ(det.size(), 1u);
    EXPECT_EQ(det[0]["Enderecos"].size(), 2u);
    EXPECT_EQ(det[0]["Contatos"].size(), 2u);

    // A second client with the same code or the same CNPJ is refused.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() != "fForEditCLIENTES") return;
        EXPECT_EQ(e.Ed<QSpinBox>("EdCodInterno")->value(), 2);
        // Code and CNPJ are both taken at this point, yet the message is about the code, so the
        // code is checked first. Once it is back to 2, the next save reaches the CNPJ.
        Preenche(e.Editor("EdCodInterno"), "1");
        Preenche(e.Editor("cbTipoPessoa"), "JURÍDICA");
        Preenche(e.Editor("edCNPJ"), "11222333000181");
        Preenche(e.Editor("edNome"), "Cliente Dois");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Código já cadastrado.");
        EXPECT_EQ(Foco(e), "EdCodInterno");
        Preenche(e.Editor("EdCodInterno"), "2");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "CNPJ já cadastrado.");
        EXPECT_EQ(Foco(e), "edCNPJ");
        // The screen is left after the two refusals, and the list must still hold one client.
        e.nbiSair->Click();
    };
    l->Incluir();
    EXPECT_EQ(dm.Lista().recordCount(), 1);

    // Edit: the stored values come back; the name changes.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() != "fForEditCLIENTES") return;
        EXPECT_EQ(Le(e.Editor("edNome")), "Cliente Um");
        EXPECT_EQ(Le(e.Editor("edCNPJ")), "11222333000181");
        // Opening the edit loads the stored addresses into the detail dataset.
        EXPECT_EQ(dm.Detalhe("Enderecos")->recordCount(), 2);
        Preenche(e.Editor("edNome"), "Cliente Um Ltda");
        e.nbiGravar->Click();
    };
    l->Editar();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_EQ(dm.Lista().fieldByName("NOME").asString(), "Cliente Um Ltda");

    // "Ativar" turns the selected client inactive.
    l->fFrDbGrid->GridDBView->selecionaLinha(0);
    // The button is found by its object name, so renaming it would give a null pointer here.
    l->NavBar->findChild<TNavBarItem*>("nbiAtivar")->Click();
    EXPECT_EQ(dm.Lista().fieldByName("STATUS_D").asString(), "Não");

    // Delete.
    dialogos.respostas = {mrYes};
    l->Deletar();
    EXPECT_EQ(dialogos.caixas.back().texto, "Deseja realmente excluir este registro?");
    EXPECT_TRUE(dm.Lista().isEmpty());
    LiberaForm(l);
}

// Puts the client directly on the server, then enters a supplier with the same CNPJ on the screen.
TEST_F(Partes, FornecedorAceitaODocumentoDeUmCliente)
{
    // the register kind is part of the uniqueness: the same CNPJ as a client is accepted
    auto r = srv.post("/datasnap/rest/TfSMClientes/Clientes",
                      nlohmann::json{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", 1},
                                     {"TIPO_PESSOA", "J"}, {"CNPJ", "11222333000181"}, {"NOME", "Cliente"}}
                          .dump());
    // Checks first that there was an answer at all, then accepts any 2xx status.
    ASSERT_TRUE(r && r->status / 100 == 2);
    const auto& decl = DeclCadastro("Fornecedores");
    auto* l = new TfForListCadastro(decl);
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() == "fForEditENDERECOS") {
            endereco(e, principal, "Sim", "RUA F");
            e.nbiGravar->Click();
            return;
        }
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Fornecedores");
        EXPECT_EQ(e.Ed<QSpinBox>("EdCodInterno")->value(), 1);   // client codes do not count
        Preenche(e.Editor("cbTipoPessoa"), "JURÍDICA");
        Preenche(e.Editor("edCNPJ"), "11222333000181");
        Preenche(e.Editor("edNome"), "Fornecedor");
        // Opens the address screen from inside the supplier's, and the branch above fills it. The
        // principal address is in place before the save.
        subLista(e, "fFrListEnderecos")->Incluir();
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_EQ(DmCadastro(decl).Lista().recordCount(), 1);
    LiberaForm(l);
}

// Chooses a company in the list, reads the choice back as the next start would, and then goes
// through the order of the company screen's rules.
TEST_F(Partes, EmpresaDeTrabalhoEscolhidaGuardadaERecarregada)
{
    const int segunda = criaEmpresa("Filial Sul", 7);
    ASSERT_GT(segunda, 0);
    // Cleared so that the value checked after the click has to come from the selection.
    EmpresaId = 0;
    const auto& decl = DeclCadastro("Empresas");
    auto* l = new TfForListCadastro(decl);
    l->HabilitaCheckSelecao = true;
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Empresas");
    EXPECT_TRUE(l->nbiSelec->isVisible());
    auto& t = DmCadastro(decl).Lista();
    // The branch created above and one company that was already there.
    ASSERT_EQ(t.recordCount(), 2);
    GravaTela(*l, "empresa_lista");
    ASSERT_TRUE(t.locate({"EMPRESAS_ID"}, {int64_t{segunda}}));
    l->fFrDbGrid->GridDBView->selecionaLinha(t.recNo() - 1);
    l->nbiSelec->Click();
    EXPECT_EQ(l->Acao, acaoSelec);
    EXPECT_EQ(EmpresaId, segunda);
    EXPECT_EQ(EmpresaIdInterno, 7);
    EXPECT_EQ(EmpresaNome, "Filial Sul");
    // The internal code is padded to three digits: 7 becomes "007".
    EXPECT_EQ(TextoEmpresaSelecionada(), "007 - Filial Sul");
    // What is remembered is the company's key, not its internal code 7.
    EXPECT_EQ(LeArqLogin().ReadString(kSecaoArqLogin, "EMP_SEL", ""), std::to_string(segunda));
    LiberaForm(l);

    // the next start reads the remembered company again
    EmpresaId = 0;
    // The default "0" keeps stoi working on a number when the entry is missing.
    const int lembrada = std::stoi(LeArqLogin().ReadString(kSecaoArqLogin, "EMP_SEL", "0"));
    // Takes the remembered key and fills the working-company globals from it; EmpresaId was
    // cleared just before, so the check cannot pass on the old value.
    fDmEmpresas->AbasteceVarGlobal(lembrada);
    EXPECT_EQ(EmpresaId, segunda);

    // a company rule: a company without an address is refused
    l = new TfForListCadastro(decl);
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Empresas");
        // One more than the highest code in use, which is 7.
        EXPECT_EQ(e.Ed<QSpinBox>("EdCodInterno")->value(), 8);
        // A CNPJ with a wrong last check digit: the valid number ends in 81. It is in place from
        // the start, but the tax regime is asked for first, so its refusal appears on the second
        // save.
        Preenche(e.Editor("edCNPJ"), "11222333000182");
        Preenche(e.Editor("edNome"), "Terceira");
        GravaTela(e, "empresa_edicao");
        // the tax regime is required: it decides every CT-e's tax group
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Reg.Tributario não informado.");
        EXPECT_EQ(Foco(e), "cbDataSet");   // the regime frame's combo
        // The regime's id is looked up by its label, so the test holds no fixed number.
        Preenche(e.Editor("Fr_RegimeTributario"), std::to_string(DmItemsCombo().LoadRotulo("Regime Normal", "Reg_Tributario")));
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "CNPJ inválido ou não informado.");
        // Correcting the CNPJ and shortening the phone in one step shows the phone rule comes
        // next. An empty phone is then accepted, and the save stops at the address.
        Preenche(e.Editor("edCNPJ"), "11222333000181");
        Preenche(e.Editor("edFone"), "119");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Fone O tamanho mínimo é de 10 caracteres.");
        Preenche(e.Editor("edFone"), "");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Endereço  principal inválido ou não informado");
        e.nbiSair->Click();
    };
    l->Incluir();
    LiberaForm(l);
    // The list is released before its data module, and the global pointer is cleared so that
    // nothing later finds a deleted object.
    delete fDmEmpresas;
    fDmEmpresas = nullptr;
}

namespace {
// The postal-code service for the tests: knows one code.
class StubCEP {
public:
    // Sets up the answer, binds the port, starts the loop and lastly points the client at it. The
    // port has to be known before the address can be built.
    StubCEP()
    {
        // Answers in the service's own form: "resultado" is "1" with the address for the known
        // code and "0" for every other.
        srv_.Get("/web_cep.php", [](const httplib::Request& rq, httplib::Response& rs) {
            if (rq.get_param_value("cep") == "01001000")
                rs.set_content(R"({"resultado":"1","uf":"SP","cidade":"SAO PAULO","bairro":"Sé",)"
                               R"("tipo_logradouro":"Praça","logradouro":"da Sé"})",
                               "application/json");
            else
                rs.set_content(R"({"resultado":"0"})", "application/json");
        });
        // The system picks a free port, so the stub does not clash with another server on the
        // machine.
        const int porta = srv_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, hence its own thread.
        th_ = std::thread([this] { srv_.listen_after_bind(); });
        // the socket listens from the bind on: a request waits in its queue until the loop runs
        TManipulaCEP::SetServico("http://127.0.0.1:" + std::to_string(porta) + "/web_cep.php", "chave-de-teste");
    }
    ~StubCEP()
    {
        // stop ends the loop, which lets join return. The join cannot be left out: destroying a
        // thread that is still joinable terminates the program. The service address is cleared
        // last, so later tests do not call a port that is gone.
        srv_.stop();
        th_.join();
        TManipulaCEP::SetServico("", "");
    }

private:
    httplib::Server srv_;
    std::thread th_;
};
} // namespace

// Covers two things on one client screen: filling an address from its postal code, and which
// temporary key a new address gets after another was deleted.
TEST_F(Partes, EnderecoPeloCEPEChaveTemporariaReaproveitada)
{
    // Has to outlive the screens below, since the search button calls it. It is destroyed at the
    // end of the test, after the list is released.
    StubCEP cep;
    int saoPaulo = 0;
    // The municipality's key is found by name, and the ASSERT below stops the test if the name is
    // not in the state's list.
    for (auto& c : lista("/datasnap/rest/TfServerMethods/Cidades/" + std::to_string(uf)))
        if (Campo(c, "nome_municipio") == "São Paulo") saoPaulo = Inteiro(Campo(c, "municipios_id"));
    ASSERT_GT(saoPaulo, 0);
    auto* l = new TfForListCadastro(DeclCadastro("Clientes"));
    auto& dm = DmCadastro(DeclCadastro("Clientes"));
    bool pelaBusca = true;   // the first address is looked up by its code and dropped; the next ones are typed
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() == "fForEditENDERECOS") {
            if (!pelaBusca) {
                endereco(e, principal, "Sim", "RUA");
                e.nbiGravar->Click();
                return;
            }
            // The service sends "Praça" and "da Sé" apart and in mixed case. The screen joins them
            // and puts them in capitals, giving "PRAÇA DA SÉ".
            Preenche(e.Editor("edCEP"), "01001000");
            e.findChild<QToolButton*>("BtProcuraCEP")->click();
            EXPECT_EQ(Le(e.Editor("edLogradouro")), "PRAÇA DA SÉ");
            EXPECT_EQ(Le(e.Editor("edBairro")), "SÉ");
            // the service's "SAO PAULO" is the seed's "São Paulo"
            EXPECT_EQ(Le(e.Editor("FrCidades")), std::to_string(saoPaulo));
            // The frame's value is the municipality's key, while its combo shows the name, so the
            // two are checked apart.
            EXPECT_EQ(e.Ed<TfFrEditCombo>("FrCidades")->EdCombo->text(), "São Paulo");
            e.nbiSair->Click();   // leaving drops the new address
            return;
        }
        auto* end = subLista(e, "fFrListEnderecos");
        end->Incluir();
        // The address screen was left without saving, so the row it had started is gone and its
        // temporary key is free again.
        EXPECT_TRUE(dm.Detalhe("Enderecos")->isEmpty());
        // keys: -1, -2; after deleting -1 locally the next new one is -1 again
        pelaBusca = false;
        end->Incluir();
        end->Incluir();
        auto& t = *dm.Detalhe("Enderecos");
        ASSERT_TRUE(t.locate({"ENDERECO_ID"}, {int64_t{-1}}));
        // The grid line is selected to match the located record, so that Deletar takes the address
        // with key -1.
        end->fFrDbGrid->GridDBView->selecionaLinha(t.recNo() - 1);
        dialogos.respostas = {mrYes};
        end->Deletar();
        EXPECT_EQ(t.recordCount(), 1);
        // After the deletion the remaining key is -2. The new address takes the free -1 and not
        // -3, so a temporary key identifies a row just while that row exists.
        end->Incluir();
        EXPECT_TRUE(t.locate({"ENDERECO_ID"}, {int64_t{-1}}));
        e.nbiSair->Click();
    };
    l->Incluir();
    LiberaForm(l);
}

// Deletes an address and a contact twice: the first time the screen is left without saving, the
// second time it is saved. After each step the server is asked what it really holds.
TEST_F(Partes, DetalheExcluidoVoltaAoSairESaiDoServidorComAGravacao)
{
    const auto& decl = DeclCadastro("Clientes");
    // Builds an address as the server expects it. Key 0 marks a new record, as it does for the
    // client and the contacts below.
    auto end = [&](const std::string& rua, int tipo) {
        return nlohmann::json{{"ENDERECO_ID", 0}, {"STATUS", "S"}, {"TIPO_ENDERECO_ID", tipo}, {"LOGRADOURO", rua},
                              {"NUMERO", "1"}, {"BAIRRO", "Centro"}, {"PAISES_ID", pais}, {"MUNICIPIOS_ID", cidade}};
    };
    auto r = srv.post("/datasnap/rest/TfSMClientes/Clientes",
                      nlohmann::json{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", 1},
                                     {"TIPO_PESSOA", "J"}, {"CNPJ", "11222333000181"}, {"NOME", "Cliente"},
                                     {"STATUS", "S"},
                                     {"Enderecos", nlohmann::json::array({end("RUA A", principal), end("RUA B", entrega)})},
                                     {"Contatos", nlohmann::json::array({{{"CONTATOS_ID", 0}, {"NOME_CONTATO", "Ana"}},
                                                                         {{"CONTATOS_ID", 0}, {"NOME_CONTATO", "Bia"}}})}}
                          .dump());
    ASSERT_TRUE(r && r->status / 100 == 2);
    auto* l = new TfForListCadastro(decl);
    auto& dm = DmCadastro(decl);
    ASSERT_EQ(dm.Lista().recordCount(), 1);
    const int id = static_cast<int>(dm.Lista().fieldByName("CLIENTES_ID").asInteger());
    // Asks the server anew on every call, so it shows what is stored and not what the screen's
    // datasets hold. The result is the list of streets and the number of contacts.
    auto noServidor = [&] {
        auto det = lista("/datasnap/rest/TfSMClientes/Clientes_Detalhes/" + std::to_string(EmpresaId) + "/" +
                         std::to_string(id));
        // (an empty nested list is one all-null row)
        std::vector<std::string> ruas;
        size_t contatos = 0;
        // If the client does not come back as exactly one row, the result is no streets and 0
        // contacts, which fails the checks that use it.
        if (det.size() == 1) {
            for (const auto& e : det[0]["Enderecos"])
                if (e["LOGRADOURO"].is_string()) ruas.push_back(e["LOGRADOURO"].get<std::string>());
            // An all-null row has no numeric key and counts 0, so an empty contact list is not
            // taken for one contact. The string test on the street does the same for addresses.
            for (const auto& c : det[0]["Contatos"]) contatos += c["CONTATOS_ID"].is_number() ? 1 : 0;
        }
        return std::pair{ruas, contatos};
    };
    // Deletes the delivery address and one contact, then leaves or saves.
    auto apaga = [&](TfForEditCadastro& e) {
        auto* fe = subLista(e, "fFrListEnderecos");
        auto& t = *dm.Detalhe("Enderecos");
        ASSERT_EQ(t.recordCount(), 2);
        ASSERT_TRUE(t.locate({"LOGRADOURO"}, {std::string("RUA B")}));
        // Selects the grid line of the located record: record numbers start at 1, lines at 0.
        fe->fFrDbGrid->GridDBView->selecionaLinha(t.recNo() - 1);
        dialogos.respostas = {mrYes};
        fe->Deletar();
        EXPECT_EQ(t.recordCount(), 1);
        auto* fc = subLista(e, "fFrListContatos");
        // Either contact will do, since the checks count the contacts and do not look at their
        // names.
        fc->fFrDbGrid->GridDBView->selecionaLinha(0);
        // The answer is set again because each deletion asks its own question.
        dialogos.respostas = {mrYes};
        fc->Deletar();
        EXPECT_EQ(dm.Detalhe("Contatos")->recordCount(), 1);
        // nothing leaves the server before the save
        EXPECT_EQ(noServidor().first.size(), 2u);
        EXPECT_EQ(noServidor().second, 2u);
    };
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() != "fForEditCLIENTES") return;
        apaga(e);
        dialogos.respostas = {mrNo};   // "Deseja salvar as alterações?"
        e.nbiSair->Click();
    };
    l->Editar();
    EXPECT_EQ(noServidor().first, (std::vector<std::string>{"RUA A", "RUA B"}));
    EXPECT_EQ(noServidor().second, 2u);
    // Leaving the screen also empties the list of pending deletions; if they stayed, a later save
    // could carry them out.
    EXPECT_TRUE(dm.ExclusoesPendentes().empty());

    // Opened again, both are back; deleted and saved, they go.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() != "fForEditCLIENTES") return;
        // The helper begins by requiring two addresses, which proves the one deleted before has
        // come back.
        apaga(e);
        e.nbiGravar->Click();
    };
    l->Editar();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    // The save is what carries the deletions to the server: "RUA B" and one contact are gone, the
    // others stay.
    EXPECT_EQ(noServidor().first, (std::vector<std::string>{"RUA A"}));
    EXPECT_EQ(noServidor().second, 1u);
    LiberaForm(l);
}

// Enters an address in Argentina and checks that the state and municipality stored are the foreign
// ones, although the test fills in neither.
TEST_F(Partes, ClienteComEnderecoNoExteriorGravado)
{
    // The country's key is found by name and must exist, or the address could not be entered.
    int argentina = 0;
    for (auto& p : lista("/datasnap/rest/TfServerMethods/Paises"))
        if (Campo(p, "NOME_PAIS") == "ARGENTINA") argentina = Inteiro(Campo(p, "PAISES_ID"));
    ASSERT_GT(argentina, 0);
    auto* l = new TfForListCadastro(DeclCadastro("Clientes"));
    auto& dm = DmCadastro(DeclCadastro("Clientes"));
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() == "fForEditENDERECOS") {
            // The fields are filled one by one because the country is the point of this test:
            // setting it, further down, is what changes the municipality to "EXTERIOR".
            Preenche(e.Editor("Cb_Status"), "Sim");
            Preenche(e.Editor("FrTipoEndereco"), std::to_string(principal));
            Preenche(e.Editor("edLogradouro"), "AVENIDA CORRIENTES");
            Preenche(e.Editor("edNumero"), "1234");
            Preenche(e.Editor("edBairro"), "SAN NICOLAS");
            // a foreign country: the state and the municipality are the foreign ones
            Preenche(e.Editor("FrPaises"), std::to_string(argentina));
            EXPECT_EQ(e.Ed<TfFrEditCombo>("FrCidades")->EdCombo->text(), "EXTERIOR");
            GravaTela(e, "cliente_endereco_exterior");
            e.nbiGravar->Click();
            // An accepted address closes its screen. If it stays open, the last message shown is
            // printed as the reason.
            EXPECT_FALSE(e.isVisible()) << dialogos.ultimaCaixa();
            return;
        }
        if (e.objectName() != "fForEditCLIENTES") return;
        Preenche(e.Editor("cbTipoPessoa"), "JURÍDICA");
        Preenche(e.Editor("edCNPJ"), "11222333000181");
        Preenche(e.Editor("edNome"), "Importadora Austral SA");
        subLista(e, "fFrListEnderecos")->Incluir();
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    ASSERT_EQ(dm.Lista().recordCount(), 1);
    EXPECT_EQ(dm.Lista().fieldByName("E_UF").asString(), "EX");
    EXPECT_EQ(dm.Lista().fieldByName("E_NOME_MUNICIPIO").asString(), "EXTERIOR");
    EXPECT_EQ(dm.Lista().fieldByName("E_NOME_PAIS").asString(), "ARGENTINA");
    LiberaForm(l);
}

// Shows two ways a save can be refused, a document the database already has and a check that gets
// no answer. In both the screen stays open and nothing is stored.
TEST_F(Partes, DocumentoRepetidoRecusadoPeloBancoEConferenciaSemServidorDita)
{
    // Two clients of the company, each with its principal address.
    auto novo = [&](int codigo, const std::string& cnpj) {
        // The client goes directly to the server, with one principal address.
        auto r = srv.post("/datasnap/rest/TfSMClientes/Clientes",
                          nlohmann::json{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", codigo},
                                         {"TIPO_PESSOA", "J"}, {"CNPJ", cnpj}, {"NOME", "Cliente " + cnpj},
                                         {"STATUS", "S"},
                                         {"Enderecos", nlohmann::json::array({{{"ENDERECO_ID", 0}, {"STATUS", "S"},
                                                                               {"TIPO_ENDERECO_ID", principal},
                                                                               {"LOGRADOURO", "RUA A"}, {"NUMERO", "1"},
                                                                               {"BAIRRO", "Centro"}, {"PAISES_ID", pais},
                                                                               {"MUNICIPIOS_ID", cidade}}})}}
                              .dump());
        EXPECT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");
    };
    novo(1, "11222333000181");
    novo(2, "11444777000161");
    const auto& decl = DeclCadastro("Clientes");
    auto* l = new TfForListCadastro(decl);
    auto& dm = DmCadastro(decl);
    ASSERT_EQ(dm.Lista().recordCount(), 2);
    ASSERT_TRUE(dm.Lista().locate({"CNPJ_CPF"}, {std::string("11444777000161")}));
    // The second client's key is kept because AbreEdicao below opens a record by key.
    const int segundo = static_cast<int>(dm.Lista().fieldByName("CLIENTES_ID").asInteger());
    auto cnpjs = [&] {
        // A multiset, because a set would hide the very case under test: the same CNPJ stored
        // twice would still look like one.
        std::multiset<std::string> r;
        for (const auto& c : lista("/datasnap/rest/TfSMClientes/Clientes/" + std::to_string(EmpresaId)))
            r.insert(Campo(c, "CNPJ").get<std::string>());
        return r;
    };

    // The document of a stored client is not checked by the screen: the
    // database refuses the first client's CNPJ with the register's message,
    // and the screen keeps what the user typed.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() != "fForEditCLIENTES") return;
        Preenche(e.Editor("edCNPJ"), "11222333000181");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "CNPJ já cadastrado.");
        // The screen stays open with the typed number. It is then left with "No", and the list of
        // stored documents must be as before.
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(Le(e.Editor("edCNPJ")), "11222333000181");
        dialogos.respostas = {mrNo};   // "Deseja salvar as alterações?"
        e.nbiSair->Click();
    };
    l->AbreEdicao(segundo);
    EXPECT_EQ(cnpjs(), (std::multiset<std::string>{"11222333000181", "11444777000161"}));

    // A check that cannot reach the server says so and saves nothing; with
    // the server back the save goes through.
    trandor::test::PortaMorta morta;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() == "fForEditENDERECOS") {
            endereco(e, principal, "Sim", "RUA C");
            e.nbiGravar->Click();
            return;
        }
        if (e.objectName() != "fForEditCLIENTES") return;
        Preenche(e.Editor("cbTipoPessoa"), "JURÍDICA");
        // A number no client has, so the refusal that follows comes from the unreachable server
        // and not from a duplicate.
        Preenche(e.Editor("edCNPJ"), "11222333000262");
        Preenche(e.Editor("edNome"), "Cliente Três");
        subLista(e, "fFrListEnderecos")->Incluir();
        // The port is switched after the address has been entered and just before the save, so the
        // save's own checks are the first to miss the server. The code is checked first, which is
        // why the message names it and not the CNPJ.
        trandor::client::teste::ApontaClienteAPorta(morta.porta());
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Código não pôde ser conferido no servidor.");
        EXPECT_EQ(Foco(e), "EdCodInterno");
        EXPECT_TRUE(e.isVisible());
        // The same screen is saved again without typing anything, which shows that the failed
        // check left its contents intact.
        trandor::client::teste::ApontaClienteAo(srv);
        e.nbiGravar->Click();
        EXPECT_FALSE(e.isVisible()) << dialogos.ultimaCaixa();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_EQ(cnpjs(), (std::multiset<std::string>{"11222333000181", "11444777000161", "11222333000262"}));
    LiberaForm(l);
}

// Links a client to account 16 while 616 and 161 also exist. A search by part of the number would
// stop at 616, "Caixa", which comes first in the chart.
TEST_F(Partes, ContaContabilDoClienteEhAQueleNumero)
{
    // The chart comes in structure order: accounts 616 and 161 before 16.
    {
        // The accounts are written directly to the database. The block closes the transaction and
        // the connection before the server is used again.
        auto banco = srv.banco();
        platform::firebird::Transaction tx(*banco);
        for (const auto& [id, estrutura, descricao] :
             {std::tuple{616, 101, "Caixa"}, std::tuple{161, 102, "Bancos"}, std::tuple{16, 201, "Fornecedores"}}) {
            platform::firebird::Query q(tx, "INSERT INTO PLANO_CONTAS (PLANO_CONTAS_ID, EMPRESAS_ID, ESTRUTURA, "
                                            "ESTRUTURAM, NIVEL1, NIVEL2, DESCRICAO, CONTA_ANALITICA) VALUES "
                                            "(:ID, :EMP, :ESTR, :ESTRM, :N1, :N2, :DESCR, 'S')");
            q.setInteger("ID", id);
            q.setInteger("EMP", EmpresaId);
            q.setInteger("ESTR", estrutura);
            // Splits the number into its two levels: 201 / 100 is 2 and 201 % 100 is 1, giving
            // "2.01". The fixed zero suits second levels from 1 to 9, as used here.
            q.setString("ESTRM", std::to_string(estrutura / 100) + ".0" + std::to_string(estrutura % 100));
            q.setInteger("N1", estrutura / 100);
            q.setString("N2", "0" + std::to_string(estrutura % 100));
            q.setString("DESCR", descricao);
            q.execute();
        }
        // The commit is needed before the server, on another connection, can see the accounts.
        tx.commit();
    }
    auto r = srv.post("/datasnap/rest/TfSMClientes/Clientes",
                      nlohmann::json{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", 1},
                                     {"TIPO_PESSOA", "J"}, {"CNPJ", "11222333000181"}, {"NOME", "Cliente"},
                                     {"STATUS", "S"}, {"PLANO_CONTAS_ID", 16}}
                          .dump());
    ASSERT_TRUE(r && r->status / 100 == 2);
    const auto& decl = DeclCadastro("Clientes");
    auto* l = new TfForListCadastro(decl);
    std::string conta;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() != "fForEditCLIENTES") return;
        // The text is copied out of the callback because the screen is left right after, and the
        // check comes once Editar has returned.
        conta = e.Ed<TfFrEditCombo>("FrContaContab")->EdCombo->text().toStdString();
        dialogos.respostas = {mrNo};
        e.nbiSair->Click();
    };
    l->Editar();
    // A match on part of the number would show "1.01 - Caixa" or "1.02 - Bancos" instead.
    EXPECT_EQ(conta, "2.01 - Fornecedores");
    LiberaForm(l);
}
