// The classic series as set-ups: the partial Fourier series up to the 7th
// harmonic with the fundamental at 1. A negative coefficient is a phase of a
// half turn of the harmonic (180 / k degrees of the fundamental), and each
// scale is the largest multiple of 5 that keeps the sum on the plot.
#pragma once

#include "Setup.h"

#include <optional>
#include <span>
#include <string_view>

namespace setup {

struct Example {
    const char* caption;       // as the plot's menu shows it, UTF-8
    const char* name;          // for the command line
    const char* spanishName;   // its Spanish alias there, or nullptr
    Setup setup;
};

std::span<const Example> examples();

// The example a command-line name gives, in English or Spanish.
const Example* exampleNamed(std::string_view name);

} // namespace setup
