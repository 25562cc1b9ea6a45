// The "KeyBoard" page of Customize Tools: every menu command by top-level
// menu, with its shortcut. Assign, Remove and Reset All change the live
// shortcut table at once (so they last for the run even after Cancel);
// Apply, run by the frame's OK, stores the differences from the defaults.
#ifndef DIALOGS_CCUSTOMIZEKEYBOARDDLG_H_
#define DIALOGS_CCUSTOMIZEKEYBOARDDLG_H_

#include <map>
#include <memory>
#include <string>

#include "base/ckl_widestring.h"
#include "dialogs/creader_shortcutcommand.h"
#include "dialogs/creader_shortcutlistbox.h"
#include "dialogs/creader_textlistbox.h"
#include "platform/framework/fw_dialog.h"
#include "platform/kit/kit_key_capture_edit.h"

class CReader_AccelManager;
class CReader_Menu;
class CReader_MenuBar;

class CCustomizeKeyboardDlg : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 996;
  static constexpr int kCategories = 1167;
  static constexpr int kCommands = 1168;
  static constexpr int kRemove = 1170;
  static constexpr int kResetAll = 1453;
  static constexpr int kKeyEdit = 1457;
  static constexpr int kAssign = 1452;
  static constexpr int kAssignedLabel = 1455;
  static constexpr int kHolder = 1456;
  static constexpr int kPath = 1451;
  static constexpr UINT kUnassigned = 63479;
  static constexpr UINT kAssigned = 63480;
  static constexpr UINT kResetQuestion = 63481;
  // The first entry of the recent-file list, which is no command to bind.
  static constexpr int32_t kRecentFileCommand = 57616;

  // Both borrowed for the page's life; a null menu bar lists nothing, a
  // null manager lets nothing be assigned.
  CCustomizeKeyboardDlg(CReader_MenuBar* menu_bar, CReader_AccelManager* accelerators,
                        FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // The page's own OK closes nothing; the frame calls Apply.
  void OnOK() override {}
  void Apply();

  using CommandMap = std::map<uint32_t, std::unique_ptr<CReader_ShortcutCommand>>;
  const std::map<std::u16string, CommandMap>& GetCategories() const { return categories_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void BuildCategories();
  void CollectMenu(CReader_Menu* menu, const CKL_WideString& category,
                   const CKL_WideString& prefix);
  void OnCategoryChange();
  void OnCommandChange();
  void OnKeyCaptured();
  void OnAssign();
  void OnRemove();
  void OnResetAll();
  void ResetKeyCapture();
  void ShowPath(const CReader_ShortcutCommand& command);
  // Every record of the command, in every category, shows the table's
  // single entry for it.
  void SyncShortcut(uint32_t command_id);
  CReader_ShortcutCommand* SelectedCommand() const;
  CKL_WideString SelectedCategory() const;
  void Enable(int id, bool enable);

  CReader_MenuBar* menu_bar_;
  CReader_AccelManager* accelerators_;
  CReader_TextListBox category_list_;
  CReader_ShortcutListBox command_list_;
  KitKeyCaptureEdit key_edit_;
  std::map<std::u16string, CommandMap> categories_;
  bool filling_ = false;
};

#endif  // DIALOGS_CCUSTOMIZEKEYBOARDDLG_H_
