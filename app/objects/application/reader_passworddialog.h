// The least Password dialog and the object model's resource pack.
#ifndef APP_OBJECTS_APPLICATION_READER_PASSWORDDIALOG_H_
#define APP_OBJECTS_APPLICATION_READER_PASSWORDDIALOG_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

// Registers the object model's resources (the opening's messages, the
// Password dialog, the portfolio cover) for the program module, once.
void Reader_RegisterObjectResources();

// Shows the Password dialog modally under parent: 1 (OK) with the typed
// text in password, 0 on Cancel or when the dialog cannot be made.
int32_t Reader_ShowPasswordDialog(HWND parent, CKL_WideString& password);

#endif  // APP_OBJECTS_APPLICATION_READER_PASSWORDDIALOG_H_
