// The axis numbers' stamps as JSON text, so that a shell without the
// desktop's fonts (the browser build) draws the same pixels from data:
//   {"stamps": [{"advance": 12, "left": 0, "top": 1, "width": 12, "height": 9,
//                "pixels": [4294967295, ...], "written": [1, 0, ...]}, ...]}
#pragma once

#include "Surface.h"

#include "setup/Result.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace surface {

std::string stampsAsJson(std::span<const Stamp> stamps);

setup::Result<std::vector<Stamp>> stampsFromJson(std::string_view json);

} // namespace surface
