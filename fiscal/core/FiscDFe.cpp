/*
 * Gives the document components their common services: configuration and SSL setup, saving of XML,
 * lookup of service addresses and versions, search for schema files, and mail. Errors reported
 * through GerarException are logged and thrown, unless the log handler marks them as treated; code
 * after such a call can therefore still run. The service lookups go through LerParamsIni before
 * reading the table, and LerServicoDeParams then adjusts the version to the schemas at hand.
 */
#include "fiscal/core/FiscDFe.h"
#include "fiscal/core/FiscEmail.h"
#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscTextoUtil.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace fisc {

namespace {

const char* const kDeclaracaoUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

} // namespace

TFiscDFe::TFiscDFe() : TFiscDFe([](TFiscDFe* o) { return std::make_unique<TConfiguracoes>(o); }) {}

// The factory receives the object while it is still being built: it may keep the pointer, but
// virtual calls through it do not reach a derived class yet. It runs first because everything
// below reads the tree it returns.
TFiscDFe::TFiscDFe(const TFabricaConfiguracoes& fabrica) {
    configuracoes_ = fabrica(this);
    // The facade starts as a copy of the tree's security settings.
    const auto& c = configuracoes_->Certificados();
    // These values are copied once; the constructor sets up no link that would carry later
    // configuration changes to ssl_.
    ssl_.SetURLPFX(c.URLPFX());
    ssl_.SetArquivoPFX(c.ArquivoPFX());
    ssl_.SetDadosPFX(c.DadosPFX());
    ssl_.SetNumeroSerie(c.NumeroSerie());
    ssl_.SetSenha(c.Senha());
    ssl_.SetPastaCertificados(c.PastaCertificados());
    const auto& w = configuracoes_->WebServices();
    ssl_.ProxyHost = w.ProxyHost();
    ssl_.ProxyPort = w.ProxyPort();
    ssl_.ProxyUser = w.ProxyUser();
    ssl_.ProxyPass = w.ProxyPass();
    ssl_.TimeOut = w.TimeOut();
    ssl_.SSLType = w.SSLType();
    ssl_.ArquivoCA = w.ArquivoCA();
    const auto& g = configuracoes_->Geral();
    ssl_.SSLCryptLib = g.SSLCryptLib();
    ssl_.SSLHttpLib = g.SSLHttpLib();
    ssl_.SSLXmlSignLib = g.SSLXmlSignLib();
}

TFiscDFe::~TFiscDFe() = default;

TDFeSSL& TFiscDFe::SSL() {
    // Set at each access, so the facade carries what GetNameSpaceURI returns now; a reference kept
    // by a caller is refreshed only when SSL() is called again.
    ssl_.NameSpaceURI = GetNameSpaceURI();
    return ssl_;
}

void TFiscDFe::FazerLog(const std::string& msg, bool& tratado) {
    // Reset before anything else, so without a handler the message counts as untreated and
    // GerarException throws.
    tratado = false;
    if (msg.empty() || !OnGerarLog)
        return;
    OnGerarLog(msg, tratado);
}

// With both parts present the exception text goes on a second line below the message. The function
// returns normally only when the handler has set tratado, so a caller needs its own way out after
// the call.
void TFiscDFe::GerarException(const std::string& msg, const std::exception* e) {
    std::string texto = msg;
    if (e)
        texto += (msg.empty() ? "" : "\r\n") + std::string(e->what());
    bool tratado = false;
    FazerLog("ERRO: " + texto, tratado);
    if (!tratado)
        throw EFiscDFeException(texto);
}

