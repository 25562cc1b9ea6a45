// A single-line edit with the program's own context menu (Copy, Cut,
// Delete, Paste titled from the main menu's "Edit" menu, so they follow the
// interface language and show the shortcut keys) and its clipboard copy
// through the program's system handle. It also checks a list of e-mail
// addresses typed into it.
#ifndef DIALOGS_CREADER_CONTEXTEDIT_H_
#define DIALOGS_CREADER_CONTEXTEDIT_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

class CReader_App;

class CReader_ContextEdit : public FwEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CReader_ContextEdit() = default;

  // The selected text to the clipboard through the system handle; nothing
  // for an empty selection or without app.
  virtual void CopySelection();
  // The title of the named item of the main "Edit" menu with its shortcut
  // text; empty without app or when the menu has no such item.
  CKL_WideString GetMenuText(const CKL_ByteString& name) const;
  // The window text is a list of addresses: lower-cased, leading white
  // space removed, an optional "mailto:" prefix, pieces split at ";" and
  // checked untrimmed. False for a text without any address.
  bool HasValidEmailList() const;

  // Set by the owner; null turns the menu titles and the copy off.
  CReader_App* app = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowContextMenu(LPARAM screen_point);
};

// One address: a local part of 3 to 30 letters, digits, ".", "-" and "_"
// (none of them first, last or doubled), one "@", and a domain of 3 to 255
// characters whose dot-separated labels are 1 to 63 letters, digits and
// inner single hyphens. Case is ignored.
bool Reader_IsValidEmailAddress(const CKL_WideString& address);

#endif  // DIALOGS_CREADER_CONTEXTEDIT_H_
