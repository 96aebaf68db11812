/*
 * Keeps a locked list of cost functions and answers with the first non-zero figure, in
 * registration order.
 */
#include "server/core/CustoRequisicao.h"

#include <mutex>
#include <vector>

namespace trandor::server {

namespace {

struct Registro {
    std::mutex trava;
    std::vector<FuncaoCustoRequisicao> funcoes;
};

Registro& registro()
{
    // Built on first use, so a static initialiser in another source file can register before this
    // file's own statics exist.
    static Registro r;
    return r;
}

} // namespace

void RegistraCustoRequisicao(FuncaoCustoRequisicao f)
{
    auto& r = registro();
    std::lock_guard lk(r.trava);
    r.funcoes.push_back(std::move(f));
}

std::size_t CustoRequisicao(std::string_view verbo, std::string_view caminho, std::size_t tamanho)
{
    auto& r = registro();
    std::lock_guard lk(r.trava);
    for (const auto& f : r.funcoes)
        if (const std::size_t custo = f(verbo, caminho, tamanho); custo > 0)
            return custo;
    return 0;
}

} // namespace trandor::server
