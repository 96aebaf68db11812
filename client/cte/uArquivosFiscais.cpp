/*
 * Writes texts to disk under checked names and prepares the certificate that signs fiscal
 * documents. Settings flow from the login file through LeConfigFiscalPadrao, which may swap in the
 * certificate the company chose, into a TConfigFiscCTe that AplicaCertificadoFiscal copies to the
 * component; ConfereCertificadoEmpresa then looks at the certificate that component holds.
 * GravaArquivoEm filters a name through NomeSeguro before GravaArquivo writes it. A failed write
 * throws, while a certificate that is expired or cannot be loaded is reported in a box and
 * answered with false.
 */
#include "client/cte/uArquivosFiscais.h"

#include <cctype>
#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>

#include <QString>

#include "client/cte/uDmDocumentoCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/registers/uDMEmpresas_Config.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "fiscal/core/FiscDFeConfiguracoes.h"
#include "fiscal/core/FiscDFeSSL.h"
#include "fiscal/core/FiscSSLCertificado.h"

namespace trandor::client {

// The position is found in lower-case copies and used on the original, which works because
// lowering byte by byte keeps the length. "Nota.XML" without ".xml" gives "Nota"; an empty `de`
// matches at 0 and removes nothing.
std::string TiraPrimeiro(std::string s, const std::string& de)
{
    auto baixo = [](std::string t) {
        // The cast matters: std::tolower is undefined for a negative char, which the bytes of
        // accented letters can be.
        for (auto& c : t)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    const auto p = baixo(s).find(baixo(de));
    if (p != std::string::npos)
        s.erase(p, de.size());
    return s;
}

// "../x/nota-1.xml" gives "nota-1.xml", while "nota 1.xml" gives empty: one refused character
// rejects the whole name instead of being dropped from it.
std::string NomeSeguro(const std::string& nome)
{
    std::string n = std::filesystem::path(cte_campos::Trim(nome)).filename().string();
    if (n.empty() || n == "." || n == "..")
        return {};
    for (unsigned char c : n)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.'))
            return {};
    return n;
}

void AjustaComponenteFiscal(fisc::TConfiguracoes& c, const std::filesystem::path& pastaXml)
{
    auto& a = c.Arquivos();
    a.Salvar = true;
    a.AdicionarLiteral = true;
    a.SepararPorCNPJ = true;
    a.SepararPorModelo = true;
    a.SetSepararPorMes(true);
    a.OrdenacaoPath.clear();   // made again from the flags above
    a.SetPathSalvar(pastaXml.string());
    c.Geral().Salvar = true;
    auto& ws = c.WebServices();
    ws.SetTimeOut(15000);
    ws.AguardarConsultaRet = 7500;
    ws.SetIntervaloTentativas(4000);
    ws.SetTentativas(10);
    ws.AjustaAguardaConsultaRet = true;
}

void GravaArquivo(const std::filesystem::path& arq, const std::string& texto)
{
    std::filesystem::create_directories(arq.parent_path());
    std::ofstream f(arq, std::ios::binary | std::ios::trunc);
    f.write(texto.data(), static_cast<std::streamsize>(texto.size()));
    // One test covers a failed open, write or flush, since the stream keeps its error state.
    // Without the flush, an error on the last buffered bytes would surface only in the destructor,
    // where nobody sees it.
    if (!f.flush())
        throw std::runtime_error("Não foi possível gravar o arquivo " + arq.string());
}

void GravaArquivoEm(const std::filesystem::path& pasta, const std::string& nome, const std::string& texto)
{
    const std::string n = NomeSeguro(nome);
    if (n.empty())
        throw std::runtime_error("Nome de arquivo inválido: " + nome);
    GravaArquivo(pasta / n, texto);
}

bool ComoBool(const nlohmann::json& j)
{
    if (j.is_boolean())
        return j.get<bool>();
    // Only this exact spelling counts: "True", the number 1 and null all give false.
    if (j.is_string())
        return j.get<std::string>() == "true";
    return false;
}

PastaPrivada::PastaPrivada(const std::filesystem::path& base)
{
    std::filesystem::create_directories(base);
    std::random_device r;
    for (int i = 0; i < 100 && caminho_.empty(); ++i) {
        auto p = base / ("email-" + std::to_string(r()));
        std::error_code ec;
        // create_directory returns false when the name already exists, so an existing folder is
        // never adopted and the loop draws another number, up to 100 times. The destructor can
        // therefore delete everything in it.
        if (std::filesystem::create_directory(p, ec)) {
            std::filesystem::permissions(p, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
            caminho_ = p;
        }
    }
    if (caminho_.empty())
        throw std::runtime_error("Não foi possível criar a pasta temporária do e-mail.");
}

PastaPrivada::~PastaPrivada()
{
    std::error_code ec;
    // The error_code form keeps the destructor from throwing on a file that cannot be deleted.
    std::filesystem::remove_all(caminho_, ec);
}

bool LeConfigFiscalPadrao(TConfigFiscCTe& c)
{
    const IniFile ini = LeArqLogin();
    c.ArquivoPFX = ini.ReadString(kSecaoArqLogin, "CERTIFICADO_PFX");
    // Has to be read before the company's choice below, which lists the folder's certificates with
    // this password.
    c.SenhaPFX = ini.ReadString(kSecaoArqLogin, "CERTIFICADO_SENHA");
    c.ArquivoCA = ini.ReadString(kSecaoArqLogin, "ARQUIVO_CA");
    // The certificate the company's settings chose ("Certificados"), from the certificate folder.
    if (auto arquivo = ArquivoDoCertificadoEscolhido(ini.ReadString(kSecaoArqLogin, "PASTA_CERTIFICADOS"), c.SenhaPFX))
        c.ArquivoPFX = *arquivo;
    return true;
}

void AplicaCertificadoFiscal(fisc::TConfiguracoes& c, const TConfigFiscCTe& cfg)
{
    c.WebServices().SetArquivoCA(cfg.ArquivoCA.string());
    c.Certificados().SetArquivoPFX(cfg.ArquivoPFX.string());
    c.Certificados().SetSenha(cfg.SenhaPFX);
}

std::optional<std::filesystem::path> ArquivoDoCertificadoEscolhido(const std::string& pasta, const std::string& senha)
{
    if (pasta.empty() || EmpresaId <= 0)
        return std::nullopt;
    std::string serie;
    try {
        auto& cfg = DMEmpresas_Config();
        cfg.ConsultarEmpresas_Config(EmpresaId);
        auto& t = *cfg.FDMemTableEmpresas_Config;
        if (t.active() && !t.isEmpty()) {
            t.first();
            // Spaces go and letters become capitals because the comparison below is exact: "0a 1b"
            // becomes "0A1B".
            if (auto* f = t.findField("CERT_NUMSERIE"))
                serie = QString::fromStdString(f->asString()).remove(' ').toUpper().toStdString();
        }
    } catch (...) {
        return std::nullopt;   // without the company's row the file of the settings serves
    }
    if (serie.empty())
        return std::nullopt;
    // The first file with the serial wins. This call is outside the try, so an error in the
    // listing reaches the caller.
    for (const auto& d : fisc::ListarCertificados(pasta, senha))
        if (d.NumeroSerie == serie && !d.Arquivo.empty())
            return std::filesystem::path(d.Arquivo);
    return std::nullopt;
}

bool ConfereCertificadoEmpresa(fisc::TDFeSSL& ssl)
{
    try {
        // An exception raised while the certificate is fetched lands in the catch below, which
        // answers false just as an expired one does.
        const fisc::TCertificadoPFX* cert = &ssl.Certificado();
        const auto agora = std::chrono::system_clock::now();
        if (cert->Vencido(agora)) {
            Dialogos().Mensagem("O certificado digital da empresa está vencido. O documento não foi enviado.",
                                TTipoMensagem::Erro, mbOK, 0, 0);
            return false;
        }
        const auto restante = cert->Dados().DataVenc - agora;
        if (restante < std::chrono::hours(24 * 15)) {
            // Whole days, rounded down: 356 hours left gives 14, and less than 24 hours gives 0.
            // Exactly 15 days left gives no warning.
            const auto dias = std::chrono::duration_cast<std::chrono::hours>(restante).count() / 24;
            Dialogos().Mensagem("O certificado digital da empresa vence em " + std::to_string(dias) +
                                    " dia(s). Providencie a renovação.",
                                TTipoMensagem::Aviso, mbOK, 0, 0);
        }
        return true;
    } catch (const std::exception& e) {
        // A setting the user mends, not a fault of the program: said with where to mend it.
        Dialogos().Mensagem(std::string("Não foi possível carregar o certificado digital da empresa: ") + e.what() +
                                ".\r\rEscolha o certificado, a pasta dos certificados e a senha em "
                                "Configurações > Certificados.",
                            TTipoMensagem::Aviso, mbOK, 0, 0);
        return false;
    }
}

} // namespace trandor::client
