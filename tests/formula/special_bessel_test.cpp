// Bessel functions. The J0/J1 table holds the system's values of the rational and phase-amplitude
// approximations; the other checks compare with std::cyl_bessel_j, std::cyl_neumann,
// std::cyl_bessel_i and std::cyl_bessel_k within each approximation's error.
#include "formula/specialfunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct OrderZeroOneCase {
    const char* behaviour;
    double x;
    double j0;
    double j1;
};

// The expected values are the approximations' own outputs, not the true functions, so the 5e-11
// tolerance pins them to the ten printed digits; any change to a coefficient or to the branch
// switch shows here first.
TEST(BesselJ0J1, SystemValues)
{
    const OrderZeroOneCase cases[] = {
        {"zero: the rational approximation, not exactly 1", 0, 1.0000000028, 0},
        {"one", 1, 0.7651976838, 0.4400505857},
        {"five", 5, -0.1775967741, -0.3275791386},
        {"eight already takes the large-argument branch", 8, 0.1716508073, 0.2346363466},
        {"ten", 10, -0.2459357644, 0.0434727463},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(BesselJ0(c.x), c.j0, 5e-11) << c.behaviour;
        EXPECT_NEAR(BesselJ1(c.x), c.j1, 5e-11) << c.behaviour;
    }
}

// EXPECT_EQ demands bit-for-bit symmetry, so both routines must derive the result from |x| and
// then apply the sign: J0 is even and J1 is odd. The points 8 and above run through the
// large-argument branch, so the check covers both branches.
TEST(BesselJ0J1, EvenAndOddInBothBranches)
{
    for (const double x : {1.0, 5.0, 8.0, 10.0, 25.0}) {
        EXPECT_EQ(BesselJ0(-x), BesselJ0(x)) << x;
        EXPECT_EQ(BesselJ1(-x), -BesselJ1(x)) << x;
    }
}

// The points 7.9 and 8.0 straddle the branch switch, so a jump between the two approximations
// would break the 1e-8 absolute bound on one side.
TEST(BesselJ0J1, FollowTrueFunctions)
{
    for (const double x : {0.5, 3.0, 7.9, 8.0, 15.0, 60.0}) {
        EXPECT_NEAR(BesselJ0(x), std::cyl_bessel_j(0.0, x), 1e-8) << x;
        EXPECT_NEAR(BesselJ1(x), std::cyl_bessel_j(1.0, x), 1e-8) << x;
    }
}

TEST(BesselY0Y1, FollowTrueFunctions)
{
    for (const double x : {0.5, 3.0, 7.9, 8.0, 15.0, 60.0}) {
        // One flag is shared by Y0 and Y1 and is reset for each x, so the single EXPECT_FALSE
        // covers both calls at that point.
        bool failed = false;
        EXPECT_NEAR(BesselY0(x, failed), std::cyl_neumann(0.0, x), 3e-8) << x;
        EXPECT_NEAR(BesselY1(x, failed), std::cyl_neumann(1.0, x), 3e-8) << x;
        EXPECT_FALSE(failed) << x;
    }
}

TEST(BesselModified, FollowTrueFunctions)
{
    // 3.75 and 2 are the branch limits of I and K.
    for (const double x : {0.5, 2.0, 3.7, 3.75, 10.0, 50.0}) {
        bool failed = false;
        EXPECT_NEAR(BesselI0(x) / std::cyl_bessel_i(0.0, x), 1.0, 4e-7) << x;
        EXPECT_NEAR(BesselI1(x) / std::cyl_bessel_i(1.0, x), 1.0, 4e-7) << x;
        EXPECT_NEAR(BesselK0(x, failed) / std::cyl_bessel_k(0.0, x), 1.0, 4e-7) << x;
        EXPECT_NEAR(BesselK1(x, failed) / std::cyl_bessel_k(1.0, x), 1.0, 4e-7) << x;
        EXPECT_FALSE(failed) << x;
    }
    // Exact parity on both sides of the 3.75 switch: I0 is even and I1 is odd, so the
    // small-argument and large-argument branches must each handle the sign.
    EXPECT_EQ(BesselI0(-2), BesselI0(2));
    EXPECT_EQ(BesselI0(-5), BesselI0(5));
    EXPECT_EQ(BesselI1(-2), -BesselI1(2));
    EXPECT_EQ(BesselI1(-5), -BesselI1(5));
}

TEST(BesselOrderN, FollowTrueFunctions)
{
    // x below and above n: Miller's recurrence and the upward one.
    for (const int n : {2, 3, 7, 20}) {
        // With n up to 20, x = 0.5 lies below every order, 30 lies above every order, and 5 lies
        // between them, so each order takes both recurrences for some x.
        for (const double x : {0.5, 5.0, 30.0}) {
            bool failed = false;
            EXPECT_NEAR(BesselJn(n, x, failed) / std::cyl_bessel_j(n, x), 1.0, 2e-7) << n << " " << x;
            EXPECT_NEAR(BesselYn(n, x, failed) / std::cyl_neumann(n, x), 1.0, 2e-7) << n << " " << x;
            EXPECT_NEAR(BesselIn(n, x, failed) / std::cyl_bessel_i(n, x), 1.0, 2e-7) << n << " " << x;
            EXPECT_NEAR(BesselKn(n, x, failed) / std::cyl_bessel_k(n, x), 1.0, 2e-7) << n << " " << x;
            EXPECT_FALSE(failed) << n << " " << x;
        }
    }
}

