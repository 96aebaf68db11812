// Readers of the MDF-e authority's answers: the consultation answer
// "retConsSitMDFe" (with its protMDFe, its processed events and its
// procInfraSA), the list of MDF-e not yet closed "retConsMDFeNaoEnc" and the
// receipt of an asynchronous submission "retEnviMDFe". Leitor.Arquivo holds
// the answer; LerXml answers false when the root is missing or a value does
// not convert (what was read before stays).
#pragma once
#include <string>

#include "fiscal/core/FiscDataHoraFuso.h"
#include "fiscal/core/FiscObjectList.h"
#include "fiscal/core/fdlLeitor.h"
#include "fiscal/mdfe/fdlProcMDFe.h"
#include "fiscal/mdfe/fdlRetEnvEventoMDFe.h"

namespace fisc::mdfe {

struct TProcInfraSA {
    std::string nProtDTe;
    TDataHoraFuso dhProt;
};

struct TRetEventoMDFeCollectionItem {
    TRetEventoMDFe RetEventoMDFe;
};
using TRetEventoMDFeCollection = TFiscObjectList<TRetEventoMDFeCollectionItem>;

class TRetConsSitMDFe {
public:
    TLeitor Leitor;
    std::string versao;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    std::string chMDFe;
    TProcMDFe protMDFe;
    TRetEventoMDFeCollection procEventoMDFe;
    std::string XMLprotMDFe;
    TProcInfraSA procInfraSA;

    bool LerXml();
};

struct TRetInfMDFeCollectionItem {
    std::string chMDFe;
    std::string nProt;
};
using TRetInfMDFeCollection = TFiscObjectList<TRetInfMDFeCollectionItem>;

class TRetConsMDFeNaoEnc {
public:
    TLeitor Leitor;
    std::string versao;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TRetInfMDFeCollection InfMDFe;

    bool LerXml();
};

struct TInfREC {
    std::string nRec;
    TDataHoraFuso dhRecbto;
    int tMed = 0;
};

class TretEnvMDFe {
public:
    TLeitor Leitor;
    std::string versao;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TInfREC infRec;

    bool LerXml();
};

} // namespace fisc::mdfe
