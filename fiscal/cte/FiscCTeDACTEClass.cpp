/*
 * Keeps the two-way pointer between a printer and its CT-e component, supplies raising defaults
 * for the print operations, and works out the PDF folder. Both setters end in the typed one, which
 * changes this side before the component's. The folder comes from the linked component's first
 * document and file settings, so it depends on that link.
 */
#include "fiscal/cte/FiscCTeDACTEClass.h"

#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"

#include <stdexcept>

namespace fisc::cte {

TFiscCTeDACTEClass::~TFiscCTeDACTEClass() {
    if (fiscCTe_ && fiscCTe_->dacte_ == this)
        fiscCTe_->dacte_ = nullptr;
}

void TFiscCTeDACTEClass::SetFiscCTE(TFiscDFe* componente) {
    // A null pointer skips the type test and goes on to unlink.
    if (componente && !dynamic_cast<TFiscCTe*>(componente))
        throw std::runtime_error("DACTE deve ser do tipo TFiscCTE");
    SetFiscCTE(static_cast<TFiscCTe*>(componente));
}

void TFiscCTeDACTEClass::SetFiscCTE(TFiscCTe* componente) {
    if (componente == fiscCTe_)
        return;
    // The new link is stored before either component is touched, so a call back into this setter
    // with the same component returns at once.
    TFiscCTe* antigo = fiscCTe_;
    fiscCTe_ = componente;
    if (antigo && antigo->dacte_ == this)
        antigo->dacte_ = nullptr;
    if (componente && componente->dacte_ != this)
        componente->SetDACTE(this);
}

void TFiscCTeDACTEClass::ImprimirDACTe(const TCTe*) { throw std::runtime_error("ImprimirDACTE"); }
void TFiscCTeDACTEClass::ImprimirDACTePDF(const TCTe*) { throw std::runtime_error("ImprimirDACTEPDF"); }
void TFiscCTeDACTEClass::ImprimirDACTePDF(std::ostream&, const TCTe*) { throw std::runtime_error("ImprimirDACTEPDF"); }
void TFiscCTeDACTEClass::ImprimirEVENTO(const TCTe*) { throw std::runtime_error("ImprimirEVENTO"); }
void TFiscCTeDACTEClass::ImprimirEVENTOPDF(const TCTe*) { throw std::runtime_error("ImprimirEVENTOPDF"); }
void TFiscCTeDACTEClass::ImprimirEVENTOPDF(std::ostream&, const TCTe*) { throw std::runtime_error("ImprimirEVENTOPDF"); }
void TFiscCTeDACTEClass::ImprimirINUTILIZACAO(const TCTe*) { throw std::runtime_error("ImprimirINUTILIZACAO"); }
void TFiscCTeDACTEClass::ImprimirINUTILIZACAOPDF(const TCTe*) { throw std::runtime_error("ImprimirINUTILIZACAOPDF"); }

std::string TFiscCTeDACTEClass::AjustarPathPDF(const std::string& path) const {
    // The count test also keeps Items(0) from throwing on an empty collection.
    if (!fiscCTe_ || fiscCTe_->Conhecimentos().Count() == 0)
        return path;
    const TCTe& cte = fiscCTe_->Conhecimentos().Items(0)->CTe();
    auto& arq = fiscCTe_->Configuracoes().Arquivos();
    const auto data = arq.EmissaoPathCTe ? cte.ide.dhEmi.Valor : trandor::DateTime::now();
    std::string literal;
    if (arq.AdicionarLiteral) {
        // Model 67 gives "CTeOS"; an unlisted one, such as 64, leaves the literal empty.
        switch (cte.ide.modelo) {
        case 57: literal = "CTe"; break;
        case 67: literal = "CTeOS"; break;
        case 0: literal = fiscCTe_->GetNomeModeloDFe(); break;
        default: break;
        }
    }
    return arq.GetPath(path, literal, cte.emit.CNPJ, cte.emit.IE, data, literal);
}

} // namespace fisc::cte