// Writes the text to a file and replaces one of the same name. Any failure in the try block goes
// to GerarException, so false comes back only when the log handler has treated the error;
// otherwise the caller gets an exception.
bool TFiscDFe::Gravar(const std::string& nomeArquivo, const std::string& conteudoXML, const std::string& aPath,
                      bool conteudoEhUTF8, bool comoRecebido) {
    try {
        std::filesystem::path arq(nomeArquivo);
        if (arq.filename().empty())
            throw EFiscDFeException("Nome de arquivo não informado");
        std::string pasta = arq.parent_path().string();
        // A folder inside nomeArquivo takes precedence, then aPath, then the configured
        // PathSalvar.
        if (pasta.empty())
            pasta = aPath.empty() ? configuracoes_->Arquivos().PathSalvar() : aPath;
        std::filesystem::create_directories(pasta);

        std::string texto = comoRecebido ? conteudoXML : SubstituirTodos(conteudoXML, "<-><->", "");
        // A text that does not declare UTF-8 receives the declaration, and is converted from ANSI
        // unless the caller says it is UTF-8 already, so that the declaration and the bytes agree.
        if (!comoRecebido && !XmlDeclaraUtf8(texto))
            texto = kDeclaracaoUtf8 + (conteudoEhUTF8 ? texto : AnsiParaUtf8(texto));
        const std::filesystem::path destino = std::filesystem::path(pasta) / arq.filename();
        // Binary mode keeps Windows from turning line feeds into CR LF, which would change the
        // bytes of the document.
        std::ofstream out(destino, std::ios::binary | std::ios::trunc);
        if (!out)
            throw EFiscDFeException("Não foi possível criar o arquivo " + destino.string());
        out << texto;
        // Closing flushes the buffered bytes, so an error such as a full disk shows in the stream
        // state tested next.
        out.close();
        if (!out)
            throw EFiscDFeException("Falha ao escrever o arquivo " + arq.filename().string());
        return true;
    } catch (const std::exception& e) {
        GerarException("Erro ao salvar.", &e);
        return false;
    }
}

// With apenasPrimeiraVez a table already loaded is kept. Without it the table is rebuilt from
// ws.Params, but Params itself is read only while empty, so it must be emptied first to pick up a
// changed source.
void TFiscDFe::LerParamsIni(bool apenasPrimeiraVez) {
    if (apenasPrimeiraVez && iniParams_.Carregado())
        return;
    auto& ws = configuracoes_->WebServices();
    if (ws.Params.empty())
        ws.LerParams();
    iniParams_.Carregar(ws.Params);
}

// Tells whether the address occurs as a value anywhere in the service table. The comparison is
// exact and case-sensitive after trimming; a blank address is refused first, since it would match
// any empty value.
bool TFiscDFe::EnderecoDosServicos(const std::string& url) {
    const std::string alvo = Trim(url);
    if (alvo.empty())
        return false;
    LerParamsIni();
    const auto& ini = iniParams_.Ini();
    for (const auto& secao : ini.ReadSections())
        for (const auto& [chave, valor] : ini.ReadSectionValues(secao))
            if (Trim(valor) == alvo)
                return true;
    return false;
}

void TFiscDFe::LerServicoChaveDeParams(const std::string& nomeSessao, const std::string& nomeServico, double& versao,
                                       std::string& url) {
    // Emptied first so that the caller's earlier address does not survive a lookup that finds
    // nothing.
    url.clear();
    LerParamsIni();
    iniParams_.LerServicoChaveDeParams(nomeSessao, nomeServico, versao, url);
}

