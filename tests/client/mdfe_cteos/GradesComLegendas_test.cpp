// The lists of the MDF-e edit screen show captions, not the ids the rows
// hold, against the real server offscreen: the payment list (kind of person,
// CNPJ/CPF, form of payment), its components list and the CIOT list, for a
// row typed on the screen and for one the server delivers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTableView>

#include "client/cte/uLeituraCampos.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "client/framework/uGridDBView.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uForEditMDFe.h"
#include "client/mdfe_cteos/uForEditMDFeDetalhe.h"
#include "tests/client/mdfe_cteos/GradesTeste.h"
#include "tests/client/mdfe_cteos/MDFeFontesTeste.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using Json = nlohmann::ordered_json;
namespace pd = platform::dataset;

namespace {

// Fills in the MDF-e edit screen and its detail editors as a user would, then reads the cells of
// the lists to see captions in place of stored ids. An editor is created for a named detail group
// on the shared data module with its parent screen, put into insert or edit mode, filled in, saved
// and finished. Components are entered under the payment editor, so they are saved before the
// payment itself. The second test skips the typing: it posts a manifest with the same kind of
// payment and opens it from the server.
void Pessoa(TfForEditMDFeDetalhe& e, int tipo, const char* doc, const char* nome = nullptr)
{
    // Controls are looked up by object name and type, so renaming one in the editor means changing
    // the name here too.
    auto* p = e.findChild<TfFrPessoa_J_F*>("FrTipoPessoa");
    // Index 0 is the legal person and 1 the natural person, as the captions checked later show.
    // The same document field takes the CNPJ or the CPF.
    p->cbTipoPessoa->setCurrentIndex(tipo);
    p->edCNPJ->setText(doc);
    // Without a name the field is left untouched, as for the CIOT, which is saved with the
    // document alone.
    if (nome) p->edNome->setText(nome);
}

class GradesMDFe : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        EmpresaId = NovaEmpresaTeste(*srv);
        dm = std::make_unique<TfDmMDFe>();
        // One object fills both source roles of the data module.
        dm->SetFontes(&fontes, &fontes);
    }
    void TearDown() override
    {
        // The screen was built on the raw pointer of dm, so it is destroyed first.
        tela.reset();
        dm.reset();
        ClienteTeste::TearDown();
    }
    void abre(int id)
    {
        tela = std::make_unique<TfForEditMDFe>(dm.get());
        // A positive id opens that manifest, while 0 starts a new one.
        if (id > 0)
            tela->Modificar(id);
        else
            tela->Incluir();
        // Two different methods: Show is the screen's own and show is Qt's, which makes the widget
        // visible. Pending events are then processed before the lists are read.
        tela->Show();
        tela->show();
        QApplication::processEvents();
    }
    // The first message of a save of the editor (empty: saved without one).
    std::string grava(TfForEditMDFeDetalhe& e)
    {
        // Cleared first, so the message returned belongs to this save and not to an earlier one.
        dialogos.mensagens.clear();
        e.Gravar();
        QApplication::processEvents();
        return dialogos.mensagens.empty() ? std::string() : dialogos.mensagens.front().texto;
    }

    // Declared before dm, so it is destroyed after it: the data module is given its address.
    TFontesMDFeTeste fontes;
    std::unique_ptr<TfDmMDFe> dm;
    std::unique_ptr<TfForEditMDFe> tela;
};

} // namespace

// A payment and its component typed on the screen: the lists show the kind
// of person, the CNPJ and the form of payment by caption, the component by
// the caption of its type, before the manifest is ever saved.
TEST_F(GradesMDFe, PagamentoDigitadoMostraLegendas)
{
    abre(0);
    auto pag = CriaEditorMDFe("Pg_Oper_InfPag", *dm, tela.get());
    pag->Incluir();
    pag->Show();
    Pessoa(*pag, 0, "11222333000181", "Transportadora Parceira Ltda");
    pag->findChild<TMaskEdit*>("Ed_CNPJ_Ipef")->setText("00112233000186");
    pag->findChild<TfFrComboDataset*>("FrPg_Oper_Ind_Pag")->SetIndexByCaption("1 - Pagamento à Prazo");

    // The parent is the payment editor, not the manifest screen, because the component belongs to
    // the payment still being typed.
    auto comp = CriaEditorMDFe("Pg_Oper_Comp", *dm, pag.get());
    comp->Incluir();
    comp->findChild<TfFrComboDataset*>("FrPg_Oper_Tipo_Comp")->SetIndexByCaption("01 - Vale Pedágio");
    comp->findChild<QLineEdit*>("Ed_Desc_Componente")->setText("Pedágio da BR-116");
    comp->findChild<TCurrencyEdit*>("Ed_Valor_Componente")->setValue(187.45);
    ASSERT_EQ(grava(*comp), "") << dialogos.resumo();
    comp->Finaliza();
    auto* comps = pag->findChild<TfFrListPadrao*>("Fr_List_Pg_Oper_Comp");
    // Read before the payment is saved, so the component has to reach the list from the data held
    // on the client.
    ASSERT_EQ(Linhas(comps).size(), 1u);
    EXPECT_EQ(Celula(comps, "Tipo").toStdString(), "01 - Vale Pedágio") << Linhas(comps)[0].join(" | ").toStdString();

    ASSERT_EQ(grava(*pag), "") << dialogos.resumo();
    pag->Finaliza();
    auto* lista = tela->Fr_List_Pg_Oper_InfPag;
    ASSERT_EQ(Linhas(lista).size(), 1u);
    const std::string linha = Linhas(lista)[0].join(" | ").toStdString();
    EXPECT_EQ(Celula(lista, "Tipo").toStdString(), "Jurídica") << linha;
    // Digits alone are compared, so the punctuation of a masked document does not matter:
    // 11.222.333/0001-81 becomes 11222333000181.
    EXPECT_EQ(QString(Celula(lista, "CNPJ/CPF")).remove(QRegularExpression("[^0-9]")).toStdString(), "11222333000181")
        << linha;
    EXPECT_EQ(Celula(lista, "Indicador do Pagamento").toStdString(), "1 - Pagamento à Prazo") << linha;

    // A CIOT of a natural person.
    auto ciot = CriaEditorMDFe("CIOT", *dm, tela.get());
    ciot->Incluir();
    // Index 1 with an eleven-digit CPF covers the other person type, which the payment above does
    // not.
    Pessoa(*ciot, 1, "52998224725");
    ciot->findChild<QLineEdit*>("Ed_NumeroCIOT")->setText("412400001234");
    ASSERT_EQ(grava(*ciot), "") << dialogos.resumo();
    ciot->Finaliza();
    auto* ciots = tela->FrListMDFeCIOT;
    ASSERT_EQ(Linhas(ciots).size(), 1u);
    EXPECT_EQ(Celula(ciots, "Tipo").toStdString(), "Fisica") << Linhas(ciots)[0].join(" | ").toStdString();
    EXPECT_EQ(QString(Celula(ciots, "CNPJ/CPF")).remove(QRegularExpression("[^0-9]")).toStdString(), "52998224725");
}

