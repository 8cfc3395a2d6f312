// rosettarium-cli: headless evaluation and rendering for scripts, tests and benchmarks.
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "curves/curvestore.h"

#include <csignal>
#include <cstdio>
#include <string_view>

namespace {

// The usage text goes to standard error through PrintUsage for bad options or an unknown command,
// and to standard output for "--help" or "-h" given as the first argument.
constexpr const char* Usage =
    "usage: rosettarium-cli eval [--x X] [--p P] [--q Q] [--r R] [FORMULA]\n"
    "       rosettarium-cli render [--formula TEXT] [--curve NAME] [--from TEXT] [--to TEXT] [--p TEXT] [--q Q]\n"
    "                              [--cartesian] [--zoom N | --fit] [--no-grid] [--rotate] [--size WxH] [--step "
    "1|0.5|0.2|0.1]\n"
    "                              [--negative skip|mirror] [--skip-faulted] [--scheme light|dark] [--scale 1..4]\n"
    "                              [--format png|svg|pdf] [--family P0:P1:N] --out FILE|-\n"
    "                              [more options --out FILE ...]\n"
    "                              (several --formula/--curve: all but the last pinned beneath it;\n"
    "                               --curve all --out FOLDER/: every library curve)\n"
    "       rosettarium-cli animate [--formula TEXT | --curve NAME] [--from TEXT] [--to TEXT]\n"
    "                               [--p-from P0] [--p-to P1] [--p-step S] [--mode bounce|restart|once]\n"
    "                               [--trace [--duration S]] [--q Q] [--delay MS] [--zoom N | --fit] [--no-grid] "
    "[--rotate] [--size WxH]\n"
    "                               [--step 1|0.5|0.2|0.1] [--negative skip|mirror] [--skip-faulted]\n"
    "                               [--scheme light|dark]\n"
    "                               [--format gif|webp]\n"
    "                               --out FILE|-\n"
    "       rosettarium-cli curves [--own]\n"
    "       rosettarium-cli curves add NAME --formula TEXT [--from TEXT] [--to TEXT] [--p TEXT] [--step S]\n"
    "       rosettarium-cli curves remove NAME | export FILE | import FILE | set-aside\n"
    "       rosettarium-cli check [--from TEXT] [--to TEXT] [--p TEXT] [--curve NAME|all] [--german] FORMULA...\n"
    "       rosettarium-cli measure [--formula TEXT | --curve NAME] [--from TEXT] [--to TEXT] [--p TEXT]\n"
    "                               [--q Q] [--step 1|0.5|0.2|0.1] [--negative skip|mirror] [--skip-faulted] [--json]\n"
    "       rosettarium-cli functions\n"
    "       rosettarium-cli COMMAND --help | --help | --version\n";

// Printed to standard output, with exit status 0, when the arguments of eval contain "--help" or
// "-h" before any "--". The codes it lists are the values of FormulaError printed in the second
// column.
constexpr const char* EvalHelp =
    "usage: rosettarium-cli eval [--x X] [--p P] [--q Q] [--r R] [FORMULA]\n"
    "\n"
    "Evaluates FORMULA with the interpreter and prints VALUE<TAB>CODE<TAB>P, or\n"
    "fault<TAB>CODE<TAB>P<TAB>MESSAGE when an arithmetic fault ends it. Without FORMULA every line\n"
    "of standard input is a formula. The interpreter's variable is X (the window turns the angle W\n"
    "into X); CODE is 0 (no error), 1 (syntax or unknown name), 2 (domain), 3 (range), 4 (overflow).\n"
    "\n"
    "  --x X     the value of X (default 0)\n"
    "  --p P     the value of P before the formula (default 0); \";\" may change it, P shows it after\n"
    "  --q Q     the value of Q (default 0; the window uses 1)\n"
    "  --r R     the value of R (default 0)\n"
    "  --        ends the options: a formula may begin with \"--\"\n";

// The help of render, printed like the others when AsksForHelp finds a help request among its
// arguments. The command itself is not run then.
constexpr const char* RenderHelp =
    "usage: rosettarium-cli render [options] --out FILE|- [more options --out FILE ...]\n"
    "\n"
    "Draws the picture the window would show and writes it as PNG, or as SVG or PDF when FILE ends\n"
    "in .svg or .pdf or --format says so; \"--out -\" writes to standard output. The options before each\n"
    "--out belong to that picture. The first note on the formula (see check) goes to standard\n"
    "error, the note on samples drawn although the formula left code 2 or 4 there (with the\n"
    "interpreter's substitute value), and why the picture is empty or odd, as check words it\n"
    "(\"no point drawn: ...\"). Exits 3 on an arithmetic fault, 2 on bad options, 1 when a file\n"
    "cannot be written.\n"
    "\n"
    "Several --formula or --curve draw several curves in one picture: the last is the live curve\n"
    "(blue), each earlier one is pinned beneath it in a colour of its own (at most 8), with the\n"
    "options given before it (range, P, step, negative radii), and a legend names them all.\n"
    "\n"
    "  --formula TEXT     the formula R = f(P; W), W the angle (default W)\n"
    "  --curve NAME       a library or own curve; \"all\" with --out FOLDER: every library curve\n"
    "  --family P0:P1:N   also the live formula for N values of P from P0 to P1 (N up to 200)\n"
    "  --from TEXT        lower bound of W in degrees (default 0)\n"
    "  --to TEXT          upper bound of W in degrees (default 360)\n"
    "  --p TEXT           the parameter P (default 1)\n"
    "  --q Q              the value of Q, a number (default 1); each pinned curve keeps its own\n"
    "  --cartesian        R over W: R against W in degrees, the band 0 < R <= 10 shaded, rejected\n"
    "                     samples pale, faulted ones marked below (not with --zoom, --fit, --rotate)\n"
    "  --zoom N           zoom clicks: positive out (the rim stands for more), negative in\n"
    "  --fit              the zoom clicks at which the largest radius drawn lies just inside the rim\n"
    "  --no-grid          no polar grid\n"
    "  --rotate           the grid turned by 90 degrees\n"
    "  --size WxH         picture size (default 759x690)\n"
    "  --step S           degrees between samples: 1, 0.5, 0.2 or 0.1 (default 1)\n"
    "  --negative MODE    skip (default) drops a negative radius, mirror draws it opposite\n"
    "  --skip-faulted     leave out the samples where the formula left code 2 or 4 (a domain error,\n"
    "                     division by 0, an overflow) instead of drawing the substitute value\n"
    "  --scheme NAME      light (default) or dark colours\n"
    "  --scale N          N times the pixels, 1 to 4\n"
    "  --format png|svg|pdf  the file format whatever the name\n"
    "  --out FILE|-       the file (or folder for --curve all); - is standard output\n";

// The help of animate. Its exit statuses 3, 2 and 1 follow the list in commands.h.
constexpr const char* AnimateHelp =
    "usage: rosettarium-cli animate [--formula TEXT | --curve NAME] [options] --out FILE|-\n"
    "\n"
    "Writes the frames of the window's animation of P as an animated GIF or WebP, or PNG frames\n"
    "into a folder when FILE ends in \"/\". The first note on the formula (see check) goes to\n"
    "standard error. Exits 3 when every frame faults, 2 on bad options, 1 when the file cannot be\n"
    "written.\n"
    "\n"
    "  --formula TEXT, --curve NAME, --from TEXT, --to TEXT, --q Q, --zoom N, --no-grid, --rotate,\n"
    "  --size WxH, --step S, --negative MODE, --skip-faulted, --scheme NAME   as for render\n"
    "  --trace            W traced over its range instead of the animation of P: the curve up to W,\n"
    "                     the ray to the point, the point, W and R in the corner; 25 frames a second\n"
    "  --duration S       seconds for the whole range with --trace, 2 to 30 (default 8)\n"
    "  --fit              the zoom at which the largest radius of all frames lies just inside the rim\n"
    "  --p-from P0        first P (default -10)\n"
    "  --p-to P1          last P (default 10)\n"
    "  --p-step S         step of P (default 0.02), at least 0.01 either way: P is shown in hundredths\n"
    "  --mode MODE        bounce (default, back to P0), restart or once\n"
    "  --delay MS         milliseconds a frame (default 50)\n"
    "  --format gif|webp  the file format whatever the name\n"
    "  --out FILE|-       .gif, .webp or a folder ending in /\n";

// The help of curves. The exit 1 for a refused change is the Refused status of that command.
constexpr const char* CurvesHelp =
    "usage: rosettarium-cli curves [--own]\n"
    "       rosettarium-cli curves add NAME --formula TEXT [--from TEXT] [--to TEXT] [--p TEXT] [--step S]\n"
    "       rosettarium-cli curves remove NAME | export FILE | import FILE | set-aside\n"
    "\n"
    "Lists the library's curves and the own ones (marked \"own\"), or changes the own curves, which\n"
    "the window shares. A refused change exits 1 with the reason.\n"
    "\n"
    "  --own              list only the own curves\n"
    "  add NAME           keep a curve: its formula, range of W, P and step width of the animation\n"
    "  remove NAME        delete an own curve\n"
    "  export FILE        write the own curves to FILE\n"
    "  import FILE        add the curves of FILE (a taken name becomes \"NAME (2)\")\n"
    "  set-aside          rename a damaged curve file and start a new one with its readable curves\n";

// The help of check. Exit 1 here means a formula had notes, not a failure of the command.
constexpr const char* CheckHelp =
    "usage: rosettarium-cli check [--from TEXT] [--to TEXT] [--p TEXT] [--curve NAME|all] [--german] FORMULA...\n"
    "\n"
    "Prints each formula and its notes, as the window shows them after a run: text that was never\n"
    "read, a missing operand or bracket, a number run into a letter (3W), a broken number, a name\n"
    "that is none of the 72 with the nearest ones, a \";\" that sets P, the first angle where the\n"
    "formula failed and the angles drawn although it left code 2 or 4 there, each with the operation\n"
    "that failed, and each as \"position N: ...\" (N counts the characters as typed). Exits 1\n"
    "when any formula has a note, 0 otherwise.\n"
    "\n"
    "  --from, --to, --p  the range of W and P, as for render; their own notes are shown too\n"
    "  --curve NAME|all   check a library or own curve, or every library curve\n"
    "  --german           the notes in German, as the window shows them\n"
    "  --                 ends the options\n";

// The help of measure, which exits 3 when an arithmetic fault ends the run.
constexpr const char* MeasureHelp =
    "usage: rosettarium-cli measure [--formula TEXT | --curve NAME] [options] [--json]\n"
    "\n"
    "Prints the numbers of the curve as the plotting run draws it: the samples drawn, rejected (R\n"
    "outside the accepted range, 0 < R <= 10, or |R| <= 10 with --negative mirror) and faulted (the\n"
    "first one's W and code), drawn despite a fault code (drawn with the substitute value where the\n"
    "formula left code 2 or 4), R max and R min with their W, the stretches of drawn samples, the\n"
    "area they sweep (1/2 the integral of R^2 dW, W in radians, by Simpson's rule), their length,\n"
    "and whether the curve closes (its first and last drawn point within a pixel of the picture).\n"
    "Exits 3 when an arithmetic fault ends the run (the numbers then count the samples before it),\n"
    "2 on bad options.\n"
    "\n"
    "  --formula TEXT, --curve NAME, --from TEXT, --to TEXT, --p TEXT, --q Q, --step S, --negative MODE,\n"
    "  --skip-faulted     as for render (--zoom and --size set the pixel of \"closes\")\n"
    "  --json             one JSON object instead of text\n";

// The help of functions, a command that takes no arguments.
constexpr const char* FunctionsHelp =
    "usage: rosettarium-cli functions\n"
    "\n"
    "Prints the reference of the formula language (in German, as the window's help shows it):\n"
    "the 72 functions by family with meaning, domain and an example, the operators with their\n"
    "levels, the variables and constants, and the traps.\n";

// One row of the dispatch table: name is compared with the first argument, run receives the
// arguments after the name and returns the exit status, and help is the text printed for a help
// request.
struct Command {
    std::string_view name;
    int (*run)(const Arguments&);
    const char* help;
};

// The table is searched in order and the first row whose name matches is used. Names not in the
// table fall through to the usage text with exit 2.
constexpr Command Commands[] = {
    {"eval", RunEvalCommand, EvalHelp},          {"render", RunRenderCommand, RenderHelp},
    {"curves", RunCurvesCommand, CurvesHelp},    {"animate", RunAnimateCommand, AnimateHelp},
    {"check", RunCheckCommand, CheckHelp},       {"functions", RunFunctionsCommand, FunctionsHelp},
    {"measure", RunMeasureCommand, MeasureHelp},
};

// Whether the arguments ask for help: "--help" or "-h" before any "--".
bool AsksForHelp(const Arguments& args)
{
    // A help request only counts before "--". So "eval -- --help" evaluates the formula "--help",
    // while "eval --p --help" prints help even though "--help" stands where the value of --p would
    // be.
    for (const std::string& arg : args) {
        if (arg == "--")
            return false;
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

} // namespace

// Writes the usage text to standard error, the stream used for bad options.
void PrintUsage()
{
    std::fputs(Usage, stderr);
}

// Reports a bad option and returns 2, so a command can end with "return BadOptions(...)". Line
// breaks in the reason are kept and its other control characters are escaped.
int BadOptions(const char* command, const std::string& reason)
{
    // A reason may quote an argument; its lines are the command's own.
    std::fprintf(stderr, "rosettarium-cli %s: %s\n", command, EscapeControls(reason, LineBreaks::Kept).c_str());
    PrintUsage();
    return 2;
}

// Turns "-" into "standard output" for messages, and escapes any other target so a control
// character in a file name cannot disturb the terminal.
std::string TargetName(const std::string& out)
{
    return out == "-" ? "standard output" : EscapeControls(out);
}

// Reads the command name from the first argument and dispatches to it. Every path that writes to
// standard output returns through FinishStandardOutput, while the usage paths write only to
// standard error and return 2 directly.
int main(int argc, char** argv)
{
    // Called before anything is written.
    GuardStandardStreams();
#ifndef _WIN32
    // A reader that leaves (render --out - | head) is a failed write like any other: reported, exit 1.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Without a command the program falls through to the usage text with exit 2.
    if (argc >= 2) {
        const std::string_view first = argv[1];
        // --version and --help are only recognised as the first argument; after a command name
        // they are options of that command.
        if (first == "--version") {
            // ROSETTARIUM_VERSION is a macro supplied when the program is built.
            std::printf("rosettarium-cli %s\n", ROSETTARIUM_VERSION);
            return FinishStandardOutput(0);
        }
        if (first == "--help" || first == "-h") {
            std::fputs(Usage, stdout);
            return FinishStandardOutput(0);
        }
        // A linear search of the table; the first row whose name equals the first argument handles
        // the run.
        for (const Command& command : Commands) {
            if (command.name != first)
                continue;
            // The arguments exclude the program path and the command name, so for "rosettarium-cli
            // eval --x 2 X" the command receives {"--x", "2", "X"}.
            const Arguments args(argv + 2, argv + argc);
            if (AsksForHelp(args)) {
                std::fputs(command.help, stdout);
                return FinishStandardOutput(0);
            }
            // The status the command returns is passed through FinishStandardOutput, like the
            // version and help paths.
            return FinishStandardOutput(command.run(args));
        }
    }
    // Reached with no arguments or an unknown command name: the usage goes to standard error and
    // the exit status is 2, the status for bad options.
    PrintUsage();
    return 2;
}
