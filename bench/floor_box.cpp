// The floor of a box change on a real display: a window of the program's
// size whose one control is a stock QSpinBox, at the place, size and font of
// the phase box SpEd2F. Its arrows step the box and nothing else is drawn.
#include <QApplication>
#include <QFont>
#include <QSpinBox>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor box"));
    window.setFont(QFont(QStringLiteral("MS Sans Serif"), -1));
    QFont font = window.font();
    font.setPixelSize(11);
    window.setFont(font);
    window.move(180, 112);
    window.resize(1047 - 8, 780 - 8 - 19);
    QSpinBox box(&window);
    box.setRange(-179, 180);
    box.setGeometry(392, 656, 49, 22);
    window.show();
    box.setFocus();
    return app.exec();
}
