#include "server/core/uConfigServidor.h"

#include "common/IniFile.h"
#include "platform/firebird/ConnectionParams.h"
#include "server/core/LogServidor.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

namespace fs = std::filesystem;

namespace trandor::server {

namespace {

constexpr const char* kSecao = "DADOS";

std::string trim(std::string s)
{
    auto ns = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), ns));
    s.erase(std::find_if(s.rbegin(), s.rend(), ns).base(), s.end());
    return s;
}

int portaDeTexto(const std::string& texto)
{
    int v = 0;
    auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    if (ec != std::errc() || p != texto.data() + texto.size() || v < 1 || v > 65535)
        throw ErroInicio("Porta inválida: " + texto);
    return v;
}

} // namespace

std::string SenhaAleatoria(std::size_t tamanho)
{
    static constexpr char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    while (out.size() < tamanho) {
        unsigned char buf[64];
        if (RAND_bytes(buf, sizeof buf) != 1)
            throw std::runtime_error("Gerador aleatório indisponível");
        for (unsigned char b : buf)
            if (b < 248 && out.size() < tamanho)   // 248 = 4 * 62: no bias
                out += kLetras[b % 62];
    }
    return out;
}

bool GaranteBDIni(const DiretoriosServidor& dirs)
{
    const fs::path bd = dirs.arquivoBD();
    std::error_code ec;
    // An empty file is what a first start killed before it wrote a word left.
    if (fs::exists(bd, ec) && fs::file_size(bd, ec) != 0)
        return false;
    fs::create_directories(dirs.ExeDiretorio, ec);
    // Written whole under another name (owner-only from its first byte) and
    // then put in place: a start killed half-way leaves no BD.ini without its
    // database or its account, which would stop every later start.
    const fs::path novo = bd.string() + ".novo";
    fs::remove(novo, ec);
    ArquivoSoDoDono(novo);
    {
        IniFile ini(novo, false);
        ini.WriteString(kSecao, "PORTA", std::to_string(kPortaPadrao));
        // Relative to the home: a home moved or renamed keeps its database
        // (a path of the old place would make a new, empty one there).
        ini.WriteString(kSecao, "LOCAL", "dados/TRANDOR.FDB");
        ini.WriteString(kSecao, "REST_USUARIO", "trandor");
        ini.WriteString(kSecao, "REST_SENHA", SenhaAleatoria());
        ini.WriteString(kSecao, "CHAVE_BACKUP", SenhaAleatoria(48));
        ini.UpdateFile();
    }
    fs::rename(novo, bd);
    LogInfo("Configuração criada: " + bd.string() + " (a conta REST em DADOS/REST_USUARIO, REST_SENHA)");
    return true;
}

fs::path CaminhoDoBDIni(const DiretoriosServidor& dirs, const std::string& valor)
{
    fs::path p(trim(valor));
    if (p.empty() || p.is_absolute())
        return p;
    return (dirs.ExeDiretorio / p).lexically_normal();
}

std::string ArquivoFaltando(const fs::path& arquivo, const std::string& chave)
{
    std::error_code ec;
    const auto st = fs::status(arquivo, ec);
    if (!fs::exists(st))
        return "Arquivo não encontrado: " + arquivo.string() + " (" + chave + " do BD.ini)";
    if (!fs::is_regular_file(st) || ::access(arquivo.c_str(), R_OK) != 0)
        return "Arquivo não pode ser lido: " + arquivo.string() + " (" + chave + " do BD.ini)";
    return {};
}

