// Gamma family (Gamma, ln Gamma, beta by ln Gamma, digamma) and the numeric code dispatcher
// through which the interpreter reaches GAMMALN, DIGAMMA, BESSJ0 and BESSJ1.
#include "formula/fktint.h"
#include "formula/specialfunctions.h"
#include "numbers/pi.h"

#include <cmath>

namespace {

// Gamma(1 + t) on 0 <= t <= 1, Handbook of Mathematical Functions 6.1.36, b8 down to b0.
constexpr std::array<double, 9> GammaCoefficients = {
    0.035868343, -0.193527818, 0.482199394, -0.756704078, 0.918206857, -0.897056937, 0.988205891, -0.577191652, 1.0,
};

// Lanczos series with six terms, c1 to c6, and its factor sqrt(2 pi).
constexpr std::array<double, 6> LanczosCoefficients = {
    76.18009173, -86.50532033, 24.01409822, -1.231739516, 0.00120858003, -0.00000536382,
};
constexpr Extended LanczosFactor = 2.50662827465L;
constexpr double LnGammaMaxShifted = 25; // x + 4.5 above this fails: x <= 20.5

// Asymptotic series of digamma in 1/y^2: B(2k)/(2k), k = 8 down to 1.
constexpr std::array<Extended, 8> DigammaAsymptotic = {
    -3617.0L / 8160, 1.0L / 12, -691.0L / 32760, 1.0L / 132, -1.0L / 240, 1.0L / 252, -1.0L / 120, 1.0L / 12,
};
constexpr Extended EulerGamma = 0.57721566490153286061L;
constexpr double DigammaAtOne = -0.5772156649015329;
constexpr double DigammaNearPole = 1e-5; // closer than this to 0 or a negative integer
constexpr double DigammaAsymptoticStart = 20;

constexpr double ExpOfLnGammaLimit = 25; // CodeGammaByLnGamma: |ln Gamma| at or above this fails
constexpr double BetaExponentLimit = 50;

// The order of the order-n Bessel codes, rounded ties-to-even; false when it is out of range.
bool BesselOrder(double order, int& n)
{
    const double rounded = std::nearbyint(order);
    if (!(std::fabs(rounded) <= MaxBesselOrder))
        return false;
    n = static_cast<int>(rounded);
    return true;
}

// The six-term Lanczos series itself: ln Gamma(x) for x > 0, no meaning for x < 0.
double LanczosLnGamma(double x, bool& failed)
{
    double y = ToDouble(Extended(x) - 1);
    double tmp = ToDouble(Extended(y) + 5.5);
    if (tmp <= 0 || tmp > LnGammaMaxShifted) {
        failed = true;
        return 0.0;
    }
    tmp = ToDouble((Extended(y) + 0.5) * std::log(Extended(tmp)) - tmp);
    double series = 1.0;
    for (const double c : LanczosCoefficients) {
        y = ToDouble(Extended(y) + 1);
        if (y == 0) {
            failed = true;
            return 0.0;
        }
        series = ToDouble(series + c / Extended(y));
    }
    const double s = ToDouble(LanczosFactor * series);
    if (s <= 0) {
        failed = true;
        return 0.0;
    }
    return ToDouble(std::log(Extended(s)) + tmp);
}

// ln |Gamma(x)| = ln pi - ln |sin pi x| - ln Gamma(1 - x) for negative non-integers x; the
// sine takes the distance to the nearest integer, which is exact, so that it keeps its digits
// next to the poles.
double ReflectedLnGamma(double x, bool& failed)
{
    const double distance = x - std::nearbyint(x);
    const double lnSine = ToDouble(std::log(std::fabs(std::sin(Pi * Extended(distance)))));
    const double lnGammaOneMinusX = LanczosLnGamma(ToDouble(1 - Extended(x)), failed);
    return ToDouble(std::log(Pi) - Extended(lnSine) - lnGammaOneMinusX);
}

} // namespace

// Gamma(x) by the 6.1.36 polynomial after unit steps of Gamma(x + 1) = x Gamma(x) into [1, 2].
// Measured relative error 2.5e-7, for negative arguments too. Fails (FormulaError 4, result 0)
// at 0, -1, -2, ... and above 43. Negative arguments step upward once per unit of |x|; the product underflows to
// zero within a few hundred steps, after which only its sign can still change.
double GammaFunction(double x)
{
    if ((x <= 0 && x == std::trunc(x)) || x > 43) {
        FormulaError = 4;
        return 0.0;
    }
    double f = 1.0;
    // x > 2: at most 41 steps down.
    while (x > 2) {
        x = ToDouble(Extended(x) - 1);
        f = ToDouble(f * Extended(x));
    }
    // x < 1: steps up; every further division by a negative x flips the sign of zero.
    while (x < 1) {
        f = ToDouble(f / Extended(x));
        x = ToDouble(Extended(x) + 1);
        if (f == 0) {
            const bool flipsSign = x < 0 && std::fmod(std::ceil(-x), 2.0) == 1.0;
            return flipsSign ? -f : f;
        }
    }
    const double t = ToDouble(Extended(x) - 1);
    const double p = ToDouble(Horner(GammaCoefficients, t));
    return ToDouble(f * Extended(p));
}

