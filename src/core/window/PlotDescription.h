// The plot's description in words, for screen readers: what has been drawn
// and, for a sum, the values it was drawn with. UTF-8, the same on every shell.
#pragma once

#include "setup/Setup.h"

#include <string>

namespace describe {

// What the plot shows, kept by the drawing handlers. Erasing and the sum
// replace it; the single curves add to it.
enum PlotContent : unsigned {
    kGridOnly = 0,
    kFundamental = 1u << 0,
    kHarmonics = 1u << 1,
    kSum = 1u << 2,
};

// The setup is read only when content holds kSum.
std::string plotDescription(unsigned content, const setup::Setup& s);

} // namespace describe
