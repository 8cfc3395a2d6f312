// The formula field as the interpreter reads it for a curve: the angle W becomes the variable X,
// and the notes on words that this turning changed. Free of widgets.
#pragma once

#include "formula/formulanotes.h"

#include <string>
#include <vector>

// The formula field as the interpreter reads it: every W (the angle) becomes X, except a W in a
// word that is one of the 72 function names and is followed by its "(", so that WURZEL(W),
// SINW(W) and W3(W) stay functions of the angle. Words are runs of capital letters and digits,
// read across blanks as the interpreter does. notes, when given, receive a note for every other
// word followed by "(" in which a W becomes X (WURZ(W) turns into XURZ(X)).
std::string AngleToX(const std::string& formula, std::vector<FormulaNote>* notes = nullptr);

// Drops the interpreter's notes inside a word whose W became X (XURZ): they follow from the
// turning, which the word's own note says.
void DropNotesInsideTurnedWords(std::vector<FormulaNote>& notes);
