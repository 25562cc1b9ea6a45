// The base of the bookshelf's views: a framework view that belongs to no
// document and no frame of the reader. Its owner keeps it as a member, so
// it is not deleted with its window, and a click in it leaves the reader's
// active view alone.
#ifndef PLUGINS_TANVIKSTORE_UI_CSTOREVIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CSTOREVIEW_H_

#include "platform/framework/fw_view.h"

class CStoreView : public FwView {
 public:
  ~CStoreView() override {
    if (m_hWnd) DestroyWindow();
  }
  // A visible (or hidden) child with that id over the rectangle.
  BOOL CreateChild(HWND parent, UINT id, const RECT& rect, bool visible = true) {
    return CreateEx(0, nullptr, u"", WS_CHILD | (visible ? WS_VISIBLE : 0), rect, parent, id);
  }

 protected:
  void PostNcDestroy() override {}
  int OnMouseActivate(FwWnd* top, UINT hit_test, UINT message) override {
    return FwWnd::OnMouseActivate(top, hit_test, message);
  }
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
};

// The same for the plain windows of the tree.
class CStoreWnd : public FwWnd {
 public:
  ~CStoreWnd() override {
    if (m_hWnd) DestroyWindow();
  }
  BOOL CreateChild(HWND parent, UINT id, const RECT& rect, bool visible = true) {
    return CreateEx(0, nullptr, u"", WS_CHILD | (visible ? WS_VISIBLE : 0), rect, parent, id);
  }

 protected:
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
};

#endif  // PLUGINS_TANVIKSTORE_UI_CSTOREVIEW_H_
