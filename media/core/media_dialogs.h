// The two small exchanges of the media family with the user: choosing a
// media file that can be read, and showing the system's text of the last
// error.
#ifndef MEDIA_CORE_MEDIA_DIALOGS_H_
#define MEDIA_CORE_MEDIA_DIALOGS_H_

#include "base/ckl_widestring.h"

class CReader_App;
class FwWnd;

// The open-file dialog over parent with the filter ("Description|*.x|...||"),
// existing files only and no read-only box. The chosen file is opened for
// reading once: when that fails the system's error text is shown and the
// answer is empty, as it is on Cancel.
CKL_WideString Media_BrowseMediaFile(CReader_App* app, const CKL_WideString& filter, FwWnd* parent);
// 1 when the thread's last system error is 0. Otherwise shows its text
// (at most 512 characters; nothing when it has none) in the program's
// message box and answers 0.
int Media_ReportSystemError(CReader_App* app);

#endif  // MEDIA_CORE_MEDIA_DIALOGS_H_
