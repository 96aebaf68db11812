// TFiscCTeDACTEFR: the printer of the auxiliary documents of the CT-e family
// on the report engine. It turns one CT-e or CT-e OS, the events held by the
// CT-e component, or the result of a number-range voiding into a report
// made from a template of Report/ ("DACTE_RETRATO.json", "DACTE_OS.json",
// "DACTE_EVENTOS.json", "DACTE_INUTILIZACAO.json"), and shows it in the
// preview, sends it to a printer or exports it to PDF (a file or a stream).
// Every preparation empties the datasets and refills them from the models.
// It reads the CT-e component it is linked to (SetFiscCTE): its CT-e, its
// events, its voiding, the consultation address and the contingency key.
#pragma once
#include <ostream>
#include <stdexcept>
#include <string>

#include "fiscal/cte/FiscCTeDACTEClass.h"
#include "fiscal/cte/fdlCTe.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/print/FiscCTeDACTEDados.h"
#include "fiscal/print/FiscImpressaoReport.h"
#include "platform/report/Report.h"

namespace fisc::cte {

class EFiscCTeDACTEFR : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TFiscCTeDACTEFR : public TFiscCTeDACTEClass {
public:
    TFiscCTeDACTEFR();
    ~TFiscCTeDACTEFR() override;

    std::string FastFile;               // main template: a ".json" path or the template text
    std::string FastFileEvento;         // event template, same two forms
    std::string FastFileInutilizacao;   // voiding template: a file path only
    int EspessuraBorda = 1;
    // With Cancelada: the cancellation's protocol and time as printed
    // (ProtocoloDoEvento of the stored event); empty when not known.
    std::string ProtocoloCancelamento;

    // The documents of the last preparation.
    const TCTe* CTE = nullptr;
    const TEventoCTe* Evento = nullptr;
    const TRetInutCTe* Inutilizacao = nullptr;

    void ImprimirDACTe(const TCTe* ACTE = nullptr) override;
    void ImprimirDACTePDF(const TCTe* ACTE = nullptr) override;
    void ImprimirDACTePDF(std::ostream& AStream, const TCTe* ACTe = nullptr) override;
    void ImprimirEVENTO(const TCTe* ACTE = nullptr) override;
    void ImprimirEVENTOPDF(const TCTe* ACTE = nullptr) override;
    void ImprimirEVENTOPDF(std::ostream& AStream, const TCTe* ACTe = nullptr) override;
    void ImprimirINUTILIZACAO(const TCTe* ACTE = nullptr) override;
    void ImprimirINUTILIZACAOPDF(const TCTe* ACTE = nullptr) override;

    // Load the template, fill and prepare; true when pages were prepared.
    bool PrepareReport(const TCTe* ACTE = nullptr);
    bool PrepareReportEvento();
    bool PrepareReportInutilizacao();

    // The prepared print of every CT-e of the component (or of its events,
    // or of its voiding), or nullptr when the template is blank or nothing was prepared.
    platform::report::Report* PreparedReport();
    platform::report::Report* PreparedReportEvento();
    platform::report::Report* PreparedReportInutilizacao();

    // The datasets the templates read (for tests and the client's own prints).
    TDadosDACTE& Dados() { return dados_; }
    platform::report::Report& Report() { return report_; }
    // The event type of the last event this printer put into its datasets.
    TdfeTpEvento UltimoTipoEvento() const { return ultimoEvento_; }
    // Where previews and prints go (tests replace them).
    impressao::Saidas Saidas;

    // The report's before-print handler: event bands, the lotação band and the QR code.
    void frxReportBeforePrint(platform::report::ReportObject& objeto);

private:
    TOpcoesDACTE Opcoes(const TCTe& cte) const;
    void CarregaDados(const TCTe& cte);
    void PrepararCarga(const std::string& modelo, const std::string& vazio, const std::string& invalido, bool soArquivo);
    void Exibir(bool preparado, const std::string& titulo);
    void ExportarArquivo(const std::string& nome, const std::string& titulo);

    TDadosDACTE dados_;
    platform::report::Report report_;
    TdfeTpEvento ultimoEvento_ = TdfeTpEvento::teNaoMapeado;
    bool homologacao_ = false;
};

} // namespace fisc::cte
