// Airy functions by power series and rational asymptotic forms; Jacobi elliptic functions by the
// descending Landen transformation.
#include "formula/sonderfunktionen.h"

#include "formula/fktint.h"
#include "formula/specialfunctions.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double InvSqrtPi = 0.5641895835477563;
constexpr double AiAtZero = 0.3550280538878172;
constexpr double MinusAiSlopeAtZero = 0.2588194037928068;
constexpr double Sqrt3 = 1.7320508075688772;
constexpr Extended QuarterPi = 0.78539816339744830963L;
constexpr Extended AiryOverflowLimit = 25.77L; // beyond it Bi is replaced by 1e10
constexpr Extended AirySeriesLimit = 2.09L;    // |x| up to here: power series
constexpr Extended BiSeriesLimit = 8.3203353L; // Bi by the series up to here for x > 0
constexpr Extended AirySeriesTolerance = 5e-8L;

// x < -2.09: modulus and phase corrections in 1/zeta^2.
constexpr std::array<Extended, 9> AFN = {
    -0.13169632341833179532L,    -0.62645654443191236979L,      -0.69315803603693354229L,
    -0.27977998154511912496L,    -0.049190013260950031801L,     -0.0040626592359488540442L,
    -0.00015927649623926209633L, -0.0000027764910815523292083L, -1.6778769848911463378e-8L,
};
constexpr std::array<Extended, 10> AFD = {
    1.0L,
    13.356042070655324375L,
    32.682503279522461394L,
    26.736704094149955481L,
    9.1870740290725962573L,
    1.4752914677166641458L,
    0.11568717379518804412L,
    0.0044029164161521120381L,
    0.000075472034828741429661L,
    4.5185009297058037850e-7L,
};
constexpr std::array<Extended, 11> AGN = {
    0.019733993209168567919L,     0.39110302961568827726L,   1.0657989759959559112L,     0.93916922981665023007L,
    0.35146565610554761922L,      0.063388891962892549085L,  0.0058580411304838845854L,  0.00028285160083673701977L,
    0.0000069879366999726096732L, 8.1178923955438929331e-8L, 3.4155178476592361849e-10L,
};
constexpr std::array<Extended, 11> AGD = {
    1.0L,
    9.3089290807744197488L,
    19.835292871831214040L,
    15.564662893286461295L,
    5.4768606942297549797L,
    0.95429361161896188404L,
    0.086458082635239219304L,
    0.0041265652382422260720L,
    0.00010125908511650913551L,
    0.0000011716673321441352188L,
    4.9183457006293001566e-9L,
};
// x > 2.09: Ai in 1/zeta.
constexpr std::array<Extended, 8> AN = {
    0.34653810152562903248L, 12.007595273964580554L, 76.279605361523451647L, 168.08922493463057628L,
    159.75639135016441365L,  70.536090684044418307L, 14.026469116338966887L, 0.99999999999999999528L,
};
constexpr std::array<Extended, 8> AD = {
    0.56759453263877021281L, 14.756256258484720317L, 84.513897014147462659L, 177.31808814540045952L,
    164.23469287152970182L,  71.477840082557569532L, 14.095913560783402960L, 1.0000000000000000048L,
};
// x > 8.3203353: Bi in 1/zeta.
constexpr std::array<Extended, 5> BN = {
    -0.25324079586936415270L, 0.57528516733246738425L,    -0.32990703687322537165L,
    0.064440406894819995169L, -0.0038251954664133673440L,
};
constexpr std::array<Extended, 6> BD = {
    1.0L,
    -7.1568509505403523790L,
    10.603958071566469429L,
    -5.2324663647125150088L,
    0.95739586437838383319L,
    -0.055082814716354961115L,
};

// |u| beyond which 1/cosh u rounds to 0 in double and tanh u to +-1 (from about 745 on).
constexpr double HyperbolicSaturation = 1000;

constexpr int LandenSteps = 13;
constexpr Extended LandenTolerance = 0.0003L;

