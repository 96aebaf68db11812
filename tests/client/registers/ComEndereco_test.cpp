// Drivers and sellers (single-table registers with addresses), logistics
// units and companies against the real server: the rules in order with
// message and focus, the principal-address rule (none required, one active
// principal at most) and an include → save → edit → delete round trip.
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uTrataErros.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// Serves both the parameterised test and the plain one below, which must not call GetParam and
// loops over its own stems instead.
class ComEndereco : public CadastroComEndereco, public ::testing::WithParamInterface<std::string> {
protected:
    // The address editor handler: an active principal address is typed and saved.
    bool principalAtivo(TfForEditCadastro& e)
    {
        // The handler is called for the register screen and for the address editor opened from it,
        // so the object name tells them apart. True means the address was dealt with and the
        // caller must return at once.
        if (e.objectName() != "fForEditENDERECOS") return false;
        endereco(e, principal, "Sim", "RUA DO TESTE");
        e.nbiGravar->Click();
        return true;
    }
};

} // namespace

// Starts with no rows in the register, so the proposed codes are 1 and then 2. The first row is
// saved with one address and the second with none; the first is then edited and deleted while the
// second stays.
TEST_P(ComEndereco, RegrasEnderecoPrincipalEIdaEVolta)
{
    const auto& decl = DeclCadastro(GetParam());
    auto* l = new TfForListCadastro(decl);
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de " + decl.Titulo);
    auto& dm = DmCadastro(decl);
    // This handler re-enters itself: end->Incluir() below opens the address editor while the
    // register screen is still in its own call. The principalAtivo test has to come first, because
    // the rest looks for editors of the register screen.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (principalAtivo(e)) return;
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de " + decl.Titulo);
        EXPECT_EQ(e.Ed<QSpinBox>("EdCodInterno")->value(), 1);
        // Puts back a set that passes all the rules, so that each round breaks one. Empty phones
        // are part of it: the minimum length applies to a phone that was typed.
        auto validos = [&] {
            Preenche(e.Editor("EdCodInterno"), "1");
            Preenche(e.Editor("edCPF"), "52998224725");
            Preenche(e.Editor("edNome"), "José da Silva");
            Preenche(e.Editor("edFone1"), "");
            Preenche(e.Editor("edFone2"), "");
        };
        // The bad CPF differs from the valid one in its last check digit, 25 to 24. The phones
        // have 3 and 4 characters where 10 are needed.
        struct {
            const char* editor;
            const char* valor;
            const char* mensagem;
        } regras[] = {{"EdCodInterno", "0", "Código inválido ou não informado."},
                      {"edCPF", "52998224724", "CPF inválido ou não informado."},
                      {"edNome", " ", "Nome Contém somente espaços."},
                      {"edFone1", "119", "Telefone 1 O tamanho mínimo é de 10 caracteres."},
                      {"edFone2", "1199", "Telefone 2 O tamanho mínimo é de 10 caracteres."}};
        for (auto& r : regras) {
            validos();
            Preenche(e.Editor(r.editor), r.valor);
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), r.mensagem);
            EXPECT_EQ(Foco(e), r.editor) << r.mensagem;
        }
        validos();
        // two active principal addresses are refused, one is accepted
        auto* end = dynamic_cast<TfFrListDetalhe*>(e.Editor("fFrListEnderecos"));
        // Each call opens the address editor, and principalAtivo saves an active principal address
        // in it. Both are accepted there; the limit of one is checked when the register itself is
        // saved.
        end->Incluir();
        end->Incluir();
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(),
                  "Endereço  principal - Não é permitido\r informar mais que um endereço principal");
        // Taking the last row straight out of the detail dataset leaves one principal address and
        // raises no confirmation box, so the next save can pass.
        auto& t = *dm.Detalhe("Enderecos");
        t.last();
        t.deleteRow();
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    ASSERT_EQ(dm.Lista().recordCount(), 1);
    // The address is stored as a detail, yet the list row shows its street as a column of its own.
    EXPECT_EQ(dm.Lista().fieldByName("E_LOGRADOURO").asString(), "RUA DO TESTE");

    // A second one with the same code or CPF is refused; one without any address saves.
    dialogos.aoExibir = [&](QDialog& f) {
        // No address is added in this round, so the handler meets just the register screen.
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.Ed<QSpinBox>("EdCodInterno")->value(), 2);
        Preenche(e.Editor("EdCodInterno"), "1");
        Preenche(e.Editor("edCPF"), "52998224725");
        Preenche(e.Editor("edNome"), "Outro");
        e.nbiGravar->Click();
        // Code and CPF are both duplicates here, and the code is reported first. Once the code
        // becomes 2 the CPF message appears, and a different valid CPF lets the save through.
        EXPECT_EQ(dialogos.ultimaCaixa(), "Código já cadastrado.");
        Preenche(e.Editor("EdCodInterno"), "2");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "CPF já cadastrado.");
        Preenche(e.Editor("edCPF"), "11144477735");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");

    // Edit the first one.
    ASSERT_TRUE(dm.Lista().locate({"ID_INTERNO"}, {int64_t{1}}));
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(Le(e.Editor("edNome")), "José da Silva");
        // Opening the stored row must bring its single address along with it.
        EXPECT_EQ(dm.Detalhe("Enderecos")->recordCount(), 1);
        Preenche(e.Editor("edNome"), "José da Silva Jr");
        Preenche(e.Editor("edPercComissao"), "2.5");
        e.nbiGravar->Click();
    };
    l->Editar();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    ASSERT_TRUE(dm.Lista().locate({"ID_INTERNO"}, {int64_t{1}}));
    EXPECT_EQ(dm.Lista().fieldByName("NOME").asString(), "José da Silva Jr");
    // The commission was typed as 2.5 and is formatted with two decimals and a comma.
    EXPECT_EQ(dm.Lista().fieldByName("PERC_COMISSAO").asCurrency().format2(), "2,50");

    dialogos.respostas = {mrYes};
    l->Deletar();
    EXPECT_FALSE(dm.Lista().locate({"ID_INTERNO"}, {int64_t{1}}));
    LiberaForm(l);
}

