// Makes the plot menu's "Escuchar la suma" a checkable item that plays the
// set-up the boxes hold and follows every change of their texts while it is
// checked. Where no sound output opens, the item unchecks itself and says
// why in one sentence.
#pragma once

class QAction;
class TForm1;

void wireSoundItem(TForm1& form, QAction* item);
