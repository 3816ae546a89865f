// The one way the program beeps, so that a test can count the beeps.
#pragma once

namespace platform {

void Beep();
int beepCount();

} // namespace platform