void TFiscDFe::LerServicoDeParams(const std::string& modeloDFe, const std::string& uf, TdfeTipoAmbiente tipoAmbiente,
                                  const std::string& nomeServico, double& versao, std::string& url,
                                  std::string& servico, std::string& soapAction) {
    if (modeloDFe.empty())
        GerarException("ModeloDFe não pode ser vazio");
    if (uf.empty())
        GerarException("UF não pode ser vazia");
    LerParamsIni();
    // A separate variable takes the version found in the table, because the schema search below
    // starts from the one in versao.
    double trabalho = versao;
    try {
        iniParams_.LerServicoDeParams(modeloDFe, uf, tipoAmbiente == TdfeTipoAmbiente::taProducao, nomeServico,
                                      versao, trabalho, url, servico, soapAction,
                                      configuracoes_->WebServices().ResourceName);
    } catch (const EFiscDFeException& e) {
        GerarException(e.what());
        return;
    }
    std::string nomeSchema = NomeServicoToNomeSchema(nomeServico);
    if (!nomeSchema.empty()) {
        double v = versao;
        LocalizarArqSchema(nomeSchema, v);
        // A version found among the schemas overrides the table's: asking for 4.00 when the newest
        // schema is 3.00 gives 3.00. If the search finds none, v comes back as 0 and the table's
        // version stands.
        if (v > 0)
            trabalho = v;
    }
    if (trabalho > 0)
        versao = trabalho;
}

void TFiscDFe::LerServicoDeParams(const std::string& modeloDFe, const std::string& uf, TdfeTipoAmbiente tipoAmbiente,
                                  const std::string& nomeServico, double& versao, std::string& url) {
    std::string servico, soapAction;
    LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, versao, url, servico, soapAction);
}

double TFiscDFe::LerVersaoDeParams(const std::string& modeloDFe, const std::string& uf,
                                   TdfeTipoAmbiente tipoAmbiente, const std::string& nomeServico, double versaoBase) {
    std::string url;
    // The lookup changes its version argument in place, so it works on a copy and the result is
    // read from there.
    double v = versaoBase;
    LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, v, url);
    return v;
}

std::string TFiscDFe::LerURLDeParams(const std::string& modeloDFe, const std::string& uf,
                                     TdfeTipoAmbiente tipoAmbiente, const std::string& nomeServico,
                                     double versaoBase) {
    std::string url;
    double v = versaoBase;
    LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, v, url);
    return url;
}

std::string TFiscDFe::LocalizarArqSchema(const std::string& nomeSchema, double& versao) {
    if (nomeSchema.empty())
        return {};
    const std::string pasta = configuracoes_->Arquivos().PathSchemas();
    // The list belongs to one folder and is dropped when the configured path changes. Files added
    // later to the same folder go unnoticed while the list is not empty.
    if (pasta != pathSchemasCache_) {
        listaDeSchemas_.clear();
        pathSchemasCache_ = pasta;
    }
    if (listaDeSchemas_.empty()) {
        // The folder's own files first (sorted), then each package's, as
        // paths relative to the folder; a name is matched on its file part.
        auto listar = [this](const std::string& dir, const std::string& prefixo) {
            std::vector<std::string> nomes;
            std::error_code ec;
            // With the error code, a folder that cannot be opened gives an empty iteration instead
            // of an exception, so a missing package folder is simply skipped.
            for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
                std::string n = e.path().filename().string();
                if (e.is_regular_file() && n.size() > 4 && LowerAscii(n.substr(n.size() - 4)) == ".xsd")
                    nomes.push_back(prefixo + n);
            }
            // Directory iteration has no defined order; sorting makes the search result
            // repeatable.
            std::sort(nomes.begin(), nomes.end());
            listaDeSchemas_.insert(listaDeSchemas_.end(), nomes.begin(), nomes.end());
        };
        // The order settles ties: the exact search takes the first match and the fallback replaces
        // its choice only for a higher version, so a file in the folder itself beats its namesake
        // in a package.
        listar(pasta, "");
        for (const auto& pacote : PacotesSchemas())
            listar(pasta + pacote, pacote + "/");
        if (listaDeSchemas_.empty())
            GerarException("Nenhum arquivo de Schema encontrado na pasta: \r\n" + pasta);
    }
    auto nomeDoArquivo = [](const std::string& n) {
        const auto barra = n.rfind('/');
        return barra == std::string::npos ? n : n.substr(barra + 1);
    };
    const std::string sep = separadorVersaoSchema_;
    std::string procurado = versao > 0 ? nomeSchema + sep + VersaoParaTexto(versao) + ".xsd" : nomeSchema + ".xsd";
    const std::string procuradoMin = LowerAscii(procurado);
    for (const auto& n : listaDeSchemas_)
        if (LowerAscii(nomeDoArquivo(n)) == procuradoMin)
            return pasta + n;
    if (versao <= 0)
        return {};
    const std::string prefixo = LowerAscii(nomeSchema + sep);
    double melhor = 0;
    std::string achado;
    for (const auto& caminho : listaDeSchemas_) {
        const std::string n = nomeDoArquivo(caminho);
        std::string m = LowerAscii(n);
        if (m.compare(0, prefixo.size(), prefixo) != 0)
            continue;
        // What lies between the prefix and the four characters of ".xsd" is read as the version.
        double v = TextoParaVersao(n.substr(prefixo.size(), n.size() - prefixo.size() - 4));
        // Versions are compared in rounded hundredths, because a double such as 1.10 is not exact
        // and a direct comparison could reject an equal version.
        if (v > 0 && std::round(v * 100) <= std::round(versao * 100) && v > melhor) {
            melhor = v;
            achado = caminho;
        }
    }
    versao = melhor;
    return achado.empty() ? std::string() : pasta + achado;
}

void TFiscDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>& sMensagem, const std::vector<std::string>& sCC,
                           const std::vector<std::string>& Anexos, const std::string* StreamNFe,
                           const std::string& NomeArq, const std::vector<std::string>& sReplyTo,
                           const std::vector<std::string>& sBCC) {
    if (!MAIL)
        GerarException("Componente VERaVuze não associado");
    // GerarException returns when the handler has treated the message, so the pointer is tested
    // again before use.
    if (!MAIL)
        return;
    // Clearing comes before any field is set, so that recipients and attachments of an earlier
    // message are not sent along.
    MAIL->Clear();
    MAIL->AddAddress(sPara);
    MAIL->Subject = sAssunto;
    std::string corpo;
    for (const auto& l : sMensagem)
        corpo += l + "\r\n";
    MAIL->Body = corpo;
    MAIL->AltBody = TFiscEmail::SemMarcacao(corpo);
    // The document held in memory is attached only when a file name comes with it.
    if (StreamNFe && !NomeArq.empty())
        MAIL->AddAttachmentBytes(*StreamNFe, NomeArq);
    for (const auto& a : Anexos)
        if (!Trim(a).empty())
            MAIL->AddAttachment(a);
    for (const auto& e : sCC)
        MAIL->AddCC(e);
    for (const auto& e : sBCC)
        MAIL->AddBCC(e);
    for (const auto& e : sReplyTo)
        MAIL->AddReplyTo(e);
    MAIL->Send();
}

// Tries the schema folder, then each package in order. When the file is nowhere, the path in the
// schema folder is still returned, so a result is no proof that the file exists. The parts are
// joined without a separator, so PathSchemas must end with one.
std::string TFiscDFe::CaminhoArqSchema(const std::string& arquivo) {
    const std::string pasta = configuracoes_->Arquivos().PathSchemas();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(pasta + arquivo, ec))
        for (const auto& pacote : PacotesSchemas())
            if (std::filesystem::is_regular_file(pasta + pacote + "/" + arquivo, ec))
                return pasta + pacote + "/" + arquivo;
    return pasta + arquivo;
}

trandor::DateTime DataHoraFusoConfigurado(TFiscDFe& componente) {
    const auto& ws = componente.Configuracoes().WebServices();
    // In system mode the machine's clock is used and the configured zone plays no part; otherwise
    // the zone settings are handed on first and the time is then worked out from them and the UF.
    if (ws.TimeZoneConf.ModoDeteccao() == TTimeZoneModoDeteccao::tzSistema)
        return trandor::DateTime::now();
    DefinirTimeZoneConfProcesso(ws.TimeZoneConf);
    return AgoraNoFuso(ws.TimeZoneConf, ws.UF());
}

} // namespace fisc
