// Sine, cosine and exponential integrals for SI, CI and EI: power series summed term by term,
// each term formed from the logarithm of the one before. Domain errors write FormulaError 2.
#include "formula/fktint.h"
#include "formula/specialfunctions.h"

#include <cmath>

namespace {

constexpr Extended SeriesTolerance = 1e-4L; // stop once a term changes the sum by less
constexpr double TrigIntegralLimit = 50;    // Si, Ci: 0 < x < 50
constexpr double ExpIntegralLimit = 40;     // Ei: 0 < x < 40
constexpr double ShortEulerGamma = 0.57722; // Ci's constant, five decimals
constexpr double EulerGamma = 0.57721566490153286;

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
    return lnTerm + 2 * std::log(Extended(x)) + std::log(Extended(i)) - std::log(Extended(i) + 1) -
           2 * std::log(Extended(i) + 2);
}

} // namespace

// Si(x) = sum (-1)^k x^(2k+1) / ((2k+1) (2k+1)!), 0 < x < 50. The series stops at the first term
// below 1e-4 (Si(1) within 3e-7); from x of about 32 on cancellation costs 1e-4 and more.
double SineIntegral(double x)
{
    if (!InDomain(x, TrigIntegralLimit))
        return 0.0;
    double s = x;
    double lnTerm = std::log(Extended(x));
    for (int i = 1;; i += 2) {
        lnTerm = NextTrigLnTerm(lnTerm, x, i);
        const double term = std::exp(Extended(lnTerm));
        const double previous = s;
        // i = 2k + 1: the term of k + 1 is added for odd k + 1.
        if ((i - 1) / 2 % 2 != 0)
            s = s + Extended(term);
        else
            s = s - Extended(term);
        if (std::fabs(Extended(s) - previous) < SeriesTolerance)
            return s;
    }
}

// Ci(x) = 0.57722 + ln x + sum (-1)^k x^(2k) / (2k (2k)!), 0 < x < 50, stopping as Si
// (Ci(1) within 5e-6: the short Euler constant and the stopping rule).
double CosineIntegral(double x)
{
    if (!InDomain(x, TrigIntegralLimit))
        return 0.0;
    double s = (std::log(Extended(x)) + ShortEulerGamma) - Extended(x) * x / 4;
    double lnTerm = 2 * std::log(Extended(x) / 2);
    for (int i = 2;; i += 2) {
        lnTerm = NextTrigLnTerm(lnTerm, x, i);
        const double term = std::exp(Extended(lnTerm));
        const double previous = s;
        // i = 2k: the term of k + 1 is added for odd k.
        if (i / 2 % 2 != 0)
            s = s + Extended(term);
        else
            s = s - Extended(term);
        if (std::fabs(Extended(s) - previous) < SeriesTolerance)
            return s;
    }
}

// Ei(x) = gamma + ln x + sum x^k / (k k!), 0 < x < 40, stopping once a term falls below 1e-4
// or below the rounding of the sum.
double ExponentialIntegral(double x)
{
    if (!InDomain(x, ExpIntegralLimit))
        return 0.0;
    double s = (std::log(Extended(x)) + x + EulerGamma) + Extended(x) * x / 4;
    double lnTerm = 2 * std::log(Extended(x) / 2);
    for (int i = 2;; ++i) {
        lnTerm = lnTerm + std::log(Extended(x)) + std::log(Extended(i)) - 2 * std::log(Extended(i) + 1);
        const double previous = s;
        s = s + std::exp(Extended(lnTerm));
        if (std::fabs(Extended(s) - previous) < SeriesTolerance)
            return s;
    }
}
