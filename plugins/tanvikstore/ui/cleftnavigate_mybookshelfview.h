// The shelf's navigation column in its least form: it passes its codes to
// the left frame (5002); the local shelf's own work fills it in.
#ifndef PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_MYBOOKSHELFVIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_MYBOOKSHELFVIEW_H_

#include "platform/framework/fw_gdi.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

class CLeftNavigate_myBookShelfView : public CStoreView {
 public:
  void SetFrame(HWND frame) { frame_ = frame; }
  void Send(WPARAM code, LPARAM parameter) {
    if (frame_) SendMessageW(frame_, kStoreLeftFrameMessage, code, parameter);
  }

 protected:
  void OnDraw(FwDC* dc) override {
    RECT client{};
    GetClientRect(&client);
    Store_FillSolid(dc->GetSafeHdc(), client, RGB(223, 230, 240));
  }

 private:
  HWND frame_ = nullptr;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_MYBOOKSHELFVIEW_H_
