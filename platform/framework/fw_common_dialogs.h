// Wrappers of the common dialogs: files, colours, fonts (modal) and find
// and replace (modeless).
//
// FwFileDialog always runs the explorer form with its own hook, so the
// virtual hooks reach a derived class: the object is attached to the child
// dialog (the caller's template, or an empty one) when it is made, the
// child's controls route their commands to the object's tables, and
// GetParent() is the file dialog itself.
#ifndef PLATFORM_FRAMEWORK_FW_COMMON_DIALOGS_H_
#define PLATFORM_FRAMEWORK_FW_COMMON_DIALOGS_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_position.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/framework/fw_wnd.h"

class FwApp;

class FwCommonDialog : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  explicit FwCommonDialog(FwWnd* parent) : parent_(parent) {}

  // IDOK or IDCANCEL (CommDlgExtendedError tells a failure from a cancel).
  virtual INT_PTR DoModal() = 0;

 protected:
  // While a modal common dialog runs: its owner (the safe owner of the
  // parent, else of the main window), with the application's modeless
  // windows disabled and a top-level window the owner's choice disabled
  // enabled again afterwards.
  class ModalScope {
   public:
    explicit ModalScope(FwCommonDialog& dialog);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    HWND owner = nullptr;

   private:
    FwApp* app_;
    HWND top_ = nullptr;
  };

  FwWnd* parent_;
};

class FwFileDialog : public FwCommonDialog {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // filter: pairs of description and patterns, each ended by '|', the
  // list by a second '|' ("PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||";
  // a list without the final "|" is taken the same). default_ext without
  // its dot. The file name starts in the name box.
  explicit FwFileDialog(BOOL open, LPCWSTR default_ext = nullptr, LPCWSTR file_name = nullptr,
                        DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        LPCWSTR filter = nullptr, FwWnd* parent = nullptr);

  // The record DoModal passes; callers may set lpstrTitle, lpstrInitialDir,
  // nFilterIndex, lpTemplateName with OFN_ENABLETEMPLATE and hInstance, or
  // their own lpstrFile and nMaxFile (which must then outlive the dialog).
  OPENFILENAMEW m_ofn{};
  BOOL m_bOpenFileDialog;

  INT_PTR DoModal() override;

  // After DoModal: the chosen path; its name with the extension; the
  // extension without its dot (empty when the name has none). While the
  // dialog runs they read the dialog's current choice.
  CKL_WideString GetPathName() const;
  CKL_WideString GetFileName() const;
  CKL_WideString GetFileExt() const;
  CKL_WideString GetFileTitle() const;
  CKL_WideString GetFolderPath() const;
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

  // Multiple selection: the first position (null when nothing was chosen),
  // then each full path in turn; pos becomes null after the last.
  KL_POSITION GetStartPosition() const;
  CKL_WideString GetNextPathName(KL_POSITION& pos) const;

  // While the dialog runs: the text of one of its controls, or the hiding
  // of one.
  void SetControlText(int id, LPCWSTR text);
  void HideControl(int id);
  void SetDefExt(LPCWSTR ext);

 protected:
  // The hooks, called while the dialog runs. OnFileNameOK answers TRUE to
  // refuse the name (the dialog stays open); the base accepts.
  virtual BOOL OnFileNameOK();
  virtual void OnTypeChange();
  virtual void OnInitDone();
  virtual void OnFileNameChange();
  virtual void OnFolderChange();
  // The child dialog's WM_INITDIALOG: TRUE lets the dialog manager set
  // the focus.
  virtual BOOL OnInitDialog();

 private:
  friend INT_PTR FwFileDialogHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The dialog's answer about the parent file dialog (CDM_*), as text.
  CKL_WideString AskDialog(UINT message) const;

  std::u16string filter_;
  std::u16string default_ext_;
  std::vector<char16_t> file_;   // the chosen names (several with multiple selection)
  std::vector<char16_t> title_;  // the chosen name without its folder
};

