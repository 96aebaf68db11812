// TConfiguracoes: every setting of one fiscal-document component: general
// options, web services, certificate, files and folders, technical
// responsible. Setters that concern the security layer pass the value on to
// the component's facade at once, so the facade always mirrors the tree.
// Document configurations (CT-e, insurers, MDF-e) derive from it and put
// their own branches in place of Geral and Arquivos.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "common/IniFile.h"
#include "fiscal/core/FiscDFeSSL.h"
#include "fiscal/core/FiscTimeZone.h"
#include "fiscal/core/fdlConversao.h"

namespace fisc {

class TFiscDFe;
class TConfiguracoes;

// The program folder under which the default Docs/, Schemas/ and services
// INI live (the home folder of the running program). Process-wide; the
// executable's folder until the program sets it.
std::filesystem::path PastaPrograma();
void DefinirPastaPrograma(const std::filesystem::path& pasta);

class TGeralConf {
public:
    explicit TGeralConf(TConfiguracoes* conf) : conf_(conf) {}
    virtual ~TGeralConf() = default;

    TSSLLib SSLLib() const { return sslLib_; }
    void SetSSLLib(TSSLLib v);
    TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
    void SetSSLCryptLib(TSSLCryptLib v);
    TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
    void SetSSLHttpLib(TSSLHttpLib v);
    TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
    void SetSSLXmlSignLib(TSSLXmlSignLib v);

    TdfeTipoEmissao FormaEmissao() const { return formaEmissao_; }
    void SetFormaEmissao(TdfeTipoEmissao v) { formaEmissao_ = v; }
    int FormaEmissaoCodigo() const;

    // The default template when empty or without any of its markers.
    std::string FormatoAlerta() const;
    void SetFormatoAlerta(const std::string& v) { formatoAlerta_ = v; }

    bool Salvar = true;
    bool ExibirErroSchema = true;
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

    virtual void Assign(const TGeralConf& de);
    virtual void GravarIni(trandor::IniFile& ini) const;
    virtual void LerIni(const trandor::IniFile& ini);

    static constexpr const char* kFormatoAlertaPadrao = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

protected:
    TConfiguracoes* conf_;

private:
    void RecalcularSSLLib();
    TSSLLib sslLib_ = TSSLLib::libNone;
    TSSLCryptLib sslCryptLib_ = TSSLCryptLib::cryNone;
    TSSLHttpLib sslHttpLib_ = TSSLHttpLib::httpNone;
    TSSLXmlSignLib sslXmlSignLib_ = TSSLXmlSignLib::xsNone;
    bool aplicandoPreset_ = false;
    TdfeTipoEmissao formaEmissao_ = TdfeTipoEmissao::teNormal;
    std::string formatoAlerta_ = kFormatoAlertaPadrao;
};

class TWebServicesConf {
public:
    explicit TWebServicesConf(TConfiguracoes* conf) : conf_(conf) {}
    virtual ~TWebServicesConf() = default;

    bool Visualizar = false;
    const std::string& UF() const { return uf_; }
    // Only the 27 state abbreviations; anything else is ignored.
    void SetUF(const std::string& v);
    int UFCodigo() const { return ufCodigo_; }
    TdfeTipoAmbiente Ambiente() const { return ambiente_; }
    void SetAmbiente(TdfeTipoAmbiente v) { ambiente_ = v; }
    int AmbienteCodigo() const { return ambiente_ == TdfeTipoAmbiente::taProducao ? 1 : 2; }

    const std::string& ProxyHost() const { return proxyHost_; }
    const std::string& ProxyPort() const { return proxyPort_; }
    const std::string& ProxyUser() const { return proxyUser_; }
    const std::string& ProxyPass() const { return proxyPass_; }
    void SetProxyHost(const std::string& v);
    void SetProxyPort(const std::string& v);
    void SetProxyUser(const std::string& v);
    void SetProxyPass(const std::string& v);

    unsigned AguardarConsultaRet = 0;
    int Tentativas() const { return tentativas_; }
    void SetTentativas(int v) { tentativas_ = v < 1 ? 5 : v; }
    unsigned IntervaloTentativas() const { return intervaloTentativas_; }
    void SetIntervaloTentativas(unsigned v) { intervaloTentativas_ = v < 1000 ? 1000 : v; }
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;
    // The services INI text (filled by LerParams on the first lookup).
    std::string Params;
    int TimeOut() const { return timeOut_; }
    void SetTimeOut(int v);
    bool TimeOutPorThread() const { return timeOutPorThread_; }
    void SetTimeOutPorThread(bool v);
    std::string QuebradeLinha = "|";
    TTimeZoneConf TimeZoneConf;
    TSSLType SSLType() const { return sslType_; }
    void SetSSLType(TSSLType v);
    // Name of the embedded services INI ("FiscServicos"; the CT-e sets "FiscCTeServicos").
    std::string ResourceName = "FiscServicos";
    // Trusted authorities (PEM bundle) for the services' HTTPS; empty = the
    // system's. Passed to the facade; not kept in INI files.
    const std::string& ArquivoCA() const { return arquivoCA_; }
    void SetArquivoCA(const std::string& v);

