#include "client/registers/uCarregaLista.h"

#include <QCoreApplication>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

namespace pd = platform::dataset;

struct TCarregaLista::Leitura {
    std::atomic<bool> abandonada{false};
    std::mutex m;
    std::condition_variable cv;
    bool concluida = false;

    void conclui()
    {
        {
            std::lock_guard<std::mutex> l(m);
            concluida = true;
        }
        cv.notify_all();
    }
    void espera()
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [this] { return concluida; });
    }
    bool terminou()
    {
        std::lock_guard<std::mutex> l(m);
        return concluida;
    }
};

namespace {

// The whole lists are read, one after the other, on one thread that lives
// for the whole run. The rows of a list are allocated in that thread's
// malloc arena, so a list read again takes the memory the list it replaces
// gave back; a thread of its own per load took whichever arena was free and
// left the freed list's memory resident in the other one.
class TLeitorListas {
public:
    struct Tarefa {
        std::function<bool()> abandonada;   // skipped when true as its turn comes
        std::function<void()> le;
        std::function<void()> conclui;      // always run, read or skipped
    };

    static TLeitorListas& Instancia()
    {
        static TLeitorListas l;
        return l;
    }

    void Envia(Tarefa t)
    {
        {
            std::lock_guard<std::mutex> l(m_);
            fila_.push_back(std::move(t));
        }
        cv_.notify_one();
    }

    ~TLeitorListas()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            fim_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    TLeitorListas() : thread_([this] { laco(); }) {}

    void laco()
    {
        for (;;) {
            Tarefa t;
            {
                std::unique_lock<std::mutex> l(m_);
                cv_.wait(l, [this] { return fim_ || !fila_.empty(); });
                if (fila_.empty()) return;
                t = std::move(fila_.front());
                fila_.pop_front();
            }
            // At the end of the run the loads still waiting are not read.
            if (!fimPedido() && !t.abandonada()) t.le();
            t.conclui();
        }
    }
    bool fimPedido()
    {
        std::lock_guard<std::mutex> l(m_);
        return fim_;
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Tarefa> fila_;
    bool fim_ = false;
    std::thread thread_;   // last: starts once the queue exists
};

std::optional<pd::Value> ChaveAtual(pd::Dataset& t, const std::string& chave)
{
    if (!t.active() || t.isEmpty()) return std::nullopt;
    auto* f = t.findField(chave);
    if (!f || f->isNull()) return std::nullopt;
    return f->value();
}

} // namespace

TCarregaLista::TCarregaLista(std::shared_ptr<pd::Dataset> tabela, std::string chave, QObject* parent)
    : QObject(parent), tabela_(std::move(tabela)), chave_(std::move(chave))
{
}

TCarregaLista::~TCarregaLista()
{
    Abandona();
    // A load of this object still queued or being read reaches it no more.
    for (auto& l : leituras_) l->espera();
}

void TCarregaLista::Abandona()
{
    if (atual_) atual_->abandonada = true;
    atual_.reset();
    pronta_.reset();
}

void TCarregaLista::Inicia(const std::string& url)
{
    Abandona();
    const char* junta = url.find('?') == std::string::npos ? "?" : "&";
    const TRespostaRest r =
        EnviaRequisicao("GET", url + junta + "Limite=" + std::to_string(PrimeiraPagina), "", RestUsuario, RestSenha);
    ExigeResposta(r);   // the server out of reach is said as such
    pd::Dataset& t = *tabela_;
    t.close();
    t.clearFields();
    t.disableControls();
    try {
        LePrimeiraPagina(t, r.corpo);
    } catch (...) {
        t.enableControls();
        throw;
    }
    t.enableControls();
    PosicionaPrimeiraPagina(t);
    // More rows than asked for: a list that knows no first page answered whole.
    const int linhas = t.recordCount();
    if (linhas != PrimeiraPagina) return;   // the whole list is there

    std::erase_if(leituras_, [](const std::shared_ptr<Leitura>& l) { return l->terminou(); });
    auto leitura = std::make_shared<Leitura>();
    atual_ = leitura;
    leituras_.push_back(leitura);
    const std::string usuario = RestUsuario, senha = RestSenha, nome = t.name();
    TLeitorListas::Tarefa tarefa;
    tarefa.abandonada = [leitura] { return leitura->abandonada.load(); };
    tarefa.conclui = [leitura] { leitura->conclui(); };
    tarefa.le = [this, leitura, url, usuario, senha, nome] {
        auto lista = std::make_shared<pd::Dataset>(nome);
        std::string erro;
        try {
            TRespostaRest resposta = EnviaRequisicao("GET", url, "", usuario, senha, 120000);
            ExigeResposta(resposta);
            if (leitura->abandonada) return;
            pd::fromJson(*lista, resposta.corpo);
            // The answer's text goes before the rows are put in place.
            std::string().swap(resposta.corpo);
            DescartaLinhaVazia(*lista);
        } catch (const std::exception& e) {
            erro = e.what();
        }
        // What the reading took and gave back goes back to the system.
        ::malloc_trim(0);
        if (leitura->abandonada) return;
        // Posted before the load counts as done (Conclui delivers it).
        QMetaObject::invokeMethod(
            this,
            [this, leitura, lista, erro] {
                if (leitura->abandonada || leitura != atual_) return;
                atual_.reset();
                if (!erro.empty()) {
                    Q_EMIT falhou(QString::fromStdString(erro));
                    return;
                }
                pronta_ = lista;
                Q_EMIT listaPronta();
            },
            Qt::QueuedConnection);
    };
    TLeitorListas::Instancia().Envia(std::move(tarefa));
}

void TCarregaLista::LePrimeiraPagina(pd::Dataset& t, const std::string& corpo) { pd::fromJson(t, corpo); }

void TCarregaLista::PosicionaPrimeiraPagina(pd::Dataset& t)
{
    DescartaLinhaVazia(t);
    if (!t.isEmpty()) t.last();
}

bool TCarregaLista::Conclui()
{
    if (atual_) {
        atual_->espera();
        // The worker's answer was posted to this object before it ended.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    return pronta_ != nullptr;
}

bool TCarregaLista::Aplica()
{
    if (!pronta_) return false;
    std::shared_ptr<pd::Dataset> lista = std::move(pronta_);
    pd::Dataset& t = *tabela_;
    const std::optional<pd::Value> atual = ChaveAtual(t, chave_);
    t = std::move(*lista);
    lista.reset();
    ::malloc_trim(0);
    if (!t.active() || t.isEmpty()) return true;
    if (!atual || !t.findField(chave_) || !t.locate({chave_}, {*atual})) t.last();
    return true;
}

} // namespace trandor::client
