// The notes on a formula in words, German for the window and English for the command line.
// The texts are UTF-8; the subjects quoted from the formula are converted from Windows-1252.
#pragma once

#include "formula/formulanotes.h"

#include <string>

enum class NoteLanguage { German, English };

// The note without its place: "„+5“ wurde nicht gelesen".
std::string NoteText(const FormulaNote& note, NoteLanguage language);

// The place of the note: "Zeichen 8" / "position 8", "am Ende" / "at the end", or empty for a
// note that has none (an empty formula, a faulted sample).
std::string NotePlace(const FormulaNote& note, NoteLanguage language);

// Place and text: "Zeichen 8: „+5“ wurde nicht gelesen".
std::string NoteLine(const FormulaNote& note, NoteLanguage language);

// The interpreter's outcome code in words.
std::string FormulaCodeText(int code, NoteLanguage language);

// Why an operation left code 2 or 4: "SQRT eines negativen Arguments".
std::string FaultReasonText(const EvaluationFault& fault, NoteLanguage language);
// The operation with its operands: "SQRT(-0.5)", "1.2e-16 ^ 0.5"; the value for a clamped result;
// empty for none.
std::string FaultOperationText(const EvaluationFault& fault);
// Both with the code: "1.2e-16 ^ 0.5: Ergebnis außerhalb e^±16, Potenz verweigert (Code 2)".
std::string FaultText(const EvaluationFault& fault, NoteLanguage language);
