// Bessel functions of the first and second kind (J, Y) and the modified ones (I, K): rational
// and polynomial approximations for orders 0 and 1, recurrences for order n.
// Only J0 and J1 have formula names; the rest are reached through SpecialFunctionByCode.
#include "formula/specialfunctions.h"

#include <cmath>

namespace {

constexpr Extended TwoOverPi = 0.636619772L;
constexpr Extended QuarterPi = 0.785398164L;
constexpr Extended ThreeQuarterPi = 2.356194491L;
constexpr double SmallArgumentLimit = 8; // J0, J1, Y0, Y1: rational form below, phase form from here

// J0, |x| < 8: N(x^2) / D(x^2).
constexpr std::array<Extended, 6> J0Numerator = {
    -184.9052456L, 77392.33017L, -11214424.18L, 651619640.7L, -13362590354.0L, 57568490574.0L,
};
constexpr std::array<Extended, 6> J0Denominator = {
    1.0L, 267.8532712L, 59272.64853L, 9494680.718L, 1029532985.0L, 57568490411.0L,
};
// J0 and Y0, x >= 8: modulus and phase terms P and Q in (8/x)^2.
constexpr std::array<Extended, 5> Order0P = {
    2.093887211e-7L, -0.000002073370639L, 0.00002734510407L, -0.001098628627L, 1.0L,
};
constexpr std::array<Extended, 5> Order0Q = {
    -9.34945152e-8L, 7.621095161e-7L, -0.000006911147651L, 0.0001430488765L, -0.01562499995L,
};

// J1, |x| < 8: x N(x^2) / D(x^2).
constexpr std::array<Extended, 6> J1Numerator = {
    -30.16036606L, 15704.4826L, -2972611.439L, 242396853.1L, -7895059235.0L, 72362614232.0L,
};
constexpr std::array<Extended, 6> J1Denominator = {
    1.0L, 376.9991397L, 99447.43394L, 18583304.74L, 2300535178.0L, 144725228442.0L,
};
// J1 and Y1, x >= 8.
constexpr std::array<Extended, 5> Order1P = {
    -2.40337019e-7L, 0.000002457520174L, -0.00003516396496L, 0.00183105L, 1.0L,
};
constexpr std::array<Extended, 5> Order1Q = {
    1.05787412e-7L, -8.8228987e-7L, 0.000008449199096L, -0.0002002690873L, 0.04687499995L,
};

// Y0, x < 8: N(x^2) / D(x^2) + (2/pi) J0(x) ln x.
constexpr std::array<Extended, 6> Y0Numerator = {
    228.4622733L, -86327.92757L, 10879881.29L, -512359803.6L, 7062834065.0L, -2957821389.0L,
};
constexpr std::array<Extended, 6> Y0Denominator = {
    1.0L, 226.1030244L, 47447.2647L, 7189466.438L, 745249964.8L, 40076544269.0L,
};
// Y1, x < 8: x N(x^2) / D(x^2) + (2/pi) (J1(x) ln x - 1/x).
constexpr std::array<Extended, 6> Y1Numerator = {
    8511.937935L, -4237922.726L, 734926455.1L, -51534381390.0L, 1275274390000.0L, -4900604943000.0L,
};
constexpr std::array<Extended, 7> Y1Denominator = {
    1.0L, 354.9632885L, 102042.605L, 22459040.02L, 3733650367.0L, 424441966400.0L, 24995805700000.0L,
};

// I0, I1 and K0, K1: Handbook of Mathematical Functions 9.8.1 to 9.8.8.
constexpr double ModifiedSmallLimit = 3.75; // I0, I1: series in (x/3.75)^2 below
constexpr std::array<Extended, 7> I0Small = {
    0.0045813L, 0.0360768L, 0.2659732L, 1.2067492L, 3.0899424L, 3.5156229L, 1.0L,
};
constexpr std::array<Extended, 9> I0Large = {
    0.00392377L,  -0.01647633L, 0.02635537L, -0.02057706L, 0.00916281L,
    -0.00157565L, 0.00225319L,  0.01328592L, 0.39894228L,
};
constexpr std::array<Extended, 7> I1Small = {
    0.00032411L, 0.00301532L, 0.02658733L, 0.15084934L, 0.51498869L, 0.87890594L, 0.5L,
};
constexpr std::array<Extended, 9> I1Large = {
    -0.00420059L, 0.01787654L,  -0.02895312L, 0.02282967L, -0.01031555L,
    0.00163801L,  -0.00362018L, -0.03988024L, 0.39894228L,
};
constexpr double KSmallLimit = 2; // K0, K1: series in x^2/4 up to here
constexpr std::array<Extended, 7> K0Small = {
    0.0000074L, 0.0001075L, 0.00262698L, 0.0348859L, 0.23069756L, 0.4227842L, -0.57721566L,
};
constexpr std::array<Extended, 7> K0Large = {
    0.00053208L, -0.0025154L, 0.00587872L, -0.01062446L, 0.02189568L, -0.07832358L, 1.25331414L,
};
constexpr std::array<Extended, 7> K1Small = {
    -0.00004686L, -0.00110404L, -0.01919402L, -0.18156897L, -0.67278579L, 0.15443144L, 1.0L,
};
constexpr std::array<Extended, 7> K1Large = {
    -0.00068245L, 0.00325614L, -0.00780353L, 0.01504268L, -0.0365562L, 0.23498619L, 1.25331414L,
};

// Miller's downward recurrences: start depth sqrt(40 n) beyond n, rescale beyond 1e10.
constexpr Extended MillerDepthFactor = 40;
constexpr Extended RescaleLimit = 1e10L;
constexpr Extended RescaleFactor = 1e-10L;

double SignOf(double x)
{
    return x < 0 ? -1.0 : 1.0;
}

// x >= 8: the argument a, z = 8/a, the phase xi = a - shift and the terms P, Q in z^2.
struct PhaseAmplitude {
    double z;
    double xi;
    double p;
    double q;
    double amplitude; // sqrt(2 / (pi a))
};

PhaseAmplitude LargeArgument(double a, Extended shift, const std::array<Extended, 5>& pTerms,
                             const std::array<Extended, 5>& qTerms)
{
    PhaseAmplitude terms{};
    terms.z = ToDouble(8 / Extended(a));
    const double y = ToDouble(Extended(terms.z) * terms.z);
    terms.xi = ToDouble(a - shift);
    terms.p = ToDouble(Horner(pTerms, y));
    terms.q = ToDouble(Horner(qTerms, y));
    terms.amplitude = ToDouble(std::sqrt(TwoOverPi / a));
    return terms;
}

// The J and Y forms for large arguments.
double FirstKindLarge(const PhaseAmplitude& t)
{
    return ToDouble(t.amplitude * (std::cos(Extended(t.xi)) * t.p - t.z * std::sin(Extended(t.xi)) * t.q));
}

double SecondKindLarge(const PhaseAmplitude& t)
{
    return ToDouble(t.amplitude * (std::sin(Extended(t.xi)) * t.p + t.z * std::cos(Extended(t.xi)) * t.q));
}

} // namespace

