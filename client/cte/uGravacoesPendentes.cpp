/*
 * Sends store requests to the server and keeps on disk, as JSON files, the ones that did not go
 * through. Grava tries one request, asks its callback after each failure whether to try again, and
 * falls back to Guarda. Repete and Itens both walk the folder through Arquivos and Le, one
 * resending and deleting, the other only reading. The folder is the sole shared state: nothing is
 * cached, so separate objects on the same folder see the same kept requests.
 * OfereceGravacoesPendentes puts the user dialog on top.
 */
#include "client/cte/uGravacoesPendentes.h"

#include "client/cte/uArquivosFiscais.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>

namespace trandor::client {

namespace fs = std::filesystem;

namespace {

// True when the server stored it; `motivo` says why not.
bool Envia(const TGravacoesPendentes::TGravacao& g, std::string& motivo)
{
    try {
        // A false answer and an exception both end as false with `motivo` filled, so callers need
        // no handler of their own for a failed call.
        if (ComoBool(fClientModule->GetProxy(g.classe)->ChamaComCorpo(g.metodo, nlohmann::json(g.args), g.caminho)))
            return true;
        motivo = "O servidor recusou a gravação.";
    } catch (const std::exception& e) {
        motivo = e.what();
    }
    return false;
}

// The keys must stay the ones Le looks up; renaming one here makes files already on disk
// unreadable.
nlohmann::json ParaJSON(const TGravacoesPendentes::TGravacao& g)
{
    return {{"classe", g.classe}, {"metodo", g.metodo}, {"caminho", g.caminho}, {"args", g.args},
            {"descricao", g.descricao}};
}

std::optional<TGravacoesPendentes::TGravacao> Le(const fs::path& arq)
{
    try {
        std::ifstream f(arq, std::ios::binary);
        // An unopened, empty or malformed file makes parse throw, which the handler below turns
        // into an empty result.
        const auto j = nlohmann::json::parse(f);
        TGravacoesPendentes::TGravacao g;
        g.classe = j.at("classe").get<std::string>();
        g.metodo = j.at("metodo").get<std::string>();
        g.caminho = j.at("caminho").get<std::vector<std::string>>();
        g.args = j.at("args").get<std::vector<std::string>>();
        // The description is only shown to the user, so its absence is tolerated; the four fields
        // above are needed for the call and a missing one rejects the file.
        g.descricao = j.value("descricao", std::string());
        return g;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The kept files, oldest first.
std::vector<fs::path> Arquivos(const fs::path& pasta)
{
    std::vector<std::pair<fs::file_time_type, fs::path>> v;
    std::error_code ec;
    // With the error code a folder that does not exist yet yields no entries instead of throwing,
    // so nothing kept reads as an empty list.
    for (const auto& e : fs::directory_iterator(pasta, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".json")
            v.emplace_back(e.last_write_time(ec), e.path());
    // Pairs compare by write time first and by path on a tie, which keeps the order stable between
    // runs.
    std::sort(v.begin(), v.end());
    std::vector<fs::path> r;
    for (auto& [t, p] : v)
        r.push_back(std::move(p));
    return r;
}

} // namespace

TGravacoesPendentes::TGravacoesPendentes(fs::path pasta) : pasta_(std::move(pasta)) {}

fs::path TGravacoesPendentes::Pasta() const { return pasta_.empty() ? ExeDiretorio / "XML" / "Pendentes" : pasta_; }

fs::path TGravacoesPendentes::arquivo(const TGravacao& g) const
{
    // Class, method and path form the identity of a request; `args` stay out, so a newer body
    // lands on the same file. For class "A", method "B" and path {"1", "7"} the name handed to
    // NomeSeguro is "A_B_1_7.json".
    std::string nome = g.classe + "_" + g.metodo;
    for (const auto& c : g.caminho)
        nome += "_" + c;
    nome = NomeSeguro(nome + ".json");
    if (nome.empty())
        throw std::runtime_error("Gravação pendente sem nome válido: " + g.classe + "." + g.metodo);
    return Pasta() / nome;
}

void TGravacoesPendentes::Guarda(const TGravacao& g) const
{
    const fs::path pasta = Pasta();
    fs::create_directories(pasta);
    fs::permissions(pasta, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path destino = arquivo(g);
    // Written whole beside, then put in place: a kept store is never half a file.
    fs::path tmp = destino;
    // The added suffix makes the extension ".tmp", so Arquivos passes over a leftover from an
    // interrupted write.
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        // Permissions are narrowed while the file is still empty, before the document's data goes
        // in.
        fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        f << ParaJSON(g).dump();
        // Flushing here brings a write error to light before the rename can replace an earlier
        // good file.
        if (!f.flush())
            throw std::runtime_error("Não foi possível guardar a gravação pendente em " + tmp.string());
    }
    // The stream was closed at the end of the block above; the rename then replaces any file kept
    // under the same name.
    fs::rename(tmp, destino);
}

bool TGravacoesPendentes::Grava(TGravacao g, const std::function<bool(const std::string& motivo)>& tentaDeNovo)
{
    std::string motivo;
    for (;;) {
        if (Envia(g, motivo)) {
            // A store kept earlier for the same document is done with.
            std::error_code ec;
            // The error code keeps a removal problem from turning a store the server accepted into
            // a failure.
            fs::remove(arquivo(g), ec);
            return true;
        }
        if (!tentaDeNovo || !tentaDeNovo(motivo))
            break;
    }
    Guarda(g);
    return false;
}

bool TGravacoesPendentes::Repete()
{
    bool nenhum = true;
    // The paths were collected beforehand, so deleting files inside the loop does not disturb the
    // walk. A failure does not stop it either: the remaining files still get their attempt.
    for (const auto& a : Arquivos(Pasta())) {
        const auto g = Le(a);
        std::string motivo;
        if (g && Envia(*g, motivo)) {
            std::error_code ec;
            fs::remove(a, ec);
        } else {
            // An unreadable file counts as left over too, since it stays in the folder.
            nenhum = false;
        }
    }
    return nenhum;
}

std::vector<TGravacoesPendentes::TGravacao> TGravacoesPendentes::Itens() const
{
    std::vector<TGravacao> r;
    for (const auto& a : Arquivos(Pasta()))
        if (auto g = Le(a))
            r.push_back(std::move(*g));
    return r;
}

bool OfereceGravacoesPendentes(bool avisaSemPendentes)
{
    TGravacoesPendentes pendentes;
    const auto itens = pendentes.Itens();
    if (itens.empty()) {
        if (avisaSemPendentes)
            MensagemInformacao("Não há gravações pendentes.");
        return true;
    }
    std::string lista;
    for (const auto& g : itens)
        lista += "\r- " + (g.descricao.empty() ? g.metodo : g.descricao);
    ExibeAvisoEspera("");
    if (MensagemConfirmacao("Há " + std::to_string(itens.size()) +
                                " gravação(ões) no servidor pendente(s) de documentos já registrados pela SEFAZ:" +
                                lista + "\r\rDeseja gravá-las agora?",
                            mbSim | mbNao) != mrYes)
        return false;
    bool nenhum = false;
    {
        // The inner block ends this object's life before the result messages below are shown.
        TerminaComAviso fim;
        ExibeAvisoEspera("Aguarde - Gravando no servidor os documentos pendentes");
        nenhum = pendentes.Repete();
    }
    if (nenhum) {
        MensagemInformacao("As gravações pendentes foram feitas no servidor.");
    } else {
        MensagemErro("Não foi possível gravar no servidor " + std::to_string(pendentes.Itens().size()) +
                     " gravação(ões) pendente(s). Elas continuam guardadas em " + pendentes.Pasta().string() +
                     " e serão oferecidas de novo.");
    }
    return nenhum;
}

} // namespace trandor::client
