/*
 * Reads a set-up file and applies it to the form, on a direct call or after a drop. The event
 * filter accepts a drag carrying one local file, keeps its path at the drop and starts a zero
 * timer, whose timeout opens the file.
 */
#include "SetupFileActions.h"

#include "FileDialogs.h"
#include "SetupBoxes.h"
#include "Unit1.h"

#include "export/ReadSetupFile.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

bool openSetupFile(TForm1& form, const QString& path)
{
    const setup::FileReading reading = setup::readSetupFile(path);
    if (!reading) {
        reportFileError(&form, QStringLiteral("abrir"), path, QString::fromStdString(reading.error));
        return false;
    }
    applySetup(form, *reading.value);
    return true;
}

namespace {

// The one local file a drag carries, or nothing.
QString droppedFile(const QMimeData* data)
{
    // The count is tested before constFirst(), which needs a non-empty list.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return {};
    return data->urls().constFirst().toLocalFile();
}

class SetupFileDrop : public QObject {
public:
    explicit SetupFileDrop(TForm1& form) : QObject(&form), form_(form)
    {
        // The file opens once the drop is over: a refusal's message must not
        // hold the program the file came from in its drag.
        opening_.setSingleShot(true);
        // A zero interval fires once control is back in the event loop, after eventFilter has
        // answered the drop.
        opening_.setInterval(0);
        connect(&opening_, &QTimer::timeout, this, [this] { openSetupFile(form_, dropped_); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &form_)
            return false;
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Drag enter and move events both derive from QDropEvent, so one cast serves both.
            auto* drag = static_cast<QDropEvent*>(event);
            if (droppedFile(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = droppedFile(drop->mimeData());
            if (path.isEmpty())
                return false;
            drop->acceptProposedAction();
            dropped_ = path;
            // A second drop before the timeout replaces the path and restarts the timer: the last
            // file opens.
            opening_.start();
            return true;
        }
        return false;
    }

private:
    TForm1& form_;
    QString dropped_;
    QTimer opening_;
};

} // namespace

void installSetupFileDrop(TForm1& form)
{
    form.setAcceptDrops(true);
    // The form is the filter's QObject parent and deletes it.
    form.installEventFilter(new SetupFileDrop(form));
}
