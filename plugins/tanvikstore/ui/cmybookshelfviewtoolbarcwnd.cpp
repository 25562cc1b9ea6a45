#include "plugins/tanvikstore/ui/cmybookshelfviewtoolbarcwnd.h"

#include "platform/gdi/gdi_dc.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/cmybookshelf_view.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace cmybookshelfviewtoolbarcwnd {

bool g_editing = false;
CMyBookShelfViewToolBarCwnd* g_edit_toolbar = nullptr;

struct ButtonRow {
  const char16_t* caption;
  const char16_t* tooltip;
  int normal, hover, selected;
  bool shown;
};

using Toolbar = CMyBookShelfViewToolBarCwnd;
constexpr ButtonRow kRows[Toolbar::kButtonCount] = {
    {nullptr, store_text::kEdit, 1030, 1103, 0, true},
    {nullptr, store_text::kDelete, 1031, 1104, 0, false},
    {nullptr, store_text::kSelectAll, 1141, 1140, 1140, false},
    {nullptr, store_text::kLeaveEdit, 1143, 1142, 0, false},
    {store_text::kDefaultOrder, store_text::kSort, 1127, 1128, 1128, true},
    {store_text::kReadingProgress, store_text::kSort, 1127, 1128, 1128, true},
    {store_text::kRecentlyRead, store_text::kSort, 1127, 1128, 1128, true},
    {store_text::kTimeAdded, store_text::kSort, 1127, 1128, 1128, true},
    {nullptr, store_text::kIconDisplay, 1033, 1105, 1050, true},
    {nullptr, store_text::kListDisplay, 1034, 1106, 1049, true},
};

CStorePicture* Png(int number) { return number ? Store_LoadPngResource(u"PNG", number) : nullptr; }

}  // namespace cmybookshelfviewtoolbarcwnd

CMyBookShelfViewToolBarCwnd::CMyBookShelfViewToolBarCwnd() {
  using cmybookshelfviewtoolbarcwnd::kRows;
  using cmybookshelfviewtoolbarcwnd::Png;
  const Button order[kSlotCount] = {kSelectAll, kDefaultOrder, kRecentlyRead, kReadingProgress,
                                    kTimeAdded, kIconDisplay,  kListDisplay};
  for (int i = 0; i < kSlotCount; ++i) {
    const auto& row = kRows[order[i]];
    slots_[static_cast<size_t>(i)] = {order[i], Png(row.normal), Png(row.hover), Png(row.selected)};
  }
}

CMyBookShelfViewToolBarCwnd::~CMyBookShelfViewToolBarCwnd() {
  if (cmybookshelfviewtoolbarcwnd::g_edit_toolbar == this)
    cmybookshelfviewtoolbarcwnd::g_edit_toolbar = nullptr;
  if (m_hWnd) DestroyWindow();
}

bool CMyBookShelfViewToolBarCwnd::IsEditing() { return cmybookshelfviewtoolbarcwnd::g_editing; }

CMyBookShelfViewToolBarCwnd* CMyBookShelfViewToolBarCwnd::EditModeToolbar() {
  return cmybookshelfviewtoolbarcwnd::g_edit_toolbar;
}

void CMyBookShelfViewToolBarCwnd::ResetEditState() {
  cmybookshelfviewtoolbarcwnd::g_editing = false;
  cmybookshelfviewtoolbarcwnd::g_edit_toolbar = nullptr;
}

