// The options every picture command shares: the window's fields, check boxes, zoom buttons, curve
// list and view choices as command-line options (--formula, --curve, --from, --to, --p, --zoom,
// --fit, --no-grid, --rotate, --size, --step, --negative, --scheme), read into a PlotRunInput. The commands read their
// own options themselves.
#pragma once

#include "cli/commands.h"
#include "plotting/plotrun.h"

#include <cstddef>
#include <optional>
#include <string>

// The most pixels a picture may have a side (--size, and --size times --scale).
constexpr int MaxPictureSide = 8192;

struct PlotOptions {
    PlotRunInput input;
    std::optional<std::string> curve; // Windows-1252
    bool formulaGiven = false;
    std::string typedFormula; // --formula as typed (UTF-8), for showing it
    // An own curve brings its range and P unless these were given.
    bool lowerGiven = false;
    bool upperGiven = false;
    bool paramGiven = false;
    int zoomClicks = 0;
    // --fit: the zoom at which the curve's largest drawn radius lies just inside the rim.
    bool fit = false;
    std::optional<double> curveStep; // an own curve's step width, once loaded
};

// Whether name is a plot option that takes a value.
bool TakesPlotValue(const std::string& name);

// Reads the plot option args[i], and its value when it takes one, into options; i is left on the
// last argument read. Returns nothing when args[i] is no plot option, else "" when it was read or
// the reason it is bad.
std::optional<std::string> ReadPlotOption(const Arguments& args, std::size_t& i, PlotOptions& options);

// Whether the option name begins another curve while options hold one already (a second
// --formula or --curve): the curve so far is pinned first.
bool StartsAnotherCurve(const std::string& name, const PlotOptions& options);

// The curve of the options so far becomes the next pin of options.input (its P evaluated as a
// picture's P is, from 0), and the options are ready for the next curve: its formula or curve
// name to come, the other options as they stand. Returns "" when done, else the reason.
std::string PinCurveSoFar(PlotOptions& options);

// Options that exclude each other: "" when there are none, else the reason.
std::string PlotOptionConflict(const PlotOptions& options);

// Checks the options together and completes options.input: the curve's formula (a library curve's,
// else an own curve's with its range and P) and the zoom after the clicks. Returns "" when done, else the reason the
// options are bad.
std::string FinishPlotOptions(PlotOptions& options);

// The value of option args[i], moving i onto it; nothing when the arguments end first.
std::optional<std::string> OptionValue(const Arguments& args, std::size_t& i);

// A formula for output: as the interpreter reads it (upper case, UTF-8), but as typed when that
// holds characters a terminal must not get raw, escaped, so that upper-casing changes none of the
// bytes shown (a typed ESC [31m is no ESC [31M).
std::string ShownFormula(const std::string& typed, const std::string& formulaCp1252);
// The options' formula so: the typed --formula, else the curve's.
std::string ShownFormula(const PlotOptions& options);

// Whether text is well-formed UTF-8 (file names are taken as typed only then).
bool IsUtf8(const std::string& text);

// A whole argument as a number in C-locale notation; nothing for any other text (a real must
// also be finite).
std::optional<int> ParseInt(const std::string& text);
std::optional<double> ParseReal(const std::string& text);
