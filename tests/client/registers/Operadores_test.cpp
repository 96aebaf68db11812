// Operators and price tables against the real server, and the registration
// of the registers with the program: every register command of the main
// window opens its screen, and the shell's own data modules stay the
// start-up's.
#include "tests/client/registers/CadastroTeste.h"

#include "client/registers/uRegistroCadastros.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uDmOperadores.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {
// The tests set dialogos.aoExibir before calling Incluir or Editar, because the edit screen is
// filled and closed by that callback while the call is still running. What follows each call then
// checks the outcome in the list's dataset or on the server.
class Operadores : public CadastroTeste {};
} // namespace

// Takes one operator through creation, rename, password change and deletion. The password is
// checked by logging in, since neither the list nor the edit screen shows it.
TEST_F(Operadores, CriadoEntraComANovaSenhaERenomeadoSemMostrarASenha)
{
    const auto& decl = DeclCadastro("Operadores");
    auto* l = new TfForListCadastro(decl);
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Usuários");
    auto& t = DmCadastro(decl).Lista();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Usuários");
        EXPECT_EQ(e.Ed<QLineEdit>("edSenha")->echoMode(), QLineEdit::Password);
        Preenche(e.Editor("edNome"), "Maria");
        // The login is typed key by key because the typing itself is under test: "maria" has to
        // read back as "MARIA", and the record is later found by that form.
        e.Ed<QLineEdit>("edLogin")->setFocus();
        QTest::keyClicks(e.Editor("edLogin"), "maria");
        EXPECT_EQ(Le(e.Editor("edLogin")), "MARIA");
        Preenche(e.Editor("edSenha"), "segredo-1");
        Preenche(e.Editor("cbLembrarSenha"), "S");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    // locate also moves the cursor, so the field reads below and the later Editar concern this
    // operator. The ASSERT stops the test before another row could be read by mistake.
    ASSERT_TRUE(t.locate({"LOGIN"}, {std::string("MARIA")}));
    EXPECT_EQ(t.fieldByName("lembrar_senha_caption").asString(), "Sim");
    EXPECT_TRUE(t.fieldByName("SENHA").isNull());   // the list never carries the password

    TfSMOperadoresClient op;
    // The right and the wrong password are both tried, as a login that accepted everything would
    // pass the first check alone.
    EXPECT_TRUE(op.Operadores_Login("MARIA", "segredo-1"));
    EXPECT_FALSE(op.Operadores_Login("MARIA", "outra"));

    // Renamed without typing a password: the edit shows none and the stored one is kept.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(Le(e.Editor("edNome")), "Maria");
        EXPECT_EQ(Le(e.Editor("edSenha")), "");
        Preenche(e.Editor("edNome"), "Maria Souza");
        e.nbiGravar->Click();
    };
    l->Editar();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    // The row is looked up by LOGIN because NOME is the value that has just changed.
    ASSERT_TRUE(t.locate({"LOGIN"}, {std::string("MARIA")}));
    EXPECT_EQ(t.fieldByName("NOME").asString(), "Maria Souza");
    EXPECT_TRUE(op.Operadores_Login("MARIA", "segredo-1"));

    // A new password typed in the editor replaces the stored one.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        Preenche(e.Editor("edSenha"), "nova-senha");
        e.nbiGravar->Click();
    };
    l->Editar();
    EXPECT_TRUE(op.Operadores_Login("MARIA", "nova-senha"));
    EXPECT_FALSE(op.Operadores_Login("MARIA", "segredo-1"));
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);

    ASSERT_TRUE(t.locate({"LOGIN"}, {std::string("MARIA")}));
    // The answer is set beforehand because the confirmation is asked inside Deletar.
    dialogos.respostas = {mrYes};
    l->Deletar();
    EXPECT_EQ(dialogos.caixas.back().texto, "Deseja realmente excluir este registro?");
    EXPECT_FALSE(t.locate({"LOGIN"}, {std::string("MARIA")}));
    LiberaForm(l);
}

