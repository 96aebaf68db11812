/*
 * Turns a CT-e, the component's events or a voiding result into prepared report pages and sends
 * them to the preview, a printer or a PDF. The three Prepare methods share one path: PrepararCarga
 * loads the template and binds the datasets of dados_, the models fill those datasets, report_
 * prepares the pages, and the margins are adjusted last. While pages are being prepared, report_
 * calls back into frxReportBeforePrint, which reads CTE, ultimoEvento_ and dados_, so these must
 * be set before prepare runs. CTE, Evento and Inutilizacao point into objects owned elsewhere and
 * change with the preparations.
 */
#include "fiscal/print/FiscCTeDACTEFR.h"

#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlInutCTe.h"
#include "fiscal/print/FiscFormatoImpressao.h"
#include "platform/report/ReportOutput.h"

namespace fisc::cte {

namespace {
const char* const kTituloDACTE = "Conhecimento de Transporte Eletrônico";
const char* const kTituloEvento = "Conhecimento de Transporte Eletrônico - Evento";
const char* const kTituloInutilizacao = "Inutilização de Numeração";
const char* const kSemFiscCTe = "Propriedade FiscCTe não assinalada.";
} // namespace

TFiscCTeDACTEFR::TFiscCTeDACTEFR() : Saidas(impressao::SaidasPadrao())
{
    impressao::RegistrarFontes();
    // The lambda keeps this, so the printer must stay at its address while report_ can call it;
    // the deleted copy of TDadosDACTE already keeps the class from being copied or moved.
    report_.setBeforePrint([this](platform::report::ReportObject& o) { frxReportBeforePrint(o); });
}

TFiscCTeDACTEFR::~TFiscCTeDACTEFR() = default;

// Gathers the printer's settings and the two texts that need the CT-e component. Without a linked
// component URLConsulta and ChaveContingencia stay empty and the print goes on.
TOpcoesDACTE TFiscCTeDACTEFR::Opcoes(const TCTe& cte) const
{
    TOpcoesDACTE op;
    op.Protocolo = Protocolo;
    op.Cancelada = Cancelada;
    op.ProtocoloCancelamento = ProtocoloCancelamento;
    op.ExibeResumoCanhoto = ExibeResumoCanhoto;
    op.PosCanhoto = PosCanhoto;
    op.ImprimeDescPorc = ImprimeDescPorc;
    op.Logo = Logo;
    op.Sistema = Sistema;
    op.Usuario = Usuario;
    op.Site = Site;
    op.Email = Email;
    if (TFiscCTe* c = FiscCTE()) {
        // A state code no table knows still prints: without the
        // consultation address (or the contingency key) it cannot have.
        try {
            op.URLConsulta = c->GetURLConsulta(cte.ide.cUF, cte.ide.tpAmb, cte.infCTe.versao);
        } catch (const std::exception&) {
            op.URLConsulta.clear();
        }
        // A second try block, so that a failed consultation address does not also cost the
        // contingency key.
        try {
            op.ChaveContingencia = c->GerarChaveContingencia(cte);
        } catch (const std::exception&) {
            op.ChaveContingencia.clear();
        }
    }
    return op;
}

void TFiscCTeDACTEFR::CarregaDados(const TCTe& cte)
{
    // Set before the pages are prepared, because the QR code branch of frxReportBeforePrint reads
    // the current CT-e through this pointer.
    CTE = &cte;
    dados_.CarregaDados(cte, Opcoes(cte));
}

// Loads the template and binds the datasets by pointer, so rows written after this call are still
// the ones the report reads. Bindings and variables are cleared first, so nothing set for an
// earlier print remains.
void TFiscCTeDACTEFR::PrepararCarga(const std::string& modelo, const std::string& vazio, const std::string& invalido,
                                    bool soArquivo)
{
    impressao::CarregarModelo<EFiscCTeDACTEFR>(report_, modelo, vazio, invalido, soArquivo);
    report_.clearDatasets();
    report_.clearVariables();
    for (const auto& [nome, ds] : dados_.Publicados()) report_.setDataset(nome, ds);
    // PrepareReportEvento sets this variable again once the event rows have given the environment.
    report_.setVariable("HOMOLOGACAO", homologacao_);
}

// With ACTE, prints that one CT-e; with null, every CT-e of the component into one report. An
// empty list gives false, and null without a component throws.
bool TFiscCTeDACTEFR::PrepareReport(const TCTe* ACTE)
{
    PrepararCarga(FastFile, "Caminho do arquivo de impressão do DACTE não assinalado.",
                  "Caminho do arquivo de impressão do DACTE \"%s\" inválido.", false);
    bool resultado = false;
    if (ACTE) {
        CarregaDados(*ACTE);
        resultado = report_.prepare(false);
    } else {
        if (!FiscCTE()) throw EFiscCTeDACTEFR(kSemFiscCTe);
        const TConhecimentos& lista = FiscCTE()->Conhecimentos();
        // With an empty list the loop never calls prepare, so the pages of an earlier print would
        // otherwise remain.
        report_.prepared().clear();
        for (int i = 0; i < lista.Count(); ++i) {
            CarregaDados(lista.Items(i)->CTe());
            // The datasets hold one CT-e at a time, so its pages are prepared before the next load
            // empties them. The argument is false for i = 0, which starts the report, and true
            // from i = 1 on, which adds to it.
            resultado = report_.prepare(i > 0);
        }
    }
    impressao::AjustarMargens(report_.prepared(), *this);
    return resultado;
}

bool TFiscCTeDACTEFR::PrepareReportEvento()
{
    PrepararCarga(FastFileEvento, "Caminho do arquivo de impressão do EVENTO não assinalado.",
                  "Caminho do arquivo de impressão do EVENTO \"%s\" inválido.", false);
    TFiscCTe* c = FiscCTE();
    if (!c) throw EFiscCTeDACTEFR(kSemFiscCTe);
    // No data of an earlier print: the datasets are emptied even without a CT-e.
    dados_.LimpaDados();
    CTE = nullptr;
    // The first CT-e of the component supplies the document data. This load must precede the
    // events, since it empties their dataset too.
    if (c->Conhecimentos().Count() > 0) CarregaDados(c->Conhecimentos().Items(0)->CTe());
    Evento = &c->EventoCTe();
    homologacao_ = false;
    // CarregaDadosEventos also writes homologacao_ through its reference. When it finds no
    // supported event it returns teNaoMapeado, and the type already held is kept.
    ultimoEvento_ = [&] {
        TdfeTpEvento t = dados_.CarregaDadosEventos(Evento->Evento, homologacao_);
        return t == TdfeTpEvento::teNaoMapeado ? ultimoEvento_ : t;
    }();
    report_.setVariable("HOMOLOGACAO", homologacao_);
    const bool resultado = report_.prepare(false);
    impressao::AjustarMargens(report_.prepared(), *this);
    return resultado;
}

// Takes its data from the component's voiding result. The last argument of PrepararCarga is true
// here, because this template may only be a file path.
bool TFiscCTeDACTEFR::PrepareReportInutilizacao()
{
    PrepararCarga(FastFileInutilizacao, "Caminho do arquivo de impressão do INUTILIZAÇÃO não assinalado.",
                  "Caminho do arquivo de impressão de INUTILIZAÇÃO \"%s\" inválido.", true);
    if (!FiscCTE()) throw EFiscCTeDACTEFR(kSemFiscCTe);
    const TinutCTe* inut = &FiscCTE()->InutCTe();
    // A voiding print never shows the data of a CT-e printed before it.
    dados_.LimpaDados();
    CTE = nullptr;
    Inutilizacao = &inut->RetInutCTe;
    dados_.CarregaDadosInutilizacao(*Inutilizacao);
    const bool resultado = report_.prepare(false);
    impressao::AjustarMargens(report_.prepared(), *this);
    return resultado;
}

// Tests for a blank template before preparing, so that case gives nullptr. A missing component
// still throws from PrepareReport. The returned report belongs to the printer and its pages change
// with the next preparation.
platform::report::Report* TFiscCTeDACTEFR::PreparedReport()
{
    if (Trim(FastFile).empty()) return nullptr;
    return PrepareReport(nullptr) ? &report_ : nullptr;
}

platform::report::Report* TFiscCTeDACTEFR::PreparedReportEvento()
{
    if (Trim(FastFileEvento).empty()) return nullptr;
    return PrepareReportEvento() ? &report_ : nullptr;
}

platform::report::Report* TFiscCTeDACTEFR::PreparedReportInutilizacao()
{
    if (Trim(FastFileInutilizacao).empty()) return nullptr;
    return PrepareReportInutilizacao() ? &report_ : nullptr;
}

void TFiscCTeDACTEFR::Exibir(bool preparado, const std::string& titulo)
{
    if (preparado) impressao::Exibir(Saidas, report_.prepared(), *this, titulo);
}

void TFiscCTeDACTEFR::ExportarArquivo(const std::string& nome, const std::string& titulo)
{
    const std::string completo = impressao::CaminhoPDF(*this, nome);
    SetArquivoPDF(completo);
    impressao::GravarPDF(report_.prepared(), *this, completo, titulo);
}

void TFiscCTeDACTEFR::ImprimirDACTe(const TCTe* ACTE) { Exibir(PrepareReport(ACTE), kTituloDACTE); }
// The CT-e argument is ignored here and in the voiding print: both take their data from the linked
// component.
void TFiscCTeDACTEFR::ImprimirEVENTO(const TCTe*) { Exibir(PrepareReportEvento(), kTituloEvento); }
void TFiscCTeDACTEFR::ImprimirINUTILIZACAO(const TCTe*) { Exibir(PrepareReportInutilizacao(), kTituloInutilizacao); }

void TFiscCTeDACTEFR::ImprimirDACTePDF(const TCTe* ACTE)
{
    // The file is named after the last CT-e of the print (the one the
    // preparation ends with), so its pages are written while it is prepared.
    const TCTe* ultimo = ACTE;
    if (!ultimo && FiscCTE() && FiscCTE()->Conhecimentos().Count() > 0)
        ultimo = &FiscCTE()->Conhecimentos().Items(FiscCTE()->Conhecimentos().Count() - 1)->CTe();
    if (!ultimo) {
        PrepareReport(ACTE);   // nothing to print (or the error of a printer without its component)
        return;
    }
    // The name keeps just the digits of the Id, so an Id "CTe3524..." gives "3524...-cte.pdf".
    const std::string completo = impressao::CaminhoPDF(*this, impressao::Digitos(ultimo->infCTe.Id) + "-cte.pdf");
    impressao::GravarPDF(report_, *this, completo, kTituloDACTE, [&] {
        if (!PrepareReport(ACTE) || !CTE) return false;
        // Recorded after a successful preparation, so a print without pages leaves the earlier
        // path in place.
        SetArquivoPDF(completo);
        return true;
    });
}

void TFiscCTeDACTEFR::ImprimirDACTePDF(std::ostream& AStream, const TCTe* ACTe)
{
    impressao::GravarPDF(report_, *this, AStream, kTituloDACTE, [&] { return PrepareReport(ACTe); });
}

namespace {
// Digits of the first event's Id, used in the PDF name; empty for a null pointer or an empty event
// list.
std::string IdPrimeiroEvento(const TEventoCTe* ev)
{
    return ev && ev->Evento.Count() > 0 ? impressao::Digitos(ev->Evento.Items(0).InfEvento.Id) : std::string();
}
} // namespace

void TFiscCTeDACTEFR::ImprimirEVENTOPDF(const TCTe*)
{
    if (!PrepareReportEvento()) return;
    // Evento is assigned by PrepareReportEvento, so the name can be built only after it.
    ExportarArquivo(IdPrimeiroEvento(Evento) + "-procEventoCTe.pdf", kTituloEvento);
}

void TFiscCTeDACTEFR::ImprimirEVENTOPDF(std::ostream& AStream, const TCTe*)
{
    if (PrepareReportEvento()) impressao::GravarPDF(report_.prepared(), *this, AStream, kTituloEvento);
}

void TFiscCTeDACTEFR::ImprimirINUTILIZACAOPDF(const TCTe*)
{
    if (!PrepareReportInutilizacao()) return;
    ExportarArquivo(impressao::Digitos(Inutilizacao->Id) + "-procInutCTe.pdf", kTituloInutilizacao);
}

// Picks its action by the object's name in the template, so renaming one of these objects there
// silently turns its branch off. Other names pass unchanged.
void TFiscCTeDACTEFR::frxReportBeforePrint(platform::report::ReportObject& objeto)
{
    using namespace platform::report;
    const std::string& nome = objeto.name;
    if (nome == "ChildProcEvento") {
        const std::string banda = BandaDoEvento(ultimoEvento_);
        // The detail band is chained only when the event type has one and the loaded template
        // contains it; otherwise the band keeps the child it had.
        if (auto* b = dynamic_cast<Band*>(&objeto); b && !banda.empty() && report_.find<Band>(banda)) b->setChild(banda);
    } else if (nome == "DadosCorrecao") {
        objeto.visible = ultimoEvento_ == TdfeTpEvento::teCCe;
    } else if (nome == "ChildRodoviarioLotacao") {
        auto& ds = dados_.cdsModalRodoviario;
        // Without a road-transport row the band keeps the visibility set in the template.
        if (ds.recordCount() > 0) {
            ds.first();
            if (ds.fieldByName("LOTACAO").asString() == "Não") objeto.visible = false;
        }
    } else if (nome == "ImgQrCode") {
        // Several CT-e in one report: a CT-e without QR text never shows the previous one's.
        auto* p = dynamic_cast<PictureView*>(&objeto);
        // A template may give this name to an object that is not a picture; it is then left alone.
        if (!p) return;
        if (CTE && !Trim(CTE->infCTeSupl.qrCodCTe).empty()) p->setPicture(impressao::ImagemQrCode(CTE->infCTeSupl.qrCodCTe));
        else p->setPicture(QImage());
    }
}

} // namespace fisc::cte
