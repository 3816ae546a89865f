#include "ExtendedArithmetic.h"

#include <cmath>
#include <cstring>

namespace plot {

namespace {

using u128 = unsigned __int128;

constexpr int kExtendedBias = 16383;

// The magnitude of a finite double as m x 2^e with m below 2^53.
struct Unpacked {
    std::uint64_t m;
    int e;
};

std::uint64_t bitsOf(double y)
{
    std::uint64_t b;
    std::memcpy(&b, &y, sizeof b);
    return b;
}

Unpacked unpack(std::uint64_t b)
{
    const int field = int((b >> 52) & 0x7FF);
    const std::uint64_t fraction = b & ((std::uint64_t(1) << 52) - 1);
    if (field == 0)
        return {fraction, -1074};
    return {fraction | (std::uint64_t(1) << 52), field - 1075};
}

int bitLength(std::uint64_t v) { return v ? 64 - __builtin_clzll(v) : 0; }

// 1 where kept, with rest of a half's bits beyond it, rounds up to nearest
// with ties to even. Without branches: rounding up is a coin toss, and a
// mispredicted branch costs more than the rest of a product.
std::uint64_t roundsUp(std::uint64_t kept, std::uint64_t rest, std::uint64_t half)
{
    return std::uint64_t(rest > half) | (std::uint64_t(rest == half) & kept & 1);
}

// v >> drop rounded to nearest with ties to even, for 0 < drop <= 64.
std::uint64_t shiftRounded(std::uint64_t v, int drop)
{
    const std::uint64_t kept = drop == 64 ? 0 : v >> drop;
    const std::uint64_t rest = drop == 64 ? v : v & ((std::uint64_t(1) << drop) - 1);
    return kept + roundsUp(kept, rest, std::uint64_t(1) << (drop - 1));
}

// A nonzero exact product p x 2^e rounded to the extended type's 64-bit
// mantissa: q x 2^e with q below 2^64. The exponents of products of a double
// and an extended value or an int64 stay far inside the extended type's
// range, so nothing underflows or overflows here. Done in 64-bit halves: the
// compilers for 32-bit targets make calls of 128-bit shifts.
struct Rounded64 {
    std::uint64_t q;
    int e;
};

Rounded64 roundTo64Bits(u128 p, int e)
{
    const auto high = std::uint64_t(p >> 64), low = std::uint64_t(p);
    if (high == 0)
        return {low, e};
    const int drop = bitLength(high);
    std::uint64_t q, rest;
    if (drop == 64) {
        q = high;
        rest = low;
    } else {
        q = (high << (64 - drop)) | (low >> drop);
        rest = low & ((std::uint64_t(1) << drop) - 1);
    }
    const std::uint64_t up = roundsUp(q, rest, std::uint64_t(1) << (drop - 1));
    if (q + up == 0)   // rounded up to 2^64
        return {std::uint64_t(1) << 63, e + drop + 1};
    return {q + up, e + drop};
}

// q x 2^e (q nonzero) rounded to the nearest double, ties to even, with
// gradual underflow and overflow to infinity.
double roundToDouble(std::uint64_t q, int e, bool negative)
{
    const int top = e + bitLength(q) - 1;   // the exponent of the leading bit
    const int last = top - 52 > -1074 ? top - 52 : -1074;   // that of the double's last place
    const int drop = last - e;
    std::uint64_t m;
    if (drop <= 0)
        m = q << -drop;
    else if (drop > 64)
        m = 0;
    else
        m = shiftRounded(q, drop);   // q has 64 bits at most, so m is at most 2^53
    // m is at most 2^53; a carry into the next power of two moves the
    // exponent field up by itself. Below the normal range the bits are m.
    std::uint64_t bits;
    if (top < -1022)
        bits = m;
    else if (top + 1023 + int(m >> 53) >= 0x7FF)
        bits = std::uint64_t(0x7FF) << 52;
    else
        bits = (std::uint64_t(top + 1022) << 52) + m;
    bits |= std::uint64_t(negative) << 63;
    double r;
    std::memcpy(&r, &bits, sizeof r);
    return r;
}

bool isZero(ExtendedBits x) { return x.mantissa == 0; }
bool isNegative(ExtendedBits x) { return (x.signAndExponent >> 15) != 0; }

// The power of two of the mantissa's last place.
int lastPlaceExponent(ExtendedBits x)
{
    const int field = x.signAndExponent & 0x7FFF;
    return (field ? field : 1) - kExtendedBias - 63;
}

// The sum's case, every product of a sine and an amplitude a box gives:
// both normal, and so is the double. The product of the mantissas has 116
// or 117 bits; both roundings are done on its halves. False where another
// case is at hand.
bool normalProduct(ExtendedBits x, std::uint64_t yb, double& result)
{
    const int xField = x.signAndExponent & 0x7FFF, yField = int((yb >> 52) & 0x7FF);
    if ((x.mantissa >> 63) == 0 || xField == 0 || yField == 0 || yField == 0x7FF)
        return false;
    const std::uint64_t ym = (yb & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const u128 p = u128(x.mantissa) * ym;
    const auto high = std::uint64_t(p >> 64), low = std::uint64_t(p);
    const int wide = int(high >> 52);   // 1 for 117 bits
    const int drop = 52 + wide;
    std::uint64_t q = (high << (12 - wide)) | (low >> drop);
    q += roundsUp(q, low & ((std::uint64_t(1) << drop) - 1), std::uint64_t(1) << (drop - 1));
    // The exponent of the leading bit: the mantissas' value bits are 63 and 52.
    int top = (xField - kExtendedBias) + (yField - 1023) + wide;
    if (q == 0) {   // rounded up to 2^64
        q = std::uint64_t(1) << 63;
        ++top;
    }
    if (top < -1022 || top >= 1023)
        return false;
    std::uint64_t m = q >> 11;
    m += roundsUp(m, q & 0x7FF, 0x400);
    const std::uint64_t bits = ((std::uint64_t(top + 1022) << 52) + m) |
                               (std::uint64_t((x.signAndExponent >> 15) ^ (yb >> 63)) << 63);
    std::memcpy(&result, &bits, sizeof result);
    return true;
}

} // namespace

double extendedProductToDouble(ExtendedBits x, double y)
{
    const std::uint64_t yb = bitsOf(y);
    if (double r; normalProduct(x, yb, r))
        return r;
    const bool negative = isNegative(x) != ((yb >> 63) != 0);
    if (((yb >> 52) & 0x7FF) == 0x7FF)   // infinite or NaN: the FPU's rules, through a double of x's sign
        return (isZero(x) ? 0.0 : isNegative(x) ? -1.0 : 1.0) * y;
    const Unpacked u = unpack(yb);
    if (isZero(x) || u.m == 0)
        return negative ? -0.0 : 0.0;
    const Rounded64 r = roundTo64Bits(u128(x.mantissa) * u.m, lastPlaceExponent(x) + u.e);
    return roundToDouble(r.q, r.e, negative);
}

std::int64_t extendedProductToInteger(std::int64_t a, double y, std::int64_t bound)
{
    if (std::isnan(y))
        return 0;
    const bool negative = (a < 0) != std::signbit(y);
    const std::int64_t clampedHigh = negative ? -bound : bound;
    if (std::isinf(y))
        return a == 0 ? 0 : clampedHigh;
    const Unpacked u = unpack(bitsOf(y));
    const std::uint64_t magnitude = a < 0 ? 0 - std::uint64_t(a) : std::uint64_t(a);
    if (magnitude == 0 || u.m == 0)
        return 0;
    const Rounded64 r = roundTo64Bits(u128(magnitude) * u.m, u.e);
    std::uint64_t whole;
    if (r.e >= 0) {
        if (r.e > 62 || r.q > (std::uint64_t(bound) >> r.e))
            return clampedHigh;
        whole = r.q << r.e;
    } else if (r.e < -64) {
        whole = 0;   // below a half
    } else {
        whole = shiftRounded(r.q, -r.e);
    }
    if (whole > std::uint64_t(bound))
        return clampedHigh;
    return negative ? -std::int64_t(whole) : std::int64_t(whole);
}

long double toLongDouble(ExtendedBits x)
{
    const long double m = static_cast<long double>(x.mantissa);
    const long double v = std::ldexp(m, lastPlaceExponent(x));
    return isNegative(x) ? -v : v;
}

} // namespace plot
