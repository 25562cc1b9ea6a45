// CReader_FieldFiller: one widget annotation (one control of one form
// field) while the user works with it. For every page view in which the
// control is edited it owns one windowless widget, made on demand from the
// control's appearance settings and destroyed when editing ends; it turns
// page-view points into widget points, hands mouse and key events to the
// widget, shows the field's tooltip after the mouse rests, and commits the
// widget's value to the field through the keystroke, validate, calculate
// and format runs of the form filler. Subclasses supply the widget class,
// its creation parameters and the value transfer.
//
// Made by the form filler (CReader_FormFiller) with the application and
// the control, and deleted when the control is released or the form filler
// ends; the control is borrowed.
#ifndef FORMS_CREADER_FIELDFILLER_H_
#define FORMS_CREADER_FIELDFILLER_H_

#include <cstdint>

#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"
#include "widgets/cpwl_wnd.h"

class CKL_RenderDevice;
class CPWL_EditEngine;
class CReader_Annot;
class CReader_App;
class CReader_FieldEventData;
class CReader_PageView;
class CReader_Widget;
class IReader_Document;

// The attached data of every widget a filler makes; owned by the filler and
// deleted with the widget. The ages are the control's when the widget was
// made: a changed appearance age rebuilds the widget, and an unchanged value
// age lets the rebuilt widget keep the text typed so far.
struct CReader_FillerWidgetData {
  CReader_Widget* widget = nullptr;
  // Cleared when the widget is destroyed, so a provider call that comes late
  // maps nothing.
  CReader_PageView* page_view = nullptr;
  int32_t appearance_age = 0;
  int32_t value_age = 0;
  // The text an edit or a combo box showed when it was made from the
  // field's value (after the edit's own limits and line-break rules): what
  // the user typed is what differs from it, so a visit alone changes
  // nothing.
  CKL_WideString start_text;
};

class CReader_FieldFiller : public CPWL_Provider, public CPWL_TimerClient {
 public:
  // How long the mouse must rest before the tooltip shows, and how often it
  // is shown again while it keeps resting.
  static constexpr int32_t kTooltipDelayMs = 800;

  // Both borrowed; the application outlives the filler.
  CReader_FieldFiller(CReader_App* app, CReader_Widget* widget);
  // Destroys every widget.
  ~CReader_FieldFiller() override;
  CReader_FieldFiller(const CReader_FieldFiller&) = delete;
  CReader_FieldFiller& operator=(const CReader_FieldFiller&) = delete;

  // The operations keep this order. Points are device pixels of the page
  // view's window; the int32_t answers are 1 for handled, 0 for not.

