// Tolls: the per-axle computation as a table of cases, and a toll whose
// passage of 12,50 x 3 axles makes a total and a "1/1" payable of 37,50.
#include "tests/client/fleet/FrotaTeste.h"

#include "client/fleet/uPedagio.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrEditCombo.h"

#include <QLineEdit>
#include "client/registers/uFrListDetalhe.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

// The table is run row by row against CalculaEixos, a plain function, so no form or database is
// needed. Each row gives an axle count, a pair of amounts and the field that was left, and both
// amounts of the answer are compared, so a change to the one that should stay also fails.
TEST(CalculaEixos, ValorPorEixoETotal)
{
    // Amounts are written with a decimal comma. The parse result is dereferenced directly, so the
    // text of a new case has to be a number that parses.
    auto c = [](const char* s) { return *Currency::parse(s); };
    struct {
        int eixos;
        TValoresEixo v;
        // Chooses the direction. False works out the total: 3 axles at 12,50 give 37,50 even over
        // a 99. True works out the value per axle: a total of 40 over 4 axles gives 10. A total
        // that already matches its value must not be divided back: 3 × 7,455 is kept as 22,37, and
        // 22,37 / 3 would turn 7,455 into about 7,457.
        bool saiuDoTotal;
        TValoresEixo esperado;
    } casos[] = {
        {3, {c("12,50"), c("99")}, false, {c("12,50"), c("37,50")}},   // also over a total typed before
        {4, {c("0"), c("40")}, true, {c("10"), c("40")}},
        {0, {c("5"), c("40")}, true, {c("5"), c("40")}},               // no axle count: nothing changes
        {0, {c("5"), c("0")}, false, {c("5"), c("0")}},                // no axle count, no total: 0
        {0, {c("5"), c("40")}, false, {c("5"), c("40")}},              // nothing to divide by
        {3, {c("7,455"), c("0")}, false, {c("7,455"), c("22,37")}},    // 22,365 rounded as money is
        {3, {c("7,455"), c("22,37")}, true, {c("7,455"), c("22,37")}}, // the total left as it came: the value stays
        {3, {c("7,455"), c("30")}, true, {c("10"), c("30")}},          // a total typed: the value follows it
        {3, {c("-7,455"), c("0")}, false, {c("-7,455"), c("-22,37")}},
    };
    for (const auto& k : casos) {
        const auto r = CalculaEixos(k.eixos, k.v, k.saiuDoTotal);
        EXPECT_EQ(r.eixo, k.esperado.eixo) << k.eixos;
        EXPECT_EQ(r.total, k.esperado.total) << k.eixos;
    }
}

