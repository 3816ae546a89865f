// The least a window showing the plot can be: one top-level widget that
// paints a 973 x 600 image, and nothing else. Start-up time and resident
// memory of the program are measured against this one.
//
// Built a second time with VELMORA_FLOOR_WITH_TEXT, it also shows one line
// of text: what the first text of any program costs (the font stack), shown
// beside the floor to tell that cost from the program's own.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#ifdef VELMORA_FLOOR_WITH_TEXT
#include <QLabel>
#endif

namespace {

class Picture : public QWidget {
public:
    Picture() : image_(973, 600, QImage::Format_RGB32)
    {
        image_.fill(Qt::white);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(image_.size());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.drawImage(event->rect().topLeft(), image_, event->rect());
    }

private:
    QImage image_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Picture picture;
#ifdef VELMORA_FLOOR_WITH_TEXT
    QLabel label(QStringLiteral("30"), &picture);
    label.move(75, 302);
#endif
    picture.show();
    return app.exec();
}
