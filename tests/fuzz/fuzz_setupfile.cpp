// The set-up file reader on any bytes: it never crashes, it accepts only
// set-ups inside the boxes' ranges or says why not, and whatever it accepts
// is written and read back unchanged.
#include "setup/SetupFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const setup::FileReading reading = setup::setupFromFile(bytes);
    if (!reading.setup) {
        if (reading.error.isEmpty())
            std::abort();
        return 0;
    }
    if (!reading.error.isEmpty() || setup::clamped(*reading.setup) != *reading.setup)
        std::abort();
    const setup::FileReading again = setup::setupFromFile(setup::fileOf(*reading.setup));
    if (!again.setup || *again.setup != *reading.setup)
        std::abort();
    return 0;
}
