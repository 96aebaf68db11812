// What a large request costs the listener's memory budget, as the server
// classes know it: an import that reads its upload once takes about twice
// the upload, not the listener's general weight. A class registers its
// function from a static initialiser; the listener's charge asks each in
// turn, and a request none of them knows (every one answers 0) is charged
// the listener's weight.
#pragma once
#include <cstddef>
#include <functional>
#include <string_view>

namespace trandor::server {

// Bytes of budget a request of that verb, raw path and size takes; 0 when
// the function does not know the request.
using FuncaoCustoRequisicao =
    std::function<std::size_t(std::string_view verbo, std::string_view caminho, std::size_t tamanho)>;

void RegistraCustoRequisicao(FuncaoCustoRequisicao f);
std::size_t CustoRequisicao(std::string_view verbo, std::string_view caminho, std::size_t tamanho);

} // namespace trandor::server
