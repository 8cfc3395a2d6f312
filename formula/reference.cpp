// The texts of the formula reference. A test holds FunctionReference against FunctionNames and
// evaluates every example.
#include "formula/reference.h"

#include "cp1252/cp1252.h"
#include "formula/accuracy.h"

namespace {

// These headings do double duty: each one titles a section of ReferenceText, and it is also the
// key that sorts functions into that section. ReferenceText compares each entry's family with each
// heading by its characters, so an entry's family must match one of these texts exactly.
constexpr const char* Elementary = "Potenzen, Wurzeln, Exponential und Logarithmus";
constexpr const char* Whole = "Betrag, Vorzeichen, Rundung";
constexpr const char* Radians = "Trigonometrisch (Bogenmaß)";
constexpr const char* Degrees = "Trigonometrisch (Grad)";
constexpr const char* Hyperbolic = "Hyperbolisch";
constexpr const char* GammaFamily = "Gammafunktion und Verwandte";
constexpr const char* Bessel = "Bessel-Funktionen";
constexpr const char* Integrals = "Integralfunktionen";
constexpr const char* Airy = "Airy-Funktionen";
constexpr const char* Jacobi = "Jacobische elliptische Funktionen";
constexpr const char* Numbers = "Zahlentheorie, Verteilungen und Zufall";
constexpr const char* Own = "Eigene Funktionen";

// "  NAME" padded to a column.
std::string Column(const char* symbol)
{
    // The width counts chars of the std::string, not displayed characters, so a symbol written
    // with multi-byte characters takes fewer visible columns. Example: "SQR" gives "  SQR", five
    // chars, which is padded with nine spaces to fourteen.
    std::string line = std::string("  ") + symbol;
    // Short lines are padded so that every meaning starts in column 14. A line of fourteen or more
    // chars instead gets a single space, so the symbol and its meaning never run together.
    if (line.size() < 14)
        line.resize(14, ' ');
    else
        line += ' ';
    // ReferenceText indents its accuracy lines by the same fourteen spaces, so they line up under
    // the meanings.
    return line;
}

} // namespace

// The order here is the order of the sections in ReferenceText. A function whose family text is
// missing from this list is never printed, because ReferenceText visits functions only through
// these families.
const std::array<const char*, 12> ReferenceFamilies = {
    Elementary, Whole, Radians, Degrees, Hyperbolic, GammaFamily, Bessel, Integrals, Airy, Jacobi, Numbers, Own,
};

