// The vehicles register against the real server: its rules in order (the
// plate, the RENAVAM, the classifications, the capacities and the owner of
// an outside-owned vehicle), the owner block switched by the property kind,
// and an include → save → edit → delete round trip.
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uTrataErros.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// The key of a combo frame's first item.
std::string primeiroItem(QWidget* w)
{
    // A widget that is no combo frame, or one without rows, yields "0", the same key the rule
    // cases use for "not informed". The save would then stop on that combo's message instead of
    // the expected one.
    auto* f = qobject_cast<TfFrComboDataset*>(w);
    if (!f || !f->DataSet || f->DataSet->isEmpty()) return "0";
    // This moves the cursor of the frame's own dataset, so the caller has to fill the combo
    // afterwards, as validos does.
    f->DataSet->first();
    return f->DataSet->fieldByName(f->CampoValor).asString();
}

// Starts with a new company and looks up the two property kinds. validos is the baseline which
// each rule case then spoils in one place.
class Veiculos : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        EmpresaId = criaEmpresa();
        ASSERT_GT(EmpresaId, 0);
        // The keys are looked up by their label, so the test does not depend on the numbers the
        // server gave them.
        terceiro = DmItemsCombo().LoadRotulo("Terceiro", "VeicAssoc_TipoPropVeic");
        proprio = DmItemsCombo().LoadRotulo("Próprio", "VeicAssoc_TipoPropVeic");
        ASSERT_GT(terceiro, 0);
    }
    // A vehicle that passes every rule (own vehicle).
    void validos(TfForEditCadastro& e)
    {
        Preenche(e.Editor("EdCodInterno"), "1");
        Preenche(e.Editor("memo_DescricaoVeic"), "Cavalo mecânico");
        Preenche(e.Editor("edPlaca"), "ABC1D23");
        Preenche(e.Editor("edRenavam"), "12345678901");
        // These four only need some choice, so the first row will do. FrTipoPropVeic is filled
        // apart because its value switches the owner block.
        for (const char* f : {"FrTipoCarroceria", "FrTipoRodado", "FrTipoVeiculo", "FrTipoProp"})
            Preenche(e.Editor(f), primeiroItem(e.Editor(f)));
        // Choosing the own kind also undoes an outside-owned case that ran before, so the owner
        // rules no longer apply.
        Preenche(e.Editor("FrTipoPropVeic"), std::to_string(proprio > 0 ? proprio : 0));
        Preenche(e.Editor("edTaraKg"), "9000");
        Preenche(e.Editor("edCapacKg"), "30000");
        Preenche(e.Editor("edCapacM3"), "90");
    }
    int terceiro = 0, proprio = 0;
};

} // namespace