// One body can serve both registers because their screens use the same editor names and the same
// rules.
INSTANTIATE_TEST_SUITE_P(Registros, ComEndereco, ::testing::Values("Motoristas", "Vendedores"),
                         [](const auto& info) { return info.param; });

// Takes three registers in turn through include, edit and delete. Each round removes what it added
// and frees its listing, so the next starts clean.
TEST_F(ComEndereco, UnidadeDeLogisticaEEmpresaIdaEVolta)
{
    for (const char* stem : {"Logistica", "Fornecedores", "Empresas"}) {
        const auto& decl = DeclCadastro(stem);
        const bool empresa = std::string(stem) == "Empresas";
        auto* l = new TfForListCadastro(decl);
        auto& dm = DmCadastro(decl);
        // Not 0 for Empresas, which already holds the company made in SetUp, so the checks compare
        // with this count.
        const int antes = dm.Lista().recordCount();
        dialogos.aoExibir = [&](QDialog& f) {
            auto& e = dynamic_cast<TfForEditCadastro&>(f);
            if (principalAtivo(e)) return;
            EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de " + decl.Titulo);
            // The company screen is given a tax regime where the other two take a person type. Its
            // key is looked up by label, so the test holds no fixed id.
            if (!empresa) Preenche(e.Editor("cbTipoPessoa"), "JURÍDICA");
            else Preenche(e.Editor("Fr_RegimeTributario"),
                          std::to_string(DmItemsCombo().LoadRotulo("Simples Nacional", "Reg_Tributario")));
            // Differs from the CNPJ that criaEmpresa stores, so the new company does not repeat
            // that of the working one.
            Preenche(e.Editor("edCNPJ"), "11444777000161");
            Preenche(e.Editor("edNome"), "Unidade Norte");
            dynamic_cast<TfFrListDetalhe*>(e.Editor("fFrListEnderecos"))->Incluir();
            e.nbiGravar->Click();
        };
        l->Incluir();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso") << stem;
        ASSERT_EQ(dm.Lista().recordCount(), antes + 1) << stem;
        ASSERT_TRUE(dm.Lista().locate({"NOME"}, {std::string("Unidade Norte")}));
        dialogos.aoExibir = [&](QDialog& f) {
            auto& e = dynamic_cast<TfForEditCadastro&>(f);
            EXPECT_EQ(Le(e.Editor("edCNPJ")), "11444777000161");
            Preenche(e.Editor("edNome"), "Unidade Norte II");
            e.nbiGravar->Click();
        };
        l->Editar();
        // Proves that the new name was saved and also leaves the cursor on that row for the
        // deletion.
        ASSERT_TRUE(dm.Lista().locate({"NOME"}, {std::string("Unidade Norte II")})) << stem;
        dialogos.respostas = {mrYes};
        l->Deletar();
        EXPECT_EQ(dm.Lista().recordCount(), antes) << stem;
        EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
        LiberaForm(l);
    }
}
