// The INI exchange of the document collection: Conhecimento's GerarCTeIni
// and LerArqIni, TConhecimentos' GerarIni and LoadFromIni.
#include <stdexcept>

#include "fiscal/core/FiscIniValores.h"
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlCTeIni.h"

namespace fisc::cte {

std::string Conhecimento::GerarCTeIni() const
{
    const auto& geral = configuracoes().Geral();
    return fisc::cte::GerarCTeIni(*cte_, geral.ModeloDF(), geral.VersaoDF());
}

bool Conhecimento::LerIni(const trandor::IniFile& ini)
{
    auto& conf = configuracoes();
    auto& geral = conf.Geral();
    TConfIniCTe c;
    c.versao = geral.VersaoDF();
    c.modelo = geral.ModeloDF();
    c.tpEmis = geral.FormaEmissao();
    c.tpAmb = conf.WebServices().Ambiente();
    LerCTeIni(*cte_, ini, c);
    // The XML is written under the model and layout the INI names; the
    // component's own settings come back afterwards, also on a failure.
    struct Restaurar {
        TGeralConfCTe& g;
        TModeloCTe modelo;
        TVersaoCTe versao;
        ~Restaurar()
        {
            g.SetModeloDF(modelo);
            g.SetVersaoDF(versao);
        }
    } restaurar{geral, geral.ModeloDF(), geral.VersaoDF()};
    geral.SetModeloDF(c.modelo);
    geral.SetVersaoDF(c.versao);
    GerarXML();
    return true;
}

bool Conhecimento::LerArqIni(const std::string& AIniString) { return LerIni(ini::IniDeTexto(AIniString)); }

bool Conhecimento::LerArqIniArquivo(const std::string& ACaminhoArquivo)
{
    return LerIni(ini::IniDeArquivo(ACaminhoArquivo));
}

bool TConhecimentos::CarregarIni(const std::string& origem, bool arquivo)
{
    Conhecimento* doc = Add();
    try {
        if (arquivo) doc->LerArqIniArquivo(origem);
        else doc->LerArqIni(origem);
    } catch (...) {
        itens_.pop_back();
        throw;
    }
    return Count() > 0;
}

bool TConhecimentos::LoadFromIni(const std::string& AIniString) { return CarregarIni(AIniString, false); }

bool TConhecimentos::LoadFromIniFile(const std::string& ACaminhoArquivo) { return CarregarIni(ACaminhoArquivo, true); }

std::string TConhecimentos::GerarIni() const { return Count() == 0 ? std::string() : Items(0)->GerarCTeIni(); }

} // namespace fisc::cte
