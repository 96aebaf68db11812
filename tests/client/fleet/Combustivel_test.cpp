// Fuel and oil changes: the quantity/price/total computation as a table of
// cases, the fuel editor computing, validating and saving one "1/1" payable
// (kept in place when edited), and the oil change's next mark proposed from
// the vehicle's odometer.
#include "tests/client/fleet/FrotaTeste.h"

#include "client/framework/uEditores.h"
#include "client/shell/uClientModule.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {
// The parse result is used without a test, so the text must be a valid amount.
Currency c(const char* s) { return *Currency::parse(s); }
} // namespace

// Each case gives the three values, the field being left and whether the oil rules apply, and then
// the values expected afterwards.
TEST(CalculaValores, QuantidadePrecoETotal)
{
    using C = TCampoCalculo;
    // A missing factor is worked out from the total: 300 / 50 = 6 or 300 / 6 = 50. With both
    // factors, leaving one gives the product: 40 x 25 = 1000, replacing the 1. Leaving the total
    // recomputes only under the oil rules, where 1200 returns to 1000 and 300 / 30 gives 10
    // litres.
    struct Caso {
        const char* nome;
        TValoresCalculo v;
        C saiu;
        bool oleo;
        TValoresCalculo esperado;
    } casos[] = {
        {"litros sem preço: preço do total", {c("50"), c("0"), c("300")}, C::Quantidade, false, {c("50"), c("6"), c("300")}},
        {"litros com preço: total", {c("40"), c("25"), c("1"), }, C::Quantidade, false, {c("40"), c("25"), c("1000")}},
        {"preço sem litros: litros do total", {c("0"), c("6"), c("300")}, C::Unitario, false, {c("50"), c("6"), c("300")}},
        {"total com os dois: nada muda", {c("50"), c("6"), c("999")}, C::Total, false, {c("50"), c("6"), c("999")}},
        {"litros vazios e total: sem divisão por zero", {c("0"), c("0"), c("300")}, C::Quantidade, false, {c("0"), c("0"), c("300")}},
        {"preço vazio e total: sem divisão por zero", {c("0"), c("0"), c("300")}, C::Unitario, false, {c("0"), c("0"), c("300")}},
        {"litros zerados sem total: total zero", {c("0"), c("6"), c("0")}, C::Quantidade, false, {c("0"), c("6"), c("0")}},
        // oil: leaving the total with both or neither factor gives their product
        {"óleo: total digitado volta ao produto", {c("40"), c("25"), c("1200")}, C::Total, true, {c("40"), c("25"), c("1000")}},
        {"óleo: litros do total", {c("0"), c("30"), c("300")}, C::Total, true, {c("10"), c("30"), c("300")}},
        {"óleo: só o total zera", {c("0"), c("0"), c("300")}, C::Total, true, {c("0"), c("0"), c("0")}},
    };
    for (const auto& k : casos) {
        const auto r = CalculaValores(k.v, k.saiu, k.oleo);
        // The three values are compared one by one, so a failure names both the case and the value
        // that differs.
        EXPECT_EQ(r.quant, k.esperado.quant) << k.nome;
        EXPECT_EQ(r.unit, k.esperado.unit) << k.nome;
        EXPECT_EQ(r.total, k.esperado.total) << k.nome;
    }
}

