// The stored layout of the main window: its settings and its controls in
// creation order, one row each.
#include "Unit1.h"

namespace {

using Row = TControlRow<TForm1>;
using F = TForm1;

// The form's own font, handed over through kSettings; unlike most fonts below, it names a colour.
constexpr TFontSpec kWindowFont{"MS Sans Serif", 11, false, clBlack};
// Every field at its default, for rows that set no font of their own: Image1 and the twelve phase
// and amplitude boxes.
constexpr TFontSpec kInherit{};
// The empty last field names no colour. The axis labels, the buttons and Memo1 share this font, so
// a change here reaches them all.
constexpr TFontSpec kArial13B{"Arial", 13, true, {}};
constexpr TFontSpec kArial15B{"Arial", 15, true, {}};
constexpr TFontSpec kArial16B{"Arial", 16, true, {}};
constexpr TFontSpec kUni13B{"@Arial Unicode MS", 13, true, {}};
// Differs from kUni13B only in naming black; the rows of LA3 and LA4 use it.
constexpr TFontSpec kUni13BBlack{"@Arial Unicode MS", 13, true, clBlack};

// Settings for SpinEdit1, the percentage box. It starts at its maximum, and from 10 to 100 is
// exactly 18 steps of 5, so stepping lands on both limits.
constexpr TControlExtras<F> scale(int tab)
{
    return {.minValue = 10, .maxValue = 100, .increment = 5, .value = 100, .tabOrder = tab,
            .onChange = &F::SpinEdit1Change};
}
// The limits cover 360 whole degrees, one full turn: -180 is left out because it is the same angle
// as 180.
constexpr TControlExtras<F> phase(int tab)
{
    // All three spin box helpers name SpinEdit1Change, which calls Suma, so a change in any box of
    // the form takes the same path.
    return {.minValue = -179, .maxValue = 180, .increment = 1, .value = 0, .tabOrder = tab,
            .onChange = &F::SpinEdit1Change};
}
// A percentage that starts at 0, where amplitudeOfPercent gives 0.0 and the harmonic adds nothing
// to a sum; 50 would give 0.5.
constexpr TControlExtras<F> amplitude(int tab)
{
    return {.minValue = 0, .maxValue = 100, .increment = 5, .value = 0, .tabOrder = tab,
            .onChange = &F::SpinEdit1Change};
}
// For buttons that differ only in tab position and click handler. BtSale is written out in its row
// instead, because it sets a kind and has no handler here.
constexpr TControlExtras<F> button(int tab, TControlExtras<F>::Handler onClick)
{
    // Fields not named keep their defaults. The tab numbers in the rows run from 0 to 19 without
    // gaps or repeats, so a control put in between means renumbering those after it.
    return {.tabOrder = tab, .onClick = onClick};
}

// Filled by position, so the values must follow the field order of TFormSettings. The leading
// space belongs to the caption, and the path beginning with a colon is looked up in Qt's
// compiled-in resources.
const TFormSettings kSettings{
    u" VELMORA", 180, 112, 1047, 780, clMoneyGreen, kWindowFont, ":/velmora.png",
};

//  member         left  top  width height caption                 font          other settings
const Row kRows[] = {
    {&F::Image1,    32,  16,  973, 600, nullptr,                 kInherit,     {}},
    {&F::Lb0,       12, 310,    7,  16, u"0",                    kArial13B,    {}},
    {&F::LA2,      216, 664,   82,  18, u"2º Armónico",          kUni13B,      {}},
    {&F::LA3,      216, 688,   82,  18, u"3º Armónico",          kUni13BBlack, {}},
    {&F::LA4,      216, 712,   82,  18, u"4º Armónico",          kUni13BBlack, {}},
    {&F::LbEsc,    760, 680,   71,  18, u"Escala % :",           kArial15B,    {}},
    {&F::LA5,      472, 664,   82,  18, u"5º Armónico",          kUni13B,      {}},
    {&F::LA6,      472, 688,   82,  18, u"6º Armónico",          kUni13B,      {}},
    {&F::LA7,      472, 712,   82,  18, u"7º Armónico",          kUni13B,      {}},
    {&F::Lb4p,       6, 192,   18,  16, u"0.4",                  kArial13B,    {}},
    {&F::Lb2p,       6, 251,   18,  16, u"0.2",                  kArial13B,    {}},
    {&F::Lb6p,       6, 133,   18,  16, u"0.6",                  kArial13B,    {}},
    {&F::Lb8p,       6,  74,   18,  16, u"0.8",                  kArial13B,    {}},
    {&F::Lb1p,      12,  18,    7,  16, u"1",                    kArial13B,    {}},
    {&F::Lb2n,       6, 365,   22,  16, u"-0.2",                 kArial13B,    {}},
    {&F::Lb4n,       6, 424,   22,  16, u"-0.4",                 kArial13B,    {}},
    {&F::Label1,   296, 632,   77,  18, u"Amplitud %",           kUni13B,      {}},
    {&F::Label2,   392, 632,   44,  18, u"Fase º",               kUni13B,      {}},
    {&F::Label3,   552, 632,   77,  18, u"Amplitud %",           kUni13B,      {}},
    {&F::Label4,   648, 632,   44,  18, u"Fase º",               kUni13B,      {}},
    {&F::Lb6n,       6, 480,   22,  16, u"-0.6",                 kArial13B,    {}},
    {&F::Lb8n,       6, 540,   22,  16, u"-0.8",                 kArial13B,    {}},
    {&F::Lb1n,      12, 600,   11,  16, u"-1",                   kArial13B,    {}},
    {&F::BtDibu,    24, 640,  145,  25, u"Dibujar fundamental",  kArial13B,    button(0, &F::BtDibuClick)},
    {&F::BtSale,   936, 704,   75,  25, u"&Salir",               kArial13B,    {.tabOrder = 1, .kind = TBitBtnKind::bkClose}},
    {&F::BtDibu2,   24, 672,  137,  25, u"Dibujar armónicos",    kArial13B,    button(2, &F::BtDibu2Click)},
    {&F::BtBorra,   24, 704,  113,  25, u"Borrar Gráfico",       kArial13B,    button(3, &F::BtBorraClick)},
    {&F::BtSuma,   752, 640,  145,  25, u"Suma de Armónicos",    kArial13B,    button(4, &F::BtSumaClick)},
    {&F::SpinEdit1,840, 672,   57,  29, nullptr,                 kArial16B,    scale(5)},
    {&F::SpEd2F,   392, 656,   49,  22, nullptr,                 kInherit,     phase(6)},
    {&F::SpEd3F,   392, 680,   49,  22, nullptr,                 kInherit,     phase(7)},
    {&F::SpEd4F,   392, 704,   49,  22, nullptr,                 kInherit,     phase(8)},
    {&F::SpEd5F,   648, 656,   49,  22, nullptr,                 kInherit,     phase(9)},
    {&F::SpEd6F,   648, 680,   49,  22, nullptr,                 kInherit,     phase(10)},
    {&F::SpEd7F,   648, 704,   49,  22, nullptr,                 kInherit,     phase(11)},
    {&F::SpEd2A,   312, 656,   49,  22, nullptr,                 kInherit,     amplitude(12)},
    {&F::SpEd3A,   312, 680,   49,  22, nullptr,                 kInherit,     amplitude(13)},
    {&F::SpEd4A,   312, 704,   49,  22, nullptr,                 kInherit,     amplitude(14)},
    {&F::SpEd5A,   568, 656,   49,  22, nullptr,                 kInherit,     amplitude(15)},
    {&F::SpEd6A,   568, 680,   49,  22, nullptr,                 kInherit,     amplitude(16)},
    {&F::SpEd7A,   568, 704,   49,  22, nullptr,                 kInherit,     amplitude(17)},
    {&F::BtInfo,   928, 640,   89,  25, u"Información",          kArial13B,    button(18, &F::BtInfoClick)},
    {&F::Memo1,    656,  32,  321, 513, nullptr,                 kArial13B,    {.tabOrder = 19, .visible = false, .onClick = &F::Memo1Click}},
};

} // namespace

// The reference stays valid for the whole run, since kSettings has static storage.
const TFormSettings& TForm1::StoredSettings() { return kSettings; }

// A view of kRows, not a copy; its length comes from the array, so a new row needs no count
// changed. Row order matters beyond tabbing: Qt puts later siblings above earlier ones, and Memo1,
// the last row, lies inside the area of Image1, the first (656 to 977 across, within 32 to 1005).
// Moved ahead of Image1, it would be covered by the picture when shown.
std::span<const TControlRow<TForm1>> TForm1::StoredLayout() { return kRows; }
