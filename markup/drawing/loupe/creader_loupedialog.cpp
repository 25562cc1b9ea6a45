#include "markup/drawing/loupe/creader_loupedialog.h"

#include <cstdio>
#include <cstdlib>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/drawing/loupe/creader_loupetool.h"
#include "markup/drawing/loupe/reader_loupemath.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace loupe_dialog_detail {

constexpr char16_t kSection[] = u"LoupeTool";
constexpr const char16_t* kListItems[] = {u"1600", u"800", u"400", u"200", u"150", u"125", u"100"};
constexpr COLORREF kGrey = 0x808080;

RECT ChildRect(HWND dialog, int id) {
  RECT rect{};
  HWND child = ::GetDlgItem(dialog, id);
  if (!child) return rect;
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void MoveChild(HWND dialog, int id, int left, int top, int width, int height) {
  if (HWND child = ::GetDlgItem(dialog, id)) ::MoveWindow(child, left, top, width, height, TRUE);
}

// The leading decimal number of a text; 0 without digits.
double NumberOf(const CKL_WideString& text) {
  const CKL_ByteString utf8 = text.UTF8Encode();
  return std::atof(static_cast<const char*>(utf8));
}

CKL_WideString PercentText(double magnify) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(magnify));
  return CKL_WideString::FromUTF8(buffer);
}

}  // namespace loupe_dialog_detail

namespace ldd = loupe_dialog_detail;

CReader_LoupeDialog::CReader_LoupeDialog(IReader_App* app, CReader_LoupeTool* tool,
                                         CReader_ResourcePack* pack)
    : app_(app), tool_(tool), pack_(pack) {}

CReader_LoupeDialog::~CReader_LoupeDialog() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  ReleaseViewer();
  DropCache();
}

bool CReader_LoupeDialog::CreateFromPack() {
  if (!pack_) return false;
  HRSRC found = pack_->FindResource(MAKEINTRESOURCEW(kTemplateId), RT_DIALOG);
  HGLOBAL loaded = found ? pack_->LoadResource(found) : nullptr;
  const auto* data = static_cast<const uint8_t*>(pack_->LockResource(loaded));
  const DWORD size = found ? pack_->SizeofResource(found) : 0;
  if (data && size) template_.assign(data, data + size);
  if (loaded) pack_->FreeResource(loaded);
  if (template_.empty()) return false;
  SetTemplateSource(GetModuleHandleW(nullptr), kTemplateId);
  if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), nullptr)) return false;
  // The window floats beside every document frame, owned by none of them.
  SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, 0);
  ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  return m_hWnd != nullptr;
}

void CReader_LoupeDialog::Release() {
  if (in_close_) {
    delete_pending_ = true;
    return;
  }
  delete this;
}

