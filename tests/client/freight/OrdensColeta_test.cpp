// Collection orders against the real server: an order with an invoice line
// entered through its screens (cubage of the line, load summary against the
// vehicle), saved and listed; the deletion that stops at an order already
// on a pickup manifest.
#include "client/freight/uOrdensColeta.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uTrataErros.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/freight/FreteTeste.h"

#include <QAbstractSpinBox>
#include <QLabel>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// The screens run modally, so a test puts its typing and checks in dialogos.aoExibir, which is
// called with each form as it is shown. What was saved is then read back through the list and the
// REST methods.
class OrdensColeta : public FreteTeste {
protected:
    void SetUp() override
    {
        FreteTeste::SetUp();
        // The 950 and the 10 are the capacities that the load summary later shows as 950.00 kg and
        // 10.00 m³. The screens choose this vehicle and driver with 9001.
        motoristaEVeiculo(950, 0, 10);
    }
    void TearDown() override
    {
        // The data module goes before the base teardown, so that its tables do not reach the next
        // test.
        delete DmCadastroExistente("OrdColeta");
        FreteTeste::TearDown();
    }
    // Stands for the user leaving the field, because a value set from code does not by itself emit
    // editingFinished. The widget must be a spin box: the result of the cast is used unchecked.
    static void sai(QWidget* w) { emit qobject_cast<QAbstractSpinBox*>(w)->editingFinished(); }
    static std::string texto(TfForEditCadastro& e, const char* rotulo)
    {
        // A label that is not found gives "<sem LbStatus>" or the like, so the comparison fails
        // with the label's name in the message.
        auto* l = e.findChild<QLabel*>(rotulo);
        return l ? l->text().toStdString() : "<sem " + std::string(rotulo) + ">";
    }
    // Judges the colour by the word "green" in the style sheet. The label must exist on the form.
    static bool verde(TfForEditCadastro& e, const char* rotulo)
    {
        return e.findChild<QLabel*>(rotulo)->styleSheet().contains("green");
    }
    // An order of `numero` with one line of `peso` kg stored straight on the server.
    void criaOrdem(int numero, int remetente, int linkSaida = 0)
    {
        nlohmann::json o = {{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"NUMERO", numero},
                            {"REMETENTE_ID", remetente}, {"DATA_EMISSAO", "10/12/2026"}};
        // The weight is fixed at 100 kg and the invoice number follows from the order: order 2
        // gets invoice 20. The line carries the negative key -1 as a record the server has yet to
        // number.
        o["OrdColeta_Det"].push_back({{"ORDCOLETA_DET_ID", -1}, {"ORDCOLETA_ID", 0}, {"NUMERO_NF", numero * 10},
                                      {"PESO", 100}, {"MT_CUBICOS", 0.2}, {"VOLUMES", 1}});
        // Integer division accepts any 2xx status. A failed ASSERT leaves this helper alone, so
        // the calling test goes on without the order.
        auto r = srv.post("/datasnap/rest/TfSMOrdColeta/OrdColeta", o.dump());
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "sem resposta");
        // 0 leaves the order off any manifest. Otherwise the link is written straight into the
        // table, finding the order by number and company, since its key was not read from the
        // reply.
        if (linkSaida)
            sql("UPDATE ORDCOLETA SET ORDCOLETA_SAIDA_ID = " + std::to_string(linkSaida) +
                " WHERE NUMERO = " + std::to_string(numero) + " AND EMPRESAS_ID = " + std::to_string(EmpresaId));
    }
    std::vector<int> numeros()
    {
        std::vector<int> r;
        for (auto& x : lista("/datasnap/rest/TfSMOrdColeta/OrdColeta/" + std::to_string(EmpresaId)))
            r.push_back(Inteiro(x["NUMERO"]));
        // Sorted so that the comparison does not depend on the order in which the server lists
        // them.
        std::sort(r.begin(), r.end());
        return r;
    }
};

} // namespace

