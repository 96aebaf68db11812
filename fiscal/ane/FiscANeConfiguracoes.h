// TConfiguracoesANe: the configuration tree of the endorsement component:
// the general tree with a Geral branch that adds the document kind, the
// insurer layout and the credentials at the insurer, and an Arquivos branch
// that adds the endorsement folder.
#pragma once
#include <string>

#include "fiscal/ane/fdaConversao.h"
#include "fiscal/core/FiscDFeConfiguracoes.h"

namespace fisc::ane {

class TGeralConfANe : public TGeralConf {
public:
    explicit TGeralConfANe(TConfiguracoes* conf) : TGeralConf(conf) {}
    TTipoDoc TipoDoc = TTipoDoc::tdCTe;
    TVersaoANe VersaoDF = TVersaoANe::ve200;
    std::string Usuario, Senha, CodATM, CNPJEmitente;
    TSeguradora Seguradora = TSeguradora::tsATM;

    void Assign(const TGeralConf& de) override;
    // The insurer password is written enciphered, as the certificate's.
    void GravarIni(trandor::IniFile& ini) const override;
    void LerIni(const trandor::IniFile& ini) override;
};

class TArquivosConfANe : public TArquivosConf {
public:
    explicit TArquivosConfANe(TConfiguracoes* conf) : TArquivosConf(conf) {}
    bool EmissaoPathANe = false;
    std::string PathANe;

    std::string GetPathANe(const std::string& cnpj, trandor::DateTime data = {});

    void Assign(const TArquivosConf& de) override;
    void GravarIni(trandor::IniFile& ini) const override;
    void LerIni(const trandor::IniFile& ini) override;
};

class TConfiguracoesANe : public TConfiguracoes {
public:
    explicit TConfiguracoesANe(TFiscDFe* owner);
    TGeralConfANe& Geral() const { return static_cast<TGeralConfANe&>(TConfiguracoes::Geral()); }
    TArquivosConfANe& Arquivos() const { return static_cast<TArquivosConfANe&>(TConfiguracoes::Arquivos()); }
};

} // namespace fisc::ane
