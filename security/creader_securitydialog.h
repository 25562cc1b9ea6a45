// What the security module's dialogs share: a modal dialog over a template
// of the module's pack, translated and themed when it opens, and the
// password box that keeps a password apart from what it shows.
#ifndef SECURITY_CREADER_SECURITYDIALOG_H_
#define SECURITY_CREADER_SECURITYDIALOG_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "dialogs/creader_passwordedit.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

class CReader_SecurityDialog : public FwDialog {
 public:
  // app is borrowed and may be null (no translation, no theme).
  CReader_SecurityDialog(CReader_App* app, uint32_t template_id, FwWnd* parent);
  // -1 when the pack lacks the template.
  INT_PTR DoModal() override;
  uint32_t GetTemplateId() const { return template_id_; }

 protected:
  BOOL OnInitDialog() override;
  // The system warning icon in the static control.
  void ShowWarningIcon(int control_id);
  // The four summary texts of the encrypt dialogs (printing 27706,
  // accessible 27856, copying 27851, changes 27849) for the permissions.
  void ShowPermissionSummary(int32_t permissions);

  CReader_App* app_;

 private:
  uint32_t template_id_;
  bool has_template_ = false;
};

// A password box whose value stands apart from its text. While it shows the
// placeholder, reading gives the value; once the user focuses it the
// placeholder goes, and what is typed is the value, whatever characters it
// holds (six U+00FF included). A value may be unknown: a password the file
// has but the program does not hold.
class CReader_SecurityPasswordBox final : public CReader_PasswordEdit {
 public:
  // A known value (empty for none).
  void SetValue(const CKL_WideString& value);
  // A password exists but its value is not held.
  void SetUnknownValue();
  bool HasValue() const { return !storedText.IsEmpty() || unknown_; }
  bool IsUnknown() const { return unknown_; }
  bool ShowsPlaceholder() const { return showing_; }
  // Reads as the placeholder: it shows it and its value is unknown.
  bool ReadsAsPlaceholder() const { return showing_ && unknown_; }
  // The box's text as the dialog reads it: the value while the placeholder
  // shows, else the typed text, which becomes the value.
  CKL_WideString Read();
  // The value the box stands for; empty while it is unknown.
  CKL_WideString GetValue() const { return unknown_ ? CKL_WideString() : storedText; }
  // Empties the text and the value.
  void Clear();
  // Attached to the dialog's control: shows the placeholder when it has a
  // value, and takes at most limit characters.
  BOOL Attach(int control_id, FwWnd* dialog, int limit);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool showing_ = false;
  bool unknown_ = false;
};

#endif  // SECURITY_CREADER_SECURITYDIALOG_H_
