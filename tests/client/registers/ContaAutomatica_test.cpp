// The automatic ledger account of a client (created under the company's
// client group with the next free code, refused when it exists, nothing
// without a group), the chart's parent-code rule, and the delivery or
// principal addresses of a client, against the real server.
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/registers/uPlanoContas.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uTrataErros.h"

#include <QToolButton>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// Drives the client screens and the data module against a company made afresh for each fixture
// test. One path loads the default chart of accounts, points the company at a group in it, and
// lets the edit screen create the account, which is then read back from the reloaded chart. The
// other posts clients with different address mixes and checks which addresses LocalizaEndereco
// picks. Screen work happens inside the dialogos.aoExibir callback, so it must be installed, and
// its answers queued, before the call that opens a dialog.
class ContaAutomatica : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        EmpresaId = criaEmpresa();
        ASSERT_GT(EmpresaId, 0);
        // Reached only with a valid company: a fatal failure in SetUp returns at once and
        // googletest skips the test body, though TearDown still runs.
        EmpresaHabilitaContab = true;
    }
    void TearDown() override
    {
        // Deleting null is harmless, so a test that never used the module passes through too;
        // clearing the pointer keeps the next test from reaching a freed object.
        delete fDmEmpresas;
        fDmEmpresas = nullptr;
        CadastroTeste::TearDown();
    }
    // Sets a column of the working company on the server.
    void empresa(const std::string& coluna, int valor)
    {
        // The whole stored record is fetched and sent back with one column changed, so the other
        // columns keep their values; at(0) throws when the company is not found.
        auto e = lista("/datasnap/rest/TfSMEmpresas/Empresas_Detalhes/" + std::to_string(EmpresaId)).at(0);
        e[coluna] = valor;
        e.erase("Enderecos");
        e.erase("Contatos");
        // Integer division accepts the whole success range: 200 and 204 both give 2. A failure
        // here leaves only this helper, not the calling test.
        ASSERT_EQ(srv.put("/datasnap/rest/TfSMEmpresas/Empresas/1", e.dump())->status / 100, 2);
    }
};

} // namespace

TEST(PlanoContasNiveis, ContaSuperiorZeraOUltimoNivel)
{
    // The last filled level is zeroed at its own width and blank levels are dropped: "005" becomes
    // "000", with no trailing dots for the two empty ones.
    EXPECT_EQ(RetornaConta_Superior({"1", "01", "005", "", ""}), "1.01.000");
    EXPECT_EQ(RetornaConta_Superior({"3", "2", "1", "01", "0001"}), "3.2.1.01.0000");
}

TEST_F(ContaAutomatica, ContaDoClienteSobOGrupoDaEmpresa)
{
    ASSERT_TRUE(RespostaBooleana(TProxyServidor("TfSMPlano_Contas").Chama("CarregaDadosDefault", {std::to_string(EmpresaId)})));
    auto& plano = DmCadastro(DeclCadastro("Plano_Contas"));
    plano.Consultar(0);
    // A reference kept across the later Consultar calls, so each locate or count after them reads
    // the refreshed rows.
    auto& t = plano.Lista();
    // the group: the parent of the system-supplied client accounts
    ASSERT_TRUE(t.locate({"DESCRICAO"}, {std::string("CLIENTE A")}));
    const std::string pai = RetornaConta_Superior(NiveisDaLinha(t));
    ASSERT_TRUE(t.locate({"ESTRUTURAM"}, {pai})) << pai;
    const int grupo = static_cast<int>(t.fieldByName("PLANO_CONTAS_ID").asInteger());
    const auto niveisGrupo = NiveisDaLinha(t);
    // Computed before the screen runs, because the next free code moves on once the account
    // exists.
    const std::string esperada = RetornaConta_Seguinte(niveisGrupo);
    ASSERT_FALSE(esperada.empty());
    empresa("CR_GRUPO_CLIENTES", grupo);

    auto* l = new TfForListCadastro(DeclCadastro("Clientes"));
    int criada = 0;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        Preenche(e.Editor("cbTipoPessoa"), "JURÍDICA");
        Preenche(e.Editor("edCNPJ"), "11444777000161");
        Preenche(e.Editor("edNome"), "Cliente Contábil");
        auto* bt = static_cast<QToolButton*>(e.Editor("BtAdicAutomatico"));
        // A fatal failure inside the lambda ends only the lambda; criada then stays 0 and the
        // check after Incluir stops the test.
        ASSERT_TRUE(bt->isEnabled());
        dialogos.caixas.clear();
        dialogos.respostas = {mrYes};
        bt->click();
        ASSERT_FALSE(dialogos.caixas.empty());
        EXPECT_EQ(dialogos.caixas[0].texto, "Deseja adicionar uma conta contabil de forma automatica?");
        // Exactly one box means the question alone: success is shown by the filled account field,
        // not by a message.
        EXPECT_EQ(dialogos.caixas.size(), 1u) << dialogos.ultimaCaixa();
        criada = std::stoi(Le(e.Editor("FrContaContab")));
        // the second time the account exists under the group
        dialogos.respostas = {mrYes};
        bt->click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Conta Contábil ja cadastrada.");
        EXPECT_EQ(std::stoi(Le(e.Editor("FrContaContab"))), criada);
        e.nbiSair->Click();   // the account stays although the client is not saved
    };
    l->Incluir();
    ASSERT_GT(criada, 0);
    plano.Consultar(0);
    ASSERT_TRUE(t.locate({"PLANO_CONTAS_ID"}, {int64_t{criada}}));
    EXPECT_EQ(t.fieldByName("ESTRUTURAM").asString(), esperada);
    EXPECT_EQ(t.fieldByName("DOC_CLI_FOR").asString(), "11444777000161");
    EXPECT_EQ(t.fieldByName("DESCRICAO").asString(), "Cliente Contábil");
    EXPECT_EQ(t.fieldByName("CONTA_ANALITICA").asString(), "S");
    EXPECT_EQ(t.fieldByName("NATUREZA_CONTA_ID").asInteger(), DmItemsCombo().LoadRotulo("Débito", "MovContab_TipoLan"));
    // Baseline taken after the creation, so it already includes the new account.
    const int contas = t.recordCount();

    // Without a client group in the company nothing is created and nothing is said.
    empresa("CR_GRUPO_CLIENTES", 0);
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        Preenche(e.Editor("edNome"), "Outro");
        dialogos.caixas.clear();
        dialogos.respostas = {mrYes};
        static_cast<QToolButton*>(e.Editor("BtAdicAutomatico"))->click();
        // The single box is the question; answering yes brings no further message.
        EXPECT_EQ(dialogos.caixas.size(), 1u);
        e.nbiSair->Click();
    };
    l->Incluir();
    plano.Consultar(0);
    EXPECT_EQ(t.recordCount(), contas);
    LiberaForm(l);
}

