// The plotting run: bitmap, polar grid and curve, rebuilt from the field texts every time.
// Owns the run's bitmap for the length of one run; reads and writes only ParamP and ParamQ of the
// interpreter and the plotting library's pen. Picture files are written through OutputFile.
#include "plotting/plotrun.h"

#include "files/outputfile.h"
#include "formula/fktint.h"
#include "formula/functiontable.h"
#include "plot/bitmap.h"
#include "plot/canvas_pdf.h"
#include "plot/canvas_svg.h"
#include "plot/png.h"
#include "plot/xycommon.h"
#include "plot/xygraph.h"
#include "plotting/formatreal.h"
#include "plotting/measure.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>
#include <thread>

namespace {

constexpr TColor White = 16777215;
constexpr TColor Black = 0;
constexpr TColor GridRed = 255;
constexpr TColor CurveBlue = 16711680;
// The dark scheme ($00BBGGRR): a blue-grey near black (#1c1e24), a light red grid (#ff6e6e, 6.1:1
// on it) and a light blue curve (#6eafff, 7.3:1).
constexpr TColor DarkBackground = 0x241E1C;
constexpr TColor DarkForeground = 0xE6E6E6;
constexpr TColor DarkGrid = 0x6E6EFF;
constexpr TColor DarkCurve = 0xFFAF6E;
constexpr std::int32_t GraphMargin = 40;
constexpr long double RimRadius = 2.4L;
constexpr float TurnedGrid = 90.0f;
constexpr std::int32_t CurvePenWidth = 2;
constexpr long double ZoomStep = 1.1L;
// Fitting the zoom goes at most this many clicks either way from 1 (1.1^1000 is about 1e41).
constexpr int MaxFitClicks = 1000;
// A curve is measured for fitting on a picture this wide and high: its radii do not depend on it.
constexpr int MeasureSide = 200;
// An empty range gets this many degrees past its lower bound.
constexpr double ReversedRangeSpan = 180.0;

// The radius the rim stands for at a zoom, as the polar grid is given it.
double RimAt(double zoomFactor)
{
    return static_cast<float>(RimRadius * zoomFactor);
}
// The Okabe-Ito colours ($00BBGGRR): orange, bluish green, reddish purple, black, sky blue,
// vermillion, yellow, blue; those nearest the live blue and the grid's red come last.
constexpr std::array<TColor, MaxPins> PinPalette = {0x009FE6, 0x739E00, 0xA779CC, 0x000000,
                                                    0xE9B456, 0x005ED5, 0x42E4F0, 0xB27200};
// Viridis at ten even stops (RGB). A family uses it up to FamilyScaleEnd: its last yellow is too
// faint on white.
constexpr std::array<std::uint32_t, 10> Viridis = {0x440154, 0x482878, 0x3E4A89, 0x31688E, 0x26828E,
                                                   0x1F9E89, 0x35B779, 0x6DCD59, 0xB4DE2C, 0xFDE725};
constexpr double FamilyScaleEnd = 0.85;
// On the dark background the scale's darker part is too faint below this place.
constexpr double DarkFamilyScaleStart = 0.4;
// The least contrast of a line against the background (as the web's accessibility guidelines
// reckon it).
constexpr double LineContrast = 3.0;
constexpr std::int32_t FamilyPenWidth = 1;
// The legend: its distance from the picture's corner and from the grid's labels, the length of a
// curve's sample line, all in pixels before the pixel scale.
constexpr std::int32_t LegendMargin = 8;
constexpr std::int32_t LegendSwatch = 20;
constexpr std::int32_t LegendGap = 6;
constexpr std::int32_t LegendRowSpacing = 3;
// The grid's angle labels reach this many label widths beyond its rim.
constexpr std::int32_t RimLabelWidths = 5;
constexpr const char* Ellipsis = "\x85";

std::int32_t PictureScale(const PlotRunInput& input)
{
    return std::clamp(input.scale, 1, MaxPixelScale);
}

// A side of the picture in pixels at the input's scale; the canvas cuts what it cannot hold.
std::int32_t ScaledSide(int side, const PlotRunInput& input)
{
    const std::int64_t scaled = std::int64_t(side) * PictureScale(input);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, 0, std::numeric_limits<std::int32_t>::max()));
}

