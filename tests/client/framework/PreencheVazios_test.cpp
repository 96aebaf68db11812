// What a register row picked in an editor brings into the editor's other
// fields: only what the clerk left empty; a value an earlier pick brought is
// replaced by the next pick (or taken back when its row has none), and what
// the clerk typed or chose stays. The same rule for a text field, a register
// lookup and a drop-down of items.
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uPreencheVazios.h"

#include <QLineEdit>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>

using namespace trandor;
using namespace trandor::client;
namespace pd = platform::dataset;

namespace {

// One kind of field: how the clerk types or chooses into it, how a pick
// fills it, and what it holds.
struct Campo {
    const char* nome;
    std::function<void(const std::string&)> digita;
    std::function<void(const std::string&)> preenche;
    std::function<std::string()> valor;
};

void Linhas(pd::Dataset& t, const char* chave, const char* texto,
            std::initializer_list<std::pair<int, const char*>> rows)
{
    t.clearFields();
    t.addField({chave, pd::FieldKind::Integer});
    t.addField({texto, pd::FieldKind::String, 80});
    t.open();
    for (auto& [id, nome] : rows) t.appendRow({int64_t{id}, std::string(nome)});
}

} // namespace

TEST(PreencheVazios, SoOQueOBalconistaDeixouVazio)
{
    QWidget janela;
    auto* texto = new QLineEdit(&janela);
    auto* cidade = new TfFrEditCombo(&janela);
    Linhas(*cidade->DataSet, "MUNICIPIOS_ID", "NOME_MUNICIPIO", {{10, "Campinas"}, {20, "Santos"}, {30, "Sorocaba"}});
    cidade->KeyField = "MUNICIPIOS_ID";
    cidade->ListField = "NOME_MUNICIPIO";
    auto* uf = new TfFrComboDataset(&janela);
    Linhas(*uf->DataSet, "estados_id", "uf", {{35, "SP"}, {33, "RJ"}, {31, "MG"}});
    uf->CampoExibicao = uf->CampoTitulo = "uf";
    uf->CampoValor = "estados_id";
    uf->Listar();

    const Campo campos[] = {
        {"texto", [&](const std::string& v) { texto->setText(QString::fromStdString(v)); },
         [&](const std::string& v) { PreencheSeVazio(texto, v); }, [&] { return texto->text().toStdString(); }},
        {"lookup", [&](const std::string& v) { cidade->SetValor(v); },
         [&](const std::string& v) { PreencheSeVazio(cidade, v); }, [&] { return cidade->GetValor(); }},
        {"itens", [&](const std::string& v) { uf->SetIndexByCaption(v); },
         [&](const std::string& v) { PreencheSeVazioPorCaption(uf, v); }, [&] { return uf->GetValor_Texto(); }},
    };
    // Per kind: three values a register row may bring, and one the clerk types.
    const std::map<std::string, std::array<std::string, 4>> valores = {
        {"texto", {"APL-1", "APL-2", "", "AVB-0001"}},
        {"lookup", {"10", "20", "", "30"}},
        {"itens", {"SP", "RJ", "", "MG"}},
    };
    for (const Campo& c : campos) {
        SCOPED_TRACE(c.nome);
        const auto& [primeiro, segundo, nenhum, doBalconista] = valores.at(c.nome);
        c.digita("");
        c.preenche(primeiro);   // empty: the row's value
        EXPECT_EQ(c.valor(), primeiro);
        c.preenche(segundo);    // what a pick brought gives way to the next pick
        EXPECT_EQ(c.valor(), segundo);
        if (std::string(c.nome) == "texto") {
            c.preenche(nenhum);   // a row without one takes the picked value back
            EXPECT_EQ(c.valor(), "");
        }
        c.digita(doBalconista); // the clerk's own value stays, pick after pick
        for (const auto& v : {primeiro, segundo, nenhum}) {
            c.preenche(v);
            EXPECT_EQ(c.valor(), doBalconista) << v;
        }
        c.digita("");           // emptied by the clerk, it takes a row's value again
        c.preenche(primeiro);
        EXPECT_EQ(c.valor(), primeiro);
    }
}
