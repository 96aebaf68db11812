// The search button of a drop-down frame over a register (the insurers of an
// MDF-e's insurance row): the picker is titled by the register and shows its
// columns by their captions, never the table's field names; a click on a
// row and "Selecionar" choose it.
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"

#include "platform/dataset/JsonCodec.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;
namespace pd = platform::dataset;

namespace {

class PickerDoRegistro : public CadastroTeste {};

// The meta-object gives the class name with its namespaces, such as
// "trandor::client::TfForListSelecao"; the text after the last "::" is kept, and a name without
// one is returned whole.
std::string NomeDaClasse(const QObject& o)
{
    const std::string n = o.metaObject()->className();
    const auto p = n.rfind("::");
    return p == std::string::npos ? n : n.substr(p + 2);
}

// Fills the given dataset with two fixed insurers. The ids 71 and 72 differ from the internal
// codes 1 and 2, so a picker that gave back a row number or the internal code would fail the final
// check for 72.
void seguradoras(pd::Dataset& t)
{
    t.close();
    t.clearFields();
    for (const char* c : {"SEGURADORA_ID", "ID_INTERNO", "CNPJ", "NOME", "FONE", "SITE", "APOLICE"})
        t.addField({c, std::string(c) == "SEGURADORA_ID" || std::string(c) == "ID_INTERNO" ? pd::FieldKind::Integer
                                                                                             : pd::FieldKind::String,
                    60});
    t.open();
    t.appendRow({int64_t{71}, int64_t{1}, std::string("11222333000181"), std::string("Seguradora Alfa"),
                 std::string(""), std::string(""), std::string("AP-1")});
    t.appendRow({int64_t{72}, int64_t{2}, std::string("11444777000161"), std::string("Seguradora Beta"),
                 std::string(""), std::string(""), std::string("AP-2")});
}

} // namespace

TEST_F(PickerDoRegistro, TituloEColunasDoCadastroEUmCliqueEscolhe)
{
    QWidget janela;
    auto* fr = new TfFrComboDataset(&janela);
    fr->Listar_Registro(TListagem_Seguradora, "NOME", "NOME", "SEGURADORA_ID", seguradoras);
    janela.show();
    QApplication::processEvents();
    QString titulo;
    QStringList cabecalhos;
    // Set before the click on the search button, since the handler has to act while the picker is
    // shown. An ASSERT inside it leaves only the lambda: the test goes on and fails at the checks
    // after the click.
    dialogos.aoExibir = [&](QDialog& f) {
        auto* l = dynamic_cast<TfForListPadrao*>(&f);
        ASSERT_NE(l, nullptr);
        titulo = f.windowTitle();
        QTableView* t = l->fFrDbGrid->GridDBView->tabela();
        for (int c = 0; c < t->model()->columnCount(); ++c)
            if (!t->isColumnHidden(c)) cabecalhos << t->model()->headerData(c, Qt::Horizontal).toString();
        // The clerk clicks the second insurer and "Selecionar".
        int linha = -1;
        // The row is found by its displayed text, so the test does not depend on the order of the
        // rows; -1 means not found, and the ASSERT then prevents the click.
        for (int r = 0; r < t->model()->rowCount(); ++r)
            for (int c = 0; c < t->model()->columnCount(); ++c)
                if (t->model()->index(r, c).data().toString() == "Seguradora Beta") linha = r;
        ASSERT_GE(linha, 0);
        // A hidden column has no rectangle on screen, so the click needs the first visible one.
        int coluna = 0;
        while (coluna < t->model()->columnCount() && t->isColumnHidden(coluna)) ++coluna;
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(linha, coluna)).center());
        QApplication::processEvents();
        l->nbiSelec->Click();
    };
    fr->BtProcura->click();
    QApplication::processEvents();
    EXPECT_EQ(titulo.toStdString(), "Listagem de Seguradoras");
    EXPECT_TRUE(cabecalhos.contains("Nome")) << cabecalhos.join(", ").toStdString();
    // The underscore betrays SEGURADORA_ID or ID_INTERNO; NOME has none, and the case-sensitive
    // check for "Nome" above covers it.
    for (const QString& c : cabecalhos)
        EXPECT_FALSE(c.contains('_')) << "a field name as a caption: " << c.toStdString();
    EXPECT_EQ(fr->GetValorToInteger(), 72) << dialogos.ultimaCaixa();
}

