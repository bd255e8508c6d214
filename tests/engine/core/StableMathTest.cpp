// The game's own elementary functions: within a few units in the last place of the standard
// library's over the ranges a game uses, exact where exactness matters (whole powers of two,
// zero, one), and the standard answers at the edges (zeros' signs, infinities, NaN).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/StableMath.h"

namespace {

using namespace engine;

// |a - b| in units of b's last place (at least the smallest normal's, near zero).
double Ulps(double a, double b) {
    const double unit = std::max(std::fabs(b), 1e-300) * std::numeric_limits<double>::epsilon();
    return std::fabs(a - b) / unit;
}

TEST(StableMath, AgreesWithTheStandardLibraryAcrossAGameRange) {
    struct Case {
        const char* name;
        double (*ours)(double);
        double (*standard)(double);
        double from, to, ulps;
        bool periodic; // held to the reduction's absolute error near its zeros
    };
    const Case cases[] = {
        {"sin", stable::Sin, [](double x) { return std::sin(x); }, -100.0, 100.0, 4.0, true},
        {"cos", stable::Cos, [](double x) { return std::cos(x); }, -100.0, 100.0, 4.0, true},
        {"asin", stable::Asin, [](double x) { return std::asin(x); }, -1.0, 1.0, 4.0, false},
        {"acos", stable::Acos, [](double x) { return std::acos(x); }, -1.0, 1.0, 4.0, false},
        {"exp", stable::Exp, [](double x) { return std::exp(x); }, -700.0, 700.0, 4.0, false},
        {"log2", stable::Log2, [](double x) { return std::log2(x); }, 1e-6, 1e6, 4.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i <= 20000; ++i) {
            const double x = c.from + (c.to - c.from) * i / 20000.0;
            const double want = c.standard(x);
            if (c.periodic && std::fabs(want) < 1e-3)
                EXPECT_NEAR(c.ours(x), want, 1e-16 * std::max(1.0, std::fabs(x))) << x;
            else
                EXPECT_LE(Ulps(c.ours(x), want), c.ulps) << x;
        }
    }
    for (int i = 0; i <= 400; ++i)
        for (int j = 0; j <= 40; ++j) {
            const double y = -2.0 + 4.0 * i / 400.0, x = -2.0 + 4.0 * j / 40.0;
            EXPECT_LE(Ulps(stable::Atan2(y, x), std::atan2(y, x)), 4.0) << y << " " << x;
        }
    for (const double x : {0.001, 0.5, 1.5, 2.0, 7.25, 100.0})
        for (const double y : {-3.5, -1.0, 0.25, 1.6, 2.0, 10.0})
            // Its error grows with |y log2 x| (here up to 100): still far below a float's last place.
            EXPECT_LE(Ulps(stable::Pow(x, y), std::pow(x, y)), 16.0) << x << "^" << y;
}

TEST(StableMath, EdgesAndExactValues) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(stable::Pow(2.0, 10.0), 1024.0);
    EXPECT_EQ(stable::Pow(2.0, -3.0), 0.125);
    EXPECT_EQ(stable::Exp2(5.0f), 32.0f);
    EXPECT_EQ(stable::Log2(8.0), 3.0);
    EXPECT_EQ(stable::Exp(0.0), 1.0);
    EXPECT_EQ(stable::Cos(0.0), 1.0);
    EXPECT_TRUE(std::signbit(stable::Sin(-0.0)));
    EXPECT_EQ(stable::Atan2(0.0, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(stable::Atan2(0.0, -1.0), std::atan2(0.0, -1.0));
    EXPECT_DOUBLE_EQ(stable::Atan2(-1.0, 0.0), std::atan2(-1.0, 0.0));
    EXPECT_DOUBLE_EQ(stable::Atan2(inf, inf), std::atan2(inf, inf));
    EXPECT_EQ(stable::Pow(-2.0, 3.0), -8.0);
    EXPECT_EQ(stable::Pow(0.0, 2.0), 0.0);
    EXPECT_EQ(stable::Pow(0.0, -1.0), inf);
    EXPECT_EQ(stable::Exp(1000.0), inf);
    EXPECT_EQ(stable::Exp(-1000.0), 0.0);
    EXPECT_EQ(stable::Log2(0.0), -inf);
    for (const double nan : {stable::Sin(inf), stable::Cos(-inf), stable::Asin(1.5), stable::Acos(-2.0),
                             stable::Log2(-1.0), stable::Pow(-2.0, 0.5), stable::Atan2(std::nan(""), 1.0)})
        EXPECT_TRUE(std::isnan(nan));
}

} // namespace
