// Emission, cancellation, prints, export and e-mail of a CT-e OS
// (TfDmCTeOS), on the CT-e family's shared flow (TfDmDocumentoCTe): always
// layout 4.00 and the synchronous reception, one document per send with its
// number as batch number. Prints, exports and e-mails use only the XML the
// server stored for the document.
#include <QLineEdit>

#include <filesystem>

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uForEnvioEmail.h"
#include "client/cte/uLeituraCampos.h"
#include "client/mdfe_cteos/uDmCTeOS.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/print/FiscCTeDACTEFR.h"

namespace trandor::client {

using namespace fisc::cte;
using cte_campos::Int;
using cte_campos::Trim;
using cte_campos::Txt;
namespace fs = std::filesystem;

namespace {
// The stored-XML prints share these texts. ImprimeDacteOSGravado uses the first, and
// ImprimeCancelamentoGravado uses the second for a missing document and the third for a missing
// event, so the user can tell which of the two was not found.
const char* kXmlConhecimento = "Arquivo XML de Conhecimento não encontrado.";
const char* kXmlDoConhecimento = "Arquivo XML do Conhecimento não encontrado.";
const char* kXmlEvento = "Arquivo XML do Evento não encontrado.";
} // namespace

void TfDmCTeOS::EmitirCTeOS(int ACTeOS_Id, bool calculoAutomatico)
{
    // The flag holds for this one emission only. The local Fim object puts it back to false when
    // the method is left, by return or by exception, so a later emission doesn't inherit the
    // automatic check.
    ConfereICMSAutomatico = calculoAutomatico;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{ConfereICMSAutomatico};
    // The shared flow receives the steps that differ for this document as callbacks: reload the
    // list and details, read the number, build the document, transmit it. They capture locals by
    // reference, so they are valid only while this call runs.
    emite(
        ACTeOS_Id, "Emissão de Conhecimento de Transporte Eletrônico - OS",
        [&] {
            ConsultarCTeOS(0, 0, 0, 0, "", "", "");
            ConsultarCTeOS_Detalhes(ACTeOS_Id);
        },
        [&] { return static_cast<int>(Int(*FDMemTableCTeOS, "NUMERO")); }, [&] { return MontarCTeOS(); },
        [&](Conhecimento& d) { return TransmitirCTeOS(d, ACTeOS_Id); });
}

bool TfDmCTeOS::TransmitirCTeOS(Conhecimento& documento, int ACTeOS_Id)
{
    return transmite(documento, ACTeOS_Id, false);
}

void TfDmCTeOS::CancelarCTeOS(int ACTeOS_Id) { cancela(ACTeOS_Id); }

// This and the next method both leave their result in FDMemTableDACTeOS, so a second fetch
// replaces the first. Callers take what they need from the table before fetching again, and test
// xmlEncontrado() for the outcome.
bool TfDmCTeOS::ImprimeDacteOS(int ACTeOS_Id) { return buscaXML("BuscaXML_Autorizado", ACTeOS_Id); }

bool TfDmCTeOS::ImprimeEventoCancelamentoOS(int ACTeOS_Id) { return buscaXML("BuscaXML_Cancelado", ACTeOS_Id); }

void TfDmCTeOS::ImprimeDacteOSGravado(int ACTeOS_Id)
{
    try {
        if (!ConfigFISC_CTeOS())
            return;
        ImprimeDacteOS(ACTeOS_Id);
        if (!xmlEncontrado()) {
            Caixa(kXmlConhecimento, TTipoMensagem::Aviso);
            return;
        }
        // The document list belongs to the component and outlives this call; without the clear, a
        // document loaded earlier would be printed along with this one.
        FiscCTe().Conhecimentos().Clear();
        FiscCTe().Conhecimentos().LoadFromString(Txt(*FDMemTableDACTeOS, "ARQ_XML"));
        // The cancelled mark must be read here, while the table still holds the document's record.
        // The next fetch puts the cancellation event in the same table.
        DACTE().Cancelada = RegistroCancelado(*FDMemTableDACTeOS);
        // The cancellation's own protocol and time, from its stored event.
        DACTE().ProtocoloCancelamento.clear();
        if (DACTE().Cancelada && ImprimeEventoCancelamentoOS(ACTeOS_Id) && xmlEncontrado())
            DACTE().ProtocoloCancelamento = ProtocoloDoEvento(Txt(*FDMemTableDACTeOS, "ARQ_XML"));
        FiscCTe().Conhecimentos().Imprimir();
    } catch (const std::exception& e) {
        TrataErro("Não foi possível imprimir o DACTE OS.", e);
    }
}

void TfDmCTeOS::ImprimeCancelamentoGravado(int ACTeOS_Id)
{
    try {
        if (!ConfigFISC_CTeOS())
            return;
        ImprimeDacteOS(ACTeOS_Id);
        if (!xmlEncontrado()) {
            Caixa(kXmlDoConhecimento, TTipoMensagem::Aviso);
            return;
        }
        // Both XML texts are copied out because the event fetch that follows reuses the table.
        // Only when both are in hand are the component's lists cleared and refilled, so a missing
        // event leaves them untouched.
        const std::string xmlAut = Trim(Txt(*FDMemTableDACTeOS, "ARQ_XML"));
        ImprimeEventoCancelamentoOS(ACTeOS_Id);
        if (!xmlEncontrado()) {
            Caixa(kXmlEvento, TTipoMensagem::Aviso);
            return;
        }
        const std::string xmlEv = Trim(Txt(*FDMemTableDACTeOS, "ARQ_XML"));
        FiscCTe().Conhecimentos().Clear();
        FiscCTe().EventoCTe().Evento.Clear();
        FiscCTe().Conhecimentos().LoadFromString(xmlAut);
        FiscCTe().EventoCTe().LerXMLFromString(xmlEv);
        FiscCTe().ImprimirEvento();
    } catch (const std::exception& e) {
        TrataErro("Não foi possível imprimir o evento de cancelamento.", e);
    }
}

bool TfDmCTeOS::ExportaXML(const std::vector<int>& ids,
                           const std::function<fs::path(const fs::path& inicio)>& escolhePasta)
{
    ExibeAvisoEspera("Buscando os registros para exportação XML CT-e OS");
    if (ids.empty()) {
        ExibeAvisoEspera("");
        Caixa("Exportação de XML\r\nNenhum CT-e OS foi selecionado", TTipoMensagem::Erro);
        return false;
    }
    bool feito = false;
    try {
        // The company's export folder when it is set and exists, else one the user picks.
        const fs::path exportacoes = ExeDiretorio / "Exportações";
        fs::path base;
        bool escolhida = false, comPdf = false;
        if (Fontes().Empresa()) {
            if (Dataset* cfg = Fontes().Configuracao()) {
                base = Trim(Txt(*cfg, "LOCAL_EXPORTAXML"));
                comPdf = Txt(*cfg, "EXPORTAR_PDF") == "S";
                // The error_code form makes a missing or unreachable folder count as not chosen
                // instead of throwing, which leads to the folder picker below.
                std::error_code ec;
                escolhida = !base.empty() && fs::is_directory(base, ec);
            } else {
                base = exportacoes;
            }
        }
        if (!escolhida) {
            ExibeAvisoEspera("");
            fs::create_directories(exportacoes);
            // Without a callback, or when it returns an empty path, no folder is chosen and the
            // export stops with a message before anything is loaded.
            base = escolhePasta ? escolhePasta(exportacoes) : fs::path();
            escolhida = !base.empty();
        }
        if (!escolhida) {
            ExibeAvisoEspera("");
            Caixa("Exportação de XML\r\nNenhuma pasta foi selecionada", TTipoMensagem::Erro);
            return false;
        }
        const fs::path pastaXml = base / "Conhecimentos_OS" / "XML";
        const fs::path pastaPdf = base / "Conhecimentos_OS" / "PDF";
        fs::create_directories(pastaXml);
        fs::create_directories(pastaPdf);
        pastaXml_ = pastaXml;
        if (!ConfigFISC_CTeOS(pastaXml.string())) {
            ExibeAvisoEspera("");
            return false;
        }
        FiscCTe().Conhecimentos().Clear();
        feito = true;
        std::vector<bool> cancelados;   // per loaded document: its print carries the cancelled mark
        std::vector<std::string> protocolos;   // and the cancellation's protocol and time
        // This first pass loads each document and writes the cancellation events at once; the
        // documents themselves are written in a second pass over the component's list. The two
        // vectors run parallel to that list, so index k in them is document k there.
        for (int id : ids) {
            ImprimeDacteOS(id);
            // Remembers how many documents were loaded before this id. With 2 loaded and one more
            // added, antes is 2 and the resize gives entry 2 this record's cancelled flag, leaving
            // entries 0 and 1 alone. An id without XML adds nothing.
            const std::size_t antes = cancelados.size();
            if (xmlEncontrado()) {
                FiscCTe().Conhecimentos().LoadFromString(Txt(*FDMemTableDACTeOS, "ARQ_XML"));
                cancelados.resize(static_cast<std::size_t>(FiscCTe().Conhecimentos().Count()),
                                  RegistroCancelado(*FDMemTableDACTeOS));
            }
            ImprimeEventoCancelamentoOS(id);
            // Grown even when the id has no event, so that the positions stay aligned with
            // cancelados; a document without a stored protocol keeps an empty string.
            protocolos.resize(cancelados.size());
            if (xmlEncontrado()) {
                for (std::size_t k = antes; k < cancelados.size(); ++k)
                    if (cancelados[k])
                        protocolos[k] = ProtocoloDoEvento(Txt(*FDMemTableDACTeOS, "ARQ_XML"));
                // The stored name already ends in ".xml": it is not added twice.
                const std::string nome = NomeSeguro(Txt(*FDMemTableDACTeOS, "ARQ_NOME"));
                if (nome.empty())
                    throw std::runtime_error("Nome de arquivo inválido: " + Txt(*FDMemTableDACTeOS, "ARQ_NOME"));
                // Number 57 with the stored name "abc.xml" gives "57_abc.xml". The ending test is
                // case-sensitive, and the length test keeps the subtraction from wrapping below
                // zero.
                std::string arquivo = std::to_string(Int(*FDMemTableDACTeOS, "NUMERO")) + "_" + nome;
                if (arquivo.size() < 4 || arquivo.compare(arquivo.size() - 4, 4, ".xml") != 0)
                    arquivo += ".xml";
                const std::string xmlEv = Txt(*FDMemTableDACTeOS, "ARQ_XML");
                GravaArquivo(pastaXml / "Cancelamentos" / arquivo, xmlEv);
                if (comPdf) {
                    fs::create_directories(pastaPdf / "Cancelamentos");
                    DACTE().SetPathPDF((pastaPdf / "Cancelamentos").string());
                    // Cleared for each id, so that a PDF holds this event only and not those of
                    // the ids before it.
                    FiscCTe().EventoCTe().Evento.Clear();
                    FiscCTe().EventoCTe().LerXMLFromString(xmlEv);
                    FiscCTe().ImprimirEventoPDF();
                }
            }
        }
        auto& docs = FiscCTe().Conhecimentos();
        for (int i = 0; i < docs.Count(); ++i) {
            Conhecimento& d = *docs.Items(i);
            const std::string nome =
                std::to_string(d.CTe().ide.nCT) + "_" + Trim(d.CTe().procCTe.chCTe) + ".xml";
            // The name comes from the XML's own content, so it is checked before it becomes part
            // of a path; a refused name ends the export through the catch below.
            if (NomeSeguro(nome).empty())
                throw std::runtime_error("Nome de arquivo inválido: " + nome);
            GravaArquivo(pastaXml / nome, d.XMLOriginal());
            if (comPdf) {
                DACTE().SetPathPDF(pastaPdf.string());
                const auto k = static_cast<std::size_t>(i);
                // The print object is shared by all documents, so the mark and protocol are set
                // anew for each one. Otherwise a valid document printed after a cancelled one
                // would carry its mark.
                DACTE().Cancelada = k < cancelados.size() && cancelados[k];
                DACTE().ProtocoloCancelamento =
                    DACTE().Cancelada && k < protocolos.size() ? protocolos[k] : std::string();
                d.ImprimirPDF();
            }
        }
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        Caixa(std::string("Leitura de XML\r\n") + e.what(), TTipoMensagem::Erro);
    }
    ExibeAvisoEspera("");
    return feito;
}

void TfDmCTeOS::TransmiteEmail(int ACTeOS_Id, const std::string& assunto)
{
    enviaEmail(ACTeOS_Id, [&](TfForEnvioEmail& form) {
        // The customer is found through TOMADOR_ID of the row Localiza moves to. When the row or
        // the customer is missing, the address field stays as it is and only the subject is filled
        // in.
        if (Localiza(ACTeOS_Id))
            if (Dataset* cli = Fontes().Cliente(static_cast<int>(Int(*FDMemTableDados, "TOMADOR_ID"))))
                form.Ed_Email->setText(QString::fromStdString(Txt(*cli, "EMAIL")));
        form.Ed_Assunto->setText(QString::fromStdString(Trim(assunto)));
    });
}

} // namespace trandor::client
