/*
 * Finds municipalities in the static table kMunicipios, by code with a binary search or by name
 * within one state. The constructor computes the comparison form of each name once into chaves_,
 * where entry i belongs to table row i, and BuscarPorNome relies on that pairing. Instancia shares
 * one const object, so this work is done once for its users.
 */
#include "fiscal/core/FiscIBGE.h"

#include <algorithm>

#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlConversao.h"

namespace fisc {

namespace {

TCidadeIBGE montar(const TMunicipioIBGE& m)
{
    TCidadeIBGE c;
    c.CodMunicipio = m.Codigo;
    c.Municipio = m.Nome;
    // The first two of the seven digits are the state: 3550308 / 100000 = 35.
    c.CodUF = m.Codigo / 100000;
    c.UF = CUFtoUF(c.CodUF);
    return c;
}

// The comparison form of a name: no accents, upper case, single blanks.
std::string chaveNome(std::string_view nome)
{
    std::string t = UpperAscii(Trim(TiraAcentos(nome)));
    std::string r;
    for (char c : t)
        if (!(c == ' ' && !r.empty() && r.back() == ' ')) r += c;
    return r;
}

} // namespace

TFiscIBGE::TFiscIBGE()
{
    chaves_.reserve(dados_ibge::kQuantidadeMunicipios);
    for (std::size_t i = 0; i < dados_ibge::kQuantidadeMunicipios; ++i)
        chaves_.push_back(chaveNome(dados_ibge::kMunicipios[i].Nome));
}

const TFiscIBGE& TFiscIBGE::Instancia()
{
    // Created on the first call; C++ guarantees a single initialization even when threads arrive
    // together.
    static const TFiscIBGE instancia;
    return instancia;
}

std::optional<TCidadeIBGE> TFiscIBGE::BuscarPorCodigo(int codigo) const
{
    const TMunicipioIBGE* ini = dados_ibge::kMunicipios;
    const TMunicipioIBGE* fim = ini + dados_ibge::kQuantidadeMunicipios;
    // Needs the table in ascending order of Codigo. An absent code lands on the next higher one or
    // on the end, hence the equality test below.
    auto it = std::lower_bound(ini, fim, codigo,
                               [](const TMunicipioIBGE& m, int c) { return m.Codigo < c; });
    if (it == fim || it->Codigo != codigo) return std::nullopt;
    return montar(*it);
}

std::vector<TCidadeIBGE> TFiscIBGE::BuscarPorNome(std::string_view cidade, std::string_view uf,
                                                  bool exata) const
{
    std::string procurado = chaveNome(cidade);
    if (procurado.empty()) throw EFiscException("Cidade não informada");
    std::string sigla = UpperAscii(Trim(uf));
    int codUF = UFtoCUF(sigla);
    if (codUF == 0) throw EFiscException("UF inválida: " + sigla);

    // Exact matches are returned before names that merely contain the text, each group in table
    // order. No match gives an empty list, not an exception.
    std::vector<TCidadeIBGE> exatas, contem;
    for (std::size_t i = 0; i < dados_ibge::kQuantidadeMunicipios; ++i) {
        const auto& m = dados_ibge::kMunicipios[i];
        if (m.Codigo / 100000 != codUF) continue;
        const std::string& nome = chaves_[i];
        if (nome == procurado) exatas.push_back(montar(m));
        else if (!exata && nome.find(procurado) != std::string::npos) contem.push_back(montar(m));
    }
    exatas.insert(exatas.end(), contem.begin(), contem.end());
    return exatas;
}

} // namespace fisc
