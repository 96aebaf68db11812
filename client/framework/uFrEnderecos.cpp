/*
 * Lays out the address editors and hands them to a TManipulaCEP, which works on them directly when
 * the search button is clicked. The region frame supplies the country, state and city lookups to
 * the same helper. The first change of the postal code also swaps its edit mask, once, for the
 * other one.
 */
#include "client/framework/uFrEnderecos.h"

#include "client/framework/MascaraEdicao.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"

#include <QApplication>
#include <QGridLayout>
#include <QToolButton>

namespace trandor::client {

TfFrEnderecos::TfFrEnderecos(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* g = new QGridLayout();
    edCEP = new TMaskEdit(this);
    edCEP->setObjectName("edCEP");
    edCEP->SetEditMask(kMascaraCepEdicao);
    BtProcuraCEP = new QToolButton(this);
    BtProcuraCEP->setObjectName("BtProcuraCEP");
    BtProcuraCEP->setText("…");
    BtProcuraCEP->setToolTip("Pesquisar no site dos Correios a localização a partir do CEP");
    edLogradouro = new QLineEdit(this);
    // QLineEdit cuts longer text at this limit, also when the text is set by code.
    edLogradouro->setMaxLength(255);
    edNumero = new QLineEdit(this);
    edNumero->setMaxLength(60);
    edComplemento = new QLineEdit(this);
    edComplemento->setMaxLength(20);
    edBairro = new QLineEdit(this);
    edBairro->setMaxLength(60);
    FrRegional = new TfFrRegional(this);
    g->addWidget(new QLabel("CEP", this), 0, 0);
    g->addWidget(edCEP, 0, 1);
    g->addWidget(BtProcuraCEP, 0, 2);
    g->addWidget(new QLabel("Endereço", this), 1, 0);
    g->addWidget(edLogradouro, 1, 1, 1, 5);
    g->addWidget(new QLabel("Número", this), 2, 0);
    g->addWidget(edNumero, 2, 1);
    g->addWidget(new QLabel("Complemento", this), 2, 2);
    g->addWidget(edComplemento, 2, 3);
    g->addWidget(new QLabel("Bairro", this), 2, 4);
    g->addWidget(edBairro, 2, 5);
    g->addWidget(FrRegional, 3, 0, 1, 6);
    LayoutControlGroup_Root->addLayout(g);

    ManipulaCEP = new TManipulaCEP(this);
    // The helper holds plain pointers to these editors, so they are filled in before the click
    // that uses them is connected. Editors and helper are all created with this frame as parent
    // and go away with it.
    ManipulaCEP->_edCep = edCEP;
    ManipulaCEP->_edLogradouro = edLogradouro;
    ManipulaCEP->_edBairro = edBairro;
    ManipulaCEP->_edNumero = edNumero;
    ManipulaCEP->_edComplemento = edComplemento;
    ManipulaCEP->_edPais = FrRegional->FrPaises;
    ManipulaCEP->_cbUF = FrRegional->FrUnidadesFederais;
    ManipulaCEP->_edCidade = FrRegional->FrCidades;
    connect(BtProcuraCEP, &QToolButton::clicked, this,
            [this] { ExecutaProtegido([this] { ManipulaCEP->ProcuraCEPClick(); }); });
    connect(edCEP, &QLineEdit::textChanged, this, [this] { edCEPPropertiesChange(); });
}

// Only the first change does the swap; after it EditMask equals kMascaraCep and the block is
// skipped. The text is stripped of mask characters and spaces first, so the new mask is applied to
// the bare content.
void TfFrEnderecos::edCEPPropertiesChange()
{
    try {
        if (edCEP->EditMask() != kMascaraCep) {
            QString t = QString::fromStdString(RetiraEspacos(RetiraMascara(edCEP->text().toStdString())));
            // Changing mask and text would emit textChanged and enter this method again. The
            // blocker ends with the block, so later typing is signalled as usual.
            QSignalBlocker b(edCEP);
            edCEP->TrocaMascara(kMascaraCep, t);
        }
    } catch (...) {
    }
    // Pending events are handled before this returns, so other handlers of the screen can run in
    // the middle of a change of the postal code.
    QApplication::processEvents();
}

} // namespace trandor::client
