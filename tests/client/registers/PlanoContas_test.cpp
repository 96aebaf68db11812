// The chart of accounts and account groups against the real server: the
// system-supplied rows offered on an empty chart, the proposal of a new
// account from the account chosen in the list (structural code, analytic
// box, reduced code), the levels written on save, the rules, the bold
// synthetic rows, and the group's mask built from its levels.
#include "tests/client/registers/CadastroTeste.h"

#include "client/registers/uDBGridCadastro.h"
#include "client/shell/uTrataErros.h"

#include <QLabel>
#include <QTableView>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

class PlanoContas : public CadastroTeste {
protected:
    // The company id goes into the path of the server calls in chama, so a failed creation stops
    // here and the test body does not run.
    void SetUp() override
    {
        CadastroTeste::SetUp();
        EmpresaId = criaEmpresa();
        ASSERT_GT(EmpresaId, 0);
    }
    // Asks the server directly for the value the form should propose. An id of 0 leaves the last
    // path part out, as for RetornaProximoNumeroReduzido, which is asked for the company alone.
    std::string chama(const std::string& metodo, int id)
    {
        auto r = srv.get("/datasnap/rest/TfSMPlano_Contas/" + metodo + "/" + std::to_string(EmpresaId) +
                         (id > 0 ? "/" + std::to_string(id) : ""));
        auto j = nlohmann::json::parse(r->body);
        // Unwraps {"result":["1.2.03"]} to "1.2.03"; a bare value is taken as it is. A number is
        // turned into text, so {"result":[7]} gives "7".
        if (j.is_object() && j.contains("result")) j = j["result"][0];
        return j.is_string() ? j.get<std::string>() : std::to_string(j.get<int64_t>());
    }
};

} // namespace

TEST_F(PlanoContas, PropostaDeContaNiveisRegrasENegrito)
{
    const auto& decl = DeclCadastro("Plano_Contas");
    // The answer is queued before the list is built because its constructor already asks the
    // question. Yes brings in the system-supplied accounts that the rest of the test works on.
    dialogos.respostas = {mrYes};
    auto* l = new TfForListCadastro(decl);
    ASSERT_FALSE(dialogos.caixas.empty());
    EXPECT_EQ(dialogos.caixas[0].texto,
              "Não há registros de Planos de Contas cadastrados.\r\nDeseja carregar registros disponibilizados pelo "
              "sistema?");
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Plano de Contas");
    auto& t = DmCadastro(decl).Lista();
    ASSERT_GT(t.recordCount(), 3);

    // Synthetic accounts are bold, analytic ones are not.
    auto* tabela = l->fFrDbGrid->GridDBView->tabela();
    int sintetica = -1, analitica = -1;
    // Keeps the last row of each kind. recNo counts from 1 and the table model's rows from 0,
    // hence the - 1; setRecNo below adds it back.
    for (t.first(); !t.eof(); t.next()) {
        const bool sim = t.fieldByName("ANALITICA_TXT").asString() == "Sim";
        (sim ? analitica : sintetica) = t.recNo() - 1;
    }
    ASSERT_GE(sintetica, 0);
    ASSERT_GE(analitica, 0);
    auto* delegate = dynamic_cast<TNegritoDelegate*>(tabela->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    auto negrito = [&](int linha) { return delegate->Negrito(tabela->model()->index(linha, 1)); };
    EXPECT_TRUE(negrito(sintetica));
    EXPECT_FALSE(negrito(analitica));
    GravaTela(*l, "plano_contas_lista");

    // A new account next to an analytic account: the server's proposal, analytic, with the next reduced code.
    t.setRecNo(analitica + 1);
    // The server is asked before the form opens, for the account the cursor stands on, so that its
    // answers can be compared with what the form then proposes.
    const int modelo = static_cast<int>(t.fieldByName("PLANO_CONTAS_ID").asInteger());
    const std::string proposta = chama("RetornaProximaConta", modelo);
    const std::string reduzido = chama("RetornaProximoNumeroReduzido", 0);
    ASSERT_FALSE(proposta.empty());
    // The form's editor gives the structural code without its dots, so a proposal of "1.2.03" is
    // compared as "1203".
    std::string digitos;
    for (char c : proposta)
        if (isdigit(static_cast<unsigned char>(c))) digitos += c;
    dialogos.caixas.clear();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Plano de Contas");
        EXPECT_EQ(Le(e.Editor("Ed_Estrutural")), digitos);
        EXPECT_EQ(Le(e.Editor("Cb_ContaAnalitica")), "S");
        EXPECT_TRUE(e.Editor("Ed_Reduzido")->isEnabled());
        EXPECT_EQ(Le(e.Editor("Ed_Reduzido")), reduzido);
        EXPECT_GT(std::stoi(Le(e.Editor("Fr_GrupoContas"))), 0);
        // rules: the reduced code of an analytic account, the description
        Preenche(e.Editor("Ed_Reduzido"), "");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Reduzido Está vazio.");
        EXPECT_EQ(Foco(e), "Ed_Reduzido");
        // The reduced code is put back so that the next refusal comes from the empty description
        // and not from this field again.
        Preenche(e.Editor("Ed_Reduzido"), reduzido);
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Descrição da Conta Está vazio.");
        Preenche(e.Editor("Ed_Descricao"), "Conta Nova");
        GravaTela(e, "plano_contas_edicao");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    // ESTRUTURAM holds the code with its dots, so the proposal serves as the key unchanged. The
    // search also moves the cursor to the new account, whose fields are read next and which Editar
    // then opens.
    ASSERT_TRUE(t.locate({"ESTRUTURAM"}, {proposta}));
    EXPECT_EQ(t.fieldByName("DESCRICAO").asString(), "Conta Nova");
    EXPECT_EQ(t.fieldByName("REDUZIDO").asString(), reduzido);
    // the levels: the first a number, the next ones texts with their zeros, empty beyond the last
    std::vector<std::string> partes;
    // Cuts the code at its dots: "1.2.03" puts "1" and "2" into partes and leaves "03" in resto,
    // which has no dot left and is added after the loop.
    std::string resto = proposta;
    for (size_t p; (p = resto.find('.')) != std::string::npos; resto = resto.substr(p + 1))
        partes.push_back(resto.substr(0, p));
    partes.push_back(resto);
    EXPECT_EQ(t.fieldByName("NIVEL1").asInteger(), std::stoi(partes[0]));
    // k = 1 is NIVEL2 and k = 9 is NIVEL10. For "1.2.03", NIVEL3 must be "03" and NIVEL4 to
    // NIVEL10 must be empty.
    for (size_t k = 1; k < 10; ++k)
        EXPECT_EQ(t.fieldByName("NIVEL" + std::to_string(k + 1)).asString(), k < partes.size() ? partes[k] : "")
            << k;

    // Edit the new account and delete it.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(Le(e.Editor("Ed_Descricao")), "Conta Nova");
        EXPECT_TRUE(e.Editor("Ed_Reduzido")->isEnabled());
        Preenche(e.Editor("Ed_Descricao"), "Conta Renomeada");
        e.nbiGravar->Click();
    };
    l->Editar();
    // The account is searched for again after the save, so that the deletion below hits this one
    // and not another row.
    ASSERT_TRUE(t.locate({"ESTRUTURAM"}, {proposta}));
    EXPECT_EQ(t.fieldByName("DESCRICAO").asString(), "Conta Renomeada");
    dialogos.respostas = {mrYes};
    l->Deletar();
    EXPECT_FALSE(t.locate({"ESTRUTURAM"}, {proposta}));

    // Next to a synthetic account the proposal ends in 0: not analytic, no reduced code.
    ASSERT_TRUE(t.locate({"ANALITICA_TXT"}, {std::string("Não")}));
    const std::string propostaSintetica = chama("RetornaProximaConta", static_cast<int>(t.fieldByName("PLANO_CONTAS_ID").asInteger()));
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        // The last character decides: "1.3.0" expects N and a disabled reduced code, while "1.3.1"
        // would expect S and an enabled one.
        const bool analiticaEsperada = !propostaSintetica.empty() && propostaSintetica.back() >= '1';
        EXPECT_EQ(Le(e.Editor("Cb_ContaAnalitica")), analiticaEsperada ? "S" : "N") << propostaSintetica;
        EXPECT_EQ(e.Editor("Ed_Reduzido")->isEnabled(), analiticaEsperada);
        // without a group the account is refused first
        e.Ed<TfFrEditCombo>("Fr_GrupoContas")->LimparCampo(false);
        // The description has not been filled in either, so this box shows that the group is
        // checked before it.
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Grupo de Contas não informado.");
        // The refused save leaves the form open, so the handler has to close it.
        e.nbiSair->Click();
    };
    l->Incluir();
    LiberaForm(l);
}