    // Params := the text of Arquivos.IniServicos when that file exists and is
    // not empty, else the embedded resource ResourceName (raises
    // EFiscDFeException "Resource <name> not found" when there is none).
    void LerParams();

    virtual void Assign(const TWebServicesConf& de);
    virtual void GravarIni(trandor::IniFile& ini) const;
    virtual void LerIni(const trandor::IniFile& ini);

protected:
    TConfiguracoes* conf_;

private:
    std::string uf_ = "SP";
    int ufCodigo_ = 35;
    TdfeTipoAmbiente ambiente_ = TdfeTipoAmbiente::taHomologacao;
    std::string proxyHost_, proxyPort_, proxyUser_, proxyPass_;
    int tentativas_ = 5;
    unsigned intervaloTentativas_ = 1000;
    int timeOut_ = 5000;
    bool timeOutPorThread_ = false;
    TSSLType sslType_ = TSSLType::LT_TLSv1_2;
    std::string arquivoCA_;
};

class TCertificadosConf {
public:
    explicit TCertificadosConf(TConfiguracoes* conf) : conf_(conf) {}
    virtual ~TCertificadosConf() = default;

    const std::string& URLPFX() const { return urlPFX_; }
    void SetURLPFX(const std::string& v);
    const std::string& ArquivoPFX() const { return arquivoPFX_; }
    void SetArquivoPFX(const std::string& v);
    const std::string& DadosPFX() const { return dadosPFX_; }
    void SetDadosPFX(const std::string& v);
    const std::string& NumeroSerie() const { return numeroSerie_; }
    // Blanks removed, upper case.
    void SetNumeroSerie(const std::string& v);
    // Kept scrambled in memory with a key of its own; unscrambled on read.
    std::string Senha() const;
    void SetSenha(const std::string& v);
    bool VerificarValidade = true;

    // Folder of PKCS#12 files searched by NumeroSerie (stands in for the
    // Windows certificate store); passed to the facade.
    const std::string& PastaCertificados() const { return pastaCertificados_; }
    void SetPastaCertificados(const std::string& v);

    // For tests of the scramble: the current key.
    const std::string& ChaveEmbaralhamento() const { return chave_; }

    virtual void Assign(const TCertificadosConf& de);
    virtual void GravarIni(trandor::IniFile& ini) const;
    virtual void LerIni(const trandor::IniFile& ini);

protected:
    TConfiguracoes* conf_;

private:
    std::string urlPFX_, arquivoPFX_, dadosPFX_, numeroSerie_, pastaCertificados_;
    std::string senhaEmbaralhada_, chave_;
};

enum class TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };
// "(nenhum)", "CNPJ", "Modelo", "Data", "Literal"; empty for opIE.
std::string TagOrdenacaoPathNome(TTagOrdenacaoPath t);

struct TDownloadConf {
    std::string PathDownload;
    bool SepararPorNome = false;
};

class TArquivosConf {
public:
    explicit TArquivosConf(TConfiguracoes* conf) : conf_(conf) {}
    virtual ~TArquivosConf() = default;

    // Trimmed, ending in a path delimiter; the default (program folder +
    // "Docs"/"Schemas") is stored on first read when the tree has an owner.
    std::string PathSalvar() const;
    void SetPathSalvar(const std::string& v) { pathSalvar_ = v; }
    std::string PathSchemas() const;
    void SetPathSchemas(const std::string& v) { pathSchemas_ = v; }
    // Program folder + ResourceName + ".ini" by default.
    std::string IniServicos() const;
    void SetIniServicos(const std::string& v) { iniServicos_ = v; }

    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorIE = false;
    bool SepararPorModelo = false;
    bool SepararPorAno = false;
    bool SepararPorMes() const { return separarPorMes_; }
    void SetSepararPorMes(bool v);
    bool SepararPorDia() const { return separarPorDia_; }
    void SetSepararPorDia(bool v);
    std::vector<TTagOrdenacaoPath> OrdenacaoPath;
    TDownloadConf DownloadDFe;

