// Opening a set-up file into the window, from the plot's menu or by dropping
// the file on the window: a good file is applied like an example, a refused
// one changes nothing and is named in a message with what is wrong.
#pragma once

#include <QString>

class TForm1;

// Returns whether the set-up was applied.
bool openSetupFile(TForm1& form, const QString& path);

// Lets a file dropped anywhere on the window open as a set-up. Called once.
void installSetupFileDrop(TForm1& form);
