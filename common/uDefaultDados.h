// Built-in tables shared by the server and the client: the default rows of
// the enumeration table ITEMSCOMBO (the server seeds and tops up the table
// from them; the client checks captions against them) and the small
// converters over the built-in lists.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace trandor {

// One default row of ITEMSCOMBO, columns in table order.
struct TItemComboPadrao {
    const char* NomeCampo;   // category
    const char* Caption;     // item text (the key the system looks items up by)
    const char* CteLegenda;  // code carried by documents and files
    const char* Descricao;
    const char* Ativo;       // "S" or "N"
};

class TDefaultDados {
public:
    TDefaultDados() = default;

    // The 332 default rows in their fixed order (row 1 is the empty entry).
    static std::span<const TItemComboPadrao> ItemsCombo();
    static constexpr std::size_t QtdItemsCombo = 332;

    // True when the default table has a row of that category with that caption.
    static bool fItemsCombo_PertenceAoNomeCampo(std::string_view caption, std::string_view nomeCampo);

    // Natures of value of the accounting lines (captions of "MovContab_NatValor").
    static bool fNatValorIsProvisao(std::string_view natureza);
    static bool fNatValorIsBaixa(std::string_view natureza);
};

} // namespace trandor
