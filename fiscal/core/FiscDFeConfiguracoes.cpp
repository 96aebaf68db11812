#include "fiscal/core/FiscDFeConfiguracoes.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "common/ExeDiretorio.h"
#include "fiscal/core/FiscCifra.h"
#include "fiscal/core/FiscDFe.h"
#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/FiscServicosRes.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscValidador.h"

#include <cctype>
#include <mutex>

namespace fisc {

namespace {

std::mutex g_mtxPasta;
std::filesystem::path g_pastaPrograma;

const char* const kDFe = "DFe";
const char* const kProxy = "Proxy";

std::string ComBarra(std::string p) {
    p = Trim(p);
    if (!p.empty() && p.back() != '/')
        p += '/';
    return p;
}

std::string PastaProgramaTexto() {
    std::string p = PastaPrograma().string();
    if (!p.empty() && p.back() != '/')
        p += '/';
    return p;
}

template <class E>
E EnumDeInt(int v, E atual, int maximo) {
    return (v >= 0 && v <= maximo) ? static_cast<E>(v) : atual;
}

} // namespace

std::filesystem::path PastaPrograma() {
    std::lock_guard lk(g_mtxPasta);
    if (g_pastaPrograma.empty())
        g_pastaPrograma = trandor::ExecutableFolder();
    return g_pastaPrograma;
}

void DefinirPastaPrograma(const std::filesystem::path& pasta) {
    std::lock_guard lk(g_mtxPasta);
    g_pastaPrograma = pasta;
}

// ---------------------------------------------------------------- Geral

namespace {

// The libraries each preset stands for; any other combination is libCustom.
struct TPresetSSL {
    TSSLLib lib;
    TSSLCryptLib cripto;
    TSSLHttpLib http;
    TSSLXmlSignLib assinatura;
};
constexpr TPresetSSL kPresetsSSL[] = {
    {TSSLLib::libNone, TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone},
    {TSSLLib::libOpenSSL, TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL, TSSLXmlSignLib::xsLibXml2},
    {TSSLLib::libCapicom, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpWinINet, TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libCapicomDelphiSoap, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy, TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libWinCrypt, TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLXmlSignLib::xsLibXml2},
};

} // namespace

void TGeralConf::SetSSLLib(TSSLLib v) {
    sslLib_ = v;
    aplicandoPreset_ = true;
    for (const auto& p : kPresetsSSL) {
        if (p.lib != v)
            continue;
        SetSSLCryptLib(p.cripto);
        SetSSLHttpLib(p.http);
        SetSSLXmlSignLib(p.assinatura);
    }
    aplicandoPreset_ = false;
}

void TGeralConf::RecalcularSSLLib() {
    if (aplicandoPreset_)
        return;
    sslLib_ = TSSLLib::libCustom;
    for (const auto& p : kPresetsSSL)
        if (p.cripto == sslCryptLib_ && p.http == sslHttpLib_ && p.assinatura == sslXmlSignLib_)
            sslLib_ = p.lib;
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib v) {
    sslCryptLib_ = v;
    if (auto* s = conf_->SSL())
        s->SSLCryptLib = v;
    RecalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib v) {
    sslHttpLib_ = v;
    if (auto* s = conf_->SSL())
        s->SSLHttpLib = v;
    RecalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib v) {
    sslXmlSignLib_ = v;
    if (auto* s = conf_->SSL())
        s->SSLXmlSignLib = v;
    RecalcularSSLLib();
}

int TGeralConf::FormaEmissaoCodigo() const { return std::atoi(TpEmisToStr(formaEmissao_).c_str()); }

std::string TGeralConf::FormatoAlerta() const {
    if (formatoAlerta_.empty())
        return kFormatoAlertaPadrao;
    for (const char* m : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
        if (formatoAlerta_.find(m) != std::string::npos)
            return formatoAlerta_;
    return kFormatoAlertaPadrao;
}

void TGeralConf::Assign(const TGeralConf& de) {
    SetSSLCryptLib(de.SSLCryptLib());
    SetSSLHttpLib(de.SSLHttpLib());
    SetSSLXmlSignLib(de.SSLXmlSignLib());
    formaEmissao_ = de.formaEmissao_;
    Salvar = de.Salvar;
    ExibirErroSchema = de.ExibirErroSchema;
    formatoAlerta_ = de.formatoAlerta_;
    RetirarAcentos = de.RetirarAcentos;
    RetirarEspacos = de.RetirarEspacos;
    IdentarXML = de.IdentarXML;
    ValidarDigest = de.ValidarDigest;
}

void TGeralConf::GravarIni(trandor::IniFile& ini) const {
    ini.WriteInteger(kDFe, "SSLCryptLib", static_cast<int>(sslCryptLib_));
    ini.WriteInteger(kDFe, "SSLHttpLib", static_cast<int>(sslHttpLib_));
    ini.WriteInteger(kDFe, "SSLXmlSignLib", static_cast<int>(sslXmlSignLib_));
    const std::string& s = conf_->SessaoIni();
    if (s.empty())
        return;
    ini.WriteInteger(s, "FormaEmissao", static_cast<int>(formaEmissao_));
    ini.WriteBool(s, "SalvarGer", Salvar);
    ini.WriteBool(s, "ExibirErroSchema", ExibirErroSchema);
    ini.WriteString(s, "FormatoAlerta", formatoAlerta_);
    ini.WriteBool(s, "RetirarAcentos", RetirarAcentos);
    ini.WriteBool(s, "RetirarEspacos", RetirarEspacos);
    ini.WriteBool(s, "IdentarXML", IdentarXML);
    ini.WriteBool(s, "ValidarDigest", ValidarDigest);
}

void TGeralConf::LerIni(const trandor::IniFile& ini) {
    SetSSLCryptLib(EnumDeInt(ini.ReadInteger(kDFe, "SSLCryptLib", static_cast<int>(sslCryptLib_)), sslCryptLib_, 3));
    SetSSLHttpLib(EnumDeInt(ini.ReadInteger(kDFe, "SSLHttpLib", static_cast<int>(sslHttpLib_)), sslHttpLib_, 4));
    SetSSLXmlSignLib(EnumDeInt(ini.ReadInteger(kDFe, "SSLXmlSignLib", static_cast<int>(sslXmlSignLib_)), sslXmlSignLib_, 4));
    const std::string& s = conf_->SessaoIni();
    if (s.empty())
        return;
    SetFormaEmissao(EnumDeInt(ini.ReadInteger(s, "FormaEmissao", static_cast<int>(formaEmissao_)), formaEmissao_, 8));
    Salvar = ini.ReadBool(s, "SalvarGer", Salvar);
    ExibirErroSchema = ini.ReadBool(s, "ExibirErroSchema", ExibirErroSchema);
    SetFormatoAlerta(ini.ReadString(s, "FormatoAlerta", formatoAlerta_));
    RetirarAcentos = ini.ReadBool(s, "RetirarAcentos", RetirarAcentos);
    RetirarEspacos = ini.ReadBool(s, "RetirarEspacos", RetirarEspacos);
    IdentarXML = ini.ReadBool(s, "IdentarXML", IdentarXML);
    ValidarDigest = ini.ReadBool(s, "ValidarDigest", ValidarDigest);
}

// ---------------------------------------------------------------- WebServices

void TWebServicesConf::SetUF(const std::string& v) {
    std::string uf = UpperAscii(Trim(v));
    int codigo = UFtoCUF(uf);
    if (codigo <= 0)
        return;
    uf_ = uf;
    ufCodigo_ = codigo;
}

void TWebServicesConf::SetProxyHost(const std::string& v) {
    proxyHost_ = v;
    if (auto* s = conf_->SSL()) s->ProxyHost = v;
}
void TWebServicesConf::SetProxyPort(const std::string& v) {
    proxyPort_ = v;
    if (auto* s = conf_->SSL()) s->ProxyPort = v;
}
void TWebServicesConf::SetProxyUser(const std::string& v) {
    proxyUser_ = v;
    if (auto* s = conf_->SSL()) s->ProxyUser = v;
}
void TWebServicesConf::SetProxyPass(const std::string& v) {
    proxyPass_ = v;
    if (auto* s = conf_->SSL()) s->ProxyPass = v;
}
void TWebServicesConf::SetTimeOut(int v) {
    timeOut_ = v;
    if (auto* s = conf_->SSL()) s->TimeOut = v;
}
void TWebServicesConf::SetTimeOutPorThread(bool v) {
    timeOutPorThread_ = v;
    if (auto* s = conf_->SSL()) s->TimeOutPorThread = v;
}
void TWebServicesConf::SetSSLType(TSSLType v) {
    sslType_ = v;
    if (auto* s = conf_->SSL()) s->SSLType = v;
}
void TWebServicesConf::SetArquivoCA(const std::string& v) {
    arquivoCA_ = v;
    if (auto* s = conf_->SSL()) s->ArquivoCA = v;
}

void TWebServicesConf::LerParams() {
    const std::string arq = conf_->Arquivos().IniServicos();
    std::error_code ec;
    if (!arq.empty() && std::filesystem::is_regular_file(arq, ec) && std::filesystem::file_size(arq, ec) > 0) {
        Params = LerArquivoInteiro(arq).value_or("");
        return;
    }
    auto texto = RecursoServicos(ResourceName);
    if (!texto)
        throw EFiscDFeException("Resource " + ResourceName + " not found");
    Params = *texto;
}

void TWebServicesConf::Assign(const TWebServicesConf& de) {
    Visualizar = de.Visualizar;
    uf_ = de.uf_;
    ufCodigo_ = de.ufCodigo_;
    ambiente_ = de.ambiente_;
    SetProxyHost(de.proxyHost_);
    SetProxyPort(de.proxyPort_);
    SetProxyUser(de.proxyUser_);
    SetProxyPass(de.proxyPass_);
    AguardarConsultaRet = de.AguardarConsultaRet;
    tentativas_ = de.tentativas_;
    intervaloTentativas_ = de.intervaloTentativas_;
    AjustaAguardaConsultaRet = de.AjustaAguardaConsultaRet;
    Salvar = de.Salvar;
    Params = de.Params;
    SetTimeOut(de.timeOut_);
    SetTimeOutPorThread(de.timeOutPorThread_);
    QuebradeLinha = de.QuebradeLinha;
    TimeZoneConf.Assign(de.TimeZoneConf);
    SetSSLType(de.sslType_);
    ResourceName = de.ResourceName;
    SetArquivoCA(de.arquivoCA_);
}

void TWebServicesConf::GravarIni(trandor::IniFile& ini) const {
    ini.WriteString(kDFe, "UF", uf_);
    ini.WriteInteger(kDFe, "TimeZone.Modo", static_cast<int>(TimeZoneConf.ModoDeteccao()));
    ini.WriteString(kDFe, "TimeZone.Str", TimeZoneConf.TimeZone());
    ini.WriteString(kProxy, "Servidor", proxyHost_);
    ini.WriteString(kProxy, "Porta", proxyPort_);
    ini.WriteString(kProxy, "Usuario", proxyUser_);
    conf_->GravarSegredo(ini, kProxy, "Senha", proxyPass_);
    const std::string& s = conf_->SessaoIni();
    if (s.empty())
        return;
    ini.WriteInteger(s, "Ambiente", static_cast<int>(ambiente_));
    ini.WriteBool(s, "SalvarWS", Salvar);
    ini.WriteInteger(s, "Timeout", timeOut_);
    ini.WriteBool(s, "TimeoutPorThread", timeOutPorThread_);
    ini.WriteBool(s, "Visualizar", Visualizar);
    ini.WriteBool(s, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    ini.WriteInteger(s, "AguardarConsultaRet", static_cast<int>(AguardarConsultaRet));
    ini.WriteInteger(s, "IntervaloTentativas", static_cast<int>(intervaloTentativas_));
    ini.WriteInteger(s, "Tentativas", tentativas_);
    ini.WriteInteger(s, "SSLType", static_cast<int>(sslType_));
    ini.WriteString(s, "QuebradeLinha", QuebradeLinha);
}

void TWebServicesConf::LerIni(const trandor::IniFile& ini) {
    SetUF(ini.ReadString(kDFe, "UF", uf_));
    TimeZoneConf.SetModoDeteccao(EnumDeInt(ini.ReadInteger(kDFe, "TimeZone.Modo", static_cast<int>(TimeZoneConf.ModoDeteccao())),
                                           TimeZoneConf.ModoDeteccao(), 2));
    try {
        TimeZoneConf.SetTimeZone(ini.ReadString(kDFe, "TimeZone.Str", TimeZoneConf.TimeZone()));
    } catch (const std::invalid_argument&) {
        // a damaged value keeps the current zone
    }
    SetProxyHost(ini.ReadString(kProxy, "Servidor", proxyHost_));
    SetProxyPort(ini.ReadString(kProxy, "Porta", proxyPort_));
    SetProxyUser(ini.ReadString(kProxy, "Usuario", proxyUser_));
    SetProxyPass(conf_->LerSegredo(ini, kProxy, "Senha"));
    const std::string& s = conf_->SessaoIni();
    if (s.empty())
        return;
    SetAmbiente(EnumDeInt(ini.ReadInteger(s, "Ambiente", static_cast<int>(ambiente_)), ambiente_, 1));
    Salvar = ini.ReadBool(s, "SalvarWS", Salvar);
    SetTimeOut(ini.ReadInteger(s, "Timeout", timeOut_));
    SetTimeOutPorThread(ini.ReadBool(s, "TimeoutPorThread", timeOutPorThread_));
    Visualizar = ini.ReadBool(s, "Visualizar", Visualizar);
    AjustaAguardaConsultaRet = ini.ReadBool(s, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    AguardarConsultaRet = static_cast<unsigned>(ini.ReadInteger(s, "AguardarConsultaRet", static_cast<int>(AguardarConsultaRet)));
    SetIntervaloTentativas(static_cast<unsigned>(ini.ReadInteger(s, "IntervaloTentativas", static_cast<int>(intervaloTentativas_))));
    SetTentativas(ini.ReadInteger(s, "Tentativas", tentativas_));
    SetSSLType(EnumDeInt(ini.ReadInteger(s, "SSLType", static_cast<int>(sslType_)), sslType_, 6));
    QuebradeLinha = ini.ReadString(s, "QuebradeLinha", QuebradeLinha);
}

// ---------------------------------------------------------------- Certificados

void TCertificadosConf::SetURLPFX(const std::string& v) {
    urlPFX_ = v;
    if (auto* s = conf_->SSL()) s->SetURLPFX(v);
}
void TCertificadosConf::SetArquivoPFX(const std::string& v) {
    arquivoPFX_ = v;
    if (auto* s = conf_->SSL()) s->SetArquivoPFX(v);
}
void TCertificadosConf::SetDadosPFX(const std::string& v) {
    dadosPFX_ = v;
    if (auto* s = conf_->SSL()) s->SetDadosPFX(v);
}
void TCertificadosConf::SetNumeroSerie(const std::string& v) {
    std::string r;
    for (char c : v)
        if (!std::isspace(static_cast<unsigned char>(c)))
            r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    numeroSerie_ = r;
    if (auto* s = conf_->SSL()) s->SetNumeroSerie(r);
}
void TCertificadosConf::SetPastaCertificados(const std::string& v) {
    pastaCertificados_ = v;
    if (auto* s = conf_->SSL()) s->SetPastaCertificados(v);
}

std::string TCertificadosConf::Senha() const { return EmbaralharTexto(senhaEmbaralhada_, chave_); }

void TCertificadosConf::SetSenha(const std::string& v) {
    if (!chave_.empty() && v == Senha())
        return;
    chave_ = NovaChaveEmbaralhamento();
    senhaEmbaralhada_ = EmbaralharTexto(v, chave_);
    if (auto* s = conf_->SSL()) s->SetSenha(v);
}

void TCertificadosConf::Assign(const TCertificadosConf& de) {
    SetURLPFX(de.urlPFX_);
    SetArquivoPFX(de.arquivoPFX_);
    SetDadosPFX(de.dadosPFX_);
    SetNumeroSerie(de.numeroSerie_);
    SetSenha(de.Senha());
    SetPastaCertificados(de.pastaCertificados_);
    VerificarValidade = de.VerificarValidade;
}

void TCertificadosConf::GravarIni(trandor::IniFile& ini) const {
    ini.WriteString(kDFe, "URLPFX", urlPFX_);
    ini.WriteString(kDFe, "ArquivoPFX", arquivoPFX_);
    ini.WriteString(kDFe, "DadosPFX", CodificarBase64(dadosPFX_));
    conf_->GravarSegredo(ini, kDFe, "Senha", Senha());
    ini.WriteString(kDFe, "NumeroSerie", numeroSerie_);
    ini.WriteBool(kDFe, "VerificarValidade", VerificarValidade);
}

void TCertificadosConf::LerIni(const trandor::IniFile& ini) {
    SetURLPFX(ini.ReadString(kDFe, "URLPFX", urlPFX_));
    SetArquivoPFX(ini.ReadString(kDFe, "ArquivoPFX", arquivoPFX_));
    if (ini.ValueExists(kDFe, "DadosPFX"))
        SetDadosPFX(DecodificarBase64(ini.ReadString(kDFe, "DadosPFX")).value_or(""));
    SetSenha(conf_->LerSegredo(ini, kDFe, "Senha"));
    SetNumeroSerie(ini.ReadString(kDFe, "NumeroSerie", numeroSerie_));
    VerificarValidade = ini.ReadBool(kDFe, "VerificarValidade", VerificarValidade);
}

// ---------------------------------------------------------------- Arquivos

std::string TagOrdenacaoPathNome(TTagOrdenacaoPath t) {
    switch (t) {
    case TTagOrdenacaoPath::opNenhum: return "(nenhum)";
    case TTagOrdenacaoPath::opCNPJ: return "CNPJ";
    case TTagOrdenacaoPath::opModelo: return "Modelo";
    case TTagOrdenacaoPath::opData: return "Data";
    case TTagOrdenacaoPath::opLiteral: return "Literal";
    default: return {};
    }
}

std::string TArquivosConf::PathSalvar() const {
    if (pathSalvar_.empty() && conf_->Owner())
        pathSalvar_ = PastaProgramaTexto() + "Docs";
    return ComBarra(pathSalvar_);
}

std::string TArquivosConf::PathSchemas() const {
    if (pathSchemas_.empty() && conf_->Owner())
        pathSchemas_ = PastaProgramaTexto() + "Schemas";
    return ComBarra(pathSchemas_);
}

std::string TArquivosConf::IniServicos() const {
    if (iniServicos_.empty() && conf_->Owner())
        iniServicos_ = PastaProgramaTexto() + conf_->WebServices().ResourceName + ".ini";
    return iniServicos_;
}

void TArquivosConf::SetSepararPorMes(bool v) {
    separarPorMes_ = v;
    if (!v)
        separarPorDia_ = false;
}

void TArquivosConf::SetSepararPorDia(bool v) {
    separarPorDia_ = v;
    if (v)
        separarPorMes_ = true;
}

std::string TArquivosConf::GetPath(const std::string& aPath, const std::string& aLiteral, const std::string& cnpj,
                                   const std::string& ie, trandor::DateTime data, const std::string& modeloDescr) {
    std::string caminho = aPath.empty() ? PathSalvar() : aPath;
    if (OrdenacaoPath.empty()) {
        if (SepararPorCNPJ) OrdenacaoPath.push_back(TTagOrdenacaoPath::opCNPJ);
        if (SepararPorIE) OrdenacaoPath.push_back(TTagOrdenacaoPath::opIE);
        if (SepararPorModelo) OrdenacaoPath.push_back(TTagOrdenacaoPath::opModelo);
        if (SepararPorAno || separarPorMes_ || separarPorDia_) OrdenacaoPath.push_back(TTagOrdenacaoPath::opData);
        if (AdicionarLiteral) OrdenacaoPath.push_back(TTagOrdenacaoPath::opLiteral);
    }
    auto anexar = [&](const std::string& seg) {
        if (seg.empty())
            return;
        if (!caminho.empty() && caminho.back() != '/')
            caminho += '/';
        caminho += seg;
    };
    if (data.serial() == 0)
        data = trandor::DateTime::now();
    char buf[48];
    for (auto item : OrdenacaoPath) {
        switch (item) {
        case TTagOrdenacaoPath::opCNPJ: {
            std::string d = DocumentoSemPontuacao(cnpj);
            if (d.empty()) {
                TDFeSSL* s = conf_->SSL();
                if (s && s->CertificadoCarregado())
                    d = DocumentoSemPontuacao(s->CertCNPJ());
            }
            anexar(d);
            break;
        }
        case TTagOrdenacaoPath::opIE:
            anexar(OnlyNumber(ie));
            break;
        case TTagOrdenacaoPath::opModelo:
            anexar(!modeloDescr.empty() ? modeloDescr : (conf_->Owner() ? conf_->Owner()->GetNomeModeloDFe() : ""));
            break;
        case TTagOrdenacaoPath::opData:
            if (SepararPorAno) {
                std::snprintf(buf, sizeof buf, "%04d", data.date.year);
                anexar(buf);
            }
            if (separarPorMes_) {
                if (SepararPorAno)
                    std::snprintf(buf, sizeof buf, "%02d", data.date.month);
                else
                    std::snprintf(buf, sizeof buf, "%04d%02d", data.date.year, data.date.month);
                anexar(buf);
                if (separarPorDia_) {
                    std::snprintf(buf, sizeof buf, "%02d", data.date.day);
                    anexar(buf);
                }
            }
            break;
        case TTagOrdenacaoPath::opLiteral: {
            std::string semBarra = caminho;
            while (!semBarra.empty() && semBarra.back() == '/')
                semBarra.pop_back();
            if (!aLiteral.empty() && (semBarra.size() < aLiteral.size() ||
                                      semBarra.compare(semBarra.size() - aLiteral.size(), aLiteral.size(), aLiteral) != 0))
                anexar(aLiteral);
            break;
        }
        default:
            break;
        }
    }
    std::error_code ec;
    if (!caminho.empty())
        std::filesystem::create_directories(caminho, ec);
    return caminho;
}

std::string TArquivosConf::PastaDownload(const std::string& xNome) {
    if (DownloadDFe.PathDownload.empty())
        DownloadDFe.PathDownload = PathSalvar();
    std::string caminho = DownloadDFe.PathDownload;
    if (DownloadDFe.SepararPorNome && !xNome.empty()) {
        std::string nome;
        for (char c : TiraAcentos(xNome))
            if (std::isalnum(static_cast<unsigned char>(c)))
                nome += c;
        if (!nome.empty()) {
            if (!caminho.empty() && caminho.back() != '/')
                caminho += '/';
            caminho += nome;
        }
    }
    return caminho;
}

std::string TArquivosConf::PastaDoEvento(std::string r, TdfeTpEvento tipoEvento) const {
    if (AdicionarLiteral) {
        if (r.empty() || r.back() != '/')
            r += '/';
        r += TpEventoToDescStr(tipoEvento);
        std::error_code ec;
        std::filesystem::create_directories(r, ec);
    }
    return r;
}

std::string TArquivosConf::GetPathDownload(const std::string& xNome, const std::string& cnpj, const std::string& ie,
                                           trandor::DateTime data) {
    return GetPath(PastaDownload(xNome), "Down", cnpj, ie, data, "");
}

std::string TArquivosConf::PastaDownloadConferida(const std::string& pasta) const {
    const std::string raiz = DownloadDFe.PathDownload.empty() ? PathSalvar() : DownloadDFe.PathDownload;
    return !pasta.empty() && PastaDentroDe(pasta, raiz) ? pasta : std::string();
}

std::string TArquivosConf::GetPathDownloadEvento(TdfeTpEvento tipoEvento, const std::string& xNome,
                                                 const std::string& cnpj, const std::string& ie,
                                                 trandor::DateTime data) {
    return PastaDoEvento(GetPath(PastaDownload(xNome), "Evento", cnpj, ie, data, ""), tipoEvento);
}

void TArquivosConf::Assign(const TArquivosConf& de) {
    pathSalvar_ = de.PathSalvar();
    pathSchemas_ = de.PathSchemas();
    iniServicos_ = de.IniServicos();
    Salvar = de.Salvar;
    AdicionarLiteral = de.AdicionarLiteral;
    SepararPorCNPJ = de.SepararPorCNPJ;
    SepararPorIE = de.SepararPorIE;
    SepararPorModelo = de.SepararPorModelo;
    SepararPorAno = de.SepararPorAno;
    separarPorMes_ = de.separarPorMes_;
    separarPorDia_ = de.separarPorDia_;
    DownloadDFe = de.DownloadDFe;
    OrdenacaoPath = de.OrdenacaoPath;
}

void TArquivosConf::GravarIni(trandor::IniFile& ini) const {
    const std::string& s = conf_->SessaoIni();
    if (s.empty())
        return;
    ini.WriteString(s, "PathSalvar", PathSalvar());
    ini.WriteString(s, "PathSchemas", PathSchemas());
    ini.WriteString(s, "IniServicos", IniServicos());
    ini.WriteBool(s, "SalvarArq", Salvar);
    ini.WriteBool(s, "AdicionarLiteral", AdicionarLiteral);
    ini.WriteBool(s, "SepararPorCNPJ", SepararPorCNPJ);
    ini.WriteBool(s, "SepararPorIE", SepararPorIE);
    ini.WriteBool(s, "SepararPorModelo", SepararPorModelo);
    ini.WriteBool(s, "SepararPorAno", SepararPorAno);
    ini.WriteBool(s, "SepararPorMes", separarPorMes_);
    ini.WriteBool(s, "SepararPorDia", separarPorDia_);
    ini.WriteString(s, "Download.PathDownload", DownloadDFe.PathDownload);
    ini.WriteBool(s, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(const trandor::IniFile& ini) {
    const std::string& s = conf_->SessaoIni();
    if (s.empty())
        return;
    SetPathSalvar(ini.ReadString(s, "PathSalvar", pathSalvar_));
    SetPathSchemas(ini.ReadString(s, "PathSchemas", pathSchemas_));
    SetIniServicos(ini.ReadString(s, "IniServicos", iniServicos_));
    Salvar = ini.ReadBool(s, "SalvarArq", Salvar);
    AdicionarLiteral = ini.ReadBool(s, "AdicionarLiteral", AdicionarLiteral);
    SepararPorCNPJ = ini.ReadBool(s, "SepararPorCNPJ", SepararPorCNPJ);
    SepararPorIE = ini.ReadBool(s, "SepararPorIE", SepararPorIE);
    SepararPorModelo = ini.ReadBool(s, "SepararPorModelo", SepararPorModelo);
    SepararPorAno = ini.ReadBool(s, "SepararPorAno", SepararPorAno);
    SetSepararPorMes(ini.ReadBool(s, "SepararPorMes", separarPorMes_));
    SetSepararPorDia(ini.ReadBool(s, "SepararPorDia", separarPorDia_));
    DownloadDFe.PathDownload = ini.ReadString(s, "Download.PathDownload", DownloadDFe.PathDownload);
    DownloadDFe.SepararPorNome = ini.ReadBool(s, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

// ---------------------------------------------------------------- RespTec

void TRespTecConf::Assign(const TRespTecConf& de) {
    IdCSRT = de.IdCSRT;
    CSRT = de.CSRT;
}

void TRespTecConf::GravarIni(trandor::IniFile& ini) const {
    const std::string& s = conf_->SessaoIni();
    if (s.empty())
        return;
    ini.WriteInteger(s, "IdCSRT", IdCSRT);
    conf_->GravarSegredo(ini, s, "CSRT", CSRT);
}

void TRespTecConf::LerIni(const trandor::IniFile& ini) {
    const std::string& s = conf_->SessaoIni();
    if (s.empty())
        return;
    IdCSRT = ini.ReadInteger(s, "IdCSRT", IdCSRT);
    CSRT = conf_->LerSegredo(ini, s, "CSRT");
}

// ---------------------------------------------------------------- tree

TConfiguracoes::TConfiguracoes(TFiscDFe* owner)
    : TConfiguracoes(owner, std::make_unique<TGeralConf>(this), std::make_unique<TArquivosConf>(this)) {}

TConfiguracoes::TConfiguracoes(TFiscDFe* owner, const std::string& sessaoIni) : TConfiguracoes(owner) {
    sessaoIni_ = sessaoIni;
}

TConfiguracoes::TConfiguracoes(TFiscDFe* owner, std::unique_ptr<TGeralConf> geral,
                               std::unique_ptr<TArquivosConf> arquivos)
    : owner_(owner), geral_(std::move(geral)), webServices_(std::make_unique<TWebServicesConf>(this)),
      certificados_(std::make_unique<TCertificadosConf>(this)), arquivos_(std::move(arquivos)),
      respTec_(std::make_unique<TRespTecConf>(this)) {}

TConfiguracoes::~TConfiguracoes() = default;

TDFeSSL* TConfiguracoes::SSL() const { return owner_ ? &owner_->SSL() : nullptr; }

void TConfiguracoes::Assign(const TConfiguracoes& de) {
    geral_->Assign(*de.geral_);
    webServices_->Assign(*de.webServices_);
    certificados_->Assign(*de.certificados_);
    arquivos_->Assign(*de.arquivos_);
    respTec_->Assign(*de.respTec_);
}

void TConfiguracoes::LerParams(const std::string& nomeArqParams) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(nomeArqParams, ec))
        throw EFiscDFeException("Arquivo de Parâmetro não encontrado: " + nomeArqParams);
    webServices_->Params = LerArquivoInteiro(nomeArqParams).value_or("");
}

void TConfiguracoes::GravarIni(trandor::IniFile& ini) const {
    geral_->GravarIni(ini);
    webServices_->GravarIni(ini);
    certificados_->GravarIni(ini);
    arquivos_->GravarIni(ini);
    respTec_->GravarIni(ini);
}

void TConfiguracoes::LerIni(const trandor::IniFile& ini) {
    geral_->LerIni(ini);
    webServices_->LerIni(ini);
    certificados_->LerIni(ini);
    arquivos_->LerIni(ini);
    respTec_->LerIni(ini);
}

void TConfiguracoes::GravarSegredo(trandor::IniFile& ini, const std::string& secao, const std::string& chave,
                                   const std::string& valor) const {
    if (ChaveCryptINI.empty())
        return;
    ini.WriteString(secao, chave, CifrarTextoIni(valor, ChaveCryptINI));
}

std::string TConfiguracoes::LerSegredo(const trandor::IniFile& ini, const std::string& secao,
                                       const std::string& chave) const {
    if (ChaveCryptINI.empty())
        return {};
    std::string v = ini.ReadString(secao, chave);
    if (v.empty())
        return {};
    return DecifrarTextoIni(v, ChaveCryptINI).value_or("");
}

} // namespace fisc
