// CReader_RichMediaTool: the "RichMedia Annotation Tool". While it is the
// current tool RichMedia annotations are in edit mode: they can be
// selected, and every click on a page is taken and ignored.
#ifndef MEDIA_RICHMEDIA_CREADER_RICHMEDIATOOL_H_
#define MEDIA_RICHMEDIA_CREADER_RICHMEDIATOOL_H_

#include <cstdint>

#include "app/objects/tools/creader_tool.h"

class CReader_App;

inline constexpr char kRichMediaToolName[] = "RichMedia Annotation Tool";

class CReader_RichMediaTool final : public CReader_Tool {
 public:
  // Borrowed: the application outlives the tool.
  explicit CReader_RichMediaTool(CReader_App* app) : app_(app) {}

  CKL_ByteString GetName() override { return CKL_ByteString(kRichMediaToolName); }
  void Activate(intptr_t arg) override { arg_ = arg; }
  int32_t IsCapturing() override { return 0; }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t, const POINT*) override {
    return Handled(page_view);
  }
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t, const POINT*) override {
    return Handled(page_view);
  }
  int32_t OnLButtonDblClk(CReader_PageView* page_view, uint32_t, const POINT*) override {
    return Handled(page_view);
  }
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t, const POINT*) override {
    return Handled(page_view);
  }
  int32_t OnRButtonDown(CReader_PageView* page_view, uint32_t, const POINT*) override {
    return Handled(page_view);
  }
  int32_t OnRButtonUp(CReader_PageView* page_view, uint32_t, const POINT*) override {
    return Handled(page_view);
  }
  int32_t OnRButtonDblClk(CReader_PageView* page_view, uint32_t, const POINT*) override {
    return Handled(page_view);
  }
  int32_t OnMouseWheel(CReader_PageView* page_view, uint32_t, int32_t, const POINT*) override {
    return Handled(page_view);
  }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }

  // The value the framework handed to the last Activate.
  intptr_t GetActivateArg() const { return arg_; }
  CReader_App* GetApp() const { return app_; }

 private:
  static int32_t Handled(CReader_PageView* page_view) { return page_view ? 1 : 0; }

  CReader_App* app_;
  intptr_t arg_ = 0;
};

#endif  // MEDIA_RICHMEDIA_CREADER_RICHMEDIATOOL_H_