// Counts the runs begun on this thread: a run that finds the count changed after its progress
// report knows that another run has bound the plotting library meanwhile.
thread_local std::uint64_t RunsBegun = 0;

// The caller's P and Q, given back when it ends whatever happens.
struct KeptParams {
    double p = ParamP;
    double q = ParamQ;
    KeptParams() = default;
    KeptParams(const KeptParams&) = delete;
    KeptParams& operator=(const KeptParams&) = delete;
    ~KeptParams()
    {
        ParamP = p;
        ParamQ = q;
    }
};

// The curve's report to a watch: keeps the run's P and Q, and throws when the run is to end.
CurveReport ReportTo(PlotRunWatch& watch, std::uint64_t run)
{
    return [&watch, run](std::int64_t done, std::int64_t total) {
        const double p = ParamP;
        const double q = ParamQ;
        const bool goOn = watch.progress(done, total);
        ParamP = p;
        ParamQ = q;
        if (!goOn || RunsBegun != run)
            throw PlotRunAbandoned();
    };
}

bool IsWordCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A field's value, with its notes when a watch wants them.
double EvalField(const std::string& text, std::vector<FormulaNote>* notes)
{
    return notes ? EvalFormulaNoted(text, 0, *notes) : EvalFormula(text, 0);
}

// What the interpreter says inside a word whose W became X (XURZ) follows from that: the note on
// the word says it.
void DropNotesInsideTurnedWords(std::vector<FormulaNote>& notes)
{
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

// The names a word may have meant: those it begins (WURZ: WURZEL, WURZEL3, WURZEL4), else the
// nearest; at most three, blank-separated.
std::string NamesFor(const std::string& word)
{
    std::string names;
    int count = 0;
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

// One curve drawn beneath the live one: its formula read as the interpreter reads it, its P and
// samples, its pen.
struct ExtraCurve {
    std::string formula;
    double param = 0.0;
    std::int64_t first = 0;
    std::int64_t last = -1;
    std::int32_t perDegree = 1;
    NegativeRadii negative = NegativeRadii::Skip;
    TColor colour = 0;
    std::int32_t penWidth = CurvePenWidth;

    std::int64_t Samples() const { return std::max<std::int64_t>(last - first + 1, 0); }
};

// The curve's samples for its bounds, read with its P set as the run reads the live curve's.
void PlanSamples(ExtraCurve& curve, const std::string& lower, const std::string& upper, double step)
{
    ParamP = curve.param;
    ParamQ = 1.0;
    const double from = EvalFormula(lower, 0);
    double to = EvalFormula(upper, 0);
    if (!(to >= from))
        to = from + ReversedRangeSpan;
    curve.perDegree = SamplesPerDegree(step);
    curve.first = SampleIndex(from, curve.perDegree);
    curve.last = SampleIndex(to, curve.perDegree);
}

// A pinned or family curve that an arithmetic fault ended, for the watch.
void NoteExtraFault(PlotRunWatch* watch, const ArithmeticFault& fault)
{
    if (watch && watch->extraFaults++ == 0)
        watch->extraFault = fault.what();
}

// The family, then the pins, in the order they are drawn; a curve whose bounds meet an arithmetic
// fault is left out.
std::vector<ExtraCurve> PlanExtraCurves(const PlotRunInput& input, PlotRunWatch* watch)
{
    std::vector<ExtraCurve> curves;
    const auto plan = [&](ExtraCurve curve, const std::string& lower, const std::string& upper, double step) {
        try {
            PlanSamples(curve, lower, upper, step);
            curves.push_back(std::move(curve));
        } catch (const ArithmeticFault& fault) {
            NoteExtraFault(watch, fault);
        }
    };
    const std::string familyFormula = AngleToX(input.formula);
    for (int i = 0; i < std::min(input.family.count, MaxFamilyCurves); ++i) {
        ExtraCurve curve;
        curve.formula = familyFormula;
        curve.param = FamilyParam(input.family, i);
        curve.negative = input.negative;
        curve.colour = FamilyColour(input.family, i, input.scheme);
        curve.penWidth = FamilyPenWidth;
        plan(std::move(curve), input.lower, input.upper, input.step);
    }
    for (const PinnedCurve& pin : input.pins) {
        ExtraCurve curve;
        curve.formula = AngleToX(pin.formula);
        curve.param = pin.param;
        curve.negative = pin.negative;
        curve.colour = PinColourIn(pin.colour, input.scheme);
        plan(std::move(curve), pin.lower, pin.upper, pin.step);
    }
    return curves;
}

// Draws the curves; one that meets an arithmetic fault ends there and the others are drawn. The
// watch learns the faults and follows the samples of all curves, offset by what came before.
// Returns the largest |R| drawn of them all.
double DrawExtraCurves(const std::vector<ExtraCurve>& curves, std::int64_t total, PlotRunWatch* watch,
                       const CurveReport& report)
{
    double largest = 0;
    std::int64_t before = 0;
    for (const ExtraCurve& curve : curves) {
        PlotPen->color = curve.colour;
        PlotSetLineWidth(curve.penWidth);
        ParamP = curve.param;
        ParamQ = 1.0;
        CurveReport offsetReport;
        if (report)
            offsetReport = [&](std::int64_t done, std::int64_t) { report(before + done, total); };
        CurveTally tally;
        try {
            DrawCurve(curve.formula, curve.first, curve.last, curve.perDegree, curve.negative, nullptr, &tally,
                      offsetReport);
        } catch (const ArithmeticFault& fault) {
            NoteExtraFault(watch, fault);
        }
        largest = std::max(largest, tally.largestDrawn);
        before += curve.Samples();
    }
    return largest;
}

// text cut to at most width pixels, its end replaced by an ellipsis where it is cut.
std::string FitText(const std::string& text, std::int32_t width)
{
    if (PlotCanvas->TextWidth(text) <= width)
        return text;
    return text.substr(0, PlotCanvas->FittingPrefix(text, Ellipsis, width)) + Ellipsis;
}

std::string ParamText(double p)
{
    return FormatReal(0, 6, p);
}

// The legend in the top left corner: a sample line and "formula  (P = ...)" for each pin, the
// family and the live curve, each text cut where the grid's labels begin.
void DrawLegend(const PlotRunInput& input, double paramUsed, const SchemeColours& colours)
{
    struct Row {
        std::string formula;
        std::string param;
        TColor colour;
        const CurveFamily* family;
    };
    std::vector<Row> rows;
    for (const PinnedCurve& pin : input.pins)
        rows.push_back({pin.formula, "P = " + ParamText(pin.param), PinColourIn(pin.colour, input.scheme), nullptr});
    if (input.family.count > 0) {
        const int count = std::min(input.family.count, MaxFamilyCurves);
        rows.push_back({input.formula,
                        "P = " + ParamText(input.family.first) + " \x85 " + ParamText(input.family.last) +
                            ", n = " + std::to_string(count),
                        0, &input.family});
    }
    rows.push_back({input.formula, "P = " + ParamText(paramUsed), colours.curve, nullptr});

    const PolarFrame frame = CurrentPolarFrame();
    const std::int64_t labelReach = std::int64_t(frame.radiusPixels) + RimLabelWidths * CharWidth;
    const std::int32_t left = AreaLeft + LegendMargin * PixelScale;
    const std::int32_t textLeft = left + (LegendSwatch + LegendGap) * PixelScale;
    const std::int32_t rowHeight = CharHeight + LegendRowSpacing * PixelScale;
    std::int32_t top = AreaTop + LegendMargin * PixelScale;
    for (const Row& row : rows) {
        const std::int32_t middle = top + rowHeight / 2;
        // Where the ring of the grid's labels meets the row's lower edge, the free width ends.
        const std::int64_t below = std::int64_t(frame.centerY) - (top + rowHeight);
        std::int64_t freeRight = AreaLeft + AreaWidth;
        if (below < labelReach && below > -labelReach)
            freeRight = frame.centerX - std::int64_t(std::sqrt(double(labelReach * labelReach - below * below)));
        if (row.family) {
            const int count = std::min(row.family->count, MaxFamilyCurves);
            const std::int32_t pieces = std::min(count, LegendSwatch);
            PlotSetLineWidth(CurvePenWidth);
            for (std::int32_t k = 0; k < pieces; ++k) {
                const int index = pieces > 1 ? int(std::int64_t(k) * (count - 1) / (pieces - 1)) : 0;
                const std::int32_t x1 = left + k * LegendSwatch * PixelScale / pieces;
                const std::int32_t x2 = left + (k + 1) * LegendSwatch * PixelScale / pieces;
                DrawLine(FamilyColour(*row.family, index, input.scheme), x1, middle, x2, middle);
            }
        } else {
            PlotSetLineWidth(CurvePenWidth);
            DrawLine(row.colour, left, middle, left + LegendSwatch * PixelScale, middle);
        }
        const std::string param = "  (" + row.param + ")";
        const auto room =
            static_cast<std::int32_t>(std::max<std::int64_t>(freeRight - textLeft - PlotCanvas->TextWidth(param), 0));
        DrawTextAt(colours.foreground, FitText(row.formula, room) + param, textLeft, middle, 1, 0);
        top += rowHeight;
    }
}

} // namespace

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
        const bool call = end < at.size() && formula[at[end]] == '(';
        if (!(call && IsFunctionName(word))) {
            for (std::size_t j = k; j < end; ++j) {
                if (formula[at[j]] == 'W')
                    text[at[j]] = 'X';
            }
            if (notes && call && word.size() > 1 && word[0] >= 'A' && word.find('W') != std::string::npos) {
                FormulaNote note;
                note.kind = NoteKind::AngleInName;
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

void AddSampleFaultNote(PlotRunWatch& watch)
{
    const int code = watch.rejectCode;
    if (code == 0 || code == 3 || (code == 1 && !watch.notes.empty()))
        return;
    FormulaNote note;
    note.kind = NoteKind::SampleFault;
    note.value = watch.rejectDegrees;
    note.code = code;
    watch.notes.push_back(std::move(note));
}

TColor PinColour(std::size_t index)
{
    return PinPalette[index % PinPalette.size()];
}

double FamilyParam(const CurveFamily& family, int index)
{
    if (family.count <= 1 || index <= 0)
        return family.first;
    if (index >= family.count - 1)
        return family.last;
    const long double span = static_cast<long double>(family.last) - family.first;
    return static_cast<double>(family.first + span * index / (family.count - 1));
}

TColor FamilyColour(const CurveFamily& family, int index)
{
    return FamilyColour(family, index, ColorScheme::Light);
}

TColor FamilyColour(const CurveFamily& family, int index, ColorScheme scheme)
{
    const int clamped = std::clamp(index, 0, std::max(family.count - 1, 0));
    double along = family.count > 1 ? FamilyScaleEnd * clamped / (family.count - 1) : 0.0;
    if (scheme == ColorScheme::Dark)
        along = DarkFamilyScaleStart +
                (family.count > 1 ? (1.0 - DarkFamilyScaleStart) * clamped / (family.count - 1) : 0.0);
    const double place = along * (Viridis.size() - 1);
    const auto stop = std::min(static_cast<std::size_t>(place), Viridis.size() - 2);
    const double weight = place - double(stop);
    const auto channel = [&](int shift) {
        const double a = (Viridis[stop] >> shift) & 0xFF;
        const double b = (Viridis[stop + 1] >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::nearbyint(a + (b - a) * weight));
    };
    // Viridis holds RGB; a colour value is $00BBGGRR.
    return static_cast<TColor>(channel(16) | channel(8) << 8 | channel(0) << 16);
}

TColor PinColourIn(TColor colour, ColorScheme scheme)
{
    if (scheme == ColorScheme::Light)
        return colour;
    const auto luminance = [](TColor c) {
        const ColorChannels channels = ChannelsOf(c);
        const auto linear = [](std::uint32_t channel) {
            const double value = channel / 255.0;
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(channels.red) + 0.7152 * linear(channels.green) + 0.0722 * linear(channels.blue);
    };
    const double line = luminance(colour);
    const double ground = luminance(DarkBackground);
    const double contrast = (std::max(line, ground) + 0.05) / (std::min(line, ground) + 0.05);
    return contrast >= LineContrast ? colour : DarkForeground;
}

SchemeColours ColoursOf(ColorScheme scheme)
{
    if (scheme == ColorScheme::Dark)
        return {DarkBackground, DarkForeground, DarkGrid, DarkCurve};
    return {White, Black, GridRed, CurveBlue};
}

double DrawPlotRun(Canvas& canvas, std::int32_t width, std::int32_t height, const PlotRunInput& input,
                   PlotReadBack* readBack, PlotRunWatch* watch)
{
    const std::uint64_t run = ++RunsBegun;
    PlotSetPixelScale(input.scale);
    const SchemeColours colours = ColoursOf(input.scheme);
    PlotBeginOnCanvas(canvas, width, height, colours.background, colours.foreground, 1.0f);
    // Half the width as the right extent in percent: clamped to 100 from 200 pixels on, so a picture
    // that wide or wider has the graph across its whole width, a narrower one in its left part.
    PlotAddGraph(0, width / 2, 0, 100, GraphMargin, GraphMargin, GraphMargin, GraphMargin);
    const float rotation = input.rotateGrid ? TurnedGrid : 0.0f;
    PlotPolarGrid(colours.grid, 0, input.showGrid, 0.0f, static_cast<float>(RimRadius * input.zoomFactor), rotation);

    if (watch) {
        watch->notes.clear();
        watch->lowerNotes.clear();
        watch->upperNotes.clear();
        watch->paramNotes.clear();
        watch->extraFaults = 0;
        watch->extraFault.clear();
    }
    const std::string formula = AngleToX(input.formula, watch ? &watch->notes : nullptr);
    ParamP = input.paramValue ? *input.paramValue : EvalField(input.param, watch ? &watch->paramNotes : nullptr);
    const double paramUsed = ParamP;
    ParamQ = 1.0;
    const double lower = EvalField(input.lower, watch ? &watch->lowerNotes : nullptr);
    double upper = EvalField(input.upper, watch ? &watch->upperNotes : nullptr);
    if (!(upper >= lower))
        upper = lower + ReversedRangeSpan;
    const std::int32_t perDegree = SamplesPerDegree(input.step);
    const std::int64_t first = SampleIndex(lower, perDegree);
    const std::int64_t last = SampleIndex(upper, perDegree);
    if (readBack) {
        readBack->frame = CurrentPolarFrame();
        readBack->scale = PixelScale;
    }
    const CurveReport report = watch && watch->progress ? ReportTo(*watch, run) : CurveReport();
    CurveReport liveReport = report;
    const bool extras = !input.pins.empty() || input.family.count > 0;
    double extrasLargest = 0;
    if (extras) {
        // The fields are read first, as without pins, so that a text naming P sees the same P.
        const double p = ParamP;
        const std::vector<ExtraCurve> curves = PlanExtraCurves(input, watch);
        std::int64_t before = 0;
        for (const ExtraCurve& curve : curves)
            before += curve.Samples();
        const std::int64_t total = before + std::max<std::int64_t>(last - first + 1, 0);
        extrasLargest = DrawExtraCurves(curves, total, watch, report);
        if (report)
            liveReport = [report, before, total](std::int64_t done, std::int64_t) { report(before + done, total); };
        ParamP = p;
        ParamQ = 1.0;
    }
    PlotPen->color = colours.curve;
    PlotSetLineWidth(CurvePenWidth);
    CurveTally tally;
    std::optional<CurveMeasurer> measurer;
    if (watch && watch->measures)
        measurer.emplace(perDegree);
    const auto finishMeasures = [&] {
        if (!measurer)
            return;
        const PolarFrame frame = CurrentPolarFrame();
        const double pixel =
            frame.radiusPixels > 0 ? std::fabs(frame.radiusAtRim - frame.radiusAtCenter) / frame.radiusPixels : 0.0;
        *watch->measures = measurer->Finish(pixel);
        watch->measures->param = paramUsed;
        watch->measures->firstIndex = first;
        watch->measures->lastIndex = last;
    };
    try {
        DrawCurve(formula, first, last, perDegree, input.negative, readBack ? &readBack->samples : nullptr, &tally,
                  liveReport, watch ? &watch->notes : nullptr, &input.formula, measurer ? &*measurer : nullptr);
    } catch (const ArithmeticFault&) {
        finishMeasures();
        throw;
    }
    finishMeasures();
    if (extras)
        DrawLegend(input, paramUsed, colours);
    if (watch) {
        watch->drawnPoints = tally.drawn;
        watch->drawnInside = tally.drawn > 0 && tally.smallestDrawn <= RimRadius * input.zoomFactor;
        watch->largestDrawn = std::max(tally.largestDrawn, extrasLargest);
        watch->rejectCode = tally.rejectCode;
        watch->rejectDegrees = tally.rejectDegrees;
        DropNotesInsideTurnedWords(watch->notes);
        AddSampleFaultNote(*watch);
    }
    return paramUsed;
}

double RunPlotInto(Bitmap& bitmap, const PlotRunInput& input, PlotReadBack* readBack, PlotRunWatch* watch)
{
    bitmap.SetSize(ScaledSide(input.width, input), ScaledSide(input.height, input));
    const std::int32_t scale = PictureScale(input);
    return DrawPlotRun(bitmap.GetCanvas(), bitmap.Width() / scale, bitmap.Height() / scale, input, readBack, watch);
}

namespace {

// The run drawn on a vector canvas of the picture's size; ParamP and ParamQ are the same
// afterwards as before.
template <class VectorPicture>
std::string RunPlotVector(const PlotRunInput& input, PlotRunWatch* watch)
{
    // The formula operator ";" may write P during the run.
    const KeptParams kept;
    VectorPicture canvas(ScaledSide(input.width, input), ScaledSide(input.height, input));
    const std::int32_t scale = PictureScale(input);
    DrawPlotRun(canvas, canvas.Width() / scale, canvas.Height() / scale, input, nullptr, watch);
    return canvas.Document();
}

bool EndsWith(const std::string& path, std::string_view ending)
{
    if (path.size() < ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), path.end() - std::ptrdiff_t(ending.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

std::string RunPlotSvg(const PlotRunInput& input, PlotRunWatch* watch)
{
    return RunPlotVector<SvgCanvas>(input, watch);
}

std::string RunPlotPdf(const PlotRunInput& input, PlotRunWatch* watch)
{
    return RunPlotVector<PdfCanvas>(input, watch);
}

PlotRunCheck CheckPlotRun(const PlotRunInput& input,
                          const std::function<bool(std::int64_t done, std::int64_t total)>& progress)
{
    PlotRunCheck check;
    check.watch.progress = progress;
    std::thread worker([&] {
        try {
            RunPlotSvg(input, &check.watch);
        } catch (const std::exception& fault) {
            check.fault = fault.what();
        }
    });
    worker.join();
    return check;
}

bool IsSvgPath(const std::string& path)
{
    return EndsWith(path, ".svg");
}

bool IsPdfPath(const std::string& path)
{
    return EndsWith(path, ".pdf");
}

std::string WritePng(const std::string& path, const Bitmap& picture)
{
    return WritePng(path, ViewOf(picture));
}

std::string WritePng(const std::string& path, const PixelView& picture)
{
    const std::string png = EncodePng(picture);
    if (png.empty())
        return PngEncodingFailure;
    return WriteOutputFile(path, png, SyncToDisk::WhenReplacing);
}

std::string WriteSvg(const std::string& path, const std::string& document)
{
    return WriteOutputFile(path, document, SyncToDisk::WhenReplacing);
}

std::string WritePdf(const std::string& path, const std::string& document)
{
    if (document.empty())
        return "The picture could not be made as PDF";
    return WriteOutputFile(path, document, SyncToDisk::WhenReplacing);
}

double ZoomInStep(double zoomFactor)
{
    return static_cast<double>(zoomFactor / ZoomStep);
}

double ZoomOutStep(double zoomFactor)
{
    return static_cast<double>(zoomFactor * ZoomStep);
}

std::optional<double> FitZoomFactor(double largestRadius)
{
    if (!(largestRadius > 0) || !std::isfinite(largestRadius))
        return std::nullopt;
    double zoom = 1.0;
    if (largestRadius > RimAt(zoom)) {
        for (int click = 0; click < MaxFitClicks && largestRadius > RimAt(zoom); ++click)
            zoom = ZoomOutStep(zoom);
        return zoom;
    }
    for (int click = 0; click < MaxFitClicks; ++click) {
        const double closer = ZoomInStep(zoom);
        if (largestRadius > RimAt(closer))
            break;
        zoom = closer;
    }
    return zoom;
}

double LargestDrawnRadius(const PlotRunInput& input,
                          const std::function<bool(std::int64_t done, std::int64_t total)>& progress)
{
    const KeptParams kept;
    PlotRunInput measured = input;
    measured.width = MeasureSide;
    measured.height = MeasureSide;
    measured.scale = 1;
    Bitmap bitmap;
    PlotRunWatch watch;
    watch.progress = progress;
    RunPlotInto(bitmap, measured, nullptr, &watch);
    return watch.largestDrawn;
}
