// The help text that the information panel lays over the plot.
#pragma once

#include <QStringList>

const QStringList& helpText();
