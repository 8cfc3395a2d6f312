// Recording notes while the evaluator parses: each hook looks at the evaluator's state at one
// place of the grammar and says, in the positions of the typed text, what was read there.
#include "formula/formulanotes.h"

#include "formula/functiontable.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsNumberCharacter(unsigned char c)
{
    return IsDigit(c) || c == '.' || c == SmallEAcute;
}

bool IsUpper(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsLower(unsigned char c)
{
    return c >= 'a' && c <= 'z';
}

bool IsNameCharacter(unsigned char c)
{
    return IsUpper(c) || IsDigit(c);
}

bool IsCloser(unsigned char c)
{
    return c == ')' || c == ']' || c == '|';
}

bool IsOperatorCharacter(unsigned char c)
{
    return std::string_view("+-&#<>;*/%~^\\").find(static_cast<char>(c)) != std::string_view::npos || c == MiddleDot;
}

// A character that begins an operand when it stands in operator position.
bool BeginsOperand(unsigned char c)
{
    return IsUpper(c) || IsNumberCharacter(c) || c == '(' || c == '[' || c == CapitalEAcute || IsLower(c);
}

std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // Optimal string alignment: insertions, deletions, substitutions and swaps of neighbours.
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    std::vector<std::size_t> d((n + 1) * (m + 1));
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * (m + 1) + j]; };
    for (std::size_t i = 0; i <= n; ++i)
        at(i, 0) = i;
    for (std::size_t j = 0; j <= m; ++j)
        at(0, j) = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(n, m);
}

// The word of name characters at normalised position p and after it.
std::size_t WordEnd(const EvalState& s, std::size_t p)
{
    std::size_t end = p;
    while (end <= s.Len && IsNameCharacter(s.At(end)))
        ++end;
    return end; // one past the word
}

// The number token that ends at normalised position last.
std::size_t NumberStart(const EvalState& s, std::size_t last)
{
    std::size_t start = last;
    while (start > 1 && IsNumberCharacter(s.At(start - 1)))
        --start;
    return start;
}

// Notes on a character c at normalised position p that stands where an operator belongs and is
// none: a missing "*" after a number, a missing operator between operands, or a stray character.
void NoteInOperatorPosition(const EvalState& s, std::size_t p)
{
    NoteSink& sink = *s.Notes;
    const unsigned char c = s.At(p);
    const unsigned char before = p > 1 ? s.At(p - 1) : 0;
    FormulaNote note;
    note.position = sink.Origin(p);
    note.length = 1;
    note.subject = sink.Typed(p, p);
    if (BeginsOperand(c) && IsNumberCharacter(before)) {
        const std::size_t start = NumberStart(s, p - 1);
        note.detail = sink.Typed(start, p - 1);
        const bool exponent = c == 'E' && (IsDigit(s.At(p + 1)) || s.At(p + 1) == '-' || s.At(p + 1) == '+');
        note.kind = exponent ? NoteKind::NumberExponent : NoteKind::MissingMultiply;
        if (exponent) {
            note.position = sink.Origin(start);
            std::size_t end = p + 2;
            while (end <= s.Len && IsDigit(s.At(end)))
                ++end;
            note.subject = sink.Typed(start, end - 1);
            note.length = note.subject.size();
        }
    } else if (BeginsOperand(c) && before != 0) {
        note.kind = NoteKind::MissingOperator;
        note.detail = sink.Typed(p - 1, p - 1);
    } else {
        note.kind = NoteKind::StrayCharacter;
    }
    sink.lastNoted = p;
    sink.coveredUntil = std::max(sink.coveredUntil, note.position + note.length - 1);
    sink.Add(std::move(note));
}

// Whether the "(" at normalised position opener opens the argument of a function that reads P,
// where a ";" directly inside is how that function gets its second input.
bool OpensSecondInput(const EvalState& s, std::size_t opener)
{
    std::size_t start = opener;
    while (start > 1 && IsNameCharacter(s.At(start - 1)))
        --start;
    const std::string_view word(s.Text + start - 1, opener - start);
    return word == "BETA" || word == "LOG" || word == "WP" || word == "EXPP";
}

