// The notification-area icon and dropped files.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/win/backend.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_desktop.h"
#include "platform/win/win_window.h"

namespace plat {
namespace desktop_shell_detail {

bool KnownSize(DWORD size) {
  return size == sizeof(NOTIFYICONDATAW) || size == NOTIFYICONDATAW_V1_SIZE ||
         size == NOTIFYICONDATAW_V2_SIZE || size == NOTIFYICONDATAW_V3_SIZE;
}

std::u16string Tip(const NOTIFYICONDATAW& d) {
  const size_t capacity = d.cbSize == NOTIFYICONDATAW_V1_SIZE ? 64 : 128;
  size_t n = 0;
  while (n < capacity && d.szTip[n]) ++n;
  return std::u16string(d.szTip, n);
}

// The dropped files of an HDROP: checks every offset against the block's
// size, so a damaged block reads as fewer names, never past its end.
std::vector<std::u16string> DropNames(HDROP drop, POINT* point, bool* non_client, bool* ok) {
  std::vector<std::u16string> names;
  *ok = false;
  const SIZE_T size = GlobalSize(drop);
  const auto* base = static_cast<const BYTE*>(GlobalLock(drop));
  if (!base || size < sizeof(DROPFILES)) {
    if (base) GlobalUnlock(drop);
    return names;
  }
  DROPFILES header;
  std::memcpy(&header, base, sizeof header);
  if (point) *point = header.pt;
  if (non_client) *non_client = header.fNC;
  *ok = true;
  size_t at = header.pFiles;
  if (header.fWide) {
    while (at + 2 <= size) {
      std::u16string name;
      char16_t c;
      while (at + 2 <= size && (std::memcpy(&c, base + at, 2), c != 0)) {
        name += c;
        at += 2;
      }
      at += 2;
      if (name.empty()) break;
      names.push_back(std::move(name));
    }
  } else {
    while (at < size) {
      std::string name;
      while (at < size && base[at]) name += static_cast<char>(base[at++]);
      ++at;
      if (name.empty()) break;
      // In the UTF-8 code page an ANSI name is the file's own bytes: those
      // that are not UTF-8 are carried, so the name opens that file.
      if (GetACP() == CP_UTF8) {
        names.push_back(plat::FileNameToUtf16(name));
        continue;
      }
      const int n =
          MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
      std::u16string wide(static_cast<size_t>(n > 0 ? n : 0), u'\0');
      if (n > 0) {
        MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), wide.data(), n);
      }
      names.push_back(std::move(wide));
    }
  }
  GlobalUnlock(drop);
  return names;
}

// The picture of an icon as the backend takes it: ARGB pixels, top row
// first. Empty for a null or unreadable icon.
plat::CursorShape IconShape(HICON icon) {
  plat::CursorShape shape;
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return shape;
  BITMAP bm{};
  if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm) && bm.bmWidth > 0 &&
      bm.bmHeight > 0 && bm.bmWidth <= 256 && bm.bmHeight <= 256) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    if (GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &bi,
                  DIB_RGB_COLORS) == bm.bmHeight) {
      shape.width = bm.bmWidth;
      shape.height = bm.bmHeight;
      shape.argb = std::move(pixels);
    }
    DeleteDC(dc);
  }
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return shape;
}

}  // namespace desktop_shell_detail
}  // namespace plat

using namespace plat::desktop_shell_detail;

extern "C" {

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
  if (!data || !KnownSize(data->cbSize) || !IsWindow(data->hWnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto id = reinterpret_cast<uintptr_t>(data->hWnd);
  const bool callback = data->uFlags & NIF_MESSAGE;
  switch (message) {
    case NIM_ADD: {
      if (!plat::ChangeTrayIcon(plat::TrayChange::kAdd, data->hWnd, data->uID, callback,
                                data->uCallbackMessage, 0)) {
        return FALSE;
      }
      // A backend that refuses (no notification area) makes the call fail
      // and the icon leaves the table again.
      const plat::CursorShape picture =
          IconShape((data->uFlags & NIF_ICON) ? data->hIcon : nullptr);
      if (!plat::CurrentBackend().SetTrayIcon(
              id, data->uID, picture.argb.empty() ? nullptr : &picture, Tip(*data), false)) {
        plat::ChangeTrayIcon(plat::TrayChange::kDelete, data->hWnd, data->uID, false, 0, 0);
        return FALSE;
      }
      return TRUE;
    }
    case NIM_MODIFY: {
      if (!plat::ChangeTrayIcon(plat::TrayChange::kModify, data->hWnd, data->uID, callback,
                                data->uCallbackMessage, 0)) {
        return FALSE;
      }
      const plat::CursorShape picture =
          IconShape((data->uFlags & NIF_ICON) ? data->hIcon : nullptr);
      return plat::CurrentBackend().SetTrayIcon(
                 id, data->uID, picture.argb.empty() ? nullptr : &picture, Tip(*data), false)
                 ? TRUE
                 : FALSE;
    }
    case NIM_DELETE:
      if (!plat::ChangeTrayIcon(plat::TrayChange::kDelete, data->hWnd, data->uID, false, 0, 0)) {
        return FALSE;
      }
      plat::CurrentBackend().SetTrayIcon(id, data->uID, nullptr, std::u16string(), true);
      return TRUE;
    case NIM_SETVERSION:
      if (data->cbSize == NOTIFYICONDATAW_V1_SIZE || data->uVersion > NOTIFYICON_VERSION_4) {
        return FALSE;
      }
      return plat::ChangeTrayIcon(plat::TrayChange::kSetVersion, data->hWnd, data->uID, false, 0,
                                  data->uVersion)
                 ? TRUE
                 : FALSE;
    case NIM_SETFOCUS:
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  const LONG_PTR wanted = accept ? (style | WS_EX_ACCEPTFILES) : (style & ~WS_EX_ACCEPTFILES);
  if (wanted != style) SetWindowLongPtrW(hwnd, GWL_EXSTYLE, wanted);
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size) {
  bool ok;
  const std::vector<std::u16string> names = DropNames(drop, nullptr, nullptr, &ok);
  if (!ok) return 0;
  if (index == 0xFFFFFFFF) return static_cast<UINT>(names.size());
  if (index >= names.size()) return 0;
  const std::u16string& name = names[index];
  if (!buffer) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  const size_t n = std::min<size_t>(name.size(), size - 1);
  std::copy_n(name.data(), n, buffer);
  buffer[n] = 0;
  return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
  bool ok, non_client = false;
  POINT pt{};
  DropNames(drop, &pt, &non_client, &ok);
  if (!ok) return FALSE;
  if (point) *point = pt;
  return non_client ? FALSE : TRUE;
}

void DragFinish(HDROP drop) { GlobalFree(drop); }

}  // extern "C"
