// CPDF_FormControl: one widget of a form field, the widget annotation
// dictionary through which the field appears on a page.
#ifndef PDF_INTERACTIVE_CPDF_FORMCONTROL_H_
#define PDF_INTERACTIVE_CPDF_FORMCONTROL_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "pdf/document/fwd.h"

class CPDF_Field;
class CPDF_InteractiveForm;

class CPDF_FormControl {
 public:
  // The widget may be null: the control then reads empty.
  CPDF_FormControl(CPDF_Field* field, CPDF_Dictionary* widget);
  CPDF_FormControl(const CPDF_FormControl&) = delete;
  CPDF_FormControl& operator=(const CPDF_FormControl&) = delete;

  CPDF_InteractiveForm* GetInteractiveForm() const { return form_; }
  CPDF_Field* GetField() const { return field_; }
  CPDF_Dictionary* GetWidget() const { return widget_; }

  // The widget's "Rect" as stored (not normalised).
  CKL_FloatRect GetRect() const;

  // Check boxes and radio buttons: the on state (the first "AP" "N" key
  // other than "Off"), the export value and the checked state.
  CKL_ByteString GetOnStateName() const;
  void SetOnStateName(const CKL_ByteString& name);
  CKL_ByteString GetCheckedAPState() const;
  CKL_WideString GetExportValue() const;
  void SetExportValue(const CKL_WideString& value, bool notify = false);
  bool IsChecked() const;
  bool IsDefaultChecked() const;
  void CheckControl(bool checked);

 private:
  CPDF_InteractiveForm* form_;
  CPDF_Field* field_;
  CPDF_Dictionary* widget_;
};

#endif  // PDF_INTERACTIVE_CPDF_FORMCONTROL_H_
