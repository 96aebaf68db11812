// TConfiguracoesCTe: the configuration tree of the CT-e component (which
// also issues CT-e OS and GTV-e): the general tree with a Geral branch that
// adds the document model and layout version, and an Arquivos branch that
// adds the CT-e, voiding and event folders.
#pragma once
#include <string>

#include "fiscal/core/FiscDFeConfiguracoes.h"
#include "fiscal/cte/fdlConversaoCTe.h"

namespace fisc::cte {

class TGeralConfCTe : public TGeralConf {
public:
    explicit TGeralConfCTe(TConfiguracoes* conf) : TGeralConf(conf) {}
    TModeloCTe ModeloDF() const { return modeloDF_; }
    void SetModeloDF(TModeloCTe v);
    int ModeloDFCodigo() const { return modeloDFCodigo_; }
    TVersaoCTe VersaoDF() const { return versaoDF_; }
    void SetVersaoDF(TVersaoCTe v) { versaoDF_ = v; }

    void Assign(const TGeralConf& de) override;
    void GravarIni(trandor::IniFile& ini) const override;
    void LerIni(const trandor::IniFile& ini) override;

private:
    TModeloCTe modeloDF_ = TModeloCTe::moCTe;
    int modeloDFCodigo_ = 57;
    TVersaoCTe versaoDF_ = TVersaoCTe::ve300;
};

class TArquivosConfCTe : public TArquivosConf {
public:
    explicit TArquivosConfCTe(TConfiguracoes* conf) : TArquivosConf(conf) {}
    bool EmissaoPathCTe = false;
    bool SalvarApenasCTeProcessados = false;
    bool NormatizarMunicipios = false;
    std::string PathCTe;
    std::string PathInu;
    std::string PathEvento;
    std::string PathArquivoMunicipios;

    // Folder of a CT-e, CT-e OS or GTV-e file; modelo 0 = the component's model.
    std::string GetPathCTe(trandor::DateTime data = {}, const std::string& cnpj = "", const std::string& ie = "",
                           int modelo = 0);
    // Folder of a voiding file (always dated by today).
    std::string GetPathInu(trandor::DateTime data = {}, const std::string& cnpj = "", const std::string& ie = "");
    // Folder of an event file; with AdicionarLiteral, the event's short name beneath.
    std::string GetPathEvento(TdfeTpEvento tipoEvento, const std::string& cnpj = "", const std::string& ie = "",
                              trandor::DateTime data = {});

    void Assign(const TArquivosConf& de) override;
    void GravarIni(trandor::IniFile& ini) const override;
    void LerIni(const trandor::IniFile& ini) override;
};

class TConfiguracoesCTe : public TConfiguracoes {
public:
    explicit TConfiguracoesCTe(TFiscDFe* owner);
    TGeralConfCTe& Geral() const { return static_cast<TGeralConfCTe&>(TConfiguracoes::Geral()); }
    TArquivosConfCTe& Arquivos() const { return static_cast<TArquivosConfCTe&>(TConfiguracoes::Arquivos()); }
};

} // namespace fisc::cte
