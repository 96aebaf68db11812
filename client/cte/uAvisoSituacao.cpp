/*
 * Creates an edit screen's hidden notice and later applies the document's state to it; the text
 * from MotivoDocumentoInalteravel decides both what is shown and whether the fields can be edited.
 */
#include "client/cte/uAvisoSituacao.h"

#include <QLabel>
#include <QVBoxLayout>

#include "client/framework/uForEditPadrao.h"
#include "client/framework/uSomenteLeitura.h"
#include "common/uSituacaoDocumento.h"

namespace trandor::client {

QLabel* NovoAvisoSituacao(QWidget* tela, QVBoxLayout* onde)
{
    auto* aviso = new QLabel(tela);
    aviso->setObjectName("lbSituacaoDocumento");
    aviso->setWordWrap(true);
    aviso->setStyleSheet("QLabel { color: #8b0000; background: #fff3cd; border: 1px solid #d4a017; padding: 6px; "
                         "font-weight: bold; }");
    aviso->hide();
    // Without a layout the notice still belongs to tela, but is not placed.
    if (onde)
        onde->insertWidget(0, aviso);
    return aviso;
}

bool AplicaSituacao(TfForEditPadrao& tela, QLabel& aviso, std::string_view sigla, std::string_view letra,
                    bool permitido)
{
    const std::string motivo = trandor::MotivoDocumentoInalteravel(sigla, letra);
    aviso.setText(QString::fromStdString(motivo.empty() ? std::string() : motivo + "."));
    aviso.setVisible(!motivo.empty());
    // Both conditions must hold: when the opener forbids editing, the screen is read-only even
    // with no reason to show.
    tela.PermitidoEditar = permitido && motivo.empty();
    // Read-only means the fields too: nothing typed that could not be kept.
    SomenteLeitura(tela, !tela.PermitidoEditar);
    return tela.PermitidoEditar;
}

} // namespace trandor::client
