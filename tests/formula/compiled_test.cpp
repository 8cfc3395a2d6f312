// CompiledFormula against EvalFormula: chosen texts for each kind of step, and random texts from a
// generator that writes every name, operator, bracket and number form, faulty pieces and faults,
// each compared at many X and P (value bits, code, P afterwards, fault).
#include "differential.h"
#include "formula/functiontable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Used in Xs so that every text is also tried at infinite and not-a-number arguments.
const double Infinity = std::numeric_limits<double>::infinity();
const double NotANumber = std::numeric_limits<double>::quiet_NaN();

// Signed zeros, both infinities, a NaN, a subnormal and magnitudes up to 1e308, all of which both
// ways must treat bit for bit alike.
const std::vector<double> Xs = {
    0.0, -0.0,   1.0,   -1.0,     0.5,       1.5707963267948966, 3.0,      -2.5,   17.3,         1e-300,
    1e6, -1e300, 1e308, Infinity, -Infinity, NotANumber,         4.9e-324, 9.3e18, 2147483647.0, 0.017453292519943295};
// Samples takes P from here cyclically, so every value appears for some texts.
const std::vector<double> Ps = {0.0, 1.0, 2.0, -1.5, 0.5, 1e10, 3.0};

// Every sample of texts at every X with a few P and Q.
std::vector<DifferentialSample> Samples(const std::vector<std::string>& texts, std::size_t pCount = 3)
{
    // The sample count is texts × pCount × Xs.size(); with 20 Xs and pCount 3, each text yields 60
    // samples.
    std::vector<DifferentialSample> samples;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        for (std::size_t k = 0; k < pCount; ++k) {
            // Offsetting by t makes neighbouring texts start at different P; for example, t = 2
            // and k = 1 pick Ps[3] = -1.5.
            const double p = Ps[(t + k) % Ps.size()];
            // Only the second P of a text gets Q = 0.5, so a pCount of 1 never varies Q.
            const double q = k == 1 ? 0.5 : 1.0;
            for (const double x : Xs)
                samples.push_back({texts[t], x, p, q});
        }
    }
    return samples;
}

