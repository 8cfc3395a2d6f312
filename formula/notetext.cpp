// Each kind of note has one German and one English sentence; {s} is the subject, {d} the detail,
// {v} the value, {o} the position of the closer before unread text.
#include "formula/notetext.h"

#include "cp1252/cp1252.h"
#include "formula/evalfault.h"

#include <cmath>
#include <cstdio>

namespace {

// A pattern pair for one note kind or fault cause. NoteText and FaultReasonText take the member
// that matches the language and then fill in its placeholders.
struct NoteWords {
    const char* german;
    const char* english;
};

// Picks the pattern by note.kind. Three kinds switch to a longer pattern when note.detail is not
// empty. DrawnDespiteFault switches to its range form when note.count is above 1.
NoteWords Words(const FormulaNote& note)
{
    switch (note.kind) {
    case NoteKind::Empty:
        return {"die Formel ist leer", "the formula is empty"};
    case NoteKind::Unread:
        // A non-empty detail selects the longer sentence, which shows detail through {d} and
        // note.other as its position through {o}. With no detail, only the unread subject is
        // named.
        if (!note.detail.empty())
            return {"„{s}“ wurde nicht gelesen: „{d}“ an Zeichen {o} schließt keine Klammer und beendet die Formel",
                    "\"{s}\" was not read: \"{d}\" at position {o} closes no bracket and ends the formula"};
        return {"„{s}“ wurde nicht gelesen", "\"{s}\" was not read"};
    case NoteKind::OperandMissingAtEnd:
        return {"nach „{s}“ fehlt am Ende ein Operand", "an operand is missing after \"{s}\" at the end"};
    case NoteKind::OperandMissing:
        return {"vor „{s}“ fehlt ein Operand (gerechnet wird mit 0)",
                "an operand is missing before \"{s}\" (0 is used)"};
    case NoteKind::NotAnOperand:
        return {"„{s}“ ist weder Zahl noch Variable noch Funktion (gerechnet wird mit 0)",
                "\"{s}\" is no number, variable or function (0 is used)"};
    case NoteKind::LowerCase:
        return {"„{s}“ ist klein geschrieben: die Formel kennt nur Großbuchstaben ({u})",
                "\"{s}\" is in lower case: formulas know upper case only ({u})"};
    case NoteKind::MissingCloser:
        return {"die Klammer „{s}“ wird nicht geschlossen", "the bracket \"{s}\" is never closed"};
    case NoteKind::SurplusCloser:
        return {"„{s}“ schließt keine Klammer", "\"{s}\" closes no bracket"};
    case NoteKind::MissingMultiply:
        return {"kein Malzeichen: {d}·{s} schreiben (gelesen wird nur {d})",
                "no multiplication sign: write {d}*{s} (only {d} is read)"};
    case NoteKind::NumberExponent:
        return {"Zahlen haben keinen Exponenten: {d}*10^{e} schreiben (gelesen wird nur {d})",
                "numbers have no exponent: write {d}*10^{e} (only {d} is read)"};
    case NoteKind::MissingOperator:
        return {"zwischen „{d}“ und „{s}“ fehlt ein Operator (etwa *)",
                "an operator is missing between \"{d}\" and \"{s}\" (such as *)"};
    case NoteKind::StrayCharacter:
        return {"„{s}“ ist kein Operator: hier endet der Ausdruck", "\"{s}\" is no operator: the expression ends here"};
    case NoteKind::BlankInNumber:
        return {"„{s}“ wird als eine Zahl gelesen: {d}", "\"{s}\" is read as one number: {d}"};
    case NoteKind::BrokenNumber:
        return {"„{s}“ ist keine Zahl: gelesen wird {v}", "\"{s}\" is no number: it is read as {v}"};
    case NoteKind::UnknownName:
        // A non-empty detail is a blank-separated list of names, which {n} turns into "A, B or C"
        // through NameList. With no detail, the question is left out.
        if (!note.detail.empty())
            return {"„{s}“ ist keine Funktion – gemeint: {n}?", "\"{s}\" is no function name – did you mean {n}?"};
        return {"„{s}“ ist keine Funktion", "\"{s}\" is no function name"};
    case NoteKind::NameWithoutBracket:
        return {"nach {s} fehlt „(“", "\"(\" is missing after {s}"};
    case NoteKind::SemicolonSetsP:
        return {"„;“ setzt P und liefert den Wert links davon (nach der Formel ist P = {v})",
                "\";\" sets P and gives the value on its left (P is {v} after the formula)"};
    case NoteKind::AngleInName:
        if (!note.detail.empty())
            return {"in „{s}“ wird W zu X, denn „{s}“ ist keine Funktion – gemeint: {n}?",
                    "W becomes X in \"{s}\", which is no function name – did you mean {n}?"};
        return {"in „{s}“ wird W zu X, denn „{s}“ ist keine Funktion",
                "W becomes X in \"{s}\", which is no function name"};
    case NoteKind::SampleFault:
        return {"bei W = {v}°: {f}", "at W = {v}°: {f}"};
    case NoteKind::DrawnDespiteFault:
        // For more than one sample, the range form shows the first value {v}, lastValue through
        // {w} and the count {k}. {z} then adds the first faulted operation.
        if (note.count > 1)
            return {"bei W = {v}° … {w}° ({k} Stellen): {r} – {g} und gezeichnet{z}",
                    "at W = {v}° … {w}° ({k} samples): {r} – {g} and drawn{z}"};
        return {"bei W = {v}°: {r} – {g} und gezeichnet{z}", "at W = {v}°: {r} – {g} and drawn{z}"};
    }
    // Reached only for a kind value that no case names. Both patterns are empty, so NoteText
    // returns an empty string.
    return {"", ""};
}

std::string Number(double value, NoteLanguage language)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string shown = text;
    if (language == NoteLanguage::German) {
        for (char& c : shown) {
            if (c == '.')
                c = ',';
        }
    }
    return shown;
}

