// A fleet cost whose payable is paid, against the real server: its editor
// keeps the amounts and the due date as they were paid (disabled, with the
// reason above them)
// and the rest editable; a save of the rest goes through and the paid
// payable stays as it was paid.
#include "tests/client/fleet/FrotaTeste.h"

#include "client/framework/uEditores.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"

#include <QLabel>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

TEST_F(FrotaTeste, APaidCostKeepsItsAmountsAndLetsTheRestChange)
{
    auto* l = new TfForListCadastro(DeclFrota("ConsumoComb"));
    l->show();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        Preenche(e.Editor("FrVeiculoAssoc"), std::to_string(veiculo));
        Preenche(e.Editor("FrFornecedores"), std::to_string(fornecedor));
        Preenche(e.Editor("Ed_KmVerif"), "120000");
        Preenche(e.Editor("Ed_Quant"), "300");
        Preenche(e.Editor("Ed_ValorTotal"), "1847.70");
        sai(e.Editor("Ed_Quant"));
        Preenche(e.Editor("Ed_DataVencimento"), "10/01/2027");
        e.nbiGravar->Click();
    };
    l->Incluir();
    ASSERT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    const int id = Inteiro(Campo(registros("ConsumoComb").at(0), "VEIC_CONSUMO_ID"));
    const std::string titulo =
        sql("SELECT T.TITULO_ID FROM TITULO T JOIN VEIC_PARCELAMENTOS P ON P.VEIC_PARCELAMENTOS_ID ="
            " T.VEIC_PARCELAMENTOS_ID WHERE P.VEIC_CONSUMO_ID = " + std::to_string(id),
            true);

    // Not yet paid: every amount may change.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.findChild<QLabel*>("LbValoresPagos"), nullptr);
        EXPECT_TRUE(e.Editor("Ed_ValorTotal")->isEnabled());
        e.nbiSair->Click();
    };
    l->Editar();

    // The payable paid on the finance screens.
    ASSERT_TRUE(RespostaBooleana(TProxyServidor("TfSMTitulosPagar")
                                     .Chama("TitulosPagar_BaixaAutomatica",
                                            {std::to_string(EmpresaId), titulo, std::to_string(Date::today().serial()),
                                             "0", "1847.70"})));
    bool mostrado = false;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        auto* aviso = e.findChild<QLabel*>("LbValoresPagos");
        ASSERT_NE(aviso, nullptr);
        mostrado = aviso->isVisibleTo(&e);
        EXPECT_EQ(aviso->text().toStdString(), kMsgValoresPagos);
        // The amounts and the due date stay as they were paid.
        for (const char* n : {"Ed_Quant", "Ed_ValorUnit", "Ed_ValorTotal", "Ed_DataVencimento"})
            EXPECT_FALSE(e.Editor(n)->isEnabled()) << n;
        for (const char* n : {"Ed_NumDoc", "Ed_KmVerif", "FrFornecedores", "FrMotoristas"})
            EXPECT_TRUE(e.Editor(n)->isEnabled()) << n;
        GravaTela(e, "frota_custo_pago");
        Preenche(e.Editor("Ed_NumDoc"), "4711");
        e.nbiGravar->Click();
    };
    l->Editar();
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto det = detalhes("ConsumoComb", id);
    EXPECT_EQ(Campo(det, "NUM_DOC"), "4711");
    EXPECT_EQ(Campo(det, "VALOR_TOTAL"), "1847,70");
    EXPECT_EQ(sql("SELECT CAST(SUM(M.VALOR) AS VARCHAR(20)) FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID ="
                  " M.TITULO_MOV_ID WHERE TM.TITULO_ID = " + titulo + " AND M.FLAG_BAIXA = 'S'",
                  true),
              "1847.70");

    // The paid cost is not deleted, and the clerk is told why once, in the
    // server's words, with the due date it was paid with.
    l->fFrDbGrid->GridDBView->tabela()->selectAll();
    dialogos.caixas.clear();
    dialogos.erros.clear();
    l->Deletar();
    std::vector<std::string> erros;
    for (const auto& c : dialogos.caixas)
        if (c.tipo == TTipoMensagem::Erro) erros.push_back(c.texto);
    ASSERT_EQ(erros.size(), 1u) << (erros.size() > 1 ? erros[1] : std::string());
    EXPECT_NE(erros[0].find("10/01/2027"), std::string::npos) << erros[0];
    EXPECT_NE(erros[0].find("paga"), std::string::npos) << erros[0];
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    EXPECT_EQ(registros("ConsumoComb").size(), 1u);
    LiberaForm(l);
}
