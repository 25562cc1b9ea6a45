// The select-text tool's mouse, keyboard and context-menu input.
#include <algorithm>
#include <memory>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "tools/text/ireader_pagetext.h"
#include "tools/text/select/creader_textdragtarget.h"
#include "tools/text/select/creader_textselecttool.h"

namespace textselecttool_input {

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

struct MenuCommand {
  uint32_t id;
  const char16_t* name;
};
// The commands whose shortcuts complete the menu's labels.
constexpr MenuCommand kMenuCommands[] = {
    {CReader_TextSelectTool::kItemCopy, u"Copy"},
    {CReader_TextSelectTool::kItemSelectAll, u"SelectAll"},
    {CReader_TextSelectTool::kItemDeselectAll, u"DeselectAll"},
};

const char16_t* CommandNameOf(uint32_t id) {
  for (const MenuCommand& command : kMenuCommands) {
    if (command.id == id) return command.name;
  }
  return nullptr;
}

const char16_t* CommandNameOfCaption(const CKL_WideString& caption) {
  struct CaptionName {
    const char16_t* caption;
    const char16_t* name;
  };
  static constexpr CaptionName kCaptions[] = {
      {u"Cop&y To Clipboard", u"Copy"},
      {u"Se&lect All", u"SelectAll"},
      {u"D&eselect All", u"DeselectAll"},
  };
  for (const CaptionName& entry : kCaptions) {
    if (caption == CKL_WideStringView(entry.caption)) return entry.name;
  }
  return nullptr;
}

CKL_WideString CaptionOf(const CKL_WideString& label) {
  const int32_t tab = label.Find(u'\t');
  return tab < 0 ? label : label.Left(tab);
}

CKL_WideString LabelWithShortcut(CReader_SettingsStore* store, const CKL_WideString& label,
                                 const char16_t* command) {
  if (!store || !command) return label;
  uint8_t* raw = nullptr;
  uint32_t size = 0;
  if (!store->ReadBinary(u"Accelerator", command, &raw, &size)) return label;
  const std::unique_ptr<uint8_t[]> bytes(raw);
  // The hive is editable by hand: a record too short is no shortcut.
  if (size < 4) return label;
  const CKL_WideString shortcut =
      Reader_ShortcutText(bytes[0], static_cast<uint16_t>(bytes[2] | (bytes[3] << 8)));
  if (shortcut.IsEmpty()) return label;
  return CaptionOf(label) + u"\t" + shortcut;
}

CKL_WideString MenuString(HMENU menu, int position) {
  char16_t buffer[256] = {};
  const int length =
      GetMenuStringW(menu, static_cast<UINT>(position), reinterpret_cast<LPWSTR>(buffer),
                     static_cast<int>(std::size(buffer)), MF_BYPOSITION);
  return length > 0 ? CKL_WideString(buffer) : CKL_WideString();
}

void SetMenuString(HMENU menu, int position, const CKL_WideString& text) {
  std::u16string copy(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = reinterpret_cast<LPWSTR>(copy.data());
  SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
}

}  // namespace textselecttool_input

using namespace textselecttool_input;

CKL_WideString Reader_ShortcutText(uint8_t flags, uint16_t key) {
  CKL_WideString text;
  bool written = false;
  if (flags & 8) {
    text += u"Ctrl";
    written = true;
  }
  if (flags & 4) {
    text += written ? u"+Shift" : u"Shift";
    written = true;
  }
  if (flags & 16) {
    text += written ? u"+Alt" : u"Alt";
    written = true;
  }
  if (key) {
    if (written) text += u"+";
    const char16_t one[2] = {static_cast<char16_t>(key), 0};
    text += one;
  }
  return text;
}

CKL_WideString Reader_CompleteMenuLabel(CReader_SettingsStore* store, const CKL_WideString& label) {
  return LabelWithShortcut(store, label, CommandNameOfCaption(CaptionOf(label)));
}

CReader_TextDragTarget* Reader_GetTextDragTarget(IReader_App* app) {
  void* slot = app ? app->GetTransientWindow() : nullptr;
  return slot ? dynamic_cast<CReader_TextDragTarget*>(static_cast<IReader_SelectionPopup*>(slot))
              : nullptr;
}

void CReader_TextSelectTool::OnLButtonDown(CReader_PageView* pv, int32_t x, int32_t y,
                                           int32_t no_caret) {
  if (!pv) return;
  button_down_ = true;
  drag_start_ = drag_point_ = POINT{x, y};
  const int32_t page_index = pv->GetPageIndex();
  if (page_index < 0) return;
  CReader_TextSelectPage* record = Record(page_index);
  const Hit hit = HitTest(pv, x, y, record);
  HWND window = pv->GetWindowHandle();
  if (hit.on_selection) {
    mode_ = kPressedOnSelection;
    SetCursorKind(kOverSelection);
    if (window) SetCapture(window);
    return;
  }
  if (rect_made_) {
    EndDocumentTool();
    caret_ = CReader_TextCaretPos();
  }
  rect_made_ = false;
  text_drag_ = false;
  const bool alt = KeyDown(VK_MENU);
  if (hit.char_index < 0 || alt) {
    EndDocumentTool();
    if (HasSelection()) DeselectAll();
    current_view_ = pv;
    HideCaret();
    if (hit.char_index >= 0) {
      anchor_ = hit.caret;
      anchor_page_ = page_index;
    }
    caret_ = CReader_TextCaretPos();
    mode_ = kDragRect;
    SetCursorKind(kRect);
  } else {
    mode_ = kSelectingText;
    SetCursorKind(kBeam);
    current_view_ = pv;
    if (anchor_.char_index == -1) {
      caret_ = hit.caret;
      anchor_ = caret_;
      anchor_page_ = page_index;
      if (!no_caret) ShowCaret();
    } else if (KeyDown(VK_SHIFT)) {
      CReader_TextCaretPos leading;
      if (record->text->GetCaretAtChar(hit.char_index, leading, true)) caret_ = leading;
      if (SelectBetweenAnchorAndCaret(page_index)) RepaintChanges();
    } else {
      EndDocumentTool();
      if (HasSelection()) DeselectAll();
      caret_ = hit.caret;
      anchor_ = hit.caret;
      anchor_page_ = page_index;
      if (!no_caret) ShowCaret();
    }
  }
  if (window) SetCapture(window);
}

void CReader_TextSelectTool::OnMouseMove(CReader_PageView* pv, int32_t x, int32_t y) {
  if (!pv) return;
  const int32_t page_index = pv->GetPageIndex();
  if (page_index < 0) return;
  CReader_TextSelectPage* record = Record(page_index);
  const Hit hit = HitTest(pv, x, y, record);
  switch (mode_) {
    case kIdle:
      if (hit.on_selection)
        SetCursorKind(kOverSelection);
      else if (hit.char_index < 0)
        SetCursorKind(kArrow);
      else
        SetCursorKind(KeyDown(VK_MENU) ? kRect : kBeam);
      return;
    case kPressedOnSelection: {
      CReader_TextDragTarget* target = Reader_GetTextDragTarget(Reader_GetApp());
      // Text leaves the program only where the document lets it be copied.
      if (!hit.on_selection && target && target->CanAcceptText() && HasCopyPermission()) {
        SetCursorKind(kDragText);
        text_drag_ = true;
      } else {
        SetCursorKind(kOverSelection);
      }
      return;
    }
    case kDragRect:
      AutoScrollRect(pv);
      if (frame_drawn_) DrawDragFrame(pv);
      drag_point_ = POINT{x, y};
      rect_made_ = true;
      SelectDragRect(pv);
      DrawDragFrame(pv);
      return;
    case kSelectingText:
      break;
    default:
      return;
  }
  CReader_TextCaretPos candidate;
  bool found = false;
  if (hit.char_index >= 0) {
    candidate = hit.caret;
    found = true;
  } else if (record) {
    CKL_FloatRect visible;
    pv->GetVisiblePageRect(&visible);
    found = record->text->GetCaretAtRectEdge(visible, y < drag_start_.y, candidate);
  }
  if (found) {
    current_view_ = pv;
    caret_ = candidate;
    if (SelectBetweenAnchorAndCaret(page_index)) RepaintChanges();
  }
  HWND window = pv->GetWindowHandle();
  RECT client{};
  if (!window || !GetClientRect(window, &client)) return;
  const int32_t dx = x < client.left ? -kAutoScrollStep : x >= client.right ? kAutoScrollStep : 0;
  const int32_t dy = y < client.top ? -kAutoScrollStep : y >= client.bottom ? kAutoScrollStep : 0;
  if (dx || dy) {
    if (CReader_DocView* view = DocView()) {
      POINT moved{};
      view->ScrollBy(moved, dx, dy);
    }
  }
}

void CReader_TextSelectTool::OnLButtonUp(CReader_PageView* pv, int32_t x, int32_t y) {
  if (!pv) return;
  if (HasSelection()) MakeTextToolCurrent();
  const int32_t page_index = pv->GetPageIndex();
  CReader_TextSelectPage* record = page_index >= 0 ? Record(page_index) : nullptr;
  if (mode_ == kPressedOnSelection) {
    if (HitTest(pv, x, y, record).on_selection) {
      // A click on the selection clears it.
      EndDocumentTool();
      if (HasSelection()) DeselectAll();
    } else if (text_drag_) {
      text_drag_ = false;
      CReader_TextDragTarget* target = Reader_GetTextDragTarget(Reader_GetApp());
      if (target && target->CanAcceptText() && HasCopyPermission())
        target->AcceptText(GetSelectedText());
    }
  }
  SetCursorKind(HitTest(pv, x, y, record).on_selection ? kOverSelection : kBeam);
  if (mode_ == kDragRect && frame_drawn_) DrawDragFrame(pv);
  MirrorSelection();
  mode_ = kIdle;
  if (GetCapture()) ReleaseCapture();
  button_down_ = false;
}

void CReader_TextSelectTool::OnLButtonDblClk(CReader_PageView* pv, int32_t x, int32_t y) {
  if (!pv || mode_ == kDragRect) return;
  current_view_ = pv;
  const int32_t page_index = pv->GetPageIndex();
  CReader_TextSelectPage* record = Record(page_index);
  if (!record) return;
  const Hit hit = HitTest(pv, x, y, record);
  int32_t start = 0, end = 0;
  if (hit.char_index < 0 || !record->text->GetWordBreak(hit.char_index, start, end)) return;
  record->selection->SetRange(start, end);
  HoldPage(page_index);
  selected_pages_.assign(1, page_index);
  // The word's edges become anchor and caret, so that Shift and an arrow
  // key grow the word.
  CReader_TextCaretPos first, last;
  if (record->text->GetCaretAtChar(start, first, true) &&
      record->text->GetCaretAtChar(end, last, false)) {
    anchor_ = first;
    anchor_page_ = page_index;
    caret_ = last;
  }
  RepaintChanges();
  MakeTextToolCurrent();
}

void CReader_TextSelectTool::OnRButtonUp(CReader_PageView* pv, int32_t x, int32_t y) {
  if (!pv) return;
  current_view_ = pv;
  const int32_t page_index = pv->GetPageIndex();
  if (page_index < 0) return;
  CReader_TextSelectPage* record = Record(page_index);
  if (HitTest(pv, x, y, record).on_selection)
    RunContextMenu(pv, x, y);
  else
    DeselectAll();
}

void CReader_TextSelectTool::RunContextMenu(CReader_PageView* pv, int32_t x, int32_t y) {
  CReader_App* app = Reader_GetApp();
  HMENU loaded = pack_ ? pack_->LoadMenu(kMenu) : nullptr;
  HMENU popup = loaded ? GetSubMenu(loaded, 0) : nullptr;
  if (!popup) {
    if (loaded) DestroyMenu(loaded);
    return;
  }
  if (app) app->TranslateMenu(pack_, loaded, kMenu);
  CReader_SettingsStore* store = app ? app->GetSettingsStore() : nullptr;
  const int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(popup, i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;
    const CKL_WideString label = MenuString(popup, i);
    const CKL_WideString completed = LabelWithShortcut(store, label, CommandNameOf(id));
    if (completed != label) SetMenuString(popup, i, completed);
  }
  if (!HasCopyPermission()) EnableMenuItem(popup, kItemCopy, MF_BYCOMMAND | MF_GRAYED);
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  auto menu = std::make_unique<CReader_Menu>();
  menu->LoadFromMenu(popup);
  DestroyMenu(loaded);
  if (ui) ui->FireNamedCallback(menu.get(), CKL_ByteString("Select"));
  POINT screen{x, y};
  if (HWND window = pv->GetWindowHandle()) ClientToScreen(window, &screen);
  CReader_MenuItem* chosen = menu->TrackPopup(nullptr, screen.x, screen.y);
  if (!chosen || chosen->IsSeparator()) return;
  const int32_t id = chosen->GetCommandId();
  if (id == static_cast<int32_t>(kItemCopy)) {
    const CKL_WideString text = GetSelectedText();
    if (!text.IsEmpty() && HasCopyPermission()) CopyText(text);
  } else if (id == static_cast<int32_t>(kItemSelectAll)) {
    SelectAll();
  } else if (id == static_cast<int32_t>(kItemDeselectAll)) {
    DeselectAll();
  } else if (chosen->HasComputeEnabledProc() && !chosen->ComputeEnabled()) {
    return;
  } else if (chosen->HasExecuteProc()) {
    chosen->Execute();
  } else if (HWND frame = app ? app->GetFrameWindowHandle() : nullptr) {
    SendMessageW(frame, WM_COMMAND, static_cast<WPARAM>(id), 0);
  }
}

bool CReader_TextSelectTool::MoveCaretForKey(uint32_t key, bool ctrl, CReader_TextCaretPos& out,
                                             int32_t& page) {
  CReader_PageView* pv = CurrentView();
  const int32_t page_index = pv ? pv->GetPageIndex() : -1;
  CReader_TextSelectPage* record = Record(page_index);
  if (!record) return false;
  const IReader_PageText& text = *record->text;
  bool moved = false;
  const bool backward = key == VK_LEFT || key == VK_UP;
  switch (key) {
    case VK_LEFT:
      moved = ctrl ? text.MoveCaretWordPrev(caret_, out) : text.MoveCaretPrev(caret_, out);
      break;
    case VK_RIGHT:
      moved = ctrl ? text.MoveCaretWordNext(caret_, out) : text.MoveCaretNext(caret_, out);
      break;
    case VK_UP:
      moved = text.MoveCaretLineUp(caret_, out);
      break;
    case VK_DOWN:
      moved = text.MoveCaretLineDown(caret_, out);
      break;
    default:
      return false;
  }
  if (moved) {
    page = page_index;
    return true;
  }
  const int32_t count = document_ ? document_->GetPageCount() : 0;
  for (int32_t other = backward ? page_index - 1 : page_index + 1; other >= 0 && other < count;
       other += backward ? -1 : 1) {
    CReader_TextSelectPage* next = Record(other);
    if (!next) continue;
    const bool found = backward ? next->text->GetLastCaret(out) : next->text->GetFirstCaret(out);
    if (found && out.char_index >= 0) {
      page = other;
      return true;
    }
  }
  return false;
}

bool CReader_TextSelectTool::OnKeyDown(uint32_t key, intptr_t, int32_t show_caret) {
  if (button_down_) return true;
  CReader_PageView* pv = CurrentView();
  if (!pv || caret_.char_index < 0) return false;
  if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN) return false;
  const bool ctrl = KeyDown(VK_CONTROL);
  const bool shift = KeyDown(VK_SHIFT);
  CReader_TextCaretPos moved;
  int32_t page = -1;
  if (!MoveCaretForKey(key, ctrl, moved, page)) return true;
  CReader_PageView* target = PageViewOf(page);
  if (!target) target = page == pv->GetPageIndex() ? pv : nullptr;
  CReader_DocView* view = DocView();
  if (target && view) {
    int32_t old_x = 0, old_y = 0, new_x = 0, new_y = 0;
    pv->PageToDevice((caret_.box.left + caret_.box.right) / 2,
                     (caret_.box.bottom + caret_.box.top) / 2, &old_x, &old_y);
    target->PageToDevice((moved.box.left + moved.box.right) / 2,
                         (moved.box.bottom + moved.box.top) / 2, &new_x, &new_y);
    CReader_PageView* shown = view->GetCurrentPageView();
    HWND window = shown ? shown->GetWindowHandle() : target->GetWindowHandle();
    RECT client{};
    if (window && GetClientRect(window, &client) &&
        (new_x < client.left || new_x >= client.right || new_y < client.top ||
         new_y >= client.bottom)) {
      POINT scrolled{};
      view->ScrollBy(scrolled, new_x - old_x, new_y - old_y);
    }
  }
  if (target) current_view_ = target;
  caret_ = moved;
  HideCaret();
  if (shift) {
    if (SelectBetweenAnchorAndCaret(page)) RepaintChanges();
    MirrorSelection();
    MakeTextToolCurrent();
  } else {
    anchor_ = caret_;
    anchor_page_ = page;
    EndDocumentTool();
    if (HasSelection()) DeselectAll();
    if (show_caret) ShowCaret();
  }
  return true;
}

