/*
 * Holds the client's process-wide state as plain globals: server connection, selected company,
 * logged-in operator and working folders. InicializaVariaveis has to run before the login file is
 * touched, because its path and the relative paths inside it are built from ExeDiretorio.
 * LeContaRest then fills the account and the protocol that MontaURLServidor puts into the address.
 * The shutdown functions share a flag and a replaceable handler. Nothing here takes a lock.
 */
#include "client/shell/uGlobais.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "common/ArquivosDoPrograma.h"
#include "common/ExeDiretorio.h"

namespace fs = std::filesystem;

namespace trandor::client {

std::string HostServidor;
std::string PortaServidor;
std::string URLServidor;
std::string ProtocoloServidor = "http";
std::string RestUsuario;
std::string RestSenha;
fs::path CertificadoServidor;
bool UsarVersaoCTeAnterior = false;

int EmpresaId = 0;
int EmpresaIdInterno = 0;
std::string EmpresaNome;
bool EmpresaHabilitaContab = true;
int OperadorId = 0;
std::string OperadorNome;
std::string OperadorLogin;
bool EmissaoContingencia = false;

fs::path ExeNome;
fs::path ExeDiretorio;
fs::path DirRemessa;
fs::path DirBackups;
fs::path DirRetorno;
fs::path DirTemporarios;
fs::path DirExportacoes;
fs::path DirXMLRejeitadas;
fs::path DirConfig;
fs::path DirReport;
fs::path DirReportView;
fs::path DirLogos;

namespace {
std::function<void(const std::string&)> g_encerra;
// Set by EncerraProcesso and cleared only by ReiniciaEncerramento; ZeraGlobais leaves it alone.
bool g_encerrando = false;
} // namespace

bool CriaDiretorios(const fs::path& Caminho, int Tentativas)
{
    try {
        for (int i = 0; i < Tentativas; ++i) {
            if (!fs::exists(Caminho))
                fs::create_directories(Caminho);
        }
        return true;
    } catch (...) {
        return false;
    }
}

void InicializaDiretorios(const fs::path& home, const fs::path& exe)
{
    ExeNome = exe.empty() ? ExecutableFolder() / "trandor-client" : exe;
    // Despite its name, this takes the home folder passed in, not the folder of the executable.
    ExeDiretorio = home;
    DirRemessa = home / "Remessa";
    DirBackups = home / "Backups";
    DirRetorno = home / "Retorno";
    DirTemporarios = home / "Temporários";
    DirExportacoes = home / "Exportações";
    DirXMLRejeitadas = home / "XML" / "Rejeitadas";
    DirConfig = home / "Config";
    DirReport = home / "Report";
    DirReportView = home / "Report" / "View";
    DirLogos = DirReport / "Logos" / "Colorido";
    // The report and logo folders are only assigned, not created. The result of CriaDiretorios is
    // ignored, so a folder that can't be created does not stop startup.
    for (const fs::path* p : {&DirRemessa, &DirBackups, &DirRetorno, &DirTemporarios, &DirExportacoes,
                              &DirXMLRejeitadas, &DirConfig})
        CriaDiretorios(*p, 2);
}

fs::path PastaSchemas() { return ArquivoDoPrograma("Schemas"); }

fs::path ModeloImpressao(const std::string& nome)
{
    return ArquivoDoUsuarioOuDoPrograma(ExeDiretorio, fs::path("Report") / nome);
}

void InicializaVariaveis(const fs::path& home, const fs::path& exe)
{
    InicializaDiretorios(home, exe);
}

// Returns the connection and session globals to the values they are initialised with above, so a
// changed default must be changed in both places. Folders and the shutdown handler are kept.
void ZeraGlobais()
{
    HostServidor.clear();
    PortaServidor.clear();
    URLServidor.clear();
    ProtocoloServidor = "http";
    RestUsuario.clear();
    RestSenha.clear();
    CertificadoServidor.clear();
    UsarVersaoCTeAnterior = false;
    EmpresaId = 0;
    EmpresaIdInterno = 0;
    EmpresaNome.clear();
    EmpresaHabilitaContab = true;
    OperadorId = 0;
    OperadorNome.clear();
    OperadorLogin.clear();
    EmissaoContingencia = false;
}

std::string TextoEmpresaSelecionada()
{
    // The test uses EmpresaId but the text shows EmpresaIdInterno, padded to three digits: 7 gives
    // "007 - " and the name, while 1234 is printed whole.
    if (EmpresaId < 1)
        return "Selecione uma empresa.";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03d", EmpresaIdInterno);
    return std::string(buf) + " - " + EmpresaNome;
}

std::string TextoOperadorLogado()
{
    if (OperadorId <= 0)
        return "Selecione um usuário para iniciar.";
    return OperadorLogin;
}

fs::path ArqLogin()
{
    return ExeDiretorio / "ArqLogin.ini";
}

IniFile LeArqLogin()
{
    return IniFile(ArqLogin(), false);
}

// The callback edits the ini in memory and UpdateFile writes it, so an exception thrown by the
// callback leaves before that write.
void GravaArqLogin(const std::function<void(IniFile&)>& alterar)
{
    const fs::path arq = ArqLogin();
    if (!fs::exists(arq)) {
        // Created empty and owner-only first: the REST account lives here.
        std::ofstream f(arq, std::ios::binary);
        if (!f)
            throw std::runtime_error("Não foi possível criar o arquivo " + arq.string());
    }
    ::chmod(arq.c_str(), S_IRUSR | S_IWUSR);
    IniFile ini(arq, false);
    alterar(ini);
    ini.UpdateFile();
    ::chmod(arq.c_str(), S_IRUSR | S_IWUSR);
}

// Reads ProtocoloServidor at call time, so an address built before LeContaRest still carries the
// earlier protocol.
std::string MontaURLServidor(std::string_view host, std::string_view porta)
{
    return ProtocoloServidor + "://" + std::string(host) + ":" + std::string(porta) + "/datasnap/rest/";
}

void LeContaRest()
{
    try {
        IniFile ini = LeArqLogin();
        RestUsuario = ini.ReadString(kSecaoArqLogin, "REST_USUARIO");
        RestSenha = ini.ReadString(kSecaoArqLogin, "REST_SENHA");
        std::string prot = IniFile::fold(ini.ReadString(kSecaoArqLogin, "PROTOCOLO"));
        while (!prot.empty() && (prot.back() == ' ' || prot.back() == '\t'))
            prot.pop_back();
        while (!prot.empty() && (prot.front() == ' ' || prot.front() == '\t'))
            prot.erase(prot.begin());
        // Anything but "https", including a missing or misspelt value, falls back to "http".
        ProtocoloServidor = prot == "https" ? "https" : "http";
        CertificadoServidor = CaminhoDoArqLogin(ini.ReadString(kSecaoArqLogin, "CERTIFICADO_SERVIDOR"));
    } catch (...) {
        // A failure halfway through resets all four values, so no user is left paired with an old
        // password or certificate.
        RestUsuario.clear();
        RestSenha.clear();
        ProtocoloServidor = "http";
        CertificadoServidor.clear();
    }
}

fs::path CaminhoDoArqLogin(const std::string& valor)
{
    std::string v = valor;
    // For a value of blanks only, the search returns npos and this erases everything; the next
    // line then wraps npos + 1 to 0 and the empty path is returned.
    v.erase(0, v.find_first_not_of(" \t"));
    v.erase(v.find_last_not_of(" \t") + 1);
    fs::path p(v);
    if (p.empty() || p.is_absolute())
        return p;
    return (ExeDiretorio / p).lexically_normal();
}

void EncerraProcesso(const std::string& NomeArquivo)
{
    // Set before the handler runs, so code called from it already sees ProcessoEncerrando as true.
    g_encerrando = true;
    if (g_encerra) {
        g_encerra(NomeArquivo);
        // With a handler installed the function returns, so callers can't assume the process has
        // ended.
        return;
    }
    // _Exit skips destructors and atexit functions and need not flush stdio, so buffered C output
    // is written out first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void SetEncerraProcessoHandler(std::function<void(const std::string&)> handler)
{
    g_encerra = std::move(handler);
}

bool ProcessoEncerrando()
{
    return g_encerrando;
}

void ReiniciaEncerramento()
{
    g_encerrando = false;
}

} // namespace trandor::client
