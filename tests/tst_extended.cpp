// The extended products done with integers against the FPU itself, on
// operands of every kind: the sum's sines and amplitudes, ties at either
// rounding, subnormal and overflowing doubles, zeros, infinities and NaNs;
// then the sum's terms and rows by both ways at typed values far outside the
// boxes' ranges.
#include "plot/ExtendedArithmetic.h"
#include "plot/Harmonic.h"
#include "plot/SineTable.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#if VELMORA_X87

namespace {

long double fpuValue(plot::ExtendedBits x)
{
    long double v = 0;
    std::memcpy(&v, &x, 10);
    return v;
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// A valid extended encoding: the integer bit set exactly when the exponent is.
plot::ExtendedBits extended(std::uint64_t mantissa, int field, bool negative)
{
    mantissa = field == 0 ? mantissa & ~(std::uint64_t(1) << 63) : mantissa | (std::uint64_t(1) << 63);
    return {mantissa, std::uint16_t(field | (negative ? 0x8000 : 0))};
}

double doubleOf(std::uint64_t fraction, int field, bool negative)
{
    return std::bit_cast<double>((std::uint64_t(negative) << 63) | (std::uint64_t(field) << 52) |
                                 (fraction & ((std::uint64_t(1) << 52) - 1)));
}

enum class Kind {
    SumTerms,        // the table's sines times the amplitudes of percent boxes, typed ones included
    Random,          // any mantissas, exponents where the double is normal
    SmallIntegers,   // short products: ties at the first rounding
    ShortMantissas,  // a mantissa that ends in a half of the double's last place: ties at the second
    Subnormal,       // results below the normal doubles, down to nothing
    Overflow,        // results about the largest double
    Special,         // zeros of both signs, infinities, NaNs
};

struct Operands {
    plot::ExtendedBits x;
    double y;
};

Operands draw(Kind kind, std::mt19937_64& r)
{
    const bool sx = r() & 1, sy = r() & 1;
    switch (kind) {
    case Kind::SumTerms: {
        const std::int32_t percent = r() % 4 ? std::int32_t(r() % 101) : std::int32_t(r());
        return {plot::kSineTable[r() % plot::kSineTableSize], plot::amplitudeOfPercent(percent)};
    }
    case Kind::Random:
        return {extended(r(), 16383 - 500 + int(r() % 1000), sx), doubleOf(r(), 1 + int(r() % 2046), sy)};
    case Kind::SmallIntegers:
        return {extended(r(), 16383 + int(r() % 64) - 32, sx), double(1 + r() % 4096) * (sy ? -1 : 1)};
    case Kind::ShortMantissas: {
        // 53 significant bits and a one just past them, with a few bits around it that decide
        // which way the first rounding carries.
        const std::uint64_t m = (r() & ~std::uint64_t(0x7FF)) | 0x400 | (r() % 4 == 0 ? 0 : (r() & 0x3) << (r() % 9));
        return {extended(m, 16383 + int(r() % 8), sx), r() % 2 ? 1.0 : double(1 + r() % 8)};
    }
    case Kind::Subnormal:
        return {extended(r(), 16383 - 1020 - int(r() % 60), sx), doubleOf(r(), 1021 + int(r() % 4), sy)};
    case Kind::Overflow:
        return {extended(r(), 16383 + int(r() % 3), sx), doubleOf(r(), 2045 + int(r() % 2), sy)};
    case Kind::Special: {
        const double ys[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min(), 1.0};
        const plot::ExtendedBits x = r() % 3 == 0 ? plot::ExtendedBits{0, std::uint16_t(sx ? 0x8000 : 0)}
                                                  : extended(r(), int(r() % 3 == 0 ? 0 : 16383), sx);
        return {x, ys[r() % std::size(ys)]};
    }
    }
    return {};
}

// a x y where it rounds: near a half, near the bound of 2^62 and past it.
std::pair<std::int64_t, double> drawRow(int kind, std::mt19937_64& r)
{
    const bool neg = r() & 1;
    switch (kind) {
    case 0:   // the rows of the sum's values, typed scales included
        return {plot::pixelScaleOfPercent(r() % 2 ? std::int32_t(r() % 101) : std::int32_t(r())),
                std::ldexp(double(r() >> 11), -53 + int(r() % 8)) * (neg ? -1 : 1)};
    case 1:   // halves: an odd integer times a power of two below one
        return {std::int64_t(r() % 100000) * (neg ? -1 : 1), std::ldexp(double(2 * (r() % 1000) + 1), -int(1 + r() % 12))};
    case 2:   // about 2^62, and the int64 extremes
        return {r() % 3 ? std::int64_t(r() >> 1) * (neg ? -1 : 1) : (neg ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max()),
                std::ldexp(1.0 + double(r() >> 12) / 0x1p52, -int(r() % 4))};
    case 3:   // tiny and huge
        return {std::int64_t(r()), std::ldexp(double(r() >> 11), -53 - 60 + int(r() % 130))};
    default: {
        const double ys[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min()};
        return {r() % 4 ? std::int64_t(r()) : 0, ys[r() % std::size(ys)]};
    }
    }
}

} // namespace

class TestExtended : public QObject {
    Q_OBJECT
private slots:
    void productToDouble_data();
    void productToDouble();
    void productToRow_data();
    void productToRow();
    void typedExtremesByBothWays();
};

void TestExtended::productToDouble_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("sum's terms") << int(Kind::SumTerms);
    QTest::newRow("random") << int(Kind::Random);
    QTest::newRow("ties at the first rounding") << int(Kind::SmallIntegers);
    QTest::newRow("ties at the second rounding") << int(Kind::ShortMantissas);
    QTest::newRow("subnormal results") << int(Kind::Subnormal);
    QTest::newRow("overflowing results") << int(Kind::Overflow);
    QTest::newRow("zeros, infinities, NaNs") << int(Kind::Special);
}

