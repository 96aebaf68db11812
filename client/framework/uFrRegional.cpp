/*
 * Keeps country, federal unit and city consistent as any of the first two changes. A confirmed
 * country sets or releases the unit and the city, typing in the unit empties the city, and a new
 * unit value lists its cities again. ajustando_ is held while the country handler writes to the
 * other fields, so that their text signals do not undo its work.
 */
#include "client/framework/uFrRegional.h"

#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace trandor::client {

namespace {
// Trims spaces and tabs: two spaces, "EX" and a space give i = 2 and a last position of 3, so 2
// characters are kept. A blank string returns early, since substr from npos would throw.
std::string apara(std::string s)
{
    const auto i = s.find_first_not_of(" \t");
    if (i == std::string::npos) return {};
    return s.substr(i, s.find_last_not_of(" \t") - i + 1);
}
} // namespace

TfFrRegional::TfFrRegional(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* g = new QGridLayout();
    FrPaises = new TfFrEditCombo(this);
    FrPaises->setObjectName("FrPaises");
    FrUnidadesFederais = new TfFrComboDataset(this);
    FrUnidadesFederais->setObjectName("FrUnidadesFederais");
    FrCidades = new TfFrEditCombo(this);
    FrCidades->setObjectName("FrCidades");
    dxLayoutItem2 = new QLabel("UF", this);
    dxLayoutItem3 = new QLabel("Cidades", this);
    auto* legendaPaises = new QLabel("Países", this);
    LegendaAcompanha(legendaPaises, FrPaises);
    g->addWidget(legendaPaises, 0, 0);
    g->addWidget(FrPaises, 0, 1, 1, 3);
    g->addWidget(dxLayoutItem2, 1, 0);
    g->addWidget(FrUnidadesFederais, 1, 1);
    g->addWidget(dxLayoutItem3, 1, 2);
    g->addWidget(FrCidades, 1, 3);
    LayoutControlGroup_Root->addLayout(g);

    // The lists are filled before the signals are connected, so this first load runs none of the
    // handlers.
    FrPaises->Listar_Paises();
    FrUnidadesFederais->Listar_UnidadesFederais();
    FrCidades->Listar_Cidades(0);

    connect(FrPaises, &TfFrEditComboDataset::textoMudou, this,
            [this](const QString&) { ExecutaProtegido([this] { FrPaisesEdComboPropertiesChange(); }); });
    connect(FrPaises, &TfFrEditComboDataset::selecionado, this,
            [this] { ExecutaProtegido([this] { FrPaisesEdComboPropertiesChange(); }); });
    connect(FrUnidadesFederais->cbDataSet, &QComboBox::editTextChanged, this, [this](const QString& t) {
        ExecutaProtegido([this, t] { FrUnidadesFederaiscbDataSetPropertiesChange(t); });
    });
    connect(FrUnidadesFederais, &TfFrComboDataset::valorMudou, this,
            [this] { ExecutaProtegido([this] { FrUnidadesFederaiscbDataSetPropertiesEditValueChanged(); }); });
}

void TfFrRegional::FrPaisesEdComboPropertiesChange()
{
    if (ajustando_) return;
    if (FrPaises->GetValorToInteger() <= 0) return;
    // While the clerk types, the lookup's rows follow the text and its current
    // row is not the country chosen: nothing changes until a country is.
    try {
        // The lookup's current row must carry the value the field holds; a mismatch, or an
        // exception while reading it, counts as no country chosen yet.
        if (FrPaises->ValorField(FrPaises->CampoValor) != FrPaises->GetValor()) return;
    } catch (...) {
        return;
    }
    ajustando_ = true;
    try {
        bool brasil = FrPaises->ValorField("NOME_PAIS") == "BRASIL";
        if (!brasil) {
            // The unit goes before the city: its value handler does not look at ajustando_, so a
            // valorMudou from here would list the cities again and must not come after the city is
            // loaded.
            FrUnidadesFederais->LoadUF("EX");
            FrCidades->LoadNomeMunicipio("EXTERIOR");
        } else if (apara(FrUnidadesFederais->GetValor_Texto()) == "EX") {
            // Back from abroad: the foreign state and city no longer hold. A
            // Brazilian state and its city are still valid and stay.
            FrUnidadesFederais->LimparCampo();
            FrCidades->LimparCampo(false);
        }
        for (QWidget* w : {static_cast<QWidget*>(FrUnidadesFederais), dxLayoutItem2, static_cast<QWidget*>(FrCidades),
                           dxLayoutItem3})
            w->setEnabled(brasil);
        // A widget disabled by its own setEnabled(false) stays off when its parent is enabled
        // again, so the buttons need the true as well as the false.
        for (QToolButton* b : {FrUnidadesFederais->BtProcura, FrUnidadesFederais->BtEdicao, FrCidades->BtProcura,
                               FrCidades->BtEdicao})
            b->setEnabled(brasil);
    } catch (...) {
        // Cleared before rethrowing, or one failed load would leave both handlers returning early
        // from then on.
        ajustando_ = false;
        throw;
    }
    ajustando_ = false;
}

void TfFrRegional::FrUnidadesFederaiscbDataSetPropertiesChange(const QString& texto)
{
    if (ajustando_) return;
    auto* cb = FrUnidadesFederais->cbDataSet;
    if (cb->currentIndex() >= 0 && cb->currentText() == texto) return;   // a choice, not typing
    // The caption search can change the text being typed, so the cursor is noted first. Without a
    // match, the typed text and the cursor are put back, with the combo's signals blocked so that
    // this handler is not entered again.
    int pos = cb->lineEdit() ? cb->lineEdit()->cursorPosition() : 0;
    FrUnidadesFederais->SetIndexByCaption(texto.toStdString());
    if (cb->currentIndex() < 0 && cb->lineEdit()) {
        QSignalBlocker b(cb);
        cb->setEditText(texto);
        cb->lineEdit()->setCursorPosition(pos);
    }
    // The city belonged to the unit that is being replaced.
    FrCidades->EdCombo->clear();
}

void TfFrRegional::FrUnidadesFederaiscbDataSetPropertiesEditValueChanged()
{
    FrCidades->Listar_Cidades(FrUnidadesFederais->GetValorToInteger());
}

} // namespace trandor::client
