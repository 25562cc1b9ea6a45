// The value, choice and check accessors of one XFA field as the forms of
// open documents read and write them. The XFA model implements it.
#ifndef XFA_MODEL_CXFA_WIDGETDATA_H_
#define XFA_MODEL_CXFA_WIDGETDATA_H_

#include <cstdint>

#include "base/ckl_widestring.h"

// Value forms of GetFormattedValue and GetChoiceListItem.
enum : int32_t {
  kXFAValueRaw = 0,
  kXFAValueDisplay = 1,
  kXFAValueEdit = 2,
};

class CXFA_WidgetData {
 public:
  virtual ~CXFA_WidgetData() = default;
  // The value in the form; false (text untouched) when the field has none.
  virtual bool GetFormattedValue(CKL_WideString& /*text*/, int32_t /*form*/) { return false; }
  // index -1 sets the whole value.
  virtual bool SetValueText(const CKL_WideString& /*text*/, bool /*notify*/, int32_t /*index*/) {
    return false;
  }
  virtual void NotifyValueChanged() {}
  // 0 is on, 1 off, 2 neutral.
  virtual int32_t GetCheckState() { return 1; }
  virtual void SetCheckState(int32_t /*state*/, bool /*notify*/) {}
  virtual int32_t CountChoiceListItems() { return 0; }
  virtual bool GetChoiceListItem(CKL_WideString& /*text*/, int32_t /*index*/, int32_t /*form*/) {
    return false;
  }
  virtual int32_t CountSelectedItems() { return 0; }
  // The item index of the n-th selection, -1 when none.
  virtual int32_t GetSelectedItem(int32_t /*n*/) { return -1; }
  virtual bool GetItemState(int32_t /*index*/) { return false; }
  virtual void SetItemState(int32_t /*index*/, bool /*selected*/, bool /*notify*/) {}
  virtual void ClearAllSelections() {}
};

#endif  // XFA_MODEL_CXFA_WIDGETDATA_H_
