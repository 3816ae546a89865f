#include "SpreadsheetCsv.h"

#include "Csv.h"
#include "ShortestNumber.h"

namespace exporting {

std::string spreadsheetNumber(double v)
{
    // Rounded exactly and with a '.' whatever the C locale, which a Spanish
    // desktop would set to a comma for printf but not for every user.
    std::string text = fixedText(v, 6);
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
