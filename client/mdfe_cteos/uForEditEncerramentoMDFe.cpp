#include "client/mdfe_cteos/uForEditEncerramentoMDFe.h"

#include <QPlainTextEdit>

#include "client/framework/uNavBar.h"
#include "common/uQuorvelTipos.h"

namespace trandor::client {

namespace {
// "Encerrar" confirms; the reason group ("Motivo") is not asked for.
void AjustaEncerramento(TfForEditEncerramentoMDFe& f)
{
    f.nbiGravar->SetCaption("Encerrar");
    if (QWidget* motivo = f.memoMotivo->parentWidget())
        motivo->hide();
}
} // namespace

// The base's set-up has run by the end of its constructor.
TfForEditEncerramentoMDFe::TfForEditEncerramentoMDFe(QWidget* parent) : TfForEditCancelamento(parent)
{
    AjustaEncerramento(*this);
}

void TfForEditEncerramentoMDFe::On_Create()
{
    TfForEditCancelamento::On_Create();
    AjustaEncerramento(*this);
}

void TfForEditEncerramentoMDFe::Gravar()
{
    Acao = acaoMdfeEncerrar;
    accept();
}

} // namespace trandor::client