// Each entry holds, in order: name, family heading, meaning, domain, example and result. An empty
// result, as for SN and MCARLO, prints the example alone. Within a section, entries keep the order
// of this table, so entries of one family need not stand together.
const std::array<FunctionEntry, FunctionCount> FunctionReference = {{
    {"SQR", Elementary, "Quadrat x·x", "alle x", "SQR(3)", "9"},
    {"SQRT", Elementary, "Quadratwurzel √x", "x ≥ 0, sonst 0 und Code 2", "SQRT(2)", "≈ 1.4142"},
    {"WURZEL", Elementary, "Quadratwurzel, wie SQRT", "x ≥ 0, sonst 0 und Code 2", "WURZEL(9)", "3"},
    {"WURZEL3", Elementary, "Kubikwurzel, auch negativer Zahlen", "alle x", "WURZEL3(0-8)", "-2"},
    {"W3", Elementary, "Kubikwurzel, wie WURZEL3 (nicht W·3)", "alle x", "W3(27)", "3"},
    {"WURZEL4", Elementary, "vierte Wurzel", "x ≥ 0, sonst 0 und Code 2", "WURZEL4(16)", "2"},
    {"W4", Elementary, "vierte Wurzel, wie WURZEL4", "x ≥ 0, sonst 0 und Code 2", "W4(81)", "3"},
    {"W5", Elementary, "fünfte Wurzel, auch negativer Zahlen", "alle x", "W5(32)", "2"},
    {"WP", Elementary, "P-te Wurzel von x; P mit „;“ im Argument", "x > 0 und P ≠ 0, sonst 0 und Code 2", "WP(27;3)",
     "3"},
    {"EXP", Elementary, "e hoch x", "x wird auf [-100, 100] begrenzt", "EXP(1)", "≈ 2.7183"},
    {"EHOCH", Elementary, "e hoch x, wie EXP", "x wird auf [-100, 100] begrenzt", "EHOCH(2)", "≈ 7.3891"},
    {"EXPP", Elementary, "P hoch x; P mit „;“ im Argument", "P > 0 und x·ln P < 50, sonst 0 und Code 2", "EXPP(3;2)",
     "8"},
    {"LN", Elementary, "natürlicher Logarithmus", "x > 0, sonst 0 und Code 2", "LN(1)", "0"},
    {"LG", Elementary, "Logarithmus zur Basis 10", "x > 0, sonst 0 und Code 2", "LG(100)", "2"},
    {"LD", Elementary, "Logarithmus zur Basis 2", "x > 0, sonst 0 und Code 2", "LD(8)", "3"},
    {"LOG", Elementary, "Logarithmus zur Basis P; P mit „;“ im Argument", "x > 0, P > 0, P ≠ 1, sonst 0 und Code 2",
     "LOG(8;2)", "3"},
    {"ABS", Whole, "Betrag |x|", "alle x", "ABS(0-3)", "3"},
    {"SGN", Whole, "Vorzeichen: -1, 0 oder 1", "alle x; setzt den Code auf 0", "SGN(0-5)", "-1"},
    {"VORZEICHEN", Whole, "Vorzeichen, wie SGN", "alle x; setzt den Code auf 0", "VORZEICHEN(2)", "1"},
    {"INT", Whole, "ganzzahliger Teil; für negative x der von x-1", "alle x; setzt immer Code 3", "INT(2.7)", "2"},
    {"FRAC", Whole, "Nachkommateil, mit dem Vorzeichen von x", "|x| < 10¹⁰, sonst 0 und Code 2", "FRAC(2.25)", "0.25"},
    {"HEAVISIDE", Whole, "Sprungfunktion: 0 für x < 0, ½ für 0, 1 für x > 0", "alle x; setzt immer Code 3",
     "HEAVISIDE(0)", "0.5"},
    {"TIME", Whole, "x in den Bereich eines Tages gebracht (modulo 24)", "alle x", "TIME(50)", "2"},
    {"SZ", Whole, "Dreieckswelle der Periode 2π, gleich |x| für |x| ≤ π", "alle x", "SZ(1)", "1"},
    {"SIN", Radians, "Sinus, x im Bogenmaß", "alle x", "SIN(PI/2)", "1"},
    {"COS", Radians, "Kosinus, x im Bogenmaß", "alle x", "COS(PI)", "-1"},
    {"TAN", Radians, "Tangens, x im Bogenmaß", "alle x; 0 wo cos x = 0", "TAN(PI/4)", "≈ 1"},
    {"COT", Radians, "Kotangens cos x / sin x", "alle x; 0 wo sin x = 0", "COT(PI/4)", "≈ 1"},
    {"SEC", Radians, "Sekans 1/cos x", "cos x ≠ 0, sonst 0 und Code 2", "SEC(0)", "1"},
    {"CSC", Radians, "Kosekans 1/sin x", "sin x ≠ 0, sonst 0 und Code 2", "CSC(PI/2)", "1"},
    {"ARCSIN", Radians, "Arkussinus, Ergebnis in [-π/2, π/2]", "|x| ≤ 1, sonst 0 und Code 2", "ARCSIN(1)", "≈ 1.5708"},
    {"ARCCOS", Radians, "Arkuskosinus, Ergebnis in [0, π]", "|x| ≤ 1, sonst 0 und Code 2", "ARCCOS(0-1)", "≈ 3.1416"},
    {"ARCTAN", Radians, "Arkustangens, Ergebnis in (-π/2, π/2)", "alle x", "ARCTAN(1)", "≈ 0.7854"},
    {"ARCCOT", Radians, "Arkuskotangens arctan(1/x), springt bei 0", "alle x", "ARCCOT(1)", "≈ 0.7854"},
    {"ARCSEC", Radians, "Arkussekans arccos(1/x)", "|x| ≥ 1, sonst 0 und Code 2", "ARCSEC(0-1)", "≈ 3.1416"},
    {"ARCCSC", Radians, "Arkuskosekans arcsin(1/x)", "|x| ≥ 1, sonst 0 und Code 2", "ARCCSC(1)", "≈ 1.5708"},
    {"ARCTANW", Radians, "Arkustangens im Bereich [0, π), im Bogenmaß (nicht in Grad)", "alle x", "ARCTANW(0-1)",
     "≈ 2.3562"},
    {"ARCSINW", Radians, "Arkussinus im Bereich [0, π), im Bogenmaß (nicht in Grad)", "|x| ≤ 1, sonst 0 und Code 2",
     "ARCSINW(0-1)", "≈ 1.5708"},
    {"SINW", Degrees, "Sinus, x in Grad", "alle x", "SINW(30)", "0.5"},
    {"COSW", Degrees, "Kosinus, x in Grad", "alle x", "COSW(60)", "0.5"},
    {"TANW", Degrees, "Tangens, x in Grad", "alle x; 0 wo cos = 0", "TANW(45)", "≈ 1"},
    {"COTW", Degrees, "Kotangens, x in Grad", "alle x; 0 wo sin = 0", "COTW(45)", "≈ 1"},
    {"SINH", Hyperbolic, "Sinus hyperbolicus", "|x| < 50, sonst 10¹⁰", "SINH(1)", "≈ 1.1752"},
    {"COSH", Hyperbolic, "Kosinus hyperbolicus", "|x| < 50, sonst 10¹⁰ und Code 2", "COSH(0)", "1"},
    {"TANH", Hyperbolic, "Tangens hyperbolicus", "|x| < 50, sonst 10¹⁰ und Code 1", "TANH(1)", "≈ 0.7616"},
    {"COTH", Hyperbolic, "Kotangens hyperbolicus 1/tanh x", "0 < |x| < 50, sonst 10¹⁰ und Code 1", "COTH(1)",
     "≈ 1.313"},
    {"ARSINH", Hyperbolic, "Areasinus hyperbolicus", "x > -10⁸ (darunter ein Rechenfehler)", "ARSINH(1)", "≈ 0.8814"},
    {"ARCOSH", Hyperbolic, "Areakosinus hyperbolicus", "x ≥ 1, sonst 0 und Code 2", "ARCOSH(1)", "0"},
    {"ARTANH", Hyperbolic, "Areatangens hyperbolicus", "|x| < 1, sonst 0 und Code 2", "ARTANH(0.5)", "≈ 0.5493"},
    {"GAMMA", GammaFamily, "Gammafunktion Γ(x); Γ(n) = (n-1)!", "nicht an 0, -1, -2, …: dort 0 und Code 4", "GAMMA(5)",
     "≈ 24"},
    {"GAMMALN", GammaFamily, "Logarithmus der Gammafunktion ln Γ(x)", "x > 0, sonst 0 und Code 4", "GAMMALN(3)",
     "≈ 0.6931"},
    {"DIGAMMA", GammaFamily, "Digammafunktion ψ(x) = Γ'(x)/Γ(x)", "nicht an 0, -1, -2, …: dort 0 und Code 4",
     "DIGAMMA(1)", "≈ -0.5772"},
    {"BETA", GammaFamily, "Betafunktion Γ(x)·Γ(P)/Γ(x+P); P mit „;“ im Argument",
     "wie GAMMA; Γ(x+P) = 0 gibt 0 und Code 4", "BETA(2;3)", "≈ 0.08333"},
    {"BESSJ0", Bessel, "Bessel-Funktion J₀(x)", "alle x; setzt den Code zurück", "BESSJ0(0)", "≈ 1"},
    {"BESSJ1", Bessel, "Bessel-Funktion J₁(x)", "alle x; setzt den Code zurück", "BESSJ1(1)", "≈ 0.4401"},
    {"SI", Integrals, "Integralsinus Si(x)", "Code 2 außerhalb des Rechenbereichs", "SI(1)", "≈ 0.9461"},
    {"CI", Integrals, "Integralkosinus Ci(x)", "x > 0, sonst Code 2", "CI(1)", "≈ 0.3374"},
    {"EI", Integrals, "Exponentialintegral Ei(x)", "x ≠ 0, sonst Code 2", "EI(1)", "≈ 1.895"},
    {"AI", Airy, "Airy-Funktion Ai(x)", "alle x", "AI(0)", "≈ 0.3550"},
    {"BI", Airy, "Airy-Funktion Bi(x)", "alle x; groß für x > 0", "BI(0)", "≈ 0.6149"},
    {"SN", Jacobi, "Jacobi sn(x) zum Modul Q (im Bild Q = 1: tanh x)", "alle x", "SN(1)", ""},
    {"CN", Jacobi, "Jacobi cn(x) zum Modul Q (im Bild Q = 1: 1/cosh x)", "alle x", "CN(0)", "1"},
    {"DN", Jacobi, "Jacobi dn(x) zum Modul Q (im Bild Q = 1: 1/cosh x)", "alle x", "DN(0)", "1"},
    {"EULERPHI", Numbers, "Eulersche φ-Funktion: Anzahl der zu n teilerfremden Zahlen bis n",
     "ganze Zahlen ab 1, sonst Code 1", "EULERPHI(12)", "4"},
    {"GAUSS", Numbers, "Dichte der Standardnormalverteilung", "alle x; |x| > 50 wird zu ±50 mit Code 4", "GAUSS(0)",
     "≈ 0.3989"},
    {"GSUMME", Numbers, "Verteilungsfunktion der Standardnormalverteilung (Näherung)", "alle x", "GSUMME(1)",
     "≈ 0.8414"},
    {"MCARLO", Numbers, "Zufallszahl: für 0 aus [0, 1), sonst ganz aus 0 … n-1", "alle x; Folge bei jedem Start gleich",
     "MCARLO(6)", ""},
    {"F1", Own, "eigene Funktion 1 (im Programm leer: 0 und Code 1)", "—", "F1(2)", "0"},
    {"F2", Own, "eigene Funktion 2 (leer)", "—", "F2(2)", "0"},
    {"F3", Own, "eigene Funktion 3 (leer)", "—", "F3(2)", "0"},
    {"F4", Own, "eigene Funktion 4 (leer)", "—", "F4(2)", "0"},
    {"F5", Own, "eigene Funktion 5 (leer)", "—", "F5(2)", "0"},
}};

