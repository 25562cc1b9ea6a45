// CReader_FreeTextSelectHandler: the in-place editor of one free text
// intent (typewriter "FreeTextSelectHandler_TW", text box
// "FreeTextSelectHandler_TB", callout "FreeTextSelectHandler_CO"). The
// free text handler owns the three, registers them as selection handlers
// and sends every event of an annotation to the editor of its intent.
//
// While it edits, the handler is its document's selection: the Edit
// commands and the keyboard go to its edit host, typing steps go on the
// document's secondary undo history, and ending the selection commits the
// text as one "Typing" step (or cancels it when asked without commit).
// Between edits it answers the geometry questions of its annotations.
#ifndef MARKUP_TYPES_FREETEXT_CREADER_FREETEXTSELECTHANDLER_H_
#define MARKUP_TYPES_FREETEXT_CREADER_FREETEXTSELECTHANDLER_H_

#include <cstdint>
#include <memory>

#include "app/objects/tools/creader_selectionhandler.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "platform/system/win_types.h"
#include "widgets/cpwl_edit.h"

class CKL_Matrix;
class CKL_RenderDevice;
class CReader_Annot;
class CReader_AnnotHandlerMgr;
class CReader_App;
class CReader_FreeTextAnnot;
class CReader_FreeTextEditHost;
class CReader_FreeTextFormatSink;
struct CReader_FreeTextGeometry;
class CReader_TextFormatState;
struct CReader_FreeTextPropertyValue;
enum class CReader_FreeTextProperty : int32_t;
class CReader_FreeTextModule;
class CReader_Document;
class CReader_PageView;

inline constexpr char kFreeTextSelectTypewriter[] = "FreeTextSelectHandler_TW";
inline constexpr char kFreeTextSelectTextbox[] = "FreeTextSelectHandler_TB";
inline constexpr char kFreeTextSelectCallout[] = "FreeTextSelectHandler_CO";

// The distance of (x, y) to the line through (x1, y1) and (x2, y2); to the
// first point when the two are (nearly) one.
float Reader_DistanceToLeaderLine(float x, float y, float x1, float y1, float x2, float y2);

// Whether the name is one of the three editors' selection names.
bool Reader_IsFreeTextSelectName(const CKL_ByteString& name);

// After a move: the anchor of the annotation's popup part set again, and
// its connector shown in the page view when the annotation has the focus
// of its document (hidden otherwise). Nothing without a popup part.
void Reader_FollowPopupAfterMove(CReader_Annot* annot, CReader_PageView* page_view);

class CReader_FreeTextSelectHandler : public CReader_SelectionHandler, public CPWL_EditEventSink {
 public:
  // Borrowed: both outlive the editor.
  CReader_FreeTextSelectHandler(CReader_App* app, CReader_FreeTextModule* module);
  ~CReader_FreeTextSelectHandler() override;

  CKL_ByteString GetName() override = 0;

  // The Edit commands, handed to the edit host (0 and nothing without one).
  int32_t CanSelectAll(IReader_Document* doc, void* data) override;
  void SelectAll(IReader_Document* doc, void* data) override;
  int32_t CanDelete(IReader_Document* doc, void* data) override;
  void DeleteSelection(IReader_Document* doc, void* data) override;
  int32_t CanCopy(IReader_Document* doc, void* data) override;
  void CopySelection(IReader_Document* doc, void* data) override;
  int32_t CanCut(IReader_Document* doc, void* data) override;
  void Cut(IReader_Document* doc, void* data) override;
  int32_t CanPaste(IReader_Document* doc) override;
  void Paste(IReader_Document* doc) override;
  // While editing, only the editor is asked to paste.
  int32_t SharesPaste(IReader_Document* /*doc*/) override { return 0; }
  // notify 1 commits the edit; 0 cancels it, the box keeping the size the
  // editor gave it while the text is unchanged.
  void OnDeselect(IReader_Document* doc, void* data, int32_t notify) override;
  int32_t KeyDown(IReader_Document* doc, void* data, uint32_t key, uint32_t flags) override;
  // Esc and Ctrl+Enter commit and leave the annotation selected and
  // focused (answering 1); other characters go to the editor.
  int32_t Char(IReader_Document* doc, void* data, uint32_t ch, uint32_t flags) override;
  // Empties the text selection.
  void DeselectAll(IReader_Document* doc, void* data) override;

