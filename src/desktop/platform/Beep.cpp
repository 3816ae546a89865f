/*
 * Counts each beep, then sounds it through QApplication; the count never resets.
 */
#include "Beep.h"

#include <QApplication>

namespace platform {

namespace {
int beeps = 0;
}

void Beep()
{
    ++beeps;
    QApplication::beep();
}

int beepCount() { return beeps; }

} // namespace platform