// One fuel record is included, edited, and followed by a refused second one, with the instalment
// and its payable checked on the server in between.
TEST_F(FrotaTeste, CombustivelCalculaValidaEGravaUmaParcelaUmAUm)
{
    auto* l = new TfForListCadastro(DeclFrota("ConsumoComb"));
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Consumo de Combustível");
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Consumo de Combustível");
        EXPECT_EQ(e.Ed<TDateEdit>("Ed_DataAbast")->date(), QDate::currentDate());
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Veiculos não informado.");
        // the vehicle brings its fuel, cost centre and driver
        Preenche(e.Editor("FrVeiculoAssoc"), std::to_string(veiculo));
        // These three ids come from the vehicle's own record; the test typed nothing but the
        // vehicle.
        EXPECT_EQ(Le(e.Editor("FrCombustiveis")), "9001");
        EXPECT_EQ(Le(e.Editor("FrCentro_Custos")), "9001");
        EXPECT_EQ(Le(e.Editor("FrMotoristas")), "9001");
        Preenche(e.Editor("FrFornecedores"), std::to_string(fornecedor));
        Preenche(e.Editor("Ed_KmVerif"), "120000");
        Preenche(e.Editor("Ed_Quant"), "50");
        Preenche(e.Editor("Ed_ValorTotal"), "300");
        // Leaving the field is what sets off the computation: 50 litres and a total of 300 with no
        // price give 6.
        sai(e.Editor("Ed_Quant"));
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_ValorUnit")->value(), 6.0);
        Preenche(e.Editor("Ed_DataVencimento"), "10/01/2027");
        // a payment date enables the account only where the company keeps accounts
        Preenche(e.Editor("Ed_DataPag"), "05/01/2027");
        // A payment date has been typed, yet the account stays disabled, as this company keeps no
        // accounts.
        EXPECT_FALSE(e.Editor("FrConta_Pag")->isEnabled());
        GravaTela(e, "frota_consumo_combustivel");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto rows = registros("ConsumoComb");
    ASSERT_EQ(rows.size(), 1u);
    const int id = Inteiro(Campo(rows[0], "VEIC_CONSUMO_ID"));
    auto det = detalhes("ConsumoComb", id);
    ASSERT_EQ(det["Parcelamentos"].size(), 1u);
    const auto& p = det["Parcelamentos"][0];
    EXPECT_EQ(Campo(p, "PARCELAS"), "1/1");
    EXPECT_EQ(Campo(p, "VALOR"), "300,00");
    // Only the first ten characters, the date itself, are compared, whatever time part may follow.
    EXPECT_EQ(Campo(p, "DATA_VENCIMENTO").get<std::string>().substr(0, 10), "10/01/2027");
    EXPECT_EQ(Campo(p, "DATA_PAGAMENTO").get<std::string>().substr(0, 10), "05/01/2027");
    // Null and 0 both stand for no account, so either is accepted.
    EXPECT_TRUE(Campo(det, "CONTA_PAG_ID").is_null() || Campo(det, "CONTA_PAG_ID") == 0);
    // Kept to show after the edit that the same row was changed and not replaced by a new one.
    const int parcela = Inteiro(Campo(p, "VEIC_PARCELAMENTOS_ID"));
    // Counts the payables reached from this fuel record through its instalments. It is run again
    // after the edit, where a second title would reveal a duplicate.
    const std::string titulos = "SELECT COUNT(*) FROM TITULO T JOIN VEIC_PARCELAMENTOS P ON P.VEIC_PARCELAMENTOS_ID ="
                                " T.VEIC_PARCELAMENTOS_ID WHERE P.VEIC_CONSUMO_ID = " + std::to_string(id);
    EXPECT_EQ(sql(titulos, true), "1");

    // Edited: the one instalment changes in place; clearing the payment date nulls it.
    // (Its payable was paid at once: the payment is undone on the finance screens first,
    // or the amounts would stay as they were paid.)
    ASSERT_TRUE(RespostaBooleana(TProxyServidor("TfSMTitulosPagar")
                                     .Chama("TitulosPagar_BaixaExclusao",
                                            {std::to_string(EmpresaId),
                                             sql("SELECT T.TITULO_ID FROM TITULO T JOIN VEIC_PARCELAMENTOS P ON"
                                                 " P.VEIC_PARCELAMENTOS_ID = T.VEIC_PARCELAMENTOS_ID WHERE"
                                                 " P.VEIC_CONSUMO_ID = " + std::to_string(id),
                                                 true)})));
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(Le(e.Editor("Ed_KmVerif")), "120000");   // the stored reading, not the vehicle's proposal
        Preenche(e.Editor("Ed_ValorTotal"), "320");
        // Clearing the date, not typing an empty text, is what must reach the server as null in
        // both the record and its instalment.
        e.Ed<TDateEdit>("Ed_DataPag")->Limpar();
        e.nbiGravar->Click();
    };
    l->Editar();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    // Read again from the server, since det still holds the answer from before the edit.
    det = detalhes("ConsumoComb", id);
    ASSERT_EQ(det["Parcelamentos"].size(), 1u);
    // An equal id proves that the instalment was updated in place, which keeps its payable linked
    // to it.
    EXPECT_EQ(Inteiro(Campo(det["Parcelamentos"][0], "VEIC_PARCELAMENTOS_ID")), parcela);
    EXPECT_EQ(Campo(det["Parcelamentos"][0], "VALOR"), "320,00");
    EXPECT_TRUE(Campo(det["Parcelamentos"][0], "DATA_PAGAMENTO").is_null());
    EXPECT_TRUE(Campo(det, "DATA_PAG").is_null());
    EXPECT_EQ(sql(titulos, true), "1");

    // A reading below the vehicle's latest is refused; the vehicle proposes its latest.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        Preenche(e.Editor("FrVeiculoAssoc"), std::to_string(veiculo));
        EXPECT_EQ(Le(e.Editor("Ed_KmVerif")), "120000");
        Preenche(e.Editor("FrFornecedores"), std::to_string(fornecedor));
        // One kilometre below the 120000 saved above, the smallest step that must be refused.
        Preenche(e.Editor("Ed_KmVerif"), "119999");
        e.nbiGravar->Click();
        // Searches within the box, so text around the server's sentence does not matter.
        EXPECT_NE(dialogos.ultimaCaixa().find("A quilometragem informada é inferior a lançada anteriormente."),
                  std::string::npos);
        e.nbiSair->Click();
    };
    l->Incluir();
    // Still one record: the refused one was not saved and then the editor was left.
    EXPECT_EQ(registros("ConsumoComb").size(), 1u);
    LiberaForm(l);
}

