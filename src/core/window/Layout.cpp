/*
 * Holds the window's description in static tables and hands out a reference, a span and pointers
 * into them, so callers own nothing and the results stay valid for the program's life. Small
 * constexpr builders fill most rows by kind of control and take the spin boxes' ranges, steps and
 * start values from the setup constants, so a change there reaches the window too. The tab stops
 * run from 0 to 19 without a gap or a duplicate, and a new row has to keep that.
 */
#include "Layout.h"

#include "setup/Setup.h"

namespace layout {

namespace {

constexpr std::uint32_t kBlack = 0xff000000u;
constexpr std::uint32_t kMoneyGreen = 0xffc0dcc0u;

// Face and colour are both stated here because a null face in a control's row falls back to this
// font.
constexpr FontData kWindowFont{"MS Sans Serif", 11, false, kBlack};
// With the null face, the height of 0 and the unset colour are plain defaults, not a size or
// colour to apply.
constexpr FontData kInherit{};
// The empty braces leave the colour unset, which is not the same as black: kUni13BBlack below
// states its colour.
constexpr FontData kArial13B{"Arial", 13, true, {}};
constexpr FontData kArial15B{"Arial", 15, true, {}};
constexpr FontData kArial16B{"Arial", 16, true, {}};
constexpr FontData kUni13B{"@Arial Unicode MS", 13, true, {}};
constexpr FontData kUni13BBlack{"@Arial Unicode MS", 13, true, kBlack};

// The values go in by position, so they depend on the order of ControlData's fields: after the
// font come minimum, maximum, increment, start value and tab stop. Visibility and button kind keep
// their defaults.
constexpr ControlData box(const char* name, int left, int top, int width, int height, FontData font,
                          setup::Range range, std::int32_t step, std::int32_t start, int tab)
{
    return {name, Kind::SpinBox, left, top, width, height, nullptr, font,
            range.min, range.max, step, start, tab};
}
constexpr ControlData scale(const char* name, int left, int top, int tab)
{
    return box(name, left, top, 57, 29, kArial16B, setup::kScaleRange, setup::kScaleStep, setup::kStartScale, tab);
}
// Phase and amplitude boxes are 22 pixels high and their rows start 24 apart, which leaves 2
// pixels between them: the box at 656 ends at 678 and the next starts at 680.
constexpr ControlData phase(const char* name, int left, int top, int tab)
{
    return box(name, left, top, 49, 22, kInherit, setup::kPhaseRange, setup::kPhaseStep, setup::kStartPhase, tab);
}
constexpr ControlData amplitude(const char* name, int left, int top, int tab)
{
    return box(name, left, top, 49, 22, kInherit, setup::kAmplitudeRange, setup::kAmplitudeStep,
               setup::kStartAmplitude, tab);
}
// The list stops at the font, so tabOrder keeps its default of -1 and a label takes no tab stop.
constexpr ControlData label(const char* name, int left, int top, int width, int height, const char* caption, FontData font)
{
    return {name, Kind::Label, left, top, width, height, caption, font};
}
// The 0, 0, 1, 0 only repeat the defaults of the spin box fields, to reach the tab stop,
// visibility and kind that follow them.
constexpr ControlData button(const char* name, int left, int top, int width, int height, const char* caption, int tab,
                             ButtonKind kind = ButtonKind::Custom)
{
    return {name, Kind::Button, left, top, width, height, caption, kArial13B, 0, 0, 1, 0, tab, true, kind};
}

constexpr FormData kForm{" VELMORA", 180, 112, 1047, 780, kMoneyGreen, kWindowFont, ":/velmora.png"};

//           name          left   top  width hgt  caption                  font
const ControlData kControls[] = {
    {"Image1", Kind::Image, 32,   16,  973, 600, nullptr,                 kInherit},
    label("Lb0",           12,  310,    7,  16, "0",                    kArial13B),
    label("LA2",          216,  664,   82,  18, "2º Armónico",          kUni13B),
    label("LA3",          216,  688,   82,  18, "3º Armónico",          kUni13BBlack),
    label("LA4",          216,  712,   82,  18, "4º Armónico",          kUni13BBlack),
    label("LbEsc",        760,  680,   71,  18, "Escala % :",           kArial15B),
    label("LA5",          472,  664,   82,  18, "5º Armónico",          kUni13B),
    label("LA6",          472,  688,   82,  18, "6º Armónico",          kUni13B),
    label("LA7",          472,  712,   82,  18, "7º Armónico",          kUni13B),
    label("Lb4p",           6,  192,   18,  16, "0.4",                  kArial13B),
    label("Lb2p",           6,  251,   18,  16, "0.2",                  kArial13B),
    label("Lb6p",           6,  133,   18,  16, "0.6",                  kArial13B),
    label("Lb8p",           6,   74,   18,  16, "0.8",                  kArial13B),
    label("Lb1p",          12,   18,    7,  16, "1",                    kArial13B),
    label("Lb2n",           6,  365,   22,  16, "-0.2",                 kArial13B),
    label("Lb4n",           6,  424,   22,  16, "-0.4",                 kArial13B),
    label("Label1",       296,  632,   77,  18, "Amplitud %",           kUni13B),
    label("Label2",       392,  632,   44,  18, "Fase º",               kUni13B),
    label("Label3",       552,  632,   77,  18, "Amplitud %",           kUni13B),
    label("Label4",       648,  632,   44,  18, "Fase º",               kUni13B),
    label("Lb6n",           6,  480,   22,  16, "-0.6",                 kArial13B),
    label("Lb8n",           6,  540,   22,  16, "-0.8",                 kArial13B),
    label("Lb1n",          12,  600,   11,  16, "-1",                   kArial13B),
    button("BtDibu",       24,  640,  145,  25, "Dibujar fundamental",  0),
    button("BtSale",      936,  704,   75,  25, "&Salir",               1, ButtonKind::Close),
    button("BtDibu2",      24,  672,  137,  25, "Dibujar armónicos",    2),
    button("BtBorra",      24,  704,  113,  25, "Borrar Gráfico",       3),
    button("BtSuma",      752,  640,  145,  25, "Suma de Armónicos",    4),
    scale("SpinEdit1",    840,  672,                                    5),
    phase("SpEd2F",       392,  656,                                    6),
    phase("SpEd3F",       392,  680,                                    7),
    phase("SpEd4F",       392,  704,                                    8),
    phase("SpEd5F",       648,  656,                                    9),
    phase("SpEd6F",       648,  680,                                   10),
    phase("SpEd7F",       648,  704,                                   11),
    amplitude("SpEd2A",   312,  656,                                   12),
    amplitude("SpEd3A",   312,  680,                                   13),
    amplitude("SpEd4A",   312,  704,                                   14),
    amplitude("SpEd5A",   568,  656,                                   15),
    amplitude("SpEd6A",   568,  680,                                   16),
    amplitude("SpEd7A",   568,  704,                                   17),
    button("BtInfo",      928,  640,   89,  25, "Información",          18),
    {"Memo1", Kind::Memo, 656,   32,  321, 513, nullptr,                 kArial13B, 0, 0, 1, 0, 19, false},
};

} // namespace

const FormData& mainWindow() { return kForm; }

// Memo1 lies over Image1: it ends at 656 + 321 = 977 across and 32 + 513 = 545 down, inside the
// image's 1005 and 616. It therefore starts hidden, and its row comes last.
std::span<const ControlData> mainWindowControls() { return kControls; }

// Compares characters, not pointers, and case counts: "SpEd2F" finds the row at (392, 656),
// "sped2f" finds none. Each row needs a name that is not null and not used twice, as the first
// match wins.
const ControlData* mainWindowControl(std::string_view name)
{
    for (const ControlData& c : kControls)
        if (name == c.name)
            return &c;
    return nullptr;
}

} // namespace layout
