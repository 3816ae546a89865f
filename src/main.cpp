#include "window/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The Wayland app id, which finds the menu entry and with it the name
    // "Velmora" for the task bar. On X11 the entry is found by the window
    // class, the executable's name. No display name: it would be appended to
    // the caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