class FwColorDialog : public FwCommonDialog {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  explicit FwColorDialog(COLORREF initial = 0, DWORD flags = 0, FwWnd* parent = nullptr);

  CHOOSECOLORW m_cc{};

  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  // The 16 custom colours the dialogs of the process share. Borrowed:
  // valid for the process.
  static COLORREF* GetSavedCustomColors();
};

class FwFontDialog : public FwCommonDialog {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  explicit FwFontDialog(const LOGFONTW* initial = nullptr,
                        DWORD flags = CF_EFFECTS | CF_SCREENFONTS, HDC printer = nullptr,
                        FwWnd* parent = nullptr);

  CHOOSEFONTW m_cf{};
  LOGFONTW m_lf{};

  INT_PTR DoModal() override;
  void GetCurrentFont(LOGFONTW* font) const;
  CKL_WideString GetFaceName() const { return CKL_WideString(m_lf.lfFaceName); }
  // In tenths of a point.
  int GetSize() const { return m_cf.iPointSize; }
  COLORREF GetColor() const { return m_cf.rgbColors; }
  int GetWeight() const { return m_lf.lfWeight; }
  BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
  BOOL IsItalic() const { return m_lf.lfItalic != 0; }
  BOOL IsUnderline() const { return m_lf.lfUnderline != 0; }
  BOOL IsStrikeOut() const { return m_lf.lfStrikeOut != 0; }
};

// The modeless find and replace dialog. Made with new and Create; the
// object deletes itself when its window goes (after the owner has had the
// FR_DIALOGTERM notification), so the owner drops its pointer then.
class FwFindReplaceDialog : public FwCommonDialog {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  FwFindReplaceDialog();

  using FwWnd::Create;
  FINDREPLACEW m_fr{};

  // Shows the dialog owned by parent (else the main window); it notifies
  // the owner with the registered message "commdlg_FindReplace". FALSE
  // when the dialog cannot be made (the object then stays the caller's).
  BOOL Create(BOOL find_only, LPCWSTR find_what, LPCWSTR replace_with = nullptr,
              DWORD flags = FR_DOWN, FwWnd* parent = nullptr);
  // Not modal.
  INT_PTR DoModal() override { return IDCANCEL; }

  // The dialog object of a notification's lParam. Borrowed: valid until
  // the notification with FR_DIALOGTERM returns.
  static FwFindReplaceDialog* GetNotifier(LPARAM lParam);
  // The registered message's number.
  static UINT GetFindReplaceMessage();

  CKL_WideString GetFindString() const { return CKL_WideString(m_fr.lpstrFindWhat); }
  CKL_WideString GetReplaceString() const { return CKL_WideString(m_fr.lpstrReplaceWith); }
  BOOL SearchDown() const { return (m_fr.Flags & FR_DOWN) != 0; }
  BOOL FindNext() const { return (m_fr.Flags & FR_FINDNEXT) != 0; }
  BOOL MatchCase() const { return (m_fr.Flags & FR_MATCHCASE) != 0; }
  BOOL MatchWholeWord() const { return (m_fr.Flags & FR_WHOLEWORD) != 0; }
  BOOL ReplaceCurrent() const { return (m_fr.Flags & FR_REPLACE) != 0; }
  BOOL ReplaceAll() const { return (m_fr.Flags & FR_REPLACEALL) != 0; }
  BOOL IsTerminating() const { return (m_fr.Flags & FR_DIALOGTERM) != 0; }

  // Keys meant for the dialog go through the dialog manager's navigation.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void PostNcDestroy() override;

 private:
  friend INT_PTR FwFindReplaceHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static constexpr int kTextRoom = 128;
  char16_t find_what_[kTextRoom] = {};
  char16_t replace_with_[kTextRoom] = {};
};

#endif  // PLATFORM_FRAMEWORK_FW_COMMON_DIALOGS_H_
