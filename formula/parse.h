// The recursive descent over a normalised formula, written once for two back ends: the interpreter
// computes each value at the moment it is read (evaluator.cpp), the compiler records the same steps
// in the same order for a compiled formula to replay (compiledformula.cpp). Every decision here
// depends on the text alone; what a step computes, and the codes it writes, belong to the back end.
//
// A back end provides: a type Value; Number (a number token at Pos), Constant (a named constant),
// VariableX, VariableP, VariableQ, VariableR; Faulty (an operand that is none: code 1, value 0);
// SyntaxError (code 1); Negate; Apply (an operator); Magnitude ("|"); IntegerPart ("["); Function
// (a name position and its argument); OpenLevel, false when no further bracket or call may open,
// and CloseLevel. Only the interpreter's states record notes (formulanotes.h).
#pragma once

#include "formula/evaluator.h"
#include "formula/formulanotes.h"
#include "formula/functiontable.h"

#include <string_view>

enum class OperandKind : std::uint8_t { Faulty, Bracket, Bar, Floor, Number, Function, Constant, P, Q, R, X, Euler };

inline constexpr std::array<OperandKind, 256> OperandKinds = [] {
    std::array<OperandKind, 256> kinds{};
    for (unsigned char c : std::string_view("0123456789."))
        kinds[c] = OperandKind::Number;
    for (unsigned char c : std::string_view("ABCDEFGHIJLMNOSTVW"))
        kinds[c] = OperandKind::Function;
    kinds['('] = OperandKind::Bracket;
    kinds['|'] = OperandKind::Bar;
    kinds['['] = OperandKind::Floor;
    kinds['K'] = OperandKind::Constant;
    kinds['P'] = OperandKind::P;
    kinds['Q'] = OperandKind::Q;
    kinds['R'] = OperandKind::R;
    kinds['X'] = OperandKind::X;
    kinds[CapitalEAcute] = OperandKind::Euler;
    return kinds;
}();

inline constexpr double NearestPi = 3.141592653589793;
// PHI and É stand for values computed once: computing them at every reading gives the same value.
inline const double Phi = static_cast<double>((std::sqrt(5.0L) + 1) / 2);
inline const double Euler = static_cast<double>(std::exp(1.0L));

// K and the digit after it: K0..K6, 0 for K7..K9; any other character counts as 0 and is consumed.
inline double KConstant(EvalState& s)
{
    const unsigned char digit = s.At(s.Pos + 1);
    s.Pos += 2;
    const int n = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    return n < 7 ? KConstants[n] : 0.0;
}

template <class Back>
typename Back::Value ParseExpression(EvalState& s, Back& back);

// One open bracket or call, closed again however its operand ends.
template <class Back>
class LevelOf {
public:
    explicit LevelOf(Back& back) : back_(back) {}
    ~LevelOf() { back_.CloseLevel(); }
    LevelOf(const LevelOf&) = delete;
    LevelOf& operator=(const LevelOf&) = delete;

private:
    Back& back_;
};

// <call> = name "(" <expression>; an unknown name reads no argument.
template <class Back>
typename Back::Value CallFunction(EvalState& s, Back& back)
{
    const std::size_t start = s.Pos;
    const int position = LookupFunction(s);
    if (!IsNamePosition(position)) {
        if (s.Notes)
            NoteUnknownName(s, start);
        return back.Faulty(); // ReadOperator takes the character after the parenthesis next
    }
    if (s.Notes)
        NoteFunctionName(s, start);
    const std::size_t opener = s.Pos - 1;
    const typename Back::Value argument = ParseExpression(s, back);
    if (s.Notes)
        NoteBracketEnd(s, opener);
    return back.Function(position, argument);
}

// "(", "|" or "[" and the expression after it, which ends at any closer or the end of the text.
template <class Back>
typename Back::Value BracketOperand(EvalState& s, Back& back, OperandKind kind)
{
    const std::size_t opener = s.Pos++;
    const typename Back::Value e = ParseExpression(s, back);
    if (s.Notes)
        NoteBracketEnd(s, opener);
    if (kind == OperandKind::Bar)
        return back.Magnitude(e);
    if (kind == OperandKind::Floor)
        return back.IntegerPart(e);
    return e;
}

// <factor> = number | X | P | Q | R | PI | PHI | É | K digit | bracket | function call
template <class Back>
[[gnu::always_inline]] inline typename Back::Value ParseFactor(EvalState& s, Back& back)
{
    const OperandKind kind = OperandKinds[s.At(s.Pos)];
    switch (kind) {
    case OperandKind::Number:
        return back.Number(s);
    case OperandKind::Constant:
        return back.Constant(KConstant(s));
    case OperandKind::P:
        if (s.At(s.Pos + 1) == 'I') {
            s.Pos += 2;
            return back.Constant(NearestPi);
        }
        if (s.At(s.Pos + 1) == 'H' && s.At(s.Pos + 2) == 'I') {
            s.Pos += 3;
            return back.Constant(Phi);
        }
        ++s.Pos;
        return back.VariableP();
    case OperandKind::Q:
        ++s.Pos;
        return back.VariableQ();
    case OperandKind::R:
        ++s.Pos;
        return back.VariableR();
    case OperandKind::X:
        ++s.Pos;
        return back.VariableX(s);
    case OperandKind::Euler:
        ++s.Pos;
        return back.Constant(Euler);
    case OperandKind::Faulty:
        // Pos stays: ReadOperator reads the same character next.
        if (s.Notes)
            NoteFaultyOperand(s);
        return back.Faulty();
    case OperandKind::Bracket:
    case OperandKind::Bar:
    case OperandKind::Floor:
    case OperandKind::Function:
        break;
    }
    if (!back.OpenLevel())
        return back.Faulty();
    const LevelOf<Back> level(back);
    return kind == OperandKind::Function ? CallFunction(s, back) : BracketOperand(s, back, kind);
}

template <class Back>
typename Back::Value OperatorLoop(EvalState& s, Back& back, typename Back::Value v);

// <term> = ["-"] <factor> {operator of a level above PendLevel <term>}
template <class Back>
typename Back::Value ParseTerm(EvalState& s, Back& back)
{
    typename Back::Value v;
    if (s.At(s.Pos) == '-') {
        ++s.Pos;
        v = back.Negate(ParseFactor(s, back));
    } else {
        v = ParseFactor(s, back);
    }
    if (!ReadOperator(s))
        back.SyntaxError();
    while (s.CurLevel > s.PendLevel)
        v = OperatorLoop(s, back, v);
    return v;
}

// Applies the run of operators of one level that starts with CurOp to the left operand v.
template <class Back>
typename Back::Value OperatorLoop(EvalState& s, Back& back, typename Back::Value v)
{
    const unsigned char outerOp = s.PendOp;
    const std::uint8_t outerLevel = s.PendLevel;
    do {
        const typename Back::Value left = v;
        s.PendOp = s.CurOp;
        s.PendLevel = s.CurLevel;
        const typename Back::Value right = ParseTerm(s, back);
        v = back.Apply(s.PendOp, left, right);
    } while (s.CurLevel >= s.PendLevel);
    s.PendOp = outerOp;
    s.PendLevel = outerLevel;
    return v;
}

template <class Back>
typename Back::Value ParseExpression(EvalState& s, Back& back)
{
    typename Back::Value v = ParseTerm(s, back);
    while (s.CurLevel > 0)
        v = OperatorLoop(s, back, v);
    return v;
}
