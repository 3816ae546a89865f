/*
 * Lays out and paints one page into a memory buffer and returns the bytes. printPdfOf works from
 * the outside in: it sets the page, takes the title, caption and label sizes off it, and fits the
 * plot into what remains. Labels are drawn in page units; then the painter is moved and scaled so
 * that the grid and curves can use the plot's own rows and columns. Pen widths are divided by that
 * scale, so lines keep their width in points whatever size the plot gets.
 */
#include "PrintPdf.h"

#include "export/Formula.h"

#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"

#include <QBuffer>
#include <QDate>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace exporting {

namespace {

// The plot's own colours (TColor's clGreen, clBlue, clRed, clNavy).
const QColor kGridGreen(0, 128, 0);
const QColor kGridBlue(0, 0, 255);
const QColor kFundamentalRed(255, 0, 0);
const QColor kSumNavy(0, 0, 128);

// A curve of 361 samples from the zero line at degree 0, as the window traces
// it: row is the row of each degree's value.
template <typename Row>
QPainterPath curve(Row&& row)
{
    QPainterPath path(QPointF(0, plot::kZeroRow));
    for (std::int32_t d = 0; d <= plot::kLastDegree; ++d)
        path.lineTo(QPointF(double(plot::xOfDegree(d)), row(d)));
    return path;
}

// A value label: "1", "0,5", "−0,3" with the minus sign U+2212.
QString valueLabel(int tenths)
{
    // The sign is put on last, because -3 / 10 is 0 in whole numbers and would lose it: -3 gives
    // "0,3" and then "−0,3", -10 gives "1" and then "−1".
    QString text = tenths % 10 == 0 ? QString::number(std::abs(tenths) / 10)
                                    : QStringLiteral("%1,%2").arg(std::abs(tenths) / 10).arg(std::abs(tenths) % 10);
    return tenths < 0 ? u'\u2212' + text : text;
}

// A pen of a width in points on the plot's scaled coordinates.
QPen penOf(const QColor& c, double points, double pointsPerUnit) { return QPen(c, points / pointsPerUnit); }

// Expects a painter already scaled to plot units. The black zero line comes last so that it lies
// over the coloured ones.
void drawGrid(QPainter& p, double pointsPerUnit)
{
    using namespace plot;
    // With 2 points to a plot unit the pen is 0.2 units wide, which the painter's scale brings
    // back to 0.4 points.
    auto pen = [&](const QColor& c) { return penOf(c, 0.4, pointsPerUnit); };
    p.setPen(pen(kGridBlue));
    for (int k = 1; k <= 10; ++k) {
        p.drawLine(QPointF(0, kZeroRow - kGridStep * k), QPointF(kWidth, kZeroRow - kGridStep * k));
        p.drawLine(QPointF(0, kZeroRow + kGridStep * k), QPointF(kWidth, kZeroRow + kGridStep * k));
    }
    p.setPen(pen(kGridGreen));
    for (int k = 1; k <= 35; ++k)
        p.drawLine(QPointF(double(xOfDegree(10 * k)), 0), QPointF(double(xOfDegree(10 * k)), kHeight));
    p.drawRect(QRectF(0, 0, kWidth, kHeight));
    p.setPen(penOf(Qt::black, 0.8, pointsPerUnit));
    p.drawLine(QPointF(0, kZeroRow), QPointF(kWidth, kZeroRow));
}

} // namespace

QString spanishDate(const QDate& date)
{
    // The quotes keep "de" as plain text; a bare d would be read as the day.
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(date, QStringLiteral("d 'de' MMMM 'de' yyyy"));
}

