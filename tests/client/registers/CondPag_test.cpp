// Payment terms against the real server: instalments generated from the
// quantity (shares adding up to 100.00), a term of three instalments saved
// nested, the instalment rules, and an instalment added while editing saved
// with the term (no second term).
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uTrataErros.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

class CondPag : public CadastroTeste {
protected:
    // The base step must come first, since it sets EmpresaId back to 0. The company is needed
    // because the tests ask the server for the terms by its key.
    void SetUp() override
    {
        CadastroTeste::SetUp();
        EmpresaId = criaEmpresa();
        ASSERT_GT(EmpresaId, 0);
    }
};

// Reads the shares as formatted text, so they compare exactly to the cent. It leaves the cursor
// past the last row, and a caller that reads fields afterwards has to position it again.
std::vector<std::string> percentuais(platform::dataset::Dataset& t)
{
    std::vector<std::string> r;
    for (t.first(); !t.eof(); t.next()) r.push_back(t.fieldByName("PERC_AMORTIZACAO").asCurrency().format2());
    return r;
}

} // namespace

// Shares are rounded to cents and the last one takes the remainder. For 3 that is 33.33 twice,
// 66.66 in all, leaving 33.34. For 6 it is 16.67 five times, 83.35 in all, leaving 16.65, so the
// last share can also be the smaller one.
TEST(GeraParcelas, PartesSomamCemComOResto)
{
    struct {
        int n;
        std::vector<std::string> esperado;
    } casos[] = {{0, {}},
                 {1, {"100,00"}},
                 {3, {"33,33", "33,33", "33,34"}},
                 {6, {"16,67", "16,67", "16,67", "16,67", "16,67", "16,65"}}};
    for (auto& c : casos) {
        platform::dataset::Dataset t;
        t.addField({"CONDPAG_DET_ID", platform::dataset::FieldKind::Integer});
        t.addField({"NUM_PARCELA", platform::dataset::FieldKind::Integer});
        t.addField({"DIAS_INTERVALO", platform::dataset::FieldKind::Integer});
        t.addField({"PERC_AMORTIZACAO", platform::dataset::FieldKind::Money, 0, 2});
        t.addField({"PAGO"});
        // 10 days, a share of 5 and "S" all differ from what is generated, so a leftover row would
        // show. With 0 instalments the row must go as well.
        t.appendRow({int64_t{0}, int64_t{1}, int64_t{10}, Currency::fromInt(5), std::string("S")});   // replaced
        GeraParcelas(t, c.n, "À PRAZO");
        EXPECT_EQ(percentuais(t), c.esperado) << c.n;
        for (t.first(); !t.eof(); t.next()) {
            EXPECT_EQ(t.fieldByName("DIAS_INTERVALO").asInteger(), 30);
            EXPECT_EQ(t.fieldByName("PAGO").asString(), "N");
            // Record numbers start at 1, so the instalments must be numbered from 1 without gaps,
            // in the order of the rows.
            EXPECT_EQ(t.fieldByName("NUM_PARCELA").asInteger(), t.recNo());
        }
    }
}

// Drives two screens through one handler: the term and, nested in it, the instalment editor. The
// instalment rules are tried first on a row that is then dropped, so the saved term holds just the
// generated instalments.
TEST_F(CondPag, TresParcelasGravadasAninhadasERegrasDaParcela)
{
    const auto& decl = DeclCadastro("CondPag");
    auto* l = new TfForListCadastro(decl);
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Condições de Pagamento");
    auto& dm = DmCadastro(decl);
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        // Reached through the Incluir call further down, while the term's screen is still in this
        // same handler. The number is checked before the interval, so it must be filled in for the
        // second message to appear.
        if (e.objectName() == "fForEditCONDPAGDET") {
            EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Condições de Pagamento - Detalhes");
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), "N° Parcela inválido ou não informado.");
            EXPECT_EQ(Foco(e), "Ed_Num_Parcela");
            Preenche(e.Editor("Ed_Num_Parcela"), "1");
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), "Dias Intervalo inválido ou não informado.");
            e.nbiSair->Click();   // leaving a new instalment drops it
            return;
        }
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Condições de Pagamento");
        auto& parcelas = *dm.Detalhe("CondPagDet");
        dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListCondPag_Det"))->Incluir();
        // The instalment abandoned in the nested editor must not remain as an empty row in the
        // term.
        EXPECT_TRUE(parcelas.isEmpty());
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Nome Está vazio.");
        Preenche(e.Editor("edDescricao"), "30/60/90");
        Preenche(e.Editor("cbTipo"), "À PRAZO");
        Preenche(e.Editor("edQtdParcelas"), "3");
        // Generation fills the detail dataset at once, so the shares can be read before anything
        // is saved.
        static_cast<QToolButton*>(e.Editor("BtGeraAmortizacao"))->click();
        EXPECT_EQ(percentuais(parcelas), (std::vector<std::string>{"33,33", "33,33", "33,34"}));
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    ASSERT_EQ(dm.Lista().recordCount(), 1);
    // The combo shows the full words, while the column stores a single letter.
    EXPECT_EQ(dm.Lista().fieldByName("TIPO").asString(), "P");
    EXPECT_EQ(dm.Lista().fieldByName("QUANT_PARC").asInteger(), 3);
    // Asks the server directly: the client's own dataset would show three instalments even if they
    // had not been stored nested.
    auto servidor = lista("/datasnap/rest/TfSMCondPag/CondPag/" + std::to_string(EmpresaId));
    ASSERT_EQ(servidor.size(), 1u);
    ASSERT_EQ(servidor[0]["CondPagDet"].size(), 3u);
    EXPECT_EQ(percentuais(*dm.Detalhe("CondPagDet")), (std::vector<std::string>{"33,33", "33,33", "33,34"}));

    // A fourth instalment added while editing is saved with the term (PUT): still one term.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() == "fForEditCONDPAGDET") {
            Preenche(e.Editor("Ed_Num_Parcela"), "4");
            Preenche(e.Editor("Ed_Dias_Intervalo"), "120");
            e.nbiGravar->Click();
            return;
        }
        dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListCondPag_Det"))->Incluir();
        // The nested editor has already put its row into the detail at this point, before the term
        // is saved. No share is typed for the fourth instalment, so the first three still make up
        // 100.00.
        EXPECT_EQ(dm.Detalhe("CondPagDet")->recordCount(), 4);
        e.nbiGravar->Click();
    };
    l->Editar();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    servidor = lista("/datasnap/rest/TfSMCondPag/CondPag/" + std::to_string(EmpresaId));
    ASSERT_EQ(servidor.size(), 1u);
    EXPECT_EQ(servidor[0]["CondPagDet"].size(), 4u);

    dialogos.respostas = {mrYes};
    l->Deletar();
    EXPECT_TRUE(dm.Lista().isEmpty());
    LiberaForm(l);
}

