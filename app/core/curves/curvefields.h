// The fields a curve is drawn from: the formula, the range of W, the parameter P and the
// animation's step width. One value for what the window's fields hold, an own curve keeps, the
// session brings back and a plotting run is drawn from, so that the start values live here alone.
#pragma once

#include <string>

// The animation's step width: where it starts and how far it may go either way.
constexpr double DefaultStepWidth = 0.02;
constexpr double MaxStepWidth = 0.2;

// Texts in Windows-1252 in the core; the window holds them in UTF-8 until it hands them on
// (Cp1252Fields, Utf8Fields).
struct CurveFields {
    std::string formula = "W"; // R in W, P and Q; "W" is the window's first picture
    std::string lower = "0";   // the range of W in degrees (formulas)
    std::string upper = "360";
    std::string param = "1";             // the parameter P (a formula)
    double stepWidth = DefaultStepWidth; // the animation's step width; a run does not read it
};

// The formula and bound fields force their letters to upper case, character by character with
// Unicode's simple mapping, so that a text keeps its length ("ß" stays); the parameter field does not.
char32_t FieldUpperCase(char32_t character);
// A UTF-8 text upper-cased so, then converted to Windows-1252; malformed bytes stay malformed for
// the conversion.
std::string UpperCp1252(const std::string& utf8);

CurveFields Cp1252Fields(const CurveFields& utf8);
CurveFields Utf8Fields(const CurveFields& cp1252);
