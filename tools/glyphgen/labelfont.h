// The label font as Qt's font engine draws it: "Verdana" at the canvas's point size for 96 dots
// per inch, fully hinted, not antialiased, with DejaVu Sans standing in where Verdana is missing.
// Used by the glyph table generator and by the tests that hold the tables against the engine.
#pragma once

#include <QFont>
#include <cstdint>
#include <string>

QFont QtLabelFont(const std::string& name, std::int32_t points);