// J0(x): rational approximation for |x| < 8, phase-amplitude form beyond (measured absolute
// error 4.9e-9 below 8, 1.7e-10 from 8 to 1000); defined for every real x, even.
double BesselJ0(double x)
{
    // |x| < 8: rational approximation in x^2.
    if (std::fabs(x) < SmallArgumentLimit) {
        const double y = ToDouble(Extended(x) * x);
        const double numerator = ToDouble(Horner(J0Numerator, y));
        const double denominator = ToDouble(Horner(J0Denominator, y));
        return ToDouble(Extended(numerator) / denominator);
    }
    // |x| >= 8: phase-amplitude form.
    return FirstKindLarge(LargeArgument(std::fabs(x), QuarterPi, Order0P, Order0Q));
}

// J1(x): as J0 (measured 5e-9 below 8, 2.2e-10 beyond), odd.
double BesselJ1(double x)
{
    // |x| < 8: x times a rational approximation in x^2.
    if (std::fabs(x) < SmallArgumentLimit) {
        const double y = ToDouble(Extended(x) * x);
        const double numerator = ToDouble(Horner(J1Numerator, y));
        const double denominator = ToDouble(Horner(J1Denominator, y));
        return ToDouble(x * Extended(numerator) / denominator);
    }
    // |x| >= 8: phase-amplitude form, sign of x.
    return FirstKindLarge(LargeArgument(std::fabs(x), ThreeQuarterPi, Order1P, Order1Q)) * SignOf(x);
}

// Y0(x), x > 0: rational approximation plus (2/pi) J0 ln x below 8, phase form from 8 on.
// Fails at 0; a negative x reaches the logarithm unguarded (invalid operation).
double BesselY0(double x, bool& failed)
{
    if (x == 0) {
        failed = true;
        return 0.0;
    }
    // x < 8: rational approximation and the logarithmic term.
    if (x < SmallArgumentLimit) {
        const double y = ToDouble(Extended(x) * x);
        const double numerator = ToDouble(Horner(Y0Numerator, y));
        const double denominator = ToDouble(Horner(Y0Denominator, y));
        return ToDouble(Extended(numerator) / denominator + TwoOverPi * BesselJ0(x) * std::log(Extended(x)));
    }
    // x >= 8: phase-amplitude form.
    return SecondKindLarge(LargeArgument(x, QuarterPi, Order0P, Order0Q));
}

