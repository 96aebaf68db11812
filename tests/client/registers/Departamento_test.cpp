// The department register end to end: list and edit screens driven as the
// user would, against the real server on 127.0.0.1.
#include "client/framework/uDBGridModelo.h"
#include "client/registers/uDmDepartamento.h"
#include "client/registers/uForEditDepartamento.h"
#include "client/registers/uForListDepartamento.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uTrataErros.h"
#include "tests/client/framework/DialogosTeste.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace trandor;
using namespace trandor::client;

namespace {

class DepartamentoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostServidor = "127.0.0.1";
        PortaServidor = std::to_string(srv.porta());
        URLServidor = MontaURLServidor(HostServidor, PortaServidor);
        RestUsuario = srv.opcoes().usuario;
        RestSenha = srv.opcoes().senha;
        // The client's home for this test: the grid layouts go to its "Report/View".
        homeAntes = ExeDiretorio;
        InicializaDiretorios(pasta.path());
    }
    void TearDown() override
    {
        LiberaForm(fForListDepartamento);
        delete fDmDepartamento;
        fDmDepartamento = nullptr;
        if (!homeAntes.empty()) InicializaDiretorios(homeAntes);
    }
    platform::dataset::Dataset& lista() { return *DmDepartamento().FDMemTableDados; }
    std::vector<std::string> descricoes()
    {
        std::vector<std::string> r;
        auto& t = lista();
        for (t.first(); !t.eof(); t.next()) r.push_back(t.fieldByName("DESCRICAO").asString());
        return r;
    }

    trandor::test::ServidorTeste srv;
    trandor::test::TempDir pasta{"trandor-registers-home"};
    std::filesystem::path homeAntes;
    trandor::client::test::DialogosTeste dialogos;
};

// Drives the edit screen while it is "modal": one step per call.
void naEdicao(trandor::client::test::DialogosTeste& d, std::function<void(TfForEditDepartamento&)> passo)
{
    d.aoExibir = [passo](QDialog& f) {
        auto* e = qobject_cast<TfForEditDepartamento*>(&f);
        ASSERT_NE(e, nullptr);
        passo(*e);
    };
}

} // namespace

