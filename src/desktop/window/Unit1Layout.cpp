// The main window's stored layout bound to TForm1: the rows of the core's
// table, each given the member that receives its control and its handlers.
#include "Unit1.h"

#include "window/Layout.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Row = TControlRow<TForm1>;
using F = TForm1;
using Handler = TControlExtras<F>::Handler;

struct Binding {
    Row::Member member;
    const char* name;
    Handler onClick = nullptr;
    Handler onChange = nullptr;
};

// A binding starts with the member that receives the control and its name.
#define CONTROL(member) &F::member, #member

const Binding kBindings[] = {
    {CONTROL(Image1)}, {CONTROL(Lb0)}, {CONTROL(LA2)}, {CONTROL(LA3)}, {CONTROL(LA4)}, {CONTROL(LbEsc)},
    {CONTROL(LA5)}, {CONTROL(LA6)}, {CONTROL(LA7)}, {CONTROL(Lb4p)}, {CONTROL(Lb2p)}, {CONTROL(Lb6p)},
    {CONTROL(Lb8p)}, {CONTROL(Lb1p)}, {CONTROL(Lb2n)}, {CONTROL(Lb4n)}, {CONTROL(Label1)}, {CONTROL(Label2)},
    {CONTROL(Label3)}, {CONTROL(Label4)}, {CONTROL(Lb6n)}, {CONTROL(Lb8n)}, {CONTROL(Lb1n)},
    {CONTROL(BtDibu), &F::BtDibuClick},
    {CONTROL(BtSale)},
    {CONTROL(BtDibu2), &F::BtDibu2Click},
    {CONTROL(BtBorra), &F::BtBorraClick},
    {CONTROL(BtSuma), &F::BtSumaClick},
    {CONTROL(SpinEdit1), nullptr, &F::SpinEdit1Change},
    {CONTROL(SpEd2F), nullptr, &F::SpinEdit1Change}, {CONTROL(SpEd3F), nullptr, &F::SpinEdit1Change},
    {CONTROL(SpEd4F), nullptr, &F::SpinEdit1Change}, {CONTROL(SpEd5F), nullptr, &F::SpinEdit1Change},
    {CONTROL(SpEd6F), nullptr, &F::SpinEdit1Change}, {CONTROL(SpEd7F), nullptr, &F::SpinEdit1Change},
    {CONTROL(SpEd2A), nullptr, &F::SpinEdit1Change}, {CONTROL(SpEd3A), nullptr, &F::SpinEdit1Change},
    {CONTROL(SpEd4A), nullptr, &F::SpinEdit1Change}, {CONTROL(SpEd5A), nullptr, &F::SpinEdit1Change},
    {CONTROL(SpEd6A), nullptr, &F::SpinEdit1Change}, {CONTROL(SpEd7A), nullptr, &F::SpinEdit1Change},
    {CONTROL(BtInfo), &F::BtInfoClick},
    {CONTROL(Memo1), &F::Memo1Click},
};

#undef CONTROL

TFontSpec fontOf(const layout::FontData& f) { return {f.face, f.pixelHeight, f.bold, f.colour}; }

const Binding& bindingOf(const layout::ControlData& c)
{
    for (const Binding& b : kBindings)
        if (std::strcmp(b.name, c.name) == 0)
            return b;
    // A row of the table that the window has no member for is a fault of
    // the program, not of its user.
    std::abort();
}

} // namespace

const TFormSettings& TForm1::StoredSettings()
{
    static const TFormSettings settings = [] {
        const layout::FormData& f = layout::mainWindow();
        return TFormSettings{f.caption, f.left, f.top, f.outerWidth, f.outerHeight, f.colour, fontOf(f.font), f.icon};
    }();
    return settings;
}

std::span<const TControlRow<TForm1>> TForm1::StoredLayout()
{
    static const std::vector<Row> rows = [] {
        std::vector<Row> all;
        for (const layout::ControlData& c : layout::mainWindowControls()) {
            const Binding& b = bindingOf(c);
            TControlExtras<F> x{c.minValue, c.maxValue, c.increment, c.value, c.tabOrder, c.visible,
                                c.button == layout::ButtonKind::Close ? TBitBtnKind::bkClose : TBitBtnKind::bkCustom,
                                b.onClick, b.onChange};
            all.push_back(Row{b.member, c.name, c.left, c.top, c.width, c.height, c.caption, fontOf(c.font), x});
        }
        return all;
    }();
    return rows;
}