  // Ends the open editor as a click elsewhere does, with commit.
  int32_t EndPendingEdit(IReader_Document* doc, void* data) override;
  // Whether the editor edits that annotation now; whether it edits any.
  virtual bool IsEditing(CReader_Annot* annot);
  virtual bool IsEditingAny() { return editor_ != nullptr; }
  // Whether the annotation kind is held by a drag of this editor: never.
  virtual bool IsBusy() { return false; }
  virtual bool CanEdit(CReader_Annot* /*annot*/) { return true; }
  // Starts editing. bind_toolbar 1 also binds the comment property bar;
  // show makes the edit visible. When the edit cannot be made nothing
  // changes: the handler stays idle.
  virtual void BeginEdit(CReader_PageView* page_view, CReader_Annot* annot, int32_t bind_toolbar,
                         int32_t show);
  // Commits the edited annotation's text (the annotation argument is not
  // used) and ends the edit.
  virtual void EndEdit(CReader_PageView* page_view, CReader_Annot* annot, int32_t bind_toolbar);
  // Ends the edit without writing the text.
  virtual void CancelEdit();
  // Borrowed: the edit host when it edits that annotation in that page
  // view, else null.
  CReader_FreeTextEditHost* EditorFor(CReader_PageView* page_view, CReader_Annot* annot);
  CReader_FreeTextEditHost* GetEditor() { return editor_.get(); }

  // The format controls while editing (nothing otherwise): each stores the
  // default for new free text first, and records one step when it
  // changes the annotation.
  void ApplyFont(const CKL_ByteString& name, int32_t bold, int32_t italic);
  void ApplyFontSize(float size);
  void ApplyTextColor(uint32_t color);
  void ApplyBorderColor(uint32_t color);
  void ApplyFillColor(uint32_t color, int32_t no_fill);
  void ApplyAlign(int32_t quadding);
  void ApplyCharSpace(float value);
  void ApplyHorzScale(int32_t value);
  void ApplyLineLeading(float value);
  // Gives the keyboard back to the edited page's window.
  void RefocusPage();

