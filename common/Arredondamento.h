// Decimal rounding component that the client's base data module carries:
// ties go to the even neighbour for positive values and toward zero for
// negative ones, after removing the binary noise of the scaled value.
#pragma once

namespace trandor {

class TArredondamento {
public:
    // Value rounded to `Decimals` decimal places (0 to 18).
    long double Arrendondamento(long double Value, int Decimals) const;
};

} // namespace trandor
