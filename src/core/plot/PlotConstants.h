// The plot's fixed geometry: where a degree and a value land on the surface.
#pragma once

#include <cstdint>

namespace plot {

inline constexpr int kWidth = 973;
inline constexpr int kHeight = 600;
inline constexpr int kZeroRow = 300;
inline constexpr int kPixelsPerUnit = 290;   // at full scale: +1 on row 10, -1 on row 590
inline constexpr int kGridStep = 29;         // one horizontal grid line every 0.1
inline constexpr int kLastDegree = 360;

// The degree labels just below the zero line, each centred by eye on its
// grid line.
struct DegreeLabel {
    int x;
    const char* text;
};
inline constexpr DegreeLabel kDegreeLabels[] = {
    {75, "30"},   {155, "60"},  {236, "90"},  {315, "120"}, {395, "150"}, {477, "180"},
    {558, "210"}, {638, "240"}, {720, "270"}, {801, "300"}, {882, "330"},
};
inline constexpr int kLabelRow = 302;

// Degree d at x = 27 d div 10: ten degrees are 27 pixels, 360 is column 972.
constexpr std::int64_t xOfDegree(std::int32_t degree) { return (27 * std::int64_t(degree)) / 10; }

} // namespace plot