TEST_F(OrdensColeta, OrdemComLinhaCubadaResumoGravadaEListada)
{
    const int rem = criaCliente(1, "Rua A"), dest = criaCliente(2, "Rua B");
    auto* l = new TfForListCadastro(DeclOrdColeta());
    auto& dm = DmCadastro(DeclOrdColeta());
    int telas = 0;
    // This handler is entered twice, one call inside the other: the order's form comes first, and
    // its linhas->Incluir() opens the line's form before the outer call has finished. That is why
    // telas ends at 2.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        ++telas;
        if (e.Decl.CustomName == "ORDCOLETA_DET") {
            EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Ordens de Coleta - Detalhamento");
            // The editor holds the item's key and not its label, so the expected key is looked up
            // from "5 Minutos".
            EXPECT_EQ(Le(e.Editor("FrOC_Tempo_Permanencia")),
                      std::to_string(DmItemsCombo().LoadRotulo("5 Minutos", "OC_Tempo_Permanencia")));
            Preenche(e.Editor("Fr_Destinatario"), std::to_string(dest));
            Preenche(e.Editor("FrPaises"), std::to_string(pais));
            Preenche(e.Editor("FrUnidadesFederais"), std::to_string(uf));
            Preenche(e.Editor("FrCidades"), std::to_string(cidade));
            Preenche(e.Editor("EdNumNF"), "1234");
            // An access key has 44 digits, the last a modulo 11 check digit. With weights 2 to 9
            // repeating from the right, 43 threes add up to 687; 687 mod 11 is 5, and 11 - 5 gives
            // the 6.
            Preenche(e.Editor("EdChaveAcessoNF"), std::string(43, '3') + "6");
            Preenche(e.Editor("EdValorNF"), "1234.56");
            Preenche(e.Editor("Ed_Peso"), "900");
            Preenche(e.Editor("Ed_Volumes"), "3");
            // typed values of m³ and cubic weight give way to the dimensions
            Preenche(e.Editor("Ed_Mt_Cubicos"), "9");
            Preenche(e.Editor("Ed_Comprimento"), "100");
            Preenche(e.Editor("Ed_Largura"), "50");
            Preenche(e.Editor("Ed_Altura"), "40");
            // Leaving the height sets off the calculation: 100 x 50 x 40 cm is 0.20 m³, replacing
            // the typed 9, and the 60 kg of cubic weight correspond to 300 kg per m³.
            sai(e.Editor("Ed_Altura"));
            EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Mt_Cubicos")->value(), 0.20);
            EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Peso_Cubado")->value(), 60.00);
            GravaTela(e, "ordem-coleta-linha");
            e.nbiGravar->Click();
            // Keeps the line's form away from the checks below, which are for the order's form.
            return;
        }
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Ordens de Coleta");
        EXPECT_EQ(Le(e.Editor("EdNumOrdColeta")), "1");   // the company's first order
        // no vehicle, no lines
        EXPECT_EQ(texto(e, "LbCapacKG"), "0.00");
        EXPECT_EQ(texto(e, "LbTotalKG"), "0.00");
        // A load of 0 against a capacity of 0 is within the limits, so reaching the capacity
        // exactly is not an excess.
        EXPECT_EQ(texto(e, "LbStatus"), "Carga dentro dos limites físicos de transporte do veículo");
        Preenche(e.Editor("FrCliente"), std::to_string(rem));
        // Saving with a sender but no line must be refused and leave the form open, as the steps
        // below continue on the same order.
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Detalhamento de Ordens de Coleta Mínimo de 1 registro requerido");
        auto* linhas = dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListOrdColeta_Det"));
        ASSERT_NE(linhas, nullptr);
        linhas->Incluir();
        ASSERT_EQ(dm.Detalhe("OrdColeta_Det")->recordCount(), 1);
        // The line's form was given the recipient's key; the name must have been filled in beside
        // it.
        EXPECT_EQ(dm.Detalhe("OrdColeta_Det")->fieldByName("DESTINATARIO_TXT").asString(), "Cliente 2");
        // 900 kg with no vehicle: out of the limits
        EXPECT_EQ(texto(e, "LbTotalKG"), "900.00");
        EXPECT_EQ(texto(e, "LbTotalM3"), "0.20");
        EXPECT_EQ(texto(e, "LbStatus"), "Carga extrapolando a capacidade física de transporte do véiculo");
        EXPECT_FALSE(verde(e, "LbStatus"));
        // the vehicle's 950 kg and 10 m³ hold it
        Preenche(e.Editor("FrVeiculo"), "9001");
        EXPECT_EQ(texto(e, "LbCapacKG"), "950.00");
        EXPECT_EQ(texto(e, "LbCapacM3"), "10.00");
        EXPECT_EQ(texto(e, "LbStatus"), "Carga dentro dos limites físicos de transporte do veículo");
        EXPECT_TRUE(verde(e, "LbCapacKG"));
        EXPECT_TRUE(verde(e, "LbStatus"));
        Preenche(e.Editor("FrMotorista"), "9001");
        GravaTela(e, "ordem-coleta-edicao");
        e.nbiGravar->Click();
    };
    l->Incluir();
    // Incluir() comes back after both forms have closed, so the count is final here.
    EXPECT_EQ(telas, 2);
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    auto& t = l->Dm().Lista();
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("NUMERO").asInteger(), 1);
    EXPECT_EQ(t.fieldByName("REMETENTE_TXT").asString(), "Cliente 1");
    // The order's totals come from its single line. format2 writes a decimal comma, while the
    // form's labels above use a point.
    EXPECT_EQ(t.fieldByName("PESO_CARREGADO").asCurrency().format2(), "900,00");
    EXPECT_EQ(t.fieldByName("MT_CUBICOS_CARREGADO").asCurrency().format2(), "0,20");
    EXPECT_EQ(t.fieldByName("VINCULADO_RC").asString(), "Não");
    const int id = static_cast<int>(t.fieldByName("ORDCOLETA_ID").asInteger());
    // The answer is an array with the one order asked for, its lines nested under OrdColeta_Det.
    auto det = lista("/datasnap/rest/TfSMOrdColeta/OrdColeta_Detalhes/" + std::to_string(EmpresaId) + "/" +
                     std::to_string(id));
    ASSERT_EQ(det.size(), 1u);
    auto& linha = det[0]["OrdColeta_Det"].at(0);
    // dump() keeps the JSON quotes, which shows that the value travels as text with a decimal
    // comma although it was typed as 1234.56.
    EXPECT_EQ(Campo(linha, "VALOR_NF").dump(), "\"1234,56\"");
    EXPECT_EQ(Inteiro(Campo(linha, "DESTINATARIO_ID")), dest);
    EXPECT_EQ(Inteiro(Campo(linha, "MUNICIPIOS_DESTINO_ID")), cidade);

    // the next order proposes number 2 and opens with the stored line count of none
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(Le(e.Editor("EdNumOrdColeta")), "2");
    };
    l->Incluir();
    l->show();
    GravaTela(*l, "ordem-coleta-lista");
    LiberaForm(l);
}