// The second field is the level ReferenceText prints as "Stufe n". Level 0 marks brackets, the
// decimal comma and spaces, which are printed without a level.
const std::array<OperatorEntry, 19> OperatorReference = {{
    {"^", 3, "Potenz; links gebunden: 2^3^2 = (2^3)^2", "2^3 = 8"},
    {"\\", 3, "Wurzel: a\\b = a^(1/b)", "8\\3 = 2"},
    {"*", 2, "Produkt", "2*3 = 6"},
    {"·", 2, "Produkt, wie *", "2·3 = 6"},
    {"/", 2, "Quotient; durch 0: 10¹⁰ und Code 2", "7/2 = 3.5"},
    {"%", 2, "Rest der Division der gerundeten Zahlen", "7%3 = 1"},
    {"~", 2, "Binomialkoeffizient n über k", "5~2 = 10"},
    {"+", 1, "Summe", "1+2 = 3"},
    {"-", 1, "Differenz; vorn: Vorzeichen", "5-2 = 3"},
    {"&", 1, "Mittelwert (a+b)/2", "4&8 = 6"},
    {"#", 1, "geometrisches Mittel √(a·b)", "4#9 = 6"},
    {"<", 1, "das Kleinere", "3<2 = 2"},
    {">", 1, "das Größere", "3>2 = 3"},
    {";", 1, "liefert a und setzt P = b: zweites Argument von BETA, LOG, WP, EXPP", "LOG(8;2) = 3"},
    {"( )", 0, "Klammer", "(1+2)*3 = 9"},
    {"[ ]", 0, "ganzzahliger Teil (für negative Zahlen der von x-1)", "[2.5] = 2"},
    {"| |", 0, "Betrag", "|0-3| = 3"},
    {",", 0, "Dezimalkomma, wie der Punkt (kein Trennzeichen)", "2,5 = 2.5"},
    {"Leerzeichen", 0, "werden entfernt, auch zwischen Ziffern", "1 000 = 1000"},
}};

