/*
 * Loads stored CT-e and event XML into the data module's single fiscal component and has it print
 * or write files. Printing and exporting first empty the component's document list, so documents
 * loaded earlier are lost. The stored rows of a CT-e and of its cancellation arrive in the same
 * table, FDMemTableDACTe, so each must be read before the other is requested. The cancelled mark
 * and its protocol stay set on the DACTE object between prints and are therefore assigned again
 * for each document.
 */
#include "client/cte/uExportaCTe.h"

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "common/uFuncoes.h"

#include <optional>
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/print/FiscCTeDACTEFR.h"

namespace trandor::client {

using namespace cte_campos;
namespace fs = std::filesystem;

namespace {

// The payment form of the stored CT-e's invoice row ("CTe_FormaPagto": 0
// paid, 1 to pay, 2 other); none when it cannot be read.
std::optional<fisc::cte::TcteFormaPagamento> FormaPagamentoGravada(TfDmCTe& dm, int cteId)
{
    try {
        nlohmann::json j =
            fClientModule->GetProxy("TfSMCTe")->Chama("CTe_Detalhes", {std::to_string(EmpresaId), std::to_string(cteId)});
        // The answer may be the document itself or an array holding it first; both are accepted.
        if (j.is_array() && !j.empty()) j = j[0];
        if (!j.is_object() || !j.contains("CteFat") || !j["CteFat"].is_array() || j["CteFat"].empty())
            return std::nullopt;
        const auto& fat = j["CteFat"][0];
        const auto it = fat.find("ITEMSCOMBO_ID_FORMA_PGTO");
        // The id may come as a number or as text; null or another kind means no payment form.
        if (it == fat.end() || !(it->is_number_integer() || it->is_string())) return std::nullopt;
        const int item = it->is_number_integer() ? it->get<int>() : ParaInt(it->get<std::string>());
        Dataset* d = item > 0 ? dm.Fontes().ItemCombo(item) : nullptr;
        if (!d) return std::nullopt;
        // The row holds a combo item's id, not the payment code: the item is found first, and a
        // CTE_LEGENDA that reads as 1 gives fpAPagar. A code outside 0 to 2 gives none, not a
        // default.
        switch (CodigoNumerico(Txt(*d, "CTE_LEGENDA"))) {
        case 0: return fisc::cte::TcteFormaPagamento::fpPago;
        case 1: return fisc::cte::TcteFormaPagamento::fpAPagar;
        case 2: return fisc::cte::TcteFormaPagamento::fpOutros;
        default: return std::nullopt;
        }
    } catch (...) {
        return std::nullopt;   // the print goes on with what the XML says
    }
}

} // namespace

void PoeFormaPagamento(TfDmCTe& dm, fisc::cte::Conhecimento& doc, int cteId)
{
    // Layouts below 3.00 keep the form read from their XML, and a `cteId` of 0 (no stored CT-e
    // known) avoids the request.
    if (cteId > 0 && doc.CTe().infCTe.versao >= 3.00)
        if (auto forma = FormaPagamentoGravada(dm, cteId)) {
            doc.CTe().ide.forPag = *forma;
            doc.CTe().ide.forPagInformado = true;
        }
}

void ImprimeDacteXML(TfDmCTe& dm, const std::string& xmlCTe, bool cancelado, int cteId)
{
    auto& c = dm.FiscCTe().Conhecimentos();
    c.Clear();
    c.LoadFromString(xmlCTe);
    if (c.Count() > 0) PoeFormaPagamento(dm, *c.Items(0), cteId);
    dm.DACTE().Cancelada = cancelado;
    // The cancellation's own protocol and time, from its stored event.
    dm.DACTE().ProtocoloCancelamento.clear();
    // The order of the tests matters: NUMERO is read only after ImprimeEventoCancelamento has
    // loaded the event's row. When one of them fails the protocol stays empty, but the cancelled
    // mark is still printed.
    if (cancelado && cteId > 0 && dm.ImprimeEventoCancelamento(cteId) && Int(*dm.FDMemTableDACTe, "NUMERO") > 0)
        dm.DACTE().ProtocoloCancelamento = fisc::cte::ProtocoloDoEvento(Txt(*dm.FDMemTableDACTe, "ARQ_XML"));
    c.Imprimir();
}

void ImprimeEventoXML(TfDmCTe& dm, const std::string& xmlCTe, const std::string& xmlEvento)
{
    auto& f = dm.FiscCTe();
    // Both lists are emptied so that the print sees just this CT-e and this event.
    f.Conhecimentos().Clear();
    f.EventoCTe().Evento.Clear();
    f.Conhecimentos().LoadFromString(xmlCTe);
    f.EventoCTe().LerXMLFromString(xmlEvento);
    f.ImprimirEvento();
}

int ExportaCTeXML(TfDmCTe& dm, const std::vector<int>& ids, const fs::path& pastaXml, const fs::path& pastaPdf,
                  bool pdf)
{
    auto& f = dm.FiscCTe();
    f.Conhecimentos().Clear();
    std::vector<bool> cancelados;   // per loaded document: its print carries the cancelled mark
    std::vector<std::string> protocolos;   // and the cancellation's protocol and time
    for (int id : ids) {
        dm.ImprimeDacte(id);
        // The two vectors follow the component's document positions, not `ids`. If the second of
        // three ids has no stored row and the others give one document each, the third id's
        // document is at index 1; `antes` marks where this id's documents start.
        const std::size_t antes = cancelados.size();
        if (Int(*dm.FDMemTableDACTe, "NUMERO") > 0) {
            f.Conhecimentos().LoadFromString(Txt(*dm.FDMemTableDACTe, "ARQ_XML"));
            if (f.Conhecimentos().Count() > 0)
                PoeFormaPagamento(dm, *f.Conhecimentos().Items(f.Conhecimentos().Count() - 1), id);
            // Resizing fills only the new entries, so the flags of earlier documents stay as they
            // were. The flag must be read here, before the cancellation request below changes the
            // table's row.
            cancelados.resize(static_cast<std::size_t>(f.Conhecimentos().Count()),
                              RegistroCancelado(*dm.FDMemTableDACTe));
        }
        dm.ImprimeEventoCancelamento(id);
        auto& canc = *dm.FDMemTableDACTe;
        // Done before the `continue`, so that both vectors keep the same length for a CT-e without
        // a cancellation event too.
        protocolos.resize(cancelados.size());
        if (Int(canc, "NUMERO") <= 0) continue;
        // The documents this CT-e's stored XML gave.
        for (std::size_t k = antes; k < cancelados.size(); ++k)
            if (cancelados[k])
                protocolos[k] = fisc::cte::ProtocoloDoEvento(Txt(canc, "ARQ_XML"));
        const fs::path pastaCanc = pastaXml / "Cancelamentos";
        fs::create_directories(pastaCanc);
        // The stored name comes from the server: only a plain file name is used.
        std::string nome = NomeSeguro(Txt(canc, "ARQ_NOME"));
        if (nome.empty()) nome = "procEventoCTe.xml";
        // The stored name already ends in ".xml": it is not doubled.
        const bool temExtensao = nome.size() > 4 && nome.compare(nome.size() - 4, 4, ".xml") == 0;
        // Number 15 with the stored name "a.xml" gives "15_a.xml", with "a" also "15_a.xml", and
        // with an empty name "15_procEventoCTe.xml".
        GravaArquivo(pastaCanc / (std::to_string(Int(canc, "NUMERO")) + "_" + nome + (temExtensao ? "" : ".xml")),
                     Txt(canc, "ARQ_XML"));
        if (pdf) {
            dm.DACTE().SetPathPDF((pastaPdf / "Cancelamentos").string());
            // Without this the events of earlier CT-e would still be in the list when this PDF is
            // made.
            f.EventoCTe().Evento.Clear();
            f.EventoCTe().LerXMLFromString(Txt(canc, "ARQ_XML"));
            f.ImprimirEventoPDF();
        }
    }
    // The CT-e files are written only after all ids are loaded; this counts loaded documents, so
    // an id without a stored row is not in the answer.
    const int total = f.Conhecimentos().Count();
    for (int i = 0; i < total; ++i) {
        auto* d = f.Conhecimentos().Items(i);
        const std::string chave = SoNumeros(d->CTe().procCTe.chCTe);
        GravaArquivo(pastaXml / (std::to_string(d->CTe().ide.nCT) + "_" + chave + ".xml"), d->XMLOriginal());
        if (pdf) {
            // The loop above may have left the PDF path on the "Cancelamentos" folder, so it is
            // set back here.
            dm.DACTE().SetPathPDF(pastaPdf.string());
            const auto k = static_cast<std::size_t>(i);
            // Set for valid documents too, or one printed after a cancelled CT-e would carry its
            // mark and protocol.
            dm.DACTE().Cancelada = k < cancelados.size() && cancelados[k];
            dm.DACTE().ProtocoloCancelamento = dm.DACTE().Cancelada && k < protocolos.size() ? protocolos[k] : std::string();
            d->ImprimirPDF();
        }
    }
    return total;
}

} // namespace trandor::client