TEST(CompiledFormula, AgreesOnChosenTexts)
{
    // big308 spells 1e308 in digits, so big308+big308 lies beyond the largest double; big20 spells
    // 1e20.
    const std::string big308 = "1" + std::string(308, '0');
    const std::string big20 = "1" + std::string(20, '0');
    // Adjacent literals such as "1\xE9" "5" join into one text. The split keeps the hex escape
    // from absorbing the 5.
    const std::vector<std::string> texts = {
        // operators, levels and the unary minus
        "1+2*3",
        "8-3-2",
        "2^3^2",
        "2*3^2",
        "2^-1",
        "2*-3",
        "2--3",
        "(-2^2)",
        "-X^2",
        "+X",
        "(-X^2)",
        "(-3^2)",
        "7%3",
        "(0-7)%3",
        "7.5%2",
        "7%0",
        "5~2",
        "5~0",
        "X~3",
        "4#9",
        "(0-4)#9",
        "4&8",
        "3<2",
        "3>2",
        "X<P>1",
        "2;5",
        "P;X+P",
        "(1;7)+P",
        "8\\3",
        "(0-8)\\3",
        "X\\P",
        "X^P",
        "X^0.5",
        "(0-X)^3",
        "X^12",
        "0.99^100000",
        "1.0001^2000000",
        "INT(X)^2",
        "X*2\xB7 3",
        "10^10",
        "10^11",
        "10^12.5",
        "X*X*X*X",
        // operands and numbers
        "K2",
        "K7",
        "K",
        "KX",
        "PI",
        "PHI",
        "\xC9",
        "P",
        "Q",
        "R",
        "X",
        "1.2.3",
        "1\xE9"
        "5",
        "3.5\xE9",
        ".5",
        ".",
        "5.",
        "1E5",
        "2,5",
        "1 000",
        "0.0000000000000000000000001",
        "123456789012345678901234567890",
        "99999999999999999.5",
        big308 + "+" + big308,
        "X+" + big308,
        "1" + std::string(400, '0'),
        std::string(400, '9') + "..1",
        "LN(0)+" + std::string(400, '9') + "..1",
        // brackets, closers and faulty operands
        "[2.5]",
        "[0-2.5]",
        "[0-2]",
        "|0-3|",
        "(1+2",
        "1+2)*3",
        "X+",
        "2X",
        "2X+1",
        "x",
        "2*+3",
        "(X]*|X)",
        "[X|+1",
        "((((X))))",
        "SIN(X",
        "SIN",
        "T(1)",
        "HE(1)",
        "SINX(1)",
        "S(4)",
        "E(1)",
        "A(0-2)",
        "W(9)",
        "V(X)",
        "F(X)",
        " ",
        "",
        "  -X",
        "X$2",
        "(X)(X)",
        "X)+1",
        "-(-X^2)",
        // functions
        "SIN(2*X)",
        "COS(X)^2",
        "TAN(X)",
        "SQRT(X)",
        "SQR(X)",
        "EXP(X)",
        "LN(X)",
        "ABS(X)",
        "SINH(X)",
        "COSH(X)",
        "TANH(X)",
        "COTH(X)",
        "INT(X)",
        "SGN(X)",
        "HEAVISIDE(X)",
        "LOG(X;2)",
        "WP(X;3)",
        "EXPP(X;2)",
        "BETA(X;3)",
        "SN(X)",
        "CN(X)",
        "DN(X)",
        "GAMMA(X)",
        "GAMMALN(X)",
        "DIGAMMA(X)",
        "BESSJ0(SQRT(0-1))",
        "AI(X)",
        "BI(X)",
        "EULERPHI(X)",
        "MCARLO(0)+MCARLO(6)+MCARLO(X)",
        "MCARLO(" + big20 + ")",
        "ARSINH(0-10000000000)",
        "ARCSEC(X)",
        "TIME(X)",
        "SZ(X)",
        "GSUMME(X)",
        "GAUSS(X)",
        "W5(X)",
        "W3(0-8)",
        "W4(0-16)",
        "FRAC(X)",
        "SIN(PI/4)+COS(1)*LN(2)",
        "SQRT(0-4)",
        "LN(0)+SGN(1)",
        "COSH(60)",
        "SQRT(2)^2",
        "COTH(0)",
        "TAN(PI/2)",
        // user functions, nested to the limit
        "F1(X)",
        "F2(X)+F3(2)",
        "F4(X)*F5(X)",
        "F1(F2(X))",
        std::string(300, '(') + "X",
        std::string(250, '(') + "F1(X)",
        std::string(120, '(') + "F3(X)",
        "0" + std::string(100, '+') + "X",
        // the ";" reaches P inside and outside
        "LOG(8;2)+P",
        "(P;2)+P",
        "SIN(X;P+1)*P",
    };
    // A copy, so the deep text can be appended to it while texts stays const.
    std::vector<std::string> all = texts;
    std::string deep = "X";
    // Eighty wraps nest eighty brackets. The next test shows CompiledFormula does not compile this
    // text, so agreement here checks its handing over to the interpreter.
    for (int i = 0; i < 80; ++i)
        deep = "P+(" + deep + ")";
    all.push_back(deep); // more pending values than the steps replay
    // Element i becomes the text of F(i+1): F3 wraps F4 in 200 brackets and F5 calls F1, so user
    // calls nest through each other.
    const std::array<std::string, 5> userTexts = {"X*2;P+1", "MCARLO(10)+X", std::string(200, '(') + "F4(X)",
                                                  "LN(X)+INT(X)", "F1(X)+SIN(X)"};
    // With every P, each text runs at 7 P × 20 X = 140 samples; the empty string means no sample
    // differed.
    EXPECT_EQ(DifferentialMismatch(Samples(all, Ps.size()), userTexts), "");
}

TEST(CompiledFormula, HandsTooDeepATextToTheInterpreter)
{
    std::string deep = "X";
    for (int i = 0; i < 80; ++i)
        deep = "P+(" + deep + ")";
    // IsCompiled separates texts that CompiledFormula keeps as steps from those it leaves to the
    // interpreter. Three levels, whether with P or with constants, still compile.
    EXPECT_FALSE(CompiledFormula(deep).IsCompiled());
    EXPECT_TRUE(CompiledFormula("P+(P+(P+X))").IsCompiled());
    EXPECT_TRUE(CompiledFormula("1+(1+(1+X))").IsCompiled());
}

