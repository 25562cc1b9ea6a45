// The program's diagnostic log: one UTF-8 file of entries with the
// application name and the local time, written whole under one lock from
// any thread.
#ifndef APP_CORE_LOG_READER_LOG_H_
#define APP_CORE_LOG_READER_LOG_H_

#include "base/ckl_widestring.h"

// The log file's path: the per-user state folder ($XDG_STATE_HOME, else
// ~/.local/state) + "kelstreader/" + the log's file name.
CKL_WideString Reader_GetLogPath();
// The name entries carry; before it is set, the program's string 62010.
void Reader_SetLogAppName(const CKL_WideString& name);

// Opens the log for appending and writes the start lines; does nothing when
// already open. A file that cannot be opened leaves the log open without a
// file: entries are then dropped.
void Reader_OpenLog();
// One entry, printf conventions ("%s" takes wide text); the message is cut
// to 2,999 characters. Always 0; nothing happens while the log is closed.
int Reader_Log(const char16_t* format, ...);
// Writes the end lines and closes the file; later entries are dropped.
void Reader_CloseLog();
// The same from a signal handler (the crash report): writes the end lines
// and closes the file's descriptor without locking or allocating.
void Reader_CloseLogAtCrash();

#endif  // APP_CORE_LOG_READER_LOG_H_
