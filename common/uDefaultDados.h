// Built-in tables shared by the server and the client: the default rows of
// the enumeration table ITEMSCOMBO (the server seeds and tops up the table
// from them; the client checks captions against them), the CT-e authority's
// answer codes with the program's status letters, the national holidays,
// the natures of value of the accounting lines, and the conversions between
// stored texts and the bank-slip kinds and remittance layouts.
#pragma once
#include "common/DateTime.h"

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

// One CT-e answer code: the program's status letter ("A", "C", "I", "N" or
// empty), the code (cStat) and its text.
struct TCTeStatusPadrao {
    const char* Letra;
    const char* Codigo;
    const char* Texto;
};

// Bank kinds of the bank-slip component (registered-billing rows store them
// by name) and its remittance layouts.
enum class TFiscTipoCobranca {
    cobNenhum,
    cobBancoCECRED,
    cobBancoDoBrasil,
    cobBancoDoNordeste,
    cobBancoMercantil,
    cobSantander,
    cobCaixaEconomica,
    cobCaixaSicob,
    cobBradesco,
    cobItau,
    cobSicred,
    cobBancoob,
    cobBanrisul,
    cobBanestes,
    cobHSBC,
    cobBRB,
    cobBicBanco,
    cobBradescoSICOOB,
    cobBancoSafra,
    cobSafraBradesco,
};
enum class TFiscLayoutRemessa { c240, c400 };

class TDefaultDados {
public:
    TDefaultDados() = default;

    // The 333 default rows in their fixed order (row 1 is the empty entry;
    // the last, the denied number of "CTe_Status", came after the others).
    static std::span<const TItemComboPadrao> ItemsCombo();
    static constexpr std::size_t QtdItemsCombo = 333;

    // True when the default table has a row of that category with that caption.
    static bool fItemsCombo_PertenceAoNomeCampo(std::string_view caption, std::string_view nomeCampo);

    // Natures of value of the accounting lines (captions of "MovContab_NatValor").
    static bool fNatValorIsProvisao(std::string_view natureza);
    static bool fNatValorIsBaixa(std::string_view natureza);
    // A filter over a column of natures: "(COL = 'Valor bruto') OR (...)",
    // the provision natures then the settlement natures, as the flags ask.
    static std::string fNatValorFiltroSQL(std::string_view nomeCampo, std::string_view operador, bool provisao,
                                          bool baixa);

    // CT-e answer codes (464 rows in the authority's order).
    static std::span<const TCTeStatusPadrao> CTeStatus();
    // 1-based row of the code; -1 when the table does not have it.
    static int aCTeStatus_Index_CodStatus(std::string_view codStatus);
    // Status letter of the code; "N" (not issued) for a code the table does not have.
    static std::string aCTeStatus_CSefazToCQuorvel(std::string_view codStatus);
    static std::string aCTeStatus_CSefazToCQuorvel(int codStatus);
    // Caption of that letter ("Emitido" for 100).
    static std::string aCTeStatus_CSefazToSQuorvel(std::string_view codStatus);

    // Stored bank-kind names and remittance layouts.
    static TFiscTipoCobranca fStringToTFiscTipoCobranca(std::string_view texto);
    static std::string fTFiscTipoCobrancaToString(TFiscTipoCobranca tipo);
    static TFiscLayoutRemessa fStringToTFiscLayoutRemessa(std::string_view texto);
    static std::string fTFiscLayoutRemessaToString(TFiscLayoutRemessa layout);

    // National holidays: the fixed days and the movable ones of the year.
    // A date-time with a time of day is never a holiday.
    static bool fFeriado(const DateTime& data);
    static bool fFeriado(const Date& data) { return fFeriado(DateTime{data, {}}); }
    // The movable days of the date's year (Easter after Gauss, years 1582
    // to 2299; outside them the nearest row of constants is used).
    static void FeriadosCalc(const Date& data, Date& segundaCarnaval, Date& tercaCarnaval, Date& corpusChristi,
                             Date& sextaSanta);
};

} // namespace trandor
