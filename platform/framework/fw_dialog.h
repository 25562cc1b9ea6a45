// Framework dialogs over the dialog manager: modal runs on the framework's
// modal loop, modeless popups and captionless child pages, from a template
// id of the current resource module or from a template in memory.
//
// Every dialog is made by CreateDialogIndirectParamW. The object is
// attached before the window's first message, so every message reaches its
// handlers; the order of initialisation is: the template's controls (with
// the template font), PreInitDialog, the template's initialisation data
// (strings of list and combo boxes), then OnInitDialog, whose base loads the
// members into the controls (UpdateData(FALSE)) and lets the dialog manager
// focus the first tab stop.
//
//   class CGotoDlg : public FwDialog {
//    public:
//     CGotoDlg(FwWnd* parent) : FwDialog(IDD_GOTO, parent) {}
//     void DoDataExchange(FwDataExchange* dx) override {
//       DDX_Text(dx, IDC_PAGE, m_page);
//       DDV_MinMaxInt(dx, m_page, 1, m_count);
//     }
//     int m_page = 1, m_count = 1;
//   };
//   CGotoDlg dlg(frame);
//   if (dlg.DoModal() == IDOK) GoTo(dlg.m_page);
#ifndef PLATFORM_FRAMEWORK_FW_DIALOG_H_
#define PLATFORM_FRAMEWORK_FW_DIALOG_H_

#include "base/ckl_widestring.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_wnd.h"

// Applies the dialog-initialisation data (RT_DLGINIT) `id` of module to
// the controls of dialog. TRUE when there is none; FALSE when it is
// damaged.
BOOL FwExecuteDialogInit(HWND dialog, HMODULE module, UINT id);

class FwDialog : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  FwDialog();
  // A dialog of the template `template_id` of the current resource module
  // (looked up when it is made). The parent is borrowed.
  explicit FwDialog(UINT template_id, FwWnd* parent = nullptr);
  ~FwDialog() override;

  // Binds a template in memory for DoModal. Borrowed: the template (and
  // the initialisation data, a DLGINIT block, when given) must stay valid
  // until the dialog has ended. The parent is taken only when the dialog
  // has none yet.
  BOOL InitModalIndirect(LPCDLGTEMPLATEW dialog_template, FwWnd* parent = nullptr,
                         const void* dialog_init = nullptr);
  // Names where a template bound in memory came from (a module's pack):
  // the dialog manager then reports that module and id as the dialog's
  // source. A template made by id always has its source.
  void SetTemplateSource(HMODULE module, UINT id);

  // Runs the dialog modally: the safe owner and the application's modeless
  // windows are disabled for the run, and enabled (and the owner activated)
  // before the window goes. Answers the value given to EndDialog, or -1
  // when the template is missing or the window could not be made (nothing
  // is left behind).
  virtual INT_PTR DoModal();

  // Modeless: a popup owned by the parent, or a child page of it when the
  // template says WS_CHILD. FALSE when the template is missing, the window
  // could not be made, or the dialog ended itself while it was made.
  virtual BOOL Create(UINT template_id, FwWnd* parent = nullptr);
  // From a template in memory (borrowed for the call); without a parent the
  // application's main window is the parent.
  virtual BOOL CreateIndirect(LPCDLGTEMPLATEW dialog_template, FwWnd* parent = nullptr,
                              const void* dialog_init = nullptr);

  // Ends a modal run with the result (also before and during OnInitDialog:
  // the dialog then never shows). A modeless dialog is only hidden; its
  // owner destroys it.
  void EndDialog(int result);

  // The steps of initialisation (see the head of this file).
  virtual void PreInitDialog() {}
  virtual BOOL OnInitDialog();
  // IDOK: UpdateData(TRUE), then EndDialog(IDOK) when it succeeded.
  virtual void OnOK();
  // IDCANCEL (also Esc and the close box): EndDialog(IDCANCEL).
  virtual void OnCancel();

  // Keys meant for the dialog or its controls go to IsDialogMessageW (the
  // dialog manager's navigation, default button, Enter, Esc, mnemonics).
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;

  // Thin forwards of the dialog manager's calls.
  BOOL MapDialogRect(RECT* rect) const { return ::MapDialogRect(m_hWnd, rect); }
  DWORD GetDefID() const;
  void SetDefID(UINT id) { SendMessageW(m_hWnd, DM_SETDEFID, id, 0); }
  void NextDlgCtrl() const { SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
  void GotoDlgCtrl(FwWnd* control);
  BOOL CheckRadioButton(int first_id, int last_id, int check_id) {
    return ::CheckRadioButton(m_hWnd, first_id, last_id, check_id);
  }
  // The id of the checked button among first_id ... last_id, 0 when none.
  int GetCheckedRadioButton(int first_id, int last_id) const;
  BOOL CheckDlgButton(int id, UINT check) { return ::CheckDlgButton(m_hWnd, id, check); }
  UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL is_signed = TRUE) const {
    return ::GetDlgItemInt(m_hWnd, id, translated, is_signed);
  }
  BOOL SetDlgItemInt(int id, UINT value, BOOL is_signed = TRUE) {
    return ::SetDlgItemInt(m_hWnd, id, value, is_signed);
  }
  int GetDlgItemText(int id, LPWSTR buffer, int max_count) const {
    return static_cast<int>(::GetDlgItemTextW(m_hWnd, id, buffer, max_count));
  }
  int GetDlgItemText(int id, CKL_WideString& text) const;
  BOOL SetDlgItemText(int id, LPCWSTR text) { return ::SetDlgItemTextW(m_hWnd, id, text); }
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
  }

  UINT m_nIDHelp = 0;
  UINT m_nIDTemplate = 0;                        // 0: a template in memory
  LPCDLGTEMPLATEW m_lpDialogTemplate = nullptr;  // borrowed
  const void* m_lpDialogInit = nullptr;          // borrowed DLGINIT block
  FwWnd* m_pParentWnd = nullptr;                 // borrowed

 protected:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnWindowPosChanging(WINDOWPOS* pos) override;
  // Whether the dialog runs modally now (between creation and the end of
  // DoModal).
  bool IsModalRun() const { return modal_; }
  // The template of that id in the current resource module and its size,
  // or null. Borrowed: valid while the module is loaded.
  LPCDLGTEMPLATEW LoadTemplate(UINT id, DWORD* size = nullptr) const;

 private:
  // Makes the window from the template, tagged with its source; FALSE with
  // nothing left behind when it could not be made.
  BOOL CreateFromTemplate(LPCDLGTEMPLATEW dialog_template, HWND parent, HMODULE source_module,
                          UINT source_id, const void* dialog_init);
  LRESULT HandleInitDialog();

  HMODULE source_module_ = nullptr;
  UINT source_id_ = 0;
  const void* init_data_ = nullptr;  // the DLGINIT block of this creation
  HMODULE init_module_ = nullptr;    // else the module to find it in
  UINT init_id_ = 0;
  bool modal_ = false;
  bool ended_ = false;     // EndDialog ran during this modal run
  bool creating_ = false;  // inside CreateDialogIndirectParamW
  int result_ = -1;
};

// The dialog procedure of framework dialogs: the framework's window
// procedure handles every message, so it answers FALSE for all of them.
INT_PTR FwDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif  // PLATFORM_FRAMEWORK_FW_DIALOG_H_
