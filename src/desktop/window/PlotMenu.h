// The plot's menu: the sum as sound, the classic examples, the picture and
// the formula on the clipboard, the exports of the picture and the data, and
// opening and saving set-up files (a file dropped on the window opens too), and
// the zoom and full screen. A right click on the plot or F10 opens it; its
// shortcuts work wherever the focus is in the window. It only reads and writes the boxes through a set-up.
#pragma once

class TForm1;

// Builds the menu and its shortcuts on the form. Called once.
void installPlotMenu(TForm1& form);
