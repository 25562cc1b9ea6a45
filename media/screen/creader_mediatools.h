// CReader_MovieTool ("Movie Tool") and CReader_ImageTool ("Image Tool"):
// drag a rectangle on a page, answer the tool's dialog, and a new media or
// image Screen annotation fills the rectangle, with one undo step. Shift
// makes the rectangle a square anchored where the drag began; a click
// without movement shows no dialog. Between drags, page input goes to the
// annotation framework, so the tool's own kind of screens can be selected,
// moved and resized.
#ifndef MEDIA_SCREEN_CREADER_MEDIATOOLS_H_
#define MEDIA_SCREEN_CREADER_MEDIATOOLS_H_

#include <cstdint>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_Page;
class CReader_PageView;
class CReader_ScreenAnnot;
class FwWnd;

// The drag of either tool; all zero between drags.
struct CReader_MediaToolState {
  int32_t dragging = 0;
  CReader_PageView* page_view = nullptr;
  int32_t pressed = 0;
  KL_RECT rect{0, 0, 0, 0};
  POINT start{0, 0};
  POINT end{0, 0};
};

// The rectangle from start to end, normalised; with square, the square of
// the shorter side anchored at start.
KL_RECT Media_ToolRect(const POINT& start, const POINT& end, bool square);

class CReader_MediaTool : public CReader_Tool {
 public:
  // Borrowed: the application outlives the tool (the media module owns it).
  explicit CReader_MediaTool(CReader_App* app) : app_(app) {}

  // Both clear the focus and selection of every open document and repaint
  // the active one.
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t, uint32_t) override { return state_.dragging; }
  int32_t OnKeyUp(uint32_t, uint32_t) override { return state_.dragging; }
  int32_t OnChar(uint32_t, uint32_t) override { return state_.dragging; }
  // An active document that is not a dynamic form and may be modified.
  int32_t KeepOnDocumentSwitch() override;
  int32_t IsCapturing() override { return state_.dragging; }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return state_.dragging;
  }
  int32_t OnHover(CReader_PageView*, const POINT*) override { return 0; }
  // The drag outline is the annotation framework's.
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

  const CReader_MediaToolState& GetState() const { return state_; }

 protected:
  // The tool's dialog over parent; true when it ended with OK.
  virtual bool AskValues(FwWnd* parent) = 0;
  // The new screen from the values asked; null when none was made.
  virtual CReader_ScreenAnnot* Create(CReader_Page* page, const CKL_FloatRect& rect) = 0;
  // The undo caption's text id.
  virtual uint32_t CaptionId() const = 0;
  // The Movie Tool tells the page views before the undo step, the Image
  // Tool after it.
  virtual bool RepaintFirst() const = 0;

  CReader_App* app_;

 private:
  void Reset();
  void AddUndo(CReader_ScreenAnnot* screen);
  // Ends a drag: outline cleared, the rectangle repainted in the window of
  // the page view, the state reset.
  void Finish(CReader_PageView* page_view);

  CReader_MediaToolState state_;
};

class CReader_MovieTool final : public CReader_MediaTool {
 public:
  using CReader_MediaTool::CReader_MediaTool;
  CKL_ByteString GetName() override { return CKL_ByteString("Movie Tool"); }

 protected:
  bool AskValues(FwWnd* parent) override;
  CReader_ScreenAnnot* Create(CReader_Page* page, const CKL_FloatRect& rect) override;
  uint32_t CaptionId() const override;
  bool RepaintFirst() const override { return true; }

 private:
  CKL_WideString poster_;
  CKL_WideString location_;
  CKL_WideString content_type_;
  int32_t embed_ = 0;
  int32_t show_player_ = 1;
};

class CReader_ImageTool final : public CReader_MediaTool {
 public:
  using CReader_MediaTool::CReader_MediaTool;
  CKL_ByteString GetName() override { return CKL_ByteString("Image Tool"); }

 protected:
  bool AskValues(FwWnd* parent) override;
  CReader_ScreenAnnot* Create(CReader_Page* page, const CKL_FloatRect& rect) override;
  uint32_t CaptionId() const override;
  bool RepaintFirst() const override { return false; }

 private:
  CKL_WideString path_;
  int32_t opacity_ = 100;
  int32_t rotation_ = 0;
  int32_t proportional_ = 1;
  int32_t fit_bounds_ = 0;
  int32_t scale_method_ = 0;
  int32_t horizontal_ = 50;
  int32_t vertical_ = 50;
};

#endif  // MEDIA_SCREEN_CREADER_MEDIATOOLS_H_
