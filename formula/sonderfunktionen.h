// sonderfunktionen ("special functions"), the module of its own beside fktint: the Airy functions
// Ai, Bi and the Jacobi elliptic functions sn, cn, dn behind the formula names AI, BI, SN, CN and DN
// (the other special routines are specialfunctions.h). Stateless; neither routine reports an error or
// touches FormulaError.
#pragma once

// Ai(x) and Bi(x) in one call. Above 25.77 the pair is fixed at ai = 0, bi = 1e10.
void AiryFunctions(double x, double& ai, double& bi);

// sn, cn and dn of u for the complementary parameter mc = 1 - k^2 (k the modulus) in one call.
void JacobiElliptic(double u, double mc, double& sn, double& cn, double& dn);