BOOL CReader_LoupeDialog::OnInitDialog() {
  if (app_ && pack_) app_->TranslateWindow(pack_, m_hWnd, kTemplateId);
  FwDialog::OnInitDialog();
  CheckDlgButton(kIdLock, locked_ ? BST_CHECKED : BST_UNCHECKED);
  ReadSettings();
  for (const char16_t* item : ldd::kListItems)
    SendDlgItemMessage(kIdCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  ShowMagnify();
  if (HWND combo = ::GetDlgItem(m_hWnd, kIdCombo)) zoom_edit_ = ::GetWindow(combo, GW_CHILD);
  if (zoom_edit_)
    ::SetWindowLongW(zoom_edit_, GWL_STYLE, ::GetWindowLongW(zoom_edit_, GWL_STYLE) | ES_NUMBER);
  SendDlgItemMessage(kIdSlider, TBM_SETRANGE, TRUE, MAKELPARAM(1, 6400));
  SendDlgItemMessage(kIdSlider, TBM_SETPOS, TRUE, static_cast<LPARAM>(magnify_));
  Layout();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  return TRUE;
}

void CReader_LoupeDialog::ReadSettings() {
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (!store) return;
  Reader_LoupeRect stored;
  stored.left = static_cast<int32_t>(store->ReadInt(ldd::kSection, u"Position_Left", 0));
  stored.top = static_cast<int32_t>(store->ReadInt(ldd::kSection, u"Position_Top", 0));
  stored.width = static_cast<int32_t>(store->ReadInt(ldd::kSection, u"Position_Width", 300));
  stored.height = static_cast<int32_t>(store->ReadInt(ldd::kSection, u"Position_Height", 200));
  const Reader_LoupeRect placed = Reader_LoupeRestoreRect(stored, ::GetSystemMetrics(SM_CXSCREEN),
                                                          ::GetSystemMetrics(SM_CYSCREEN));
  ::MoveWindow(m_hWnd, placed.left, placed.top, placed.width, placed.height, TRUE);
  const CKL_WideString magnify = store->ReadString(ldd::kSection, u"Magnify", u"");
  magnify_ = magnify.IsEmpty() ? kReader_LoupeDefaultMagnify
                               : Reader_LoupeClampMagnify(ldd::NumberOf(magnify));
}

void CReader_LoupeDialog::SaveSettings() {
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (!store || !m_hWnd) return;
  RECT rect{};
  ::GetWindowRect(m_hWnd, &rect);
  store->WriteInt(ldd::kSection, u"Position_Left", static_cast<uint32_t>(rect.left));
  store->WriteInt(ldd::kSection, u"Position_Top", static_cast<uint32_t>(rect.top));
  store->WriteInt(ldd::kSection, u"Position_Width", static_cast<uint32_t>(rect.right - rect.left));
  store->WriteInt(ldd::kSection, u"Position_Height", static_cast<uint32_t>(rect.bottom - rect.top));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", magnify_);
  const CKL_WideString text = CKL_WideString::FromUTF8(buffer);
  store->WriteString(ldd::kSection, u"Magnify", text);
}

void CReader_LoupeDialog::ShowMagnify() {
  setting_text_ = true;
  SetDlgItemText(kIdCombo, ldd::PercentText(magnify_));
  setting_text_ = false;
}

void CReader_LoupeDialog::Layout() {
  if (!m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int cw = client.right - client.left;
  const int ch = client.bottom - client.top;
  const RECT slider = ldd::ChildRect(m_hWnd, kIdSlider);
  const int slider_h = slider.bottom - slider.top;
  const int bar_h = slider_h + 2 * kMargin;
  const int bar_top = ch - bar_h;
  ldd::MoveChild(m_hWnd, kIdBar, 0, bar_top, cw, bar_h);
  auto place = [&](int id, int left) {
    const RECT r = ldd::ChildRect(m_hWnd, id);
    const int w = r.right - r.left, h = r.bottom - r.top;
    ldd::MoveChild(m_hWnd, id, left, bar_top + (bar_h - h) / 2, w, h);
    return left + w + kMargin;
  };
  int x = place(kIdCombo, kMargin);
  x = place(kIdPercent, x);
  x = place(kIdSmaller, x);
  const RECT lock = ldd::ChildRect(m_hWnd, kIdLock);
  const RECT plus = ldd::ChildRect(m_hWnd, kIdLarger);
  const int lock_w = lock.right - lock.left;
  const int plus_w = plus.right - plus.left;
  const int lock_left = cw - kMargin - lock_w;
  const int plus_left = lock_left - kMargin - plus_w;
  const int slider_w = plus_left - kMargin - x;
  ldd::MoveChild(m_hWnd, kIdSlider, x, bar_top + kMargin, slider_w > 0 ? slider_w : 0, slider_h);
  place(kIdLarger, plus_left);
  place(kIdLock, lock_left);
  picture_ = RECT{0, 0, cw, bar_top > 0 ? bar_top : 0};
  ldd::MoveChild(m_hWnd, kIdPicture, 0, 0, cw, picture_.bottom);
  DropCache();
  if (source_) UpdateView(source_, centre_);
}

void CReader_LoupeDialog::OnSize(UINT type, int cx, int cy) {
  FwDialog::OnSize(type, cx, cy);
  Layout();
}

void CReader_LoupeDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  FwDialog::OnGetMinMaxInfo(info);
  if (!info) return;
  info->ptMinTrackSize.x = kReader_LoupeMinWidth;
  info->ptMinTrackSize.y = kReader_LoupeMinHeight;
}

void CReader_LoupeDialog::ReleaseViewer() {
  if (m_hWnd && timer_on_) ::KillTimer(m_hWnd, kRenderTimer);
  timer_on_ = false;
  if (viewer_) viewer_->Release();
  viewer_ = nullptr;
  viewer_view_ = nullptr;
}

void CReader_LoupeDialog::DropCache() {
  if (cache_dc_) {
    if (cache_old_) ::SelectObject(cache_dc_, cache_old_);
    ::DeleteDC(cache_dc_);
  }
  if (cache_bitmap_) ::DeleteObject(cache_bitmap_);
  cache_dc_ = nullptr;
  cache_bitmap_ = nullptr;
  cache_old_ = nullptr;
}

bool CReader_LoupeDialog::SourceAlive() const {
  return source_ && (!app_ || app_->IsValidPageView(source_));
}

void CReader_LoupeDialog::UpdateView(CReader_PageView* pv, const POINT& centre) {
  source_ = pv;
  centre_ = centre;
  if (pv && SourceAlive()) {
    CReader_DocView* view = pv->GetDocView();
    if (view != viewer_view_) {
      ReleaseViewer();
      viewer_ = view ? view->CreatePageViewer(this) : nullptr;
      viewer_view_ = viewer_ ? view : nullptr;
    }
    if (viewer_) {
      float x = 0, y = 0;
      pv->DeviceToPage(centre.x, centre.y, &x, &y);
      viewer_->SetWindowSize(GetPictureWidth(), GetPictureHeight());
      viewer_->ShowPagePoint(pv->GetPageIndex(), pv->GetZoom() * magnify_ / 100, x, y);
      if (m_hWnd && !timer_on_) timer_on_ = ::SetTimer(m_hWnd, kRenderTimer, 0, nullptr) != 0;
    }
  }
  RepaintPicture();
  if (locked_) cache_wanted_ = true;
}

void CReader_LoupeDialog::Rerender() {
  if (SourceAlive()) UpdateView(source_, centre_);
}

void CReader_LoupeDialog::RepaintPicture() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, &picture_, FALSE);
}

