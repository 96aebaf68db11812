// TRetomaEdicao: keeps a document's rows open for another try when its save
// does not go through. Made before a save posts the rows it sends, it notes
// which of the given tables were being edited; unless told that the save
// went through (`Descarta`), it puts them back into edit when it ends, so
// the screen stays on what the user typed and "Gravar" can be pressed again.
#pragma once
#include <memory>
#include <vector>

#include "platform/dataset/Dataset.h"

namespace trandor::client {

class TRetomaEdicao {
public:
    explicit TRetomaEdicao(std::vector<std::shared_ptr<platform::dataset::Dataset>> tabelas)
    {
        for (auto& t : tabelas)
            if (t && t->active() && t->state() != platform::dataset::State::Browse)
                abertas_.push_back(std::move(t));
    }
    ~TRetomaEdicao()
    {
        for (auto& t : abertas_) {
            try {
                if (t->active() && t->state() == platform::dataset::State::Browse && !t->isEmpty())
                    t->edit();
            } catch (...) {
            }
        }
    }
    TRetomaEdicao(const TRetomaEdicao&) = delete;
    TRetomaEdicao& operator=(const TRetomaEdicao&) = delete;

    // The save went through: the rows stay as the save left them.
    void Descarta() { abertas_.clear(); }

private:
    std::vector<std::shared_ptr<platform::dataset::Dataset>> abertas_;
};

} // namespace trandor::client
