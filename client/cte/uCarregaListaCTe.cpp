/*
 * Loads the CT-e list in two steps: a first page on the caller's thread, then the whole list on a
 * worker that fills a table of its own. The finished table goes back through a queued call, waits
 * in pronta_ and enters the shared table only when Aplica is called. Each load has its own
 * Leitura, and atual_ points to the one that still counts. Only the abandonada flag is written by
 * one thread while the other reads it.
 */
#include "client/cte/uCarregaListaCTe.h"
#include "client/framework/uRegistroAtual.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>

#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "platform/dataset/JsonCodec.h"

#include <nlohmann/json.hpp>

namespace trandor::client {

namespace pd = platform::dataset;

struct TCarregaListaCTe::Leitura {
    std::atomic<bool> abandonada{false};
};

namespace {

std::optional<int64_t> IdAtual(pd::Dataset& t)
{
    if (!t.active() || t.isEmpty()) return std::nullopt;
    auto* f = t.findField("CONHECIMENTO_ID");
    if (!f || f->isNull()) return std::nullopt;
    return f->asInteger();
}

} // namespace

TCarregaListaCTe::TCarregaListaCTe(std::shared_ptr<pd::Dataset> tabela, QObject* parent)
    : QObject(parent), tabela_(std::move(tabela))
{
}

TCarregaListaCTe::~TCarregaListaCTe()
{
    // Workers use this object to post their result, so each must end before it goes. Disconnecting
    // first keeps the finished handler from changing leitores_ or deleting the thread a second
    // time; wait lasts as long as the request under way.
    Abandona();
    for (QThread* t : leitores_) {
        t->disconnect(this);
        t->wait();
        delete t;
    }
}

void TCarregaListaCTe::Abandona()
{
    if (atual_) atual_->abandonada = true;
    atual_.reset();
    pronta_.reset();
}

void TCarregaListaCTe::Inicia(const std::string& url)
{
    Abandona();
    // The address must already carry a query, since the limit is joined with "&".
    const TRespostaRest r =
        EnviaRequisicao("GET", url + "&Limite=" + std::to_string(PrimeiraPagina), "", RestUsuario, RestSenha);
    ExigeResposta(r);   // the server out of reach is said as such
    pd::Dataset& t = *tabela_;
    t.close();
    t.clearFields();
    t.disableControls();
    try {
        // The page comes newest first; the table holds the CT-e in key order,
        // as the whole list does.
        auto pagina = nlohmann::ordered_json::parse(r.corpo);
        // Rows 30, 29, 28 become 28, 29, 30.
        if (pagina.is_array()) std::reverse(pagina.begin(), pagina.end());
        pd::fromJsonValue(t, pagina);
    } catch (...) {
        t.enableControls();
        throw;
    }
    t.enableControls();
    PosicionaAposCarga(t);   // the list stays on its record
    if (t.recordCount() < PrimeiraPagina) return;   // the whole list is there

    auto leitura = std::make_shared<Leitura>();
    atual_ = leitura;
    // Copied here so that the worker reads neither the globals nor the shared table.
    const std::string usuario = RestUsuario, senha = RestSenha, nome = t.name();
    QThread* leitor = QThread::create([this, leitura, url, usuario, senha, nome] {
        auto lista = std::make_shared<pd::Dataset>(nome);
        std::string erro;
        try {
            const TRespostaRest resposta = EnviaRequisicao("GET", url, "", usuario, senha);
            if (!resposta.ok())
                throw std::runtime_error(resposta.erro.empty() ? MensagemDoServidor(resposta) : resposta.erro);
            if (leitura->abandonada) return;
            pd::fromJson(*lista, resposta.corpo);
        } catch (const std::exception& e) {
            erro = e.what();
        }
        if (leitura->abandonada) return;
        QMetaObject::invokeMethod(
            this,
            [this, leitura, lista, erro] {
                // Tested again on this object's thread: the load may have been dropped after the
                // worker posted the call.
                if (leitura->abandonada || leitura != atual_) return;
                atual_.reset();
                if (!erro.empty()) {
                    emit falhou(QString::fromStdString(erro));
                    return;
                }
                pronta_ = lista;
                emit listaPronta();
            },
            Qt::QueuedConnection);
    });
    connect(leitor, &QThread::finished, this, [this, leitor] {
        std::erase(leitores_, leitor);
        leitor->deleteLater();
    });
    leitores_.push_back(leitor);
    leitor->start();
}

bool TCarregaListaCTe::Aplica()
{
    if (!pronta_) return false;
    std::shared_ptr<pd::Dataset> lista = std::move(pronta_);
    pd::Dataset& t = *tabela_;
    // Read before the assignment below replaces the rows. If that CT-e is no longer in the list,
    // the last row, the highest key, is taken.
    const std::optional<int64_t> atual = IdAtual(t);
    t = std::move(*lista);
    if (!t.active() || t.isEmpty()) return true;
    if (!atual || !t.locate({"CONHECIMENTO_ID"}, {pd::Value(*atual)})) t.last();
    return true;
}

} // namespace trandor::client