  // The annotation's box in device pixels of the page view (normalised);
  // empty without a core annotation.
  virtual KL_RECT GetDeviceRect(CReader_PageView* page_view, CReader_Annot* annot);
  virtual int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point);
  virtual void Draw(CReader_PageView* page_view, CReader_Annot* annot, CKL_RenderDevice* device,
                    const CKL_Matrix& matrix);

  // The mouse handlers of the annotation being edited (device points of
  // the page view); 1 when the editor took the event. Presses reach the
  // editor only strictly inside its box.
  virtual int32_t OnMouseEnter(CReader_PageView*, CReader_Annot*) { return 0; }
  virtual int32_t OnMouseExit(CReader_PageView*, CReader_Annot*) { return 0; }
  virtual int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                const POINT& point);
  virtual int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point);
  virtual int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                  const POINT& point);
  virtual int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point);
  virtual int32_t OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                               int16_t delta, const POINT& point);
  virtual int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                const POINT& point);
  virtual int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point);
  virtual int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                  const POINT& point);
  // Sets the handler manager's cursor of that kind unless it is shown.
  void ShowCursorKind(int32_t kind);
  // The pointer over an annotation the editor does not edit.
  virtual void UpdateCursor(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point);

  // Handle drags. The handle under a device point: 2 to 9 the eight
  // handles around the box (top-left, top, top-right, right, bottom-right,
  // bottom, bottom-left, left), 1 elsewhere (the framework moves the
  // annotation then), 0 outside the annotation.
  virtual int32_t HandleAt(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point);
  // One step of a handle drag: the feedback rectangle and its repaint.
  virtual void DragStep(CReader_PageView* page_view, CReader_Annot* annot, int32_t code,
                        const POINT& press, const POINT& previous, const POINT& point,
                        int32_t first);
  // The release that ends a handle drag: the new box with one "Change"
  // step; nothing when the clipped box is empty.
  virtual void EndDrag(CReader_PageView* page_view, CReader_Annot* annot, int32_t code,
                       const POINT& press, const POINT& release);
  // A release on the press point.
  virtual void ClickHandle(CReader_PageView* page_view, CReader_Annot* annot, int32_t code,
                           const POINT& press, const POINT& release);

  // The box the handles surround, in page space; the handles' device
  // centres in code order (2 to 9).
  virtual CKL_FloatRect GetBox(CReader_FreeTextAnnot* annot);
  // The page content of a cloudy box's frame while typed into: the cloud
  // around the box filled with "C" (when there is one) and stroked in the
  // border colour and width. Empty when no cloud can be drawn.
  CKL_ByteString CloudFrameContent(CReader_FreeTextAnnot* annot, const CKL_FloatRect& box);
  void GetHandleCentres(CReader_PageView* page_view, CReader_FreeTextAnnot* annot,
                        POINT centres[8]);

  // CPWL_EditEventSink: the box grows on screen with the text, and every
  // undoable step of the edit becomes a secondary "Typing" step.
  void ContentRectChanged(const CKL_FloatRect& content) override;
  void OnInsertChar(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnInsertBreak(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnBackspace(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnDelete(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnClear(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnInsertText(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnAddUndo(CPWL_Edit* edit) override;

 protected:
  // The editor's device box: its box clipped to its window, or for the
  // other kinds the frame around it (leader not re-laid).
  KL_RECT EditingDeviceRect(bool with_frame);
  // Invalidates the rectangle grown by `by` pixels in the page view.
  static void InvalidateGrown(CReader_PageView* page_view, const KL_RECT& rect, int32_t by);
  // After a drag changed the annotation's geometry: repaints its old and new
  // places grown by `grow` pixels, marks the document changed and records
  // one undo step from before, then tells the list, the popup and the
  // property box.
  void FinishGeometryChange(CReader_PageView* page_view, CReader_FreeTextAnnot* free_text,
                            const CReader_FreeTextGeometry& before, const KL_RECT& old_device,
                            int32_t grow);

  CReader_App* app_;
  CReader_FreeTextModule* module_;
  std::unique_ptr<CReader_FreeTextEditHost> editor_;
  std::unique_ptr<CReader_FreeTextFormatSink> format_sink_;
  CReader_AnnotHandlerMgr* manager_ = nullptr;
  // Page space: the area last invalidated for the edited annotation.
  CKL_FloatRect last_box_;
  bool modified_ = false;

  // The least device width and height of the box, each plus 1 pixel.
  virtual void GetMinDeviceSize(CReader_PageView* page_view, CReader_FreeTextAnnot* annot,
                                int32_t& width, int32_t& height);
  // Where the box may be dragged, in device pixels.
  virtual KL_RECT GetDragLimits(CReader_PageView* page_view, CReader_FreeTextAnnot* annot);
  // The new device box for a handle dragged to the point.
  KL_RECT ResizedBox(CReader_PageView* page_view, CReader_FreeTextAnnot* annot, int32_t code,
                     const POINT& point);
  // Writes the new box (page space) to "Rect" and "RD" (and for callouts
  // the leader).
  virtual void ApplyBox(CReader_FreeTextAnnot* annot, const CKL_FloatRect& box);
  // The frame colour of a selected annotation (before the XOR).
  virtual uint32_t GetFrameColor(CReader_FreeTextAnnot* annot);
  // The grow of the repaint around a drag step.
  virtual int32_t DragRepaintGrow() { return 4; }
  // While typed into: the box filled (white without "C") and its border
  // stroked w / 2 outside it with the border's width and dashes.
  void DrawEditFrame(CReader_FreeTextAnnot* annot, CKL_RenderDevice* device,
                     const CKL_FloatRect& box, const CKL_Matrix& matrix);
  // The selection frame and handles over the appearance.
  void DrawSelection(CReader_PageView* page_view, CReader_FreeTextAnnot* annot,
                     CKL_RenderDevice* device);
  // The document of the edited annotation, or null.
  CReader_Document* EditedDocument();

 private:
  // The common steps of a format change: the edit ended (typed text
  // committed), the change applied as one step, the edit begun again with
  // the caret kept.
  void ChangeFormat(CReader_FreeTextProperty kind, const CReader_FreeTextPropertyValue& old_value,
                    const CReader_FreeTextPropertyValue& new_value);
  // The comment property bar's text format state, or null.
  CReader_TextFormatState* Toolbar();
  // Presses reach the editor strictly inside its box (0 otherwise);
  // releases always (1 without an edit of the pair).
  using PointHandler = bool (CReader_FreeTextEditHost::*)(const CKL_PointF&);
  int32_t RoutePress(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point,
                     PointHandler handler);
  int32_t RouteRelease(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point,
                       PointHandler handler);
  // A press routed to the editor only strictly inside its box.
  bool InsideBox(CReader_PageView* page_view, const POINT& point, CKL_PointF& page_point);
};

class CReader_TypewriterSelectHandler final : public CReader_FreeTextSelectHandler {
 public:
  using CReader_FreeTextSelectHandler::CReader_FreeTextSelectHandler;
  CKL_ByteString GetName() override { return kFreeTextSelectTypewriter; }
  // An arrow key that cannot move the caret (at the text's edge) moves the
  // annotation as the "Annotation" selection does, and editing resumes
  // with the caret where it was. With Ctrl the key only goes to the editor.
  int32_t KeyDown(IReader_Document* doc, void* data, uint32_t key, uint32_t flags) override;
  KL_RECT GetDeviceRect(CReader_PageView* page_view, CReader_Annot* annot) override;

 protected:
  uint32_t GetFrameColor(CReader_FreeTextAnnot* annot) override;
  int32_t DragRepaintGrow() override { return 1; }
};

class CReader_TextboxSelectHandler final : public CReader_FreeTextSelectHandler {
 public:
  using CReader_FreeTextSelectHandler::CReader_FreeTextSelectHandler;
  CKL_ByteString GetName() override { return kFreeTextSelectTextbox; }
  KL_RECT GetDeviceRect(CReader_PageView* page_view, CReader_Annot* annot) override;
};

class CReader_CalloutSelectHandler final : public CReader_FreeTextSelectHandler {
 public:
  using CReader_FreeTextSelectHandler::CReader_FreeTextSelectHandler;
  CKL_ByteString GetName() override { return kFreeTextSelectCallout; }
  KL_RECT GetDeviceRect(CReader_PageView* page_view, CReader_Annot* annot) override;
  // Keeps the knee's distance from the box for the leader's layout.
  void BeginEdit(CReader_PageView* page_view, CReader_Annot* annot, int32_t bind_toolbar,
                 int32_t show) override;
  float GetKneeLength() const { return knee_length_; }
  // The box handles, 15 inside the box, 10 the start point, 11 to 14 the
  // knee above, below, left of or right of the box, 1 elsewhere.
  int32_t HandleAt(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  // The cursors of the box handles, 4 over the start and the box, and for
  // the knee the one across its side (the page turned by a quarter swaps
  // them).
  void UpdateCursor(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  // The leader over the box: as selection lines and squares, or while
  // edited as page content following the growing box.
  void Draw(CReader_PageView* page_view, CReader_Annot* annot, CKL_RenderDevice* device,
            const CKL_Matrix& matrix) override;
  // The page content of the leader for the points (two without a knee).
  CKL_ByteString LeaderContent(CReader_FreeTextAnnot* annot, const CKL_PointF& start,
                               const CKL_PointF* knee, const CKL_PointF& end);
  // The box (its clouds included), the leader within w + 1 of its line and
  // the start and knee within 3 pixels.
  int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  void DragStep(CReader_PageView* page_view, CReader_Annot* annot, int32_t code, const POINT& press,
                const POINT& previous, const POINT& point, int32_t first) override;
  void EndDrag(CReader_PageView* page_view, CReader_Annot* annot, int32_t code, const POINT& press,
               const POINT& release) override;
  // Releases on the press point change nothing for callouts.
  void ClickHandle(CReader_PageView*, CReader_Annot*, int32_t, const POINT&,
                   const POINT&) override {}

 protected:
  void GetMinDeviceSize(CReader_PageView* page_view, CReader_FreeTextAnnot* annot, int32_t& width,
                        int32_t& height) override;
  // The box's limits: the page, less the clouds' overhang for a cloudy box.
  KL_RECT GetDragLimits(CReader_PageView* page_view, CReader_FreeTextAnnot* annot) override;
  // Where a start point may go: the page, less the room the line ending
  // drawn at that start takes (its bounds grown by the border width).
  KL_RECT GetStartLimits(CReader_PageView* page_view, CReader_FreeTextAnnot* annot,
                         const CKL_PointF& start);
  // Where the knee may go: the page, less the border width.
  KL_RECT GetKneeLimits(CReader_PageView* page_view, CReader_FreeTextAnnot* annot);

 private:
  // The leader and box a drag to the point gives, in page space.
  struct Leader {
    CKL_PointF start, knee, end;
    CKL_FloatRect box;
  };
  bool DraggedLeader(CReader_PageView* page_view, CReader_FreeTextAnnot* annot, int32_t code,
                     const POINT& press, const POINT& point, Leader& out);

 private:
  // Page units.
  float knee_length_ = 0;
};

#endif  // MARKUP_TYPES_FREETEXT_CREADER_FREETEXTSELECTHANDLER_H_
