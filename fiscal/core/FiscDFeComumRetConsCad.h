// The taxpayer-registry answer: the query echo and one record per
// registration found.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/DateTime.h"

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

// Owning list with stable addresses.
class TInfCadCollection {
public:
    TInfCadCollectionItem* New() {
        itens_.push_back(std::make_unique<TInfCadCollectionItem>());
        return itens_.back().get();
    }
    TInfCadCollectionItem* Add(std::unique_ptr<TInfCadCollectionItem> item) {
        itens_.push_back(std::move(item));
        return itens_.back().get();
    }
    int Count() const { return static_cast<int>(itens_.size()); }
    TInfCadCollectionItem* Items(int i) const { return itens_.at(static_cast<size_t>(i)).get(); }
    void Clear() { itens_.clear(); }
    void Assign(const TInfCadCollection& de) {
        Clear();
        for (const auto& i : de.itens_)
            itens_.push_back(std::make_unique<TInfCadCollectionItem>(*i));
    }

private:
    std::vector<std::unique_ptr<TInfCadCollectionItem>> itens_;
};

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
