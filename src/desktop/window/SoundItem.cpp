#include "SoundItem.h"

#include "SetupBoxes.h"
#include "Unit1.h"

#include "audio/Player.h"

#include <QAction>
#include <QMessageBox>
#include <QTimer>

namespace {

void sayNoSound(TForm1& form, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Escuchar la suma"), text, QMessageBox::Ok, &form);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Nothing else waits for it: the window stays usable while it shows.
    box->setWindowModality(Qt::NonModal);
    box->show();
}

// Owns the player with the window, so that closing the window fades it out.
// A failure is told on the audio thread; it is posted to the GUI thread's
// event loop through this object, which outlives the player it holds.
class SoundOwner : public QObject {
public:
    SoundOwner(TForm1& form, QAction* item)
        : QObject(&form), player([this, &form, item](sound::SoundFailure cause, const std::string& detail) {
              // Qt owns and frees the posted call; the analyser cannot see it.
              // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
              QMetaObject::invokeMethod(this, [&form, item, text = soundFailureText(cause, QString::fromStdString(detail))] {
                  item->setChecked(false);
                  sayNoSound(form, text);
              }, Qt::QueuedConnection);
          })
    {
    }
    sound::Player player;
};

} // namespace

QString soundFailureText(sound::SoundFailure cause, const QString& detail)
{
    switch (cause) {
    case sound::SoundFailure::NoServer:
        return QStringLiteral("No se puede reproducir el sonido: no responde ning\u00FAn servidor de sonido. "
                              "Compruebe que PulseAudio o PipeWire est\u00E1 en marcha en su sesi\u00F3n.");
    case sound::SoundFailure::Lost:
        return QStringLiteral("El sonido se ha cortado: el servidor de sonido se cerr\u00F3 o dej\u00F3 de responder. "
                              "Compruebe que sigue en marcha y pulse Ctrl+R para volver a escuchar.");
    case sound::SoundFailure::Other:
        break;
    }
    return QStringLiteral("No se puede reproducir el sonido: %1.").arg(detail);
}

void wireSoundItem(TForm1& form, QAction* item)
{
    item->setCheckable(true);

    auto* owner = new SoundOwner(form, item);
    sound::Player& player = owner->player;

    QObject::connect(item, &QAction::triggered, owner, [&form, &player](bool on) {
        if (on)
            player.play(readSetup(form));
        else
            player.stop();
    });

    // The boxes' texts are what the sum reads, whoever writes them: typing,
    // the arrows, an example, a file. A set-up written whole changes thirteen
    // texts in one go, so the change is taken once the event loop comes back.
    auto* changed = new QTimer(owner);
    changed->setSingleShot(true);
    changed->setInterval(0);
    QObject::connect(changed, &QTimer::timeout, owner, [&form, &player, item] {
        if (item->isChecked())
            player.play(readSetup(form));
    });
    QObject::connect(form.SpinEdit1, &QLineEdit::textChanged, changed, qOverload<>(&QTimer::start));
    for (int k = setup::kFirstHarmonic; k <= setup::kLastHarmonic; ++k) {
        QObject::connect(form.AmplitudeBox(k), &QLineEdit::textChanged, changed, qOverload<>(&QTimer::start));
        QObject::connect(form.PhaseBox(k), &QLineEdit::textChanged, changed, qOverload<>(&QTimer::start));
    }
}
