// The plotting run: bitmap, polar grid and curve, rebuilt from the field texts every time.
// Owns the run's bitmap for the length of one run; reads and writes only ParamP and ParamQ of the
// interpreter and the plotting library's pen. Picture files are written through OutputFile.
#include "plotting/plotrun.h"

#include "files/outputfile.h"
#include "formula/fktint.h"
#include "formula/functiontable.h"
#include "plot/canvas_pdf.h"
#include "plot/canvas_svg.h"
#include "plot/png.h"
#include "plot/xygraph.h"

#include <algorithm>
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
// An empty range gets this many degrees past its lower bound.
constexpr double ReversedRangeSpan = 180.0;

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

SchemeColours ColoursOf(ColorScheme scheme)
{
    if (scheme == ColorScheme::Dark)
        return {DarkBackground, DarkForeground, DarkGrid, DarkCurve};
    return {White, Black, GridRed, CurveBlue};
}

void ReplaceChar(std::string& text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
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
    PlotPen->color = colours.curve;
    PlotSetLineWidth(CurvePenWidth);

    if (watch) {
        watch->notes.clear();
        watch->lowerNotes.clear();
        watch->upperNotes.clear();
        watch->paramNotes.clear();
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
    CurveTally tally;
    const CurveReport report = watch && watch->progress ? ReportTo(*watch, run) : CurveReport();
    DrawCurve(formula, first, last, perDegree, input.negative, readBack ? &readBack->samples : nullptr, &tally, report,
              watch ? &watch->notes : nullptr, &input.formula);
    if (watch) {
        watch->drawnPoints = tally.drawn;
        watch->drawnInside = tally.drawn > 0 && tally.smallestDrawn <= RimRadius * input.zoomFactor;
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
    // The formula operator ";" may write P during the run; the caller's P and Q come back whatever happens.
    struct KeptParams {
        double p = ParamP;
        double q = ParamQ;
        ~KeptParams()
        {
            ParamP = p;
            ParamQ = q;
        }
    } kept;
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

PlotRunCheck CheckPlotRun(const PlotRunInput& input)
{
    PlotRunCheck check;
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
