// The fifteen special-function names of the function table: which routine each position calls,
// with which second input (P for BETA, Q for SN, CN and DN), and how failures become codes.
#include "specialnames.h"

#include "fktint.h"
#include "sonderfunktionen.h"
#include "specialfunctions.h"

#include <cstdint>

namespace {

// Positions of the names in FunctionNames.
enum SpecialPosition : int {
    PositionSI = 21,
    PositionGAMMA = 127,
    PositionCI = 146,
    PositionEI = 149,
    PositionBETA = 152,
    PositionBESSJ0 = 157,
    PositionBESSJ1 = 164,
    PositionGAMMALN = 241,
    PositionSN = 302,
    PositionCN = 305,
    PositionDN = 308,
    PositionEULERPHI = 311,
    PositionAI = 320,
    PositionBI = 323,
    PositionDIGAMMA = 340,
};

// Codes of SpecialFunctionByCode that have formula names.
constexpr std::uint8_t CodeLnGamma = 2;
constexpr std::uint8_t CodeBesselJ0 = 4;
constexpr std::uint8_t CodeBesselJ1 = 5;
constexpr std::uint8_t CodeDigamma = 16;

// GAMMALN, DIGAMMA, BESSJ0, BESSJ1: the dispatcher clears FormulaError; a failure sets 4.
double ByCode(std::uint8_t code, double x)
{
    bool failed = false;
    const double result = SpecialFunctionByCode(code, failed, 0, x);
    if (failed)
        FormulaError = 4;
    return result;
}

// Gamma(x) Gamma(P) / Gamma(x + P); 0 and code 4 when Gamma(x + P) is 0.
double Beta(double x)
{
    const double g = GammaFunction(Extended(x) + ParamP);
    if (g == 0) {
        FormulaError = 4;
        return 0.0;
    }
    const double gammaX = GammaFunction(x);
    const double gammaP = GammaFunction(ParamP);
    return Extended(gammaX) * gammaP / g;
}

// sn, cn and dn of x with modulus Q; one call gives all three.
struct Jacobi {
    double sn;
    double cn;
    double dn;
};

Jacobi JacobiWithModulusQ(double x)
{
    Jacobi values{};
    JacobiElliptic(x, 1 - Extended(ParamQ) * ParamQ, values.sn, values.cn, values.dn);
    return values;
}

struct Airy {
    double ai;
    double bi;
};

Airy AiryOf(double x)
{
    Airy values{};
    AiryFunctions(x, values.ai, values.bi);
    return values;
}

} // namespace

double SpecialFunctionName(int position, double x)
{
    switch (position) {
    case PositionSI:
        return SineIntegral(x);
    case PositionGAMMA:
        return GammaFunction(x);
    case PositionCI:
        return CosineIntegral(x);
    case PositionEI:
        return ExponentialIntegral(x);
    case PositionBETA:
        return Beta(x);
    case PositionBESSJ0:
        return ByCode(CodeBesselJ0, x);
    case PositionBESSJ1:
        return ByCode(CodeBesselJ1, x);
    case PositionGAMMALN:
        return ByCode(CodeLnGamma, x);
    case PositionSN:
        return JacobiWithModulusQ(x).sn;
    case PositionCN:
        return JacobiWithModulusQ(x).cn;
    case PositionDN:
        return JacobiWithModulusQ(x).dn;
    case PositionEULERPHI:
        return EulerPhi(x);
    case PositionAI:
        return AiryOf(x).ai;
    case PositionBI:
        return AiryOf(x).bi;
    case PositionDIGAMMA:
        return ByCode(CodeDigamma, x);
    default:
        return 0.0;
    }
}
