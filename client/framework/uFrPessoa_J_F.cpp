/*
 * Edits a company or a person with one document field that serves both CNPJ and CPF. The index of
 * cbTipoPessoa (0 company, 1 person) drives the caption, the mask, the search button and the check
 * run on key presses. An event filter sees those keys before the field does, and also rearranges
 * the first row when the type combo is hidden or shown.
 */
#include "client/framework/uFrPessoa_J_F.h"

#include "client/framework/MascaraEdicao.h"
#include "client/framework/uValidacoesGerais.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace trandor::client {

TfFrPessoa_J_F::TfFrPessoa_J_F(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* g = new QGridLayout();
    cbTipoPessoa = new QComboBox(this);
    cbTipoPessoa->setObjectName("cbTipoPessoa");
    cbTipoPessoa->addItems({"JURÍDICA", "FÍSICA"});
    edCNPJ = new TMaskEdit(this);
    edCNPJ->setObjectName("edCNPJ");
    Lci_edCNPJ = new QLabel("CNPJ", this);
    BtProcuraCNPJ = new QToolButton(this);
    BtProcuraCNPJ->setObjectName("BtProcuraCNPJ");
    BtProcuraCNPJ->setText("…");
    edNome = new QLineEdit(this);
    edNome->setObjectName("edNome");
    edNome->setMaxLength(60);
    edNomeFan = new QLineEdit(this);
    edNomeFan->setObjectName("edNomeFan");
    edNomeFan->setMaxLength(150);
    Lci_cbTipoPessoa = new QLabel("Tipo", this);
    g->addWidget(Lci_cbTipoPessoa, 0, 0);
    g->addWidget(cbTipoPessoa, 0, 1);
    g->addWidget(Lci_edCNPJ, 0, 2);
    g->addWidget(edCNPJ, 0, 3);
    g->addWidget(BtProcuraCNPJ, 0, 4);
    g->addWidget(new QLabel("Nome", this), 1, 0);
    g->addWidget(edNome, 1, 1, 1, 4);
    g->addWidget(new QLabel("Nome Fantasia", this), 2, 0);
    g->addWidget(edNomeFan, 2, 1, 1, 4);
    LayoutControlGroup_Root->addLayout(g);
    grade_ = g;
    edCNPJ->installEventFilter(this);
    cbTipoPessoa->installEventFilter(this);
    LegendaAcompanha(Lci_cbTipoPessoa, cbTipoPessoa);
    connect(cbTipoPessoa, &QComboBox::currentIndexChanged, this, [this] { cbTipoPessoaPropertiesChange(); });
    cbTipoPessoa->setCurrentIndex(0);
    // addItems already made index 0 current before the signal was connected, so setting it again
    // signals nothing; this direct call puts the first mask in place.
    cbTipoPessoaPropertiesChange();
}

// With no type chosen (index -1) the caption goes back to CNPJ, the mask stays as it was and the
// search button is hidden.
void TfFrPessoa_J_F::cbTipoPessoaPropertiesChange()
{
    int p = cbTipoPessoa->currentIndex();
    if (p == 1) {
        Lci_edCNPJ->setText("CPF");
        edCNPJ->SetEditMask(kMascaraCPF);
    } else {
        Lci_edCNPJ->setText("CNPJ");
        if (p == 0) edCNPJ->SetEditMask(kMascaraCNPJ);
    }
    BtProcuraCNPJ->setVisible(p == 0);
}

void TfFrPessoa_J_F::LimparCampos()
{
    // Comes before the clearing, so the CNPJ mask is already back when the document is emptied.
    cbTipoPessoa->setCurrentIndex(0);
    edCNPJ->clear();
    edNome->clear();
    edNomeFan->clear();
}

bool TfFrPessoa_J_F::eventFilter(QObject* obj, QEvent* ev)
{
    // Without the type (a register that is always a company) the document takes its place in the row.
    if (obj == cbTipoPessoa && (ev->type() == QEvent::HideToParent || ev->type() == QEvent::ShowToParent)) {
        // These two events tell of the combo's own hide or show, not of its window's. Hidden, the
        // label moves from column 2 to 0 and the field from column 3 to columns 1 to 3; the button
        // stays in column 4.
        const bool semTipo = ev->type() == QEvent::HideToParent;
        grade_->removeWidget(Lci_edCNPJ);
        grade_->removeWidget(edCNPJ);
        grade_->addWidget(Lci_edCNPJ, 0, semTipo ? 0 : 2);
        grade_->addWidget(edCNPJ, 0, semTipo ? 1 : 3, 1, semTipo ? 3 : 1);
    }
    if (obj == edCNPJ && ev->type() == QEvent::KeyPress) {
        ExecutaProtegido([&] {
            auto* k = static_cast<QKeyEvent*>(ev);
            // The text as it stands before this key takes effect, since the filter runs ahead of
            // the field.
            std::string t = edCNPJ->EditText().toStdString();
            if (cbTipoPessoa->currentIndex() == 0) ValidaCNPJEnter(edCNPJ, k->key(), t, true);
            else if (cbTipoPessoa->currentIndex() == 1) ValidaCPFEnter(edCNPJ, k->key(), t, true);
        });
    }
    return TfFrLayoutCtrl::eventFilter(obj, ev);
}

} // namespace trandor::client
