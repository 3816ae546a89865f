// Small readers of the plot surface shared by the drawing tests.
#pragma once

#include "platform/TCanvas.h"

#include <QPoint>

#include <vector>

inline std::vector<QPoint> pixelsOf(const TCanvas& c, QRgb colour)
{
    std::vector<QPoint> out;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.pixel(x, y) == colour)
                out.emplace_back(x, y);
    return out;
}

// The pixels where two surfaces differ.
inline std::vector<QPoint> changedPixels(const QImage& a, const QImage& b)
{
    std::vector<QPoint> out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out.emplace_back(x, y);
    return out;
}