int CMyBookShelfViewToolBarCwnd::OnCreate(CREATESTRUCTW* cs) {
  using cmybookshelfviewtoolbarcwnd::kRows;
  using cmybookshelfviewtoolbarcwnd::Png;
  if (CStoreWnd::OnCreate(cs) == -1) return -1;
  CStorePicture* background = Png(1102);
  const RECT none{0, 0, 0, 0};
  for (int i = 0; i < kButtonCount; ++i) {
    const auto& row = kRows[i];
    CTouchButton& button = buttons_[static_cast<size_t>(i)];
    button.SetImages(Png(row.normal), Png(row.hover));
    button.SetImage(background, CTouchButton::kBackground);
    button.SetToolTipText(row.tooltip);
    if (row.caption) {
      button.SetTextFont(12, false);
      button.SetTextColors(RGB(61, 61, 61), RGB(61, 61, 61));
    }
    button.Create(row.caption ? row.caption : u"", WS_CHILD | (row.shown ? WS_VISIBLE : 0), none,
                  this, kIds[i]);
  }
  created_ = true;
  switch (CLocalBookShelf::Instance()->GetSortMode()) {
    case 1:
      Select(kSlotProgress, true);
      break;
    case 3:
      Select(kSlotRecent, true);
      break;
    case 5:
      Select(kSlotAdded, true);
      break;
    case 6:
      Select(kSlotDefault, true);
      break;
    default:
      break;
  }
  Layout();
  return 0;
}

void CMyBookShelfViewToolBarCwnd::OnDestroy() {
  if (cmybookshelfviewtoolbarcwnd::g_edit_toolbar == this)
    cmybookshelfviewtoolbarcwnd::g_edit_toolbar = nullptr;
  CStoreWnd::OnDestroy();
}

void CMyBookShelfViewToolBarCwnd::Select(int slot, bool selected) {
  SlotPictures& pictures = slots_[static_cast<size_t>(slot)];
  CTouchButton& button = buttons_[pictures.button];
  selected_[static_cast<size_t>(slot)] = selected;
  if (selected) {
    button.SetImages(pictures.selected, pictures.selected);
  } else {
    button.SetImages(pictures.normal, pictures.hover);
    if (button.m_hWnd) button.EnableWindow(TRUE);
  }
  if (button.m_hWnd) button.Invalidate(FALSE);
}

void CMyBookShelfViewToolBarCwnd::Notify(WPARAM code, LPARAM value) {
  if (owner_ && owner_->m_hWnd) SendMessageW(owner_->m_hWnd, kStoreShelfMessage, code, value);
}

void CMyBookShelfViewToolBarCwnd::ShowEditButtons(bool editing) {
  buttons_[kEdit].ShowWindow(editing ? SW_HIDE : SW_SHOW);
  buttons_[kDelete].ShowWindow(editing ? SW_SHOW : SW_HIDE);
  buttons_[kSelectAll].ShowWindow(editing ? SW_SHOW : SW_HIDE);
  buttons_[kLeaveEdit].ShowWindow(editing ? SW_SHOW : SW_HIDE);
  for (int i = kDefaultOrder; i <= kListDisplay; ++i)
    buttons_[static_cast<size_t>(i)].EnableWindow(editing ? FALSE : TRUE);
}

void CMyBookShelfViewToolBarCwnd::SelectSort(int slot) {
  for (int s = kSlotDefault; s <= kSlotAdded; ++s) Select(s, s == slot);
}

void CMyBookShelfViewToolBarCwnd::SyncDisplayForm() {
  const bool list = CLocalBookShelf::Instance()->GetViewType() == 1;
  Select(kSlotIcon, !list);
  Select(kSlotList, list);
  Notify(list ? kCodeListDisplay : kCodeIconDisplay, 0);
}

void CMyBookShelfViewToolBarCwnd::LeaveEditMode() {
  if (editing_) {
    editing_ = false;
    cmybookshelfviewtoolbarcwnd::g_editing = false;
    select_all_ = false;
    ShowEditButtons(false);
    Select(kSlotSelectAll, false);
    Invalidate(FALSE);
  }
  Notify(kCodeEdit, editing_ ? 1 : 0);
}

BOOL CMyBookShelfViewToolBarCwnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != 0) return CStoreWnd::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case 4014:
      SelectSort(kSlotDefault);
      Notify(kCodeDefaultOrder, 0);
      return TRUE;
    // The two codes cross: the content view maps 4017 to reading progress.
    case 4015:
      SelectSort(kSlotProgress);
      Notify(kCodeReadingProgress, 0);
      return TRUE;
    case 4017:
      SelectSort(kSlotRecent);
      Notify(kCodeRecentlyRead, 0);
      return TRUE;
    case 4016:
      SelectSort(kSlotAdded);
      Notify(kCodeTimeAdded, 0);
      return TRUE;
    case 4012:
      Select(kSlotIcon, true);
      Select(kSlotList, false);
      CLocalBookShelf::Instance()->SetViewType(0);
      Notify(kCodeIconDisplay, 0);
      return TRUE;
    case 4013:
      Select(kSlotList, true);
      Select(kSlotIcon, false);
      CLocalBookShelf::Instance()->SetViewType(1);
      Notify(kCodeListDisplay, 0);
      return TRUE;
    case 4008:
      if (!cmybookshelfviewtoolbarcwnd::g_edit_toolbar)
        cmybookshelfviewtoolbarcwnd::g_edit_toolbar = this;
      if (!editing_) {
        editing_ = true;
        cmybookshelfviewtoolbarcwnd::g_editing = true;
        ShowEditButtons(true);
        Select(kSlotSelectAll, false);
        Invalidate(FALSE);
      }
      Notify(kCodeEdit, editing_ ? 1 : 0);
      return TRUE;
    case 4011:
      LeaveEditMode();
      return TRUE;
    case 4010:
      select_all_ = !select_all_;
      Select(kSlotSelectAll, select_all_);
      Notify(kCodeSelectAll, select_all_ ? 1 : 0);
      return TRUE;
    case 4009:
      if (owner_ && owner_->DeleteSelected() && select_all_) {
        select_all_ = false;
        Select(kSlotSelectAll, false);
      }
      return TRUE;
    default:
      return CStoreWnd::OnCommand(wParam, lParam);
  }
}

BOOL CMyBookShelfViewToolBarCwnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                            LRESULT* result) {
  if (message != kStoreToolbarMessage) return CStoreWnd::OnMessage(message, wParam, lParam, result);
  *result = 0;
  if (wParam == kCodeLeftEdit) {
    editing_ = false;
    cmybookshelfviewtoolbarcwnd::g_editing = false;
    ShowEditButtons(false);
    Invalidate(FALSE);
  }
  return TRUE;
}

void CMyBookShelfViewToolBarCwnd::OnSize(UINT type, int cx, int cy) {
  CStoreWnd::OnSize(type, cx, cy);
  Layout();
}

void CMyBookShelfViewToolBarCwnd::Layout() {
  if (!created_) return;
  for (const CTouchButton& button : buttons_)
    if (!button.m_hWnd) return;
  CStorePicture* reference = Store_LoadPngResource(u"PNG", 1030);
  CStorePicture* sort = Store_LoadPngResource(u"PNG", 1127);
  if (!reference || !sort) return;
  const int w = reference->Width(), h = reference->Height(), s = sort->Width();
  RECT client{};
  GetClientRect(&client);
  int x = client.right - 50 - w;
  buttons_[kListDisplay].MoveWindow(x, 5, w, h);
  x -= w;
  buttons_[kIconDisplay].MoveWindow(x, 5, w, h);
  x -= 10;
  for (Button button : {kTimeAdded, kRecentlyRead, kReadingProgress, kDefaultOrder}) {
    x -= s;
    buttons_[button].MoveWindow(x, 5, s, h);
    x -= 5;
  }
  buttons_[kEdit].MoveWindow(15, 5, h, h);
  buttons_[kLeaveEdit].MoveWindow(15, 5, h, h);
  buttons_[kSelectAll].MoveWindow(55, 5, h, h);
  buttons_[kDelete].MoveWindow(95, 5, h, h);
}

void CMyBookShelfViewToolBarCwnd::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  CStoreBuffer buffer(dc, client.right, client.bottom);
  if (CStorePicture* background = Store_LoadPngResource(u"PNG", 1102))
    background->Tile(buffer.Dc(), client, POINT{0, 0});
  Store_PaintTouchButtons(m_hWnd, dc, buffer.Dc());
  buffer.CopyTo(dc);
  EndPaint(m_hWnd, &ps);
}
