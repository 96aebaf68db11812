#include "common/Arredondamento.h"

#include <gtest/gtest.h>

using trandor::TArredondamento;

namespace {

TEST(Arredondamento, TiesAndNegatives)
{
    struct { long double value; int decimals; long double expected; } cases[] = {
        {1.005L, 2, 1.00L},    // 100.5: tie, 100 is even
        {1.015L, 2, 1.02L},    // 101.5: tie, 101 is odd
        {1.23456L, 2, 1.23L},
        {1.23496L, 2, 1.23L},  // fraction 0.496 is below a half, whatever it rounds to
        {1.23996L, 2, 1.24L},
        {-1.23496L, 2, -1.23L},
        {-1.23996L, 2, -1.24L},
        {0.4996L, 0, 0.0L},
        {0.5004L, 3, 0.500L},
        {-1.005L, 2, -1.00L},
        {-1.015L, 2, -1.01L},  // negative ties go toward zero
        {-1.016L, 2, -1.02L},
        {2.5L, 0, 3.0L},       // with no decimals the formatter's own rounding decides
        {-2.5L, 0, -3.0L},
        {0.0L, 2, 0.0L},
        {12.3456L, 3, 12.346L},
        {12.3455L, 3, 12.346L},  // 12345.5: tie, 12345 odd
        {12.3465L, 3, 12.346L},  // 12346.5: tie, 12346 even
        {100.0L, 4, 100.0L},
    };
    TArredondamento r;
    for (const auto& c : cases) {
        const long double got = r.Arrendondamento(c.value, c.decimals);
        EXPECT_NEAR(static_cast<double>(got), static_cast<double>(c.expected), 1e-12)
            << static_cast<double>(c.value) << " / " << c.decimals;
    }
}

TEST(Arredondamento, DoubleInputsWithRepresentationNoise)
{
    // Values as they come from double arithmetic: 1.005 is 1.00499999999999989… as a double.
    TArredondamento r;
    EXPECT_NEAR(static_cast<double>(r.Arrendondamento(static_cast<double>(1.005), 2)), 1.00, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.Arrendondamento(static_cast<double>(1.015), 2)), 1.02, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.Arrendondamento(0.1 + 0.2, 2)), 0.30, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.Arrendondamento(static_cast<double>(-1.015), 2)), -1.01, 1e-12);
}

} // namespace
