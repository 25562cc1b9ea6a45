// The clipboard: one per process, mirrored to the session folder so that a
// second process of the same session reads it (registered formats match by
// name there, never by number).
//
// The clipboard owns the handles given to SetClipboardData (HGLOBAL, or
// HBITMAP for CF_BITMAP) and frees them on the next EmptyClipboard. Text
// formats (CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT) are made from one another
// through the code pages, and CF_DIB and CF_BITMAP from each other.
#ifndef PLATFORM_WIN_WIN_CLIPBOARD_H_
#define PLATFORM_WIN_WIN_CLIPBOARD_H_

#include <string>
#include <vector>

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

struct DROPFILES {
  DWORD pFiles;  // offset of the file list
  POINT pt;
  BOOL fNC;
  BOOL fWide;
};

extern "C" {
// One opener per process at a time: another opener fails with
// ERROR_ACCESS_DENIED. A null window is allowed.
BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
// Frees the data, sends WM_DESTROYCLIPBOARD to the previous owner and makes
// the opener the owner (none when it opened with a null window).
BOOL EmptyClipboard();
// A null handle is delayed rendering, answered by the owner through
// WM_RENDERFORMAT; it needs an owner window.
HANDLE SetClipboardData(UINT format, HANDLE data);
// Borrowed: valid until the clipboard is emptied.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The formats in the order set, then the ones made from them; 0 at the end.
UINT EnumClipboardFormats(UINT format);
UINT RegisterClipboardFormatW(LPCWSTR name);
int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int size);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();
int GetPriorityClipboardFormat(UINT* formats, int count);
}  // extern "C"

inline UINT RegisterClipboardFormat(LPCWSTR n) { return RegisterClipboardFormatW(n); }
inline int GetClipboardFormatName(UINT f, LPWSTR b, int n) {
  return GetClipboardFormatNameW(f, b, n);
}

namespace plat {

// What the clipboard holds, for tests: each format in order with its name
// (registered formats) and bytes (CF_BITMAP as a packed DIB).
struct ClipboardItem {
  UINT format;
  std::u16string name;
  std::vector<BYTE> data;
};
std::vector<ClipboardItem> ClipboardContents();
// Empties the process's clipboard without messages (the test session's
// cleanup); the folder mirror stays.
void ResetClipboard();

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_CLIPBOARD_H_