// The two series terms of Ai and Bi: first c1 f(x), second c2 g(x), with
// f = 1 + x^3/3! + 1*4 x^6/6! + ... and g = x + 2 x^4/4! + 2*5 x^7/7! + ...
std::pair<double, double> AiryPowerSeries(double x)
{
    double f = 1;
    double g = x;
    double t = 1;
    double uf = 1;
    double ug = x;
    double k = 1;
    const double z = ToDouble(Extended(x) * x * x);
    while (t > AirySeriesTolerance) {
        uf = ToDouble(uf * Extended(z));
        k = k + 1;
        uf = ToDouble(uf / Extended(k));
        ug = ToDouble(ug * Extended(z));
        k = k + 1;
        ug = ToDouble(ug / Extended(k));
        uf = ToDouble(uf / Extended(k));
        f = ToDouble(f + Extended(uf));
        k = k + 1;
        ug = ToDouble(ug / Extended(k));
        g = ToDouble(g + Extended(ug));
        t = ToDouble(std::fabs(Extended(uf) / f));
    }
    return {AiAtZero * Extended(f), MinusAiSlopeAtZero * Extended(g)};
}

} // namespace

// Ai and Bi: power series for |x| <= 2.09 (stopped at 5e-8 relative), rational approximations of
// the asymptotic forms beyond (Bi by the series up to 8.3203353); about 1e-8 relative across the
// branch limits. Measured: absolute error 5.1e-10 (Ai) and 1.5e-9 (Bi) for |x| <= 2.09, 4e-13
// from -1000 to -2.09; relative 1.4e-14 (Ai) and 5.3e-9 (Bi) from 2.09 to 25.77. Never fails;
// above 25.77 Bi would exceed 1e37 and is replaced by 1e10.
void AiryFunctions(double x, double& ai, double& bi)
{
    // x > 25.77: fixed pair.
    if (x > AiryOverflowLimit) {
        ai = 0;
        bi = FormulaLimit;
        return;
    }
    // x < -2.09: oscillating asymptotic form with phase zeta + pi/4.
    if (x < -AirySeriesLimit) {
        double t = ToDouble(std::sqrt(-Extended(x)));
        // zeta = (2/3) |x|^(3/2) passes the double range below about -4.17e205; there it stays
        // extended. So far out the phase means nothing (x's own spacing moves it by more than
        // 2 pi from about -1e11 on), but the result keeps its size k and stays finite.
        const Extended exactZeta = -2 * Extended(x) * t / 3;
        const bool zetaFitsDouble = exactZeta <= std::numeric_limits<double>::max();
        const Extended zeta = zetaFitsDouble ? Stored(exactZeta) : exactZeta;
        t = ToDouble(std::sqrt(Extended(t)));
        const double k = ToDouble(InvSqrtPi / Extended(t));
        const double z = ToDouble(1 / zeta);
        const double zz = ToDouble(Extended(z) * z);
        const double uf = ToDouble(1 + zz * Horner(AFN, zz) / Horner(AFD, zz));
        const double ug = ToDouble(z * Horner(AGN, zz) / Horner(AGD, zz));
        const Extended theta = zetaFitsDouble ? Stored(zeta + QuarterPi) : zeta + QuarterPi;
        const double f = ToDouble(std::sin(Extended(theta)));
        const double g = ToDouble(std::cos(Extended(theta)));
        ai = ToDouble(k * (Extended(f) * uf - Extended(g) * ug));
        bi = ToDouble(k * (Extended(g) * uf + Extended(f) * ug));
        return;
    }
    // x > 2.09: decaying asymptotic form for Ai.
    if (x > AirySeriesLimit) {
        double t = ToDouble(std::sqrt(Extended(x)));
        const double zeta = ToDouble(2 * Extended(x) * t / 3);
        const double g = ToDouble(std::exp(Extended(zeta)));
        t = ToDouble(std::sqrt(Extended(t)));
        double k = ToDouble(2 * Extended(t) * g);
        const double z = ToDouble(1 / Extended(zeta));
        ai = ToDouble(InvSqrtPi * (Horner(AN, z) / Horner(AD, z)) / k);
        // x > 8.3203353: growing asymptotic form for Bi; below it Bi comes from the series.
        if (x > BiSeriesLimit) {
            const double f = ToDouble(z * Horner(BN, z) / Horner(BD, z));
            k = ToDouble(InvSqrtPi * Extended(g));
            bi = ToDouble((1 + Extended(f)) * k / t);
            return;
        }
        const auto [uf, ug] = AiryPowerSeries(x);
        bi = ToDouble(Sqrt3 * (Extended(uf) + ug));
        return;
    }
    // |x| <= 2.09: power series.
    const auto [uf, ug] = AiryPowerSeries(x);
    ai = ToDouble(Extended(uf) - ug);
    bi = ToDouble(Sqrt3 * (Extended(uf) + ug));
}

