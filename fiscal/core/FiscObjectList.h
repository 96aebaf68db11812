// The owning list under every repeated group of the document models (CT-e,
// MDF-e): items are created by the list (New/Add), keep their address for
// their whole life and are freed with the list, on Clear, on Delete, or when
// Items replaces them.
#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fisc {

template <class T>
class TFiscObjectList {
public:
    TFiscObjectList() = default;
    TFiscObjectList(const TFiscObjectList&) = delete;
    TFiscObjectList& operator=(const TFiscObjectList&) = delete;

    // Appends a new empty item (its own groups and lists already made) and returns it.
    T& New()
    {
        itens_.push_back(std::make_unique<T>());
        return *itens_.back();
    }
    T& Add() { return New(); }

    T& Items(std::size_t indice) { return *itens_.at(indice); }
    const T& Items(std::size_t indice) const { return *itens_.at(indice); }
    // Puts a new item in place of the one at indice, which is freed.
    void SetItems(std::size_t indice, std::unique_ptr<T> item)
    {
        if (!item) throw std::invalid_argument("item nulo");
        itens_.at(indice) = std::move(item);
    }
    T& operator[](std::size_t indice) { return Items(indice); }
    const T& operator[](std::size_t indice) const { return Items(indice); }

    int Count() const { return static_cast<int>(itens_.size()); }
    bool Vazia() const { return itens_.empty(); }
    void Clear() { itens_.clear(); }
    void Delete(std::size_t indice) { itens_.erase(itens_.begin() + static_cast<std::ptrdiff_t>(indice)); }

    // Range-for over the items themselves.
    class iterator {
    public:
        using It = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit iterator(It it) : it_(it) {}
        T& operator*() const { return **it_; }
        T* operator->() const { return it_->get(); }
        iterator& operator++() { ++it_; return *this; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }

    private:
        It it_;
    };
    iterator begin() const { return iterator(itens_.begin()); }
    iterator end() const { return iterator(itens_.end()); }

private:
    std::vector<std::unique_ptr<T>> itens_;
};

} // namespace fisc
