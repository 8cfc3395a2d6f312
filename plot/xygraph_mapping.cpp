// xygraph mapping: world points to pixels (raw offsets or the polar frame) and the 1-2-5 ring step.
#include "numbers/pi.h"
#include "plot/xygraph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Added to the interval count so that a span that divides evenly lands just below a 1-2-5 step.
constexpr long double SpanEpsilon = 0.000001L;
// Each pass that finds fewer than two ticks on the axis tries a step smaller by this factor.
constexpr long double RetryFactor = 0.8L;

// Below this magnitude a value rounds to an int32.
constexpr long double IntRangeBound = 2147483647.0L;

// The kept angles, a cache (listed with the drawing core's caches in canvas_rules.h): sin and cos of
// the whole degrees -720 .. 720, filled in as they are first asked for: the curve's samples and the
// grid's lines meet the same few hundred angles in every picture. Warm, the start picture takes
// 0.33 ms instead of 0.49 ms; a cold process's first picture gains nothing from it.
constexpr int KeptDegrees = 720;
struct KeptSineCosine {
    bool known = false;
    DegreeSineCosine values;
};
thread_local std::array<KeptSineCosine, 2 * KeptDegrees + 1> KeptAngles;

DegreeSineCosine ComputeSineCosine(float degrees)
{
    const long double theta = degrees / 180.0L * Pi;
    return {std::sin(theta), std::cos(theta)};
}

// The kept tenths, a cache beside the kept angles: sin and cos of the angles nearest to the tenths
// of a degree -720 .. 720 (the samples of steps of 0.5, 0.2 and 0.1 degree), one angle per tenth,
// replaced by another that meets its place. A family of curves meets the same angles in each curve.
constexpr int TenthsPerDegree = 10;
struct KeptTenth {
    float degrees = 0;
    bool known = false;
    DegreeSineCosine values;
};
thread_local std::unique_ptr<std::vector<KeptTenth>> KeptTenths;

DegreeSineCosine TenthSineCosine(float degrees)
{
    // Any place will do for an angle; the entry says whether it holds this one.
    const float tenths = degrees * TenthsPerDegree;
    if (!(std::fabs(tenths) <= KeptDegrees * TenthsPerDegree))
        return ComputeSineCosine(degrees);
    if (!KeptTenths)
        KeptTenths = std::make_unique<std::vector<KeptTenth>>(2 * KeptDegrees * TenthsPerDegree + 1);
    KeptTenth& entry = (*KeptTenths)[std::size_t(std::lrint(tenths) + KeptDegrees * TenthsPerDegree)];
    // The same angle, bit for bit (-0 is not 0).
    if (!entry.known || std::memcmp(&entry.degrees, &degrees, sizeof degrees) != 0) {
        entry.degrees = degrees;
        entry.values = ComputeSineCosine(degrees);
        entry.known = true;
    }
    return entry.values;
}

// Beyond the kept angles the whole turns come off first (fmod is exact), so that a far angle costs
// what a near one does. The reduced angle's sine and cosine differ from the far angle's in the last
// bits: the far angle's radians are rounded twice (under 2.5 u |A|, u = 2^-64), the reduced one's
// too, and each sinl is within an ulp; where the reduced angle is no whole degree, double sin and
// cos stand in (under 2^-49). A pixel is taken from them only when its product lies farther from a
// rounding tie than that could move it (bounds about four times the sum); otherwise the far angle's
// own sine and cosine decide as before.
constexpr long double ReducedAngleLimit = 720.0L;
constexpr long double FarRadiansError = 0x1p-60L;    // per radian of the far angle
constexpr long double KeptReducedError = 0x1p-58L;   // the reduced whole degree and both sinl
constexpr long double ReducedDoubleError = 0x1p-44L; // double sin and cos of the reduced angle

bool DecidesPixel(long double product, long double margin)
{
    return std::fabs(product - std::rint(product)) < 0.5L - margin;
}

// A point whose pixel coordinates could leave the int32 range has no place of its own: it keeps
// its direction and is pulled in to the farthest distance at which both coordinates still fit.
float MaxMappedDistance()
{
    const long double room = IntRangeBound - std::max(std::fabs(static_cast<long double>(CenterX)),
                                                      std::fabs(static_cast<long double>(CenterY)));
    const auto limit = static_cast<float>(room);
    return limit > room ? std::nextafter(limit, 0.0f) : limit;
}

// A step too small for a single, or a span too large for one, has no ring scale.
constexpr AxisScale NoScale{0.0f, 0.0f, 0};

} // namespace

