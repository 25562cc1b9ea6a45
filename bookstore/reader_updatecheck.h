// The update check at start-up: on a worker thread of its own it asks the
// store's service whether a newer client exists and, when one does, asks
// the user. A required update downloads in the download dialog and closes
// the program; an optional one downloads in the status bar. Failures are
// only logged.
//
// A downloaded installer is never started: the name and the address come
// from the service's reply, and nothing checks what the file is. Where the
// user chose to install, the update folder that holds it is opened instead
// (as the status bar does after its own download).
#ifndef BOOKSTORE_READER_UPDATECHECK_H_
#define BOOKSTORE_READER_UPDATECHECK_H_

#include <memory>

#include "app/chrome/cribbonstatusbar.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

// What the check works with, taken on the interface thread when it starts:
// the request's body (Reader_UpdateCheckQuery), the main window (closed
// after a required update), the status bar's window and a copy of its
// listener (a bar destroyed meanwhile leaves both harmless: posts to a
// window that is gone do nothing).
struct CReader_UpdateCheckJob {
  CKL_WideString query;
  HWND main_window = nullptr;
  HWND status_bar = nullptr;
  std::unique_ptr<CReader_StatusBarDownloadListener> listener;
};

// The body of the update request: the common service parameters of
// "update", then "&type=1". Made on the interface thread: the parameters
// read the signed-in account from the main frame, whose strings share
// their buffers with copies and must not be copied on another thread.
CKL_WideString Reader_UpdateCheckQuery();

// The thread's procedure; param is a CReader_UpdateCheckJob made with new,
// deleted before it returns. Always 0.
UINT Reader_UpdateCheckThread(LPVOID param);

// Starts the check once per run at the highest priority, only when the
// client address is set (a default installation sends nothing); never
// waits. bar may be null.
void Reader_StartUpdateCheck(HWND main_window, CRibbonStatusBar* bar);
// Waits at most timeout_ms for a running check (delivering sent messages);
// true when none runs any more.
bool Reader_WaitForUpdateCheck(DWORD timeout_ms);

// The display name of an offered version: name, " V", number.
CKL_WideString Reader_UpdateDisplayName(const CKL_WideString& name, const CKL_WideString& number);
// Opens the update folder for the user to start what was downloaded; on
// failure logs and shows "启动%s失败:%s" with "\n请手动启动该程序。".
void Reader_OpenUpdateFolder();

#endif  // BOOKSTORE_READER_UPDATECHECK_H_
