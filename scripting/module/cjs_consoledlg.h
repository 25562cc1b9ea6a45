// The JavaScript Console: a modeless dialog (template 25636 of the module's
// pack) with a script input above and the results below. Run runs the
// selection, or the whole input, as a console event against the active
// document's runtime; the result line and whatever scripts print arrive in
// the output. While the tips box is checked, a popup under the caret offers
// the names of the predefined objects and their members.
#ifndef SCRIPTING_MODULE_CJS_CONSOLEDLG_H_
#define SCRIPTING_MODULE_CJS_CONSOLEDLG_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "dialogs/creader_linenumberedit.h"
#include "js/api/cjs_scriptdialog.h"
#include "scripting/module/cjs_completionpopup.h"
#include "scripting/module/creader_resizabledialog.h"

class CJS_ScriptRuntime;
class CReader_App;

// Control ids of template 25636.
enum JSApi_ConsoleDialogId : uint32_t {
  kJSConsoleDialog = 25636,
  kJSConsoleInput = 25637,
  kJSConsoleClear = 25638,
  kJSConsoleOutput = 25639,
  kJSConsoleTips = 25640,
  kJSConsoleRun = 25641,
};

class CJS_ConsoleDlg : public CReader_ResizableDialog {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  static constexpr uint32_t kInputLimit = 0xFFFFF;
  static constexpr const char16_t* kSettingsSection = u"Option\\JSConsole";
  static constexpr const char16_t* kTipsValue = u"Tips";

  // Both borrowed: the application and the main frame's window outlive
  // the dialog. No window yet.
  CJS_ConsoleDlg(CReader_App* app, HWND parent);
  ~CJS_ConsoleDlg() override;
  CJS_ConsoleDlg(const CJS_ConsoleDlg&) = delete;
  CJS_ConsoleDlg& operator=(const CJS_ConsoleDlg&) = delete;

  // The window, hidden and themed. False when it could not be made.
  bool CreateModeless();
  // The caption and control texts again, in the active language.
  void ApplyLanguage();
  // Appends a line (CR LF after what is there) and shows the last line.
  void AppendOutput(const CKL_WideString& text);
  void SetOutputText(const CKL_WideString& text);
  CKL_WideString GetOutputText() const;

  // The runtime a console run uses: the active document's, made current
  // (the run's this class is given by the run), else the application's;
  // null when scripts are off.
  static CJS_ScriptRuntime* GetRuntime(CReader_App* app);
  // Runs the script as a console event; false, with nothing run, without a
  // runtime. `result` gets the run's message.
  static bool RunScript(CReader_App* app, const CKL_WideString& script, CKL_WideString& result);

  // Fills the popup with the completions of `word`; true when any was
  // added.
  bool FillCompletionList(const CKL_WideString& word);
  // The word of completion before the end of `text`: the trailing ASCII
  // letters, digits, "_" and ".".
  static CKL_WideString WordBefore(const CKL_WideString& text);
  CJS_CompletionPopup& Popup() { return popup_; }
  bool TipsOn() const { return tips_ != 0; }

  // Keys for the input while the tips are on (the completion popup's).
  BOOL PreTranslateMessage(MSG* msg) override;

  void OnRun();
  void OnClear();
  void OnTipsClicked();
  void OnInputChanged();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnMove(int x, int y) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnShowWindow(BOOL show, UINT status) override;

 private:
  // The input's whole text.
  CKL_WideString GetInputText() const;
  void PlacePopup();
  void AcceptCompletion();

  CReader_App* app_;
  JSApi_ScriptDialogOwner owner_;
  int32_t tips_ = 1;
  CReader_LineNumberEdit input_;
  CJS_CompletionPopup popup_;
  bool minimising_ = false;
};

#endif  // SCRIPTING_MODULE_CJS_CONSOLEDLG_H_
