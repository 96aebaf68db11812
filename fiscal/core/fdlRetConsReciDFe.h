// The answer to a receipt query: the batch status and, once the batch is
// processed (cStat 104), one authorisation protocol per document.
#pragma once
#include <string>

#include "common/DateTime.h"
#include "fiscal/core/FiscColecao.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlLeitor.h"

namespace fisc {

struct TProtDFeCollectionItem {
    std::string Id;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    std::string chDFe;
    trandor::DateTime dhRecbto;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    // The whole protocol group, kept to be attached to the authorised document.
    std::string XMLprotDFe;
    int cMSg = 0;
    std::string xMsg;
};

using TProtDFeCollection = TFiscColecao<TProtDFeCollectionItem>;

class TRetConsReciDFe {
public:
    explicit TRetConsReciDFe(const std::string& atagGrupoMsg) : tagGrupoMsg_(atagGrupoMsg) {}
    TLeitor Leitor;   // the caller puts the answer text in Leitor.Arquivo
    std::string versao;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    std::string nRec;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    int cMsg = 0;
    std::string xMsg;
    TProtDFeCollection ProtDFe;
    bool LerXML();

private:
    std::string tagGrupoMsg_;
};

} // namespace fisc
