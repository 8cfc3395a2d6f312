// Method and measured accuracy of the special functions, one line per name (see accuracy.h).
#include "formula/accuracy.h"

// Each text is one Windows-1252 byte string built from adjacent literals. The literal is split
// right after an escape such as \xFC because the next letters ("ber", "chst") start with hex
// digits and would otherwise be read as part of that escape.
const std::array<SpecialFunctionAccuracy, 15> SpecialFunctionAccuracies = {{
    {"SI", "Potenzreihe bis x < 25 (Fehler bis 1,1e-5), dar\xFC"
           "ber asymptotisch mit den Hilfsfunktionen f, g (bis 3e-12); absolut"},
    {"GAMMA",
     "Polynom 6.1.36 aus Abramowitz/Stegun mit der Rekursion Gamma(x+1) = x\xB7Gamma(x): Fehler bis 2,5e-7 relativ"},
    {"CI", "Potenzreihe mit der Euler-Konstante 0,57722 bis x < 25 (Fehler bis 1,5e-5), dar\xFC"
           "ber asymptotisch mit f, g (bis 4e-12); absolut"},
    {"EI", "Potenzreihe: Fehler bis 1,2e-5 absolut f\xFCr x <= 1, dar\xFC"
           "ber bis 6,1e-6 relativ"},
    {"BETA", "GAMMA(x)\xB7GAMMA(P)/GAMMA(x+P): Fehler bis 6,7e-7 relativ (0 < x, P <= 10)"},
    {"BESSJ0", "Rationale N\xE4herung f\xFCr |x| < 8, Amplitude und Phase dar\xFC"
               "ber: Fehler bis 5e-9 bzw. 1,7e-10 absolut"},
    {"BESSJ1", "Rationale N\xE4herung f\xFCr |x| < 8, Amplitude und Phase dar\xFC"
               "ber: Fehler bis 5e-9 bzw. 2,2e-10 absolut"},
    {"GAMMALN", "Lanczos-Reihe, f\xFCr x < 0 \xFC"
                "ber die Spiegelung: Fehler bis 2,1e-10 (x >= 1), 3,5e-11 (1e-6 <= x < 1), 1,6e-10 (x < 0) absolut; "
                "unter 1e-6 wachsend, 2,5e-5 relativ bei 1e-14"},
    {"SN", "Absteigende Landen-Transformation: Fehler bis 2,9e-7 absolut f\xFCr |x| <= 60, w\xE4"
           "chst mit |x|; Q = 1: tanh x auf 1e-16"},
    {"CN",
     "Absteigende Landen-Transformation: Fehler bis 3e-7 (Q < 1) bzw. 9e-8 (Q > 1) absolut f\xFCr |x| <= 60, w\xE4"
     "chst mit |x|; Q = 1: 1/cosh x auf 1e-16"},
    {"DN",
     "Absteigende Landen-Transformation: Fehler bis 1,1e-7 (Q < 1) bzw. 1e-6 (Q > 1) absolut f\xFCr |x| <= 60, w\xE4"
     "chst mit |x|; Q = 1: 1/cosh x auf 1e-16"},
    {"EULERPHI", "Abz\xE4hlen mit dem gr\xF6\xDFten gemeinsamen Teiler: exakt (1 <= x <= 10000)"},
    {"AI", "Potenzreihe f\xFCr |x| <= 2,09 (Fehler bis 5,1e-10 absolut), sonst asymptotisch (3,9e-13 absolut bis x = "
           "-1000, 1,4e-14 relativ f\xFCr x > 2,09)"},
    {"BI", "Potenzreihe f\xFCr -2,09 <= x <= 8,32 (Fehler bis 1,5e-9 absolut f\xFCr |x| <= 2,09), sonst asymptotisch "
           "(3,7e-13 absolut bis x = -1000, 5,3e-9 relativ f\xFCr x > 2,09); \xFC"
           "ber 25,77 fest 1e10"},
    {"DIGAMMA", "Rekursion bis 20 und asymptotische Reihe, f\xFCr x < 0 \xFC"
                "ber die Spiegelung: Fehler bis 3,2e-15 absolut (x > 0), 2,5e-14 relativ (x < 0)"},
}};

// Scans the table in order and returns the text of the first entry whose name matches, so a
// duplicate name would hide the later entry. The returned view points into the static table, so it
// stays valid for the whole program.
std::string_view SpecialFunctionAccuracyOf(std::string_view name)
{
    for (const SpecialFunctionAccuracy& entry : SpecialFunctionAccuracies) {
        // string_view equality compares length and bytes exactly, so matching is case-sensitive:
        // "BESSJ0" finds its entry, while "bessj0" or "BESSJ0 " fall through to the empty result.
        if (entry.name == name)
            return entry.text;
    }
    // A default-constructed view has size 0, which is how callers tell an unknown name apart from
    // a found entry, since every listed text is non-empty.
    return {};
}
