// rosettarium-cli eval end to end: options, one formula or one per input line, the output
// format, UTF-8 input, faults and bad options.
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Exit status, standard output and standard error bytes, all read after the process has finished.
struct Outcome {
    int exitCode;
    QByteArray output;
    QByteArray errors;
};

// Prepends "eval" to the arguments and feeds input on standard input. A run that has not finished
// after 60 seconds is recorded as a failed expectation, but its outcome is still returned.
Outcome Eval(const QStringList& args, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral(ROSETTARIUM_CLI), QStringList{"eval"} + args);
    process.write(input);
    // Closing the channel gives the CLI end of input. Without it, a run with no formula argument
    // would keep waiting for more lines.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// One case: a label shown on failure, the arguments after "eval", and the exact expected standard
// output.
struct EvalRow {
    const char* behaviour;
    QStringList args;
    const char* output;
};

// Each row runs a fresh process with nothing on standard input, and every row expects exit status
// 0, including those that print code 1 or a fault. Output lines are value, code and P separated by
// tabs. A fault line instead reads "fault", the code, P and the message. For example "2;5" gives
// value 2, code 0 and P 5. "--" ends the options, so "--X" after it is taken as the formula.
TEST(CliEval, OneFormulaFromTheCommandLine)
{
    const EvalRow rows[] = {
        {"value, code and P", {"1+2*3"}, "7\t0\t0\n"},
        {"X from the option; a leading minus is read as a formula", {"--x", "3", "-X^2"}, "-9\t0\t0\n"},
        {"semicolon sets P", {"2;5"}, "2\t0\t5\n"},
        {"P, Q and R from the options", {"--p", "2", "--q", "-2.5", "--r", "0.25", "P*Q+R"}, "-4.75\t0\t2\n"},
        {"options after the formula", {"X", "--x", "1e-3"}, "0.001\t0\t0\n"},
        {"shortest round-trip text", {"1/3"}, "0.3333333333333333\t0\t0\n"},
        {"clamped result", {"10^11"}, "1e+10\t4\t0\n"},
        {"not a number", {"--x", "nan", "X"}, "nan\t0\t0\n"},
        {"minus infinity", {"--x", "-inf", "X"}, "-inf\t0\t0\n"},
        {"fault", {"--p", "3", "LN(0)+ARSINH(0-10000000000)"}, "fault\t2\t3\tFloating point division by zero\n"},
        {"UTF-8 middle dot and capital E acute", {"2\u00B7\u00C9"}, "5.43656365691809\t0\t0\n"},
        {"a character without a Windows-1252 byte is rejected", {"\u0394"}, "0\t1\t0\n"},
        {"empty formula", {""}, "0\t1\t0\n"},
        {"a formula starting with -- after the end of the options", {"--", "--X"}, "0\t0\t0\n"},
    };
    for (const EvalRow& row : rows) {
        const Outcome outcome = Eval(row.args);
        EXPECT_EQ(outcome.exitCode, 0) << row.behaviour;
        EXPECT_EQ(outcome.output, QByteArray(row.output)) << row.behaviour;
    }
}

TEST(CliEval, EveryInputLineWithTheOptionsSetAgain)
{
    // Input mixes CRLF and LF line ends, an empty line and a bare SIN. The expected third line
    // shows P back at 4 after "1;7" set it to 7, so the options are applied again for each line.
    // The empty line and SIN both give code 1.
    const Outcome outcome = Eval({"--x", "2", "--p", "4"}, "X*P\r\n1;7\nP\n\nSIN\n");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output, QByteArray("8\t0\t4\n1\t0\t7\n4\t0\t4\n0\t1\t4\n0\t1\t4\n"));
}

TEST(CliEval, McarloDrawsTheSameNumbersInEveryRun)
{
    // A large, a zero and a small count. Two separate processes must print byte-identical output,
    // one line per input line.
    const QByteArray input = "MCARLO(1000000)\nMCARLO(0)\nMCARLO(6)\n";
    const Outcome first = Eval({}, input);
    const Outcome second = Eval({}, input);
    EXPECT_EQ(first.output.count('\n'), 3);
    EXPECT_EQ(first.output, second.output);
}

TEST(CliEval, BadOptionsPrintTheUsage)
{
    const QStringList bad[] = {
        {"--x"}, {"--x", "abc"}, {"--x", "1.5x"}, {"--p", ""}, {"--y", "1", "X"}, {"X", "Y"},
    };
    // Every bad set of options must exit 2, print nothing on standard output and put "usage:" on
    // standard error.
    for (const QStringList& args : bad) {
        const Outcome outcome = Eval(args);
        EXPECT_EQ(outcome.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(outcome.output.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(outcome.errors.contains("usage:")) << args.join(' ').toStdString();
    }
}

TEST(CliEval, AnyInputBytesAreEvaluated)
{
    // The explicit length 6 keeps the embedded NUL byte. The second line is 100000 open
    // parentheses. Each line is expected to give value 0 with code 1, and the run still exits 0.
    const Outcome outcome = Eval({}, QByteArray("\xff\xfe(\x00|\xc3", 6) + "\n" + QByteArray(100000, '(') + "\n");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output, QByteArray("0\t1\t0\n0\t1\t0\n"));
}

} // namespace