// sn, cn, dn by the descending Landen transformation (at most 13 steps, stopping when the
// means agree to 3e-4 relative). The early stop leaves an error that grows with |u|: measured
// 3e-7 absolute for |u| <= 60 (dn for k > 1: 1e-6). mc = 0 gives the hyperbolic limit, correct
// to the last bit; mc < 0 (k > 1) is reduced to modulus 1/k at argument k u. Never fails.
void JacobiElliptic(double u, double mc, double& sn, double& cn, double& dn)
{
    // mc = 0: sn = tanh u, cn = dn = 1/cosh u.
    if (mc == 0) {
        // Far out cosh would overflow; 1/cosh has long been below the smallest double there
        // and tanh is +-1 to the last bit.
        if (std::fabs(u) > HyperbolicSaturation) {
            cn = 0;
            dn = 0;
            sn = u > 0 ? 1 : -1;
            return;
        }
        cn = ToDouble(1 / std::cosh(Extended(u)));
        dn = cn;
        sn = ToDouble(std::tanh(Extended(u)));
        return;
    }
    const bool reciprocal = mc < 0;
    double d = 0;
    // mc < 0: modulus 1/k and argument k u.
    if (reciprocal) {
        d = ToDouble(1 - Extended(mc));
        mc = ToDouble(-Extended(mc) / d);
        d = ToDouble(std::sqrt(Extended(d)));
        u = ToDouble(Extended(d) * u);
    }
    std::array<double, LandenSteps> em{};
    std::array<double, LandenSteps> en{};
    double a = 1;
    double c = 0;
    dn = 1;
    int steps = 0;
    for (int i = 0; i < LandenSteps; ++i) {
        steps = i + 1;
        em[i] = a;
        mc = ToDouble(std::sqrt(Extended(mc)));
        en[i] = mc;
        c = ToDouble((Extended(a) + mc) / 2);
        if (std::fabs(Extended(a) - mc) <= LandenTolerance * a)
            break;
        mc = ToDouble(Extended(a) * mc);
        a = c;
    }
    u = ToDouble(Extended(c) * u);
    sn = ToDouble(std::sin(Extended(u)));
    cn = ToDouble(std::cos(Extended(u)));
    // Back-substitution; sn = 0 keeps cn = cos u and dn = 1.
    if (sn != 0) {
        a = ToDouble(cn / Extended(sn));
        c = ToDouble(Extended(a) * c);
        for (int i = steps - 1; i >= 0; --i) {
            const double b = em[i];
            a = ToDouble(Extended(c) * a);
            c = ToDouble(Extended(dn) * c);
            dn = ToDouble((en[i] + Extended(a)) / (b + Extended(a)));
            a = ToDouble(c / Extended(b));
        }
        a = ToDouble(1 / std::sqrt(Extended(c) * c + 1));
        sn = sn >= 0 ? a : -a;
        cn = ToDouble(Extended(c) * sn);
    }
    if (reciprocal) {
        std::swap(cn, dn);
        sn = ToDouble(sn / Extended(d));
    }
}
