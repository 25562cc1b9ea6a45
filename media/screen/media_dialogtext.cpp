#include "media/screen/media_dialogtext.h"

#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"

CKL_WideString Media_GetWindowText(HWND window) {
  if (!window) return CKL_WideString();
  const int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return CKL_WideString();
  std::vector<char16_t> text(static_cast<size_t>(length) + 1, u'\0');
  ::GetWindowTextW(window, text.data(), length + 1);
  return CKL_WideString(text.data());
}

CKL_WideString Media_GetSelectedListText(HWND list) {
  const LRESULT at = list ? ::SendMessageW(list, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (at < 0) return CKL_WideString();
  const LRESULT length = ::SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
  if (length <= 0) return CKL_WideString();
  std::vector<char16_t> text(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(at),
                 reinterpret_cast<LPARAM>(text.data()));
  return CKL_WideString(text.data());
}

std::vector<CKL_WideString> Media_SplitLines(const CKL_WideString& text) {
  std::vector<CKL_WideString> lines;
  int start = 0;
  while (start <= text.GetLength()) {
    int end = text.Find(u'\n', start);
    if (end < 0) end = text.GetLength();
    lines.push_back(text.Mid(start, end - start));
    start = end + 1;
  }
  return lines;
}

void Media_AddListLines(HWND list, const CKL_WideString& lines, bool skip_present) {
  if (!list) return;
  for (const CKL_WideString& line : Media_SplitLines(lines)) {
    if (line.IsEmpty()) continue;
    const LPARAM text = reinterpret_cast<LPARAM>(static_cast<const char16_t*>(line));
    if (skip_present && ::SendMessageW(list, CB_FINDSTRING, static_cast<WPARAM>(-1), text) >= 0)
      continue;
    ::SendMessageW(list, CB_ADDSTRING, 0, text);
  }
}

void Media_KeepFocusOn(HWND dialog, int id) {
  HWND control = dialog ? ::GetDlgItem(dialog, id) : nullptr;
  if (control) ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

bool Media_FileExists(const CKL_WideString& path) {
  if (path.IsEmpty()) return false;
  const DWORD attributes = ::GetFileAttributesW(static_cast<const char16_t*>(path));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int64_t Media_FileSize(const CKL_WideString& path) {
  if (path.IsEmpty()) return -1;
  HANDLE file = ::CreateFileW(static_cast<const char16_t*>(path), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER size{};
  const BOOL ok = ::GetFileSizeEx(file, &size);
  ::CloseHandle(file);
  return ok ? static_cast<int64_t>(size.QuadPart) : -1;
}
