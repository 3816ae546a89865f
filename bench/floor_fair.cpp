// The fair floor of start-up: the program's window built from stock Qt
// widgets of the same kinds, number, texts, fonts and places, read from the
// program's own stored layout: a QLabel for each label, a QPushButton for
// each button (the close button with the style's close icon), a QSpinBox for
// each box, a widget painting a 973 x 600 image for the plot, and a hidden
// QPlainTextEdit holding the help text.
#include "window/HelpText.h"
#include "window/Unit1.h"

#include "FloorPicture.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const TFormSettings& s = TForm1::StoredSettings();
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(s.caption));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(s.color));
    window.setPalette(palette);
    window.setFont(layout::resolveFont(s.font, window.font()));
    window.move(s.left, s.top);
    window.resize(s.outerWidth - 2 * layout::kFrameWidth,
                  s.outerHeight - 2 * layout::kFrameWidth - layout::kCaptionHeight);

    for (const TControlRow<TForm1>& row : TForm1::StoredLayout()) {
        QWidget* w = std::visit(
            [&](auto member) -> QWidget* {
                using T = std::remove_pointer_t<std::remove_reference_t<decltype(std::declval<TForm1&>().*member)>>;
                const QString caption = row.caption ? QString::fromUtf8(row.caption) : QString();
                if constexpr (std::is_same_v<T, TImage>) {
                    return new FloorPicture(&window);
                } else if constexpr (std::is_same_v<T, TLabel>) {
                    return new QLabel(caption, &window);
                } else if constexpr (std::is_same_v<T, TBitBtn>) {
                    auto* b = new QPushButton(caption, &window);
                    if (row.extras.kind == TBitBtnKind::bkClose)
                        b->setIcon(b->style()->standardIcon(QStyle::SP_DialogCloseButton, nullptr, b));
                    return b;
                } else if constexpr (std::is_same_v<T, TSpinEdit>) {
                    auto* b = new QSpinBox(&window);
                    b->setRange(row.extras.minValue, row.extras.maxValue);
                    b->setSingleStep(row.extras.increment);
                    b->setValue(row.extras.value);
                    return b;
                } else {
                    auto* m = new QPlainTextEdit(&window);
                    m->setPlainText(TMemo::LinesOf(helpText()).join(QChar(u'\n')));
                    return m;
                }
            },
            row.member);
        w->setGeometry(row.left, row.top, row.width, row.height);
        if (row.font.face || row.font.color) {
            w->setFont(layout::resolveFont(row.font, window.font()));
            if (row.font.color) {
                QPalette p = w->palette();
                p.setColor(QPalette::WindowText, QColor::fromRgb(*row.font.color));
                w->setPalette(p);
            }
        }
        w->setVisible(row.extras.visible);
    }
    window.show();
    return app.exec();
}
