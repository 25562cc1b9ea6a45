#include "plugins/tanvikstore/ui/conlinebookstore.h"

#include "platform/framework/fw_gdi.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/shell/shell_api.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"
#include "plugins/tanvikstore/ui/store_settings.h"

namespace conlinebookstore {

bool StartsWithNoCase(const std::u16string& text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsWebAddress(const std::u16string& address) {
  return StartsWithNoCase(address, u"http://") || StartsWithNoCase(address, u"https://");
}

}  // namespace conlinebookstore

bool Store_OpenNewWindowInView(const std::u16string& href, const std::u16string& onclick) {
  if (href.empty()) return false;
  if (href.find(u'(') != std::u16string::npos && href.find(u')') != std::u16string::npos)
    return false;
  if (href.find(u"javascript:") != std::u16string::npos) return false;
  return onclick.empty();
}

BOOL COnlineBookStore::PreCreateWindow(CREATESTRUCTW& cs) {
  if (!CStoreView::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  return TRUE;
}

void COnlineBookStore::OnInitialUpdate() {
  Navigate2(Store_StoreAddress(Store_Link::kHome), false);
}

void COnlineBookStore::Navigate2(const std::u16string& address, bool open_now) {
  address_ = address;
  if (m_hWnd) Invalidate(FALSE);
  if (open_now) Open();
}

void COnlineBookStore::Open() {
  if (!conlinebookstore::IsWebAddress(address_)) return;
  ShellExecuteW(m_hWnd, u"open", address_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL COnlineBookStore::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != kStoreStoreViewMessage)
    return CStoreView::OnMessage(message, wParam, lParam, result);
  *result = 0;
  const auto* address = reinterpret_cast<const char16_t*>(lParam);
  if (wParam == kCodeStorePage && address && *address) Navigate2(address, true);
  return TRUE;
}

void COnlineBookStore::OnLButtonUp(UINT flags, POINT point) {
  Open();
  CStoreView::OnLButtonUp(flags, point);
}

void COnlineBookStore::OnDraw(FwDC* paint_dc) {
  HDC dc = paint_dc->GetSafeHdc();
  RECT client{};
  GetClientRect(&client);
  CStoreBuffer buffer(dc, client.right, client.bottom);
  HDC memory = buffer.Dc();
  Store_FillSolid(memory, client, RGB(255, 255, 255));
  SetBkMode(memory, TRANSPARENT);
  const bool usable = conlinebookstore::IsWebAddress(address_);
  const std::u16string line =
      address_.empty() ? std::u16string(store_text::kNoStoreAddress) : address_;
  HGDIOBJ old_font = SelectObject(memory, Store_GetFont(20, false, usable));
  SetTextColor(memory, usable ? RGB(0, 102, 204) : RGB(102, 102, 102));
  RECT top = client;
  top.bottom = client.bottom / 2;
  DrawTextW(memory, line.c_str(), static_cast<int>(line.size()), &top,
            DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS);
  if (usable) {
    SelectObject(memory, Store_GetFont(20, false, false));
    SetTextColor(memory, RGB(102, 102, 102));
    RECT bottom = client;
    bottom.top = client.bottom / 2 + 8;
    const std::u16string hint(store_text::kStoreHint);
    DrawTextW(memory, hint.c_str(), static_cast<int>(hint.size()), &bottom,
              DT_CENTER | DT_TOP | DT_SINGLELINE);
  }
  SelectObject(memory, old_font);
  buffer.CopyTo(dc);
}