TEST_F(DepartamentoTeste, IncluirValidarGravarEditarEExcluir)
{
    dialogos.respostas = {mrNo};   // no system-supplied departments
    CriaForm(fForListDepartamento);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto,
              "Não há registros cadastrados. Deseja carregar registros disponibilizados pelo sistema?");
    EXPECT_TRUE(lista().isEmpty());
    fForListDepartamento->show();
    EXPECT_EQ(fForListDepartamento->windowTitle(), "Listagem de Departamentos");

    // Include: the empty record came with its columns and no error; an empty
    // or blank description is refused with the focus on its editor, then saved.
    dialogos.caixas.clear();
    int codigoProposto = -1;
    naEdicao(dialogos, [&](TfForEditDepartamento& e) {
        EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.ultimaCaixa();
        EXPECT_TRUE(dialogos.erros.empty());
        auto& registro = *DmDepartamento().FDMemTableDepartamento;
        EXPECT_EQ(DmDepartamento().DbState, dbsIncluindo);
        EXPECT_EQ(registro.recordCount(), 1);
        ASSERT_NE(registro.findField("DESCRICAO"), nullptr);
        EXPECT_EQ(registro.fieldByName("DEPARTAMENTO_ID").asInteger(), 0);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Departamentos");
        codigoProposto = e.EdCodInterno->value();
        for (auto [texto, mensagem] : {std::pair{"", "Departamento Está vazio."},
                                       std::pair{"   ", "Departamento Contém somente espaços."}}) {
            e.EdDescricao->setText(texto);
            e.EdCodInterno->setFocus();
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), mensagem);
            EXPECT_EQ(e.focusWidget(), e.EdDescricao) << mensagem;
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(DmDepartamento().DbState, dbsIncluindo);
        }
        e.EdDescricao->setText("Logística");
        e.nbiGravar->Click();
        EXPECT_FALSE(e.isVisible());
    });
    fForListDepartamento->Incluir();
    EXPECT_EQ(codigoProposto, 1);
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    ASSERT_EQ(descricoes(), (std::vector<std::string>{"Logística"}));
    EXPECT_EQ(lista().fieldByName("ID_INTERNO").asInteger(), 1);
    int id = static_cast<int>(lista().fieldByName("DEPARTAMENTO_ID").asInteger());
    EXPECT_GT(id, 0);
    EXPECT_EQ(DmDepartamento().DbState, dbsNenhum);

    // A second one with code 0 is refused; leaving drops it and sends nothing.
    naEdicao(dialogos, [&](TfForEditDepartamento& e) {
        EXPECT_EQ(e.EdCodInterno->value(), 2);
        e.EdCodInterno->setValue(0);
        e.EdDescricao->setText("Compras");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Número inválido ou não informado.");
        EXPECT_EQ(e.focusWidget(), e.EdCodInterno);
        e.nbiSair->Click();
    });
    fForListDepartamento->Incluir();
    EXPECT_EQ(descricoes(), (std::vector<std::string>{"Logística"}));
    EXPECT_EQ(DmDepartamento().DbState, dbsNenhum);

    // Edit the current row.
    naEdicao(dialogos, [&](TfForEditDepartamento& e) {
        EXPECT_EQ(e.EdDescricao->text().toStdString(), "Logística");
        EXPECT_EQ(e.EdCodInterno->value(), 1);
        e.EdDescricao->setText("Logística e Frota");
        e.nbiGravar->Click();
    });
    fForListDepartamento->Editar();
    EXPECT_EQ(descricoes(), (std::vector<std::string>{"Logística e Frota"}));
    EXPECT_EQ(static_cast<int>(lista().fieldByName("DEPARTAMENTO_ID").asInteger()), id);

    // Delete the selected row after the confirmation.
    fForListDepartamento->fFrDbGrid->GridDBView->selecionaLinha(0);
    dialogos.respostas = {mrYes};
    fForListDepartamento->Deletar();
    EXPECT_EQ(dialogos.caixas.back().texto, "Deseja realmente excluir o(s) registro(s) selecionado(s)?");
    EXPECT_TRUE(lista().isEmpty());
    auto r = srv.get("/datasnap/rest/TfSMDepartamento/Departamento");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body.find("Frota"), std::string::npos);
    EXPECT_TRUE(dialogos.erros.empty());

    // Leaving the list stores its grid layout under the client's home.
    fForListDepartamento->nbiSair->Click();
    const auto layout = pasta.path() / "Report" / "View" / "DEPARTAMENTO_View.ini";
    ASSERT_TRUE(std::filesystem::exists(layout));
    EXPECT_NE(trandor::test::readFile(layout).find("DESCRICAO"), std::string::npos);
}

TEST_F(DepartamentoTeste, ListaVaziaOfereceOsDepartamentosDoSistemaEPicker)
{
    dialogos.respostas = {mrYes};
    CriaForm(fForListDepartamento);
    EXPECT_EQ(lista().recordCount(), 15);
    fForListDepartamento->HabilitaCheckSelecao = true;
    fForListDepartamento->nbiSelec->show();
    fForListDepartamento->show();
    fForListDepartamento->fFrDbGrid->GridDBView->selecionaLinha(2);
    int esperado = static_cast<int>(lista().fieldByName("DEPARTAMENTO_ID").asInteger());
    fForListDepartamento->nbiSelec->Click();
    EXPECT_EQ(fForListDepartamento->Acao, acaoSelec);
    EXPECT_EQ(fForListDepartamento->IdSelecionado, esperado);
}

// The start-up owns the modules it makes: once it frees them, the department
// module is made anew on the next use instead of being read after its end.
TEST(DepartamentoModulo, LiberadoPelaPartidaEhRefeitoNoProximoUso)
{
    RegistraDataModule("TfDmDepartamento", [] { return &DmDepartamento(); });
    CriaDataModules();
    EXPECT_NE(fDmDepartamento, nullptr);
    LiberaDataModules();
    RegistraDataModule("TfDmDepartamento", {});
    EXPECT_EQ(fDmDepartamento, nullptr);
    TfDmDepartamento* novo = &DmDepartamento();
    EXPECT_EQ(fDmDepartamento, novo);
    delete fDmDepartamento;
    EXPECT_EQ(fDmDepartamento, nullptr);
}