  // The device box the control and its widget cover, one pixel wider on
  // each side.
  virtual KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot);
  // box one pixel wider on each side, kept within the integer range (a
  // hostile Rect maps to the range's ends). Never fails.
  static KL_RECT InflateViewBox(const KL_RECT& box);
  virtual void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                      CKL_RenderDevice* device, const CKL_Matrix& matrix, const KL_RECT& clip,
                      uint32_t flags);
  virtual void OnCreated(CReader_Annot* annot);
  virtual void OnLoad(CReader_Annot* annot);
  virtual void OnRelease(CReader_Annot* annot);
  virtual void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot);
  virtual void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot);
  virtual int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                const POINT& point);
  virtual int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point);
  virtual int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                  const POINT& point);
  virtual int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point);
  virtual int32_t OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                               int32_t delta, const POINT& point);
  virtual int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                const POINT& point);
  virtual int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point);
  virtual int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                  const POINT& point);
  virtual void OnSelected(CReader_Annot* annot);
  virtual void OnDeselected(CReader_Annot* annot);
  virtual int32_t OnSetFocus(CReader_Annot* annot);
  // Commits the value; 1 when the focus may leave.
  virtual int32_t OnKillFocus(CReader_Annot* annot);
  virtual void OnDrawInactive(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                              CKL_RenderDevice* device, const CKL_Matrix& matrix,
                              const KL_RECT& clip, uint32_t flags);
  virtual int32_t OnKeyDown(CReader_Annot* annot, uint32_t key_code, uint32_t flags);
  virtual int32_t OnChar(CReader_Annot* annot, uint32_t character, uint32_t flags);
  // The Edit menu on the focused control.
  virtual int32_t CanSelectAll(IReader_Document* doc);
  virtual int32_t CanDelete(IReader_Document* doc);
  virtual int32_t CanCopy(IReader_Document* doc);
  virtual int32_t CanCut(IReader_Document* doc);
  virtual int32_t CanPaste(IReader_Document* doc);
  virtual void SelectAll(IReader_Document* doc);
  virtual void Delete(IReader_Document* doc);
  virtual void Copy(IReader_Document* doc);
  virtual void Cut(IReader_Document* doc);
  virtual void Paste(IReader_Document* doc);
  virtual void DeselectAll(IReader_Document* doc);
  // The event record of a trigger run: filled from the widget before the
  // run, and what the script changed applied back after it.
  virtual void FillEventData(CReader_PageView* page_view, int32_t trigger,
                             CReader_FieldEventData& data);
  virtual void ApplyEventData(CReader_PageView* page_view, int32_t trigger,
                              CReader_FieldEventData& data);
  // Keep and restore the widget's text and selection around a keystroke
  // run, which may rebuild the widget.
  virtual void SaveWidgetState(CReader_PageView* page_view);
  virtual void RestoreWidgetState(CReader_PageView* page_view);
  // Rebuilds the widget of the page view, keeping what was typed when
  // restore_value is set; borrowed, or null.
  virtual CPWL_Wnd* ResetWidget(CReader_PageView* page_view, bool restore_value);
  // gone: set when the view went away during the runs it started.
  virtual void OnAfterSelChange(bool& gone);
  virtual int32_t IsValueChanged(CReader_PageView* page_view);
  virtual void StoreValue(CReader_PageView* page_view);
  // Unused; kept for the table's order.
  virtual void Reserved(intptr_t a, intptr_t b);
  virtual int32_t IsWidgetFull(CReader_PageView* page_view);
  virtual void MakeCreateParam(CPWL_CreateParam& param);
  // An owned, created widget, or null.
  virtual CPWL_Wnd* NewWidget(const CPWL_CreateParam& param, CReader_PageView* page_view) = 0;
  // The widget's focus box in device pixels; all zero without a widget.
  virtual KL_RECT GetDeviceFocusRect(CReader_PageView* page_view);

  // Widgets per page view. Borrowed; null when there is none (and, with
  // create, when none could be made).
  CPWL_Wnd* GetWidget(CReader_PageView* page_view, bool create);
  void DestroyWidget(CReader_PageView* page_view);
  void DestroyAllWidgets();
  // Borrowed: the page view of the control's page in the document's current
  // view, or null.
  CReader_PageView* FindPageView();
  // Runs the commit keystroke, validate, calculate and format; always 1.
  int32_t CommitValue(CReader_PageView* page_view);
  void EndEditing(CReader_PageView* page_view, bool destroy);
  // Widget space to page space.
  CKL_Matrix GetWidgetMatrix() const;
  CKL_FloatRect GetWidgetRect() const;
  int32_t IsFocused() const { return focused_; }

  CReader_Widget* GetAnnot() const { return widget_; }
  CReader_App* GetApp() const { return app_; }

  // CPWL_Provider.
  CKL_Matrix GetRootToDeviceMatrix(void* attached_data) override;
  CKL_WideString LoadMenuItemText(CPWL_Wnd* widget, KL_INT32 item_index) override;
  bool CanUndo(CPWL_EditEngine* edit) override;
  bool CanRedo(CPWL_EditEngine* edit) override;
  bool Undo(CPWL_EditEngine* edit) override;
  bool Redo(CPWL_EditEngine* edit) override;

  // CPWL_TimerClient: the tooltip.
  void OnTimer() override;
  CPWL_SystemHandle* GetSystemHandle() const override;

 protected:
  // The device point in widget space.
  CKL_PointF WidgetPoint(CReader_PageView* page_view, const POINT& point) const;
  CPWL_Provider* Provider() { return this; }
  void SetFocused(int32_t focused) { focused_ = focused; }
  // Repaints (with erase) the view box in the page view's window.
  void InvalidateViewBBox(CReader_PageView* page_view);
  CKL_MapPtrToPtr& WidgetMap() { return widgets_; }
  // ResetWidget of the fillers that keep typing: destroys the page view's
  // widget and makes it again, between SaveWidgetState and
  // RestoreWidgetState when restore_value is set. Borrowed, or null.
  CPWL_Wnd* RebuildWidget(CReader_PageView* page_view, bool restore_value);

 private:
  CReader_App* app_;
  CReader_Widget* widget_;
  int32_t focused_ = 0;
  // CReader_PageView* to an owned CPWL_Wnd*.
  CKL_MapPtrToPtr widgets_{10};
  int32_t last_mouse_x_ = 0;
  int32_t last_mouse_y_ = 0;
};

// The rotation of the control reduced into 0..359 (so that -90 turns like
// 270); the widget matrix and the drop-down placement use it.
int32_t Reader_NormalizedRotation(int32_t rotate);

#endif  // FORMS_CREADER_FIELDFILLER_H_
