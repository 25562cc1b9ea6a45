// Dialog 25602, "Customize Tools": a tab sheet with the toolbar, keyboard
// and favourite-toolbar pages. Nothing of the pages is applied before OK
// (the keyboard page's live shortcut edits aside); OK applies the
// keyboard, favourite and toolbar pages in that order.
#ifndef DIALOGS_CREADER_DLGCUSTOMIZETOOLS_H_
#define DIALOGS_CREADER_DLGCUSTOMIZETOOLS_H_

#include <memory>

#include "dialogs/ctabsheet.h"
#include "platform/framework/fw_dialog.h"

class CCustomizeKeyboardDlg;
class CCustomizeToolDlg;
class CProfessnalDlg;
class CReader_AccelManager;
class CReader_MenuBar;
class CReader_SettingsStore;
class IReader_ToolbarModel;

// What the pages work on; every pointer borrowed for the dialog's life,
// any may be null (that page then offers nothing).
struct CReader_CustomizeToolsContext {
  CReader_MenuBar* menuBar = nullptr;
  CReader_AccelManager* accelerators = nullptr;
  IReader_ToolbarModel* toolbars = nullptr;
  CReader_SettingsStore* store = nullptr;
  // The frame's docking layout and layout after OK changed toolbars.
  void (*relayout)(void* frame) = nullptr;
  void* frame = nullptr;
};

class CReader_DlgCustomizeTools : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 25602;
  static constexpr int kTabs = 1369;
  static constexpr UINT kCaption = 62093;
  static constexpr UINT kToolbarTab = 63525;
  static constexpr UINT kKeyboardTab = 63526;
  static constexpr UINT kFavoriteTab = 63527;
  static constexpr uint32_t kPageOrder = 100;
  static constexpr int kMinTabWidth = 100;

  explicit CReader_DlgCustomizeTools(const CReader_CustomizeToolsContext& context,
                                     FwWnd* parent = nullptr);
  ~CReader_DlgCustomizeTools() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  CTabSheet& GetTabSheet() { return tabs_; }

 private:
  CReader_CustomizeToolsContext context_;
  CTabSheet tabs_;
  // The pages outlive their windows, which go with the dialog's: a page
  // freed while its window waits would take its window's procedure back
  // from everything hooked into it since.
  std::unique_ptr<CCustomizeToolDlg> toolbar_page_;
  std::unique_ptr<CCustomizeKeyboardDlg> keyboard_page_;
  std::unique_ptr<CProfessnalDlg> favorite_page_;
};

#endif  // DIALOGS_CREADER_DLGCUSTOMIZETOOLS_H_
