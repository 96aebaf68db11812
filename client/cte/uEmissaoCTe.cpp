// Emission, transmission, cancellation and e-mail of a CT-e (TfDmCTe), on
// the family's shared flow (TfDmDocumentoCTe).
#include <QDir>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <filesystem>
#include <fstream>
#include <memory>
#include <cstdio>
#include <random>

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uExportaCTe.h"
#include "client/cte/uForEditEmissao.h"
#include "client/cte/uForEnvioEmail.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uTarefaFiscal.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/FiscCTeWebServices.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/print/FiscCTeDACTEFR.h"

#include <QListWidget>
#include <QLineEdit>

namespace trandor::client {

using namespace fisc;
using namespace fisc::cte;
using cte_campos::Int;
using cte_campos::Trim;
using cte_campos::Txt;

// ---------------------------------------------------------------- emission

void TfDmCTe::EmitirCTe(int ACTe_Id, bool calculoAutomatico)
{
    // The flag holds the caller's choice just while emite runs. Fim's destructor puts it back to
    // false on return and on an exception alike, so an automatic check can't leak into a later
    // emission. It goes to false, not to the value it had before the call.
    ConfereICMSAutomatico = calculoAutomatico;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{ConfereICMSAutomatico};
    // The steps go to emite as lambdas holding ACTe_Id by reference, so they are valid only until
    // this method returns. NUMERO is read inside its lambda, from the row FDMemTableCTe holds when
    // emite asks.
    emite(
        ACTe_Id,
        UsarVersaoCTeAnterior ? "Emissão de Conhecimento de Transporte Eletrônico - Versão 3.0"
                              : "Emissão de Conhecimento de Transporte Eletrônico - Versão 4.0",
        [&] { ConsultarCTe_Detalhes(ACTe_Id); }, [&] { return static_cast<int>(Int(*FDMemTableCTe, "NUMERO")); },
        [&] { return MontarCTe(); }, [&](Conhecimento& d) { return TransmitirCTe(d, ACTe_Id); });
}

bool TfDmCTe::TransmitirCTe(Conhecimento& documento, int ACTe_Id)
{
    // The flag that picks the layout version here also picks the title in EmitirCTe, so the two
    // agree as long as it stays put during an emission.
    return transmite(documento, ACTe_Id, UsarVersaoCTeAnterior);
}

void TfDmCTe::aposAutorizacao(int ACTe_Id)
{
    // The question is skipped when ConfigEmail() gives nothing, because && stops there.
    if (Fontes().ConfigEmail() && Pergunta("Deseja Transmitir por Email?"))
        TransmiteEmail(ACTe_Id);
}

void TfDmCTe::completaImpressao(Conhecimento& documento, int ACTe_Id)
{
    PoeFormaPagamento(*this, documento, ACTe_Id);
}

void TfDmCTe::CancelarCTe(int ACTe_Id) { cancela(ACTe_Id); }

void TfDmCTe::TransmiteEmail(int ACTe_Id)
{
    enviaEmail(ACTe_Id, [&](TfForEnvioEmail& form) {
        // Without the document's row the form keeps its fields as they were.
        if (!Localiza(ACTe_Id))
            return;
        Dataset& l = *FDMemTableDados;
        // The role is matched by its exact text, accent included. "Expedidor" reads
        // CLI_EXPEDIDOR_ID; an empty or unlisted role falls to CLI_TOMADOR_ID.
        const std::string papel = Txt(l, "PAPEL_TOMADOR");
        const char* campo = papel == "Remetente"      ? "CLI_REMETENTE_ID"
                            : papel == "Expedidor"    ? "CLI_EXPEDIDOR_ID"
                            : papel == "Destinatário" ? "CLI_DESTINATARIO_ID"
                            : papel == "Recebedor"    ? "CLI_RECEBEDOR_ID"
                                                      : "CLI_TOMADOR_ID";
        // A client that isn't found leaves the address alone, but the subject below is still set.
        if (Dataset* cli = Fontes().Cliente(static_cast<int>(Int(l, campo))))
            form.Ed_Email->setText(QString::fromStdString(Txt(*cli, "EMAIL")));
        form.Ed_Assunto->setText(QString::fromStdString("CT-e " + Txt(l, "CHAVE_ACESSO")));
    });
}

} // namespace trandor::client
