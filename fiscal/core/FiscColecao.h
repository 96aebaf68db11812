// The owning list of the answers' repeated groups: items are made by the
// list (New) or handed to it (Add), keep their address for the list's whole
// life and are freed with it.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace fisc {

template <class T>
class TFiscColecao {
public:
    T* New() {
        itens_.push_back(std::make_unique<T>());
        return itens_.back().get();
    }
    T* Add(std::unique_ptr<T> item) {
        itens_.push_back(std::move(item));
        return itens_.back().get();
    }
    int Count() const { return static_cast<int>(itens_.size()); }
    T* Items(int i) const { return itens_.at(static_cast<std::size_t>(i)).get(); }
    void Clear() { itens_.clear(); }
    void Assign(const TFiscColecao& de) {
        Clear();
        for (const auto& i : de.itens_)
            itens_.push_back(std::make_unique<T>(*i));
    }

private:
    std::vector<std::unique_ptr<T>> itens_;
};

} // namespace fisc
