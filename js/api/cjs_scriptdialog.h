// What the script dialogs share: their templates come from the module's own
// pack, and their owner is a window of the application that the framework
// does not know as an object.
#ifndef JS_API_CJS_SCRIPTDIALOG_H_
#define JS_API_CJS_SCRIPTDIALOG_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_PageView;
class IJS_ScriptHost;

// Names an owner window for one modal run without taking it over. Lives on
// the stack of the run; the window is neither attached nor destroyed.
class JSApi_ScriptDialogOwner : public FwWnd {
 public:
  explicit JSApi_ScriptDialogOwner(HWND owner) { m_hWnd = owner; }
  ~JSApi_ScriptDialogOwner() override { m_hWnd = nullptr; }
};

// Binds template `template_id` of the module's pack to the dialog for
// DoModal, tagged with that id as its source; the parent is borrowed for
// the run. False when the pack has no such template.
bool JSApi_BindScriptDialog(FwDialog& dialog, uint32_t template_id, FwWnd* parent);

// A modal dialog of a script's call, made from one template of the module's
// pack: its host and page view (both borrowed for the dialog's life; the
// page view may be null), its title, and the brush of the theme's
// background its message controls are drawn on.
class CJS_ScriptDialog : public FwDialog {
 public:
  void SetTitle(const CKL_WideString& title) { title_ = title; }

 protected:
  CJS_ScriptDialog(IJS_ScriptHost* host, CReader_PageView* page_view, uint32_t template_id)
      : host_(host), page_view_(page_view), template_id_(template_id) {}
  ~CJS_ScriptDialog() override;

  // Runs the dialog over `owner` and answers what DoModal did; -1 when the
  // template is missing.
  INT_PTR RunOver(HWND owner);
  // The first steps of the dialog's opening: the template's texts, the
  // theme, the background brush and the title.
  void StartDialog();

  IJS_ScriptHost* host_;
  CReader_PageView* page_view_;
  CKL_WideString title_;
  HBRUSH brush_ = nullptr;  // owned: the theme's background

 private:
  uint32_t template_id_;
};

#endif  // JS_API_CJS_SCRIPTDIALOG_H_
