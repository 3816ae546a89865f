// The command line: the arguments to a set-up, a list of files to export and
// the few numbers that go with them, or the text to print and the exit code
// when the arguments already say it all (help, version, a usage error). It
// reads the set-up file it is given but shows nothing and writes nothing.
#pragma once

#include "setup/Setup.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

inline constexpr int kDefaultSeconds = 2;

struct Request {
    // What the window shows or the exports write; nothing when no file and no
    // option changes a value, so that the window starts with the bare grid.
    std::optional<setup::Setup> setup;
    QStringList exports;   // in the order given
    int seconds = kDefaultSeconds;
    // A set-up file that was refused, and why. Exports end on it; the window
    // opens without it and says so, as it does for a file opened from its
    // menu, since a file opened from the file manager has no terminal.
    QString refusedFile;
    QString refusal;
};

// The program ends here: what goes to standard output and standard error,
// each with its final newline, and the exit code.
struct Finished {
    int exitCode = kExitSuccess;
    QString out;
    QString err;
};

using Parsed = std::variant<Request, Finished>;

// text with its control characters written out (a newline as \n, others as
// \xNN), so that a file name cannot break a message's one line.
QString printable(const QString& text);

// The line that ends the program on a refused set-up file.
Finished refusedFileError(const Request& request);

// arguments as QCoreApplication::arguments() has them, the program first.
Parsed parse(const QStringList& arguments);

// The arguments of main() decoded as Qt decodes them, without an application.
QStringList argumentsOf(int argc, char* argv[]);

} // namespace cli
