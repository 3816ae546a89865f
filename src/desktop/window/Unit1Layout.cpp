// The stored layout of the main window: its settings and its controls in
// creation order, one row each.
#include "Unit1.h"

#include "setup/Setup.h"

namespace {

using Row = TControlRow<TForm1>;
using F = TForm1;

// A row starts with the member that receives the control and its name.
#define CONTROL(member) &F::member, #member

constexpr TFontSpec kWindowFont{"MS Sans Serif", 11, false, clBlack};
constexpr TFontSpec kInherit{};
constexpr TFontSpec kArial13B{"Arial", 13, true, {}};
constexpr TFontSpec kArial15B{"Arial", 15, true, {}};
constexpr TFontSpec kArial16B{"Arial", 16, true, {}};
constexpr TFontSpec kUni13B{"@Arial Unicode MS", 13, true, {}};
constexpr TFontSpec kUni13BBlack{"@Arial Unicode MS", 13, true, clBlack};

constexpr TControlExtras<F> scale(int tab)
{
    using namespace setup;
    return {.minValue = kScaleRange.min, .maxValue = kScaleRange.max, .increment = kScaleStep, .value = kStartScale, .tabOrder = tab,
            .onChange = &F::SpinEdit1Change};
}
constexpr TControlExtras<F> phase(int tab)
{
    using namespace setup;
    return {.minValue = kPhaseRange.min, .maxValue = kPhaseRange.max, .increment = kPhaseStep, .value = kStartPhase, .tabOrder = tab,
            .onChange = &F::SpinEdit1Change};
}
constexpr TControlExtras<F> amplitude(int tab)
{
    using namespace setup;
    return {.minValue = kAmplitudeRange.min, .maxValue = kAmplitudeRange.max, .increment = kAmplitudeStep, .value = kStartAmplitude, .tabOrder = tab,
            .onChange = &F::SpinEdit1Change};
}
constexpr TControlExtras<F> button(int tab, TControlExtras<F>::Handler onClick)
{
    return {.tabOrder = tab, .onClick = onClick};
}

const TFormSettings kSettings{
    u" VELMORA", 180, 112, 1047, 780, clMoneyGreen, kWindowFont, ":/velmora.png",
};

//   name               left   top  width hgt  caption                  font          other settings
const Row kRows[] = {
    {CONTROL(Image1),      32,   16,  973, 600, nullptr,                 kInherit,     {}},
    {CONTROL(Lb0),         12,  310,    7,  16, u"0",                    kArial13B,    {}},
    {CONTROL(LA2),        216,  664,   82,  18, u"2º Armónico",          kUni13B,      {}},
    {CONTROL(LA3),        216,  688,   82,  18, u"3º Armónico",          kUni13BBlack, {}},
    {CONTROL(LA4),        216,  712,   82,  18, u"4º Armónico",          kUni13BBlack, {}},
    {CONTROL(LbEsc),      760,  680,   71,  18, u"Escala % :",           kArial15B,    {}},
    {CONTROL(LA5),        472,  664,   82,  18, u"5º Armónico",          kUni13B,      {}},
    {CONTROL(LA6),        472,  688,   82,  18, u"6º Armónico",          kUni13B,      {}},
    {CONTROL(LA7),        472,  712,   82,  18, u"7º Armónico",          kUni13B,      {}},
    {CONTROL(Lb4p),         6,  192,   18,  16, u"0.4",                  kArial13B,    {}},
    {CONTROL(Lb2p),         6,  251,   18,  16, u"0.2",                  kArial13B,    {}},
    {CONTROL(Lb6p),         6,  133,   18,  16, u"0.6",                  kArial13B,    {}},
    {CONTROL(Lb8p),         6,   74,   18,  16, u"0.8",                  kArial13B,    {}},
    {CONTROL(Lb1p),        12,   18,    7,  16, u"1",                    kArial13B,    {}},
    {CONTROL(Lb2n),         6,  365,   22,  16, u"-0.2",                 kArial13B,    {}},
    {CONTROL(Lb4n),         6,  424,   22,  16, u"-0.4",                 kArial13B,    {}},
    {CONTROL(Label1),     296,  632,   77,  18, u"Amplitud %",           kUni13B,      {}},
    {CONTROL(Label2),     392,  632,   44,  18, u"Fase º",               kUni13B,      {}},
    {CONTROL(Label3),     552,  632,   77,  18, u"Amplitud %",           kUni13B,      {}},
    {CONTROL(Label4),     648,  632,   44,  18, u"Fase º",               kUni13B,      {}},
    {CONTROL(Lb6n),         6,  480,   22,  16, u"-0.6",                 kArial13B,    {}},
    {CONTROL(Lb8n),         6,  540,   22,  16, u"-0.8",                 kArial13B,    {}},
    {CONTROL(Lb1n),        12,  600,   11,  16, u"-1",                   kArial13B,    {}},
    {CONTROL(BtDibu),      24,  640,  145,  25, u"Dibujar fundamental",  kArial13B,    button(0, &F::BtDibuClick)},
    {CONTROL(BtSale),     936,  704,   75,  25, u"&Salir",               kArial13B,    {.tabOrder = 1, .kind = TBitBtnKind::bkClose}},
    {CONTROL(BtDibu2),     24,  672,  137,  25, u"Dibujar armónicos",    kArial13B,    button(2, &F::BtDibu2Click)},
    {CONTROL(BtBorra),     24,  704,  113,  25, u"Borrar Gráfico",       kArial13B,    button(3, &F::BtBorraClick)},
    {CONTROL(BtSuma),     752,  640,  145,  25, u"Suma de Armónicos",    kArial13B,    button(4, &F::BtSumaClick)},
    {CONTROL(SpinEdit1),  840,  672,   57,  29, nullptr,                 kArial16B,    scale(5)},
    {CONTROL(SpEd2F),     392,  656,   49,  22, nullptr,                 kInherit,     phase(6)},
    {CONTROL(SpEd3F),     392,  680,   49,  22, nullptr,                 kInherit,     phase(7)},
    {CONTROL(SpEd4F),     392,  704,   49,  22, nullptr,                 kInherit,     phase(8)},
    {CONTROL(SpEd5F),     648,  656,   49,  22, nullptr,                 kInherit,     phase(9)},
    {CONTROL(SpEd6F),     648,  680,   49,  22, nullptr,                 kInherit,     phase(10)},
    {CONTROL(SpEd7F),     648,  704,   49,  22, nullptr,                 kInherit,     phase(11)},
    {CONTROL(SpEd2A),     312,  656,   49,  22, nullptr,                 kInherit,     amplitude(12)},
    {CONTROL(SpEd3A),     312,  680,   49,  22, nullptr,                 kInherit,     amplitude(13)},
    {CONTROL(SpEd4A),     312,  704,   49,  22, nullptr,                 kInherit,     amplitude(14)},
    {CONTROL(SpEd5A),     568,  656,   49,  22, nullptr,                 kInherit,     amplitude(15)},
    {CONTROL(SpEd6A),     568,  680,   49,  22, nullptr,                 kInherit,     amplitude(16)},
    {CONTROL(SpEd7A),     568,  704,   49,  22, nullptr,                 kInherit,     amplitude(17)},
    {CONTROL(BtInfo),     928,  640,   89,  25, u"Información",          kArial13B,    button(18, &F::BtInfoClick)},
    {CONTROL(Memo1),      656,   32,  321, 513, nullptr,                 kArial13B,    {.tabOrder = 19, .visible = false, .onClick = &F::Memo1Click}},
};

#undef CONTROL

} // namespace

const TFormSettings& TForm1::StoredSettings() { return kSettings; }

std::span<const TControlRow<TForm1>> TForm1::StoredLayout() { return kRows; }
