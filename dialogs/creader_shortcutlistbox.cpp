#include "dialogs/creader_shortcutlistbox.h"

#include <string>

#include "dialogs/creader_shortcutcommand.h"
#include "dialogs/reader_listpaint.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/win/win.h"

const FwRuntimeClass CReader_ShortcutListBox::kClass =
    FwRuntimeClassOf<CReader_ShortcutListBox, FwListBox>("CReader_ShortcutListBox");

void CReader_ShortcutListBox::PreSubclassWindow() {
  ::SendMessageW(m_hWnd, LB_SETITEMHEIGHT, 0, kRowHeight);
}

void CReader_ShortcutListBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item) item->itemHeight = kRowHeight;
}

void CReader_ShortcutListBox::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || item->itemID == static_cast<UINT>(-1)) return;
  if (item->itemData == static_cast<ULONG_PTR>(LB_ERR) || !item->itemData) return;
  row_command_ = reinterpret_cast<CReader_ShortcutCommand*>(item->itemData);
  HDC dc = item->hDC;
  const RECT& row = item->rcItem;
  const CKL_WideString& name = row_command_->displayText;
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, static_cast<const char16_t*>(name), name.GetLength(), &extent);
  std::u16string shortcut;
  row_has_shortcut_ = row_command_->shortcut.has_value();
  if (row_has_shortcut_) {
    ACCEL accel{};
    accel.fVirt = row_command_->shortcut->flags;
    accel.key = row_command_->shortcut->key;
    accel.cmd = static_cast<WORD>(row_command_->commandId);
    shortcut = KitKeyboardManager::FormatShortcut(accel);
  }

  if (item->itemState & ODS_SELECTED)
    Reader_PaintListSelection(dc, row);
  else
    Reader_PaintListStrip(dc, row, kReaderShortcutStrip, kReaderListWhite);
  if (row_command_->imageIndex != -1)
    KitToolbarImages::Menu().Draw(dc, row_command_->imageIndex, {row.left + 3, row.top + 3});

  const int mode = ::SetBkMode(dc, TRANSPARENT);
  RECT text{row.left + 33, row.top, row.left + 35 + extent.cx, row.bottom};
  if (text.right > row.right) text.right = row.right;
  ::DrawTextW(dc, static_cast<const char16_t*>(name), name.GetLength(), &text,
              DT_SINGLELINE | DT_VCENTER);
  if (row_has_shortcut_) {
    RECT keys{row.left + 8, row.top, row.right - 8, row.bottom};
    const COLORREF previous = ::SetTextColor(dc, kReaderShortcutText);
    ::DrawTextW(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &keys,
                DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    ::SetTextColor(dc, previous);
  }
  ::SetBkMode(dc, mode);
  row_command_ = nullptr;
  row_has_shortcut_ = false;
}

HBRUSH CReader_ShortcutListBox::CtlColor(HDC, UINT) {
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

LRESULT CReader_ShortcutListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    Reader_PaintListStrip(reinterpret_cast<HDC>(wParam), client, kReaderShortcutStrip,
                          kReaderListWhite);
    return 1;
  }
  return FwListBox::WindowProc(message, wParam, lParam);
}