// "A", "A oder B", "A, B oder C" from blank-separated names.
std::string NameList(const std::string& names, NoteLanguage language)
{
    std::string list;
    std::size_t start = 0;
    std::size_t count = 0;
    std::string words[3];
    // Takes at most the first three names and drops the rest, so "SIN SINH SEC TAN" gives "SIN,
    // SINH or SEC". Two blanks in a row yield an empty word, and empty input yields an empty list.
    while (start < names.size() && count < 3) {
        std::size_t end = names.find(' ', start);
        if (end == std::string::npos)
            end = names.size();
        words[count++] = names.substr(start, end - start);
        // Steps past the blank. After the last word, start becomes size + 1, which ends the loop.
        start = end + 1;
    }
    const char* last = language == NoteLanguage::German ? " oder " : " or ";
    for (std::size_t i = 0; i < count; ++i) {
        // The separator before the last word is " or " (" oder "); the earlier ones are ", ". With
        // two words only " or " appears, and with one word there is no separator.
        if (i > 0)
            list += i + 1 == count ? last : ", ";
        list += words[i];
    }
    return list;
}

// Raises only ASCII a to z. All other bytes, including CP1252 letters beyond ASCII, stay as they
// are. The result feeds {u}, which shows the subject in the case formulas accept.
std::string Upper(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// Why an operation left its code, in the wording of each guard of the interpreter.
enum class FaultCause : std::uint8_t {
    // Each value is an index into CauseWords, so this order must match the table row for row.
    // Unknown is row 0, and CauseOf also returns it when no cause applies.
    Unknown,
    NegativeRoot,
    LogOfNonPositive,
    LogBase,
    PowerParamZero,
    ExponentRange,
    ExppBase,
    DivisionByZero,
    FactorTooLarge,
    RemainderByZero,
    NegativeMeanProduct,
    ProductTooLarge,
    PowerRange16,
    PowerRange15,
    NegativeBaseFraction,
    PowerOverflow,
    RootOfZeroDegree,
    ArcOutsideUnit,
    ArcInsideUnit,
    CosineZero,
    SineZero,
    HyperbolicRange,
    BelowOne,
    FracTooLarge,
    GaussClamped,
    IntegralDomain,
    GammaPole,
    GammaTooLarge,
    GammaSumZero,
    NotComputable,
    UserFunction,
    ResultClamped,
    // Count is not a cause. It is the number of causes and is checked against the table length.
    Count,
};

// One table for every cause; {n} is the function's name.
constexpr NoteWords CauseWords[] = {
    {"Argument außerhalb des Definitionsbereichs", "argument outside the domain"},
    {"{n} eines negativen Arguments", "{n} of a negative argument"},
    {"{n} von 0 oder negativer Zahl", "{n} of 0 or a negative number"},
    {"LOG zur Basis P ≤ 0 oder P = 1", "LOG to a base P <= 0 or P = 1"},
    {"WP mit P = 0", "WP with P = 0"},
    {"Ergebnis außerhalb e^±50, verweigert", "result outside e^±50, refused"},
    {"EXPP zur Basis P ≤ 0", "EXPP to a base P <= 0"},
    {"Division durch 0", "division by 0"},
    {"Faktor ab 10¹⁰, Produkt verweigert", "factor of 1e10 or more, product refused"},
    {"Rest der Division durch 0", "remainder of a division by 0"},
    {"Mittel # eines negativen Produkts", "mean # of a negative product"},
    {"Produkt ~ über 10¹⁰ oder Division durch 0", "product ~ above 1e10 or division by 0"},
    {"Ergebnis außerhalb e^±16, Potenz verweigert", "result outside e^±16, power refused"},
    {"Ergebnis außerhalb e^±15, Potenz verweigert", "result outside e^±15, power refused"},
    {"negative Basis mit gebrochenem Exponenten", "negative base with a fractional exponent"},
    {"Potenz über 10¹⁰, begrenzt", "power above 1e10, clamped"},
    {"Wurzel vom Grad 0", "root of degree 0"},
    {"{n} eines Arguments außerhalb −1 … 1", "{n} of an argument outside -1 … 1"},
    {"{n} eines Arguments zwischen −1 und 1", "{n} of an argument between -1 and 1"},
    {"{n} bei cos = 0", "{n} where cos = 0"},
    {"{n} bei sin = 0", "{n} where sin = 0"},
    {"{n} ab |x| = 50, Ergebnis auf 10¹⁰ gesetzt", "{n} from |x| = 50 on, result set to 1e10"},
    {"{n} eines Arguments unter 1", "{n} of an argument below 1"},
    {"FRAC ab |x| = 10¹⁰", "FRAC from |x| = 1e10 on"},
    {"GAUSS-Argument über ±50, begrenzt", "GAUSS argument beyond ±50, clamped"},
    {"{n} außerhalb seines Bereichs", "{n} outside its range"},
    {"{n} an einer Polstelle (0, −1, −2, …)", "{n} at a pole (0, -1, -2, …)"},
    {"{n} über 43", "{n} above 43"},
    {"BETA: GAMMA(x + P) ist 0", "BETA: GAMMA(x + P) is 0"},
    {"{n} hier nicht berechenbar", "{n} cannot be computed here"},
    {"Fehler in {n}", "error in {n}"},
    {"Ergebnis über 10¹⁰, begrenzt", "result above 1e10, clamped"},
};
// Catches a table of the wrong length, but not rows in the wrong order.
static_assert(std::size(CauseWords) == std::size_t(FaultCause::Count));

// Excludes infinities and NaN. Without isfinite, an infinity would count as whole, because trunc
// leaves it unchanged.
bool IsWhole(double value)
{
    return std::isfinite(value) && value == std::trunc(value);
}

// Maps the operator byte of an operator fault to its cause. For '\\' and '^' it also looks at the
// operands and the code, to tell range faults from a negative base.
FaultCause OperatorCause(const EvaluationFault& f)
{
    switch (f.op) {
    case '*':
    // 0xB7 takes the same cause as '*', and FaultOperationText prints it as '*'.
    case 0xB7:
        return FaultCause::FactorTooLarge;
    case '/':
        return FaultCause::DivisionByZero;
    case '%':
        return FaultCause::RemainderByZero;
    case '#':
        return FaultCause::NegativeMeanProduct;
    case '~':
        return FaultCause::ProductTooLarge;
    case '\\':
        // The right operand of '\\' is the degree, and degree 0 has its own cause. Otherwise a
        // negative left operand with 1/right not whole is a fractional power: left -8 with right 3
        // gives 1/3, so NegativeBaseFraction, while right 0.5 gives 2, so PowerRange15.
        if (f.right == 0)
            return FaultCause::RootOfZeroDegree;
        return std::signbit(f.left) && !IsWhole(1 / f.right) ? FaultCause::NegativeBaseFraction
                                                             : FaultCause::PowerRange15;
    case '^':
        // Code 4 (overflow in FormulaCodeText) decides first. Then, for a nonzero negative base,
        // (-2)^3 gives PowerRange15 and (-2)^0.5 gives NegativeBaseFraction. Every other base, -0
        // included because of the f.left != 0 test, gives PowerRange16.
        if (f.code == 4)
            return FaultCause::PowerOverflow;
        if (std::signbit(f.left) && f.left != 0)
            return IsWhole(f.right) ? FaultCause::PowerRange15 : FaultCause::NegativeBaseFraction;
        return FaultCause::PowerRange16;
    default:
        return FaultCause::Unknown;
    }
}

FaultCause FunctionCause(const EvaluationFault& f)
{
    // The function is found again from the fault's position. f.left is its argument and f.param
    // the value of P, and the names are compared exactly as returned.
    const std::string_view name = FunctionNameAt(f.position);
    const double x = f.left;
    if (name == "SQRT" || name == "WURZEL" || name == "WURZEL4" || name == "W4")
        return FaultCause::NegativeRoot;
    if (name == "LN" || name == "LG" || name == "LD")
        return FaultCause::LogOfNonPositive;
    // LOG fails either on its argument or on its base P. A positive argument means the base caused
    // the fault.
    if (name == "LOG")
        return x <= 0 ? FaultCause::LogOfNonPositive : FaultCause::LogBase;
    if (name == "WP")
        return x <= 0 ? FaultCause::LogOfNonPositive
                      : (f.param == 0 ? FaultCause::PowerParamZero : FaultCause::ExponentRange);
    if (name == "EXPP")
        return f.param <= 0 ? FaultCause::ExppBase : FaultCause::ExponentRange;
    if (name == "SEC")
        return FaultCause::CosineZero;
    if (name == "CSC")
        return FaultCause::SineZero;
    if (name == "ARCSIN" || name == "ARCCOS" || name == "ARCSINW" || name == "ARTANH")
        return FaultCause::ArcOutsideUnit;
    if (name == "ARCSEC" || name == "ARCCSC")
        return FaultCause::ArcInsideUnit;
    if (name == "COSH")
        return FaultCause::HyperbolicRange;
    if (name == "ARCOSH")
        return FaultCause::BelowOne;
    if (name == "FRAC")
        return FaultCause::FracTooLarge;
    if (name == "GAUSS")
        return FaultCause::GaussClamped;
    if (name == "SI" || name == "CI" || name == "EI")
        return FaultCause::IntegralDomain;
    // Follows GammaFunction's two failures: an argument above 43, and otherwise a pole at 0, -1,
    // -2, …
    if (name == "GAMMA")
        return x > 43 ? FaultCause::GammaTooLarge : FaultCause::GammaPole;
    if (name == "BETA")
        return FaultCause::GammaSumZero;
    // These four names reach SpecialFunctionByCode, so they share one cause with no finer reason.
    if (name == "GAMMALN" || name == "DIGAMMA" || name == "BESSJ0" || name == "BESSJ1")
        return FaultCause::NotComputable;
    // Any other two-character name starting with F counts as a user function. This test comes
    // last, so the built-in names above are matched first.
    if (name.size() == 2 && name[0] == 'F')
        return FaultCause::UserFunction;
    return FaultCause::Unknown;
}

FaultCause CauseOf(const EvaluationFault& f)
{
    // Only the kind of operation picks the mapper. A Result fault always means a clamped result,
    // and None falls to Unknown.
    switch (f.operation) {
    case FaultOperation::Operator:
        return OperatorCause(f);
    case FaultOperation::Function:
        return FunctionCause(f);
    case FaultOperation::Result:
        return FaultCause::ResultClamped;
    case FaultOperation::None:
        break;
    }
    return FaultCause::Unknown;
}

// An operand as the note shows it: short, with a point as in formulas.
std::string Operand(double value)
{
    char text[40];
    const double size = std::fabs(value);
    // Zero and magnitudes from 1e-4 up to 1e6 get six significant digits, all others two. So 0.5
    // shows as "0.5" and 1234567 as "1.2e+06". A point is kept in both languages.
    std::snprintf(text, sizeof text, size != 0 && (size < 1e-4 || size >= 1e6) ? "%.2g" : "%.6g", value);
    return text;
}

// "mit 0 weitergerechnet": the value the faulted operation gave instead.
std::string GoneOnWith(const EvaluationFault& fault, NoteLanguage language)
{
    const bool german = language == NoteLanguage::German;
    // With no fault operation, no substitute value is named. Otherwise substitute is formatted by
    // Number, with a comma in German.
    if (fault.operation == FaultOperation::None)
        return german ? "weitergerechnet" : "computed on";
    return german ? "mit " + Number(fault.substitute, language) + " weitergerechnet"
                  : "computed on with " + Number(fault.substitute, language);
}

} // namespace