// Printed as the symbol in the padded column followed by its meaning, with no example or result.
const std::array<SymbolEntry, 11> SymbolReference = {{
    {"W", "der Winkel im Feld der Formel; er läuft in Grad, die Formel erhält ihn im Bogenmaß"},
    {"X", "der Winkel, wie ihn der Rechner kennt (W wird zu X)"},
    {"P", "der Parameter aus dem Feld P; „;“ setzt ihn neu"},
    {"Q", "im Bild immer 1; Modul von SN, CN, DN"},
    {"R", "immer 0"},
    {"PI", "π = 3.14159…"},
    {"PHI", "goldener Schnitt (√5+1)/2 = 1.61803…"},
    {"É", "Eulersche Zahl e = 2.71828…"},
    {"K0 … K3", "K0 = √(2π), K1 = 1/π, K2 = π², K3 = √π"},
    {"K4 … K6", "K4 = 1/e, K5 = e², K6 = √e; K7 … K9 sind 0"},
    {"Zahlen", "Ziffern mit einem Punkt oder Komma; kein Exponent (1E5 ist 1)"},
}};

// Printed in this order, each as an indented "  - " item in the last section of the reference.
const std::array<const char*, 12> TrapReference = {{
    "„;“ setzt P: 2;3 ist 2, und P ist danach 3.",
    "W3, W4, W5 und WP sind Funktionen, nicht W·3: W3(8) ist 2.",
    "Kein Malzeichen wird ergänzt: 3W liest nur 3, richtig ist 3*W.",
    "W ist in der Formel im Bogenmaß, die Felder von und bis sind in Grad; SINW, COSW, TANW, COTW "
    "nehmen Grad: SINW(30) ist 0.5, SINW(W) rechnet mit W Grad im Bogenmaß.",
    "ARCTANW und ARCSINW liefern Bogenmaß im Bereich [0, π), nicht Grad.",
    "Potenzen binden links: 2^3^2 ist 64. Ein Minus in der Klammer gilt vor der Potenz: (-2^2) ist 4, "
    "-2^2 am Anfang ist -4.",
    "Nach einer überzähligen „)“ wird nichts mehr gelesen: SIN(W))+5 ist SIN(W).",
    "Das letzte Zeichen wird nie als Operator gelesen: 1+ ist 1.",
    "Eine fehlende „)“ am Ende wird still ergänzt: (SIN(W) gilt.",
    "Namen dürfen abgekürzt werden, wenn die Abkürzung am Anfang eines Namens steht: S(4) ist SQR(4), "
    "W(9) ist WURZEL(9); T und G gehen nicht.",
    "INT und HEAVISIDE setzen immer Code 3; danach rechnen ^ und \\ nicht mehr: INT(W)^2 ist 0.",
    "Nur Großbuchstaben: sin(W) kennt die Formel nicht.",
}};

