// Qt's own words in Spanish whatever the locale: the file dialog, the
// overwrite question, the message boxes' buttons and the boxes' context menu
// come from Qt, which would otherwise speak the desktop's language, or
// English under LANG=C. The translations are Debian's qt6-translations-l10n.
#pragma once

// Installs Qt's Spanish catalogue on the running application. Returns
// whether it was found; without it Qt keeps its English words.
bool installQtSpanish();