// A lookup whose list lacks the record: the clerk registers it from the
// picker (the register's edit screen over the document) and comes back with
// it chosen: the drop-down of an MDF-e's insurance row and the type-ahead
// lookup of a CT-e's insurer alike.
TEST_F(PickerDoRegistro, RegistroQueFaltaECadastradoDoSeletorEVoltaEscolhido)
{
    // Reads the server anew on each call, so an insurer saved in the meantime appears on the next
    // load. An empty or non-array answer becomes "[]", a list without rows.
    auto doServidor = [this](pd::Dataset& t) {
        t.close();
        t.clearFields();
        const auto l = lista("/datasnap/rest/TfSMSeguradora/Seguradora");
        pd::fromJson(t, l.is_array() && !l.empty() ? l.dump() : "[]");
    };
    QWidget janela;
    auto* combo = new TfFrComboDataset(&janela);
    combo->Listar_Registro(TListagem_Seguradora, "NOME", "NOME", "SEGURADORA_ID", doServidor);
    auto* lookup = new TfFrEditCombo(&janela);
    lookup->Listar_Seguradora();
    janela.show();
    QApplication::processEvents();

    int codigo = 0;
    std::vector<std::string> telas;
    // The register's edit screen: a new insurer typed and saved.
    auto cadastra = [&](QDialog& f, const std::string& nome) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        // The increment runs before the CNPJ is chosen: the first insurer gets code 1 and the
        // first CNPJ, the second gets code 2 and the other one, so the two records share neither.
        Preenche(e.findChild<QWidget*>("EdCodInterno"), std::to_string(++codigo));
        Preenche(e.findChild<QWidget*>("edCNPJ"), codigo == 1 ? "33164021000100" : "11444777000161");
        Preenche(e.findChild<QWidget*>("edNome"), nome);
        e.nbiGravar->Click();
    };
    // Builds one handler for both dialogs. Incluir in the picker opens the edit screen, for which
    // the handler runs a second time and takes the first branch. nome is captured by copy because
    // the parameter is gone by the time the handler runs.
    auto seletor = [&](const std::string& nome) {
        return [&, nome](QDialog& f) {
            telas.push_back(NomeDaClasse(f));
            if (dynamic_cast<TfForEditCadastro*>(&f)) {
                cadastra(f, nome);
                return;
            }
            auto* l = dynamic_cast<TfForListPadrao*>(&f);
            ASSERT_NE(l, nullptr);
            EXPECT_TRUE(l->nbiSelec->isVisible());
            ASSERT_TRUE(l->nbiInc->isVisible()) << "o seletor não oferece Incluir";
            // Selecionar is not clicked here: saving the new record must be enough for it to come
            // back chosen.
            l->nbiInc->Click();
        };
    };
    dialogos.aoExibir = seletor("Seguradora do Manifesto");
    // With an empty list at the start, a value above zero can come only from the insurer about to
    // be registered.
    ASSERT_EQ(combo->cbDataSet->count(), 0);
    combo->BtProcura->click();
    QApplication::processEvents();
    EXPECT_EQ(telas, (std::vector<std::string>{"TfForListSelecao", "TfForEditCadastro"})) << dialogos.ultimaCaixa();
    EXPECT_GT(combo->GetValorToInteger(), 0) << dialogos.ultimaCaixa();
    EXPECT_EQ(combo->GetValor_Texto(), "Seguradora do Manifesto");

    telas.clear();
    dialogos.aoExibir = seletor("Seguradora do Conhecimento");
    lookup->BtProcura->click();
    QApplication::processEvents();
    EXPECT_EQ(telas, (std::vector<std::string>{"TfForListCadastro", "TfForEditCadastro"})) << dialogos.ultimaCaixa();
    // The greater id shows that the lookup holds the second insurer and not the one registered
    // from the drop-down.
    EXPECT_GT(lookup->GetValorToInteger(), combo->GetValorToInteger());
    EXPECT_EQ(lookup->EdCombo->text().toStdString(), "Seguradora do Conhecimento");
    EXPECT_EQ(lista("/datasnap/rest/TfSMSeguradora/Seguradora").size(), 2u);
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.erros.front();
}
