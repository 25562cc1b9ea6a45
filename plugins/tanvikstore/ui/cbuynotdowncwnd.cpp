#include "plugins/tanvikstore/ui/cbuynotdowncwnd.h"

#include <unistd.h>

#include <fstream>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_message.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace cbuynotdowncwnd {

constexpr char16_t kDownloadCaption[] = u"下载到书架";
constexpr char16_t kDoneCaption[] = u"已下载";
constexpr char16_t kPaused[] = u"暂停";
constexpr int kCoverWidth = 122;
constexpr int kCoverHeight = 150;
constexpr int kButtonTop = 160;

CStorePicture* Png(int number) { return Store_LoadPngResource(u"PNG", number); }

int StripHeight() {
  CStorePicture* strip = Png(1090);
  return strip ? strip->Height() : 0;
}

void DrawCentred(HDC dc, const std::u16string& text, RECT box, int height) {
  HFONT font =
      CreateFontW(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"微软雅黑");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
            DT_CENTER | DT_WORD_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
  SelectObject(dc, old);
  DeleteObject(font);
}

}  // namespace cbuynotdowncwnd

CBuyNotDownCWnd::CBuyNotDownCWnd()
    : face_(cbuynotdowncwnd::Png(1091)), overlay_(cbuynotdowncwnd::Png(1097)) {}

CBuyNotDownCWnd::~CBuyNotDownCWnd() {
  if (button_.m_hWnd) button_.DestroyWindow();
  if (tooltip_.m_hWnd) tooltip_.DestroyWindow();
}

bool CBuyNotDownCWnd::Exists(const char16_t* suffix) const {
  return Store_PathExists(book_.base_path + suffix);
}

void CBuyNotDownCWnd::Repaint() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CBuyNotDownCWnd::SetFace(int number, bool enabled) {
  face_ = cbuynotdowncwnd::Png(number);
  button_.SetImage(face_, CTouchButton::kNormal);
  if (button_.m_hWnd) button_.EnableWindow(enabled ? TRUE : FALSE);
}

void CBuyNotDownCWnd::PercentText() {
  std::u16string number;
  Store_FormatWide(number, u"%d", percent_);
  Store_FormatWide(progress_text_, u"%s", number.c_str());
  progress_text_ += u"%";
}

void CBuyNotDownCWnd::SetBook(const CBuyBookInfo& book) {
  percent_ = 0;
  book_ = book;
  if (Store_PathExists(book_.cut_cover_path)) cover_ = Store_LoadImageFile(book_.cut_cover_path);
  progress_shown_ = running_ = overlay_shown_ = false;
  RefreshFromFiles();
  ShowSavedProgress();
  if (tooltip_.m_hWnd) tooltip_.UpdateTipText(book_.book_name.c_str(), this);
}

void CBuyNotDownCWnd::DoneLook(const char16_t* caption) {
  progress_shown_ = overlay_shown_ = false;
  if (caption && button_.m_hWnd) button_.SetWindowText(caption);
  SetFace(1093, false);
}

void CBuyNotDownCWnd::RefreshFromFiles() {
  using namespace cbuynotdowncwnd;
  if (button_.m_hWnd) button_.SetWindowText(kDownloadCaption);
  const bool marker = Exists(u"");
  const bool book = Exists(u".tvf");
  const bool progress = Exists(u".download_process");
  if (progress) {
    DoneLook(marker ? kDoneCaption : nullptr);
  } else if (!marker) {
    if (book) ::unlink(Store_FilePath(book_.base_path + u".tvf").c_str());
    SetFace(1091, true);
  } else if (book) {
    DoneLook(kDoneCaption);
  } else {
    ::unlink(Store_FilePath(book_.base_path).c_str());
    SetFace(1091, true);
  }
  Repaint();
}

void CBuyNotDownCWnd::ShowSavedProgress() {
  if (Exists(u"") || !Exists(u".download_process")) return;
  std::string line = "0";
  std::ifstream file(Store_FilePath(book_.base_path + u".download_process"));
  if (file) std::getline(file, line);
  progress_text_ = cbuynotdowncwnd::kPaused;
  const size_t bar = line.find('|');
  if (bar != std::string::npos) line.resize(bar);
  percent_ = static_cast<int>(Store_LeadingInteger(Store_Utf8ToWide(line)));
  progress_shown_ = true;
  overlay_ = cbuynotdowncwnd::Png(1097);
  overlay_shown_ = true;
  Repaint();
}

