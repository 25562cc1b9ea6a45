// CReader_FileAttachmentTool ("FileAttachmentAnnot Tool"): a click on a
// page asks for a file and pins it there as a "FileAttachment" annotation,
// a 24-unit push pin centred on the click (or hanging from the press point
// after a drag) and kept inside the page box, with its popup, its undo
// step and its row in the attachments panel. Existing annotations stay
// selectable and openable while the tool is current.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTTOOL_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTTOOL_H_

#include <cstdint>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"

class CReader_App;

// The side of the icon square in page units, for every icon name.
inline constexpr float kAttachmentIconSide = 24.0f;

// The square of a new attachment annotation for the point (x, y) in page
// space: centred on it, or with its top-left corner there when moved; then
// shifted into box (normalised).
CKL_FloatRect Reader_AttachmentIconRect(float x, float y, bool moved, const CKL_FloatRect& box);

class CReader_FileAttachmentTool : public CReader_Tool {
 public:
  // Borrowed: app outlives the tool.
  explicit CReader_FileAttachmentTool(CReader_App* app) : app_(app) {}
  ~CReader_FileAttachmentTool() override;
  CReader_FileAttachmentTool(const CReader_FileAttachmentTool&) = delete;
  CReader_FileAttachmentTool& operator=(const CReader_FileAttachmentTool&) = delete;

  CKL_ByteString GetName() override;
  // Both clear the active document's annotation selection and focus.
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  // True without an active document, else its annotate permission (32).
  int32_t IsEnabled();
  int32_t TakesAllInput() { return 0; }
  int32_t IsCapturing() override { return pressed_ ? 1 : 0; }
  // Taken (1) only inside the page's rectangle.
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return pressed_ ? 1 : 0;
  }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  // Borrowed: the application's "Annotation" handlers.
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

  // Asks for a file and makes the annotation at page point (x, y); moved:
  // the press point is the square's top-left corner. True when one was
  // made; a cancelled or refused file makes none.
  bool CreateAttachmentAnnot(CReader_PageView* page_view, float x, float y, bool moved);

  // The tracking record, for the tests.
  bool IsPressed() const { return pressed_; }
  const KL_RECT& GetTrackRect() const { return track_; }
  HCURSOR GetLoadedCursor() const { return cursor_; }

 private:
  void ResetSelection();
  void ClearTracking();

  CReader_App* app_;
  HCURSOR cursor_ = nullptr;
  bool pressed_ = false;
  bool tracking_ = false;
  POINT press_{};
  CReader_PageView* page_view_ = nullptr;
  KL_RECT track_{};
};

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTTOOL_H_
