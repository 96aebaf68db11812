// The labels of every register's edit screen, as built: each box the user
// types into has a label beside it (its buddy), and the label names the
// box's own field, not a neighbour's (the field's caption is the one the
// box's messages start with, so a label that names another field points
// the user at the wrong box).
#include "tests/client/registers/CadastroTeste.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

#include "common/uFuncoes.h"

#include <functional>
#include <map>
#include <set>

using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// The words of a caption, lower case and without accents, the small
// joining words left out.
std::vector<std::string> Palavras(const QString& texto)
{
    static const std::set<std::string> ligacoes = {"de", "do", "da", "dos", "das", "e", "em", "o", "a"};
    const QString simples = QString::fromStdString(trandor::RetiraAcentos(texto.toStdString())).toLower();
    std::vector<std::string> r;
    for (const QString& p : simples.split(QRegularExpression("[^a-z0-9]+"), Qt::SkipEmptyParts)) {
        const std::string w = p.toStdString();
        if (w == "n" || w == "no") r.push_back("numero");   // "N° Agência"
        else if (!ligacoes.count(w)) r.push_back(w);
    }
    return r;
}

// Every word of the label is in the caption (whole, or one an abbreviation
// of the other: "Fabric." and "Fabricação").
bool RotuloNomeia(const QString& rotulo, const QString& caption)
{
    const auto doCampo = Palavras(caption);
    const auto doRotulo = Palavras(rotulo);
    if (doRotulo.empty()) return false;
    for (const auto& p : doRotulo) {
        bool achou = false;
        for (const auto& c : doCampo)
            if (p == c || (p.size() >= 3 && c.rfind(p, 0) == 0) || (c.size() >= 3 && p.rfind(c, 0) == 0))
                achou = true;
        if (!achou) return false;
    }
    return true;
}

// The text the user reads as the box's label: a label whose buddy it is,
// the label just before it in its layout (the left cell of a grid row, the
// item before it in a row of boxes), or the title of a group that holds
// only it.
QString RotuloDe(QWidget* w)
{
    for (auto* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w) return l->text();
    QWidget* pai = w->parentWidget();
    QLayout* layout = pai ? pai->layout() : nullptr;
    std::function<QLayout*(QLayout*)> dono = [&](QLayout* l) -> QLayout* {
        if (!l) return nullptr;
        if (l->indexOf(w) >= 0) return l;
        for (int i = 0; i < l->count(); ++i)
            if (auto* f = dono(l->itemAt(i)->layout())) return f;
        return nullptr;
    };
    layout = dono(layout);
    if (!layout) return {};
    const int i = layout->indexOf(w);
    auto texto = [](QLayoutItem* it) {
        auto* l = it ? qobject_cast<QLabel*>(it->widget()) : nullptr;
        return l ? l->text() : QString();
    };
    if (auto* g = qobject_cast<QGridLayout*>(layout)) {
        int linha, coluna, ls, cs;
        g->getItemPosition(i, &linha, &coluna, &ls, &cs);
        if (coluna > 0 && !texto(g->itemAtPosition(linha, coluna - 1)).isEmpty()) return texto(g->itemAtPosition(linha, coluna - 1));
        if (linha > 0) return texto(g->itemAtPosition(linha - 1, coluna));
        return {};
    }
    if (i > 0 && !qobject_cast<QFormLayout*>(layout)) return texto(layout->itemAt(i - 1));
    auto* form = qobject_cast<QFormLayout*>(layout);
    if (auto* caixa = qobject_cast<QGroupBox*>(pai); caixa && (form ? form->rowCount() == 1 : layout->count() == 1))
        return caixa->title();
    return {};
}

class Rotulos : public CadastroTeste {};

} // namespace

TEST(RotulosDosCampos, NomeiaOProprioCampo)
{
    struct Caso {
        const char* rotulo;
        const char* caption;
        bool nomeia;
    };
    const Caso casos[] = {
        {"Tipo de Proprietário", "Tipo de proprietário", true},
        {"Tipo de Propriedade", "Tipo de proprietário", false},
        {"Tipo de Propriedade", "Tipo de propriedade do veículo", true},
        {"Ano Fabricação", "Ano de Fabricação", true},
        {"Descrição", "Descrição do Veículo", true},
        {"Capacidade/KG", "Capacidade em Kg", true},
        {"", "Nome", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RotuloNomeia(c.rotulo, c.caption), c.nomeia) << c.rotulo << " / " << c.caption;
}

TEST_F(Rotulos, CadaCaixaTemORotuloDoSeuCampo)
{
    EmpresaId = criaEmpresa();
    for (const auto* d : DeclCadastros()) {
        SCOPED_TRACE(d->Stem);
        auto& dm = DmCadastro(*d);
        TfForEditCadastro form(d->Edicao, &dm, dm.FDMemTable.get());
        // The declared editors by their widget, with the caption of their field.
        std::map<const QWidget*, const TCampo*> campos;
        for (const auto& c : d->Edicao.Campos)
            if (QWidget* w = form.Editor(c.controle); w && !c.grupo.isEmpty()) campos.emplace(w, &c);
        std::map<const QWidget*, QString> rotulos;
        for (auto* layout : form.findChildren<QFormLayout*>())
            for (int i = 0; i < layout->rowCount(); ++i) {
                auto* campo = layout->itemAt(i, QFormLayout::FieldRole);
                auto* rotulo = layout->itemAt(i, QFormLayout::LabelRole);
                if (!campo || !campo->widget()) continue;
                auto* l = rotulo ? qobject_cast<QLabel*>(rotulo->widget()) : nullptr;
                if (l) {
                    EXPECT_EQ(l->buddy(), campo->widget()) << l->text().toStdString();
                    rotulos[campo->widget()] = l->text();
                }
            }
        for (const auto& [w, c] : campos) {
            if (c->editor == TEditor::Check || c->editor == TEditor::Rotulo) continue;   // their text is their label
            QString rotulo = rotulos.count(w) ? rotulos[w] : QString();
            if (rotulo.trimmed().isEmpty()) rotulo = RotuloDe(const_cast<QWidget*>(w));
            SCOPED_TRACE(c->controle + " (" + c->caption.toStdString() + ")");
            EXPECT_FALSE(rotulo.trimmed().isEmpty()) << "a box without a label";
            if (rotulo.trimmed().isEmpty() || RotuloNomeia(rotulo, c->caption)) continue;
            // A label that does not name its own field must not name another one of the screen.
            for (const auto& [w2, c2] : campos)
                if (w2 != w)
                    EXPECT_FALSE(RotuloNomeia(rotulo, c2->caption))
                        << "label \"" << rotulo.toStdString() << "\" names " << c2->controle << " ("
                        << c2->caption.toStdString() << ")";
        }
    }
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.erros.front();
}
