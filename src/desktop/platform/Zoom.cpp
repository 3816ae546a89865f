#include "Zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zoom {

namespace {

// Steps that users of other programs know, finer near 1.
constexpr std::array kSteps{0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.5, 4.0};

// Two zooms closer than this are one step: a zoom read back from a frame's
// whole pixels lies a fraction of a pixel from the step that made it.
constexpr double kSameStep = 0.005;

int edge(int coordinate, double z) { return int(std::lround(coordinate * z)); }

} // namespace

int scaled(int length, double z)
{
    const int s = edge(length, z);
    return length > 0 ? std::max(1, s) : s;
}

QRect scaled(const QRect& r, double z)
{
    if (z == 1.0)
        return r;
    const int left = edge(r.x(), z), top = edge(r.y(), z);
    const int right = edge(r.x() + r.width(), z), bottom = edge(r.y() + r.height(), z);
    return {left, top, std::max(right - left, r.width() > 0 ? 1 : 0),
            std::max(bottom - top, r.height() > 0 ? 1 : 0)};
}

QSize scaled(QSize design, double z) { return scaled(QRect(QPoint(0, 0), design), z).size(); }

double fitting(QSize design, QSize room)
{
    if (design.isEmpty() || room.isEmpty())
        return kMinimum;
    const double z = std::min(double(room.width()) / design.width(), double(room.height()) / design.height());
    return std::clamp(z, kMinimum, kMaximum);
}

double fittingAtMostOne(QSize design, const QMargins& frame, QSize available)
{
    return std::min(1.0, fitting(design, available.shrunkBy(frame)));
}

double stepped(double z, int direction)
{
    if (direction > 0) {
        const auto next = std::find_if(kSteps.begin(), kSteps.end(), [z](double s) { return s > z + kSameStep; });
        return next == kSteps.end() ? kMaximum : *next;
    }
    const auto next = std::find_if(kSteps.rbegin(), kSteps.rend(), [z](double s) { return s < z - kSameStep; });
    return next == kSteps.rend() ? kMinimum : *next;
}

} // namespace zoom
