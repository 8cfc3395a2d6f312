// The formula field read for a curve: W turned into X, and the notes on the words it changed.
#include "plotting/anglereading.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace {

// Only capital letters and digits make up a word, so a lowercase letter, an underscore or a sign
// ends it.
bool IsWordCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The names a word may have meant: those it begins (WURZ: WURZEL, WURZEL3, WURZEL4), else the
// nearest; at most three, blank-separated.
std::string NamesFor(const std::string& word)
{
    std::string names;
    int count = 0;
    // Names longer than word that start with it, taken in the list's order until three are found;
    // only when none matches is NearestNames used instead.
    for (const std::string_view name : FunctionNameList()) {
        if (count < 3 && name.size() > word.size() && name.compare(0, word.size(), word) == 0) {
            names += (names.empty() ? "" : " ") + std::string(name);
            ++count;
        }
    }
    if (!names.empty())
        return names;
    for (const std::string& name : NearestNames(word))
        names += (names.empty() ? "" : " ") + name;
    return names;
}

} // namespace

// Words are read through at, the indices of the non-blank characters, so "W U(" reads as the word
// WU. Writes go into a copy, so positions and blanks stay as in formula.
std::string AngleToX(const std::string& formula, std::vector<FormulaNote>* notes)
{
    std::string text = formula;
    std::vector<std::size_t> at; // the characters that are no blanks
    for (std::size_t i = 0; i < formula.size(); ++i) {
        if (formula[i] != ' ')
            at.push_back(i);
    }
    std::size_t k = 0;
    while (k < at.size()) {
        if (!IsWordCharacter(formula[at[k]])) {
            ++k;
            continue;
        }
        std::size_t end = k;
        std::string word;
        while (end < at.size() && IsWordCharacter(formula[at[end]]))
            word += formula[at[end++]];
        // A call means the next non-blank after the word is "(".
        const bool call = end < at.size() && formula[at[end]] == '(';
        // For example, in SINW(W) the word SINW is a called function name and keeps its W. The "("
        // is skipped, and the lone W then becomes X.
        if (!(call && IsFunctionName(word))) {
            for (std::size_t j = k; j < end; ++j) {
                if (formula[at[j]] == 'W')
                    text[at[j]] = 'X';
            }
            // word[0] >= 'A' means the word begins with a letter, not a digit.
            if (notes && call && word.size() > 1 && word[0] >= 'A' && word.find('W') != std::string::npos) {
                FormulaNote note;
                note.kind = NoteKind::AngleInName;
                // position is one-based. subject runs from the word's first to its last character
                // and keeps inner blanks, so length can exceed word.size().
                note.position = at[k] + 1;
                note.subject = formula.substr(at[k], at[end - 1] - at[k] + 1);
                note.length = note.subject.size();
                note.detail = NamesFor(word);
                notes->push_back(std::move(note));
            }
        }
        k = end;
    }
    return text;
}

void DropNotesInsideTurnedWords(std::vector<FormulaNote>& notes)
{
    // Each turned word covers the half-open span from position to position + length. Other notes
    // starting in it are erased, and the word notes themselves stay.
    std::vector<std::pair<std::size_t, std::size_t>> words;
    for (const FormulaNote& note : notes) {
        if (note.kind == NoteKind::AngleInName)
            words.emplace_back(note.position, note.position + note.length);
    }
    if (words.empty())
        return;
    const auto inside = [&](const FormulaNote& note) {
        return note.kind != NoteKind::AngleInName && std::any_of(words.begin(), words.end(), [&](const auto& w) {
                   return note.position >= w.first && note.position < w.second;
               });
    };
    notes.erase(std::remove_if(notes.begin(), notes.end(), inside), notes.end());
}