ConfigServidor CarregaConfigServidor(const DiretoriosServidor& dirs, const SubstituicoesInicio& subst)
{
    const fs::path bd = dirs.arquivoBD();
    GaranteBDIni(dirs);

    IniFile ini(bd);
    ConfigServidor c;
    std::string porta = trim(ini.ReadString(kSecao, "PORTA"));
    std::string local = trim(ini.ReadString(kSecao, "LOCAL"));
    if (subst.porta)
        porta = std::to_string(*subst.porta);
    if (subst.banco)
        local = trim(*subst.banco);
    if (porta.empty())
        throw ErroInicio(kMsgPortaNaoInformada);
    if (local.empty())
        throw ErroInicio(kMsgBancoNaoInformado);
    // Port 0 (any free port) is only taken from the program's own options.
    c.porta = (subst.porta && *subst.porta == 0) ? 0 : portaDeTexto(porta);
    // A database file of this machine named relative to the home; "host:path" as it is.
    c.local = platform::firebird::isRemoteDatabase(local) ? local : CaminhoDoBDIni(dirs, local).string();

    c.restUsuario = ini.ReadString(kSecao, "REST_USUARIO");
    c.restSenha = ini.ReadString(kSecao, "REST_SENHA");
    if (c.restUsuario.empty() || c.restSenha.empty()) {
        ArquivoSoDoDono(bd);
        if (c.restUsuario.empty())
            c.restUsuario = "trandor";
        c.restSenha = SenhaAleatoria();
        ini.WriteString(kSecao, "REST_USUARIO", c.restUsuario);
        ini.WriteString(kSecao, "REST_SENHA", c.restSenha);
        LogInfo("Conta REST criada: usuário e senha gravados em " + bd.string() + " (DADOS/REST_USUARIO, REST_SENHA)");
    }
    c.chaveBackup = trim(ini.ReadString(kSecao, "CHAVE_BACKUP"));
    if (c.chaveBackup.empty()) {
        ArquivoSoDoDono(bd);
        c.chaveBackup = SenhaAleatoria(48);
        ini.WriteString(kSecao, "CHAVE_BACKUP", c.chaveBackup);
    }
    ArquivoSoDoDono(bd);

    c.tlsCertificado = CaminhoDoBDIni(dirs, ini.ReadString(kSecao, "TLS_CERTIFICADO")).string();
    c.tlsChave = CaminhoDoBDIni(dirs, ini.ReadString(kSecao, "TLS_CHAVE")).string();
    if (!c.tlsCertificado.empty() || !c.tlsChave.empty()) {
        if (c.tlsCertificado.empty())
            throw ErroInicio("TLS_CERTIFICADO não informado no BD.ini (a chave TLS_CHAVE precisa do seu certificado)");
        if (c.tlsChave.empty())
            throw ErroInicio("TLS_CHAVE não informada no BD.ini (o certificado TLS_CERTIFICADO precisa da sua chave)");
        for (const auto& [arquivo, chave] : {std::pair{c.tlsCertificado, "TLS_CERTIFICADO"}, std::pair{c.tlsChave, "TLS_CHAVE"}})
            if (std::string falta = ArquivoFaltando(arquivo, chave); !falta.empty())
                throw ErroInicio(falta);
    }
    // Read by each import; said at the start when the file is not there.
    if (fs::path ca = CaminhoDoBDIni(dirs, ini.ReadString(kSecao, "CA_ICP_BRASIL")); !ca.empty())
        if (std::string falta = ArquivoFaltando(ca, "CA_ICP_BRASIL"); !falta.empty())
            LogErro(falta + ": as importações serão recusadas até que ele exista");
    if (std::string u = trim(ini.ReadString(kSecao, "DBA_USUARIO")); !u.empty())
        c.dbaUsuario = u;
    c.dbaSenha = ini.ReadString(kSecao, "DBA_SENHA");
    int mb = ini.ReadInteger(kSecao, "LIMITE_CORPO_MB", 64);
    if (mb > 0)
        c.limiteCorpo = static_cast<std::size_t>(mb) << 20;
    if (int n = ini.ReadInteger(kSecao, "LIMITE_CONEXOES", kLimiteConexoesPadrao); n > 0)
        c.limiteConexoes = n;
    return c;
}

void ValidaPortaLocal(const std::string& porta, const std::string& local)
{
    if (trim(porta).empty())
        throw ErroInicio(kMsgPortaNaoInformada);
    portaDeTexto(trim(porta));
    if (trim(local).empty())
        throw ErroInicio(kMsgBancoNaoInformado);
}

void GravaPortaLocal(const fs::path& bdIni, const std::string& porta, const std::string& local)
{
    ValidaPortaLocal(porta, local);
    // A home whose BD.ini went away (or was left empty) gets the whole file
    // the first start writes, its account and backup key with it.
    GaranteBDIni(DiretoriosServidor::de(bdIni.parent_path()));
    ArquivoSoDoDono(bdIni);
    IniFile ini(bdIni);
    ini.WriteString(kSecao, "PORTA", trim(porta));
    ini.WriteString(kSecao, "LOCAL", trim(local));
    ArquivoSoDoDono(bdIni);
}

} // namespace trandor::server
