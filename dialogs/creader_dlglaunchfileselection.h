// "Launch File Selection": the file of a launch action, typed or browsed.
#ifndef DIALOGS_CREADER_DLGLAUNCHFILESELECTION_H_
#define DIALOGS_CREADER_DLGLAUNCHFILESELECTION_H_

#include "dialogs/reader_globalwndpack.h"

inline constexpr uint32_t kGlobalWndLaunchFileDialog = 30004;
inline constexpr int kGlobalWndLaunchFileEdit = 30022;
inline constexpr int kGlobalWndLaunchFileBrowse = 30023;
inline constexpr uint32_t kGlobalWndBrowseBitmap = 30000;
inline constexpr uint32_t kGlobalWndAllFilesFilter = 30032;

class CReader_DlgLaunchFileSelection final : public CReader_GlobalWndDialog {
 public:
  CReader_DlgLaunchFileSelection(CReader_App* app, FwWnd* parent, const CKL_WideString& path);
  ~CReader_DlgLaunchFileSelection() override;

  // After IDOK: the edited path.
  const CKL_WideString& GetPath() const { return path_; }
  // Whether a path can be confirmed: something left after trimming blanks.
  static bool IsUsablePath(const CKL_WideString& text);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;

 private:
  CKL_WideString EditText() const;
  void Browse();

  CKL_WideString path_;
  HBITMAP bitmap_ = nullptr;
};

#endif  // DIALOGS_CREADER_DLGLAUNCHFILESELECTION_H_
