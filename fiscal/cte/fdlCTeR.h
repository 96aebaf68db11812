// TCTeR: fills a CT-e model (TCTe) from the XML text of a CT-e, CT-e OS or
// GTV-e of layout 2.00, 3.00 or 4.00, signed or not, bare or wrapped with
// its authorisation protocol. The text is read by tag search with the tag
// reader (no parser, no DTD, no entities); groups absent from the text leave
// the model as it was, repeated groups are read occurrence by occurrence
// until one is missing, so nothing the document declares about sizes or
// counts is trusted. Errors of content (no Id, no version, a number or time
// that does not convert) are raised; what was read before stays.
#pragma once
#include "fiscal/core/fdlLeitor.h"
#include "fiscal/cte/fdlCTe.h"
#include "fiscal/cte/fdlConversaoCTe.h"

namespace fisc::cte {

class TCTeR {
public:
    explicit TCTeR(TCTe& AOwner) : FCTe(&AOwner) {}
    TCTeR(const TCTeR&) = delete;
    TCTeR& operator=(const TCTeR&) = delete;

    // Leitor.Arquivo holds the text to read.
    TLeitor Leitor;
    TCTe& CTe() { return *FCTe; }
    TVersaoCTe VersaoDF = TVersaoCTe::ve200;

    // Whether the elements as read are kept in the model (ElementosLidos),
    // for the model to be written again with what the document holds. A
    // reader that only stores the model's values (an import) goes without:
    // for a document of many NF-e keys they take several times its text.
    bool GuardarElementosLidos = true;

    // Reads Leitor.Arquivo into the model; true at the end, raises otherwise.
    bool LerXml();

private:
    TCTe* FCTe;
    bool v300() const { return VersaoDF != TVersaoCTe::ve200; }

    void LerIde(const std::string& ide);
    void LerCompl(const std::string& compl_);
    void LerEmit(const std::string& emit);
    void LerPartes();
    void LerGTVe();
    void LerValores();
    void LerImp(const std::string& imp);
    void LerInfCTeNorm(const std::string& norm);
    void LerUnidades(const std::string& doc, TinfUnidTranspNFCollection& transps,
                     TinfUnidCargaCollection& cargas);
    void LerDocAnt(const std::string& norm);
    void LerRodo(const std::string& norm);
    void LerRodoOS(const std::string& norm);
    void LerAereo(const std::string& norm);
    void LerAquav(const std::string& norm);
    void LerFerrov(const std::string& norm);
    void LerCobr(const std::string& norm);
    void LerInfCteSub(const std::string& norm);
    void LerOutrosGrupos();
    void LerAssinatura();
    void LerProtocolo();
};

} // namespace fisc::cte
