// The browser's view of the core: a C interface that the page calls through
// WebAssembly. The plot is one surface kept here, drawn on by the buttons as
// the desktop's canvas is; the boxes' rules and the layout come from the core.
#include "SetupValues.h"
#include "plot/PlotConstants.h"
#include "setup/Setup.h"
#include "surface/Plot.h"
#include "surface/StampData.h"
#include "window/HelpText.h"
#include "window/Layout.h"
#include "window/PlotDescription.h"
#include "window/SpinText.h"

#include <nlohmann/json.hpp>

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using bindings::setupOf;

std::vector<surface::Stamp>& stamps()
{
    static std::vector<surface::Stamp> s;
    return s;
}

// Kept in a canvas's byte order, so the page shows the memory as it is.
surface::Surface& plotSurface()
{
    static surface::Surface s(plot::kWidth, plot::kHeight, surface::WordOrder::Abgr);
    return s;
}

// The erased plot, drawn once the stamps are in and put back from then on,
// as the desktop keeps it as its canvas's background.
surface::Surface& erasedSurface()
{
    static surface::Surface s(plot::kWidth, plot::kHeight, surface::WordOrder::Abgr);
    return s;
}

const char* kindName(layout::Kind k)
{
    switch (k) {
    case layout::Kind::Image: return "image";
    case layout::Kind::Label: return "label";
    case layout::Kind::Button: return "button";
    case layout::Kind::SpinBox: return "spinbox";
    case layout::Kind::Memo: return "memo";
    }
    return "";
}

nlohmann::json fontJson(const layout::FontData& f)
{
    nlohmann::json j{{"face", f.face ? f.face : ""}, {"pixelHeight", f.pixelHeight}, {"bold", f.bold}};
    if (f.colour)
        j["colour"] = *f.colour;
    return j;
}

std::string layoutJson()
{
    const layout::FormData& form = layout::mainWindow();
    nlohmann::json controls = nlohmann::json::array();
    for (const layout::ControlData& c : layout::mainWindowControls()) {
        controls.push_back({{"name", c.name}, {"kind", kindName(c.kind)}, {"left", c.left}, {"top", c.top},
                            {"width", c.width}, {"height", c.height}, {"caption", c.caption ? c.caption : ""},
                            {"font", fontJson(c.font)}, {"min", c.minValue}, {"max", c.maxValue},
                            {"increment", c.increment}, {"value", c.value}, {"tabOrder", c.tabOrder},
                            {"visible", c.visible}, {"close", c.button == layout::ButtonKind::Close}});
    }
    nlohmann::json help = nlohmann::json::array();
    for (const char* line : helpText())
        help.push_back(line);
    return nlohmann::json{{"caption", form.caption},  {"outerWidth", form.outerWidth},
                          {"outerHeight", form.outerHeight}, {"colour", form.colour},
                          {"font", fontJson(form.font)}, {"controls", controls},
                          {"help", help}, {"plotWidth", plot::kWidth}, {"plotHeight", plot::kHeight}}
        .dump();
}

} // namespace

extern "C" {

// The layout table and the help text as JSON, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* vm_layout_json()
{
    static std::string text;
    text = layoutJson();
    return text.c_str();
}

// The axis numbers' stamps from their byte form; 1 when they read.
EMSCRIPTEN_KEEPALIVE int vm_load_stamps(const char* bytes, int length)
{
    auto read = surface::stampsFromBytes(std::string_view(bytes, std::size_t(length)));
    if (!read)
        return 0;
    stamps() = std::move(*read.value);
    // The grid's frame is white inside: it covers the whole surface, so the
    // grid alone draws the erased plot, without the six hundred white lines.
    surface::drawGrid(erasedSurface(), stamps());
    return 1;
}

EMSCRIPTEN_KEEPALIVE void vm_erase() { plotSurface() = erasedSurface(); }

EMSCRIPTEN_KEEPALIVE void vm_harmonic(int k) { surface::drawHarmonic(plotSurface(), k); }

// The sum of the boxes' values, the plot erased first.
EMSCRIPTEN_KEEPALIVE void vm_sum(const std::int32_t* values)
{
    vm_erase();
    surface::drawSum(plotSurface(), setupOf(values));
}

// The plot as RGBA bytes, row by row, for a canvas's ImageData: the
// surface's own memory, which stays where it is from one drawing to the next.
EMSCRIPTEN_KEEPALIVE const surface::Colour* vm_pixels() { return plotSurface().pixels().data(); }

// The plot's description for its content flags and, for a sum, the set-up
// in vm_sum's order (null for no sum); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* vm_plot_description(unsigned content, const std::int32_t* values)
{
    static std::string text;
    text = describe::plotDescription(content, values ? setupOf(values) : setup::Setup{});
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int vm_read_value(const char* text, int length, int fallback)
{
    return spin::readValue(std::string_view(text, std::size_t(length)), fallback);
}

EMSCRIPTEN_KEEPALIVE int vm_accepts_typed(std::uint32_t c, std::uint32_t decimalSeparator)
{
    return spin::acceptsTyped(char32_t(c), char32_t(decimalSeparator)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int vm_clamp(int value, int minValue, int maxValue)
{
    return spin::clampValue(value, minValue, maxValue);
}

EMSCRIPTEN_KEEPALIVE int vm_step(int value, int direction, int increment, int minValue, int maxValue)
{
    return spin::stepValue(value, direction, increment, minValue, maxValue);
}

EMSCRIPTEN_KEEPALIVE void* vm_alloc(int bytes) { return ::operator new(std::size_t(bytes)); }

EMSCRIPTEN_KEEPALIVE void vm_free(void* p) { ::operator delete(p); }

} // extern "C"
