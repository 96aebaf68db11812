/*
 * Gives a REST call its database connection, its transaction and access to the request and
 * response, with helpers for logs and uploads. A connection is taken from the pool when first
 * asked for, and a transaction starts on it the same way; FinalizaChamada commits or rolls back
 * and then gives the connection back. An object with an owner uses the owner's connection and
 * transaction instead. With no current call, the status and content come from a placeholder
 * member. The closing lines register the class and four simple methods by name.
 */
#include "server/core/uServerMethods.h"

#include "platform/firebird/Catalog.h"
#include "platform/rest/UrlCodec.h"
#include "server/core/ContextoServidor.h"
#include "server/core/LogServidor.h"

#include "common/DateTime.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace trandor::server {

namespace {

// Files whose names repeat between calls are written one at a time.
std::mutex g_arquivos;

// The cast to unsigned char is needed because toupper is undefined for a negative char, which a
// UTF-8 byte can be.
std::string textoMaiusculo(std::string_view s)
{
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

TfServerMethods::TfServerMethods() : contexto_(ContextoServidor::atual()) {}

// Covers an object dropped without FinalizaChamada: open work is undone, not committed. Exceptions
// are swallowed because one leaving a destructor would end the process. The transaction goes
// before the lease, since it runs on that connection.
TfServerMethods::~TfServerMethods()
{
    try {
        if (transacao_ && transacao_->active())
            transacao_->rollback();
    } catch (...) {
    }
    transacao_.reset();
    lease_.release();
}

platform::firebird::Attachment& TfServerMethods::FDConnection()
{
    // An owned object holds no lease of its own, so both work in one transaction and see each
    // other's uncommitted rows.
    if (dono_)
        return dono_->FDConnection();
    if (!lease_) {
        if (!contexto_ || !contexto_->pool)
            throw std::runtime_error("Servidor sem banco de dados configurado");
        lease_ = contexto_->pool->take();
    }
    return *lease_;
}

platform::firebird::Transaction& TfServerMethods::FDTransaction()
{
    if (dono_)
        return dono_->FDTransaction();
    if (!transacao_) {
        platform::firebird::TransactionOptions opcoes;
        // The mode is fixed when the transaction object is made; with no current call it is
        // read-write.
        opcoes.readOnly = chamada_ && chamada_->somenteLeitura;
        // A call that only reads uses its attachment's kept read transaction.
        opcoes.sharedReads = opcoes.readOnly;
        transacao_ = std::make_unique<platform::firebird::Transaction>(FDConnection(), opcoes);
    }
    // Starts the same object again when a method has committed or rolled back midway, so what is
    // returned is active.
    if (!transacao_->active())
        transacao_->start();
    return *transacao_;
}

// Not a passive test: with no lease yet it takes a connection from the pool, and a failure to get
// one reads as not connected.
bool TfServerMethods::Conectado()
{
    try {
        return FDConnection().isOpen();
    } catch (...) {
        return false;
    }
}

// A commit error goes on to the caller, and the lines after it do not run: the transaction and
// lease stay for a later call with false or for the destructor. A rollback error is only logged,
// as the call has already failed.
void TfServerMethods::FinalizaChamada(bool sucesso)
{
    if (transacao_ && transacao_->active()) {
        if (sucesso) {
            transacao_->commit();
        } else {
            try {
                transacao_->rollback();
            } catch (const std::exception& e) {
                LogErro(std::string("Falha ao desfazer a transação: ") + e.what());
            }
        }
    }
    // A failed call may have failed for its connection: checked before it serves again.
    if (!sucesso)
        lease_.markFailed();
    transacao_.reset();
    lease_.release();
}

// The reference is to the request's own text or to a static empty one. LiberaConteudo empties the
// former, so do not keep the reference across that call.
const std::string& TfServerMethods::ConteudoRequisicao() const
{
    static const std::string vazio;
    const ChamadaRest* c = chamada_ ? chamada_ : &semChamada_;
    return c->conteudo ? *c->conteudo : vazio;
}

void TfServerMethods::AdicionaCabecalho(std::string nome, std::string valor)
{
    if (chamada_ && chamada_->resposta)
        chamada_->resposta->headers.emplace_back(std::move(nome), std::move(valor));
}

void TfServerMethods::LiberaConteudo()
{
    ChamadaRest* c = chamada_ ? chamada_ : &semChamada_;
    if (!c->conteudo)
        return;
    // The text is the listener's request (an object of its own, not a
    // constant), which reads nothing of the body once the method runs.
    std::string& texto = const_cast<std::string&>(*c->conteudo);
    // Swapping with an empty string frees the buffer at once, where clear() would normally keep
    // its capacity.
    std::string().swap(texto);
    // From here on the body reads as empty, so whatever is needed from it must be parsed before.
    c->conteudo = nullptr;
}

std::vector<std::pair<std::string, std::string>> TfServerMethods::CamposConteudo() const
{
    return platform::rest::queryFields(ConteudoRequisicao());
}

// Not a plain test: an empty body also sets status 204, so the method can return at once on true.
bool TfServerMethods::ConteudoVazio()
{
    if (!ConteudoRequisicao().empty())
        return false;
    DefineStatus(204);
    return true;
}

// An empty body is a parse error too, so call ConteudoVazio first where one is allowed.
nlohmann::ordered_json TfServerMethods::ConteudoJSON() const
{
    try {
        return nlohmann::ordered_json::parse(ConteudoRequisicao());
    } catch (const nlohmann::json::parse_error& e) {
        // Only the position: the parser's own text quotes the body around the
        // error, and a body can carry a password.
        throw ErroRequisicao("JSON inválido na posição " + std::to_string(e.byte));
    } catch (const nlohmann::json::exception&) {
        throw ErroRequisicao("JSON inválido");
    }
}

void TfServerMethods::DefineStatus(int status)
{
    (chamada_ ? chamada_ : &semChamada_)->status = status;
}

// With no context every path is empty, which the log routines test for before writing.
const DiretoriosServidor& TfServerMethods::Diretorios() const
{
    static const DiretoriosServidor vazio;
    return contexto_ ? contexto_->dirs : vazio;
}

// 0 also stands for an empty name or a failed read, so a caller cannot tell these from a generator
// whose value is 0.
int64_t TfServerMethods::ValorGerador(std::string_view nome)
{
    if (nome.empty())
        return 0;
    try {
        return platform::firebird::generatorValue(FDTransaction(), nome, 0);
    } catch (...) {
        return 0;
    }
}

// "FDMemTableItens" and "FDQueryItens" both give "Itens"; a name with neither prefix comes back
// whole.
std::string TfServerMethods::NomeDataSetJSON(std::string_view nome)
{
    for (std::string_view prefixo : {std::string_view("FDMemTable"), std::string_view("FDQuery")})
        if (nome.substr(0, prefixo.size()) == prefixo)
            return std::string(nome.substr(prefixo.size()));
    return std::string(nome);
}

// The number travels as a JSON string in an array of one object: 15 under the key ID gives
// [{"ID":"15"}]. Non-ASCII characters are escaped.
JsonText TfServerMethods::RetornoInteiroJSON(int64_t valor, std::string_view chave)
{
    nlohmann::ordered_json o;
    o[std::string(chave)] = std::to_string(valor);
    return JsonText{nlohmann::ordered_json::array({o}).dump(-1, ' ', true)};
}

bool TfServerMethods::ExisteParametro(const platform::firebird::Query* query, std::string_view nome)
{
    if (!query || nome.empty())
        return false;
    return query->hasParam(nome);
}

// With substitui the current order is dropped, otherwise the field is added after it. An exception
// is swallowed, so the caller gets no sign that the order was refused.
void TfServerMethods::OrdenaDataSet(platform::dataset::Dataset* ds, std::string_view campo, bool ascendente,
                                    bool substitui)
{
    if (!ds)
        return;
    try {
        ds->setIndexFieldNames(MontaCampoIndice(substitui ? std::string_view() : ds->indexFieldNames(), campo, ascendente));
    } catch (...) {
    }
}

// "NOME" followed by a descending "DATA" gives "NOME;DATA:D". An empty field gives an empty text,
// whatever the current order is.
std::string TfServerMethods::MontaCampoIndice(std::string_view atual, std::string_view campo, bool ascendente)
{
    if (campo.empty())
        return {};
    std::string c(campo);
    if (!ascendente)
        c += ":D";
    if (atual.empty())
        return c;
    return std::string(atual) + ";" + c;
}

// Matches anywhere in the name, whatever the case: "rest_senha" counts because it contains SENHA.
// gravaLog masks by this answer, so a new kind of secret parameter needs its word in the list.
bool TfServerMethods::NomeSecreto(std::string_view nome)
{
    const std::string n = textoMaiusculo(nome);
    for (const char* s : {"SENHA", "PASSWORD", "PASSWD", "CSRT", "TOKEN", "CERTIFICADO", "PFX", "SEGREDO", "SECRET"})
        if (n.find(s) != std::string::npos)
            return true;
    return false;
}

namespace {

// The files are named nome_nomeQuery, with .sql for the statement and .txt for the parameters. A
// name with a slash writes nothing, since it would lead to another folder.
void gravaLog(const fs::path& temporarios, std::string_view nome, std::string_view nomeQuery, const std::string& sql,
              const std::vector<platform::firebird::LoggedParam>& params, bool gravaSQL, bool gravaParametros)
{
    const std::string base = std::string(nome) + "_" + std::string(nomeQuery);
    if (temporarios.empty() || base.find('/') != std::string::npos)
        return;
    std::lock_guard lk(g_arquivos);
    ForcaDiretorio(temporarios);
    if (gravaSQL && !sql.empty())
        GravaArquivoSoDoDono(temporarios / (base + ".sql"), sql);
    if (gravaParametros && !params.empty()) {
        std::string linhas;
        for (const auto& p : params) {
            linhas += p.name;
            linhas += " = ";
            linhas += TfServerMethods::NomeSecreto(p.name) ? std::string("***") : p.value;
            linhas += "\r\n";
        }
        std::error_code ec;
        // A failed removal goes to ec, which is not looked at, instead of being thrown.
        fs::remove(temporarios / (base + ".txt"), ec);
        GravaArquivoSoDoDono(temporarios / (base + ".txt"), linhas);
    }
}

} // namespace

// Read from the environment at each call; only the exact text "1" turns it on, so "true" leaves it
// off.
bool TfServerMethods::LogSQLLigado()
{
    const char* v = std::getenv("TRANDOR_SERVER_LOG_SQL");
    return v && std::string_view(v) == "1";
}

void TfServerMethods::GravaLogSQL(const platform::firebird::Query& query, std::string_view nome,
                                  std::string_view nomeQuery, bool gravaSQL, bool gravaParametros)
{
    if (!LogSQLLigado())
        return;
    gravaLog(Diretorios().DirTemporarios, nome, nomeQuery, query.sql(), query.loggedParams(), gravaSQL, gravaParametros);
}

// Unlike the overload for a query, this one does not ask LogSQLLigado, so a database error is
// written even with the SQL log off.
void TfServerMethods::GravaLogSQL(const platform::firebird::FirebirdError& erro, std::string_view nome,
                                  std::string_view nomeQuery, bool gravaSQL, bool gravaParametros)
{
    gravaLog(Diretorios().DirTemporarios, nome, nomeQuery, erro.sql(), erro.params(), gravaSQL, gravaParametros);
}

void TfServerMethods::GravaLogJSON(const nlohmann::ordered_json& objeto, std::string_view nome)
{
    if (!LogSQLLigado())
        return;
    try {
        if (Diretorios().DirTemporarios.empty())
            return;
        CriaDiretoriosServidor(Diretorios());
        std::string n = nome.empty() ? std::string(objeto.is_array() ? "TJSONArray" : "TJSONObject") : std::string(nome);
        if (n.find('/') != std::string::npos)
            return;
        std::string texto = objeto.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
        // The break goes after every comma, those inside texts included, so the file is for
        // reading and may no longer parse as JSON.
        std::string linhas;
        for (char c : texto) {
            linhas += c;
            if (c == ',')
                linhas += "\r\n";
        }
        std::lock_guard lk(g_arquivos);
        GravaArquivoSoDoDono(Diretorios().DirTemporarios / (n + ".txt"), linhas);
    } catch (...) {
    }
}

// Takes an array of the bytes as decimal text, their count and the file name: ["72,105", 2,
// "a.txt"] writes the two bytes of "Hi" and returns the path of a.txt in the folder. Any refusal
// or failure, the exceptions of stoi and stoll included, gives an empty text.
std::string TfServerMethods::SalvaArquivoJSON(const nlohmann::ordered_json& upload, const fs::path& pasta)
{
    try {
        if (!upload.is_array() || upload.size() < 3)
            return {};
        auto texto = [](const nlohmann::ordered_json& v) {
            return v.is_string() ? v.get<std::string>() : v.dump();
        };
        std::string bytesTexto = texto(upload[0]);
        int64_t n = 0;
        if (upload[1].is_number_integer())
            n = upload[1].get<int64_t>();
        else
            n = std::stoll(texto(upload[1]));
        std::string nomeArquivo = texto(upload[2]);
        // Only a plain file name: the client never chooses the folder.
        if (nomeArquivo.empty() || nomeArquivo == "." || nomeArquivo == ".." ||
            nomeArquivo.find_first_of("/\\") != std::string::npos || nomeArquivo.find('\0') != std::string::npos)
            return {};
        // The limit is 67108864 bytes, tested before the reserve below so that a huge count cannot
        // ask for that much memory.
        if (n < 0 || n > (64 << 20))
            return {};
        std::string bytes;
        bytes.reserve(static_cast<size_t>(n));
        size_t pos = 0;
        for (int64_t i = 0; i < n; ++i) {
            // After the last item pos is one past the end, so a count larger than the list is
            // refused: with "72,105" and a count of 3, the third turn finds pos 7 against a size
            // of 6. Items beyond the count are ignored.
            if (pos > bytesTexto.size())
                return {};
            size_t virgula = bytesTexto.find(',', pos);
            std::string peca = bytesTexto.substr(pos, virgula == std::string::npos ? std::string::npos : virgula - pos);
            peca.erase(std::remove(peca.begin(), peca.end(), ' '), peca.end());
            size_t usados = 0;
            int v = std::stoi(peca, &usados);
            // stoi stops at the first character that is not a digit, so "7x" uses one of two and
            // is refused. An empty item makes it throw, which ends in the same empty text.
            if (usados != peca.size())
                return {};
            // The cast keeps the low eight bits, so -1 and 255 write the same byte.
            bytes.push_back(static_cast<char>(v));
            pos = virgula == std::string::npos ? bytesTexto.size() + 1 : virgula + 1;
        }
        // Taken only after the decoding, so a long one does not hold up other file writes.
        std::lock_guard lk(g_arquivos);
        if (!ForcaDiretorio(pasta))
            return {};
        fs::path destino = pasta / nomeArquivo;
        if (!GravaArquivoSoDoDono(destino, bytes))
            return {};
        return destino.string();
    } catch (...) {
        return {};
    }
}

// ---- published methods ----

std::string TfServerMethods::EchoString(std::string Value)
{
    return Value;
}

std::string TfServerMethods::ReverseString(std::string Value)
{
    // Reversed by characters: the bytes of each UTF-8 sequence keep their order.
    std::vector<std::string_view> chars;
    for (size_t i = 0; i < Value.size();) {
        unsigned char c = static_cast<unsigned char>(Value[i]);
        // The lead byte gives the length: 0xC3 shifted right by 5 is 6, so two bytes. A stray
        // continuation byte counts as one character, and the min below keeps a sequence cut off at
        // the end from reading past the text.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        n = std::min(n, Value.size() - i);
        chars.emplace_back(Value.data() + i, n);
        i += n;
    }
    std::string out;
    out.reserve(Value.size());
    for (auto it = chars.rbegin(); it != chars.rend(); ++it)
        out += *it;
    return out;
}

std::string TfServerMethods::HoraServidor()
{
    return trandor::DateTime::now().formatBr();
}

std::string TfServerMethods::IDSessao()
{
    return {};
}

namespace {
// Both constants exist for what their constructors do during static initialisation; no other code
// here refers to them.
const RegistraClasse<TfServerMethods> classeServerMethods("TfServerMethods", "");
const RegistraMetodos<TfServerMethods> metodosServerMethods("TfServerMethods", [](auto& m) {
    // The text is the registered name, separate from the C++ one: renaming the method alone does
    // not change it.
    m.imediato("EchoString", &TfServerMethods::EchoString);
    m.imediato("ReverseString", &TfServerMethods::ReverseString);
    m.imediato("HoraServidor", &TfServerMethods::HoraServidor);
    m.imediato("IDSessao", &TfServerMethods::IDSessao);
});
} // namespace

} // namespace trandor::server
