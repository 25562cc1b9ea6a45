#include "dialogs/reader_editmenu.h"

#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/win/win.h"

CKL_WideString Reader_GetEditWindowText(HWND edit) {
  if (!edit) return {};
  const int length = ::GetWindowTextLengthW(edit);
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  const int copied = ::GetWindowTextW(edit, buffer.data(), length + 1);
  buffer.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return CKL_WideString(buffer.c_str(), static_cast<int>(buffer.size()));
}

CKL_WideString Reader_GetEditSelection(HWND edit) {
  DWORD start = 0, end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const CKL_WideString text = Reader_GetEditWindowText(edit);
  if (end > static_cast<DWORD>(text.GetLength())) end = static_cast<DWORD>(text.GetLength());
  if (start >= end) return {};
  return text.Mid(static_cast<int>(start), static_cast<int>(end - start));
}

bool Reader_ClipboardHasText() {
  return ::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_UNICODETEXT);
}

CKL_WideString Reader_GetEditMenuText(CReader_App* app, const CKL_ByteString& name) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* edit = bar ? bar->FindItem(CKL_ByteString("Edit"), false) : nullptr;
  CReader_Menu* menu = edit ? edit->GetSubMenu() : nullptr;
  CReader_MenuItem* item = menu ? menu->FindItemByName(name) : nullptr;
  return item ? item->GetMenuText() : CKL_WideString();
}

UINT Reader_TrackEditMenu(HWND edit, CReader_App* app, LPARAM screen_point,
                          const Reader_EditMenuItem* items, int count) {
  ::SetFocus(edit);
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return 0;
  for (int i = 0; i < count; ++i) {
    const CKL_WideString title = Reader_GetEditMenuText(app, CKL_ByteString(items[i].name));
    ::AppendMenuW(menu, MF_STRING | (items[i].enabled ? MF_ENABLED : MF_GRAYED), items[i].command,
                  static_cast<const char16_t*>(title));
  }
  POINT point{static_cast<short>(LOWORD(screen_point)), static_cast<short>(HIWORD(screen_point))};
  if (point.x == -1 && point.y == -1) {
    RECT rect{};
    ::GetWindowRect(edit, &rect);
    point = {rect.left, rect.top};
  }
  const UINT command = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, edit, nullptr));
  ::DestroyMenu(menu);
  return command;
}

bool Reader_IsControlDown() { return ::GetKeyState(VK_CONTROL) < 0; }
