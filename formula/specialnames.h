// The fifteen function names computed by the special functions (SI, GAMMA, CI, EI, BETA,
// BESSJ0, BESSJ1, GAMMALN, SN, CN, DN, EULERPHI, AI, BI, DIGAMMA), called by the function
// dispatch with the name's position in FunctionNames and the evaluated argument.
#pragma once

// Value of the special-function name at this 1-based position of FunctionNames for argument x;
// reads ParamP or ParamQ where the name needs a second input and writes FormulaError.
double SpecialFunctionName(int position, double x);