// The orders are deleted one after another, with no undoing: 1 goes, 2 is refused because of its
// manifest, and 3 stays because the run stops there, though nothing ties it down.
TEST_F(OrdensColeta, ExclusaoParaNaOrdemJaNumRomaneio)
{
    const int rem = criaCliente(1, "Rua A");
    sql("INSERT INTO ORDCOLETA_SAIDA (ORDCOLETA_SAIDA_ID, EMPRESAS_ID, NUMERO) VALUES (9001, " +
        std::to_string(EmpresaId) + ", 1)");
    criaOrdem(1, rem);
    criaOrdem(2, rem, 9001);
    criaOrdem(3, rem);
    auto* l = new TfForListCadastro(DeclOrdColeta());
    l->show();
    ASSERT_EQ(l->Dm().Lista().recordCount(), 3);
    auto* v = l->fFrDbGrid->GridDBView;
    v->setSelecaoMultipla(true);
    // The flag is false for row 0, which starts the selection, and true for rows 1 and 2, which
    // are added to it.
    for (int i = 0; i < 3; ++i) v->selecionaLinha(i, i > 0);
    // One "yes" covers the whole selection, so two boxes are expected in total: the question and
    // then the refusal, at index 1.
    dialogos.respostas = {mrYes};
    l->Deletar();
    ASSERT_EQ(dialogos.caixas.size(), 2u);
    EXPECT_EQ(dialogos.caixas[1].texto,
              "A Ordem de Coleta N°: 2 possui vínculo com algum Romaneio de Coleta\nImpossível excluir registro");
    EXPECT_EQ(numeros(), (std::vector<int>{2, 3}));
    EXPECT_EQ(l->Dm().Lista().recordCount(), 2);   // reloaded
    LiberaForm(l);
}
