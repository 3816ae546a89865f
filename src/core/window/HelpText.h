// The help text that the information panel lays over the plot, line by
// line, in UTF-8.
#pragma once

#include <span>

std::span<const char* const> helpText();
