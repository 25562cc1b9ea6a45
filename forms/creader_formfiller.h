// CReader_FormFiller: filling form fields in place. It keeps one field
// filler for every widget annotation the user has touched, takes the
// widget events the widget annotation handler hands it, draws the widgets,
// runs the fields' trigger actions around each event, keeps a message hook
// on the thread while a field has the focus (to learn the last key or mouse
// message), serves the Edit menu for the focused field and drops widgets
// when a page view closes. The "FormFiller" module owns it.
//
// Its faces, in this order: the widget events of the widget annotation
// handler; the keystroke and drop-down hooks of the widgets its fillers
// make; the undo listener; the page-view listener; and the selection
// handler named "FormFiller" that the focused field makes the document's
// current one, through which keys and the Edit menu reach it.
#ifndef FORMS_CREADER_FORMFILLER_H_
#define FORMS_CREADER_FORMFILLER_H_

#include <cstdint>

#include "annot/undo/creader_undoitem.h"
#include "app/objects/application/creader_pageviewlistener.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "base/ckl_mapptrtoptr.h"
#include "forms/ireader_widgetdelegates.h"
#include "platform/system/win_types.h"
#include "widgets/cpwl_fillerhooks.h"

class CReader_App;
class CReader_DocView;
class CReader_FieldEventData;
class CReader_FieldFiller;
class CReader_Widget;
class IReader_App;
class IReader_Document;

// Trigger numbers of the widget's actions that the form filler runs.
enum : int32_t {
  kFillerTriggerCursorEnter = 0,
  kFillerTriggerCursorExit = 1,
  kFillerTriggerButtonDown = 2,
  kFillerTriggerButtonUp = 3,
  kFillerTriggerFocus = 4,
  kFillerTriggerBlur = 5,
  kFillerTriggerKeystroke = 12,
  kFillerTriggerValidate = 14,
};

// XFA events of bound fields.
enum : int32_t {
  kFillerXFAClick = 0,
  kFillerXFAFull = 1,
  kFillerXFAPreOpen = 2,
  kFillerXFAPostOpen = 3,
};

