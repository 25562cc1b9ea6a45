// CReader_LineAnnotHandler: the handler of "Line" annotations (lines,
// arrows and distance measurements). It hit-tests the line itself, draws a
// selected line with a grip at each end, lets either end be dragged (Shift
// snaps to 45 degrees, the ends stay 24 pixels apart), moves a line on its
// page and onto another page, flips the selected lines from its context
// menu, and edits a shown caption in place on a double click. Every change
// is one undo step.
//
// Besides the handler it answers under the name "Line" as the document's
// selection handler (the edit commands and keys of the caption editor) and
// as the capture listener told when the edited annotation is entered or
// left; the drawing module registers both (GetSelectionFacet,
// GetCaptureFacet). The caption editor's widget provider and event sink
// are the handler's own.
#ifndef MARKUP_DRAWING_HANDLERS_CREADER_LINEANNOTHANDLER_H_
#define MARKUP_DRAWING_HANDLERS_CREADER_LINEANNOTHANDLER_H_

#include <cstdint>
#include <memory>

#include "app/objects/tools/creader_capturehandler.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "markup/base/creader_markuphandler.h"
#include "widgets/cpwl_edit.h"

class CReader_FormFontResolver;
class CReader_LineAnnot;
class CReader_LineAnnotHandler;
class CReader_PWLEditIMEHandler;
class CReader_SpellCheckAdapter;
class IReader_InputPanel;

// Grip codes and the drag kinds the router passes for them.
inline constexpr int32_t kLineGripNone = 0;
inline constexpr int32_t kLineGripStart = 1;
inline constexpr int32_t kLineGripEnd = 2;
inline constexpr int32_t kLineDragMove = 1;
inline constexpr int32_t kLineDragStart = 3;
inline constexpr int32_t kLineDragEnd = 4;
// The context menu of a line and its one command.
inline constexpr uint32_t kLineMenuId = 24068;
inline constexpr uint32_t kLineFlipCommand = 24079;

// The grip (kLineGrip...) whose 17 x 17 box (8 pixels before the end
// point, 9 after, on each axis) holds the point; the start wins.
int32_t Reader_LineGripAt(const POINT& start, const POINT& end, const POINT& point);
// The point within `tolerance` of the segment p-q: inside the segment's box
// grown by the tolerance and no farther from the line through both.
bool Reader_HitLineSegment(const CKL_PointF& p, const CKL_PointF& q, float tolerance,
                           const CKL_PointF& point);

