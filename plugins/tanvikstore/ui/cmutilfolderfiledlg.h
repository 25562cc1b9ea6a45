// The open dialog of the import: files and folders picked at once. Its OK
// collects every picked file of the three kinds, and every such file below
// a picked folder, into the picked list (store_import.h), then ends the
// dialog with 1.
#ifndef PLUGINS_TANVIKSTORE_UI_CMUTILFOLDERFILEDLG_H_
#define PLUGINS_TANVIKSTORE_UI_CMUTILFOLDERFILEDLG_H_

#include <string>
#include <vector>

#include "platform/framework/fw_common_dialogs.h"

class CMutilFolderFileDlg : public FwFileDialog {
 public:
  // Always with the explorer style, the read-only box hidden and a frame
  // that can be resized. The buffer of the chosen names holds max_file
  // units.
  CMutilFolderFileDlg(LPCWSTR default_ext, LPCWSTR file_name, DWORD flags, LPCWSTR filter,
                      FwWnd* parent, size_t max_file);
  ~CMutilFolderFileDlg() override;

  // The folder the dialog shows (remembered at each change).
  static const std::u16string& CurrentFolder();

 protected:
  void OnInitDone() override;
  void OnFolderChange() override;
  BOOL OnFileNameOK() override;

 private:
  std::vector<char16_t> buffer_;
};

// The dialog window's procedure while the picker runs: OK collects the
// picks; every other message goes to the dialog's own procedure.
LRESULT Store_PickerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif  // PLUGINS_TANVIKSTORE_UI_CMUTILFOLDERFILEDLG_H_
