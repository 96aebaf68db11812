// Backup and restore of the database, published by TfServerMethods.
//
// A backup runs the engine's backup service on the live database (the
// service reads one consistent snapshot, so no copy of the open file is
// made), packs the .fbk with its keyed digest into a 7z archive
// "Bkp<dd_mm_yyyy_hh_nn>.mbk" in Backups (with "_2", "_3", … added when a
// backup of the same minute holds the name: no backup is overwritten) and
// records the day in DATA_ULT_BKP.ini.
//
// A restore takes a file name from the client, reduced to its bare name
// inside Backups, unpacks the .fbk of an .mbk into a work folder, refuses
// it unless its digest is the one this server would make (or the user
// chose to restore a backup made elsewhere), drains
// the attachment pool (calls that arrive meanwhile wait for their
// connection until the restore ends, or fail after the pool's time-out),
// restores into a new file and swaps it in only when that worked: a failed
// restore leaves the database as it was.
//
// A backup that found no space for its files (the .fbk, the archive) says
// so in its last message: "Erro ao gravar o backup: disco cheio". The last
// message is either a progress line of the backup service ("gbak: …") or
// such a reason of this server, which always begins with "Erro " so the
// client can tell the two apart; each backup starts with it empty, so no
// reason of an earlier backup is read as the reason of this one.
//
// One backup or restore runs at a time in the process.
#include "server/core/uServerMethods.h"

#include "platform/firebird/FirebirdError.h"

#include "server/core/ContextoServidor.h"
#include "server/core/LogServidor.h"
#include "server/core/uBackup.h"
#include "server/db/uLookupsBanco.h"

#include "common/DateTime.h"
#include "common/IniFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace trandor::server {

