// The one entry through which the application works on the page widgets of
// a document view: creating widgets, reading their properties, routing
// pointer, keyboard and focus input (mapped into the widget's unrotated
// frame, inside the view's update bookkeeping), drawing them, the edit
// menu, and running the XFA events of widget data. The document view owns
// the handler; stand-ins in tests derive from it without a view.
#ifndef XFA_MODEL_CXFA_WIDGETHANDLER_H_
#define XFA_MODEL_CXFA_WIDGETHANDLER_H_

#include <cstdint>

#include "base/ckl_privatedata.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CKL_ByteString;
class CKL_Graphics;
class CKL_Matrix;
class CXFA_FormDocView;
class CXFA_Node;
class CXFA_PageView;
class CXFA_Widget;
class CXFA_WidgetData;
struct CXFA_EventParam;

// Kinds of CreateWidget.
enum : int32_t {
  kXFAWidgetKindPushButton = 1,
  kXFAWidgetKindCheckBox = 2,
  kXFAWidgetKindRadioButton = 3,
  kXFAWidgetKindDateTimeEdit = 4,
  kXFAWidgetKindDecimal = 5,
  kXFAWidgetKindNumericEdit = 6,
  kXFAWidgetKindSignature = 7,
  kXFAWidgetKindTextEdit = 8,
  kXFAWidgetKindComboBox = 9,
  kXFAWidgetKindListBox = 10,
  kXFAWidgetKindImageEdit = 11,
  kXFAWidgetKindPasswordEdit = 12,
  kXFAWidgetKindArc = 13,
  kXFAWidgetKindRectangle = 14,
  kXFAWidgetKindImage = 15,
  kXFAWidgetKindLine = 16,
  kXFAWidgetKindText = 17,
  kXFAWidgetKindExclGroup = 18,
  kXFAWidgetKindSubform = 19,
};

class CXFA_WidgetHandler {
 public:
  // view is borrowed (it owns the handler); null for stand-ins, whose
  // input calls then skip the update bookkeeping.
  explicit CXFA_WidgetHandler(CXFA_FormDocView* view = nullptr) : view_(view) {}
  virtual ~CXFA_WidgetHandler() = default;
  CXFA_WidgetHandler(const CXFA_WidgetHandler&) = delete;
  CXFA_WidgetHandler& operator=(const CXFA_WidgetHandler&) = delete;

  // Borrowed (the view's layout keeps it): a new container of the kind
  // under the parent widget's node, before the before widget's node, laid
  // out; null for an unknown kind or when no layout piece results. Without
  // a parent the nodes go to the document's purge list.
  virtual CXFA_Widget* CreateWidget(CXFA_Widget* parent, int32_t kind, CXFA_Widget* before);
  // Borrowed: the widget's page view; null before layout.
  virtual CXFA_PageView* GetPageView(CXFA_Widget* widget);
  // The class text ("XFA_Field", "XFA_Draw", ...).
  virtual void GetName(CXFA_Widget* widget, CKL_ByteString& name);
  virtual void GetRotatedRect(CXFA_Widget* widget, CKL_RectF& rect);
  virtual uint32_t GetStatus(CXFA_Widget* widget);
  // flags is passed on unread.
  virtual int32_t GetBBox(CXFA_Widget* widget, CKL_RectF& rect, uint32_t flags, int32_t focus_only);
  // Borrowed: the widget's widget data.
  virtual CXFA_WidgetData* GetWidgetData(CXFA_Widget* widget);
  // kind 0: the name attribute (true when not empty); 1: the SOM
  // expression; 2: the SOM expression without "xfa[0].form[0].".
  virtual bool GetName(CXFA_Widget* widget, CKL_WideString& name, int32_t kind);
  virtual bool GetToolTip(CXFA_Widget* widget, CKL_WideString& text);
  // data is freed through callback when replaced or when the widget dies.
  virtual void SetPrivateData(CXFA_Widget* widget, void* module_id, void* data,
                              KL_PrivateDataFreeCallback callback);
  virtual void* GetPrivateData(CXFA_Widget* widget, void* module_id);
  // Input; each answers the widget's own answer. Points are page points.
  virtual int32_t OnMouseEnter(CXFA_Widget* widget);
  virtual int32_t OnMouseExit(CXFA_Widget* widget);
  virtual int32_t OnLButtonDown(CXFA_Widget* widget, uint32_t flags, float x, float y);
  virtual int32_t OnLButtonUp(CXFA_Widget* widget, uint32_t flags, float x, float y);
  virtual int32_t OnLButtonDblClk(CXFA_Widget* widget, uint32_t flags, float x, float y);
  virtual int32_t OnMouseMove(CXFA_Widget* widget, uint32_t flags, float x, float y);
  virtual int32_t OnMouseWheel(CXFA_Widget* widget, uint32_t flags, int16_t delta, float x,
                               float y);
  virtual int32_t OnRButtonDown(CXFA_Widget* widget, uint32_t flags, float x, float y);
  virtual int32_t OnRButtonUp(CXFA_Widget* widget, uint32_t flags, float x, float y);
  virtual int32_t OnRButtonDblClk(CXFA_Widget* widget, uint32_t flags, float x, float y);
  // Either may be null; the old widget loses the focus first, a widget that
  // is not visible never gets it.
  virtual int32_t OnSetFocus(CXFA_Widget* new_widget, CXFA_Widget* old_widget);
  virtual int32_t OnKeyDown(CXFA_Widget* widget, uint32_t key, uint32_t flags);
  virtual int32_t OnKeyUp(CXFA_Widget* widget, uint32_t key, uint32_t flags);
  virtual int32_t OnChar(CXFA_Widget* widget, uint32_t character, uint32_t flags);
  // 0 for a widget that is not visible; else the widget's code (1 the
  // widget, 19 its text area, 11 a caption, 17 elsewhere in a field).
  virtual uint32_t OnHitTest(CXFA_Widget* widget, float x, float y);
  virtual int32_t OnSetCursor(CXFA_Widget* widget, float x, float y);
  // Draws the widget through graphics with the page-to-device matrix;
  // highlight holds flags, rotate the view's rotation in degrees.
  virtual void RenderWidget(CXFA_Widget* widget, CKL_Graphics* graphics, const CKL_Matrix* matrix,
                            uint32_t highlight, int32_t rotate);
  // Opens the list of a combo-box field; anything else is left alone.
  virtual void OpenDropDown(CXFA_Widget* widget);

