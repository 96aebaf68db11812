/*
 * Keeps the link between printer and component equal on both sides, whichever is changed or
 * destroyed first here, and derives the PDF folder from the component's first document.
 */
#include "fiscal/mdfe/FiscMDFeDAMDFeClass.h"

#include "fiscal/mdfe/FiscMDFe.h"

#include <stdexcept>

namespace fisc::mdfe {

TFiscMDFeDAMDFeClass::~TFiscMDFeDAMDFeClass() {
    if (fiscMDFe_ && fiscMDFe_->damdfe_ == this)
        fiscMDFe_->damdfe_ = nullptr;
}

void TFiscMDFeDAMDFeClass::SetFiscMDFe(TFiscDFe* componente) {
    if (componente && !dynamic_cast<TFiscMDFe*>(componente))
        throw std::runtime_error("DAMDFe deve ser do tipo TFiscMDFe");
    // The cast picks the other overload; without it this one would call itself endlessly. Null
    // passes the check and unlinks.
    SetFiscMDFe(static_cast<TFiscMDFe*>(componente));
}

void TFiscMDFeDAMDFeClass::SetFiscMDFe(TFiscMDFe* componente) {
    if (componente == fiscMDFe_)
        return;
    TFiscMDFe* antigo = fiscMDFe_;
    // Stored before SetDAMDFE is called, so a call back with the same component ends at the
    // equality test above.
    fiscMDFe_ = componente;
    if (antigo && antigo->damdfe_ == this)
        antigo->damdfe_ = nullptr;
    if (componente && componente->damdfe_ != this)
        componente->SetDAMDFE(this);
}

std::string TFiscMDFeDAMDFeClass::AjustarPathPDF(const std::string& path) const {
    if (!fiscMDFe_ || fiscMDFe_->Manifestos().Count() == 0)
        return path;
    const TMDFe& m = fiscMDFe_->Manifestos().Items(0).MDFe();
    auto& arq = fiscMDFe_->Configuracoes().Arquivos();
    const auto data = arq.EmissaoPathMDFe ? m.Ide.dhEmi.Valor : trandor::DateTime::now();
    return arq.GetPath(path, "MDFe", m.emit.CNPJCPF, m.emit.IE, data, "MDFe");
}

} // namespace fisc::mdfe
