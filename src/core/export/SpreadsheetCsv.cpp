#include "SpreadsheetCsv.h"

#include "Csv.h"

#include <charconv>
#include <cstdio>

namespace exporting {

std::string spreadsheetNumber(double v)
{
    // to_chars rounds exactly and ignores the C locale, which a Spanish
    // desktop would set to a comma for printf but not for every user.
    // A library without it (the browser build's, whose locale is always C)
    // takes printf's, which rounds exactly too.
    char buffer[400];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    std::string text(buffer, ec == std::errc() ? end : buffer);
#else
    const int n = std::snprintf(buffer, sizeof buffer, "%.6f", v);
    std::string text(buffer, n > 0 && std::size_t(n) < sizeof buffer ? std::size_t(n) : 0);
#endif
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        else
            text[point] = ',';
    }
    if (text == "-0")
        text = "0";
    return text;
}

std::string spreadsheetCsvOf(const setup::Setup& s)
{
    // A byte order mark, so that a spreadsheet reads the file as UTF-8.
    return "\xEF\xBB\xBF" + samplesTable(s, kSpreadsheetCsvHeader, ';', spreadsheetNumber, true);
}

} // namespace exporting