// The accuracy text is converted from Windows-1252 to UTF-8 so that it matches the UTF-8 of the
// other texts. ReferenceText adds a "Genauigkeit" line only when this result is non-empty.
std::string AccuracyText(const char* name)
{
    // The std::string is built from whatever SpecialFunctionAccuracyOf returns for the name and
    // then converted as a whole.
    return Cp1252ToUtf8(std::string(SpecialFunctionAccuracyOf(name)));
}

// Builds the whole reference as one string in four sections: functions by family, operators,
// variables and constants, and traps. Every line ends in "\n", and each section starts after an
// empty line.
std::string ReferenceText()
{
    std::string text = "Funktionen (x ist das Argument; jede Funktion hat genau eines)\n";
    // The outer loop over families and the inner loop over all functions make twelve passes over
    // FunctionReference, and each pass keeps only the matching entries.
    for (const char* family : ReferenceFamilies) {
        text += "\n";
        text += family;
        text += "\n";
        for (const FunctionEntry& entry : FunctionReference) {
            // Both sides are compared as std::string, so the test is on the characters. The family
            // pointer does not have to be the very constant from the anonymous namespace.
            if (std::string(entry.family) != family)
                continue;
            // Example: SQRT yields "  SQRT", padded to fourteen chars, then "Quadratwurzel √x.
            // Bereich: x ≥ 0, sonst 0 und Code 2. Beispiel: SQRT(2) ≈ 1.4142".
            std::string line = Column(entry.name);
            line += entry.meaning;
            line += ". Bereich: ";
            line += entry.domain;
            line += ". Beispiel: ";
            line += entry.example;
            // This tests the first character, so an empty result string skips both the relation
            // and the value.
            if (*entry.result) {
                // "≈ 1.4142" says its own relation.
                line += std::string(entry.result).rfind("≈", 0) == 0 ? " " : " = ";
                line += entry.result;
            }
            text += line + "\n";
            // The accuracy is looked up by the entry's name for every function, and the line is
            // printed only when the text is non-empty. It is indented fourteen spaces, the width
            // of Column.
            if (const std::string accuracy = AccuracyText(entry.name); !accuracy.empty())
                text += std::string(14, ' ') + "Genauigkeit: " + accuracy + "\n";
        }
    }
    // The heading states the rule the level numbers stand for: 3 binds tightest, and equal levels
    // are read from left to right.
    text += "\nOperatoren (Stufe 3 bindet am stärksten; gleiche Stufen von links nach rechts)\n";
    for (const OperatorEntry& entry : OperatorReference) {
        std::string line = Column(entry.symbol);
        // Entries of level 0 get no "Stufe" prefix, so their meaning follows the symbol column
        // directly.
        if (entry.level > 0)
            line += "Stufe " + std::to_string(entry.level) + ": ";
        line += entry.meaning;
        line += ". Beispiel: ";
        line += entry.example;
        text += line + "\n";
    }
    // Symbols carry no example field, so each line is only the padded symbol followed by its
    // meaning.
    text += "\nVariablen und Konstanten\n";
    for (const SymbolEntry& entry : SymbolReference) {
        std::string line = Column(entry.symbol);
        text += line + entry.meaning + "\n";
    }
    // The traps come last, as a list of items without the symbol column.
    text += "\nFallen\n";
    for (const char* trap : TrapReference)
        text += std::string("  - ") + trap + "\n";
    // The text ends with the newline of the last trap line.
    return text;
}
