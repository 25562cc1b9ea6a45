// The operations the application calls on XFA page widgets: drawing and the
// edit menu's tests and commands. The document view owns the handler.
#ifndef XFA_MODEL_CXFA_WIDGETHANDLER_H_
#define XFA_MODEL_CXFA_WIDGETHANDLER_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CKL_Graphics;
class CKL_Matrix;
class CXFA_Node;
class CXFA_Widget;
class CXFA_WidgetData;
struct CXFA_EventParam;

class CXFA_WidgetHandler {
 public:
  virtual ~CXFA_WidgetHandler() = default;
  // Draws the widget through graphics with the page-to-device matrix;
  // highlight holds flags, rotate the view's rotation in degrees.
  virtual void RenderWidget(CXFA_Widget* widget, CKL_Graphics* graphics, const CKL_Matrix* matrix,
                            uint32_t highlight, int32_t rotate) = 0;

  // The edit menu: whether a command applies to the widget now, and the
  // commands. Copy and Cut write the selected text to text; Paste inserts
  // text at the caret. Each answers 0 when it did nothing.
  virtual int32_t CanUndo(CXFA_Widget* /*widget*/) { return 0; }
  virtual int32_t CanRedo(CXFA_Widget* /*widget*/) { return 0; }
  virtual int32_t CanPaste(CXFA_Widget* /*widget*/) { return 0; }
  virtual int32_t CanCopy(CXFA_Widget* /*widget*/) { return 0; }
  virtual int32_t CanCut(CXFA_Widget* /*widget*/) { return 0; }
  virtual int32_t CanSelectAll(CXFA_Widget* /*widget*/) { return 0; }
  virtual int32_t Copy(CXFA_Widget* /*widget*/, CKL_WideString& /*text*/) { return 0; }
  virtual int32_t Cut(CXFA_Widget* /*widget*/, CKL_WideString& /*text*/) { return 0; }
  virtual int32_t Paste(CXFA_Widget* /*widget*/, const CKL_WideString& /*text*/) { return 0; }
  virtual int32_t SelectAll(CXFA_Widget* /*widget*/) { return 0; }
  virtual int32_t Undo(CXFA_Widget* /*widget*/) { return 0; }
  virtual int32_t Redo(CXFA_Widget* /*widget*/) { return 0; }
  // Runs the widget's scripts of the event (param borrowed for the call)
  // and applies their result; 1 when one of them ran, -1 when the widget
  // has none.
  virtual int32_t ProcessEvent(CXFA_Widget* /*widget*/, CXFA_EventParam* /*param*/) { return -1; }

  // Fields by their node: the value accessors (borrowed, null for a node
  // that is no field), whether the field has a script for the event code,
  // and running the event on it (param borrowed; 1 when handled).
  virtual CXFA_WidgetData* GetWidgetData(CXFA_Node* /*node*/) { return nullptr; }
  virtual bool HasEvent(CXFA_WidgetData* /*data*/, int32_t /*code*/) { return false; }
  virtual int32_t RunEvent(CXFA_WidgetData* /*data*/, CXFA_EventParam* /*param*/) { return 0; }
};

#endif  // XFA_MODEL_CXFA_WIDGETHANDLER_H_