// Y1(x), x > 0: as Y0 with the order-1 terms. Fails at 0; negative x as Y0.
double BesselY1(double x, bool& failed)
{
    if (x == 0) {
        failed = true;
        return 0.0;
    }
    // x < 8: rational approximation and the logarithmic term.
    if (x < SmallArgumentLimit) {
        const double y = ToDouble(Extended(x) * x);
        const double numerator = ToDouble(Horner(Y1Numerator, y));
        const double denominator = ToDouble(Horner(Y1Denominator, y));
        return ToDouble(x * Extended(numerator) / denominator +
                        TwoOverPi * (BesselJ1(x) * std::log(Extended(x)) - 1 / Extended(x)));
    }
    // x >= 8: phase-amplitude form.
    return SecondKindLarge(LargeArgument(x, ThreeQuarterPi, Order1P, Order1Q));
}

// Jn(x): upward recurrence from J0, J1 where |x| > n, Miller's downward recurrence normalised by
// J0 + 2 J2 + 2 J4 + ... = 1 otherwise. n < 2 sets the failure flag but still answers; orders
// above MaxBesselOrder fail with 0. A recurrence stops at the first overflow.
double BesselJn(int n, double x, bool& failed)
{
    if (n < 2)
        failed = true;
    if (n > MaxBesselOrder) {
        failed = true;
        return 0.0;
    }
    const double ax = std::fabs(x);
    if (ax == 0)
        return 0.0;
    const double tox = ToDouble(2 / Extended(ax));
    double result = 0;
    if (ax > n) {
        // |x| > n: upward recurrence is stable.
        double previous = BesselJ0(ax);
        double current = BesselJ1(ax);
        for (int j = 1; j < n; ++j) {
            const double next = ToDouble(Extended(j) * tox * current - previous);
            previous = current;
            current = next;
        }
        result = current;
    } else {
        // |x| <= n: Miller's downward recurrence from an even start above n.
        const int start = 2 * ((n + static_cast<int>(std::sqrt(MillerDepthFactor * n))) / 2);
        bool addToSum = false;
        double above = 0;
        double current = 1;
        double sum = 0;
        for (int j = start; j > 0; --j) {
            const double below = ToDouble(Extended(j) * tox * current - above);
            above = current;
            current = below;
            if (!std::isfinite(current))
                return current;
            if (std::fabs(current) > RescaleLimit) {
                current = ToDouble(current * RescaleFactor);
                above = ToDouble(above * RescaleFactor);
                result = ToDouble(result * RescaleFactor);
                sum = ToDouble(sum * RescaleFactor);
            }
            if (addToSum)
                sum = ToDouble(sum + Extended(current));
            addToSum = !addToSum;
            if (j == n)
                result = above;
        }
        sum = ToDouble(2 * Extended(sum) - current);
        result = ToDouble(Extended(result) / sum);
    }
    return x < 0 && n % 2 != 0 ? -result : result;
}

// Yn(x), x > 0: upward recurrence from Y0 and Y1. Fails for n < 2, x = 0 and orders above
// MaxBesselOrder; stops at the first overflow.
double BesselYn(int n, double x, bool& failed)
{
    if (n < 2 || n > MaxBesselOrder || x == 0) {
        failed = true;
        return 0.0;
    }
    const double tox = ToDouble(2 / Extended(x));
    double previous = BesselY0(x, failed);
    double current = BesselY1(x, failed);
    for (int j = 1; j < n && std::isfinite(current); ++j) {
        const double next = ToDouble(Extended(j) * tox * current - previous);
        previous = current;
        current = next;
    }
    return current;
}

// I0(x): 9.8.1 for |x| < 3.75, 9.8.2 beyond (relative error below 2e-7); even.
double BesselI0(double x)
{
    const double ax = std::fabs(x);
    // |x| < 3.75: polynomial in (x/3.75)^2.
    if (ax < ModifiedSmallLimit) {
        const double t = ToDouble(Extended(x) / ModifiedSmallLimit);
        const double y = ToDouble(Extended(t) * t);
        return ToDouble(Horner(I0Small, y));
    }
    // |x| >= 3.75: e^|x| / sqrt|x| times a polynomial in 3.75/|x|.
    const double u = ToDouble(ModifiedSmallLimit / Extended(ax));
    return ToDouble(std::exp(Extended(ax)) / std::sqrt(Extended(ax)) * Horner(I0Large, u));
}

