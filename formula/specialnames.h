// The dispatch of the fifteen special-function names (SI, GAMMA, CI, EI, BETA, BESSJ0, BESSJ1,
// GAMMALN, SN, CN, DN, EULERPHI, AI, BI, DIGAMMA) to their routines in specialfunctions.h and
// sonderfunktionen.h, called by the function table with the name's position in FunctionNames
// and the evaluated argument. Only names and arguments are handled here, no numerics.
#pragma once

// Value of the special-function name at this 1-based position of FunctionNames for argument x;
// reads ParamP or ParamQ where the name needs a second input and writes FormulaError.
double SpecialFunctionName(int position, double x);
