/*
 * Turns MDF-e and event data into report pages and sends them to the preview or printer, to PDF
 * files or to a stream. Each preparation loads a template into the one shared report, binds the
 * datasets, fills them and lets the engine build the pages; the output methods then read those
 * prepared pages. Output must therefore follow its own preparation directly, as the next
 * preparation replaces the pages. While it runs, the engine calls back into this object, which
 * answers from the MDF-e last loaded.
 */
#include "fiscal/print/FiscMDFeDAMDFEFR.h"

#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/print/FiscFormatoImpressao.h"
#include "platform/report/ReportOutput.h"


namespace fisc::mdfe {

namespace {
const char* const kTituloDAMDFE = "Manifesto de Documento Eletrônico";
const char* const kTituloEvento = "Manifesto de Documento Eletrônico - Evento";
const char* const kSemFiscMDFe = "Propriedade FiscMDFe não assinalada.";

// The MDF-e component as the printer's source: its documents, its events and
// its consultation address.
class OrigemComponente : public TFiscMDFeOrigemDAMDFE {
public:
    explicit OrigemComponente(TFiscMDFe& c) : c_(c) {}
    int QuantidadeManifestos() const override { return c_.Manifestos().Count(); }
    const TMDFe& Manifesto(int indice) const override
    {
        return c_.Manifestos().Items(static_cast<std::size_t>(indice)).MDFe();
    }
    // The address of a reference is never null, so the null test in PrepareReportEvento matters
    // only to other kinds of source.
    const TEventoMDFe* EventoMDFe() const override { return &c_.EventoMDFe(); }
    // The version is ignored here: the component picks the address from state and environment
    // alone.
    std::string GetURLConsulta(int cUF, TdfeTipoAmbiente tpAmb, double) const override
    {
        return c_.GetURLConsulta(cUF, tpAmb);
    }

private:
    TFiscMDFe& c_;
};
} // namespace

// A source assigned by hand wins over the linked component, which is wrapped in an adapter on
// first use and kept for later calls.
TFiscMDFeOrigemDAMDFE* TFiscMDFeDAMDFEFR::Origem()
{
    if (FiscMDFe)
        return FiscMDFe;
    TFiscMDFe* c = TFiscMDFeDAMDFeClass::FiscMDFe();
    if (!c) {
        // The adapter holds a reference to the component, so it is dropped together with the link.
        origemComponente_.reset();
        componenteDaOrigem_ = nullptr;
        return nullptr;
    }
    // Comparing addresses rebuilds the adapter when another component has been linked; otherwise
    // the old one would go on reading the former component.
    if (!origemComponente_ || componenteDaOrigem_ != c) {
        origemComponente_ = std::make_unique<OrigemComponente>(*c);
        componenteDaOrigem_ = c;
    }
    return origemComponente_.get();
}

TFiscMDFeDAMDFEFR::TFiscMDFeDAMDFEFR() : Saidas(impressao::SaidasPadrao())
{
    impressao::RegistrarFontes();
    // Both callbacks capture this object, so the report must not be run after the printer is gone.
    report_.setValueProvider([this](const std::string& nome) { return frxReportGetValue(nome); });
    report_.setBeforePrint([this](platform::report::ReportObject& o) { frxReportBeforePrint(o); });
}

TFiscMDFeDAMDFEFR::~TFiscMDFeDAMDFEFR() = default;

// The name is upper-cased first, so a template may write it in either case; nullopt means the
// printer has no answer for it.
std::optional<platform::report::Value> TFiscMDFeDAMDFEFR::frxReportGetValue(const std::string& VarName) const
{
    const std::string nome = UpperAscii(VarName);
    // Cancelled either by the flag or by status 101 in the MDF-e's own protocol. MDFe is null when
    // events are printed without a manifest, hence the test before reading it.
    if (nome == "CANCELADO") return platform::report::Value(Cancelada || (MDFe && MDFe->procMDFe.cStat == 101));
    if (nome == "ENCERRADO") return platform::report::Value(Encerrado);
    if (nome == "PREVISAO") return platform::report::Value(false);
    return std::nullopt;
}

void TFiscMDFeDAMDFEFR::frxReportBeforePrint(platform::report::ReportObject& objeto)
{
    if (objeto.name != "ImgQrCode") return;
    // The cast leaves alone a template object that bears the name but is not a picture.
    auto* p = dynamic_cast<platform::report::PictureView*>(&objeto);
    if (!p) return;
    // An MDF-e without QR text gets an empty image; since the report object is reused, the code of
    // the preceding MDF-e could otherwise stay in place.
    if (MDFe && !Trim(MDFe->infMDFeSupl.qrCodMDFe).empty()) p->setPicture(impressao::ImagemQrCode(MDFe->infMDFeSupl.qrCodMDFe));
    else p->setPicture(QImage());
}

void TFiscMDFeDAMDFEFR::CarregarModelo(const std::string& modelo, bool evento)
{
    if (evento)
        impressao::CarregarModelo<EFiscMDFeDAMDFEFR>(report_, modelo,
                                                     "Caminho do arquivo de impressão do EVENTO não assinalado.",
                                                     "Caminho do arquivo de impressão do EVENTO \"%s\" inválido.", false);
    else
        impressao::CarregarModelo<EFiscMDFeDAMDFEFR>(report_, modelo,
                                                     "Caminho do arquivo de impressão do DAMDFe não assinalado.",
                                                     "Caminho do arquivo de impressão do DAMDFe \"%s\" inválido.", false);
    // The report serves both templates in turn, so old bindings are removed before the datasets
    // and variables are set again.
    report_.clearDatasets();
    report_.clearVariables();
    for (const auto& [nome, ds] : dados_.Publicados()) report_.setDataset(nome, ds);
    report_.setVariable("MUNDESCARGA", ExibirMunicipioDescarregamento);
    // Only a starting value: PrepareReportEvento replaces it once the events have been read.
    report_.setVariable("HOMOLOGACAO", false);
}

void TFiscMDFeDAMDFEFR::CarregaDados(const TMDFe& m)
{
    // Only the address is kept, so the MDF-e must outlive the preparation and later uses of MDFe.
    MDFe = &m;
    TOpcoesDAMDFE op;
    op.Protocolo = Protocolo;
    op.Logo = Logo;
    op.Sistema = Sistema;
    op.Usuario = Usuario;
    op.Site = Site;
    // A state code no table knows still prints, without a consultation address.
    if (auto* o = Origem()) {
        try {
            op.URLConsulta = o->GetURLConsulta(m.Ide.cUF, m.Ide.tpAmb, m.infMDFe.versao);
        } catch (const std::exception&) {
            op.URLConsulta.clear();
        }
    }
    dados_.CarregaDados(m, op);
    report_.setVariable("MUNDESCARGA", ExibirMunicipioDescarregamento);
}

// A given MDF-e is prepared alone; null prepares all those of the source as one run of pages. A
// source holding none yields false.
bool TFiscMDFeDAMDFEFR::PrepareReport(const TMDFe* AMDFe)
{
    CarregarModelo(FastFile, false);
    bool resultado = false;
    if (AMDFe) {
        CarregaDados(*AMDFe);
        resultado = report_.prepare(false);
    } else {
        auto* o = Origem();
        if (!o) throw EFiscMDFeDAMDFEFR(kSemFiscMDFe);
        // With no manifest the loop never reaches prepare, so the pages of an earlier print are
        // removed here.
        report_.prepared().clear();
        for (int i = 0; i < o->QuantidadeManifestos(); ++i) {
            CarregaDados(o->Manifesto(i));
            // The first manifest starts the pages and the following ones add to them: three
            // manifests pass false, true, true.
            resultado = report_.prepare(i > 0);
        }
    }
    // Margins are adjusted on the finished pages, so this comes after the last prepare.
    impressao::AjustarMargens(report_.prepared(), *this);
    return resultado;
}

bool TFiscMDFeDAMDFEFR::PrepareReportEvento()
{
    CarregarModelo(FastFileEvento, true);
    auto* o = Origem();
    if (!o) throw EFiscMDFeDAMDFEFR(kSemFiscMDFe);
    Evento = o->EventoMDFe();
    if (!Evento) throw EFiscMDFeDAMDFEFR("Evento não foi assinalado.");
    // No data of an earlier print: everything is emptied even without an MDF-e.
    dados_.LimpaDados();
    MDFe = nullptr;
    bool homologacao = false;
    dados_.CarregaDadosEventos(Evento->Evento, homologacao);
    // Only the first manifest accompanies the events. Loading it after the emptying above keeps
    // its rows.
    if (o->QuantidadeManifestos() > 0) CarregaDados(o->Manifesto(0));
    report_.setVariable("HOMOLOGACAO", homologacao);
    const bool resultado = report_.prepare(false);
    impressao::AjustarMargens(report_.prepared(), *this);
    return resultado;
}

// A blank template gives nullptr instead of the exception CarregarModelo would raise. The returned
// report belongs to the printer and changes with its next preparation.
platform::report::Report* TFiscMDFeDAMDFEFR::PreparedReport()
{
    if (Trim(FastFile).empty()) return nullptr;
    return PrepareReport(nullptr) ? &report_ : nullptr;
}

platform::report::Report* TFiscMDFeDAMDFEFR::PreparedReportEvento()
{
    if (Trim(FastFileEvento).empty()) return nullptr;
    return PrepareReportEvento() ? &report_ : nullptr;
}

void TFiscMDFeDAMDFEFR::Exibir(bool preparado, const std::string& titulo)
{
    if (preparado) impressao::Exibir(Saidas, report_.prepared(), *this, titulo);
}

void TFiscMDFeDAMDFEFR::GravarArquivo(const std::string& nome, const std::string& titulo)
{
    const std::string completo = impressao::CaminhoPDF(*this, nome);
    // The full path is stored in the printer before writing, so it can be read back afterwards.
    SetArquivoPDF(completo);
    impressao::GravarPDF(report_.prepared(), *this, completo, titulo);
}

void TFiscMDFeDAMDFEFR::ImprimirDAMDFe(const TMDFe* AMDFe) { Exibir(PrepareReport(AMDFe), kTituloDAMDFE); }
// The argument is ignored: events and manifest both come from the source.
void TFiscMDFeDAMDFEFR::ImprimirEVENTO(const TMDFe*) { Exibir(PrepareReportEvento(), kTituloEvento); }

void TFiscMDFeDAMDFEFR::ImprimirDAMDFePDF(const TMDFe* AMDFe)
{
    // The list is gathered first because its size decides whether a fixed name may be used.
    std::vector<const TMDFe*> manifestos;
    if (AMDFe) {
        manifestos.push_back(AMDFe);
    } else {
        auto* o = Origem();
        if (!o) throw EFiscMDFeDAMDFEFR(kSemFiscMDFe);
        for (int i = 0; i < o->QuantidadeManifestos(); ++i) manifestos.push_back(&o->Manifesto(i));
    }
    // Each file holds the MDF-e it is named after; a fixed document name
    // serves a single file only, so no MDF-e overwrites another's file.
    const bool nomeFixo = manifestos.size() == 1 && !Trim(NomeDocumento()).empty();
    for (const TMDFe* m : manifestos) {
        if (!PrepareReport(m)) continue;
        // Only the digits of the Id go into the name, which drops its "MDFe" prefix.
        const std::string nome = impressao::Digitos(m->infMDFe.Id) + "-mdfe.pdf";
        if (nomeFixo) {
            GravarArquivo(nome, kTituloDAMDFE);
        } else {
            // This branch builds the path itself, so that a configured document name cannot
            // replace the one taken from the Id.
            std::string pasta = PathPDF();
            const std::string completo = pasta + nome;
            SetArquivoPDF(completo);
            impressao::GravarPDF(report_.prepared(), *this, completo, kTituloDAMDFE);
        }
    }
}

// Unlike the file version, a null argument puts all the manifests into a single PDF.
void TFiscMDFeDAMDFEFR::ImprimirDAMDFePDF(std::ostream& AStream, const TMDFe* AMDFe)
{
    if (PrepareReport(AMDFe)) impressao::GravarPDF(report_.prepared(), *this, AStream, kTituloDAMDFE);
}

void TFiscMDFeDAMDFEFR::ImprimirEVENTOPDF(const TMDFe*)
{
    if (!PrepareReportEvento()) return;
    // The file takes its name from the first event, even when several are printed; the count is
    // tested before that event is read.
    const std::string id =
        Evento && Evento->Evento.Count() > 0 ? impressao::Digitos(Evento->Evento.Items(0).InfEvento.Id) : std::string();
    GravarArquivo(id + "-procEventoMDFe.pdf", kTituloEvento);
}

} // namespace fisc::mdfe