void CBuyNotDownCWnd::UpdateState() {
  if (!Exists(u"") && !Exists(u".tvf")) {
    running_ = progress_shown_ = overlay_shown_ = false;
    RefreshFromFiles();
    ShowSavedProgress();
  } else {
    SetRunning(false);
  }
}

void CBuyNotDownCWnd::SetProgress(int percent) {
  percent_ = percent;
  PercentText();
  if (progress_shown_) Repaint();
}

void CBuyNotDownCWnd::SetQueued(bool queued) {
  SetFace(1093, false);
  if (Exists(u"")) {
    running_ = progress_shown_ = overlay_shown_ = false;
    if (button_.m_hWnd) button_.SetWindowText(cbuynotdowncwnd::kDoneCaption);
  } else {
    overlay_ = cbuynotdowncwnd::Png(1098);
    if (queued) {
      progress_shown_ = running_ = overlay_shown_ = true;
      PercentText();
    } else {
      progress_shown_ = running_ = overlay_shown_ = false;
    }
  }
  Repaint();
}

void CBuyNotDownCWnd::SetRunning(bool running) {
  SetFace(1093, false);
  if (Exists(u"")) {
    running_ = progress_shown_ = overlay_shown_ = false;
    if (button_.m_hWnd) button_.SetWindowText(cbuynotdowncwnd::kDoneCaption);
  } else if (running) {
    running_ = progress_shown_ = overlay_shown_ = true;
    PercentText();
    overlay_ = cbuynotdowncwnd::Png(1098);
  } else {
    progress_text_ = cbuynotdowncwnd::kPaused;
    running_ = false;
    progress_shown_ = overlay_shown_ = true;
    overlay_ = cbuynotdowncwnd::Png(1097);
  }
  Repaint();
}

void CBuyNotDownCWnd::LoadCoverIfReady() {
  if (cover_ || !Store_PathExists(book_.cut_cover_path)) return;
  cover_ = Store_LoadImageFile(book_.cut_cover_path);
  Repaint();
}

int CBuyNotDownCWnd::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreWnd::OnCreate(cs) == -1) return -1;
  button_.SetTextFont(20, false);
  button_.SetTextColors(RGB(0x62, 0x62, 0x62), RGB(0x62, 0x62, 0x62));
  button_.SetTextInsets(30, 0);
  button_.SetImages(face_, nullptr);
  button_.SetImage(cbuynotdowncwnd::Png(1102), CTouchButton::kBackground);
  button_.Create(cbuynotdowncwnd::kDownloadCaption, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this,
                 kBuyItemDownloadId);
  if (tooltip_.Create(this)) {
    tooltip_.Activate(TRUE);
    tooltip_.AddTool(this, u"");
  }
  return 0;
}

void CBuyNotDownCWnd::OnSize(UINT type, int cx, int cy) {
  CStoreWnd::OnSize(type, cx, cy);
  if (!button_.m_hWnd || !face_) return;
  button_.MoveWindow((cx - face_->Width()) / 2, cbuynotdowncwnd::kButtonTop, face_->Width(),
                     face_->Height());
}

BOOL CBuyNotDownCWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != kBuyItemDownloadId) return CStoreWnd::OnCommand(wParam, lParam);
  progress_text_ = u"0%";
  progress_shown_ = running_ = overlay_shown_ = true;
  SetFace(1093, false);
  overlay_ = cbuynotdowncwnd::Png(1098);
  Repaint();
  PostMessageW(owner_, kStorePurchasedMessage, kBuyItemDownloadId, book_.product);
  return TRUE;
}

void CBuyNotDownCWnd::OnLButtonDown(UINT flags, POINT point) {
  CStoreWnd::OnLButtonDown(flags, point);
  SetCapture();
  if (overlay_shown_ && PtInRect(&overlay_rect_, point)) overlay_pressed_ = true;
}

void CBuyNotDownCWnd::OnLButtonUp(UINT flags, POINT point) {
  CStoreWnd::OnLButtonUp(flags, point);
  ReleaseCapture();
  if (overlay_shown_ && overlay_pressed_ && PtInRect(&overlay_rect_, point)) TogglePause();
  overlay_pressed_ = false;
}