// Random texts: mostly well formed, with every piece the language has and faulty pieces between.
class FormulaWriter {
public:
    // A fixed seed gives the same texts on each run with the same standard library, so a failing
    // text can be reproduced.
    explicit FormulaWriter(std::uint64_t seed) : random_(seed) {}

    // Builds an expression, then by small chances prefixes a sign, inserts one random byte and
    // deletes one character. This places faults anywhere, even inside names and numbers.
    std::string Formula()
    {
        std::string text = Expression(0);
        if (Chance(10))
            text = Pick({"-", "+", " -", "(-X^2)*"}) + text;
        if (Chance(8) && !text.empty())
            text.insert(Below(text.size()), 1, static_cast<char>(Below(256)));
        if (Chance(8) && !text.empty())
            text.erase(Below(text.size()), 1);
        return text;
    }

private:
    // True with probability percent / 100, since Below(100) is uniform over 0 to 99.
    bool Chance(int percent) { return Below(100) < std::size_t(percent); }
    // Uniform over the inclusive range 0 to n - 1.
    std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    std::string Pick(std::initializer_list<const char*> choices)
    {
        // Each entry is equally likely, so a repeated entry such as "X" in Factor is drawn more
        // often.
        return *(choices.begin() + std::ptrdiff_t(Below(choices.size())));
    }

    std::string Expression(int depth)
    {
        std::string text = Term(depth);
        // Zero to three operator-term pairs follow the first term, and past depth 3 at most one,
        // which keeps deep texts short.
        const std::size_t operators = Below(depth > 3 ? 2 : 4);
        for (std::size_t i = 0; i < operators; ++i)
            text += Operator() + Term(depth);
        return text;
    }

    // A unary minus precedes 12 percent of terms.
    std::string Term(int depth) { return (Chance(12) ? "-" : "") + Factor(depth); }

    std::string Operator()
    {
        // In 4 percent of joins a character that is no operator, or a doubled minus, stands
        // between two terms.
        if (Chance(4))
            return Pick({"E", "$", "x", " ", ",", "--", "=", "\xE9", "\xC9"});
        return Pick(
            {"+", "-", "&", "#", "<", ">", ";", "*", "/", "%", "~", "\xB7", "^", "\\", "+", "-", "*", "/", "^"});
    }

    std::string Factor(int depth)
    {
        // Past depth 4 only kinds 0 to 2 occur, so no function calls nest deeper and only a kind 2
        // bracket recurses. Its expected number of recursions per factor stays below one, so texts
        // end.
        const std::size_t kind = Below(depth > 4 ? 3 : 6);
        if (kind == 0)
            return Number();
        if (kind == 1)
            return Pick({"X", "X", "X", "P", "Q", "R", "PI", "PHI", "\xC9", "K", "K0", "K3", "K6", "K7", "K9", "KX",
                         "x", "W", "2X"});
        // Kind 2 yields a faulty operand 30 percent of the time and a bracket otherwise.
        if (kind == 2 && Chance(30))
            return Pick({"+", ")", "", "U", "Y", "Z", "|", "*"});
        if (kind <= 3)
            return Opener() + Expression(depth + 1) + Closer();
        return Name() + "(" + Expression(depth + 1) + Closer();
    }

    std::string Opener() { return Pick({"(", "(", "[", "|"}); }
    // A closer is left out 8 percent of the time, and any closer may meet any opener, as the
    // language allows.
    std::string Closer() { return Chance(8) ? "" : Pick({")", ")", ")", "]", "|"}); }

    std::string Name()
    {
        // One call in ten uses a prefix of a real name, a lower-case name or a letter with no
        // meaning.
        if (Chance(10))
            return Pick({"S", "SQ", "E", "C",  "CO", "A",    "AR",  "ARC", "ARCT", "F", "L", "V", "W",
                         "T", "G",  "I", "HE", "LO", "SINX", "sin", "B",   "M",    "N", "O", "J", "D"});
        const std::string_view names = FunctionNames;
        std::vector<std::string_view> all;
        // Splits FunctionNames at single spaces into the names it lists.
        for (std::size_t start = 0; start < names.size();) {
            std::size_t end = names.find(' ', start);
            if (end == std::string_view::npos)
                end = names.size();
            all.push_back(names.substr(start, end - start));
            start = end + 1;
        }
        return std::string(all[Below(all.size())]);
    }

