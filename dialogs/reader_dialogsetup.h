// What every program dialog does when it is initialised (its texts from
// the active language file, the UI manager's theme), and the message boxes
// of the dialogs, through the UI manager when there is one.
#ifndef DIALOGS_READER_DIALOGSETUP_H_
#define DIALOGS_READER_DIALOGSETUP_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

void Reader_SetUpDialog(HWND dialog, UINT template_id);
// The answer of the box (IDOK ...).
int32_t Reader_DialogMessage(HWND owner, const CKL_WideString& text, UINT style);

#endif  // DIALOGS_READER_DIALOGSETUP_H_