class CReader_FormFiller final : public IReader_FormFillerEvents,
                                 public CPWL_FillerHooks,
                                 public CReader_UndoListener,
                                 public CReader_PageViewListener,
                                 public CReader_SelectionHandler {
 public:
  // Borrowed; the application outlives the form filler.
  explicit CReader_FormFiller(CReader_App* app);
  // Deletes every filler (each destroys its widgets).
  ~CReader_FormFiller() override;
  CReader_FormFiller(const CReader_FormFiller&) = delete;
  CReader_FormFiller& operator=(const CReader_FormFiller&) = delete;

  // The widget events.
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  void OnCreated(CReader_Annot* annot) override;
  void OnLoad(CReader_Annot* annot) override;
  void OnRelease(CReader_Annot* annot) override;
  void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                       int32_t delta, const POINT& point) override;
  int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  void OnSelected(CReader_Annot* annot) override;
  void OnDeselected(CReader_Annot* annot) override;
  // 0 when a focus script took the focus elsewhere or closed the view.
  int32_t OnSetFocus(CReader_Annot* annot) override;
  // 0 when the filler or a blur script keeps the focus; the thread's hook
  // then stays.
  int32_t OnKillFocus(CReader_Annot* annot) override;

  // CPWL_FillerHooks; attached_data is the calling widget's
  // CReader_FillerWidgetData.
  void PlaceDropDown(void* attached_data, KL_FLOAT min_height, KL_FLOAT max_height, KL_INT32& above,
                     KL_FLOAT& height) override;
  void BeforeChange(bool is_edit, void* attached_data, KL_INT32 key_code, CKL_WideString& change,
                    CKL_WideString& change_ex, KL_INT32 sel_start, KL_INT32 sel_end, bool key_down,
                    bool& rc, bool& exit) override;
  void AfterChange(bool is_edit, void* attached_data, bool& exit) override;
  void BeforeDropDownOpens(void* attached_data, bool& exit) override;
  void AfterDropDownOpened(void* attached_data, bool& exit) override;

  // CReader_UndoListener: a main-history step ends the editing of the
  // focused field first, so it is undone on a field that shows no widget.
  void OnBeforeUndo(IReader_Document* document) override;
  void OnBeforeRedo(IReader_Document* document) override;

  // CReader_PageViewListener: every filler drops its widget of the page
  // view.
  void OnPageViewClosing(CReader_PageView* page_view) override;

  // CReader_SelectionHandler ("FormFiller"); data is the focused widget
  // annotation.
  CKL_ByteString GetName() override;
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
  int32_t SharesPaste(IReader_Document* doc) override;
  void OnDeselect(IReader_Document* doc, void* data, int32_t notify) override;
  int32_t KeyDown(IReader_Document* doc, void* data, uint32_t key, uint32_t flags) override;
  int32_t Char(IReader_Document* doc, void* data, uint32_t ch, uint32_t flags) override;
  void DeselectAll(IReader_Document* doc, void* data) override;

  // Fillers. Borrowed: valid until the annotation is released. Null for an
  // annotation that is no "Widget", or whose field type has no filler.
  CReader_FieldFiller* GetFiller(CReader_Annot* annot, bool create);
  void RemoveFiller(CReader_Annot* annot);
  int32_t CountFillers() const { return fillers_.GetCount(); }

  // Trigger runs. gone: the document, its view, the page view or the
  // annotation went away during the run, and the caller must not touch
  // the annotation again. reset: the run changed the appearance, and the
  // filler's widget of the page view was rebuilt. rc starts as the
  // caller's value and takes the script's answer.
  void RunMouseTrigger(CReader_Widget* widget, CReader_PageView* page_view, int32_t trigger,
                       bool& reset, bool& gone);
  void RunButtonUp(CReader_Widget* widget, CReader_PageView* page_view, bool& reset, bool& gone);
  void RunFocus(CReader_Widget* widget, CReader_PageView* page_view, bool& gone);
  void RunBlur(CReader_Widget* widget, CReader_PageView* page_view, bool& gone);
  void RunKeystrokeCommit(CReader_Widget* widget, CReader_PageView* page_view, int32_t& rc,
                          bool& gone);
  void RunValidate(CReader_Widget* widget, CReader_PageView* page_view, int32_t& rc, bool& gone);
  void RunCalculate(CReader_Widget* widget, CReader_PageView* page_view, bool& gone);
  void RunFormat(CReader_Widget* widget, CReader_PageView* page_view, bool& gone);
  void RunXFAEvent(CReader_Widget* widget, CReader_PageView* page_view, int32_t xfa_event,
                   bool& reset, bool& gone);

  // Set while a trigger action runs; every runner does nothing meanwhile.
  int32_t IsBusy() const { return busy_; }

  // 1 when the application still lists the document, the view still holds
  // the page view and the page view's page still holds the annotation.
  static int32_t IsValidView(CReader_App* app, IReader_Document* document, CReader_DocView* view,
                             CReader_PageView* page_view, CReader_Annot* annot);
  // From the last input message: 3 Tab, 2 Return, 1 mouse button, else 0.
  static int32_t CommitKeyFromLastInput();
  // 1 when the last input message is a key message.
  static int32_t KeyDownFromLastInput();

  // The space for a drop-down list and its placement, in page units: the
  // wanted height is at most 140; it opens below when there is room, else
  // above, else on the larger side with that side's space. rotate is any
  // multiple of 90 (-90 counts as 270).
  static void PlaceDropDownIn(const CKL_FloatRect& visible, const CKL_FloatRect& annot_rect,
                              int32_t rotate, float min_height, float max_height, int32_t& above,
                              float& height);

 private:
  // The run pattern: nothing while busy or without an action; else the
  // record is prepared (prepare may be null), the action runs, and gone and
  // reset are worked out. Answers the trigger's result (nonzero when an
  // action ran). keep_busy leaves the busy flag set for the caller.
  using Prepare = void (*)(CReader_FieldFiller* filler, CReader_PageView* page_view,
                           int32_t trigger, CReader_FieldEventData& data);
  int32_t Run(CReader_Widget* widget, CReader_PageView* page_view, int32_t trigger, bool xfa,
              bool watch_age, Prepare prepare, CReader_FieldEventData& data, bool& reset,
              bool& gone, bool keep_busy = false);
  // The page view of the annotation's page in its document's current view.
  CReader_PageView* CurrentPageView(CReader_Annot* annot);
  // Nonzero when the document lets the user fill the field.
  static bool MayFill(CReader_Widget* widget);
  // The black square with a white plus in the lower right corner of a
  // multi-line text field whose appearance holds more text than it shows.
  static void DrawOverflowMarker(CReader_PageView* page_view, HDC dc, CReader_Widget* widget);
  // The filler of the focused annotation the data names, when that is still
  // the document's focus annotation.
  CReader_FieldFiller* FocusedFiller(IReader_Document* doc, void* data);
  // Removes the thread's hook unless a filler is still focused (a focus
  // that was refused or whose view went away).
  void ReleaseHookIfUnfocused();

  CReader_App* app_;
  // CReader_Widget* to an owned CReader_FieldFiller*.
  CKL_MapPtrToPtr fillers_{10};
  int32_t busy_ = 0;
};

// The last key or mouse message the focused field's hook saw (all zero
// before the first one).
const MSG& Reader_GetLastInputMessage();
void Reader_SetLastInputMessage(const MSG& message);

// The hook the form filler keeps on the calling thread while a field has
// the focus, or null.
HHOOK Reader_GetFormFillerHook();

// Borrowed: the manager of the "FormFiller" module, or null without it.
CReader_FormFiller* Reader_GetFormFiller(IReader_App* app);

#endif  // FORMS_CREADER_FORMFILLER_H_
