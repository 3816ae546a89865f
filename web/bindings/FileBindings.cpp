// The page's files, copies and links, all written and read by the core: the
// CSV for programs and for spreadsheets, the formula, the set-up file and the
// link's fragment, and the examples. A set-up crosses as 13 int32 values: the
// scale, the six amplitudes, the six phases, as vm_sum takes them.
#include "SetupValues.h"
#include "export/Csv.h"
#include "export/Formula.h"
#include "export/SpreadsheetCsv.h"
#include "setup/Examples.h"
#include "setup/Link.h"
#include "setup/SetupFile.h"

#include <nlohmann/json.hpp>

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using bindings::setupOf;
using bindings::store;

// The last text made, kept until the next call; its bytes are read by
// address and size, as a file's bytes may hold anything.
std::string& text()
{
    static std::string t;
    return t;
}

const char* kept(std::string t)
{
    text() = std::move(t);
    return text().c_str();
}

// A reading's set-up into values, or its reason kept as the text.
int taken(const setup::Result<setup::Setup>& r, std::int32_t* values)
{
    if (!r) {
        kept(r.error);
        return 0;
    }
    store(*r.value, values);
    return 1;
}

nlohmann::json setupJson(const setup::Setup& s)
{
    return {{"scale", s.scale}, {"amplitude", s.amplitude}, {"phase", s.phase}};
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vm_text() { return text().c_str(); }

EMSCRIPTEN_KEEPALIVE int vm_text_size() { return int(text().size()); }

EMSCRIPTEN_KEEPALIVE const char* vm_csv(const std::int32_t* values) { return kept(exporting::csvOf(setupOf(values))); }

EMSCRIPTEN_KEEPALIVE const char* vm_spreadsheet_csv(const std::int32_t* values)
{
    return kept(exporting::spreadsheetCsvOf(setupOf(values)));
}

EMSCRIPTEN_KEEPALIVE const char* vm_formula(const std::int32_t* values) { return kept(exporting::formulaOf(setupOf(values))); }

EMSCRIPTEN_KEEPALIVE const char* vm_setup_file(const std::int32_t* values) { return kept(setup::fileOf(setupOf(values))); }

EMSCRIPTEN_KEEPALIVE const char* vm_link_fragment(const std::int32_t* values)
{
    return kept(setup::linkFragment(setupOf(values)));
}

// 1 and the set-up in values when the bytes are a good set-up file; 0 and
// the reason as the text otherwise.
EMSCRIPTEN_KEEPALIVE int vm_read_setup_file(const char* bytes, int length, std::int32_t* values)
{
    return taken(setup::setupFromFile(std::string_view(bytes, std::size_t(length))), values);
}

// As vm_read_setup_file, for a link or its fragment.
EMSCRIPTEN_KEEPALIVE int vm_from_link(const char* link, int length, std::int32_t* values)
{
    return taken(setup::fromLink(std::string_view(link, std::size_t(length))), values);
}

// More bytes than this and the file is refused whatever it holds: the page
// reads one more, as the desktop does.
EMSCRIPTEN_KEEPALIVE int vm_max_setup_file_bytes() { return int(setup::kMaxFileBytes); }

// The examples as the menu lists them: [{caption, name, setup}].
EMSCRIPTEN_KEEPALIVE const char* vm_examples_json()
{
    nlohmann::json list = nlohmann::json::array();
    for (const setup::Example& e : setup::examples())
        list.push_back({{"caption", e.caption}, {"name", e.name}, {"setup", setupJson(e.setup)}});
    return kept(list.dump());
}

} // extern "C"