void CBuyNotDownCWnd::TogglePause() {
  progress_shown_ = true;
  if (running_) {
    running_ = false;
    progress_text_ = cbuynotdowncwnd::kPaused;
    overlay_ = cbuynotdowncwnd::Png(1097);
    SendMessageW(owner_, kStorePurchasedMessage, kCodePauseBook, book_.product);
  } else {
    PercentText();
    running_ = true;
    overlay_ = cbuynotdowncwnd::Png(1098);
    SendMessageW(owner_, kStorePurchasedMessage, kBuyItemDownloadId, book_.product);
  }
  Repaint();
}

void CBuyNotDownCWnd::OnMouseMove(UINT flags, POINT point) {
  CStoreWnd::OnMouseMove(flags, point);
  RECT client{};
  GetClientRect(&client);
  RECT button{};
  if (face_) {
    button.left = (client.right - face_->Width()) / 2;
    button.top = cbuynotdowncwnd::kButtonTop;
    button.right = button.left + face_->Width();
    button.bottom = button.top + face_->Height();
  }
  if (PtInRect(&overlay_rect_, point) || PtInRect(&button, point)) {
    HCURSOR hand = Store_GetItemCursor();
    if (hand && GetCursor() != hand) ::SetCursor(hand);
  }
}

BOOL CBuyNotDownCWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_MOUSEMOVE && tooltip_.m_hWnd) {
    RECT strip{};
    GetWindowRect(&strip);
    const int height = cbuynotdowncwnd::StripHeight();
    strip.top += cbuynotdowncwnd::kCoverHeight - height;
    strip.bottom = strip.top + height;
    if (PtInRect(&strip, msg->pt)) {
      tooltip_.Activate(TRUE);
      tooltip_.RelayEvent(msg);
    } else {
      tooltip_.Activate(FALSE);
    }
  }
  return CStoreWnd::PreTranslateMessage(msg);
}

void CBuyNotDownCWnd::OnPaint() {
  using namespace cbuynotdowncwnd;
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  CStoreBuffer buffer(dc, client.right, client.bottom);
  HDC memory = buffer.Dc();
  if (CStorePicture* texture = Png(1102)) texture->Tile(memory, client, POINT{0, 0});
  if (cover_) {
    cover_->Draw(memory, (client.right - cover_->Width()) / 2, 0);
    if (progress_shown_)
      if (CStorePicture* veil = Png(1147)) veil->Draw(memory, 0, 0);
  }
  const int strip_height = StripHeight();
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xE0, 0xE0, 0xE0));
  HGDIOBJ old_pen = SelectObject(memory, pen);
  HGDIOBJ old_brush = SelectObject(memory, GetStockObject(NULL_BRUSH));
  Rectangle(memory, 0, 0, 121, kCoverHeight - strip_height);
  SelectObject(memory, old_brush);
  SelectObject(memory, old_pen);
  DeleteObject(pen);
  if (CStorePicture* strip = Png(1090))
    strip->Tile(memory, RECT{0, kCoverHeight - strip_height, kCoverWidth, kCoverHeight},
                POINT{0, kCoverHeight - strip_height});
  if (overlay_shown_ && overlay_) {
    const int x = (kCoverWidth - overlay_->Width()) / 2;
    const int y = (kCoverHeight - overlay_->Height()) / 2;
    overlay_->Draw(memory, x, y);
    overlay_rect_ = RECT{x, y, x + overlay_->Width(), y + overlay_->Height()};
  }
  if (progress_shown_) {
    DrawCentred(memory, progress_text_, RECT{87, 90, 117, 110}, 11);
    if (CStorePicture* track = Png(1069)) {
      track->DrawStretched(memory, RECT{5, 106, client.right - 5, 106 + track->Height()});
    }
    if (CStorePicture* fill = Png(1070)) {
      const int width = (client.right - 18) * percent_ / 100;
      if (width > 0) fill->Tile(memory, RECT{9, 108, 9 + width, 112}, POINT{9, 108});
    }
  }
  SIZE text{};
  GetTextExtentPoint32W(memory, book_.book_name.c_str(), static_cast<int>(book_.book_name.size()),
                        &text);
  const int top = (strip_height - text.cy) / 2 - strip_height + 147;
  DrawCentred(memory, book_.book_name, RECT{0, top, kCoverWidth, top + text.cy + 2}, 14);
  Store_PaintTouchButtons(m_hWnd, dc, memory);
  buffer.CopyTo(dc);
  EndPaint(m_hWnd, &ps);
}