void CReader_TextSelectTool::DrawDragFrame(CReader_PageView* pv) {
  HWND window = pv ? pv->GetWindowHandle() : nullptr;
  if (!window) return;
  HDC dc = GetDC(window);
  if (!dc) return;
  const int old_mix = SetROP2(dc, R2_NOT);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, std::min(drag_start_.x, drag_point_.x), std::min(drag_start_.y, drag_point_.y),
            std::max(drag_start_.x, drag_point_.x) + 1, std::max(drag_start_.y, drag_point_.y) + 1);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  SetROP2(dc, old_mix);
  ReleaseDC(window, dc);
  frame_drawn_ = !frame_drawn_;
}

void CReader_TextSelectTool::AutoScrollRect(CReader_PageView* pv) {
  HWND window = pv ? pv->GetWindowHandle() : nullptr;
  CReader_DocView* view = DocView();
  if (!window || !view) return;
  // One step per mouse move, as while selecting text: a loop here would run
  // the view to the document's end, painting every step, before the move
  // returns.
  if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return;
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return;
  ScreenToClient(window, &cursor);
  RECT client{};
  GetClientRect(window, &client);
  const int32_t dx = cursor.x < client.left     ? -kAutoScrollStep
                     : cursor.x >= client.right ? kAutoScrollStep
                                                : 0;
  const int32_t dy = cursor.y < client.top       ? -kAutoScrollStep
                     : cursor.y >= client.bottom ? kAutoScrollStep
                                                 : 0;
  if (!dx && !dy) return;
  // The frame goes before the page moves under it; the caller draws the
  // moved one.
  if (frame_drawn_) DrawDragFrame(pv);
  POINT moved{};
  view->ScrollBy(moved, dx, dy);
  drag_start_.x -= moved.x;
  drag_start_.y -= moved.y;
}