// "Gerar" on a stored term, then saved: the term holds the three instalments
// the screen shows, not six; an instalment deleted on the screen goes with the
// save, and shares that no longer add up to 100 are refused by the server.
TEST_F(CondPag, GerarDeNovoEExcluirParcelaGravamOQueATelaMostra)
{
    const auto& decl = DeclCadastro("CondPag");
    auto* l = new TfForListCadastro(decl);
    l->show();
    auto& dm = DmCadastro(decl);
    // Sets the quantity, generates and saves, leaving the other editors as they are. On a stored
    // term the name and type therefore come from the loaded row.
    auto gera = [&](TfForEditCadastro& e, const char* qtd) {
        Preenche(e.Editor("edQtdParcelas"), qtd);
        static_cast<QToolButton*>(e.Editor("BtGeraAmortizacao"))->click();
        e.nbiGravar->Click();
    };
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        Preenche(e.Editor("edDescricao"), "Tres vezes");
        Preenche(e.Editor("cbTipo"), "À PRAZO");
        gera(e, "3");
    };
    l->Incluir();
    ASSERT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    // Fetches again on each call, so every check sees what the server holds at that moment. With
    // no term it gives an empty array, and the size checks fail cleanly instead of indexing a
    // missing row.
    auto servidor = [&] {
        auto s = lista("/datasnap/rest/TfSMCondPag/CondPag/" + std::to_string(EmpresaId));
        return s.empty() ? nlohmann::json::array() : s[0]["CondPagDet"];
    };
    ASSERT_EQ(servidor().size(), 3u);

    dialogos.aoExibir = [&](QDialog& f) { gera(dynamic_cast<TfForEditCadastro&>(f), "3"); };
    l->Editar();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_EQ(servidor().size(), 3u);

    // Going from three to two means that a stored instalment has to disappear, and both remaining
    // shares change to 50.
    dialogos.aoExibir = [&](QDialog& f) { gera(dynamic_cast<TfForEditCadastro&>(f), "2"); };
    l->Editar();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto parcelas = servidor();
    // Must stop the test on a wrong size, since the next line reads the first element.
    ASSERT_EQ(parcelas.size(), 2u);
    // JSON numbers compare by value, so 50 and 50.0 both match.
    EXPECT_EQ(Campo(parcelas[0], "PERC_AMORTIZACAO"), 50);

    // One of two deleted on the screen: 50% left, refused, the stored term unchanged.
    dialogos.aoExibir = [&](QDialog& f) {
        // The local lista hides the fixture's method of that name inside this handler. A row must
        // be selected and the answer set before Deletar, which acts on the selection and asks for
        // confirmation.
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        auto* lista = dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListCondPag_Det"));
        lista->fFrDbGrid->GridDBView->tabela()->selectRow(0);
        dialogos.respostas = {mrYes};
        lista->Deletar();
        // The deletion so far affects just the screen's dataset; the server sees it with the save
        // that follows.
        EXPECT_EQ(dm.Detalhe("CondPagDet")->recordCount(), 1);
        e.nbiGravar->Click();
    };
    l->Editar();
    // The refusal need not be the last box shown, so all of them are searched. Boxes from the
    // earlier saves are still in the list, but the text with 50,00% can come only from this one.
    bool recusado = false;
    for (const auto& c : dialogos.caixas)
        recusado = recusado || c.texto.find("A soma dos percentuais de amortização das parcelas deve ser 100,00% "
                                            "(está em 50,00%).") != std::string::npos;
    EXPECT_TRUE(recusado) << dialogos.ultimaCaixa();
    // The refused save must leave both stored instalments in place, including the one deleted on
    // the screen.
    EXPECT_EQ(servidor().size(), 2u);
    LiberaForm(l);
}
