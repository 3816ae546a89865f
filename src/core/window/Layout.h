// The main window as data: its own settings and one row per control, in
// creation order, with positions and sizes in pixels at zoom 1, fonts,
// captions (UTF-8), the boxes' ranges and start values, and the tab order.
// It says what each control is, not how a toolkit builds it: each shell
// binds the rows to its own widgets by name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace layout {

enum class Kind { Image, Label, Button, SpinBox, Memo };
enum class ButtonKind { Custom, Close };

struct FontData {
    const char* face = nullptr;   // nullptr: the window's font
    int pixelHeight = 0;
    bool bold = false;
    std::optional<std::uint32_t> colour;   // 0xffRRGGBB
};

struct FormData {
    const char* caption;
    int left, top;
    int outerWidth, outerHeight;
    std::uint32_t colour;
    FontData font;
    const char* icon;   // the resource's name
};

struct ControlData {
    const char* name;
    Kind kind;
    int left, top, width, height;
    const char* caption;   // nullptr where the kind has none
    FontData font;
    std::int32_t minValue = 0, maxValue = 0, increment = 1, value = 0;
    int tabOrder = -1;   // -1: no tab stop
    bool visible = true;
    ButtonKind button = ButtonKind::Custom;
};

const FormData& mainWindow();
std::span<const ControlData> mainWindowControls();

// The row of the control with that name, or nullptr.
const ControlData* mainWindowControl(std::string_view name);

} // namespace layout
