#include "Formula.h"

#include <cstdlib>

namespace exporting {

namespace {

// A percent as a coefficient: the amplitude / 100 with a decimal comma and
// no trailing zeros (33 -> "0,33", 20 -> "0,2", 150 -> "1,5").
QString coefficientOfPercent(std::uint32_t percent)
{
    QString text = QString::number(percent / 100);
    if (const std::uint32_t cents = percent % 100; cents != 0) {
        text += u',';
        text += QChar(u'0' + cents / 10);
        if (cents % 10 != 0)
            text += QChar(u'0' + cents % 10);
    }
    return text;
}

// " + ", or " − " with the minus sign U+2212 before a negative value.
QString signOf(std::int64_t value) { return value < 0 ? QStringLiteral(" \u2212 ") : QStringLiteral(" + "); }

} // namespace

QString formulaOf(const setup::Setup& s)
{
    QString text = QStringLiteral("y = sen x");
    for (int i = 0; i < setup::kHarmonicCount; ++i) {
        const std::int64_t amplitude = s.amplitude[i];
        if (amplitude == 0)
            continue;
        const int k = setup::kFirstHarmonic + i;
        const auto magnitude = std::uint32_t(std::llabs(amplitude));
        text += signOf(amplitude);
        if (magnitude != 100)
            text += coefficientOfPercent(magnitude) + u' ';
        text += QStringLiteral("sen %1").arg(k);
        if (const std::int64_t phase = s.phase[i]; phase == 0)
            text += u'x';
        else
            text += QStringLiteral("(x%1%2\u00B0)").arg(signOf(phase)).arg(std::llabs(phase));
    }
    return text;
}

} // namespace exporting
