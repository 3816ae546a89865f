// A form's stored layout as data: the window's own settings and one row per
// control, read in order to create the controls, place them, give them their
// fonts, captions and start values, and bind their events, and read again to
// place them and size their fonts at another zoom. A row names the
// form's member that receives the control; the member's type is its kind.
#pragma once

#include "TBitBtn.h"
#include "TColor.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TSpinEdit.h"
#include "Zoom.h"

#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QPalette>
#include <QString>

#include <algorithm>
#include <optional>
#include <span>
#include <variant>
#include <vector>

struct TFontSpec {
    const char* face = nullptr;   // nullptr: the window's font
    int pixelHeight = 0;
    bool bold = false;
    std::optional<TColor> color;
};

struct TFormSettings {
    const char* caption;   // UTF-8
    int left, top;
    int outerWidth, outerHeight;
    TColor color;
    TFontSpec font;
    const char* iconResource;
};

// The settings of a row that only some kinds use.
template <class Form>
struct TControlExtras {
    using Handler = void (Form::*)(TObject* Sender);
    std::int32_t minValue = 0, maxValue = 0, increment = 1, value = 0;
    int tabOrder = -1;
    bool visible = true;
    TBitBtnKind kind = TBitBtnKind::bkCustom;
    Handler onClick = nullptr;
    Handler onChange = nullptr;
};

template <class Form>
struct TControlRow {
    using Member = std::variant<TImage* Form::*, TLabel* Form::*, TBitBtn* Form::*,
                                TSpinEdit* Form::*, TMemo* Form::*>;
    Member member;
    const char* name;
    int left, top, width, height;
    const char* caption;   // UTF-8, nullptr where the kind has none
    TFontSpec font;
    TControlExtras<Form> extras;
};

namespace layout {

// The face asked for, resolved by the system's font configuration, at its
// pixel size times the zoom. A leading "@" names the vertical form of a
// face, which here is the face itself, or "Arial" where that face is not
// installed.
QFont resolveFont(const TFontSpec& wanted, const QFont& base, double zoom = 1.0);

// The caption, colour, font and icon; the frame is placed once the controls exist.
void applyFormSettings(TForm& form, const TFormSettings& s);

// The frame that the window manager is expected to add around the client,
// which the stored outer size includes.
inline constexpr int kFrameWidth = 4;
inline constexpr int kCaptionHeight = 19;
inline constexpr QMargins kDecorations{kFrameWidth, kFrameWidth + kCaptionHeight, kFrameWidth, kFrameWidth};

// Puts a control where its row has it at zoom z, with its font at that zoom.
// The control hears of the zoom before it moves: a picture makes its surface
// at its size at zoom 1. A label grows to fit its caption after, as it does
// at creation.
template <class T, class Row>
void placeControl(T* c, const Row& row, const QFont& clientFont, double z)
{
    if constexpr (requires { c->SetZoom(z); })
        c->SetZoom(z);
    c->setGeometry(zoom::scaled(QRect(row.left, row.top, row.width, row.height), z));
    if (row.font.face || row.font.color)
        c->setFont(resolveFont(row.font, clientFont, z));
}

} // namespace layout

// Places the form's controls, made by loadStoredLayout, at zoom z: the
// window's font first, which the rows without a font of their own inherit.
template <class Form>
void zoomStoredLayout(Form& form, const TFormSettings& settings, std::span<const TControlRow<Form>> rows, double z)
{
    form.setFont(layout::resolveFont(settings.font, form.font(), z));
    const QFont clientFont = form.Client()->font();
    for (const TControlRow<Form>& row : rows) {
        std::visit(
            [&](auto member) {
                auto* c = form.*member;
                layout::placeControl(c, row, clientFont, z);
                if constexpr (std::is_same_v<std::remove_pointer_t<decltype(c)>, TLabel>)
                    c->GrowToCaption();
            },
            row.member);
    }
}

// Creates the form's controls from its layout, in row order, and chains the
// tab stops by their tab order. Events are bound after the start values are
// set, so setting them raises no event.
template <class Form>
void loadStoredLayout(Form& form, const TFormSettings& settings, std::span<const TControlRow<Form>> rows)
{
    layout::applyFormSettings(form, settings);
    QWidget* client = form.Client();
    std::vector<std::pair<int, QWidget*>> tabStops;

    for (const TControlRow<Form>& row : rows) {
        const auto& x = row.extras;
        auto bind = [&form](typename TControlExtras<Form>::Handler h) -> TNotifyEvent {
            if (!h)
                return {};
            return [&form, h](TObject* sender) { (form.*h)(sender); };
        };
        QWidget* w = std::visit(
            [&](auto member) -> QWidget* {
                using T = std::remove_pointer_t<std::remove_reference_t<decltype(form.*member)>>;
                T* c = new T(client);
                form.*member = c;
                c->setObjectName(QString::fromLatin1(row.name));
                layout::placeControl(c, row, client->font(), 1.0);
                if (row.font.color) {
                    QPalette p = c->palette();
                    p.setColor(QPalette::WindowText, QColor::fromRgb(*row.font.color));
                    c->setPalette(p);
                }
                if constexpr (std::is_same_v<T, TLabel>) {
                    c->SetCaption(QString::fromUtf8(row.caption));
                } else if constexpr (std::is_same_v<T, TBitBtn>) {
                    c->setText(QString::fromUtf8(row.caption));
                    c->SetKind(x.kind);
                    c->OnClick = bind(x.onClick);
                } else if constexpr (std::is_same_v<T, TSpinEdit>) {
                    c->MinValue = x.minValue;
                    c->MaxValue = x.maxValue;
                    c->Increment = x.increment;
                    c->SetValue(x.value);
                    c->OnChange = bind(x.onChange);
                } else if constexpr (std::is_same_v<T, TMemo>) {
                    c->OnClick = bind(x.onClick);
                }
                return c;
            },
            row.member);
        w->setVisible(x.visible);
        if (x.tabOrder >= 0)
            tabStops.emplace_back(x.tabOrder, w);
    }

    std::stable_sort(tabStops.begin(), tabStops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1].second, tabStops[i].second);
    if (!tabStops.empty())
        tabStops.front().second->setFocus(Qt::OtherFocusReason);
    form.SetDesign(QSize(settings.outerWidth, settings.outerHeight).shrunkBy(layout::kDecorations),
                   [&form, &settings, rows](double z) { zoomStoredLayout(form, settings, rows, z); });
    form.PlaceFrame(QRect(settings.left, settings.top, settings.outerWidth, settings.outerHeight),
                    layout::kDecorations);
}
