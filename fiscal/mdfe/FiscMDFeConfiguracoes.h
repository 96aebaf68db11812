// TConfiguracoesMDFe: the configuration tree of the MDF-e component: the
// general tree with a Geral branch that adds the layout version and an
// Arquivos branch that adds the MDF-e and event folders and saving rules.
// Written to and read from the section "MDFe" of the configuration INI.
#pragma once
#include <string>

#include "fiscal/core/FiscDFeConfiguracoes.h"
#include "fiscal/mdfe/fdlConversaoMDFe.h"

namespace fisc::mdfe {

class TGeralConfMDFe : public TGeralConf {
public:
    explicit TGeralConfMDFe(TConfiguracoes* conf) : TGeralConf(conf) {}
    TVersaoMDFe VersaoDF() const { return versaoDF_; }
    void SetVersaoDF(TVersaoMDFe v) { versaoDF_ = v; }

    void Assign(const TGeralConf& de) override;
    void GravarIni(trandor::IniFile& ini) const override;
    // A stored "VersaoDF" other than 0 or 1 leaves the setting as it was.
    void LerIni(const trandor::IniFile& ini) override;

private:
    TVersaoMDFe versaoDF_ = TVersaoMDFe::ve300;
};

class TArquivosConfMDFe : public TArquivosConf {
public:
    explicit TArquivosConfMDFe(TConfiguracoes* conf) : TArquivosConf(conf) {}
    bool EmissaoPathMDFe = false;
    bool SalvarApenasMDFeProcessados = false;
    bool NormatizarMunicipios = false;
    std::string PathMDFe;
    std::string PathEvento;
    std::string PathArquivoMunicipios;

    // Folder of MDF-e files (created when missing).
    std::string GetPathMDFe(trandor::DateTime data = {}, const std::string& cnpj = "", const std::string& ie = "");
    // Folder of event files; with AdicionarLiteral, the event's short name beneath.
    std::string GetPathEvento(TdfeTpEvento tipoEvento, const std::string& cnpj = "", const std::string& ie = "",
                              trandor::DateTime data = {});

    void Assign(const TArquivosConf& de) override;
    void GravarIni(trandor::IniFile& ini) const override;
    void LerIni(const trandor::IniFile& ini) override;
};

class TConfiguracoesMDFe : public TConfiguracoes {
public:
    explicit TConfiguracoesMDFe(TFiscDFe* owner);
    TGeralConfMDFe& Geral() const { return static_cast<TGeralConfMDFe&>(TConfiguracoes::Geral()); }
    TArquivosConfMDFe& Arquivos() const { return static_cast<TArquivosConfMDFe&>(TConfiguracoes::Arquivos()); }
};

} // namespace fisc::mdfe
