// The routines of the special functions that belong to fktint: GAMMA, BETA, GAMMALN, DIGAMMA,
// BESSJ0, BESSJ1, SI, CI, EI and EULERPHI, and the numeric code dispatcher. The Airy and Jacobi
// routines are the module sonderfunktionen.h; which name calls which routine is specialnames.h.
// Every routine is stateless; domain errors go to FormulaError or to the caller's failure flag.
// Single steps run in long double and every named intermediate is stored as double, which fixes
// the results to the last digit.
#pragma once

#include "formula/fpfault.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Polynomial with coefficients listed from the highest power down, evaluated by Horner's rule
// in extended precision.
template <typename Coefficient, std::size_t N>
Extended Horner(const std::array<Coefficient, N>& coefficients, Extended x)
{
    Extended sum = coefficients[0];
    for (std::size_t i = 1; i < N; ++i)
        sum = sum * x + coefficients[i];
    return sum;
}

// Gamma family: Gamma and BETA write FormulaError, the others set `failed`.
double GammaFunction(double x);
double LnGamma(double x, bool& failed);
double BetaByLnGamma(double a, double b, bool& failed);
double Digamma(double x, bool& failed);

// The routines that SpecialFunctionByCode computes, by code. Codes 8, 9, 14 and 15 take an order.
enum SpecialCode : std::uint8_t {
    CodeGammaByLnGamma = 1, // e to the power ln Gamma(x); fails where |ln Gamma(x)| >= 25
    CodeLnGamma = 2,
    CodeBetaByLnGamma = 3, // B(order, x)
    CodeBesselJ0 = 4,
    CodeBesselJ1 = 5,
    CodeBesselY0 = 6,
    CodeBesselY1 = 7,
    CodeBesselJn = 8,
    CodeBesselYn = 9,
    CodeBesselI0 = 10,
    CodeBesselI1 = 11,
    CodeBesselK0 = 12,
    CodeBesselK1 = 13,
    CodeBesselIn = 14,
    CodeBesselKn = 15,
    CodeDigamma = 16,
};

// Clears FormulaError and `failed`, then computes the routine of `code` (a SpecialCode, any other
// code gives 0). Orders of the order-n Bessel routines are rounded to the nearest integer, ties to even.
double SpecialFunctionByCode(std::uint8_t code, bool& failed, double order, double x);

// Bessel functions. J0 and J1 never fail; the others set `failed` where they cannot answer.
double BesselJ0(double x);
double BesselJ1(double x);
double BesselY0(double x, bool& failed);
double BesselY1(double x, bool& failed);
double BesselJn(int n, double x, bool& failed);
double BesselYn(int n, double x, bool& failed);
double BesselI0(double x);
double BesselI1(double x);
double BesselK0(double x, bool& failed);
double BesselK1(double x, bool& failed);
double BesselIn(int n, double x, bool& failed);
double BesselKn(int n, double x, bool& failed);

// Orders above this magnitude fail: the recurrences take about one step per unit of order.
constexpr int MaxBesselOrder = 100000;

// Integral functions; outside their domain they set FormulaError 2 and return 0.
double SineIntegral(double x);
double CosineIntegral(double x);
double ExponentialIntegral(double x);

// Euler's totient of x rounded to the nearest integer (ties to even); 0 and FormulaError 1
// outside 1..10000.
double EulerPhi(double x);
int Gcd(int a, int b);