TEST_F(FrotaTeste, TrocaDeOleoPropoeAProximaTrocaCincoMilKmAdiante)
{
    // The oil editor proposes its reading from the vehicle's latest one, which this fuel record
    // sets to 120000.
    nlohmann::json abast = {{"VEIC_CONSUMO_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"VEICULOSASSOC_ID", veiculo},
                            {"DATA_ABAST", "05/01/2027"}, {"KM_VERIF", 120000}, {"DATA_PAG", nullptr}};
    ASSERT_EQ(srv.post("/datasnap/rest/TfSMConsumoComb/ConsumoComb", abast.dump())->status / 100, 2);
    auto* l = new TfForListCadastro(DeclFrota("TrocaOleo"));
    l->show();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        Preenche(e.Editor("FrVeiculoAssoc"), std::to_string(veiculo));
        EXPECT_EQ(Le(e.Editor("edKmVerific")), "120000");
        // 120000 plus the 5000 km step.
        EXPECT_EQ(Le(e.Editor("edKmProxTroca")), "125000");
        EXPECT_EQ(Le(e.Editor("FrMotoristas")), "9001");
        // litres, unit price, and a typed total that leaving brings back to their product
        Preenche(e.Editor("edQtdLt"), "40");
        Preenche(e.Editor("edValUni"), "25");
        sai(e.Editor("edValUni"));
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("edValTot")->value(), 1000.0);
        // Unlike the fuel editor, a total that disagrees with litres and price does not stand:
        // leaving the field restores 40 x 25 = 1000.
        Preenche(e.Editor("edValTot"), "1200");
        sai(e.Editor("edValTot"));
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("edValTot")->value(), 1000.0);
        Preenche(e.Editor("FrFornecedores"), std::to_string(fornecedor));
        // Overwrites the proposal with zero to show that the mark is required, even though it
        // normally arrives filled.
        Preenche(e.Editor("edKmProxTroca"), "0");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Km Prox. Troca inválido ou não informado.");
        Preenche(e.Editor("edKmProxTroca"), "125000");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto rows = registros("TrocaOleo");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Inteiro(Campo(rows[0], "KM_PROX_TROCA")), 125000);
    auto det = detalhes("TrocaOleo", Inteiro(Campo(rows[0], "VEIC_OLEO_ID")));
    ASSERT_EQ(det["Parcelamentos"].size(), 1u);
    // The instalment takes the recomputed total, not the 1200 typed for a moment.
    EXPECT_EQ(Campo(det["Parcelamentos"][0], "VALOR"), "1000,00");
    LiberaForm(l);
}

// A save the server turns down must neither report success nor lose what the user typed.
TEST_F(FrotaTeste, GravacaoRecusadaPeloServidorEhMostradaComoFalha)
{
    auto* l = new TfForListCadastro(DeclFrota("ConsumoComb"));
    l->show();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        Preenche(e.Editor("FrVeiculoAssoc"), std::to_string(veiculo));
        Preenche(e.Editor("FrFornecedores"), std::to_string(fornecedor));
        Preenche(e.Editor("Ed_Quant"), "10");
        Preenche(e.Editor("Ed_ValorUnit"), "5.5");
        // 10 litres at 5.5 give the 55 that must still be on the screen after the refusal.
        sai(e.Editor("Ed_ValorUnit"));
        // The password is a global used by the requests, so it is changed for this one click only
        // and put back before anything else talks to the server.
        const std::string senha = RestSenha;
        RestSenha = "outra-senha";   // the server refuses the save
        e.nbiGravar->Click();
        RestSenha = senha;
        // refused: reported (the request layer's message), and the editor stays open with what was typed
        EXPECT_TRUE(e.isVisible());
        // The data module must still be including, or a second try at saving could not add the
        // record.
        EXPECT_TRUE(DmFrota("ConsumoComb").DB_Incluindo());
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_ValorTotal")->value(), 55.0);
        dialogos.respostas = {mrNo};   // "Deseja salvar as alterações?": left without saving
        e.nbiSair->Click();
    };
    l->Incluir();
    // Looks through all boxes, because a success message followed by another one would escape a
    // check of the last.
    for (const auto& c : dialogos.caixas) EXPECT_NE(c.texto, "Dado gravado com sucesso");
    EXPECT_TRUE(registros("ConsumoComb").empty());
    LiberaForm(l);
}