TEST_F(Veiculos, RegrasProprietarioEIdaEVolta)
{
    const auto& decl = DeclCadastro("VeiculosAssoc");
    auto* l = new TfForListCadastro(decl);
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Veículos Associados");
    auto& dm = DmCadastro(decl);

    // Set before Incluir, because the hook runs while that call has the edit form open. The checks
    // after Incluir see the result once the form has closed.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Veículos Associados");
        EXPECT_EQ(e.Ed<QSpinBox>("EdCodInterno")->value(), 1);
        EXPECT_FALSE(e.Editor("FrTipoPessoa")->isEnabled());   // the owner block starts disabled
        // Each case holds the changes laid over the valid vehicle, the message expected and the
        // editor that gets the focus; an empty foco skips that check. The CNPJ ending in 82 has a
        // wrong last check digit (81 is right), and "1234567" is one character short of 8.
        struct {
            std::vector<std::pair<std::string, std::string>> valores;
            std::string mensagem, foco;
        } regras[] = {
            {{{"memo_DescricaoVeic", ""}}, "Descrição do Veículo Está vazio.", "memo_DescricaoVeic"},
            {{{"edPlaca", "ABC123"}}, "Placa Campo incompleto.", "edPlaca"},
            {{{"edRenavam", ""}}, "RENAVAM Está vazio.", "edRenavam"},
            {{{"FrTipoCarroceria", "0"}}, "Tipo de carroceria não informado.", ""},
            {{{"FrTipoRodado", "0"}}, "Tipo de rodado não informado.", ""},
            {{{"FrTipoVeiculo", "0"}}, "Tipo do veículo não informado.", ""},
            {{{"edTaraKg", "0"}}, "Tara inválido ou não informado.", "edTaraKg"},
            {{{"edTaraKg", "abc"}}, "Tara inválido ou não informado.", "edTaraKg"},
            {{{"edCapacKg", ""}}, "Capacidade em Kg inválido ou não informado.", "edCapacKg"},
            {{{"edCapacM3", "0"}}, "Capacidade em M3 inválido ou não informado.", "edCapacM3"},
            {{{"FrTipoProp", "0"}}, "Tipo de proprietário não informado.", ""},
            // outside-owned: the owner is required, and an RNTRC of 8 characters
            {{{"FrTipoPropVeic", std::to_string(terceiro)}, {"cbTipoPessoa", "JURÍDICA"}, {"edCNPJ", "11222333000182"}},
             "CNPJ inválido ou não informado.", "edCNPJ"},
            {{{"FrTipoPropVeic", std::to_string(terceiro)}, {"cbTipoPessoa", "JURÍDICA"},
              {"edCNPJ", "11222333000181"}, {"edNome", "Dono"}, {"edPropRNTC", "1234567"}},
             "RNTRC O tamanho mínimo é de 8 caracteres.", "edPropRNTC"},
        };
        for (auto& r : regras) {
            // Everything is made valid again before each case. Otherwise the description emptied
            // by the first case would still stop the second one, and the plate's message would not
            // show.
            validos(e);
            // Applied in the order written: the property kind comes first and enables the owner
            // block before its fields are filled.
            for (auto& [ed, v] : r.valores) Preenche(e.Editor(ed), v);
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), r.mensagem);
            if (!r.foco.empty()) {
                EXPECT_EQ(Foco(e), r.foco) << r.mensagem;
            }
            // A refused save must leave the form open, since the next case works on the same form.
            EXPECT_TRUE(e.isVisible()) << r.mensagem;
        }
        // back to an own vehicle: the owner block is emptied, the chartering term kept
        Preenche(e.Editor("EdTaf"), "TAF1");
        // Still enabled, because the last case chose the outside-owned kind and validos has not
        // run since.
        EXPECT_TRUE(e.Editor("FrTipoPessoa")->isEnabled());
        Preenche(e.Editor("FrTipoPropVeic"), std::to_string(proprio));
        EXPECT_FALSE(e.Editor("FrTipoPessoa")->isEnabled());
        // The last case had typed "Dono" and "1234567"; changing the kind clears them without a
        // save.
        EXPECT_EQ(Le(e.Editor("edNome")), "");
        EXPECT_EQ(Le(e.Editor("edPropRNTC")), "");
        EXPECT_EQ(Le(e.Editor("EdTaf")), "TAF1");
        validos(e);
        // Has to follow validos, which writes ABC1D23 into the same editor.
        Preenche(e.Editor("edPlaca"), "ABC1234");   // the older pattern passes too
        GravaTela(e, "veiculo_edicao");
        e.nbiGravar->Click();
        EXPECT_FALSE(e.isVisible());
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    // One row only: none of the thirteen refused saves wrote a vehicle. The test stops here
    // otherwise, as the next lines read the current row.
    ASSERT_EQ(dm.Lista().recordCount(), 1);
    EXPECT_EQ(dm.Lista().fieldByName("PLACA").asString(), "ABC1234");
    EXPECT_EQ(dm.Lista().fieldByName("DESC_VEICULO").asString(), "ABC1234 - Cavalo mecânico");
    GravaTela(*l, "veiculo_lista");

    // Replaces the hook of the inclusion. The form is now opened on the saved row, so the values
    // must have come back from the server.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(Le(e.Editor("edPlaca")), "ABC1234");
        EXPECT_EQ(Le(e.Editor("edRenavam")), "12345678901");
        Preenche(e.Editor("EdMarca"), "Scania");
        e.nbiGravar->Click();
    };
    l->Editar();
    EXPECT_EQ(dm.Lista().fieldByName("MARCA").asString(), "Scania");

    // The answer is queued before Deletar, which asks its question during the call.
    dialogos.respostas = {mrYes};
    l->Deletar();
    EXPECT_EQ(dialogos.caixas.back().texto, "Deseja realmente excluir este registro?");
    EXPECT_TRUE(dm.Lista().isEmpty());
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    LiberaForm(l);
}
