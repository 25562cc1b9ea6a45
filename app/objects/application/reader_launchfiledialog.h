// The Launch File question: a document asks to launch a file.
#ifndef APP_OBJECTS_APPLICATION_READER_LAUNCHFILEDIALOG_H_
#define APP_OBJECTS_APPLICATION_READER_LAUNCHFILEDIALOG_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

struct Reader_LaunchAnswer {
  bool open = false;            // "&Open" (else "&Do Not Open", Escape or no dialog)
  bool dont_ask_again = false;  // the check box at the end
};

// Shows the question modally under parent with the file and, when not
// empty, the parameters notice.
Reader_LaunchAnswer Reader_AskLaunchFile(HWND parent, const CKL_WideString& file,
                                         const CKL_WideString& notice);

#endif  // APP_OBJECTS_APPLICATION_READER_LAUNCHFILEDIALOG_H_
