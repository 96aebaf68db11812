// TANeW: writes the request body of an endorsement for the insurer's layout.
// ATM: user, password and carrier code, then the document as CDATA text.
// ELT: the three header fields (length, file name, CNPJ); the document
// itself travels in the SOAP body.
#pragma once
#include "fiscal/ane/fdaANe.h"
#include "fiscal/ane/fdaConversao.h"
#include "fiscal/core/fdlGerador.h"

namespace fisc::ane {

class TANeW {
public:
    explicit TANeW(TANe* ane) : ANe(ane) {}
    TGerador Gerador;
    TANe* ANe;
    TTipoDoc TipoDoc = TTipoDoc::tdCTe;
    TSeguradora Seguradora = TSeguradora::tsATM;

    // True when the writer recorded no alert; the body is complete either way.
    bool GerarXml();

private:
    bool GerarXml_ATM();
    bool GerarXml_ELT();
};

// The text without its leading XML declaration.
std::string RetiraDeclaracaoXml(const std::string& xml);

} // namespace fisc::ane