QByteArray printPdfOf(const setup::Setup& s, const QDate& date)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("VELMORA"));
    writer.setCreator(QStringLiteral("VELMORA"));
    // Set before any size is read, as width() and height() count in this unit: 720 to the inch
    // makes pt 10, and the 28 point title band 280 units high.
    writer.setResolution(720);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 12, 15, 12),
                                     QPageLayout::Millimeter));

    QPainter p(&writer);
    const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
    const double pt = writer.resolution() / 72.0;   // device units per point

    QFont title(QStringLiteral("Liberation Sans"));
    title.setPointSizeF(20);
    title.setBold(true);
    p.setFont(title);
    const double titleHeight = 28 * pt;
    p.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("VELMORA"));
    QFont text(QStringLiteral("Liberation Sans"));
    text.setPointSizeF(11);
    p.setFont(text);
    p.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter,
               spanishDate(date));

    // The caption under the plot: the formula, then what the curves are.
    const double captionHeight = 44 * pt;
    const QString formula = QString::fromStdString(formulaOf(s));
    const QString legend = QStringLiteral("Escala: %1 %. En rojo, la fundamental; en azul marino, la suma a esa escala.")
                               .arg(s.scale);

    // The plot keeps its proportions in what is left, with room for the labels.
    const double labelWidth = 30 * pt, labelHeight = 16 * pt;
    // A label's width stays free on both sides: on the left for the value labels, on the right for
    // the half of the last degree label that reaches past the plot.
    const QRectF room(page.left() + labelWidth, page.top() + titleHeight + 8 * pt, page.width() - 2 * labelWidth,
                      page.height() - titleHeight - 8 * pt - labelHeight - captionHeight);
    // The smaller ratio fits both ways. If the width allows 10 device units to a plot unit and the
    // height 8, 8 is taken, and plotRect shares the spare width between the two sides.
    const double unit = std::min(room.width() / plot::kWidth, room.height() / plot::kHeight);
    const QRectF plotRect(room.left() + (room.width() - plot::kWidth * unit) / 2, room.top(), plot::kWidth * unit,
                          plot::kHeight * unit);

    QFont small(QStringLiteral("Liberation Sans"));
    small.setPointSizeF(8);
    p.setFont(small);
    for (int tenths = -10; tenths <= 10; ++tenths) {
        // Rows grow downwards, so a positive value is subtracted: tenths 10 lands ten grid steps
        // above the zero row, on the line drawGrid draws there for k = 10.
        const double y = plotRect.top() + (plot::kZeroRow - plot::kGridStep * tenths) * unit;
        p.drawText(QRectF(plotRect.left() - labelWidth, y - labelHeight / 2, labelWidth - 4 * pt, labelHeight),
                   Qt::AlignRight | Qt::AlignVCenter, valueLabel(tenths));
    }
    for (int degree = 0; degree <= plot::kLastDegree; degree += 30) {
        const double x = plotRect.left() + double(plot::xOfDegree(degree)) * unit;
        p.drawText(QRectF(x - labelWidth, plotRect.bottom(), 2 * labelWidth, labelHeight), Qt::AlignCenter,
                   QStringLiteral("%1\u00B0").arg(degree));
    }

    p.save();
    // Set while the painter still counts in page units, as plotRect does. A sum that goes beyond
    // the plot's rows is cut at its edge instead of running over the labels.
    p.setClipRect(plotRect);
    p.translate(plotRect.topLeft());
    p.scale(unit, unit);
    const double pointsPerUnit = unit / pt;
    drawGrid(p, pointsPerUnit);
    const plot::HarmonicTerms terms = plot::termsOfBoxes(s.amplitude, s.phase);
    const std::int64_t pixelScale = plot::pixelScaleOfPercent(s.scale);
    p.setPen(penOf(kFundamentalRed, 1.0, pointsPerUnit));
    // The arguments are fixed, so neither the boxes nor the scale changes this curve; only the sum
    // below follows them.
    p.drawPath(curve([&](std::int32_t d) {
        return double(plot::rowOfValue(plot::kPixelsPerUnit, plot::harmonicValue(d, 1, 1.0, 0)));
    }));
    p.setPen(penOf(kSumNavy, 2.0, pointsPerUnit));
    p.drawPath(curve([&](std::int32_t d) { return double(plot::rowOfValue(pixelScale, plot::sumOfHarmonics(d, terms))); }));
    // Drops the clip and the scale, without which the caption would fall outside the drawing area.
    p.restore();

    QFont captionFont(QStringLiteral("Liberation Sans"));
    captionFont.setPointSizeF(13);
    p.setFont(captionFont);
    const QRectF caption(page.left(), plotRect.bottom() + labelHeight + 4 * pt, page.width(), captionHeight - 4 * pt);
    p.drawText(caption, Qt::AlignHCenter | Qt::AlignTop, formula);
    p.setFont(text);
    p.drawText(caption, Qt::AlignHCenter | Qt::AlignBottom, legend);
    // The writer completes the document when its painter ends, so this must come before the bytes
    // are returned.
    p.end();
    return bytes;
}

} // namespace exporting
