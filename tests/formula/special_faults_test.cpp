// Floating-point faults of the special functions. The interpreter turns the invalid-operation,
// division-by-zero and overflow flags into ArithmeticFault, so ordinary arguments must raise
// none of them, an unguarded domain must raise the one fault that ends the evaluation there,
// and huge arguments must end quickly and quietly where the routines bound their work.
#include "formula/fktint.h"
#include "formula/sonderfunktionen.h"
#include "formula/specialfunctions.h"
#include "formula/specialnames.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <functional>

namespace {

// FE_UNDERFLOW and FE_INEXACT are left out, so a result that underflows to zero, such as Gamma far
// left, counts as quiet.
constexpr int TrappedFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

int FaultsRaisedBy(const std::function<void()>& call)
{
    // All flags are cleared first so that only those raised by this call are seen. The result is
    // the bitmask of trapped flags, where 0 means none.
    std::feclearexcept(FE_ALL_EXCEPT);
    call();
    return std::fetestexcept(TrappedFaults);
}

// The fifteen FunctionNames positions that SpecialFunctionName serves, from 21 (SI) to 340
// (DIGAMMA).
constexpr int SpecialPositions[] = {21, 127, 146, 149, 152, 157, 164, 241, 302, 305, 308, 311, 320, 323, 340};

TEST(SpecialFunctionFaults, OrdinaryArgumentsOfTheNamesRaiseNone)
{
    // P stays fixed for BETA, while Q is swept for SN, CN and DN. The sweep includes Q = 1, the
    // hyperbolic limit, and Q = 2, where 1 - Q² is negative.
    for (const double q : {0.0, 0.5, 1.0, 2.0}) {
        ParamP = 1.5;
        ParamQ = q;
        for (const int position : SpecialPositions) {
            // The sweep includes negative arguments outside several domains. There the routines
            // must report a code or return a value, never raise a trapped flag.
            for (double x = -60; x <= 60; x += 0.37) {
                EXPECT_EQ(FaultsRaisedBy([&] { SpecialFunctionName(position, x); }), 0)
                    << position << " " << x << " " << q;
            }
        }
    }
}

TEST(SpecialFunctionFaults, PositiveArgumentsOfTheCodesRaiseNone)
{
    // The sweep runs over codes 1 to 16 with order 3, and x starts at 0.05 because negative
    // arguments of Y and K raise FE_INVALID, as the next test shows.
    for (std::uint8_t code = 1; code <= 16; ++code) {
        for (double x = 0.05; x <= 60; x += 0.41) {
            bool failed = false;
            // The int(code) cast prints the uint8_t as a number rather than as a character.
            EXPECT_EQ(FaultsRaisedBy([&] { SpecialFunctionByCode(code, failed, 3, x); }), 0) << int(code) << " " << x;
        }
    }
}

// The expected fault is an exact bitmask, so equality means that flag alone was raised and none of
// the other trapped flags.
struct FaultCase {
    const char* behaviour;
    std::function<void()> call;
    int fault;
};

TEST(SpecialFunctionFaults, UnguardedDomainsRaiseTheirFaultAlone)
{
    // The failure flag is shared and never checked here; only the floating-point flags matter.
    bool failed = false;
    const FaultCase cases[] = {
        {"Y0 of a negative argument: logarithm", [&] { BesselY0(-1, failed); }, FE_INVALID},
        {"Y1 of a negative argument", [&] { BesselY1(-1, failed); }, FE_INVALID},
        {"K0 of a negative argument", [&] { BesselK0(-1, failed); }, FE_INVALID},
        {"K1 of a negative argument", [&] { BesselK1(-1, failed); }, FE_INVALID},
        {"Yn of a negative argument", [&] { BesselYn(2, -1, failed); }, FE_INVALID},
        {"Kn of a negative argument", [&] { BesselKn(2, -1, failed); }, FE_INVALID},
        {"In of a negative order: square root", [&] { BesselIn(-3, 1, failed); }, FE_INVALID},
        {"Gamma of a tiny argument: 1/x", [] { GammaFunction(1e-310); }, FE_OVERFLOW},
        {"I0 beyond the double range", [] { BesselI0(800); }, FE_OVERFLOW},
        {"I1 beyond the double range", [] { BesselI1(-800); }, FE_OVERFLOW},
        {"Jn with a huge 2/x stops at the overflow", [&] { BesselJn(2, 1e-300, failed); }, FE_OVERFLOW},
        {"Yn upward recurrence stops at the overflow", [&] { BesselYn(1000, 0.01, failed); }, FE_OVERFLOW},
        {"Kn upward recurrence stops at the overflow", [&] { BesselKn(1000, 0.01, failed); }, FE_OVERFLOW},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaultsRaisedBy(c.call), c.fault) << c.behaviour;
}

// Each call must return without a trapped flag. Work that grew with the argument, such as counting
// up to 1e300 or stepping that far, would stall the test instead of finishing.
TEST(SpecialFunctionFaults, HugeArgumentsEndQuicklyAndQuietly)
{
    bool failed = false;
    const FaultCase cases[] = {
        {"Gamma steps up until the product underflows", [] { GammaFunction(-4e15 - 0.5); }, 0},
        {"totient rejects before counting", [] { EulerPhi(1e300); }, 0},
        {"order-n Bessel orders are bounded", [&] { SpecialFunctionByCode(8, failed, 1e300, 1); }, 0},
        {"negative orders too", [&] { SpecialFunctionByCode(14, failed, -1e300, 1); }, 0},
        {"digamma far left", [&] { Digamma(-1e300, failed); }, 0},
        {"J0 far right", [] { BesselJ0(1e300); }, 0},
        {"sine integral outside its domain", [] { SineIntegral(1e300); }, 0},
        {"Jacobi far right",
         [] {
             // The outputs are left uninitialized because only the raised flags are examined.
             double sn, cn, dn;
             JacobiElliptic(1e300, 0.5, sn, cn, dn);
         },
         0},
        {"Jacobi's hyperbolic limit far out, where cosh leaves the range",
         [] {
             double sn, cn, dn;
             JacobiElliptic(-1e300, 0, sn, cn, dn);
         },
         0},
        {"Airy far left, where zeta leaves the double range",
         [] {
             double ai, bi;
             AiryFunctions(-1e300, ai, bi);
         },
         0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaultsRaisedBy(c.call), c.fault) << c.behaviour;
}

} // namespace