void TestExtended::productToDouble()
{
    QFETCH(int, kind);
    std::mt19937_64 r(std::uint64_t(kind) * 7919 + 1);
    int differing = 0;
    for (int i = 0; i < 300000; ++i) {
        const Operands o = draw(Kind(kind), r);
        const double fpu = double(fpuValue(o.x) * static_cast<long double>(o.y));
        const double integers = plot::extendedProductToDouble(o.x, o.y);
        // A NaN is a NaN; the FPU's carries a sign of its own choosing.
        if (std::isnan(fpu) ? !std::isnan(integers) : !sameBits(fpu, integers)) {
            if (++differing <= 5)
                qWarning("%04X %016llX x %.17g: FPU %.17g, integers %.17g", o.x.signAndExponent,
                         static_cast<unsigned long long>(o.x.mantissa), o.y, fpu, integers);
        }
    }
    QCOMPARE(differing, 0);
}

void TestExtended::productToRow_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("sum's rows") << 0;
    QTest::newRow("halves") << 1;
    QTest::newRow("about the bound") << 2;
    QTest::newRow("tiny and huge") << 3;
    QTest::newRow("zeros, infinities, NaNs") << 4;
}

void TestExtended::productToRow()
{
    QFETCH(int, kind);
    std::mt19937_64 r(std::uint64_t(kind) * 104729 + 3);
    int differing = 0;
    for (int i = 0; i < 300000; ++i) {
        const auto [a, y] = drawRow(kind, r);
        const std::int64_t fpu = plot::x87::rowOfValue(a, y), integers = plot::exact::rowOfValue(a, y);
        if (fpu != integers && ++differing <= 5)
            qWarning("%lld x %.17g: FPU %lld, integers %lld", static_cast<long long>(a), y,
                     static_cast<long long>(fpu), static_cast<long long>(integers));
    }
    QCOMPARE(differing, 0);
}

void TestExtended::typedExtremesByBothWays()
{
    // Far outside the table both ways reduce the degrees into it: the same
    // bits, also for harmonics beyond the sum's, whose products pass 2^63.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min(), kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t values[] = {kMin, kMin + 1, -1000000, -100000, -2521, 5041, 100000, 1000000, kMax - 1, kMax};
    const std::int32_t harmonics[] = {1, 2, 7, 8, -3, kMax, kMin};
    int differing = 0;
    for (std::int32_t phase : values)
        for (std::int32_t percent : {1, 100, kMax, kMin})
            for (std::int32_t k : harmonics)
                for (std::int32_t d = 0; d <= 360; d += 7) {
                    const double a = plot::amplitudeOfPercent(percent);
                    differing += !sameBits(plot::x87::harmonicValue(d, k, a, phase), plot::exact::harmonicValue(d, k, a, phase));
                }
    QCOMPARE(differing, 0);
    // A harmonic beyond the sum's reads the table at n itself where n is in it.
    for (std::int32_t d = 0; d <= 360; ++d)
        QVERIFY2(sameBits(plot::harmonicValue(d, 8, 1.0, 0), double(plot::sineOfDegreesByLibrary(8 * d))),
                 qPrintable(QString::number(d)));
    // A turn either way is the same sine, wherever n lies.
    for (std::int64_t n : {std::int64_t(kMin) * 7, std::int64_t(-100000), std::int64_t(100000), std::int64_t(kMax) * 7})
        QCOMPARE(plot::sineOfWholeDegrees(n), plot::sineOfWholeDegrees(n + 360));
}

QTEST_MAIN(TestExtended)
#include "tst_extended.moc"

#else
// Elsewhere there is no FPU of this kind to hold the integers to.
QTEST_MAIN(QObject)
#endif
