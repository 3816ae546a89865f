// The sum's samples as a CSV table for a spreadsheet (RFC 4180, comma
// separated, "." as the decimal point, UTF-8): per degree 0 to 360 each term
// as the sum adds it, the sum, and the row of the curve's vertex.
#pragma once

#include "setup/Setup.h"

#include <string>
#include <string_view>

namespace exporting {

inline constexpr char kCsvHeader[] =
    "grado,fundamental,armonico2,armonico3,armonico4,armonico5,armonico6,armonico7,suma,fila";

std::string csvOf(const setup::Setup& s);

// The table both CSVs write, after header and a CRLF: per degree the terms,
// the sum and the row, the cells apart by separator and each value written
// by number; with drawnSum, the sum at the set-up's scale as a last column.
std::string samplesTable(const setup::Setup& s, std::string_view header, char separator,
                         std::string (*number)(double), bool drawnSum);

} // namespace exporting
