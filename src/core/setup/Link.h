// The set-up as a link's fragment, the part after '#', which the browser
// keeps to itself and never sends to a server:
//   escala=60&amplitud=50,33,25,20,17,14&fase=90,0,45,0,30,0
// The keys are the set-up file's; a missing key takes the start value, as in
// the file. The values follow the file's rules and messages: each an integer
// inside its box's range, six to a list.
#pragma once

#include "Result.h"
#include "Setup.h"

#include <string>
#include <string_view>

namespace setup {

// The fragment of s, without the '#', its values clamped as a file's are.
std::string linkFragment(const Setup& s);

// The set-up of a whole link ("https://…#escala=60&…") or of its fragment
// alone, with or without the '#'. A key that is no set-up's, a value that is
// no number, a value out of range or given twice is refused, with a message
// that names it; %XX escapes, as a browser may write the commas, are read.
Result<Setup> fromLink(std::string_view link);

// Whether text reads as a link or a fragment rather than as a file's name:
// a URL, a '#' first, or a set-up key and '=' first.
bool looksLikeLink(std::string_view text);

} // namespace setup
