#include "client/registers/uCarregaLista.h"

#include <QCoreApplication>
#include <QThread>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>

#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

namespace pd = platform::dataset;

struct TCarregaLista::Leitura {
    std::atomic<bool> abandonada{false};
};

namespace {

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
    for (QThread* t : leitores_) {
        t->disconnect(this);
        t->wait();
        delete t;
    }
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

    auto leitura = std::make_shared<Leitura>();
    atual_ = leitura;
    const std::string usuario = RestUsuario, senha = RestSenha, nome = t.name();
    QThread* leitor = QThread::create([this, leitura, url, usuario, senha, nome] {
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
    });
    connect(leitor, &QThread::finished, this, [this, leitor] {
        std::erase(leitores_, leitor);
        leitor->deleteLater();
    });
    leitores_.push_back(leitor);
    leitor->start();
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
        for (QThread* t : std::vector<QThread*>(leitores_)) t->wait();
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