std::string FaultReasonText(const EvaluationFault& fault, NoteLanguage language)
{
    const NoteWords words = CauseWords[std::size_t(CauseOf(fault))];
    std::string text = language == NoteLanguage::German ? words.german : words.english;
    // Only the first {n} is replaced, and every row of CauseWords has at most one. The name comes
    // from FunctionNameAt even for operator faults, but those rows hold no {n}.
    const std::size_t at = text.find("{n}");
    if (at != std::string::npos)
        text.replace(at, 3, std::string(FunctionNameAt(fault.position)));
    return text;
}

std::string FaultOperationText(const EvaluationFault& fault)
{
    // Writes the faulted operation as a formula shows it: "5 / 0", "LN(-1)", or the bare value for
    // a clamped result. None gives an empty string, which FaultText and {z} test for.
    switch (fault.operation) {
    case FaultOperation::Operator:
        return Operand(fault.left) + " " +
               (fault.op == 0xB7 ? std::string("*") : std::string(1, static_cast<char>(fault.op))) + " " +
               Operand(fault.right);
    case FaultOperation::Function:
        return std::string(FunctionNameAt(fault.position)) + "(" + Operand(fault.left) + ")";
    case FaultOperation::Result:
        return Operand(fault.left);
    case FaultOperation::None:
        break;
    }
    return {};
}

