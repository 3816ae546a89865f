// The files the command line writes, each kind chosen by its extension: the
// plot (.png), its data (.csv), its sound (.wav), the set-up (.velmora) and
// the page for a worksheet (.pdf).
// Each file is written whole or not at all. The picture comes from the
// caller, which has the fonts for the axis numbers; the rest from the set-up.
#pragma once

#include "cli/CommandLine.h"

#include <QImage>

#include <functional>

namespace cli {

// Whether path's extension names a kind that can be written.
bool exportKnown(const QString& path);
QString unknownExportMessage(const QString& path);

using SurfaceOf = std::function<QImage(const setup::Setup&)>;

// Qt's own warnings (a missing XDG_RUNTIME_DIR, say) would break the promise
// that standard error holds only the program's messages; they are dropped
// from here on, its critical and fatal messages kept.
void keepStandardErrorForOurMessages();

// Writes request.exports in order, all of the same set-up (the start values
// when the request has none), and stops at the first that fails.
Finished runExports(const Request& request, const SurfaceOf& surfaceOf);

} // namespace cli