void CReader_TextSelectTool::SelectDragRect(CReader_PageView* pv) {
  CReader_PageView* current = CurrentView();
  if (!current) return;
  CReader_DocView* view = DocView();
  CReader_PageView* under = view ? view->GetPageViewAtPoint(drag_point_.x, drag_point_.y) : pv;
  if (drag_start_.x == drag_point_.x && drag_start_.y == drag_point_.y &&
      (!under || under == current)) {
    if (HasSelection()) {
      EndDocumentTool();
      if (HasSelection()) DeselectAll();
    }
    return;
  }
  const int32_t page_index = current->GetPageIndex();
  CReader_TextSelectPage* record = Record(page_index);
  if (!record) return;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  current->DeviceToPage(drag_start_.x, drag_start_.y, &x1, &y1);
  current->DeviceToPage(drag_point_.x, drag_point_.y, &x2, &y2);
  bool others = false;
  for (int32_t other : selected_pages_) {
    if (other == page_index) continue;
    auto it = pages_.find(other);
    if (it != pages_.end()) it->second.selection->ClearSelection();
    others = true;
  }
  if (others) RepaintChanges();
  record->selection->SelectRect(
      CKL_FloatRect(std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)));
  HoldPage(page_index);
  selected_pages_.assign(1, page_index);
  RepaintChanges();
  CReader_TextCaretPos first;
  if (record->selection->GetFirstCaret(first)) caret_ = first;
}