std::string FaultText(const EvaluationFault& fault, NoteLanguage language)
{
    const std::string operation = FaultOperationText(fault);
    const std::string code =
        (language == NoteLanguage::German ? " (Code " : " (code ") + std::to_string(fault.code) + ")";
    const std::string reason = FaultReasonText(fault, language);
    // For example, a '/' fault on 5 and 0 with code 2 reads "5 / 0: division by 0 (code 2)". With
    // no operation text, the reason stands alone before the code.
    return operation.empty() ? reason + code : operation + ": " + reason + code;
}

std::string FormulaCodeText(int code, NoteLanguage language)
{
    const bool german = language == NoteLanguage::German;
    // Codes 1 to 4 have their own texts. 0 and every other value read "no error".
    switch (code) {
    case 1:
        return german ? "Syntaxfehler in der Formel (Code 1)" : "syntax error in the formula (code 1)";
    case 2:
        return german ? "Argument außerhalb des Definitionsbereichs oder Division durch 0 (Code 2)"
                      : "argument outside the domain or division by 0 (code 2)";
    case 3:
        return german ? "Wert außerhalb des zulässigen Bereichs (Code 3)" : "value out of range (code 3)";
    case 4:
        return german ? "Überlauf, Ergebnis über 10¹⁰ (Code 4)" : "overflow, result above 1e10 (code 4)";
    default:
        return german ? "kein Fehler" : "no error";
    }
}

