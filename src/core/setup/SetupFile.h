// The set-up file (".velmora"): UTF-8 JSON such as
//   {"velmora": 1, "escala": 60, "amplitud": [50, 33, 25, 20, 17, 14],
//    "fase": [90, 0, 45, 0, 30, 0]}
// "velmora" is the format's version and must be 1; "amplitud" and "fase" hold
// harmonics 2 to 7. A missing key takes the start value and an unknown one is
// ignored, so that a later version can add keys. It knows bytes, not paths or
// windows: the caller reads the file and names it in its messages.
#pragma once

#include "Result.h"
#include "Setup.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace setup {

inline constexpr int kFileVersion = 1;
inline constexpr std::ptrdiff_t kMaxFileBytes = std::ptrdiff_t{64} * 1024;
// Containers inside containers, the file's own object counted.
inline constexpr int kMaxFileNesting = 1024;
inline constexpr char kFileSuffix[] = "velmora";

using FileReading = Result<Setup>;

// Every value present must be an integer inside its box's range; anything
// else is refused with the key and the reason ("amplitud[3] (armónico 5):
// 150 fuera de 0–100"). Bytes that do not begin with a JSON object, such as
// a picture or a text, are refused as no set-up at all.
FileReading setupFromFile(std::string_view bytes);

// A range as the messages show it: "10–100", "−179–180".
std::string rangeText(Range r);

// The set-up with its values clamped to the boxes' ranges, as a file.
std::string fileOf(const Setup& s);

} // namespace setup
