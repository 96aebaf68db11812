#include "fiscal/core/FiscDFeComumRetConsCad.h"
#include "fiscal/core/FiscXmlBase.h"
#include "fiscal/core/FiscXmlDocument.h"

namespace fisc {

namespace {

std::string Preencher(const std::string& v, size_t tamanho) {
    return (!v.empty() && v.size() < tamanho) ? std::string(tamanho - v.size(), '0') + v : v;
}

std::string Texto(const TFiscXMLNodeList& f, const char* nome) { return ComoTexto(ConteudoDoNo(f.FindAnyNs(nome), 0)); }
int Inteiro(const TFiscXMLNodeList& f, const char* nome) { return ComoInteiro(ConteudoDoNo(f.FindAnyNs(nome), 1)); }
trandor::DateTime Data(const TFiscXMLNodeList& f, const char* nome) { return ComoDataHora(ConteudoDoNo(f.FindAnyNs(nome), 3)); }

} // namespace

bool TRetConsCad::LerXML() {
    try {
        TFiscXmlDocument doc;
        doc.LoadFromXml(XmlRetorno);
        TFiscXmlNode* raiz = doc.Root();
        versao = ConteudoDoAtributo(raiz->Attributes()["versao"]);
        TFiscXmlNode* infCons = raiz->Childrens().FindAnyNs("infCons");
        InfCad.Clear();
        if (!infCons)
            return true;
        const auto& f = infCons->Childrens();
        CNPJ = Preencher(Texto(f, "CNPJ"), 14);
        CPF = Preencher(Texto(f, "CPF"), 11);
        verAplic = Texto(f, "verAplic");
        cStat = Inteiro(f, "cStat");
        xMotivo = Texto(f, "xMotivo");
        UF = Texto(f, "UF");
        IE = Texto(f, "IE");
        dhCons = ComoDataHora(ConteudoDoNo(f.FindAnyNs("dhCons"), 4));
        cUF = Inteiro(f, "cUF");
        for (TFiscXmlNode* no : f.FindAllAnyNs("infCad")) {
            const auto& c = no->Childrens();
            TInfCadCollectionItem* i = InfCad.New();
            i->CNPJ = Preencher(Texto(c, "CNPJ"), 14);
            i->CPF = Preencher(Texto(c, "CPF"), 11);
            i->IE = Texto(c, "IE");
            i->UF = Texto(c, "UF");
            i->cSit = Inteiro(c, "cSit");
            i->indCredNFe = Inteiro(c, "indCredNFe");
            i->indCredCTe = Inteiro(c, "indCredCTe");
            i->xNome = Texto(c, "xNome");
            i->xFant = Texto(c, "xFant");
            i->xRegApur = Texto(c, "xRegApur");
            i->CNAE = Inteiro(c, "CNAE");
            i->dIniAtiv = Data(c, "dIniAtiv");
            i->dUltSit = Data(c, "dUltSit");
            i->dBaixa = Data(c, "dBaixa");
            i->IEUnica = Texto(c, "IEUnica");
            i->IEAtual = Texto(c, "IEAtual");
            if (TFiscXmlNode* ender = c.FindAnyNs("ender")) {
                const auto& e = ender->Childrens();
                i->xLgr = Texto(e, "xLgr");
                i->nro = Texto(e, "nro");
                i->xCpl = Texto(e, "xCpl");
                i->xBairro = Texto(e, "xBairro");
                i->cMun = Inteiro(e, "cMun");
                i->xMun = Texto(e, "xMun");
                i->CEP = Inteiro(e, "CEP");
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace fisc