TEST_F(FrotaTeste, PedagioComPassagemDeTresEixos)
{
    // The address has to exist before the passage form opens, because the form takes its initial
    // country and city from it.
    sql("INSERT INTO ENDERECO (EMPRESAS_ID, TIPO_ENDERECO_ID, STATUS, LOGRADOURO, NUMERO, BAIRRO, CEP, PAISES_ID,"
        " MUNICIPIOS_ID) VALUES (" + std::to_string(EmpresaId) + ", " + std::to_string(principal) +
        ", 'S', 'Rua A', '1', 'Centro', '13000000', " + std::to_string(pais) + ", " + std::to_string(cidade) + ")");
    // The axle combo is filled with the id of the item labelled "3", not with the number 3; the
    // label comes back later as NUM_EIXOS_TXT.
    const int tres = DmItemsCombo().LoadRotulo("3", "VeicAssoc_Num_Eixos");
    ASSERT_GT(tres, 0);
    auto* l = new TfForListCadastro(DeclFrota("Pedagio"));
    l->show();
    auto& dm = DmFrota("Pedagio");
    // One handler serves both dialogs: Incluir() on the passage list, called from the toll's
    // branch, opens the passage form and enters this handler again. The object name tells them
    // apart.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() == "fForEditPEDAGIODET") {
            EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Pedagio - Detalhamento");
            // the company's first address places the passage
            EXPECT_EQ(Le(e.Editor("FrPaises")), std::to_string(pais));
            EXPECT_EQ(Le(e.Editor("FrCidades")), std::to_string(cidade));
            Preenche(e.Editor("FrFornecedores"), std::to_string(fornecedor));
            Preenche(e.Editor("FrPaises"), std::to_string(pais));
            Preenche(e.Editor("FrUnidadesFederais"), std::to_string(uf));
            Preenche(e.Editor("FrCidades"), std::to_string(cidade));
            Preenche(e.Editor("FrNum_Eixos"), std::to_string(tres));
            // A total typed first must give way once the value per axle is left: 3 × 12,50
            // replaces 99 with 37,50.
            Preenche(e.Editor("Ed_Valor_Total"), "99");
            Preenche(e.Editor("Ed_Valor_Eixo"), "12.5");
            sai(e.Editor("Ed_Valor_Eixo"));
            EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Valor_Total")->value(), 37.5);
            Preenche(e.Editor("Ed_PracaPedagio"), "Praça Campinas");
            GravaTela(e, "frota_pedagio_passagem");
            e.nbiGravar->Click();
            return;
        }
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Pedagio");
        // A refused save shows one message and leaves the form open, so the handler goes on
        // filling it: first the vehicle is asked for, then, with vehicle and driver given, the
        // total.
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Veiculos não informado.");
        Preenche(e.Editor("FrVeicAssoc"), std::to_string(veiculo));
        Preenche(e.Editor("FrMotoristas"), "9001");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Valor Total inválido ou não informado.");   // no passage yet
        dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListPedagio_Det"))->Incluir();
        auto& det = *dm.Detalhe("PedagioDet");
        ASSERT_EQ(det.recordCount(), 1);
        // The toll is not saved yet, and the new passage carries -1 as its key.
        EXPECT_EQ(det.fieldByName("PEDAGIO_DET_ID").asInteger(), -1);
        EXPECT_EQ(det.fieldByName("NUM_EIXOS_TXT").asString(), "3");
        // Nothing was typed in the toll's own total; it comes from the passage just added.
        EXPECT_DOUBLE_EQ(e.Ed<TCurrencyEdit>("Ed_Valor_Total")->value(), 37.5);
        Preenche(e.Editor("Ed_DataVencimento"), "20/01/2027");
        GravaTela(e, "frota_pedagio");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    auto rows = registros("Pedagio");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Campo(rows[0], "VALOR_TOTAL"), "37,50");
    auto det = detalhes("Pedagio", Inteiro(Campo(rows[0], "PEDAGIO_ID")));
    ASSERT_EQ(det["PedagioDet"].size(), 1u);
    EXPECT_EQ(Campo(det["PedagioDet"][0], "VALOR_TOTAL"), "37,50");
    ASSERT_EQ(det["Parcelamentos"].size(), 1u);
    EXPECT_EQ(Campo(det["Parcelamentos"][0], "PARCELAS"), "1/1");
    EXPECT_EQ(Campo(det["Parcelamentos"][0], "VALOR"), "37,50");

    // Opened again, the passage shows the state and the city it was saved with.
    std::string ufVista, cidadeVista, cidadeEscrita;
    // This second handler only copies what the passage shows and leaves both forms by nbiSair, so
    // the comparisons are made after Editar() returns.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() == "fForEditPEDAGIODET") {
            ufVista = Le(e.Editor("FrUnidadesFederais"));
            cidadeVista = Le(e.Editor("FrCidades"));
            // Le gives the id of the city, which could be right while the box shows nothing, so
            // the visible text is read too.
            cidadeEscrita = dynamic_cast<TfFrEditCombo*>(e.Editor("FrCidades"))->EdCombo->text().toStdString();
            e.nbiSair->Click();
            return;
        }
        auto* passagens = dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListPedagio_Det"));
        ASSERT_NE(passagens, nullptr);
        passagens->Editar();
        e.nbiSair->Click();
    };
    // The list is placed on the saved toll first, since Editar() is given no key.
    ASSERT_TRUE(dm.Lista().locate({"PEDAGIO_ID"}, {int64_t{Inteiro(Campo(rows[0], "PEDAGIO_ID"))}}));
    l->Editar();
    EXPECT_EQ(ufVista, std::to_string(uf));
    EXPECT_EQ(cidadeVista, std::to_string(cidade));
    EXPECT_FALSE(cidadeEscrita.empty());
    LiberaForm(l);
}