  // The edit menu: whether a command applies to the widget now, and the
  // commands. Copy and Cut write the selected text to text; Paste inserts
  // text at the caret. Each answers 0 when it did nothing.
  virtual int32_t CanUndo(CXFA_Widget* widget);
  virtual int32_t CanRedo(CXFA_Widget* widget);
  virtual int32_t CanPaste(CXFA_Widget* widget);
  virtual int32_t CanCopy(CXFA_Widget* widget);
  virtual int32_t CanCut(CXFA_Widget* widget);
  virtual int32_t CanSelectAll(CXFA_Widget* widget);
  virtual int32_t Copy(CXFA_Widget* widget, CKL_WideString& text);
  virtual int32_t Cut(CXFA_Widget* widget, CKL_WideString& text);
  virtual int32_t Paste(CXFA_Widget* widget, const CKL_WideString& text);
  virtual int32_t SelectAll(CXFA_Widget* widget);
  virtual int32_t Undo(CXFA_Widget* widget);
  virtual int32_t Redo(CXFA_Widget* widget);
  // Runs the widget's scripts of the event (param borrowed for the call);
  // ProcessEvent of its widget data.
  virtual int32_t ProcessEvent(CXFA_Widget* widget, CXFA_EventParam* param);

  // Fields by their node: the value accessors (borrowed, null for a node
  // that is no field), whether the field has a script for the event code,
  // and running the event on it (param borrowed): ProcessEvent of the
  // widget data.
  virtual CXFA_WidgetData* GetWidgetData(CXFA_Node* node);
  // False for no widget data, a draw, type 30 and types outside 0-30.
  virtual bool HasEvent(CXFA_WidgetData* data, int32_t code);
  virtual int32_t RunEvent(CXFA_WidgetData* data, CXFA_EventParam* param);
  // 1 when a script ran and succeeded, -1 when nothing ran (no record,
  // type 30 or outside 0-30, no widget data, a draw), -2 when the host
  // keeps validations off; else what the widget data reports.
  virtual int32_t ProcessEvent(CXFA_WidgetData* data, CXFA_EventParam* param);

 protected:
  CXFA_FormDocView* GetView() const { return view_; }

 private:
  void LockView();
  void UnlockView();
  void UpdateView();
  void FlushView();

  CXFA_FormDocView* view_;
  int32_t reserved_ = 0;
};

// The clipboard and undo commands of a widget, for the application's edit
// menu; each forwards to the widget and answers its answer.
class CXFA_WidgetEditHandler {
 public:
  virtual ~CXFA_WidgetEditHandler() = default;
  virtual int32_t CanCopy(CXFA_Widget* widget);
  virtual int32_t CanCut(CXFA_Widget* widget);
  virtual int32_t CanPaste(CXFA_Widget* widget);
  virtual int32_t CanSelectAll(CXFA_Widget* widget);
  virtual int32_t CanDelete(CXFA_Widget* widget);
  virtual int32_t CanDeSelect(CXFA_Widget* widget);
  virtual int32_t Copy(CXFA_Widget* widget, CKL_WideString& text);
  virtual int32_t Cut(CXFA_Widget* widget, CKL_WideString& text);
  virtual int32_t Paste(CXFA_Widget* widget, const CKL_WideString& text);
  virtual int32_t SelectAll(CXFA_Widget* widget);
  virtual int32_t Delete(CXFA_Widget* widget);
  virtual int32_t DeSelect(CXFA_Widget* widget);
  virtual int32_t CanUndo(CXFA_Widget* widget);
  virtual int32_t CanRedo(CXFA_Widget* widget);
  virtual int32_t Undo(CXFA_Widget* widget);
  virtual int32_t Redo(CXFA_Widget* widget);
};

#endif  // XFA_MODEL_CXFA_WIDGETHANDLER_H_
