// The reason a failed QFile or QSaveFile gives a user: the errno of the
// failing call in Spanish, the checks Qt makes without one (a folder given as
// the file, an existing file that may not be written) as the errno they
// stand for, and Qt's own text for anything else.
#pragma once

#include <QString>

class QFileDevice;

namespace exporting {

// errnum is errno as the failing call left it, cleared before that call.
QString reasonOf(const QFileDevice& file, int errnum);

} // namespace exporting