DegreeSineCosine SineCosineOfDegrees(float degrees)
{
    const bool kept =
        degrees == std::trunc(degrees) && std::fabs(degrees) <= KeptDegrees && !(degrees == 0 && std::signbit(degrees));
    if (!kept)
        return TenthSineCosine(degrees);
    KeptSineCosine& entry = KeptAngles[std::size_t(int(degrees) + KeptDegrees)];
    if (!entry.known) {
        entry.values = ComputeSineCosine(degrees);
        entry.known = true;
    }
    return entry.values;
}

std::int32_t RoundPixel(long double value)
{
    // Inside the int32 range rint gives nearbyint's value (both round in the current mode, to
    // nearest with ties to even) in one instruction; the whole number converts exactly.
    if (std::fabs(value) < IntRangeBound)
        return static_cast<std::int32_t>(static_cast<double>(std::rint(value)));
    constexpr auto lowest = static_cast<long double>(std::numeric_limits<std::int32_t>::min());
    constexpr auto highest = static_cast<long double>(std::numeric_limits<std::int32_t>::max());
    const long double rounded = std::nearbyint(value);
    if (std::isnan(rounded))
        return 0;
    return static_cast<std::int32_t>(std::clamp(rounded, lowest, highest));
}

PixelPoint DirectionOffset(float degrees, float distance)
{
    if (!(std::fabs(degrees) > ReducedAngleLimit) || !std::isfinite(degrees)) {
        const DegreeSineCosine direction = SineCosineOfDegrees(degrees);
        return {RoundPixel(direction.cosine * distance), RoundPixel(direction.sine * distance)};
    }
    const float reduced = std::fmod(degrees, 360.0f);
    DegreeSineCosine direction;
    long double error = 0;
    if (reduced == std::trunc(reduced)) {
        direction = SineCosineOfDegrees(reduced);
        error = KeptReducedError;
    } else {
        const double theta = static_cast<double>(reduced) / 180.0 * static_cast<double>(Pi);
        direction = {std::sin(theta), std::cos(theta)};
        error = ReducedDoubleError;
    }
    const long double far = std::fabs(static_cast<long double>(degrees)) / 180.0L * Pi;
    const long double margin = (far * FarRadiansError + error) * distance;
    const long double x = direction.cosine * distance;
    const long double y = direction.sine * distance;
    if (margin < 0.25L && DecidesPixel(x, margin) && DecidesPixel(y, margin))
        return {RoundPixel(x), RoundPixel(y)};
    const DegreeSineCosine exact = ComputeSineCosine(degrees);
    return {RoundPixel(exact.cosine * distance), RoundPixel(exact.sine * distance)};
}

PixelPoint MapRaw(double x, double y)
{
    return {RoundPixel(static_cast<long double>(x) * PixelScale) + AreaLeft,
            RoundPixel(static_cast<long double>(y) * PixelScale) + AreaTop};
}

PixelPoint MapPolar(float radius, float angle)
{
    float d = static_cast<float>((static_cast<long double>(radius) - RadiusAtCenter) /
                                 (static_cast<long double>(RadiusAtRim) - RadiusAtCenter) * RadiusPixels);
    if (!(d >= 0.0f))
        d = 0.0f;
    d = std::min(d, MaxMappedDistance());
    const auto a = static_cast<float>(static_cast<long double>(angle) + AngleOffset);
    const PixelPoint offset = DirectionOffset(a, d);
    return {offset.x + CenterX, CenterY - offset.y};
}

std::int32_t RadiusToPixel(float v)
{
    return RoundPixel((static_cast<long double>(v) - RadiusAtCenter) /
                      (static_cast<long double>(RadiusAtRim) - RadiusAtCenter) * RadiusPixels);
}

AxisScale NiceScale(double lo, double hi, std::int32_t pixels, std::int32_t minSpacing)
{
    const std::int32_t n = std::max(pixels / std::max(minSpacing, 1), 1);
    const auto span = static_cast<float>(static_cast<long double>(hi) - lo);
    float factor = 1.0f;
    for (;;) {
        auto raw = static_cast<float>(factor * (span / (n + SpanEpsilon)));
        if (!(raw > 0.0f) || std::isinf(raw))
            return NoScale;
        float unit = 1.0f;
        std::int32_t exponent = 0;
        while (raw >= 5.0f) {
            raw /= 10;
            unit *= 10;
            --exponent;
        }
        while (raw < 0.5f) {
            raw *= 10;
            unit /= 10;
            ++exponent;
            if (unit == 0.0f)
                return NoScale;
        }
        AxisScale scale{unit, unit / 5, exponent};
        if (raw >= 1.0f && raw < 2.0f)
            scale = {2 * unit, unit / 2, exponent};
        else if (raw >= 2.0f)
            scale = {5 * unit, unit, exponent};

        std::int32_t count = 0;
        ForEachRing(lo, hi, pixels, scale.step, [&](float, std::int32_t pixel) { count += pixel >= 0; });
        if (count >= 2)
            return scale;
        factor = static_cast<float>(factor * RetryFactor);
    }
}