TEST(BesselOrderN, NegativeArgumentsFollowTheParityOfTheOrder)
{
    // The flag is never reset here, so the one EXPECT_FALSE at the end shows that none of the ten
    // calls failed. A negative x multiplies the result by (-1)^n, and x = -0.5 takes the downward
    // branch.
    bool failed = false;
    EXPECT_EQ(BesselJn(3, -5, failed), -BesselJn(3, 5, failed));
    EXPECT_EQ(BesselJn(2, -5, failed), BesselJn(2, 5, failed));
    EXPECT_EQ(BesselJn(3, -0.5, failed), -BesselJn(3, 0.5, failed));
    EXPECT_EQ(BesselIn(3, -5, failed), -BesselIn(3, 5, failed));
    EXPECT_EQ(BesselIn(2, -5, failed), BesselIn(2, 5, failed));
    EXPECT_FALSE(failed);
}

// Order 1 lies below the accepted range, so the flag is set, yet the value is still returned
// within 1e-6 of the true one.
TEST(BesselOrderN, LowOrdersSetTheFlagButStillAnswer)
{
    bool failed = false;
    // Miller's recurrence from the short start 6 leaves about 1e-6.
    EXPECT_NEAR(BesselJn(1, 0.5, failed) / std::cyl_bessel_j(1.0, 0.5), 1.0, 1e-6);
    EXPECT_TRUE(failed);
    // The flag must be cleared between the two calls, or the second EXPECT_TRUE would pass on the
    // first call's result.
    failed = false;
    EXPECT_NEAR(BesselIn(1, 0.5, failed) / std::cyl_bessel_i(1.0, 0.5), 1.0, 1e-6);
    EXPECT_TRUE(failed);
}

// The routine pointer has the shared (order, argument, flag) signature of BesselJn, BesselYn,
// BesselIn and BesselKn, so one table drives all four.
struct FailureCase {
    const char* behaviour;
    double (*routine)(int, double, bool&);
    int n;
    double x;
};

TEST(BesselOrderN, FailuresGiveZero)
{
    const FailureCase cases[] = {
        {"Yn below order 2", BesselYn, 1, 1},
        {"Yn at 0", BesselYn, 2, 0},
        {"Kn below order 2", BesselKn, 1, 1},
        {"Kn at 0", BesselKn, 2, 0},
        {"Jn above the order bound", BesselJn, MaxBesselOrder + 1, 1},
        {"Yn above the order bound", BesselYn, MaxBesselOrder + 1, 1},
        {"In above the order bound", BesselIn, MaxBesselOrder + 1, 1},
        {"Kn above the order bound", BesselKn, MaxBesselOrder + 1, 1},
    };
    for (const auto& c : cases) {
        bool failed = false;
        // Every failure returns exactly 0.0 rather than a partial value. MaxBesselOrder + 1 probes
        // the first order past the bound.
        EXPECT_EQ(c.routine(c.n, c.x, failed), 0.0) << c.behaviour;
        EXPECT_TRUE(failed) << c.behaviour;
    }
}

// Unlike Yn and Kn at 0, which fail, J_n(0) = I_n(0) = 0 for n ≥ 1 is a valid answer, so the flag
// stays clear.
TEST(BesselOrderN, ZeroArgumentGivesZeroForJnAndIn)
{
    bool failed = false;
    EXPECT_EQ(BesselJn(2, 0, failed), 0.0);
    EXPECT_EQ(BesselIn(2, 0, failed), 0.0);
    EXPECT_FALSE(failed);
}

// The bound itself is accepted without the flag. At x = 2e5 the amplitude is sqrt(2 / (pi · 2e5))
// ≈ sqrt(3.18e-6) ≈ 0.00178, which lies under the 0.0018 limit.
TEST(BesselOrderN, OrderAtTheBoundIsComputed)
{
    bool failed = false;
    EXPECT_EQ(BesselJn(MaxBesselOrder, 1, failed), 0.0); // underflows: J_n(1) ~ (1/2)^n / n!
    // Upward over the whole order: bounded by the amplitude sqrt(2 / (pi x)) = 0.0018.
    EXPECT_LT(std::fabs(BesselJn(MaxBesselOrder, 2e5, failed)), 0.0018);
    EXPECT_FALSE(failed);
}

TEST(BesselSecondKind, ZeroArgumentFails)
{
    // The initializer list deduces a single function-pointer type, so the four routines must share
    // the (double, bool&) signature. Each returns 0 at the origin and sets the flag.
    for (const auto routine : {BesselY0, BesselY1, BesselK0, BesselK1}) {
        bool failed = false;
        EXPECT_EQ(routine(0, failed), 0.0);
        EXPECT_TRUE(failed);
    }
}

} // namespace
