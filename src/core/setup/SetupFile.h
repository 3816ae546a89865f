// The set-up file (".velmora"): UTF-8 JSON such as
//   {"velmora": 1, "escala": 60, "amplitud": [50, 33, 25, 20, 17, 14],
//    "fase": [90, 0, 45, 0, 30, 0]}
// "velmora" is the format's version and must be 1; "amplitud" and "fase" hold
// harmonics 2 to 7. A missing key takes the start value and an unknown one is
// ignored, so that a later version can add keys. It knows bytes and paths,
// not windows: the caller names the file in its messages.
#pragma once

#include "Setup.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace setup {

inline constexpr int kFileVersion = 1;
inline constexpr qsizetype kMaxFileBytes = qsizetype{64} * 1024;
inline constexpr char kFileSuffix[] = "velmora";

struct FileReading {
    std::optional<Setup> setup;
    QString error;   // what is wrong, in Spanish, when there is no set-up
};

// Every value present must be an integer inside its box's range; anything
// else is refused with the key and the reason ("amplitud[3] (armónico 5):
// 150 fuera de 0–100").
FileReading setupFromFile(const QByteArray& bytes);

// The file at path read as above; the system's reason when it cannot be read.
FileReading readSetupFile(const QString& path);

// A range as the messages show it: "10–100", "−179–180".
QString rangeText(Range r);

// The set-up with its values clamped to the boxes' ranges, as a file.
QByteArray fileOf(const Setup& s);

} // namespace setup