TEST_F(PlanoContas, GrupoMontaAMascaraDosNiveis)
{
    const auto& decl = DeclCadastro("Plano_Grupos");
    // No keeps the table empty, which is why the first group is offered code 1 and the list holds
    // a single record after the save.
    dialogos.respostas = {mrNo};
    auto* l = new TfForListCadastro(decl);
    EXPECT_EQ(dialogos.caixas.at(0).texto,
              "Não há registros de Planos de Grupos cadastrados.\r\nDeseja carregar registros disponibilizados pelo "
              "sistema?");
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Grupo de Contas");
        EXPECT_EQ(e.Ed<QSpinBox>("EdCodInterno")->value(), 1);
        Preenche(e.Editor("Ed_Descricao"), "ATIVO");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Natureza não informado.");
        auto* nat = e.Ed<TfFrComboDataset>("Fr_NaturezaGrupo");
        // The first nature in the frame's own dataset is taken through its value field, so no
        // fixed id is written into the test.
        nat->DataSet->first();
        Preenche(nat, nat->DataSet->fieldByName(nat->CampoValor).asString());
        Preenche(e.Editor("Ed_Nivel_1"), "#");
        Preenche(e.Editor("Ed_Nivel_2"), "##");
        // With levels 1 and 2 filled the save is still refused: a third level is required, and its
        // editor gets the focus.
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Nivel 3 Está vazio.");
        EXPECT_EQ(Foco(e), "Ed_Nivel_3");
        Preenche(e.Editor("Ed_Nivel_3"), "###");
        // The label joins the levels with dots before the group is stored: "#", "##" and "###"
        // give "#.##.###".
        EXPECT_EQ(e.Ed<QLabel>("LbModelo")->text(), "#.##.###");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto& t = DmCadastro(decl).Lista();
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("MASCARA").asString(), "#.##.###");
    // edit: a fourth level joins the mask; then the group is deleted
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.Ed<QLabel>("LbModelo")->text(), "#.##.###");
        Preenche(e.Editor("Ed_Nivel_4"), "####");
        e.nbiGravar->Click();
    };
    l->Editar();
    EXPECT_EQ(t.fieldByName("MASCARA").asString(), "#.##.###.####");
    dialogos.respostas = {mrYes};
    l->Deletar();
    EXPECT_TRUE(t.isEmpty());
    LiberaForm(l);
}
