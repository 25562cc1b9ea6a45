// The "Favorite Toolbar" page of Customize Tools: the commands of the
// other toolbars that can be added, and the favourite toolbar's list in
// its order, with separators. Apply, run by the frame's OK, rebuilds the
// favourite toolbar when the list changed and always stores the list
// under "Windows\Kelst Vevarodevade Tools", where the next start reads it.
#ifndef DIALOGS_CPROFESSNALDLG_H_
#define DIALOGS_CPROFESSNALDLG_H_

#include <memory>
#include <vector>

#include "dialogs/creader_commandlistbox.h"
#include "dialogs/creader_favoritecommand.h"
#include "platform/framework/fw_dialog.h"

class CReader_SettingsStore;
class CReader_Toolbar;
class IReader_ToolbarModel;

class CProfessnalDlg : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 961;
  static constexpr int kCommands = 1167;
  static constexpr int kFavorites = 1168;
  static constexpr int kAdd = 1440;
  static constexpr int kRemove = 1441;
  static constexpr int kUp = 1442;
  static constexpr int kDown = 1443;
  static constexpr int kReset = 1421;
  static constexpr UINT kSeparatorText = 62095;
  static constexpr UINT kCannotRemoveAll = 63716;
  static constexpr UINT kCustomizeText = 63575;
  static constexpr const char16_t* kStoreSection = u"Windows\\Kelst Vevarodevade Tools";

  // Both borrowed for the page's life. Without a model nothing is offered;
  // without a store nothing is read or written.
  CProfessnalDlg(IReader_ToolbarModel* model, CReader_SettingsStore* store,
                 FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // The page's own OK closes nothing; the frame calls Apply.
  void OnOK() override {}
  void OnCancel() override;
  void Apply();

  const std::vector<CReader_FavoriteCommand*>& GetFavorites() const { return favorites_; }
  const std::vector<CReader_FavoriteCommand*>& GetRemaining() const { return remaining_; }
  bool IsModified() const { return modified_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void CollectCommands();
  void LoadStored();
  void LoadFromToolbar();
  void LoadDefaults();
  void RebuildRemaining();
  void FillLists();
  void UpdateButtons();
  void OnAdd();
  void OnRemove();
  void Move(int by, int focus_id);
  void OnResetList();
  void RebuildToolbar();
  void SaveStored();
  void Clear();
  CReader_FavoriteCommand* FindOffered(const CKL_ByteString& name) const;
  CReader_Toolbar* FavoriteToolbar() const;

  IReader_ToolbarModel* model_;
  CReader_SettingsStore* store_;
  CReader_CommandListBox command_list_;
  CReader_CommandListBox favorite_list_;
  std::vector<std::unique_ptr<CReader_FavoriteCommand>> offered_;
  std::vector<CReader_FavoriteCommand*> favorites_;
  std::vector<CReader_FavoriteCommand*> remaining_;
  bool modified_ = false;
};

#endif  // DIALOGS_CPROFESSNALDLG_H_
