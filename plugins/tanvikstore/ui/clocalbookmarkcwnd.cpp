#include "plugins/tanvikstore/ui/clocalbookmarkcwnd.h"

#include "base/ckl_widestring.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/clocalwholeebookcwnd.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace {

constexpr int kIcon = 1043;
constexpr int kBadge = 1099;
constexpr UINT kLabelId = 7000;
constexpr UINT kEditId = 8000;
constexpr UINT kLabelStyle = 0x50000301;
constexpr UINT kLabelFormat = 0x8804;  // DT_END_ELLIPSIS | DT_NOPREFIX | DT_VCENTER
constexpr COLORREF kLabelText = 0x434343;
constexpr COLORREF kSelected = RGB(0xEE, 0xEE, 0xEE);

CStorePicture* Png(int number) { return Store_LoadPngResource(u"PNG", number); }

std::u16string Trim(const std::u16string& text) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  size_t first = 0;
  while (first < text.size() && blank(text[first])) ++first;
  size_t last = text.size();
  while (last > first && blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

int CLocalBookMarkCWnd::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreWnd::OnCreate(cs) == -1) return -1;
  Png(kIcon);
  Png(kBadge);
  label_.Create(u"", kLabelStyle, RECT{10, 10, 150, 30}, this, kLabelId);
  label_.SetText(name_, kLabelFormat);
  label_.SetBackground(RGB(255, 255, 255), true);
  label_.SetTextColor(kLabelText);
  label_.SetOwner(m_hWnd, kLabelId);
  label_.SetDefaultFont();
  rename_.CreateEx(WS_EX_CLIENTEDGE, u"EDIT", u"", WS_CHILD | ES_AUTOHSCROLL, RECT{40, 8, 140, 32},
                   m_hWnd, kEditId);
  rename_.SetOwner(this);
  if (tooltip_.Create(this)) {
    tooltip_.Activate(TRUE);
    tooltip_.AddTool(&label_, u"");
  }
  return 0;
}

BOOL CLocalBookMarkCWnd::PreTranslateMessage(MSG* msg) {
  if (tooltip_.m_hWnd) tooltip_.RelayEvent(msg);
  return CStoreWnd::PreTranslateMessage(msg);
}

void CLocalBookMarkCWnd::OnSize(UINT type, int cx, int cy) {
  CStoreWnd::OnSize(type, cx, cy);
  if (label_.m_hWnd) label_.MoveWindow(40, 8, cx - 90, 24);
  if (rename_.m_hWnd) rename_.MoveWindow(40, 8, cx - 90, 24);
}

void CLocalBookMarkCWnd::SetCategory(const std::u16string& name, int count) {
  name_ = name;
  count_ = count;
  if (label_.m_hWnd) label_.SetText(name_, kLabelFormat);
  if (tooltip_.m_hWnd) tooltip_.UpdateTipText(name_.c_str(), &label_);
  if (m_hWnd) Invalidate(TRUE);
}

void CLocalBookMarkCWnd::SetBookCount(int count) {
  count_ = count;
  if (!m_hWnd) return;
  Invalidate(TRUE);
  UpdateWindow();
}

void CLocalBookMarkCWnd::SetSelected(bool selected) {
  background_ = selected ? kSelected : RGB(255, 255, 255);
  if (label_.m_hWnd) {
    label_.SetBackground(background_, true);
    label_.Invalidate(TRUE);
  }
  if (m_hWnd) Invalidate(TRUE);
}

void CLocalBookMarkCWnd::OnPaint() {
  PAINTSTRUCT ps{};
  BeginPaint(m_hWnd, &ps);
  EndPaint(m_hWnd, &ps);
}

