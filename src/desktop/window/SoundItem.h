// Makes the plot menu's "Escuchar la suma" a checkable item that plays the
// set-up the boxes hold and follows every change of their texts while it is
// checked. Where no sound output opens, the item unchecks itself and says
// why and what to check, in one or two sentences.
#pragma once

#include "audio/PulseStream.h"

#include <QString>

class QAction;
class TForm1;

void wireSoundItem(TForm1& form, QAction* item);

// The message for a sound that could not start or stopped, in Spanish.
QString soundFailureText(sound::SoundFailure cause, const QString& detail);