    std::string Number()
    {
        // Cases 8 to 11 fall to the default, so a whole number 0 to 19 comes up in a third of the
        // draws.
        switch (Below(12)) {
        case 0:
            return std::to_string(Below(10));
        case 1:
            return std::to_string(Below(1000)) + "." + std::to_string(Below(1000));
        case 2:
            return Pick({"5.", ".5", ".", "0.1", "0,5", "007", "1 5"});
        case 3:
            return Pick({"1.2.3", "3.5\xE9",
                         "1\xE9"
                         "5",
                         "..", "2.\xE9.", "\xE9"});
        case 4:
            return std::string(1 + Below(25), '9');
        case 5:
            return "0." + std::string(Below(30), '0') + "1";
        case 6:
            // One draw in five gives a 1 followed by 300 to 319 zeros, past 1e300; otherwise at
            // most 12 zeros follow.
            return Chance(20) ? "1" + std::string(300 + Below(20), '0') : "1" + std::string(Below(12), '0');
        case 7:
            return std::to_string(Below(100000)) + "." + std::string(Below(20), '3');
        default:
            return std::to_string(Below(20));
        }
    }

    // The only state; every draw advances it, so the order of calls fixes the texts.
    std::mt19937_64 random_;
};

TEST(CompiledFormula, AgreesOnRandomTexts)
{
    // 1500 texts × 2 P × 20 X give exactly 60000 samples, which the final check requires as a
    // floor.
    FormulaWriter writer(20261217);
    std::vector<std::string> texts;
    for (int i = 0; i < 1500; ++i)
        texts.push_back(writer.Formula());
    const std::array<std::string, 5> userTexts = {"X+1;P*2", "MCARLO(X)", "[X]^2", "F2(X)+P", "SQRT(X;3)"};
    const std::vector<DifferentialSample> samples = Samples(texts, 2);
    EXPECT_EQ(DifferentialMismatch(samples, userTexts), "");
    EXPECT_GE(samples.size(), 60000u);
}

// A series carries P from one evaluation to the next and stops at the first fault, as calls do.
TEST(CompiledFormula, SeriesAgreesWithCallsInTurn)
{
    // A seed other than the one in AgreesOnRandomTexts, so the series texts differ from those.
    FormulaWriter writer(1217);
    std::vector<std::string> texts = {"SIN(2*X)", "X;P+1", "P*X^2;P-1", "1/X", "MCARLO(7)*X", "COSH(X)+P", "LN(X)"};
    for (int i = 0; i < 300; ++i)
        texts.push_back(writer.Formula());
    for (std::size_t t = 0; t < texts.size(); ++t)
        EXPECT_EQ(DifferentialSeriesMismatch(texts[t], Xs, Ps[t % Ps.size()], 1.0, {"X", "P;2", "", "", ""}), "");
}

// A sum of texts with every name, each one's argument a step of its own.
TEST(CompiledFormula, AgreesOnEveryName)
{
    std::vector<std::string> texts;
    const std::string_view names = FunctionNames;
    // Each name gives four texts: at X, at a constant, negated and squared inside a sum, and with
    // ";" assigning P.
    for (std::size_t start = 0; start < names.size();) {
        std::size_t end = names.find(' ', start);
        if (end == std::string_view::npos)
            end = names.size();
        const std::string name(names.substr(start, end - start));
        texts.push_back(name + "(X)");
        texts.push_back(name + "(2.5)");
        texts.push_back("1+" + name + "(0-X)^2");
        texts.push_back(name + "(X;P)*P");
        start = end + 1;
    }
    // 72 names give 288 texts, so adding a name to FunctionNames also requires changing this
    // count.
    EXPECT_EQ(texts.size(), 4u * 72);
    // F1 to F4 return X, P, Q and R, and F5 draws from MCARLO.
    EXPECT_EQ(DifferentialMismatch(Samples(texts, Ps.size()), {"X", "P", "Q", "R", "MCARLO(0)"}), "");
}

} // namespace
