// The game's own sin, cos, asin, acos, atan2, exp, exp2, log2 and pow: the same bits on every
// platform. The standard libraries of the desktop (glibc) and the web build (musl in Emscripten)
// may round these differently in the last place, and a last-place difference in the simulation
// grows into a different run; these use only IEEE operations that every platform rounds alike
// (+, -, *, /, sqrt and exact scaling by powers of two), computed in double and rounded once to
// float, so they agree with a correctly rounded result nearly always. Anything that feeds the
// run's state or its trace calls these; drawing may keep the standard ones.
#pragma once

namespace engine::stable {

double Sin(double x);
double Cos(double x);
double Atan2(double y, double x);
double Asin(double x);
double Acos(double x);
double Exp(double x);
double Log2(double x);
double Pow(double x, double y);

inline float Sin(float x) {
    return static_cast<float>(Sin(static_cast<double>(x)));
}
inline float Cos(float x) {
    return static_cast<float>(Cos(static_cast<double>(x)));
}
inline float Atan2(float y, float x) {
    return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float Asin(float x) {
    return static_cast<float>(Asin(static_cast<double>(x)));
}
inline float Acos(float x) {
    return static_cast<float>(Acos(static_cast<double>(x)));
}
inline float Exp(float x) {
    return static_cast<float>(Exp(static_cast<double>(x)));
}
inline float Exp2(float x) {
    return static_cast<float>(Pow(2.0, static_cast<double>(x)));
}
inline float Log2(float x) {
    return static_cast<float>(Log2(static_cast<double>(x)));
}
inline float Pow(float x, float y) {
    return static_cast<float>(Pow(static_cast<double>(x), static_cast<double>(y)));
}

} // namespace engine::stable