// A payment the server holds: the same captions when the manifest is opened.
TEST_F(GradesMDFe, PagamentoGuardadoMostraLegendas)
{
    // The ids are looked up by field name and caption, so the test depends on no fixed key of the
    // server's combo table.
    const std::string prazo = SqlTeste(*srv, "SELECT FIRST 1 ITEMSCOMBO_ID FROM ITEMSCOMBO WHERE NOMECAMPO = "
                                             "'Pg_Oper_Ind_Pag' AND CAPTION = '1 - Pagamento à Prazo'");
    const std::string pedagio = SqlTeste(*srv, "SELECT FIRST 1 ITEMSCOMBO_ID FROM ITEMSCOMBO WHERE NOMECAMPO = "
                                               "'Pg_Oper_Tp_Comp' AND CAPTION = '01 - Vale Pedágio'");
    // Stops here if the item is missing, because stoi throws on an empty text.
    ASSERT_FALSE(prazo.empty());
    // The component is nested in the payment and the payment in the manifest, each with key 0 as a
    // new record, so one post saves all three levels.
    Json m{{"MANIFESTO_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"SERIE", "1"},
           {"Pg_Oper_InfPag",
            Json::array({{{"PG_OPER_INFPAG_ID", 0}, {"MANIFESTO_ID", 0}, {"EMPRESAS_ID", EmpresaId},
                          {"TIPO_PESSOA", "J"}, {"CNPJ", "11222333000181"}, {"NOME", "Parceira"},
                          {"IND_PAG", std::stoi(prazo)}, {"CNPJ_IPEF", "00112233000186"}, {"VAL_CONTRATO", "900,00"},
                          {"Pg_Oper_Comp", Json::array({{{"PG_OPER_COMP_ID", 0}, {"PG_OPER_INFPAG_ID", 0},
                                                         {"TIPO_COMP", std::stoi(pedagio)}, {"DESC_COMP", "Pedágio"},
                                                         {"VALOR_COMP", "90,00"}}})}}})}};
    auto r = srv->post("/datasnap/rest/TfSMMDFe/MDFe", m.dump());
    ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
    const int id = std::stoi(SqlTeste(*srv, "SELECT MAX(MANIFESTO_ID) FROM MANIFESTO"));
    abre(id);
    auto* lista = tela->Fr_List_Pg_Oper_InfPag;
    ASSERT_EQ(Linhas(lista).size(), 1u) << dialogos.resumo();
    const std::string linha = Linhas(lista)[0].join(" | ").toStdString();
    EXPECT_EQ(Celula(lista, "Tipo").toStdString(), "Jurídica") << linha;
    EXPECT_EQ(Celula(lista, "Indicador do Pagamento").toStdString(), "1 - Pagamento à Prazo") << linha;
    // The list is searched for a cell equal to the id, not for the id as part of a text, so an
    // amount or a CNPJ that happens to contain the same digits does not fail the check.
    EXPECT_FALSE(Linhas(lista)[0].contains(QString::fromStdString(prazo))) << linha;
    auto pag = CriaEditorMDFe("Pg_Oper_InfPag", *dm, tela.get());
    // The key comes from the current record of the payments dataset, which is the right one
    // because the manifest has a single payment.
    pag->Modificar(static_cast<int>(cte_campos::Int(*dm->FDMemTablePg_Oper_InfPag, "PG_OPER_INFPAG_ID")));
    pag->Show();
    auto* comps = pag->findChild<TfFrListPadrao*>("Fr_List_Pg_Oper_Comp");
    // The nested component has to come back with its payment: the test enters none here.
    ASSERT_EQ(Linhas(comps).size(), 1u);
    EXPECT_EQ(Celula(comps, "Tipo").toStdString(), "01 - Vale Pedágio");
    pag->Finaliza();
}