// Creates a price on the screen, writes PERC_DIF_ACESSO directly on the server, then edits the
// description and checks that both values are there.
TEST_F(Operadores, TabelaDePrecoGuardaOsPercentuaisOcultos)
{
    EmpresaId = criaEmpresa();
    ASSERT_GT(EmpresaId, 0);
    const auto& decl = DeclCadastro("Precos");
    auto* l = new TfForListCadastro(decl);
    auto& t = DmCadastro(decl).Lista();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Preços");
        EXPECT_EQ(e.Ed<QSpinBox>("EdCodInterno")->value(), 1);
        EXPECT_FALSE(e.Editor("Ed_Perc_Dif_Acesso")->isVisible());
        Preenche(e.Editor("Ed_Descricao"), "Lotação");
        // The same open screen is saved three times. Each refusal names one missing field, which
        // is then filled, so the order is checked too: transport category first, cargo type
        // second.
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Categoria do Transporte não informado.");
        // Takes the first row of the combo's own dataset and fills in that row's key, so the test
        // depends on no particular id. The combo needs at least one row for this.
        auto primeiro = [&](const char* nome) {
            auto* c = e.Ed<TfFrComboDataset>(nome);
            c->DataSet->first();
            Preenche(c, c->DataSet->fieldByName(c->CampoValor).asString());
        };
        primeiro("Fr_CTe_Categoria_Transp");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Tipo de Carga não informado.");
        primeiro("Fr_CTe_Tipo_Carregamento");
        Preenche(e.Editor("Ed_Perc_GRIS"), "0.3");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    ASSERT_EQ(t.recordCount(), 1);
    const int id = static_cast<int>(t.fieldByName("PRECOS_ID").asInteger());

    // a surcharge stored by another screen survives an edit in this one
    nlohmann::json corpo = nlohmann::json::parse(srv.get("/datasnap/rest/TfSMPrecos/Precos/" + std::to_string(EmpresaId))->body);
    // Accepts a bare array or one wrapped in "result": {"result":[[row]]} becomes [row], so
    // corpo[0] is the price row in both cases.
    if (corpo.is_object() && corpo.contains("result")) corpo = corpo["result"][0];
    auto linha = corpo[0];
    linha["PERC_DIF_ACESSO"] = 5;
    for (const char* k : {"CATEGORIA_TRANSP_TXT", "TIPO_CARGA_TXT", "NUM_EIXOS_TXT"}) linha.erase(k);
    ASSERT_EQ(srv.put("/datasnap/rest/TfSMPrecos/Precos/" + std::to_string(id), linha.dump())->status / 100, 2);
    // The PUT above went past the screen, so the list is queried again before the edit to pick up
    // the stored 5.
    DmCadastro(decl).Consultar(0);
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        Preenche(e.Editor("Ed_Descricao"), "Lotação 2");
        e.nbiGravar->Click();
    };
    l->Editar();
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("DESCRICAO").asString(), "Lotação 2");
    EXPECT_EQ(t.fieldByName("PERC_DIF_ACESSO").asCurrency().format2(), "5,00");
    dialogos.respostas = {mrYes};
    l->Deletar();
    EXPECT_TRUE(t.isEmpty());
    LiberaForm(l);
}

TEST_F(Operadores, ComandosDaJanelaPrincipalAbremSuasTelas)
{
    EmpresaId = criaEmpresa();
    RegistraCadastros();
    for (const auto* d : DeclCadastros()) {
        ASSERT_FALSE(d->Acao.empty()) << d->Stem;
        // The lookup result is tested before it is called, so a register without a registered
        // command fails here with its action name.
        auto abre = TelaRegistrada(d->Acao);
        ASSERT_TRUE(abre) << d->Acao;
        // Starts empty in each round. A command that opens no dialog leaves it empty and fails the
        // title comparison, instead of passing on the previous register's title.
        std::string titulo;
        dialogos.respostas = {mrNo, mrNo};
        dialogos.aoExibir = [&](QDialog& f) { titulo = f.windowTitle().toStdString(); };
        abre();
        EXPECT_EQ(titulo, "Listagem de " + d->Titulo.toStdString()) << d->Acao;
    }
    EXPECT_TRUE(TelaRegistrada("ActListDepartamento"));
}

TEST(RegistroCadastros, ModulosDoShellFicamComAPartida)
{
    // The declarations are registered before CriaDataModules runs, and the checks below expect
    // both the shell's modules and the declared ones to exist after it.
    RegistraCadastrosDeclarados();
    CriaDataModules();
    ASSERT_NE(fDmEmpresas, nullptr);
    ASSERT_NE(fDmOperadores, nullptr);
    EXPECT_EQ(fDmEmpresas->NomeClasse(), "TfDmEmpresas");
    EXPECT_NE(dynamic_cast<TfDmEmpresas*>(fDmEmpresas), nullptr);
    EXPECT_NE(DmCadastroExistente("Combustivel"), nullptr);   // the declared ones are made at start
    LiberaDataModules();
    // The lookup does not create a module on demand: once the modules are released it returns
    // null.
    EXPECT_EQ(DmCadastroExistente("Combustivel"), nullptr);
}
