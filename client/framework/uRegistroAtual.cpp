#include "client/framework/uRegistroAtual.h"

#include "client/framework/uGridDBView.h"

#include <QPointer>

#include <map>
#include <vector>

namespace trandor::client {

namespace pd = platform::dataset;

namespace {

// The keepers by dataset (the UI thread's). Two lists may show one dataset
// (a register's list and the picker opened over it): the last one opened
// keeps it, and the one under it again once the last one closes.
std::map<const pd::Dataset*, std::vector<TRegistroAtual*>>& guardas()
{
    static std::map<const pd::Dataset*, std::vector<TRegistroAtual*>> m;
    return m;
}

} // namespace

TRegistroAtual::TRegistroAtual(pd::Dataset* ds, std::function<std::string()> campoChave, QObject* dono)
    : QObject(dono), ds_(ds), campoChave_(std::move(campoChave))
{
    guardas()[ds_].push_back(this);
    // A reload (the rows replaced: a Layout change) moves nothing kept: the
    // row last moved to stays the one to go back to. Moves of the cursor,
    // the clerk's or the program's, are the record.
    Religa();
}

void TRegistroAtual::Religa()
{
    if (assinatura_ >= 0) ds_->unsubscribe(assinatura_);
    assinatura_ = ds_->subscribe([this](pd::Dataset::Change c) {
        if (c == pd::Dataset::Change::Cursor) anota();
    });
    anota();
}

TRegistroAtual::~TRegistroAtual()
{
    if (ds_) ds_->unsubscribe(assinatura_);
    auto& g = guardas();
    if (auto it = g.find(ds_); it != g.end()) {
        std::erase(it->second, this);
        if (it->second.empty()) g.erase(it);
    }
}

TRegistroAtual* TRegistroAtual::Do(const pd::Dataset* ds)
{
    auto& g = guardas();
    auto it = g.find(ds);
    return it == g.end() || it->second.empty() ? nullptr : it->second.back();
}

std::string TRegistroAtual::campo() const
{
    std::string c = campoChave_ ? campoChave_() : std::string();
    if ((c.empty() || ds_->fieldIndex(c) < 0) && ds_->fieldCount() > 0) c = ds_->fieldDefs().front().name;
    return c;
}

void TRegistroAtual::anota()
{
    if (!ds_->active() || ds_->isEmpty() || ds_->state() != pd::State::Browse) return;
    const std::string c = campo();
    auto* f = c.empty() ? nullptr : ds_->findField(c);
    if (!f || f->isNull()) return;
    chave_ = f->value();
}

bool TRegistroAtual::Volta()
{
    if (!chave_ || !ds_->active() || ds_->isEmpty() || ds_->state() != pd::State::Browse) return false;
    const std::string c = campo();
    if (c.empty() || ds_->fieldIndex(c) < 0) return false;
    try {
        return ds_->locate({c}, {*chave_});
    } catch (const pd::DatasetError&) {
        return false;   // a key of another kind than the reloaded column's
    }
}

TRegistroAtual* GuardaRegistroDaGrade(TGridDBView* grade, pd::Dataset* ds, QObject* dono, TRegistroAtual* atual)
{
    if (atual && atual->Dataset() == ds) {
        atual->Religa();
        return atual;
    }
    delete atual;
    if (!ds) return nullptr;
    QPointer<TGridDBView> g(grade);
    return new TRegistroAtual(ds, [g]() -> std::string {
        auto* m = g ? g->modelo() : nullptr;
        return m && m->columnCount() > 0 ? m->campoDaColuna(0) : std::string();
    }, dono);
}

void PosicionaAposCarga(pd::Dataset& t, bool naUltima)
{
    if (!t.active() || t.isEmpty()) return;
    if (auto* g = TRegistroAtual::Do(&t); g && g->Volta()) return;
    if (naUltima) t.last();
}

} // namespace trandor::client
