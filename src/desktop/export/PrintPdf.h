// A worksheet page of a set-up as PDF bytes: one A4 landscape page with the
// title "VELMORA" and the date, the plot's grid with its value labels −1 … 1
// and its degree labels, the fundamental and the sum as vectors through the
// very points the window and the data draw, and a caption with the formula
// and the scale. Made by Qt's own PDF writer.
#pragma once

#include "setup/Setup.h"

#include <QByteArray>
#include <QString>

class QDate;

namespace exporting {

QByteArray printPdfOf(const setup::Setup& s, const QDate& date);

// The date as the page shows it: "25 de diciembre de 2026".
QString spanishDate(const QDate& date);

} // namespace exporting