// ln |Gamma(x)| by the six-term Lanczos series. Accepts -4.5 < x <= 20.5 except the poles
// 0, -1, ..., -4; fails where the series sum is not positive. The series holds only for x > 0:
// where it answers for a negative x, the value comes from the reflection formula instead.
// Measured absolute error: 2.1e-10 for 1 <= x <= 20.5, 3.5e-11 for 1e-6 <= x < 1, 1.6e-10 for
// the accepted negative x. Below 1e-6 the digits of x lost in x - 1 grow into the result
// (2.5e-5 relative at 1e-14).
double LnGamma(double x, bool& failed)
{
    const double series = LanczosLnGamma(x, failed);
    if (failed || x >= 0)
        return series;
    return ReflectedLnGamma(x, failed);
}

// B(a, b) = exp(ln Gamma(a) + ln Gamma(b) - ln Gamma(a + b)); fails when the exponent reaches 50.
double BetaByLnGamma(double a, double b, bool& failed)
{
    const double lnB = LnGamma(b, failed);
    const double lnA = LnGamma(a, failed);
    const double lnSum = LnGamma(ToDouble(Extended(a) + b), failed);
    const double d = ToDouble(Extended(lnA) + lnB - lnSum);
    if (std::fabs(d) >= BetaExponentLimit) {
        failed = true;
        return 0.0;
    }
    return ToDouble(std::exp(Extended(d)));
}

// psi(x): reflection for x < 0, -gamma - 1/x next to 0, otherwise at most 20 steps of
// psi(y) = psi(y + 1) - 1/y up to y >= 20 and the asymptotic series there (measured absolute
// error 3.2e-15 for 0 < x <= 100, relative 2.5e-14 for -20 < x < 0). Fails at 0 and within 1e-5
// above a negative integer in magnitude.
double Digamma(double x, bool& failed)
{
    // x < 0: psi(x) = psi(1 - x) + pi / tan(pi (1 - x)).
    if (x < 0) {
        const double ax = std::fabs(x);
        const double r = ToDouble(Extended(ax) - std::trunc(ax));
        if (r < DigammaNearPole) {
            failed = true;
            return 0.0;
        }
        return ToDouble(Pi / std::tan(Pi * (1 - Extended(x))) + Digamma(ToDouble(1 - Extended(x)), failed));
    }
    if (x == 0) {
        failed = true;
        return 0.0;
    }
    if (x == 1)
        return DigammaAtOne;
    // 0 < x <= 1e-5: the pole term dominates.
    if (x <= DigammaNearPole)
        return ToDouble(-EulerGamma - 1 / Extended(x));
    double s = 0;
    double y = x;
    while (y < DigammaAsymptoticStart) {
        s = ToDouble(s - 1 / Extended(y));
        y = ToDouble(Extended(y) + 1);
    }
    const double t = ToDouble(1 / (Extended(y) * y));
    const double p = ToDouble(t * Horner(DigammaAsymptotic, t));
    return ToDouble(std::log(Extended(y)) + s - 0.5 / Extended(y) - p);
}

// One numeric code per routine; the interpreter passes only CodeLnGamma, CodeBesselJ0, CodeBesselJ1
// and CodeDigamma, with order 0.
double SpecialFunctionByCode(std::uint8_t code, bool& failed, double order, double x)
{
    failed = false;
    FormulaError = 0;
    int n = 0;
    const bool takesOrder =
        code == CodeBesselJn || code == CodeBesselYn || code == CodeBesselIn || code == CodeBesselKn;
    if (takesOrder && !BesselOrder(order, n)) {
        failed = true;
        return 0.0;
    }
    switch (code) {
    case CodeGammaByLnGamma: {
        const double e = LnGamma(x, failed);
        if (std::fabs(e) >= ExpOfLnGammaLimit) {
            failed = true;
            return 0.0;
        }
        return ToDouble(std::exp(Extended(e)));
    }
    case CodeLnGamma:
        return LnGamma(x, failed);
    case CodeBetaByLnGamma:
        return BetaByLnGamma(order, x, failed);
    case CodeBesselJ0:
        return BesselJ0(x);
    case CodeBesselJ1:
        return BesselJ1(x);
    case CodeBesselY0:
        return BesselY0(x, failed);
    case CodeBesselY1:
        return BesselY1(x, failed);
    case CodeBesselJn:
        return BesselJn(n, x, failed);
    case CodeBesselYn:
        return BesselYn(n, x, failed);
    case CodeBesselI0:
        return BesselI0(x);
    case CodeBesselI1:
        return BesselI1(x);
    case CodeBesselK0:
        return BesselK0(x, failed);
    case CodeBesselK1:
        return BesselK1(x, failed);
    case CodeBesselIn:
        return BesselIn(n, x, failed);
    case CodeBesselKn:
        return BesselKn(n, x, failed);
    case CodeDigamma:
        return Digamma(x, failed);
    default:
        return 0.0;
    }
}