TEST_F(ContaAutomatica, EnderecosDeEntregaOuPrincipalDoCliente)
{
    const int principal = DmItemsCombo().LoadRotulo("Principal", "Tipo_Endereco");
    const int entrega = DmItemsCombo().LoadRotulo("Entrega", "Tipo_Endereco");
    ASSERT_GT(entrega, 0);
    // Returns the key the server assigned, found again by ID_INTERNO, or 0 when absent. It uses
    // EXPECT because fatal assertions need a function returning void.
    auto cria = [&](int codigo, std::vector<std::pair<int, std::string>> enderecos) {
        nlohmann::json c = {{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", codigo},
                            {"TIPO_PESSOA", "F"}, {"NOME", "C" + std::to_string(codigo)}, {"STATUS", "S"}};
        // Gives the new addresses distinct negative keys within one client: -1, -2, -3.
        int k = 0;
        for (auto& [tipo, rua] : enderecos)
            c["Enderecos"].push_back({{"ENDERECO_ID", --k}, {"TIPO_ENDERECO_ID", tipo}, {"STATUS", "S"},
                                      {"LOGRADOURO", rua}, {"NUMERO", "1"}, {"BAIRRO", "B"}, {"PERC_DIF_ENTREGA", 2.5}});
        EXPECT_EQ(srv.post("/datasnap/rest/TfSMClientes/Clientes", c.dump())->status / 100, 2);
        for (auto& x : lista("/datasnap/rest/TfSMClientes/Clientes/" + std::to_string(EmpresaId)))
            if (x["ID_INTERNO"] == codigo) return x["CLIENTES_ID"].get<int>();
        return 0;
    };
    const int comEntregas = cria(1, {{principal, "P"}, {entrega, "E1"}, {entrega, "E2"}});
    const int soPrincipal = cria(2, {{principal, "P2"}});
    // Takes the pointer by const reference, so it accepts both a kept list and a temporary without
    // taking ownership.
    auto ruas = [](const std::unique_ptr<TListaEnderecos>& l) {
        std::vector<std::string> r;
        for (auto& e : *l) r.push_back(e->LOGRADOURO);
        return r;
    };
    auto a = LocalizaEndereco(comEntregas, Tipo_Endereco_Entrega);
    ASSERT_TRUE(a);
    EXPECT_EQ(ruas(a), (std::vector<std::string>{"E1", "E2"}));
    EXPECT_DOUBLE_EQ(a->front()->PERC_DIF_ENTREGA, 2.5);
    EXPECT_EQ(ruas(LocalizaEndereco(comEntregas, Tipo_Endereco_Principal)), (std::vector<std::string>{"P"}));
    // With no delivery address stored, asking for delivery falls back to the principal one.
    EXPECT_EQ(ruas(LocalizaEndereco(soPrincipal, Tipo_Endereco_Entrega)), (std::vector<std::string>{"P2"}));
    // An unknown client yields an empty list rather than null.
    auto nenhum = LocalizaEndereco(99999, Tipo_Endereco_Entrega);
    ASSERT_TRUE(nenhum);
    EXPECT_TRUE(nenhum->empty());
}
