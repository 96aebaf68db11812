// Client-wide types: list-building class procedures and the status captions.
#include "common/uQuorvelTipos.h"

namespace trandor {

namespace {

// Each item is held by its own unique_ptr, so the returned pointer stays valid when the vector
// grows and moves its elements. The list keeps ownership: the pointer dies when the item is erased
// or the list is cleared, and the caller must not delete it.
template <typename T>
T* append(std::vector<std::unique_ptr<T>>& lista)
{
    lista.push_back(std::make_unique<T>());
    return lista.back().get();
}

} // namespace

TInfDocNFe* TInfDocNFe::AdicionaNovaLinha(std::vector<std::unique_ptr<TInfDocNFe>>& lista)
{
    return append(lista);
}

TInfDocOutros* TInfDocOutros::AdicionaNovaLinha(std::vector<std::unique_ptr<TInfDocOutros>>& lista)
{
    return append(lista);
}

TDadosEndereco* TDadosEndereco::AdicionaNovaLinha(std::vector<std::unique_ptr<TDadosEndereco>>& lista)
{
    return append(lista);
}

std::string StatusNumeracaoCaption(std::string_view Letra)
{
    static const struct { const char* letra; const char* caption; } kStatus[] = {
        {"U", "Em Uso"},   {"D", "Disponível"}, {"A", "Emitido"},     {"S", "Emitido em Modo Simulação"},
        {"C", "Cancelado"}, {"E", "Encerrado"}, {"I", "Inutilizado"}, {"N", "Não Emitido"},
        {"G", "Denegado"},
    };
    // The letter is compared untrimmed, unlike in DocumentoAlteravel, so "U " finds no row here.
    for (const auto& s : kStatus)
        if (Letra == s.letra) return s.caption;
    return {};
}

} // namespace trandor
