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

// The same stamps as bytes, which a browser reads at once, with no parsing:
// "VMS1", the count, then for each stamp its advance, left, top, width and
// height, its width x height pixels (all 32-bit little-endian) and as many
// mask bytes. The reader refuses what the JSON reader refuses, and any
// bytes short or left over.
std::string stampsAsBytes(std::span<const Stamp> stamps);

setup::Result<std::vector<Stamp>> stampsFromBytes(std::string_view bytes);

} // namespace surface
