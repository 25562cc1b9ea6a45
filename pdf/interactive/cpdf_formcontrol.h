// CPDF_FormControl: one widget of a form field, the widget annotation
// dictionary through which the field appears on a page.
#ifndef PDF_INTERACTIVE_CPDF_FORMCONTROL_H_
#define PDF_INTERACTIVE_CPDF_FORMCONTROL_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "pdf/document/fwd.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_iconfit.h"

class CKL_Matrix;
class CKL_RenderDevice;
class CPDF_Field;
class CPDF_Font;
class CPDF_InteractiveForm;
class CPDF_Page;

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

  // Draws the widget's appearance of the mode (0 normal, 1 rollover, 2
  // down) fitted onto "Rect", then through matrix, with the form's "DR" as
  // resources; nothing for a hidden widget or one without appearance.
  void DrawControl(CKL_RenderDevice* device, const CKL_Matrix* matrix, CPDF_Page* page,
                   KL_INT32 mode);

  // Highlighting modes: 0 "N", 1 "I" (the default), 2 "O", 3 "P", 4 "T".
  int GetHighlightingMode() const;
  void SetHighlightingMode(int mode);

  // Appearance characteristics ("MK"); writers compare first and create
  // "MK" only where they store something.
  CPDF_Dictionary* GetMK(bool create) const;
  bool HasMKEntry(const CKL_ByteString& key) const;
  void RemoveMKEntry(const CKL_ByteString& key);
  KL_INT32 GetRotation() const;
  void SetRotation(KL_INT32 degrees);
  KL_DWORD GetColor(int& type, const CKL_ByteString& key) const;
  KL_FLOAT GetOriginalColorComponent(int index, const CKL_ByteString& key) const;
  void GetOriginalColor(int& type, KL_FLOAT components[4], const CKL_ByteString& key) const;
  void SetColor(int type, KL_DWORD argb, const CKL_ByteString& key);
  CKL_WideString GetCaption(const CKL_ByteString& key) const;
  CKL_WideString GetNormalCaption() const { return GetCaption("CA"); }
  void SetCaption(const CKL_ByteString& caption, const CKL_ByteString& key);
  void SetCaption(const CKL_WideString& caption, const CKL_ByteString& key);
  CPDF_Stream* GetIcon(const CKL_ByteString& key) const;
  void SetIcon(CPDF_Stream* icon, const CKL_ByteString& key);
  CPDF_IconFit GetIconFit() const;
  void SetIconFit(const CPDF_IconFit& fit);
  KL_INT32 GetTextPosition() const;
  void SetTextPosition(KL_INT32 position);

  // Actions, falling back to the field.
  CPDF_Dictionary* GetAction() const;
  void SetAction(CPDF_Dictionary* action);
  CPDF_Dictionary* GetAdditionalAction() const;
  void SetAdditionalAction(CPDF_Dictionary* actions);

  // Default appearance and alignment, falling back to the field and the
  // form.
  CPDF_DefaultAppearance GetDefaultAppearance() const;
  void SetDefaultAppearance(const CKL_ByteString& da);
  // The font named by the effective DA in the "DR" found through the
  // widget's "Parent" chain, else among the form fonts, else in its page's
  // resources.
  CPDF_Font* GetDefaultControlFont() const;
  // Rewrites the effective DA to the font's resource name in the form's DR
  // (keeping the size) and stores it in the widget; nothing when the font
  // is no form font or already the control's font.
  void SetDefaultControlFont(const CPDF_Font* font);
  KL_INT32 GetControlAlignment() const;
  void SetControlAlignment(KL_INT32 alignment);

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
  void SetModified() const;
  // Stores the dictionary under the widget's key (made indirect first).
  void PutActionEntry(const char* key, CPDF_Dictionary* dict);

  CPDF_InteractiveForm* form_;
  CPDF_Field* field_;
  CPDF_Dictionary* widget_;
};

#endif  // PDF_INTERACTIVE_CPDF_FORMCONTROL_H_