// Every ";" read as an operator before normalised position end sets P; noted where it does so
// outside a function that reads P, with the P the formula leaves. One pass: the brackets still
// open are kept on a stack, each with whether it is such a function's argument.
void NoteSemicolons(const EvalState& s, std::size_t end)
{
    NoteSink& sink = *s.Notes;
    std::vector<bool> open;
    for (std::size_t at = 1; at < end && at <= s.Len; ++at) {
        const unsigned char c = s.At(at);
        if (c == '(' || c == '[') {
            open.push_back(c == '(' && OpensSecondInput(s, at));
            continue;
        }
        if (c == ')' || c == ']') {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        if (c != ';' || at == 1 || (!open.empty() && open.back()))
            continue;
        FormulaNote note;
        note.kind = NoteKind::SemicolonSetsP;
        note.position = sink.Origin(at);
        note.length = 1;
        note.subject = ";";
        note.value = ParamP;
        sink.Add(std::move(note));
    }
}

} // namespace

std::vector<std::string> NearestNames(const std::string& word)
{
    const std::size_t limit = word.size() <= 4 ? 1 : 2;
    std::vector<std::pair<std::size_t, std::string_view>> near;
    for (const std::string_view name : FunctionNameList()) {
        const std::size_t distance = EditDistance(word, name);
        if (distance <= limit)
            near.emplace_back(distance, name);
    }
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < near.size() && i < 3; ++i)
        names.emplace_back(near[i].second);
    return names;
}

const std::vector<std::string_view>& FunctionNameList()
{
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        std::size_t start = 0;
        while (start < FunctionNames.size()) {
            std::size_t end = FunctionNames.find(' ', start);
            if (end == std::string_view::npos)
                end = FunctionNames.size();
            list.push_back(FunctionNames.substr(start, end - start));
            start = end + 1;
        }
        return list;
    }();
    return names;
}

bool IsFunctionName(const std::string& word)
{
    const auto& names = FunctionNameList();
    return std::find(names.begin(), names.end(), word) != names.end();
}

void NoteSink::MapPositions(std::string_view normalised)
{
    // The normaliser only turns commas into points, removes blanks (a text of blanks keeps one)
    // and puts a "0" in front of a leading sign and of each "-X^" after "(": walking both texts
    // together, a character that does not match the next typed one is such a "0".
    origin_.assign(normalised.size(), 1);
    std::size_t j = 0;
    for (std::size_t i = 0; i < normalised.size(); ++i) {
        while (j < typed_.size() && typed_[j] == ' ' && normalised[i] != ' ')
            ++j;
        if (j >= typed_.size()) {
            origin_[i] = typed_.size();
            continue;
        }
        const char t = typed_[j] == ',' ? '.' : typed_[j];
        // The plotting run's X in place of a typed W reads as the same character.
        const bool same = t == normalised[i] || (typed_[j] == 'W' && normalised[i] == 'X');
        origin_[i] = j + 1;
        if (same)
            ++j;
    }
}

void NoteSink::WatchFault(std::uint8_t before, const EvaluationFault& operation)
{
    const std::uint8_t after = FormulaError;
    if (after == before)
        return;
    if (after == 2 || after == 4) {
        if (fault.operation == FaultOperation::None) {
            fault = operation;
            fault.code = after;
        }
    } else {
        fault = {};
    }
}

void NoteSink::Add(FormulaNote note)
{
    notes_.push_back(std::move(note));
}

std::size_t NoteSink::Origin(std::size_t p) const
{
    if (p == 0)
        return 1;
    if (p > origin_.size())
        return typed_.size() + 1;
    return origin_[p - 1];
}

std::string NoteSink::Typed(std::size_t from, std::size_t to) const
{
    if (from > origin_.size() || to < from)
        return {};
    const std::size_t a = Origin(from);
    const std::size_t b = to >= origin_.size() ? typed_.size() : Origin(to);
    if (a > typed_.size() || b < a)
        return {};
    return typed_.substr(a - 1, b - a + 1);
}

