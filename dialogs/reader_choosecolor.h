// The colour choice of the preferences pages' colour buttons: the system
// colour dialog, fully opened and preset with the button's colour.
#ifndef DIALOGS_READER_CHOOSECOLOR_H_
#define DIALOGS_READER_CHOOSECOLOR_H_

#include "platform/system/win_types.h"

class CReader_ColorButton;

// Whether the user confirmed; the button shows the new colour then, and
// keeps its colour when the dialog is cancelled.
bool Reader_ChooseButtonColor(HWND owner, CReader_ColorButton& button);

#endif  // DIALOGS_READER_CHOOSECOLOR_H_