std::string NoteText(const FormulaNote& note, NoteLanguage language)
{
    const NoteWords words = Words(note);
    const std::string pattern = language == NoteLanguage::German ? words.german : words.english;
    std::string text;
    // Copies the pattern and replaces each three-character placeholder "{c}". A '{' without a '}'
    // two places later is copied as it is, and an unknown letter is copied together with its
    // braces. Subject, detail and name lists are converted from CP1252 to UTF-8.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The length test keeps pattern[i + 2] inside the string.
        if (pattern[i] != '{' || i + 2 >= pattern.size() || pattern[i + 2] != '}') {
            text += pattern[i];
            continue;
        }
        switch (pattern[i + 1]) {
        case 's':
            text += Cp1252ToUtf8(note.subject);
            break;
        case 'u':
            text += Cp1252ToUtf8(Upper(note.subject));
            break;
        case 'd':
            text += Cp1252ToUtf8(note.detail);
            break;
        case 'e': {
            // {e} is the text after the first 'E' of the subject, such as "3" for "2E3". It is
            // empty when there is no 'E' and is inserted without conversion.
            const std::size_t e = note.subject.find('E');
            text += e == std::string::npos ? std::string() : note.subject.substr(e + 1);
            break;
        }
        case 'n':
            text += Cp1252ToUtf8(NameList(note.detail, language));
            break;
        case 'v':
            text += Number(note.value, language);
            break;
        case 'o':
            text += std::to_string(note.other);
            break;
        case 'c':
            text += FormulaCodeText(note.code, language);
            break;
        case 'f':
            // {f} and {r} fall back to the text of note.code when the note carries no fault
            // operation.
            text += note.fault.operation == FaultOperation::None ? FormulaCodeText(note.code, language)
                                                                 : FaultText(note.fault, language);
            break;
        case 'k':
            text += std::to_string(note.count);
            break;
        case 'w':
            text += Number(note.lastValue, language);
            break;
        case 'r':
            text += note.fault.operation == FaultOperation::None ? FormulaCodeText(note.code, language)
                                                                 : FaultReasonText(note.fault, language);
            break;
        case 'g':
            text += GoneOnWith(note.fault, language);
            break;
        case 'z':
            // {z} adds " (first …)" only for a fault seen at more than one sample. The
            // single-sample pattern also holds {z}, but a count of 1 or less leaves it empty.
            if (note.fault.operation != FaultOperation::None && note.count > 1 &&
                !FaultOperationText(note.fault).empty())
                text += (language == NoteLanguage::German ? " (zuerst " : " (first ") + FaultOperationText(note.fault) +
                        ")";
            break;
        default:
            text += pattern.substr(i, 3);
            break;
        }
        // Moves i onto the closing '}', which the loop's ++i then passes.
        i += 2;
    }
    return text;
}

std::string NotePlace(const FormulaNote& note, NoteLanguage language)
{
    const bool german = language == NoteLanguage::German;
    // Position 0 means the note has no place. A zero length at a nonzero position marks the end of
    // the formula. Otherwise the position number is shown, such as "position 7".
    if (note.position == 0)
        return {};
    if (note.length == 0)
        return german ? "am Ende" : "at the end";
    return (german ? "Zeichen " : "position ") + std::to_string(note.position);
}

std::string NoteLine(const FormulaNote& note, NoteLanguage language)
{
    const std::string place = NotePlace(note, language);
    // Puts the place and ": " in front when there is a place, as in "position 7: …". A note
    // without a place shows its text alone.
    return place.empty() ? NoteText(note, language) : place + ": " + NoteText(note, language);
}
