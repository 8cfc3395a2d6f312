// The input of the plotting-run fuzzers: a header byte (grid, rotation, zoom clicks), a size byte
// pair, then four texts separated by newlines: formula, from, to, parameter. Shared by the bitmap
// and the SVG target so that both read the same bytes as the same run.
#pragma once

#include "plotting/plotrun.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Long inputs are allowed, so that long formulas are tried too.
constexpr std::size_t MaxPlotRunInputBytes = 8192;

// The run the bytes stand for, with P at its start value; nothing when the bytes are too few or
// too many, or when the run would take too many samples to stay fast (the program allows those;
// they are only slow).
std::optional<PlotRunInput> DecodePlotRunInput(const std::uint8_t* data, std::size_t size);
