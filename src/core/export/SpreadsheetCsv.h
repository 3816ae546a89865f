// The sum's samples as a CSV table for a spreadsheet set to Spanish: a UTF-8
// byte order mark, ";" between cells, a decimal comma, values rounded to six
// decimals and never "-0". Per degree 0 to 360 the columns of the CSV for
// programs (each term, the sum, the curve's row), then the sum as drawn: the
// sum times the scale / 100, which is what the plot shows against its value
// labels. Plain C++, no Qt.
#pragma once

#include "setup/Setup.h"

#include <string>

namespace exporting {

inline constexpr char kSpreadsheetCsvHeader[] =
    "grado;fundamental;arm\u00F3nico 2;arm\u00F3nico 3;arm\u00F3nico 4;arm\u00F3nico 5;arm\u00F3nico 6;"
    "arm\u00F3nico 7;suma;fila;suma dibujada";

std::string spreadsheetCsvOf(const setup::Setup& s);

// v rounded to six decimals with a decimal comma and no trailing zeros:
// 0.7299999999999999 -> "0,73", -0.0000001 -> "0", 1 -> "1".
std::string spreadsheetNumber(double v);

} // namespace exporting
