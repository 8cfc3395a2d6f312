// Each kind of note has one German and one English sentence; {s} is the subject, {d} the detail,
// {v} the value, {o} the position of the closer before unread text.
#include "formula/notetext.h"

#include "cp1252/cp1252.h"

#include <cstdio>

namespace {

struct NoteWords {
    const char* german;
    const char* english;
};

NoteWords Words(const FormulaNote& note)
{
    switch (note.kind) {
    case NoteKind::Empty:
        return {"die Formel ist leer", "the formula is empty"};
    case NoteKind::Unread:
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
        return {"bei W = {v}°: {c}", "at W = {v}°: {c}"};
    }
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
    while (start < names.size() && count < 3) {
        std::size_t end = names.find(' ', start);
        if (end == std::string::npos)
            end = names.size();
        words[count++] = names.substr(start, end - start);
        start = end + 1;
    }
    const char* last = language == NoteLanguage::German ? " oder " : " or ";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            list += i + 1 == count ? last : ", ";
        list += words[i];
    }
    return list;
}

std::string Upper(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

} // namespace

std::string FormulaCodeText(int code, NoteLanguage language)
{
    const bool german = language == NoteLanguage::German;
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
    for (std::size_t i = 0; i < pattern.size(); ++i) {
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
        default:
            text += pattern.substr(i, 3);
            break;
        }
        i += 2;
    }
    return text;
}

std::string NotePlace(const FormulaNote& note, NoteLanguage language)
{
    const bool german = language == NoteLanguage::German;
    if (note.position == 0)
        return {};
    if (note.length == 0)
        return german ? "am Ende" : "at the end";
    return (german ? "Zeichen " : "position ") + std::to_string(note.position);
}

std::string NoteLine(const FormulaNote& note, NoteLanguage language)
{
    const std::string place = NotePlace(note, language);
    return place.empty() ? NoteText(note, language) : place + ": " + NoteText(note, language);
}
