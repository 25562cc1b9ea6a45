// CReader_PencilTool, the tool "Pencil": freehand strokes become "Ink"
// annotations. Strokes that follow each other within the "TimeOut" of
// "Annotation\Ink" join one annotation as further paths; with
// "AllowCreate" a click without movement makes a small dot; with Ctrl
// held a drag selects the ink annotations it meets instead of drawing.
//
// Reader_PencilSeries is the state the ink handler shares with the pencil:
// the annotation the next stroke may join, and whether the pencil takes
// all page input while a series runs.
#ifndef MARKUP_DRAWING_TOOLS_CREADER_PENCILTOOL_H_
#define MARKUP_DRAWING_TOOLS_CREADER_PENCILTOOL_H_

#include <cstdint>
#include <vector>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CPDF_Array;

class CReader_App;
class CReader_Document;
class CReader_InkAnnot;
class IReader_Document;

struct Reader_PencilSeries {
  // Borrowed: holds 0 or 1 entry. The ink handler removes an annotation
  // before its object goes, so an entry is always a live object.
  std::vector<CReader_InkAnnot*> continued;
  bool take_all_input = false;
  bool infinite = false;
};

// The process-wide series; never fails.
Reader_PencilSeries& Reader_GetPencilSeries();
// Removes the annotation from the continued annotations (nothing when it
// is not there); called before an ink object is deleted or released.
void Reader_ForgetPencilAnnot(CReader_InkAnnot* annot);

// The width in pixels of a stroke of `thickness` points at `zoom`
// (1.0 at 100 %): trunc(sqrt(2) * zoom * thickness), 0 for values that are
// not positive or not finite, saturated at 32767.
int32_t Reader_PencilPixelWidth(double zoom, int32_t thickness);

class CReader_PencilTool : public CReader_Tool {
 public:
  // Borrowed: the application outlives the tool (its module owns both).
  explicit CReader_PencilTool(CReader_App* app);
  ~CReader_PencilTool() override;
  CReader_PencilTool(const CReader_PencilTool&) = delete;
  CReader_PencilTool& operator=(const CReader_PencilTool&) = delete;

  void Attach(IReader_App* app) override;
  CKL_ByteString GetName() override { return "Pencil"; }
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t, uint32_t) override { return drawing_ ? 1 : 0; }
  int32_t KeepOnDocumentSwitch() override { return IsEnabled(); }
  // The drawing tools take all input only while they draw, and the pencil
  // also while its series runs, unless Ctrl is held.
  int32_t IsCapturing() override;
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return drawing_ ? 1 : 0;
  }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 1; }
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

  // 1 without a current document, else when it is no dynamic XFA form and
  // lets annotations be changed.
  int32_t IsEnabled();
  // The continued annotation of that document is forgotten, and a stroke
  // on one of its pages dropped without touching its views (they may be
  // gone).
  void ForgetDocument(IReader_Document* document);
  void LoadSettings();
  void BeginStroke(CReader_PageView* page_view, uint32_t flags, const POINT& point);
  void EndStroke(const POINT& point);

  // For tests and the handler.
  bool IsDrawing() const { return drawing_; }
  int32_t GetTimeOut() const { return time_out_; }
  bool GetAllowCreate() const { return allow_create_; }
  // The tool's cursor once it is attached (made at its first use), or null.
  HCURSOR GetCursorHandle() const;

 private:
  void RepaintOpenDocuments();
  CReader_InkAnnot* MakeOrExtend(CReader_Page* page, CPDF_Array** before);

  CReader_App* app_;
  POINT last_{0, 0};
  POINT start_{0, 0};
  bool drawing_ = false;
  KL_RECT marquee_rect_{0, 0, 0, 0};
  CReader_PageView* page_view_ = nullptr;
  IReader_Document* drag_document_ = nullptr;  // of page_view_, never dereferenced
  std::vector<POINT> points_;
  bool attached_ = false;
  mutable bool cursor_loaded_ = false;
  mutable HCURSOR cursor_ = nullptr;
  int64_t button_down_time_ = 0;
  int64_t stroke_end_time_ = 0;
  int64_t move_time_ = 0;
  bool series_ = false;
  int32_t time_out_ = 2;
  bool allow_create_ = false;
  bool marquee_ = false;
};

#endif  // MARKUP_DRAWING_TOOLS_CREADER_PENCILTOOL_H_
