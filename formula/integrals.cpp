// Sine, cosine and exponential integrals for SI, CI and EI: power series summed term by term,
// each term formed from the logarithm of the one before; Si and Ci from x = 25 on by their
// asymptotic auxiliary functions, where the series has cancelled too much. Domain errors write
// FormulaError 2.
#include "formula/fktint.h"
#include "formula/specialfunctions.h"

#include <cmath>

namespace {

constexpr Extended SeriesTolerance = 1e-4L; // stop once a term changes the sum by less
constexpr double TrigIntegralLimit = 50;    // Si, Ci: 0 < x < 50
constexpr double ExpIntegralLimit = 40;     // Ei: 0 < x < 40
constexpr double ShortEulerGamma = 0.57722; // Ci's constant, five decimals
constexpr double EulerGamma = 0.57721566490153286;

// From here on the alternating series of Si and Ci lose more than 1e-6 to cancellation (their
// largest terms pass 1e9): measured 7e-7 just below 25, 1e-6 at 25.5, order 1 at 38, 2e4 at 49.
constexpr double AsymptoticStart = 25;
constexpr Extended HalfPi = 1.57079632679489661923132169163975144L;

bool InDomain(double x, double limit)
{
    if (x > 0 && x < limit)
        return true;
    FormulaError = 2;
    return false;
}

// ln of the next term of the Si and Ci series: the ratio of consecutive terms is
// x^2 i / ((i + 1) (i + 2)^2).
double NextTrigLnTerm(double lnTerm, double x, int i)
{
    return ToDouble(lnTerm + 2 * std::log(Extended(x)) + std::log(Extended(i)) - std::log(Extended(i) + 1) -
                    2 * std::log(Extended(i) + 2));
}

// 1 - a(a+1)/x^2 + a(a+1)(a+2)(a+3)/x^4 - ..., stopped before its terms grow again; the error
// is below the first term left out. a = 1 gives x f(x), a = 2 gives x^2 g(x).
Extended AsymptoticSeries(Extended xx, int a)
{
    Extended sum = 0;
    Extended term = 1;
    for (int n = a;; n += 2) {
        sum += term;
        const Extended next = -term * n * (n + 1) / xx;
        if (std::fabs(next) >= std::fabs(term) || std::fabs(next) < 1e-21L)
            return sum;
        term = next;
    }
}

// The auxiliary functions of Si and Ci for x >= 25 by their asymptotic series
//   f(x) = (1/x) (1 - 2!/x^2 + 4!/x^4 - ...),  g(x) = (1/x^2) (1 - 3!/x^2 + 5!/x^4 - ...),
// each within 1e-11 at x = 25 and far closer beyond.
struct Auxiliary {
    Extended f;
    Extended g;
};

Auxiliary AuxiliaryFunctions(double x)
{
    const Extended xx = Extended(x) * x;
    return {AsymptoticSeries(xx, 1) / x, AsymptoticSeries(xx, 2) / xx};
}

} // namespace

// Si(x) = sum (-1)^k x^(2k+1) / ((2k+1) (2k+1)!), 0 < x < 25. The series stops at the first term
// below 1e-4 (Si(1) within 5e-7, measured 1.1e-5 up to 25). From 25 to 50
// Si = pi/2 - f cos x - g sin x (measured 3e-12).
double SineIntegral(double x)
{
    if (!InDomain(x, TrigIntegralLimit))
        return 0.0;
    if (x >= AsymptoticStart) {
        const Auxiliary a = AuxiliaryFunctions(x);
        return ToDouble(HalfPi - a.f * std::cos(Extended(x)) - a.g * std::sin(Extended(x)));
    }
    double s = x;
    double lnTerm = ToDouble(std::log(Extended(x)));
    for (int i = 1;; i += 2) {
        lnTerm = NextTrigLnTerm(lnTerm, x, i);
        const double term = ToDouble(std::exp(Extended(lnTerm)));
        const double previous = s;
        // i = 2k + 1: the term of k + 1 is added for odd k + 1.
        if ((i - 1) / 2 % 2 != 0)
            s = ToDouble(s + Extended(term));
        else
            s = ToDouble(s - Extended(term));
        if (std::fabs(Extended(s) - previous) < SeriesTolerance)
            return s;
    }
}

// Ci(x) = 0.57722 + ln x + sum (-1)^k x^(2k) / (2k (2k)!), 0 < x < 25, stopping as Si
// (Ci(1) within 5e-6: the short Euler constant and the stopping rule; measured 1.5e-5 up to 25).
// From 25 to 50 Ci = f sin x - g cos x (measured 4e-12).
double CosineIntegral(double x)
{
    if (!InDomain(x, TrigIntegralLimit))
        return 0.0;
    if (x >= AsymptoticStart) {
        const Auxiliary a = AuxiliaryFunctions(x);
        return ToDouble(a.f * std::sin(Extended(x)) - a.g * std::cos(Extended(x)));
    }
    double s = ToDouble((std::log(Extended(x)) + ShortEulerGamma) - Extended(x) * x / 4);
    double lnTerm = ToDouble(2 * std::log(Extended(x) / 2));
    for (int i = 2;; i += 2) {
        lnTerm = NextTrigLnTerm(lnTerm, x, i);
        const double term = ToDouble(std::exp(Extended(lnTerm)));
        const double previous = s;
        // i = 2k: the term of k + 1 is added for odd k.
        if (i / 2 % 2 != 0)
            s = ToDouble(s + Extended(term));
        else
            s = ToDouble(s - Extended(term));
        if (std::fabs(Extended(s) - previous) < SeriesTolerance)
            return s;
    }
}

// Ei(x) = gamma + ln x + sum x^k / (k k!), 0 < x < 40, stopping once a term falls below 1e-4
// or below the rounding of the sum (measured 1.2e-5 absolute up to 1, 6.1e-6 relative beyond).
double ExponentialIntegral(double x)
{
    if (!InDomain(x, ExpIntegralLimit))
        return 0.0;
    double s = ToDouble((std::log(Extended(x)) + x + EulerGamma) + Extended(x) * x / 4);
    double lnTerm = ToDouble(2 * std::log(Extended(x) / 2));
    for (int i = 2;; ++i) {
        lnTerm = ToDouble(lnTerm + std::log(Extended(x)) + std::log(Extended(i)) - 2 * std::log(Extended(i) + 1));
        const double previous = s;
        s = ToDouble(s + std::exp(Extended(lnTerm)));
        if (std::fabs(Extended(s) - previous) < SeriesTolerance)
            return s;
    }
}