BOOL CLocalBookMarkCWnd::OnEraseBkgnd(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  CStoreBuffer buffer(dc, client.right, client.bottom);
  HDC memory = buffer.Dc();
  Store_FillSolid(memory, client, background_);
  if (CStorePicture* icon = Png(kIcon))
    icon->Draw(memory, 20, (client.bottom - icon->Height()) / 2);
  if (CStorePicture* badge = Png(kBadge)) {
    const int x = client.right - badge->Width() - 20;
    const int y = (client.bottom - badge->Height()) / 2;
    badge->Draw(memory, x, y);
    Store_DrawBadgeCount(memory, count_, POINT{x + 13, y + 9}, RGB(255, 255, 255));
  }
  Store_PaintTouchButtons(m_hWnd, dc, memory);
  buffer.CopyTo(dc);
  return TRUE;
}

void CLocalBookMarkCWnd::OnMouseMove(UINT flags, POINT point) {
  if (HCURSOR cursor = Store_GetItemCursor()) SetCursor(cursor);
  CStoreWnd::OnMouseMove(flags, point);
}

void CLocalBookMarkCWnd::OnLButtonDown(UINT, POINT) {
  if (!owner_window_) return;
  const CKL_WideString name(name_.c_str());
  SendMessageW(owner_window_, kStoreCategoryListMessage, kCodeShelfAll,
               reinterpret_cast<LPARAM>(&name));
}

void CLocalBookMarkCWnd::OnLButtonDblClk(UINT, POINT) {
  if (!rename_locked_) StartRename(true);
}

void CLocalBookMarkCWnd::OnContextMenu(FwWnd*, POINT screen) {
  if (name_ == store_text::kUnfiled) return;
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kCommandDelete, store_text::kMenuDeleteCategory);
  AppendMenuW(menu, MF_STRING, kCommandRename, store_text::kMenuRename);
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
  DestroyMenu(menu);
}

BOOL CLocalBookMarkCWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kCommandRename:
      if (!rename_locked_) StartRename(true);
      return TRUE;
    case kCommandDelete: {
      const auto& categories = CLocalBookShelf::Instance()->GetCategories();
      const auto found = categories.find(name_);
      if (found != categories.end() && !found->second.empty()) {
        std::u16string question;
        Store_FormatWide(question, store_text::kConfirmDeleteCategory, name_.c_str());
        if (CMessageBoxDlg::RunFromAnyThread(m_hWnd, question, 1) != 1) return TRUE;
      }
      if (owner_) owner_->RequestDelete(name_);
      return TRUE;
    }
    default:
      return CStoreWnd::OnCommand(wParam, lParam);
  }
}

BOOL CLocalBookMarkCWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != kStoreRenameAccepted) return CStoreWnd::OnMessage(message, wParam, lParam, result);
  if (wParam == kCodeRenameAccepted) {
    name_ = Trim(EditText());
    label_.SetText(name_, kLabelFormat);
    rename_.ShowWindow(SW_HIDE);
    label_.ShowWindow(SW_SHOW);
    if (tooltip_.m_hWnd) tooltip_.UpdateTipText(name_.c_str(), &label_);
  }
  *result = 0;
  return TRUE;
}

std::u16string CLocalBookMarkCWnd::EditText() const {
  if (!rename_.m_hWnd) return {};
  const int length = GetWindowTextLengthW(rename_.m_hWnd);
  std::u16string text(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
  const int got = GetWindowTextW(rename_.m_hWnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

void CLocalBookMarkCWnd::StartRename(bool save_old) {
  if (!rename_.m_hWnd) return;
  if (save_old) name_before_rename_ = name_;
  rename_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(Store_GetFont(20, false, false)), 0);
  rename_.SetWindowText(name_.c_str());
  label_.ShowWindow(SW_HIDE);
  rename_.ShowWindow(SW_SHOW);
  rename_.SetFocus();
  rename_.SetCapture();
}

void CLocalBookMarkCWnd::BeginRename() { StartRename(false); }

int CLocalBookMarkCWnd::EndRename() {
  if (!owner_) return 0;
  return owner_->FinishEdit(Trim(EditText()), name_before_rename_);
}
