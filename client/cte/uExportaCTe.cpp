#include "client/cte/uExportaCTe.h"

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "common/uFuncoes.h"
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/print/FiscCTeDACTEFR.h"

namespace trandor::client {

using namespace cte_campos;
namespace fs = std::filesystem;

void ImprimeDacteXML(TfDmCTe& dm, const std::string& xmlCTe, bool cancelado)
{
    auto& c = dm.FiscCTe().Conhecimentos();
    c.Clear();
    c.LoadFromString(xmlCTe);
    dm.DACTE().Cancelada = cancelado;
    c.Imprimir();
}

void ImprimeEventoXML(TfDmCTe& dm, const std::string& xmlCTe, const std::string& xmlEvento)
{
    auto& f = dm.FiscCTe();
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
    for (int id : ids) {
        dm.ImprimeDacte(id);
        if (Int(*dm.FDMemTableDACTe, "NUMERO") > 0) {
            f.Conhecimentos().LoadFromString(Txt(*dm.FDMemTableDACTe, "ARQ_XML"));
            cancelados.resize(static_cast<std::size_t>(f.Conhecimentos().Count()),
                              RegistroCancelado(*dm.FDMemTableDACTe));
        }
        dm.ImprimeEventoCancelamento(id);
        auto& canc = *dm.FDMemTableDACTe;
        if (Int(canc, "NUMERO") <= 0) continue;
        const fs::path pastaCanc = pastaXml / "Cancelamentos";
        fs::create_directories(pastaCanc);
        // The stored name comes from the server: only a plain file name is used.
        std::string nome = NomeSeguro(Txt(canc, "ARQ_NOME"));
        if (nome.empty()) nome = "procEventoCTe.xml";
        // The stored name already ends in ".xml": it is not doubled.
        const bool temExtensao = nome.size() > 4 && nome.compare(nome.size() - 4, 4, ".xml") == 0;
        GravaArquivo(pastaCanc / (std::to_string(Int(canc, "NUMERO")) + "_" + nome + (temExtensao ? "" : ".xml")),
                     Txt(canc, "ARQ_XML"));
        if (pdf) {
            dm.DACTE().SetPathPDF((pastaPdf / "Cancelamentos").string());
            f.EventoCTe().Evento.Clear();
            f.EventoCTe().LerXMLFromString(Txt(canc, "ARQ_XML"));
            f.ImprimirEventoPDF();
        }
    }
    const int total = f.Conhecimentos().Count();
    for (int i = 0; i < total; ++i) {
        auto* d = f.Conhecimentos().Items(i);
        const std::string chave = SoNumeros(d->CTe().procCTe.chCTe);
        GravaArquivo(pastaXml / (std::to_string(d->CTe().ide.nCT) + "_" + chave + ".xml"), d->XMLOriginal());
        if (pdf) {
            dm.DACTE().SetPathPDF(pastaPdf.string());
            dm.DACTE().Cancelada = static_cast<std::size_t>(i) < cancelados.size() && cancelados[static_cast<std::size_t>(i)];
            d->ImprimirPDF();
        }
    }
    return total;
}

} // namespace trandor::client
