/*
 * Keeps the built-in set-ups in one constant table, handed out whole as a span or searched by
 * name. Both ways give views into static storage, so a result stays valid for the whole run and no
 * caller frees it.
 */
#include "Examples.h"

namespace setup {

namespace {

//  caption                  name           alias         scale  amplitudes 2..7          phases 2..7
const Example kExamples[] = {
    {"Onda cuadrada",        "square",      "cuadrada",   {100, {0, 33, 0, 20, 0, 14},   {0, 0, 0, 0, 0, 0}}},
    {"Onda triangular",      "triangle",    "triangular", {85,  {0, 11, 0, 4, 0, 2},     {0, 180, 0, 0, 0, 180}}},
    {"Diente de sierra",     "sawtooth",    "sierra",     {60,  {50, 33, 25, 20, 17, 14}, {90, 0, 45, 0, 30, 0}}},
    {"Solo la fundamental",  "fundamental", nullptr,      {100, {0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, 0, 0}}},
};

} // namespace

std::span<const Example> examples() { return kExamples; }

const Example* exampleNamed(std::string_view name)
{
    // The match is exact, case included; the null test keeps a missing alias from being compared.
    for (const Example& e : kExamples)
        if (name == e.name || (e.spanishName && name == e.spanishName))
            return &e;
    return nullptr;
}

} // namespace setup