void CReader_LoupeDialog::RepaintSourceWindow() {
  if (!SourceAlive()) return;
  if (HWND window = source_->GetWindowHandle()) ::InvalidateRect(window, nullptr, TRUE);
}

void CReader_LoupeDialog::OnTimer(UINT_PTR id) {
  if (id != kRenderTimer) {
    FwDialog::OnTimer(id);
    return;
  }
  if (!viewer_ || !viewer_->RenderStep()) {
    ::KillTimer(m_hWnd, kRenderTimer);
    timer_on_ = false;
  }
  RepaintPicture();
  ::UpdateWindow(m_hWnd);
}

void CReader_LoupeDialog::OnViewerRenderComplete() {
  if (m_hWnd && timer_on_) ::KillTimer(m_hWnd, kRenderTimer);
  timer_on_ = false;
  RepaintPicture();
}

void CReader_LoupeDialog::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (!dc) return;
  const int w = GetPictureWidth(), h = GetPictureHeight();
  CKL_Bitmap* picture = viewer_ ? viewer_->GetBitmap() : nullptr;
  if (has_content_ && SourceAlive() && picture && w > 0 && h > 0) {
    if (locked_ && tool_ && tool_->GetPageView() == source_) centre_ = tool_->CentreInWindow();
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = memory ? ::CreateCompatibleBitmap(dc, w, h) : nullptr;
    if (bitmap) {
      HGDIOBJ old = ::SelectObject(memory, bitmap);
      painting_ = true;
      {
        CKL_WindowsDevice device(memory, false);
        device.StretchDIBits(picture, 0, 0, picture->GetWidth(), picture->GetHeight());
      }
      painting_ = false;
      const bool shown = source_->IsShown();
      if (shown && cache_wanted_ && !timer_on_) {
        DropCache();
        cache_dc_ = ::CreateCompatibleDC(dc);
        cache_bitmap_ = cache_dc_ ? ::CreateCompatibleBitmap(dc, w, h) : nullptr;
        if (cache_bitmap_) {
          cache_old_ = ::SelectObject(cache_dc_, cache_bitmap_);
          ::BitBlt(cache_dc_, 0, 0, w, h, memory, 0, 0, SRCCOPY);
          cache_wanted_ = false;
        } else {
          DropCache();
        }
      }
      HDC from = shown || !cache_dc_ ? memory : cache_dc_;
      ::BitBlt(dc, picture_.left, picture_.top, w, h, from, 0, 0, SRCCOPY);
      ::SelectObject(memory, old);
      ::DeleteObject(bitmap);
    }
    if (memory) ::DeleteDC(memory);
  } else if (w > 0 && h > 0) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, ldd::kGrey);
    HBRUSH brush = ::CreateSolidBrush(ldd::kGrey);
    HGDIOBJ old_pen = ::SelectObject(dc, pen);
    HGDIOBJ old_brush = ::SelectObject(dc, brush);
    ::Rectangle(dc, picture_.left, picture_.top, picture_.right, picture_.bottom);
    ::SelectObject(dc, old_brush);
    ::SelectObject(dc, old_pen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CReader_LoupeDialog::ApplyMagnify(double magnify) {
  magnify_ = magnify;
  SendDlgItemMessage(kIdSlider, TBM_SETPOS, TRUE, static_cast<LPARAM>(magnify_));
  Rerender();
  if (locked_) RepaintSourceWindow();
  RepaintPicture();
}

void CReader_LoupeDialog::CommitTypedMagnify() {
  CKL_WideString text;
  GetDlgItemText(kIdCombo, text);
  const double typed = Reader_LoupeClampMagnify(ldd::NumberOf(text));
  ShowMagnify();
  if (typed == magnify_) return;
  magnify_ = typed;
  ShowMagnify();
  ApplyMagnify(typed);
}

void CReader_LoupeDialog::SetMagnifyFromTool(double magnify, const POINT& centre) {
  if (magnify > kReader_LoupeMaxMagnify) return;
  magnify_ = magnify < kReader_LoupeMinMagnify ? kReader_LoupeMinMagnify : magnify;
  ShowMagnify();
  SendDlgItemMessage(kIdSlider, TBM_SETPOS, TRUE, static_cast<LPARAM>(magnify_));
  if (SourceAlive()) UpdateView(source_, centre);
  RepaintPicture();
}

BOOL CReader_LoupeDialog::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && zoom_edit_ &&
      msg->hwnd == zoom_edit_) {
    CommitTypedMagnify();
    return TRUE;
  }
  return FwDialog::PreTranslateMessage(msg);
}

