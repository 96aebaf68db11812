// TFiscMDFeDAMDFeClass: the abstract printer of the DAMDFE and of the MDF-e
// events, the contract between the MDF-e engine and a concrete printer. It
// adds the MDF-e print options to the printer base; every print operation a
// derived printer does not provide fails with a plain error naming it.
// Qt-free: the report printer of fiscal/print derives from it.
#pragma once
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "fiscal/core/FiscDFeReport.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/mdfe/fdlMDFe.h"

namespace fisc::mdfe {

enum class TDadosExtrasMDFe { deValorTotal, deRelacaoDFe };
using TConjuntoDadosExtrasMDFe = std::set<TDadosExtrasMDFe>;

class TFiscMDFeDAMDFeClass : public TFiscDFeReport {
public:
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
};

} // namespace fisc::mdfe
