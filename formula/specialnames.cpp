// The fifteen special-function names of the function table: which routine each position calls,
// with which second input (P for BETA, Q for SN, CN and DN), and how failures become codes.
#include "formula/specialnames.h"

#include "formula/fktint.h"
#include "formula/functiontable.h"
#include "formula/sonderfunktionen.h"
#include "formula/specialfunctions.h"

namespace {

// GAMMALN, DIGAMMA, BESSJ0, BESSJ1: the dispatcher clears FormulaError; a failure sets 4.
double ByCode(SpecialCode code, double x)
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
    const double g = GammaFunction(ToDouble(Extended(x) + ParamP));
    if (g == 0) {
        FormulaError = 4;
        return 0.0;
    }
    const double gammaX = GammaFunction(x);
    const double gammaP = GammaFunction(ParamP);
    return ToDouble(Extended(gammaX) * gammaP / g);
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
    JacobiElliptic(x, ToDouble(1 - Extended(ParamQ) * ParamQ), values.sn, values.cn, values.dn);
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
    case NamePosition("SI"):
        return SineIntegral(x);
    case NamePosition("GAMMA"):
        return GammaFunction(x);
    case NamePosition("CI"):
        return CosineIntegral(x);
    case NamePosition("EI"):
        return ExponentialIntegral(x);
    case NamePosition("BETA"):
        return Beta(x);
    case NamePosition("BESSJ0"):
        return ByCode(CodeBesselJ0, x);
    case NamePosition("BESSJ1"):
        return ByCode(CodeBesselJ1, x);
    case NamePosition("GAMMALN"):
        return ByCode(CodeLnGamma, x);
    case NamePosition("SN"):
        return JacobiWithModulusQ(x).sn;
    case NamePosition("CN"):
        return JacobiWithModulusQ(x).cn;
    case NamePosition("DN"):
        return JacobiWithModulusQ(x).dn;
    case NamePosition("EULERPHI"):
        return EulerPhi(x);
    case NamePosition("AI"):
        return AiryOf(x).ai;
    case NamePosition("BI"):
        return AiryOf(x).bi;
    case NamePosition("DIGAMMA"):
        return ByCode(CodeDigamma, x);
    default:
        return 0.0;
    }
}
