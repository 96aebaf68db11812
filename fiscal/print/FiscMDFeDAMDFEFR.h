// TFiscMDFeDAMDFEFR: the printer of the DAMDFE (the auxiliary document of
// the MDF-e) and of the MDF-e events on the report engine, from the
// templates "DAMDFe_Retrato.json" and "EVENTOS_MDFE.json" of Report/. The
// twin of the DACTE printer: every preparation empties and refills its
// datasets; preview, printer, PDF files (one per MDF-e, named after the
// MDF-e it holds) and PDF to a stream.
#pragma once
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fiscal/mdfe/FiscMDFeDAMDFeClass.h"
#include "fiscal/mdfe/fdlEnvEventoMDFe.h"
#include "fiscal/mdfe/fdlMDFe.h"
#include "fiscal/print/FiscImpressaoReport.h"
#include "fiscal/print/FiscMDFeDAMDFEDados.h"
#include "platform/report/Report.h"

namespace fisc::mdfe {

class EFiscMDFeDAMDFEFR : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the printer reads of the MDF-e component it is linked to.
class TFiscMDFeOrigemDAMDFE {
public:
    virtual ~TFiscMDFeOrigemDAMDFE() = default;
    virtual int QuantidadeManifestos() const = 0;
    virtual const TMDFe& Manifesto(int indice) const = 0;
    // The component's events (nullptr when it holds no event collection).
    virtual const TEventoMDFe* EventoMDFe() const = 0;
    virtual std::string GetURLConsulta(int cUF, TdfeTipoAmbiente tpAmb, double versao) const = 0;
};

class TFiscMDFeDAMDFEFR : public TFiscMDFeDAMDFeClass {
public:
    TFiscMDFeDAMDFEFR();
    ~TFiscMDFeDAMDFEFR() override;

    // Where the printer reads from; when not set, the MDF-e component the
    // printer is linked to (SetFiscMDFe of the printer base).
    TFiscMDFeOrigemDAMDFE* FiscMDFe = nullptr;
    std::string FastFile;        // DAMDFE template: a ".json" path or the template text
    std::string FastFileEvento;  // event template, same two forms
    bool SelecionaImpressora = false;
    int EspessuraBorda = 1;
    double TamanhoCanhoto = 0, AlturaEstampaFiscal = 0;

    const TMDFe* MDFe = nullptr;
    const TEventoMDFe* Evento = nullptr;

    void ImprimirDAMDFe(const TMDFe* AMDFe = nullptr) override;
    // One PDF file per MDF-e (the given one, or each held by the component),
    // each holding its own MDF-e and named after it.
    void ImprimirDAMDFePDF(const TMDFe* AMDFe = nullptr) override;
    // The DAMDFE of the given MDF-e (or of every held one) into the stream.
    void ImprimirDAMDFePDF(std::ostream& AStream, const TMDFe* AMDFe = nullptr) override;
    void ImprimirEVENTO(const TMDFe* AMDFe = nullptr) override;
    void ImprimirEVENTOPDF(const TMDFe* AMDFe = nullptr) override;

    bool PrepareReport(const TMDFe* AMDFe = nullptr);
    bool PrepareReportEvento();
    platform::report::Report* PreparedReport();
    platform::report::Report* PreparedReportEvento();

    TDadosDAMDFE& Dados() { return dados_; }
    platform::report::Report& Report() { return report_; }
    impressao::Saidas Saidas;

    // The report variables the printer answers: CANCELADO, ENCERRADO, PREVISAO.
    std::optional<platform::report::Value> frxReportGetValue(const std::string& VarName) const;
    void frxReportBeforePrint(platform::report::ReportObject& objeto);

private:
    // FiscMDFe, else the linked component; nullptr when neither is there.
    TFiscMDFeOrigemDAMDFE* Origem();
    void CarregaDados(const TMDFe& m);
    void CarregarModelo(const std::string& modelo, bool evento);
    void Exibir(bool preparado, const std::string& titulo);
    void GravarArquivo(const std::string& nome, const std::string& titulo);

    TDadosDAMDFE dados_;
    platform::report::Report report_;
    std::unique_ptr<TFiscMDFeOrigemDAMDFE> origemComponente_;
    const TFiscMDFe* componenteDaOrigem_ = nullptr;
};

} // namespace fisc::mdfe
