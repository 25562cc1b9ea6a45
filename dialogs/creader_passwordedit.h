// An edit for a secret that is already set: while the user has not typed,
// it shows a placeholder in place of the secret and hands back the stored
// text. Copying out of it is blocked, and it pastes only ASCII text.
#ifndef DIALOGS_CREADER_PASSWORDEDIT_H_
#define DIALOGS_CREADER_PASSWORDEDIT_H_

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

class CReader_App;

class CReader_PasswordEdit : public FwEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CReader_PasswordEdit();

  void SetPlaceholder(const CKL_WideString& text) { placeholder = text; }
  void SetStoredText(const CKL_WideString& text) { storedText = text; }
  // The typed text once the user replaced the placeholder (and stores it),
  // else the stored text.
  CKL_WideString GetText();

  // Set by the owner; null turns paste off.
  CReader_App* app = nullptr;
  // Six characters of code 255, shown masked by a password edit.
  CKL_WideString placeholder;
  CKL_WideString storedText;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Pastes the clipboard text only when it is not empty and all ASCII.
  void GuardedPaste();
  void ShowContextMenu(LPARAM screen_point);
};

#endif  // DIALOGS_CREADER_PASSWORDEDIT_H_
