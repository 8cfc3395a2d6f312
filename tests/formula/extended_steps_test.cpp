// Single steps run in extended precision and are rounded to double when stored. Where rounding
// twice (to 64 bits, then to 53) differs from rounding once, the twice-rounded value is the result;
// where the step is exact in 64 bits, both are the same. The operands come through X and P.
#include "formula_case.h"

namespace {

struct Operands {
    const char* behaviour;
    const char* formula;
    double x;
    double p;
    double expected;
};

TEST(ExtendedSteps, ResultIsRoundedTwice)
{
    const Operands rows[] = {
        // Found by comparing both roundings; each lies a hair past a tie of the two nearest doubles.
        {"sum with a carry into a 65th bit", "X+P", 0x1.fff0587f3e3c4p+0, 0x1.71932a75e2801p-11, 0x1.000f4572467c4p+1},
        {"sum of exponents 20 apart", "X+P", 0x1.5e7eb3e279ecep+0, 0x1.0deab2b080033p-20, 0x1.5e7ec4c12517ep+0},
        {"difference", "X-P", 0x1.5e7eb3e279ecep+0, -0x1.0deab2b080033p-20, 0x1.5e7ec4c12517ep+0},
        {"mean", "X&P", 0x1.fff0587f3e3c4p+0, 0x1.71932a75e2801p-11, 0x1.000f4572467c4p+0},
        {"product", "X*P", 0x1.7a4b10a9c1b5ap+0, 0x1.c264eef1bd642p+0, 0x1.4cc68cd9f56b6p+1},
        {"product with the middle dot", "X\xB7P", 0x1.6721c466381dfp+0, 0x1.55f8f3481679ap+0, 0x1.dfbd389c9a3ap+0},
        {"exact sum", "X+P", 0x1.5e7eb3e279ecep+0, 0x1.8p-10, 0x1.5e7eb3e279ecep+0 + 0x1.8p-10},
        {"exact product", "X*P", 0x1.7a4b10a9c1b5ap+0, 3, 0x1.7a4b10a9c1b5ap+0 * 3},
    };
    for (const Operands& row : rows) {
        ParamP = row.p;
        EXPECT_EQ(EvalFormula(row.formula, row.x), row.expected) << row.behaviour;
        EXPECT_EQ(FormulaError, 0) << row.behaviour;
    }
}

} // namespace
