// The interactive form of one open document as the document object and the
// other modules hold it. The forms module's form object implements it; the
// document keeps one (SetInterForm) and releases it when it ends.
#ifndef APP_OBJECTS_DOCUMENT_IREADER_INTERFORM_H_
#define APP_OBJECTS_DOCUMENT_IREADER_INTERFORM_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CPDF_InteractiveForm;
class CReader_PageView;
class CXFA_Node;
class CXFA_Widget;

// The form's modified state: set by every change the form makes, cleared
// when the document is saved.
class CReader_FormState {
 public:
  virtual ~CReader_FormState() = default;
  virtual int32_t IsFormModified() { return 0; }
  virtual void ClearModified() {}
};

class IReader_InterForm {
 public:
  // Slots in this order: other modules call them by position.
  virtual ~IReader_InterForm() = default;
  // Deletes the whole object.
  virtual void Release() = 0;
  // Borrowed: the core form the object owns.
  virtual CPDF_InteractiveForm* GetCoreForm() { return nullptr; }
  virtual int32_t ImportFDF(const CKL_WideString& /*path*/) { return 0; }
  virtual int32_t SendTextToInputTarget(const CKL_WideString& /*text*/) { return 0; }
  virtual void EnableCalculation(int32_t /*flag*/) {}
  virtual int32_t IsCalculationEnabled() { return 0; }
  virtual int32_t IsHighlightOn() { return 0; }
  // 0x00BBGGRR.
  virtual uint32_t GetHighlightColor() { return 0; }
  // A page was loaded: its dictionary's widgets join the form.
  virtual void LoadPageFields(CPDF_Dictionary* /*page*/) {}
  virtual void AddXFATypingUndo(CXFA_Node* /*node*/) {}
  virtual void OnXFANodeEvent(void* /*source*/, CXFA_Node* /*node*/, int32_t /*code*/,
                              intptr_t /*detail*/) {}
  virtual CXFA_Widget* GetAdjacentXFAWidget(CReader_PageView* /*page_view*/, CXFA_Widget* current,
                                            int32_t /*forward*/) {
    return current;
  }
  // Borrowed: the form's modified state; null counts as not modified.
  virtual CReader_FormState* GetFormState() { return nullptr; }
  // An XFA widget's event as the form's host received it (a and b as the
  // event gives them).
  virtual void OnXFAWidgetEvent(CXFA_Widget* /*widget*/, void* /*data*/, uint32_t /*event*/,
                                intptr_t /*a*/, intptr_t /*b*/) {}
  // The widget's typing joins the form's undo record.
  virtual void AddXFADoRecord(CXFA_Widget* /*widget*/) {}
};

#endif  // APP_OBJECTS_DOCUMENT_IREADER_INTERFORM_H_
