#include "engine/core/StableMath.h"

#include <cmath>
#include <limits>

// Range reduction to a small interval, then a Taylor polynomial long enough that its first
// dropped term is below double precision there; every step is an IEEE operation (nearbyint,
// ldexp and frexp are exact), so the result is the same wherever the code runs.
namespace engine::stable {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// pi/2 split so that k * kHalfPiHi is exact for the k of any angle a game uses (|k| < 2^20).
constexpr double kHalfPiHi = 1.5707963267341256e+00; // 33 bits
constexpr double kHalfPiLo = 6.0771005065061922e-11;
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLn2Hi = 6.93147180369123816490e-01; // 32 bits
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896340736;

// sin r and cos r for |r| <= pi/4: Taylor terms to r^17 and r^18.
double SinPoly(double r) {
    const double z = r * r;
    double p = 1.0 / 355687428096000.0; // 1/17!
    p = p * z - 1.0 / 1307674368000.0;  // 1/15!
    p = p * z + 1.0 / 6227020800.0;     // 1/13!
    p = p * z - 1.0 / 39916800.0;       // 1/11!
    p = p * z + 1.0 / 362880.0;         // 1/9!
    p = p * z - 1.0 / 5040.0;           // 1/7!
    p = p * z + 1.0 / 120.0;            // 1/5!
    p = p * z - 1.0 / 6.0;              // 1/3!
    return r + r * z * p;
}

double CosPoly(double r) {
    const double z = r * r;
    double p = 1.0 / 6402373705728000.0; // 1/18!
    p = p * z - 1.0 / 20922789888000.0;  // 1/16!
    p = p * z + 1.0 / 87178291200.0;     // 1/14!
    p = p * z - 1.0 / 479001600.0;       // 1/12!
    p = p * z + 1.0 / 3628800.0;         // 1/10!
    p = p * z - 1.0 / 40320.0;           // 1/8!
    p = p * z + 1.0 / 720.0;             // 1/6!
    p = p * z - 1.0 / 24.0;              // 1/4!
    p = p * z + 0.5;                     // 1/2!
    return 1.0 - z * p;
}

// x = k * pi/2 + r with |r| <= pi/4 (a little more for huge x); k's last two bits in quadrant.
double Reduce(double x, int& quadrant) {
    const double k = std::nearbyint(x * (2.0 / kPi));
    quadrant = static_cast<int>(std::fmod(k, 4.0));
    if (quadrant < 0) quadrant += 4;
    return (x - k * kHalfPiHi) - k * kHalfPiLo;
}

// atan t for 0 <= t <= 1: two halvings (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))) bring t under
// 0.2, where the series to t^25 is exact to double precision.
double AtanUnit(double t) {
    for (int i = 0; i < 2; ++i)
        t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = t * t;
    double p = 1.0 / 25.0;
    for (int n = 23; n >= 3; n -= 2)
        p = p * -z + 1.0 / n;
    return 4.0 * (t - t * z * p);
}

} // namespace

double Sin(double x) {
    if (!std::isfinite(x)) return kNaN;
    if (x == 0.0) return x; // keeps the sign of zero
    int q = 0;
    const double r = Reduce(x, q);
    switch (q) {
    case 0:
        return SinPoly(r);
    case 1:
        return CosPoly(r);
    case 2:
        return -SinPoly(r);
    default:
        return -CosPoly(r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return kNaN;
    int q = 0;
    const double r = Reduce(x, q);
    switch (q) {
    case 0:
        return CosPoly(r);
    case 1:
        return -SinPoly(r);
    case 2:
        return -CosPoly(r);
    default:
        return SinPoly(r);
    }
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const double ax = std::fabs(x), ay = std::fabs(y);
    double a;
    if (ay == 0.0 && ax == 0.0) {
        a = 0.0;
    } else if (std::isinf(ax) || std::isinf(ay)) {
        a = std::isinf(ax) && std::isinf(ay) ? kPi / 4.0 : std::isinf(ay) ? kHalfPi : 0.0;
    } else if (ay <= ax) {
        a = AtanUnit(ay / ax);
    } else {
        a = kHalfPi - AtanUnit(ax / ay);
    }
    if (std::signbit(x)) a = kPi - a;
    return std::signbit(y) ? -a : a;
}

double Asin(double x) {
    if (!(std::fabs(x) <= 1.0)) return kNaN;
    return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
    if (!(std::fabs(x) <= 1.0)) return kNaN;
    return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.8) return kInf;
    if (x < -745.2) return 0.0;
    // x = k ln 2 + r, |r| <= ln2 / 2; e^r by its series to r^16.
    const double k = std::nearbyint(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double p = 1.0 / 20922789888000.0; // 1/16!
    double factorial = 20922789888000.0;
    for (int n = 15; n >= 1; --n) {
        factorial /= n + 1;
        p = p * r + 1.0 / factorial;
    }
    return std::ldexp(p * r + 1.0, static_cast<int>(k));
}

double Log2(double x) {
    if (std::isnan(x) || x < 0.0) return kNaN;
    if (x == 0.0) return -kInf;
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(x, &e); // x = m 2^e, 0.5 <= m < 1
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    // ln m = 2 atanh s, s = (m - 1) / (m + 1), |s| < 0.172: the series to s^23.
    const double s = (m - 1.0) / (m + 1.0), z = s * s;
    double p = 1.0 / 23.0;
    for (int n = 21; n >= 1; n -= 2)
        p = p * z + 1.0 / n;
    return e + 2.0 * s * p / kLn2;
}

double Pow(double x, double y) {
    if (y == 0.0) return 1.0;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const bool whole = std::nearbyint(y) == y;
    if (x < 0.0) {
        if (!whole) return kNaN;
        const double magnitude = Pow(-x, y);
        return std::fmod(std::fabs(y), 2.0) == 1.0 ? -magnitude : magnitude;
    }
    if (x == 0.0) return y > 0.0 ? 0.0 : kInf;
    if (x == 1.0) return 1.0;
    // 2^(y log2 x): a whole power of two stays exact.
    const double l = y * Log2(x);
    if (l > 1024.0) return kInf;
    if (l < -1075.0) return 0.0;
    const double k = std::nearbyint(l);
    return std::ldexp(Exp((l - k) * kLn2), static_cast<int>(k));
}

} // namespace engine::stable