namespace {

constexpr const char* kMsgErroRestauracao =
    "Ocorreu um erro ao restaurar o bkp\r\nContate a Quorvel Sistemas para resolver esta questão\r";
constexpr const char* kMsgSucessoRestauracao = "Backup restaurado com sucesso";
constexpr const char* kMsgNaoEncontrado = "Arquivo de Backup não encontrado";
// A file of Backups that does not unpack, or whose archive lacks the .fbk of
// its name: cut short, altered, or some other program's file.
constexpr const char* kMsgBackupDanificado = "O arquivo de backup está danificado ou não é um backup deste sistema";
constexpr const char* kMsgConexoesFechadas = "As conexões de banco não puderam ser fechadas";
constexpr const char* kMsgConexoesAbertas = "As conexões de banco não puderam ser abertas";
constexpr const char* kArqDataUltBkp = "DATA_ULT_BKP.ini";
constexpr const char* kMsgOutraOrigem =
    "O backup não foi gerado por este servidor ou foi alterado depois de gerado: o seu conteúdo não pode ser "
    "comprovado";

// The last progress line of the backup service, shared by every call.
std::mutex g_msg;
std::string g_ultimaMsg;

void defineMsg(const std::string& linha)
{
    std::lock_guard lk(g_msg);
    g_ultimaMsg = linha;
}

// One backup or restore at a time.
std::timed_mutex g_operacao;

// The last message of a backup that found no space for its files (a
// reason: it begins with "Erro ").
constexpr const char* kMsgDiscoCheio = "Erro ao gravar o backup: disco cheio";

// A failure for want of space on a disk: of the engine's backup service
// writing the .fbk, or of a file written here (the archive).
bool semEspaco(const std::exception& e)
{
    if (const auto* f = dynamic_cast<const platform::firebird::FirebirdError*>(&e))
        return f->engineFault() == platform::firebird::EngineFault::DiskFull;
    if (const auto* s = dynamic_cast<const std::system_error*>(&e))
        return s->code() == std::errc::no_space_on_device || s->code() == std::error_code(EDQUOT, std::generic_category());
    return false;
}

std::string doisDigitos(int v)
{
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

// "Bkp" + DD_MM_YYYY_HH_NN
std::string nomeBackup(const trandor::DateTime& t)
{
    return "Bkp" + doisDigitos(t.date.day) + "_" + doisDigitos(t.date.month) + "_" + std::to_string(t.date.year) +
           "_" + doisDigitos(t.time.hour) + "_" + doisDigitos(t.time.minute);
}

bool terminaCom(const std::string& s, std::string_view fim)
{
    return s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

// The last component of a name sent by the client, whichever separator it used.
std::string nomeBase(const std::string& nome)
{
    auto pos = nome.find_last_of("/\\");
    return pos == std::string::npos ? nome : nome.substr(pos + 1);
}

bool arquivoComum(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

std::string json(const nlohmann::ordered_json& v)
{
    return v.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

JsonText respostaRestauracao(const char* chave, const std::string& texto)
{
    nlohmann::ordered_json o;
    o[chave] = texto;
    return JsonText{json(nlohmann::ordered_json::array({o}))};
}

JsonText erroRestauracao(const std::string& detalhe)
{
    return respostaRestauracao("Erro", std::string(kMsgErroRestauracao) + detalhe);
}

// The refusal of a backup whose content this server cannot prove; the
// client then asks the user whether it is a backup made elsewhere.
JsonText erroOutraOrigem()
{
    nlohmann::ordered_json o;
    o["Erro"] = std::string(kMsgErroRestauracao) + kMsgOutraOrigem;
    o["OutraOrigem"] = true;
    return JsonText{json(nlohmann::ordered_json::array({o}))};
}

// The first name "<base>.mbk", "<base>_2.mbk", … that no file of `pasta` holds.
std::string nomeLivre(const fs::path& pasta, const std::string& base)
{
    std::string nome = base;
    for (int n = 2;; ++n) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(pasta / (nome + ".mbk"), ec)))
            return nome;
        nome = base + "_" + std::to_string(n);
    }
}

} // namespace

bool TfServerMethods::Backup_Geracao(std::string AFilePath)
{
    // The backup always goes to Backups: a folder named by the caller is not used.
    (void)AFilePath;
    defineMsg("");
    try {
        auto ctx = Contexto();
        if (!ctx)
            return false;
        const DiretoriosServidor& d = ctx->dirs;
        std::error_code ec;
        if (!fs::exists(d.arquivoBD(), ec))
            return false;
        if (!IniFile(d.arquivoBD(), false).ValueExists("DADOS", "LOCAL") || ctx->banco.database.empty())
            return false;
        const PrazosBackup prazos = Prazos();
        std::unique_lock operacao(g_operacao, std::defer_lock);
        if (!operacao.try_lock_for(prazos.espera))
            return false;

        CriaDiretoriosServidor(d);
        const std::string base = nomeBackup(trandor::DateTime::now());
        std::string nome = nomeLivre(d.DirBackups, base);
        // The .fbk and the archive being written stay in a work folder until
        // the archive is whole: a failed backup leaves nothing behind.
        PastaTrabalho pasta(d.DirBackups);
        fs::path fbk = pasta / (nome + ".fbk");
        ServicoComPrazo(
            [banco = ctx->banco, arquivo = fbk.string()](const platform::firebird::ServiceProgress& progresso) {
                platform::firebird::backupDatabase(banco, arquivo, progresso);
            },
            &defineMsg, PrazoDe(prazos.servico), prazos.silencio);
        if (!arquivoComum(fbk))
            return false;
        const std::string comprovante = ComprovanteBackup(fbk, ctx->config.chaveBackup, PrazoDe(prazos.arquivo));
        fs::path mbk;
        for (;;) {
            const fs::path parcial = pasta / (nome + ".mbk");
            Compacta7z(fbk, parcial, PrazoDe(prazos.arquivo),
                       {{NomeComprovante(fbk.filename().string()), comprovante + "\n"}});
            // The archive takes its name only when no file holds it (a link
            // never replaces one); a name taken meanwhile means packing again
            // under the next one, as the .fbk inside is named after it.
            mbk = d.DirBackups / (nome + ".mbk");
            if (::link(parcial.c_str(), mbk.c_str()) == 0)
                break;
            if (errno != EEXIST)
                throw std::runtime_error("O backup não pode ser gravado em " + mbk.string() + ": " +
                                         std::strerror(errno));
            fs::remove(parcial);
            nome = nomeLivre(d.DirBackups, base);
            const fs::path novo = pasta / (nome + ".fbk");
            fs::rename(fbk, novo);
            fbk = novo;
        }

        ArquivoSoDoDono(d.DirBackups / kArqDataUltBkp);
        IniFile ini(d.DirBackups / kArqDataUltBkp, false);
        ini.WriteString("DADOS", "DATA_ULT_BKP", trandor::Date::today().formatBr());
        ini.UpdateFile();
        LogInfo("Backup gerado: " + mbk.filename().string());
        return true;
    } catch (const std::exception& e) {
        LogErro(std::string("Backup não gerado: ") + e.what());
        // The client reads why from the last message: a full disk is told
        // in words, never as the service's last progress line.
        if (semEspaco(e))
            defineMsg(kMsgDiscoCheio);
    } catch (...) {
        LogErro("Backup não gerado");
    }
    return false;
}

std::string TfServerMethods::Backup_Geracao_Msg()
{
    std::lock_guard lk(g_msg);
    return g_ultimaMsg;
}

bool TfServerMethods::Backup_FoiGerado()
{
    try {
        const fs::path arq = Diretorios().DirBackups / kArqDataUltBkp;
        std::error_code ec;
        if (Diretorios().DirBackups.empty() || !fs::exists(arq, ec))
            return false;
        IniFile ini(arq, false);
        if (!ini.ValueExists("DADOS", "DATA_ULT_BKP"))
            return false;
        auto data = trandor::Date::parseBr(ini.ReadString("DADOS", "DATA_ULT_BKP"));
        return data && *data == trandor::Date::today();
    } catch (...) {
        return false;
    }
}

JsonText TfServerMethods::Listar_Arq_Backup()
{
    struct Item {
        TArquivoInfo info;
        fs::file_time_type quando;
        bool compactado;   // .mbk: listed after a .fbk of the same moment
    };
    std::vector<Item> itens;
    const fs::path& pasta = Diretorios().DirBackups;
    if (!pasta.empty()) {
        std::error_code ec;
        for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
            const std::string nome = it->path().filename().string();
            const bool compactado = terminaCom(nome, ".mbk");
            if ((!compactado && !terminaCom(nome, ".fbk")) || !arquivoComum(it->path()))
                continue;
            std::error_code ecData;
            auto quando = fs::last_write_time(it->path(), ecData);
            if (ecData)
                continue;
            const std::time_t t = std::chrono::system_clock::to_time_t(
                std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                    std::chrono::file_clock::to_sys(quando)));
            std::tm tm{};
            localtime_r(&t, &tm);
            Item item;
            item.info.Nome = nome;
            item.info.DataModificacao = {{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday},
                                         {tm.tm_hour, tm.tm_min, tm.tm_sec, 0}};
            item.quando = quando;
            item.compactado = compactado;
            itens.push_back(std::move(item));
        }
    }
    // Newest first.
    std::stable_sort(itens.begin(), itens.end(), [](const Item& a, const Item& b) {
        return a.quando != b.quando ? a.quando > b.quando : !a.compactado && b.compactado;
    });
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (const auto& item : itens) {
        nlohmann::ordered_json o;
        o["NOME_ARQ_BKP"] = item.info.Nome;
        o["DATA_ARQ_BKP"] = item.info.DataModificacao.date.formatBr();
        o["HORA_ARQ_BKP"] = item.info.DataModificacao.time.format();
        lista.push_back(std::move(o));
    }
    return JsonText{json(lista)};
}