class CReader_LineAnnotHandler : public CReader_MarkupHandler,
                                 public CPWL_Provider,
                                 public CPWL_EditEventSink {
 public:
  explicit CReader_LineAnnotHandler(CReader_App* app);
  // Ends an open caption edit; the spell checker and the hover timer go.
  ~CReader_LineAnnotHandler() override;
  CReader_LineAnnotHandler(const CReader_LineAnnotHandler&) = delete;
  CReader_LineAnnotHandler& operator=(const CReader_LineAnnotHandler&) = delete;

  // CReader_AnnotHandler.
  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString& kind) override;
  int32_t CanResize(const CKL_ByteString&) override { return editing_ ? 0 : 1; }
  int32_t CanMove(const CKL_ByteString&) override { return editing_ ? 0 : 1; }
  CKL_ByteString GetType() override { return "Line"; }
  CKL_ByteString GetName() override { return "LineAnnotHandler"; }
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  void OnSelected(CReader_Annot* annot) override;
  void OnDeselected(CReader_Annot* annot) override;
  int32_t OnSetFocus(CReader_Annot* annot) override;
  int32_t OnKillFocus(CReader_Annot* annot) override;
  int32_t HitTestHandle(CReader_PageView* page_view, CReader_Annot* annot,
                        const POINT& point) override;
  int32_t OnMoving(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& previous,
                   const KL_RECT& next, int32_t first) override;
  void OnResizing(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode,
                  const POINT& down, const POINT& previous, const POINT& point,
                  int32_t first) override;
  void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_rect,
               const KL_RECT& new_rect) override;
  void OnResized(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode, const POINT& down,
                 const POINT& point) override;
  void OnResizeCancel(CReader_PageView*, CReader_Annot*, int32_t, const POINT&,
                      const POINT&) override {}
  // Lines show no rectangle while the router aligns or resizes them.
  int32_t OnKeyResizing(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&,
                        intptr_t) override {
    return 1;
  }
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override;
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  // Every group but "Size".
  int32_t SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) override;
  // Menu 24068 with "&Flip", greyed without the permission to change
  // annotations, without a focus annotation or for a locked one. Owned by
  // the handler until the next call.
  HMENU GetContextMenu(const CKL_ByteString& kind) override;
  void OnMenuCommand(CReader_PageView* page_view, const CKL_ByteString& kind,
                     UINT command) override;
  int32_t CanEdit(IReader_Document* document, const CKL_ByteString& kind) override;
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;

  // The ends the paste brought from the copied line shifted with its
  // "Rect" so that its centre lands on the centre of the pasted rectangle
  // (page space); no undo step.
  void AdjustPasted(CReader_Annot* annot, const CKL_FloatRect& rect) override;

  // The line moved without an undo step so that the centre of its "Rect"
  // goes to the centre of `rect` (page space), then drawn anew.
  void PlaceAnnot(CReader_Annot* annot, const CKL_FloatRect& rect);
  // The selected lines of the active document flipped as one "Flip" step.
  void Flip();

  // The caption editor. Opening answers 1 when the editor opened.
  int32_t BeginCaptionEdit(CReader_PageView* page_view, CReader_LineAnnot* line);
  // Commits the edited text as the caption and closes the editor; with
  // keep_tool 0 the document's "Line" selection ends too. Nothing without
  // an open editor.
  void EndCaptionEdit(int32_t keep_tool);
  // An edit of a line of that document is committed (the document
  // closes, while its pages and views are still there).
  void ForgetDocument(IReader_Document* document);
  bool IsEditing() const { return editing_; }
  // Borrowed: the edited annotation and its editor while open, else null.
  CReader_LineAnnot* GetEditedAnnot() const { return edited_; }
  CPWL_Edit* GetCaptionEditor() const { return editor_.get(); }

  // The grip under the cursor of a selected line (kLineGrip...), and the
  // handler's copy of the line's points during a hover or grip drag.
  void UpdateGripHover(CReader_PageView* page_view, const POINT& point);
  int32_t GetGrip() const { return grip_; }
  CKL_PointF GetStart() const { return start_; }
  CKL_PointF GetEnd() const { return end_; }

  // The two further listeners, registered by the drawing module.
  CReader_SelectionHandler* GetSelectionFacet() { return &selection_facet_; }
  CReader_CaptureHandler* GetCaptureFacet() { return &capture_facet_; }

  // CPWL_Provider of the caption editor.
  CKL_Matrix GetRootToDeviceMatrix(void* attached_data) override;
  CKL_WideString LoadMenuItemText(CPWL_Wnd* widget, KL_INT32 item_index) override;
  bool CanUndo(CPWL_EditEngine*) override { return false; }
  bool CanRedo(CPWL_EditEngine*) override { return false; }
  bool Undo(CPWL_EditEngine*) override { return false; }
  bool Redo(CPWL_EditEngine*) override { return false; }

  // CPWL_EditEventSink of the caption editor: each undo step of the editor
  // becomes an "Input" step of the document's secondary history.
  void ContentRectChanged(const CKL_FloatRect&) override {}
  void OnInsertChar(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnInsertBreak(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnBackspace(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnDelete(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnClear(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnInsertText(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnAddUndo(CPWL_Edit* edit) override;

 private:
  // The selection handler "Line": the editor's edit commands and keys.
  class SelectionFacet : public CReader_SelectionHandler {
   public:
    explicit SelectionFacet(CReader_LineAnnotHandler* owner) : owner_(owner) {}
    CKL_ByteString GetName() override { return "Line"; }
    int32_t CanSelectAll(IReader_Document*, void*) override;
    void SelectAll(IReader_Document*, void*) override;
    int32_t CanDelete(IReader_Document*, void*) override;
    void DeleteSelection(IReader_Document*, void*) override;
    int32_t CanCopy(IReader_Document*, void*) override;
    void CopySelection(IReader_Document*, void*) override;
    int32_t CanCut(IReader_Document*, void*) override;
    void Cut(IReader_Document*, void*) override;
    int32_t CanPaste(IReader_Document*) override;
    void Paste(IReader_Document*) override;
    void OnDeselect(IReader_Document* doc, void* data, int32_t notify) override;
    int32_t KeyDown(IReader_Document*, void*, uint32_t key, uint32_t flags) override;
    int32_t Char(IReader_Document*, void*, uint32_t ch, uint32_t flags) override;
    void DeselectAll(IReader_Document*, void*) override;

   private:
    CReader_LineAnnotHandler* owner_;
  };

  // The capture listener "Line": the edited annotation is the document's
  // active one. A left press outside the edited line and its editor ends
  // the edit and goes on to whatever lies under it.
  class CaptureFacet : public CReader_CaptureHandler {
   public:
    explicit CaptureFacet(CReader_LineAnnotHandler* owner) : owner_(owner) {}
    CKL_ByteString GetName() override { return "Line"; }
    int32_t OnLButtonDown(CReader_PageView* page_view, void* data, uint32_t flags,
                          const POINT* point) override;
    int32_t OnLButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
    int32_t OnLButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
    int32_t OnMouseMove(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
    // The right button reaches the edited line: its release outside the
    // editor ends the edit there.
    int32_t OnRButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
    int32_t OnRButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
    int32_t OnRButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }

   private:
    CReader_LineAnnotHandler* owner_;
  };

  CReader_LineAnnot* AsEdited(CReader_Annot* annot) const;
  // The window rectangles of the edited line's view box and the editor.
  KL_RECT EditArea(CReader_PageView* page_view);
  bool InEditArea(CReader_PageView* page_view, const POINT& point);
  CKL_PointF ToPage(CReader_PageView* page_view, const POINT& point);
  // The page view of the edited annotation: the one the editor was opened
  // in.
  CReader_PageView* EditPageView() const { return edit_page_view_; }
  // The line moved by a page offset with its undo step (kind: the caption
  // "Move '%s'").
  void ShiftWithUndo(CReader_PageView* page_view, CReader_LineAnnot* line, float dx, float dy);
  void RefreshPopup(CReader_PageView* page_view, CReader_LineAnnot* line);
  // The secondary history's callback no longer reaches this handler.
  void ForgetCallbackToken();

  int32_t grip_ = kLineGripNone;
  CKL_PointF start_{0, 0};
  CKL_PointF end_{0, 0};
  bool shift_ = false;
  std::unique_ptr<CPWL_Edit> editor_;
  CReader_LineAnnot* edited_ = nullptr;
  CReader_PageView* edit_page_view_ = nullptr;
  std::unique_ptr<CReader_FormFontResolver> font_resolver_;
  bool editing_ = false;
  bool ending_ = false;
  CKL_WideString caption_before_;
  // Borrowed from the page view while the editor has the keyboard.
  IReader_InputPanel* focus_host_ = nullptr;
  std::unique_ptr<CReader_PWLEditIMEHandler> window_wrapper_;
  std::unique_ptr<CReader_SpellCheckAdapter> spell_checker_;
  POINT last_hover_{INT32_MIN, INT32_MIN};
  HMENU menu_ = nullptr;
  SelectionFacet selection_facet_{this};
  CaptureFacet capture_facet_{this};
};

#endif  // MARKUP_DRAWING_HANDLERS_CREADER_LINEANNOTHANDLER_H_
