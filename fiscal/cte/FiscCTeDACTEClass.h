// TFiscCTeDACTEClass: the printer interface of the DACTE (the printed
// auxiliary document of a CT-e or CT-e OS), of the CT-e events and of the
// voidings. The CT-e component and its documents print and export through
// it; the report printer of fiscal/print derives from it and provides the
// operations. Every operation a derived printer leaves out raises an error
// naming it. The link with the component holds both ways and is cleared on
// either side when the other goes away.
#pragma once
#include <ostream>
#include <string>

#include "fiscal/core/FiscDFeReport.h"
#include "fiscal/core/fdlConversao.h"

namespace fisc {
class TFiscDFe;
}

namespace fisc::cte {

class TCTe;
class TFiscCTe;

class TFiscCTeDACTEClass : public TFiscDFeReport {
public:
    ~TFiscCTeDACTEClass() override;

    TFiscCTe* FiscCTE() const { return fiscCTe_; }
    // Links the component (nullptr unlinks) and sets its DACTE to this
    // printer; the component's previous printer is unlinked.
    void SetFiscCTE(TFiscCTe* componente);
    // The same for any fiscal component: one that is no CT-e component
    // raises "DACTE deve ser do tipo TFiscCTE".
    void SetFiscCTE(TFiscDFe* componente);

    bool ImprimirHoraSaida = false;
    std::string ImprimirHoraSaida_Hora;
    TdfeTipoImpressao TipoDACTE = TdfeTipoImpressao::tiSemGeracao;
    TdfeTamanhoPapel TamanhoPapel = TdfeTamanhoPapel::tpA4;
    std::string Protocolo;
    bool Cancelada = false;
    bool ExibeResumoCanhoto = false;
    bool EPECEnviado = false;
    TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
    TPosReciboLayout PosCanhotoLayout = TPosReciboLayout::prlPadrao;
    bool ImprimeDescPorc = false;

    // With a document: that CT-e; with none: every document of the linked
    // component. The stream form writes the PDF of the given document into
    // the stream (emptied by the caller).
    virtual void ImprimirDACTe(const TCTe* ACTE = nullptr);
    virtual void ImprimirDACTePDF(const TCTe* ACTE = nullptr);
    virtual void ImprimirDACTePDF(std::ostream& AStream, const TCTe* ACTe = nullptr);
    // The events held by the linked component (EventoCTe); after the PDF
    // form ArquivoPDF() names the file written.
    virtual void ImprimirEVENTO(const TCTe* ACTE = nullptr);
    virtual void ImprimirEVENTOPDF(const TCTe* ACTE = nullptr);
    virtual void ImprimirEVENTOPDF(std::ostream& AStream, const TCTe* ACTe = nullptr);
    // The voiding held by the linked component (InutCTe).
    virtual void ImprimirINUTILIZACAO(const TCTe* ACTE = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(const TCTe* ACTE = nullptr);

    // PDF folder by the component's folder rule for its first document
    // (issuer, date, literal of the model); the base folder when no
    // component is linked or it holds no document.
    std::string AjustarPathPDF(const std::string& path) const override;

protected:
    TFiscCTeDACTEClass() = default;

private:
    friend class TFiscCTe;
    TFiscCTe* fiscCTe_ = nullptr;
};

} // namespace fisc::cte