// I1(x): 9.8.3 for |x| < 3.75, 9.8.4 beyond (relative error below 3e-7); odd.
double BesselI1(double x)
{
    const double ax = std::fabs(x);
    // |x| < 3.75: x times a polynomial in (x/3.75)^2.
    if (ax < ModifiedSmallLimit) {
        const double t = ToDouble(Extended(x) / ModifiedSmallLimit);
        const double y = ToDouble(Extended(t) * t);
        return ToDouble(x * Horner(I1Small, y));
    }
    // |x| >= 3.75: e^|x| / sqrt|x| times a polynomial in 3.75/|x|, sign of x.
    const double u = ToDouble(ModifiedSmallLimit / Extended(ax));
    const double magnitude = ToDouble(std::exp(Extended(ax)) / std::sqrt(Extended(ax)) * Horner(I1Large, u));
    return x < 0 ? -magnitude : magnitude;
}

// K0(x), x > 0: 9.8.5 up to 2, 9.8.6 beyond (relative error below 2e-7). Fails at 0; a negative
// x reaches the logarithm unguarded.
double BesselK0(double x, bool& failed)
{
    if (x == 0) {
        failed = true;
        return 0.0;
    }
    // x <= 2: -ln(x/2) I0(x) plus a polynomial in x^2/4.
    if (x <= KSmallLimit) {
        const double y = ToDouble(Extended(x) * x / 4);
        return ToDouble(-std::log(Extended(x) / 2) * BesselI0(x) + Horner(K0Small, y));
    }
    // x > 2: e^-x / sqrt x times a polynomial in 2/x.
    const double v = ToDouble(2 / Extended(x));
    return ToDouble(std::exp(-Extended(x)) / std::sqrt(Extended(x)) * Horner(K0Large, v));
}

// K1(x), x > 0: 9.8.7 up to 2, 9.8.8 beyond (relative error below 3e-7). As K0 at 0 and below.
double BesselK1(double x, bool& failed)
{
    if (x == 0) {
        failed = true;
        return 0.0;
    }
    // x <= 2: ln(x/2) I1(x) plus a polynomial in x^2/4 over x.
    if (x <= KSmallLimit) {
        const double y = ToDouble(Extended(x) * x / 4);
        return ToDouble(std::log(Extended(x) / 2) * BesselI1(x) + (1 / Extended(x)) * Horner(K1Small, y));
    }
    // x > 2: e^-x / sqrt x times a polynomial in 2/x.
    const double v = ToDouble(2 / Extended(x));
    return ToDouble(std::exp(-Extended(x)) / std::sqrt(Extended(x)) * Horner(K1Large, v));
}

// In(x): Miller's downward recurrence normalised by I0. n < 2 sets the failure flag but still
// answers (a negative n meets the square root of the start depth unguarded); orders above
// MaxBesselOrder fail with 0. The recurrence stops at the first overflow.
double BesselIn(int n, double x, bool& failed)
{
    if (n < 2)
        failed = true;
    if (n > MaxBesselOrder) {
        failed = true;
        return 0.0;
    }
    if (x == 0)
        return 0.0;
    const Extended depth = std::sqrt(MillerDepthFactor * n);
    if (std::isnan(depth))
        return 0.0;
    const double tox = ToDouble(2 / Extended(std::fabs(x)));
    double result = 0;
    double above = 0;
    double current = 1;
    for (int j = 2 * (n + static_cast<int>(depth)); j > 0; --j) {
        const double below = ToDouble(above + Extended(j) * tox * current);
        above = current;
        current = below;
        if (!std::isfinite(current))
            return current;
        if (std::fabs(current) > RescaleLimit) {
            result = ToDouble(result * RescaleFactor);
            current = ToDouble(current * RescaleFactor);
            above = ToDouble(above * RescaleFactor);
        }
        if (j == n)
            result = above;
    }
    result = ToDouble(Extended(result) * BesselI0(x) / current);
    return x < 0 && n % 2 != 0 ? -result : result;
}

// Kn(x), x > 0: upward recurrence from K0 and K1. Fails for n < 2, x = 0 and orders above
// MaxBesselOrder; stops at the first overflow.
double BesselKn(int n, double x, bool& failed)
{
    if (n < 2 || n > MaxBesselOrder || x == 0) {
        failed = true;
        return 0.0;
    }
    const double tox = ToDouble(2 / Extended(x));
    double previous = BesselK0(x, failed);
    double current = BesselK1(x, failed);
    for (int j = 1; j < n && std::isfinite(current); ++j) {
        const double next = ToDouble(Extended(j) * tox * current + previous);
        previous = current;
        current = next;
    }
    return current;
}
