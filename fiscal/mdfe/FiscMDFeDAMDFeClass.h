// TFiscMDFeDAMDFeClass: the abstract printer of the DAMDFE and of the MDF-e
// events, the contract between the MDF-e engine and a concrete printer. It
// adds the MDF-e print options to the printer base; every print operation a
// derived printer does not provide fails with a plain error naming it.
// Linked both ways with one MDF-e component, whose documents, events and
// folders it prints. Qt-free: the report printer of fiscal/print derives
// from it.
#pragma once
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "fiscal/core/FiscDFe.h"
#include "fiscal/core/FiscDFeReport.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/mdfe/fdlMDFe.h"

namespace fisc::mdfe {

class TFiscMDFe;

enum class TDadosExtrasMDFe { deValorTotal, deRelacaoDFe };
using TConjuntoDadosExtrasMDFe = std::set<TDadosExtrasMDFe>;

class TFiscMDFeDAMDFeClass : public TFiscDFeReport {
public:
    TFiscMDFeDAMDFeClass() = default;
    ~TFiscMDFeDAMDFeClass() override;
    TFiscMDFeDAMDFeClass(const TFiscMDFeDAMDFeClass&) = delete;
    TFiscMDFeDAMDFeClass& operator=(const TFiscMDFeDAMDFeClass&) = delete;

    // The linked component (not owned); linking here links it back.
    TFiscMDFe* FiscMDFe() const { return fiscMDFe_; }
    void SetFiscMDFe(TFiscMDFe* componente);
    // Any fiscal component: one of another kind raises
    // "DAMDFe deve ser do tipo TFiscMDFe".
    void SetFiscMDFe(TFiscDFe* componente);
    // The MDF-e folder rule under the PDF folder, for the first document.
    std::string AjustarPathPDF(const std::string& path) const override;

    bool ImprimeHoraSaida = false;
    std::string ImprimeHoraSaida_Hora;
    TdfeTipoImpressao TipoDAMDFe = TdfeTipoImpressao::tiSemGeracao;
    TdfeTamanhoPapel TamanhoPapel = TdfeTamanhoPapel::tpA4;
    std::string Protocolo;
    bool Cancelada = false;
    bool Encerrado = false;
    TConjuntoDadosExtrasMDFe ImprimeDadosExtras{TDadosExtrasMDFe::deValorTotal, TDadosExtrasMDFe::deRelacaoDFe};
    bool ExibirMunicipioDescarregamento = false;

    // With no MDF-e: every document of the linked component.
    virtual void ImprimirDAMDFe(const TMDFe* AMDFe = nullptr) { ErroAbstrato("ImprimirDAMDFe"); }
    virtual void ImprimirDAMDFePDF(const TMDFe* AMDFe = nullptr) { ErroAbstrato("ImprimirDAMDFePDF"); }
    virtual void ImprimirDAMDFePDF(std::ostream& AStream, const TMDFe* AMDFe = nullptr)
    {
        ErroAbstrato("ImprimirDAMDFePDF");
    }
    virtual void ImprimirEVENTO(const TMDFe* AMDFe = nullptr) { ErroAbstrato("ImprimirEVENTO"); }
    virtual void ImprimirEVENTOPDF(const TMDFe* AMDFe = nullptr) { ErroAbstrato("ImprimirEVENTOPDF"); }

protected:
    [[noreturn]] static void ErroAbstrato(const std::string& operacao) { throw std::runtime_error(operacao); }

private:
    friend class TFiscMDFe;
    TFiscMDFe* fiscMDFe_ = nullptr;
};

} // namespace fisc::mdfe
