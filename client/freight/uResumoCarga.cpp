/*
 * Turns dimensions into cubage and sums load lines, once for weight and once for m³, against a
 * capacity cut by its break margin; it keeps no state.
 */
#include "client/freight/uResumoCarga.h"

#include "client/freight/uCalculoOrcamento.h"

namespace trandor::client {

TCubagem CalculaCubagem(Currency comprimento, Currency largura, Currency altura)
{
    // centimetres to metres: one division by 100 per dimension
    return {ArredondaCalculo({comprimento, largura, altura}, 1, 1000000),
            ArredondaCalculo({comprimento, largura, altura}, 300, 1000000)};
}

namespace {

TMedidaCarga Medida(Currency capacidade, Currency margem, Currency carregado)
{
    TMedidaCarga m;
    // A capacity of 1000 with a 10 % margin leaves 900: a load of 950 then gives a balance of 50
    // and does not fit, while exactly 900 still does.
    m.Capacidade = capacidade - ProdutoDecimal({margem, capacidade}, 1, 100);
    m.Carregado = carregado;
    const Currency d = m.Carregado - m.Capacidade;
    // The sign is dropped here, so Cabe alone tells room from excess.
    m.Saldo = d < Currency() ? -d : d;
    m.Cabe = m.Capacidade >= m.Carregado;
    return m;
}

} // namespace

TResumoCarga ResumoCarga(const std::vector<TLinhaCarga>& linhas, const TCapacidadeVeiculo& veiculo)
{
    Currency peso, m3, volumes;
    for (const auto& l : linhas) {
        peso = peso + l.PESO;
        m3 = m3 + l.MT_CUBICOS;
        volumes = volumes + l.VOLUMES;
    }
    TResumoCarga r;
    r.Peso = Medida(veiculo.CAPAC_KG, veiculo.CAPAC_KG_MARGEM, peso);
    r.M3 = Medida(veiculo.CAPAC_M3, veiculo.CAPAC_M3_MARGEM, m3);
    r.Volumes = volumes;
    return r;
}

} // namespace trandor::client
