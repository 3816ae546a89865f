// The set-up file reader on any bytes: it never crashes, it accepts only
// set-ups inside the boxes' ranges or says why not, and whatever it accepts
// is written and read back unchanged.
#include "setup/SetupFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const setup::FileReading reading = setup::setupFromFile(bytes);
    if (!reading) {
        if (reading.error.empty())
            std::abort();
        return 0;
    }
    if (!reading.error.empty() || setup::clamped(*reading.value) != *reading.value)
        std::abort();
    const setup::FileReading again = setup::setupFromFile(setup::fileOf(*reading.value));
    if (!again || *again.value != *reading.value)
        std::abort();
    return 0;
}
