// The taxpayer-registry answer: the query echo and one record per
// registration found.
#pragma once
#include <string>

#include "common/DateTime.h"
#include "fiscal/core/FiscColecao.h"

namespace fisc {

struct TInfCadCollectionItem {
    std::string IE, CNPJ, CPF, UF;
    int cSit = 0, indCredNFe = 0, indCredCTe = 0;
    std::string xNome, xFant, xRegApur;
    int CNAE = 0;
    trandor::DateTime dIniAtiv, dUltSit, dBaixa;
    std::string IEUnica, IEAtual, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
};

using TInfCadCollection = TFiscColecao<TInfCadCollectionItem>;

class TRetConsCad {
public:
    std::string versao, verAplic;
    int cStat = 0;
    std::string xMotivo, UF, IE, CNPJ, CPF;
    trandor::DateTime dhCons;
    int cUF = 0;
    TInfCadCollection InfCad;
    std::string XmlRetorno;
    // True also without "infCons"; false on a load or read error.
    bool LerXML();
};

} // namespace fisc