JsonText TfServerMethods::Backup_Restauracao(std::string AFileName, bool AOutraOrigem)
{
    try {
        auto ctx = Contexto();
        std::error_code ec;
        std::string aparado = AFileName;
        aparado.erase(0, aparado.find_first_not_of(" \t\r\n"));
        aparado.erase(aparado.find_last_not_of(" \t\r\n") + 1);
        if (!ctx || !fs::exists(ctx->dirs.arquivoBD(), ec) || aparado.empty())
            return JsonText{"[]"};
        const DiretoriosServidor& d = ctx->dirs;

        // Only a file of Backups itself, whatever folder the name tries to reach.
        const std::string nome = nomeBase(AFileName);
        const fs::path arquivo = d.DirBackups / nome;
        const bool ehFbk = terminaCom(nome, ".fbk");
        const bool ehMbk = terminaCom(nome, "mbk");
        if (nome.empty() || nome == "." || nome == ".." || nome.find('\0') != std::string::npos || (!ehFbk && !ehMbk) ||
            !arquivoComum(arquivo))
            return erroRestauracao(kMsgNaoEncontrado);

        const PrazosBackup prazos = Prazos();
        std::unique_lock operacao(g_operacao, std::defer_lock);
        if (!operacao.try_lock_for(prazos.espera))
            return erroRestauracao("Outra cópia ou restauração do banco está em andamento");

        // The .fbk unpacked from an archive goes with this folder, whatever happens.
        std::optional<PastaTrabalho> pasta;
        fs::path fbk = arquivo;
        std::string comprovante;
        if (terminaCom(nome, ".mbk")) {
            const std::string base = nome.substr(0, nome.size() - 4);
            pasta.emplace(d.DirBackups);
            const fs::path desempacotado = *pasta / (base + ".fbk");
            switch (Descompacta7z(arquivo, base + ".fbk", desempacotado, PrazoDe(prazos.arquivo), &comprovante)) {
            case ResultadoDescompacta::Ok:
                break;
            case ResultadoDescompacta::PacoteInvalido:
            case ResultadoDescompacta::EntradaAusente:
                LogErro("Restauração recusada: " + nome + " está danificado ou não é um backup deste sistema");
                return erroRestauracao(kMsgBackupDanificado);
            }
            fbk = desempacotado;
        }
        // Only a backup whose digest is the one this server makes of it, or
        // one the user knowingly takes from elsewhere (a plain .fbk has none).
        if (!AOutraOrigem &&
            (comprovante.empty() ||
             !ComprovanteConfere(comprovante, ComprovanteBackup(fbk, ctx->config.chaveBackup, PrazoDe(prazos.arquivo))))) {
            LogErro("Restauração recusada: o conteúdo de " + nome + " não pôde ser comprovado");
            return erroOutraOrigem();
        }

        // This call's own connection first, then every other one: calls in
        // progress are waited for, new ones wait for the restore to end.
        FinalizaChamada(false);
        if (!ctx->pool)
            return erroRestauracao(kMsgConexoesFechadas);
        std::optional<platform::firebird::ConnectionPool::DrainGuard> drenado;
        try {
            drenado.emplace(ctx->pool->drain(prazos.conexoes));
        } catch (const std::exception& e) {
            LogErro(std::string("Restauração: ") + e.what());
            return erroRestauracao(kMsgConexoesFechadas);
        }
        // Connections from outside the pool (another program on the same
        // database) would see the file change under them.
        if (OutrasConexoes(ctx->banco) > 0)
            return erroRestauracao(kMsgConexoesFechadas);

        {
            // Whatever the restore did to the database, the items kept from it go.
            struct Esquece {
                const std::string& banco;
                ~Esquece() { trandor::serverdb::EsqueceItemsCombo(banco); }
            } esquece{ctx->banco.database};
            RestauraBanco(ctx->banco, fbk, d.DirBackups, PrazoDe(prazos.servico));
        }
        drenado.reset();
        if (!Conectado())
            return erroRestauracao(kMsgConexoesAbertas);
        LogInfo("Backup restaurado: " + nome + (AOutraOrigem ? " (de outra origem, por escolha do usuário)" : ""));
        return respostaRestauracao("Sucesso", kMsgSucessoRestauracao);
    } catch (const std::exception& e) {
        LogErro(std::string("Restauração: ") + e.what());
        return erroRestauracao(e.what());
    } catch (...) {
        return erroRestauracao("Erro desconhecido");
    }
}

namespace {
const RegistraMetodos<TfServerMethods> metodosBackup("TfServerMethods", [](auto& m) {
    m("Backup_Restauracao", &TfServerMethods::Backup_Restauracao);
    m("Listar_Arq_Backup", &TfServerMethods::Listar_Arq_Backup);
    m("Backup_Geracao", &TfServerMethods::Backup_Geracao);
    m("Backup_Geracao_Msg", &TfServerMethods::Backup_Geracao_Msg);
    m("Backup_FoiGerado", &TfServerMethods::Backup_FoiGerado);
});
} // namespace

} // namespace trandor::server
