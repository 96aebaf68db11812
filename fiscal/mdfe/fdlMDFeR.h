// TMDFeR: fills an MDF-e model (TMDFe) from the XML text of an MDF-e of
// layout 1.00 or 3.00, signed or not, bare or wrapped with its authorisation
// protocol. The text is read by tag search with the tag reader (no parser,
// no DTD, no entities); groups absent from the text leave the model as it
// was, repeated groups are read occurrence by occurrence until one is
// missing. Date-times keep the offset they were written with. Errors of
// content (no Id, no version, a number or date that does not convert) are
// raised; what was read before stays, but an item whose reading failed is
// not left half-filled in its list.
#pragma once
#include "fiscal/core/fdlLeitor.h"
#include "fiscal/mdfe/fdlMDFe.h"

namespace fisc::mdfe {

class TMDFeR {
public:
    explicit TMDFeR(TMDFe& AOwner) : FMDFe(&AOwner) {}
    TMDFeR(const TMDFeR&) = delete;
    TMDFeR& operator=(const TMDFeR&) = delete;

    // Leitor.Arquivo holds the text to read.
    TLeitor Leitor;
    TMDFe& MDFe() { return *FMDFe; }

    // Whether the elements as read are kept in the model (ElementosLidos),
    // for the model to be written again with what the document holds. A
    // reader that only stores the model's values (an import) goes without:
    // for a document of many NF-e keys they take several times its text.
    bool GuardarElementosLidos = true;

    // Reads Leitor.Arquivo into the model; true at the end, raises otherwise.
    bool LerXml();

private:
    TMDFe* FMDFe;
    bool v300() const { return FMDFe->infMDFe.versao >= 3; }

    void LerIde(const std::string& g);
    void LerEmit(const std::string& g);
    void LerRodo(const std::string& g);
    void LerInfANTT(const std::string& g);
    void LerAquav(const std::string& g);
    void LerFerrov(const std::string& g);
    void LerInfDoc(const std::string& g);
    void LerSeg();
    void LerFechamento();
};

// Every "infPag" group of texto into lista (emptied first): the payment
// groups of the road modal and of the payment events.
void LerGruposInfPag(TLeitor& leitor, const std::string& texto, TinfPagCollection& lista);

} // namespace fisc::mdfe
