// The page of the books bought but not downloaded, in its least form: the
// purchased-books issue fills it in.
#ifndef PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNLOADVIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNLOADVIEW_H_

#include "platform/framework/fw_gdi.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

class CBuyNotDownLoadView : public CStoreView {
 protected:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != kStorePurchasedMessage)
      return CStoreView::OnMessage(message, wParam, lParam, result);
    *result = 0;
    return TRUE;
  }
  void OnDraw(FwDC* dc) override {
    RECT client{};
    GetClientRect(&client);
    Store_FillSolid(dc->GetSafeHdc(), client, RGB(255, 255, 255));
  }
};

#endif  // PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNLOADVIEW_H_
