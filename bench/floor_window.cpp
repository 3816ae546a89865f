// The least a window showing the plot can be: one top-level widget that
// paints a 973 x 600 image, and nothing else. Start-up time and resident
// memory of the program are measured against this one.
//
// Built a second time with VELMORA_FLOOR_WITH_TEXT, it also shows one line
// of text: what the first text of any program costs (the font stack), shown
// beside the floor to tell that cost from the program's own.
#include "FloorPicture.h"

#include <QApplication>

#ifdef VELMORA_FLOOR_WITH_TEXT
#include <QLabel>
#endif

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FloorPicture picture;
    picture.setFixedSize(973, 600);
#ifdef VELMORA_FLOOR_WITH_TEXT
    QLabel label(QStringLiteral("30"), &picture);
    label.move(75, 302);
#endif
    picture.show();
    return app.exec();
}