void CReader_LoupeDialog::OnOK() {
  // Enter in the magnification field can reach the dialog as its default
  // button; the button itself does nothing.
  if (zoom_edit_ && ::GetFocus() == zoom_edit_) CommitTypedMagnify();
}

BOOL CReader_LoupeDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kIdCombo && code == CBN_SELCHANGE) {
    const LRESULT index = SendDlgItemMessage(kIdCombo, CB_GETCURSEL);
    if (index >= 0 && index < static_cast<LRESULT>(std::size(ldd::kListItems))) {
      const double value = ldd::NumberOf(ldd::kListItems[index]);
      if (value >= kReader_LoupeMinMagnify && value <= kReader_LoupeMaxMagnify) ApplyMagnify(value);
    }
    return TRUE;
  }
  if (id == kIdCombo && code == CBN_EDITCHANGE) {
    if (setting_text_) return TRUE;
    CKL_WideString text;
    GetDlgItemText(kIdCombo, text);
    const double value = ldd::NumberOf(text);
    if (value >= kReader_LoupeMinMagnify && value <= kReader_LoupeMaxMagnify && value != magnify_) {
      magnify_ = value;
      SendDlgItemMessage(kIdSlider, TBM_SETPOS, TRUE, static_cast<LPARAM>(magnify_));
      RepaintPicture();
    }
    return TRUE;
  }
  if (id == kIdLock && code == BN_CLICKED) {
    ToggleLock();
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CReader_LoupeDialog::OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  HWND slider = ::GetDlgItem(m_hWnd, kIdSlider);
  if (!scroll_bar || scroll_bar->GetSafeHwnd() != slider) {
    FwDialog::OnHScroll(code, pos, scroll_bar);
    return;
  }
  const double value = static_cast<double>(::SendMessageW(slider, TBM_GETPOS, 0, 0));
  magnify_ = Reader_LoupeClampMagnify(value);
  ShowMagnify();
  Rerender();
  RepaintPicture();
}

void CReader_LoupeDialog::ToggleLock() {
  if (locked_) {
    locked_ = false;
    RepaintSourceWindow();
  } else {
    locked_ = true;
    if (tool_ && SourceAlive()) tool_->OnLButtonUp(source_, 0, &centre_);
    RepaintPicture();
  }
  if (m_hWnd) CheckDlgButton(kIdLock, locked_ ? BST_CHECKED : BST_UNCHECKED);
  RepaintSourceWindow();
}

void CReader_LoupeDialog::ForgetView(CReader_DocView* view) {
  if (source_ && (!view || !SourceAlive() || source_->GetDocView() == view)) source_ = nullptr;
  if (viewer_view_ && (!view || viewer_view_ == view)) ReleaseViewer();
}

void CReader_LoupeDialog::ResetForDocumentSwitch() {
  source_ = nullptr;
  locked_ = false;
  if (m_hWnd) {
    CheckDlgButton(kIdLock, BST_UNCHECKED);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
}

void CReader_LoupeDialog::OnCancel() {
  // Making "Hand" current deactivates the tool, which releases this object:
  // it then goes once the window is gone.
  in_close_ = true;
  ::DestroyWindow(m_hWnd);
  Reader_LoupeMakeHandCurrent(app_);
  in_close_ = false;
}

void CReader_LoupeDialog::PostNcDestroy() {
  // Runs once the window's outermost handler has returned.
  if (delete_pending_) delete this;
}

void CReader_LoupeDialog::OnDestroy() {
  SaveSettings();
  if (locked_) {
    locked_ = false;
    RepaintSourceWindow();
  }
  source_ = nullptr;
  if (timer_on_) ::KillTimer(m_hWnd, kRenderTimer);
  timer_on_ = false;
  FwDialog::OnDestroy();
}