    // The folder for a file: base (or PathSalvar) plus the segments of
    // OrdenacaoPath (filled once from the flags when empty); created.
    // A zero date (30/12/1899) means now.
    std::string GetPath(const std::string& aPath, const std::string& aLiteral, const std::string& cnpj = "",
                        const std::string& ie = "", trandor::DateTime data = {},
                        const std::string& modeloDescr = "");
    std::string GetPathDownload(const std::string& xNome = "", const std::string& cnpj = "",
                                const std::string& ie = "", trandor::DateTime data = {});
    std::string GetPathDownloadEvento(TdfeTpEvento tipoEvento, const std::string& xNome = "",
                                      const std::string& cnpj = "", const std::string& ie = "",
                                      trandor::DateTime data = {});
    // The folder when it lies inside the download root (PathDownload, else
    // PathSalvar); empty otherwise, so nothing an answer names is written
    // outside it.
    std::string PastaDownloadConferida(const std::string& pasta) const;

    virtual void Assign(const TArquivosConf& de);
    virtual void GravarIni(trandor::IniFile& ini) const;
    virtual void LerIni(const trandor::IniFile& ini);

protected:
    // An event's folder: r, and below it the event's description when
    // AdicionarLiteral (then created).
    std::string PastaDoEvento(std::string r, TdfeTpEvento tipoEvento) const;

    TConfiguracoes* conf_;

private:
    // The download folder (PathSalvar when none is set, which is then kept),
    // below it the letters and digits of xNome when downloads are separated
    // by name.
    std::string PastaDownload(const std::string& xNome);

    mutable std::string pathSalvar_, pathSchemas_, iniServicos_;
    bool separarPorMes_ = false, separarPorDia_ = false;
};

class TRespTecConf {
public:
    explicit TRespTecConf(TConfiguracoes* conf) : conf_(conf) {}
    virtual ~TRespTecConf() = default;
    int IdCSRT = 0;
    std::string CSRT;

    virtual void Assign(const TRespTecConf& de);
    virtual void GravarIni(trandor::IniFile& ini) const;
    virtual void LerIni(const trandor::IniFile& ini);

protected:
    TConfiguracoes* conf_;
};

class TConfiguracoes {
public:
    explicit TConfiguracoes(TFiscDFe* owner);
    // CreateNomearSessao.
    TConfiguracoes(TFiscDFe* owner, const std::string& sessaoIni);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    TGeralConf& Geral() const { return *geral_; }
    TWebServicesConf& WebServices() const { return *webServices_; }
    TCertificadosConf& Certificados() const { return *certificados_; }
    TArquivosConf& Arquivos() const { return *arquivos_; }
    TRespTecConf& RespTec() const { return *respTec_; }
    const std::string& SessaoIni() const { return sessaoIni_; }
    // The pass phrase that protects the secrets written to INI files.
    std::string ChaveCryptINI;
    TFiscDFe* Owner() const { return owner_; }
    // The owner's facade, or none.
    TDFeSSL* SSL() const;

    virtual void Assign(const TConfiguracoes& de);
    // Loads a services INI file into WebServices.Params; raises
    // "Arquivo de Parâmetro não encontrado: " + name when it is missing.
    void LerParams(const std::string& nomeArqParams);
    virtual void GravarIni(trandor::IniFile& ini) const;
    virtual void LerIni(const trandor::IniFile& ini);

    // Secrets in INI files: AES-256-GCM under ChaveCryptINI (not written,
    // and read as empty, without it).
    void GravarSegredo(trandor::IniFile& ini, const std::string& secao, const std::string& chave,
                       const std::string& valor) const;
    std::string LerSegredo(const trandor::IniFile& ini, const std::string& secao, const std::string& chave) const;

protected:
    // For document configurations: their own Geral and Arquivos branches.
    TConfiguracoes(TFiscDFe* owner, std::unique_ptr<TGeralConf> geral, std::unique_ptr<TArquivosConf> arquivos);
    void SetSessaoIni(const std::string& s) { sessaoIni_ = s; }

private:
    TFiscDFe* owner_;
    std::string sessaoIni_;
    std::unique_ptr<TGeralConf> geral_;
    std::unique_ptr<TWebServicesConf> webServices_;
    std::unique_ptr<TCertificadosConf> certificados_;
    std::unique_ptr<TArquivosConf> arquivos_;
    std::unique_ptr<TRespTecConf> respTec_;
};

} // namespace fisc