void NoteFaultyOperand(const EvalState& s)
{
    NoteSink& sink = *s.Notes;
    const unsigned char c = s.At(s.Pos);
    if (c == ' ')
        return; // a text of blanks: noted as empty
    FormulaNote note;
    if (s.Pos > s.Len) {
        // A name without its bracket has said all there is.
        if (!sink.Notes().empty() && sink.Notes().back().kind == NoteKind::NameWithoutBracket)
            return;
        note.kind = NoteKind::OperandMissingAtEnd;
        note.position = sink.TypedLength() + 1;
        note.subject = sink.Typed(s.Len, s.Len);
        sink.lastNoted = s.Pos;
        sink.Add(std::move(note));
        return;
    }
    note.position = sink.Origin(s.Pos);
    note.length = 1;
    note.subject = sink.Typed(s.Pos, s.Pos);
    if (IsLower(c)) {
        note.kind = NoteKind::LowerCase;
        std::size_t end = s.Pos;
        while (end <= s.Len && (IsLower(s.At(end)) || IsDigit(s.At(end))))
            ++end;
        note.subject = sink.Typed(s.Pos, end - 1);
        note.length = note.subject.size();
    } else if (IsOperatorCharacter(c) || IsCloser(c)) {
        note.kind = NoteKind::OperandMissing;
    } else {
        note.kind = NoteKind::NotAnOperand;
    }
    sink.lastNoted = s.Pos;
    sink.Add(std::move(note));
}

void NoteStrayCharacter(const EvalState& s)
{
    const std::size_t p = s.Pos - 1;
    // The faulty operand before has been noted at the same character.
    if (s.Notes->lastNoted == p || s.Notes->afterUnknownName)
        return;
    NoteInOperatorPosition(s, p);
}

void NoteBracketEnd(const EvalState& s, std::size_t opener)
{
    NoteSink& sink = *s.Notes;
    // A function name with no "(" opened nothing.
    if (opener > s.Len || sink.afterUnknownName)
        return;
    // A closer or a stray character read by the evaluator ended the bracket; the bracket's own
    // closer, if any, comes later and finds none open.
    if (s.CurOp != EndMarker) {
        if (!IsCloser(s.CurOp))
            ++sink.strayClosed;
        return;
    }
    // A bracket at the very end: the missing operand has been noted.
    if (opener == s.Len)
        return;
    // The end of the text ended it: the last character closes it when it is a closer (it is never
    // read as an operator), but only one bracket.
    if (s.Pos == s.Len && IsCloser(s.At(s.Pos)) && !sink.finalCloserTaken) {
        sink.finalCloserTaken = true;
        return;
    }
    FormulaNote note;
    note.kind = NoteKind::MissingCloser;
    note.position = sink.Origin(opener);
    note.length = 1;
    note.subject = sink.Typed(opener, opener);
    sink.Add(std::move(note));
}

void NoteBrokenNumber(const EvalState& s, std::size_t start, double value)
{
    NoteSink& sink = *s.Notes;
    FormulaNote note;
    note.kind = NoteKind::BrokenNumber;
    note.position = sink.Origin(start);
    note.subject = sink.Typed(start, s.Pos - 1);
    note.length = note.subject.size();
    note.value = value;
    sink.Add(std::move(note));
}

void NoteUnknownName(const EvalState& s, std::size_t start)
{
    NoteSink& sink = *s.Notes;
    const std::size_t end = std::max(WordEnd(s, start), start + 1);
    FormulaNote note;
    note.position = sink.Origin(start);
    note.subject = sink.Typed(start, end - 1);
    note.length = note.subject.size();
    const std::string word(s.Text + start - 1, end - start);
    if (IsFunctionName(word)) {
        // Known, but followed by something else than its "(" (SIN+1, SIN X(1)).
        note.kind = NoteKind::NameWithoutBracket;
    } else {
        note.kind = NoteKind::UnknownName;
        for (const std::string& name : NearestNames(word))
            note.detail += (note.detail.empty() ? "" : " ") + name;
        if (!sink.afterUnknownName)
            sink.unknownNameAt = start;
        sink.afterUnknownName = true;
    }
    sink.lastNoted = start;
    sink.Add(std::move(note));
}

