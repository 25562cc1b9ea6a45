#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"

#include "base/ckl_objectarray.h"
#include "platform/framework/fw_gdi.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

std::u16string Store_Text(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

BOOL CMyBookShelfShow_View::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != kStoreContentMessage)
    return CStoreView::OnMessage(message, wParam, lParam, result);
  // The display forms switch here; the other commands wait for the shelf.
  if (wParam == kCodeIconDisplay) display_mode_ = 1;
  if (wParam == kCodeListDisplay) display_mode_ = 0;
  if (wParam == kCodeProgress && lParam) {
    const auto& texts = *reinterpret_cast<const CKL_WideStringArray*>(lParam);
    if (texts.GetSize() == 2)
      CLocalBookShelf::Instance()->SetReadingProgress(Store_Text(texts[0]), Store_Text(texts[1]));
  }
  last_command_ = wParam;
  if (wParam == kCodeAccount && lParam) {
    const auto& texts = *reinterpret_cast<const CKL_WideStringArray*>(lParam);
    last_texts_.clear();
    for (int i = 0; i < texts.GetSize(); ++i) last_texts_.push_back(Store_Text(texts[i]));
  }
  *result = 0;
  return TRUE;
}

void CMyBookShelfShow_View::OnDraw(FwDC* dc) {
  RECT client{};
  GetClientRect(&client);
  Store_FillSolid(dc->GetSafeHdc(), client, RGB(255, 255, 255));
}
