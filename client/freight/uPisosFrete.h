// The national minimum-freight tables: for each of four transport categories,
// twelve load types and seven axle classes, a displacement coefficient in R$
// per km and a loading and unloading charge in R$. A cell of zero is a
// combination the tables do not price.
#pragma once
#include <string_view>

#include "common/Currency.h"

namespace trandor::client {

struct TPisoFreteCelula {
    Currency CoeficienteDeslocamento;  // R$ per km
    Currency CoeficienteCargaDescarga; // R$
};

class TPisosFrete {
public:
    static constexpr int QtdCategorias = 4, QtdLinhas = 12, QtdColunas = 7;

    // 0..3 for categories A..D by the exact caption of the category item; -1 for any other.
    static int Categoria(std::string_view caption);
    // 1..12 by the caption of the load type ("05 - Carga Geral"); 0 for any other.
    static int Linha(std::string_view caption);
    // 0..6 by the caption of the axle class ("2" … "7", "9"); -1 for any other.
    static int Coluna(std::string_view caption);

    // The cell; zeros outside the tables.
    static TPisoFreteCelula Celula(int categoria, int linha, int coluna);

    // Floor = km × coefficient + charge, kept with four decimals (not rounded
    // to cents). A caption outside the tables gives 0, as an unpriced cell.
    static Currency Piso(std::string_view categoria, std::string_view tipoCarga, std::string_view eixos, Currency km);
};

} // namespace trandor::client