void NoteFunctionName(const EvalState& s, std::size_t start)
{
    // LookupFunction left Scan at the "(" or past the end when there is none.
    if (s.Scan <= s.Len)
        return;
    NoteSink& sink = *s.Notes;
    FormulaNote note;
    note.kind = NoteKind::NameWithoutBracket;
    note.position = sink.Origin(start);
    note.subject = sink.Typed(start, s.Len);
    note.length = note.subject.size();
    sink.Add(std::move(note));
}

void NoteEnd(const EvalState& s)
{
    NoteSink& sink = *s.Notes;
    // What was read: up to the first unknown name, else up to where the formula ended.
    NoteSemicolons(s, sink.afterUnknownName ? sink.unknownNameAt : (s.CurOp == EndMarker ? s.Len : s.Pos - 1));
    if (sink.afterUnknownName)
        return;
    if (s.CurOp == EndMarker) {
        // The last character is never read as an operator.
        if (s.Pos != s.Len || sink.lastNoted == s.Pos)
            return;
        const unsigned char c = s.At(s.Pos);
        if (c == ' ')
            return; // a text of blanks: noted as empty
        if (IsCloser(c)) {
            if (sink.finalCloserTaken)
                return;
            if (sink.strayClosed > 0)
                return; // it closes what a stray character ended before
            FormulaNote note;
            note.kind = NoteKind::SurplusCloser;
            note.position = sink.Origin(s.Pos);
            note.length = 1;
            note.subject = sink.Typed(s.Pos, s.Pos);
            sink.Add(std::move(note));
            return;
        }
        if (IsOperatorCharacter(c)) {
            FormulaNote note;
            note.kind = NoteKind::OperandMissingAtEnd;
            note.position = sink.Origin(s.Pos);
            note.length = 1;
            note.subject = sink.Typed(s.Pos, s.Pos);
            sink.Add(std::move(note));
            return;
        }
        NoteInOperatorPosition(s, s.Pos);
        return;
    }
    // A closer with no bracket open, or a stray character (noted when it was read), ended the
    // formula; what follows was never read.
    if (s.Pos > s.Len)
        return;
    FormulaNote note;
    note.kind = NoteKind::Unread;
    note.position = sink.Origin(s.Pos);
    note.subject = sink.Typed(s.Pos, s.Len);
    note.length = note.subject.size();
    if (note.position <= sink.coveredUntil) {
        const std::size_t skipped = sink.coveredUntil + 1 - note.position;
        if (skipped >= note.subject.size())
            return;
        note.subject.erase(0, skipped);
        note.position += skipped;
        note.length = note.subject.size();
    }
    if (IsCloser(s.CurOp) && sink.strayClosed == 0) {
        note.other = sink.Origin(s.Pos - 1);
        note.detail = sink.Typed(s.Pos - 1, s.Pos - 1);
    }
    sink.Add(std::move(note));
}

void NoteSink::NoteBlanksInNumbers()
{
    const auto isNumber = [](char c) { return IsDigit(static_cast<unsigned char>(c)) || c == '.' || c == ','; };
    std::size_t i = 0;
    while (i < typed_.size()) {
        if (!isNumber(typed_[i])) {
            ++i;
            continue;
        }
        // A run of number characters and blanks that has a blank between two number characters.
        const std::size_t start = i;
        std::size_t last = i;
        bool joined = false;
        for (std::size_t j = i + 1; j < typed_.size() && (isNumber(typed_[j]) || typed_[j] == ' '); ++j) {
            if (isNumber(typed_[j])) {
                joined = joined || typed_[j - 1] == ' ';
                last = j;
            }
        }
        if (joined) {
            FormulaNote note;
            note.kind = NoteKind::BlankInNumber;
            note.position = start + 1;
            note.subject = typed_.substr(start, last - start + 1);
            note.length = note.subject.size();
            for (const char c : note.subject) {
                if (c != ' ')
                    note.detail += c == ',' ? '.' : c;
            }
            Add(std::move(note));
        }
        i = last + 1;
    }
}
