// The interpreter's globals are per thread: an evaluation on one thread neither sees nor changes
// another thread's FormulaError, ParamP, user-function texts or random numbers.
#include "formula/fktint.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

namespace {

// What one thread saw of its own globals.
struct Seen {
    double p = -1;
    int error = -1;
};

TEST(Threads, AThreadStartsWithFreshGlobals)
{
    ParamP = 7;
    EvalFormula("LN(0)", 0);
    Seen fresh;
    std::thread([&] { fresh = {ParamP, FormulaError}; }).join();
    EXPECT_EQ(fresh.p, 0);
    EXPECT_EQ(fresh.error, 0);
    EXPECT_EQ(ParamP, 7);
    EXPECT_EQ(FormulaError, 2);
    ParamP = 0;
}

// Thread A evaluates, thread B evaluates in between, and A reads its results afterwards.
TEST(Threads, AnEvaluationInBetweenLeavesTheOtherThreadsResults)
{
    std::promise<void> aEvaluated;
    std::promise<void> bEvaluated;
    Seen a;
    Seen b;
    std::thread threadA([&] {
        ParamP = 2;
        EvalFormula("LN(0)", 0); // code 2
        aEvaluated.set_value();
        bEvaluated.get_future().wait();
        a = {ParamP, FormulaError};
    });
    std::thread threadB([&] {
        aEvaluated.get_future().wait();
        EvalFormula("X;5", 1); // ";" writes P, code 0
        b = {ParamP, FormulaError};
        bEvaluated.set_value();
    });
    threadA.join();
    threadB.join();
    EXPECT_EQ(a.p, 2);
    EXPECT_EQ(a.error, 2);
    EXPECT_EQ(b.p, 5);
    EXPECT_EQ(b.error, 0);
}

// Each thread plots with its own P and its own faulty points; every value and code matches the
// thread's own, however the evaluations interleave.
TEST(Threads, ConcurrentEvaluationsKeepTheirOwnPAndCode)
{
    constexpr int Evaluations = 20000;
    const auto run = [](double p, const char* formula, int expectedError) {
        ParamP = p;
        int wrong = 0;
        for (int i = 0; i < Evaluations; ++i) {
            const double value = EvalFormula(formula, 0);
            if (value != (expectedError == 0 ? p : 0) || FormulaError != expectedError || ParamP != p)
                ++wrong;
        }
        return wrong;
    };
    auto plain = std::async(std::launch::async, run, 3.0, "P+X", 0);
    auto faulty = std::async(std::launch::async, run, 4.0, "SQRT(0-P)", 2);
    EXPECT_EQ(plain.get(), 0);
    EXPECT_EQ(faulty.get(), 0);
}

TEST(Threads, UserFunctionTextsArePerThread)
{
    UserFunctionTexts[0] = "X*2";
    double other = -1;
    std::thread([&] { other = EvalFormula("F1(3)", 0); }).join();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(EvalFormula("F1(3)", 0), 6);
    UserFunctionTexts[0].clear();
}

// Every thread draws the sequence that the program draws from its start.
TEST(Threads, EachThreadDrawsTheFixedSequence)
{
    const auto draws = [] {
        std::vector<double> values;
        for (int i = 0; i < 8; ++i)
            values.push_back(EvalFormula("MCARLO(1000000)", 0));
        return values;
    };
    std::vector<double> first;
    std::vector<double> second;
    std::thread([&] { first = draws(); }).join();
    std::thread([&] { second = draws(); }).join();
    EXPECT_EQ(first, second);
}

} // namespace
