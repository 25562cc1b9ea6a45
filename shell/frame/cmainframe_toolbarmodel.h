// The toolbar model of the main frame: the chrome's toolbar manager and
// holders act on the UI manager's toolbars, buttons and menu items
// through it.
#ifndef SHELL_FRAME_CMAINFRAME_TOOLBARMODEL_H_
#define SHELL_FRAME_CMAINFRAME_TOOLBARMODEL_H_

#include <set>

#include "app/chrome/toolbars/ireader_toolbarmodel.h"

class CMainFrame;
class CReader_App;
class CReader_Menu;
class CReader_UIManager;

class CMainFrameToolbarModel : public IReader_ToolbarModel {
 public:
  // Borrowed: the frame and the application outlive the model.
  CMainFrameToolbarModel(CMainFrame* frame, CReader_App* app) : frame_(frame), app_(app) {}
  CMainFrameToolbarModel(const CMainFrameToolbarModel&) = delete;
  CMainFrameToolbarModel& operator=(const CMainFrameToolbarModel&) = delete;
  ~CMainFrameToolbarModel() = default;

  int GetToolbarCount() override;
  CReader_Toolbar* GetToolbar(int index) override;
  CReader_Toolbar* FindToolbar(const CKL_ByteString& name) override;
  CReader_Toolbar* CreateToolbar(const CKL_ByteString& name, const CKL_WideString& title) override;
  bool CreateToolbarWindow(CReader_Toolbar* toolbar, FwWnd* parent, UINT layout_id,
                           bool built_in) override;
  CReader_ToolbarHost* GetToolbarHost(CReader_Toolbar* toolbar) override;
  CKL_ByteString GetToolbarName(CReader_Toolbar* toolbar) override;
  CKL_WideString GetToolbarTitle(CReader_Toolbar* toolbar) override;
  void SetToolbarTitle(CReader_Toolbar* toolbar, const CKL_WideString& title) override;
  void SetToolbarMenuText(CReader_Toolbar* toolbar, const CKL_WideString& text) override;
  UINT GetToolbarMenuCommand(CReader_Toolbar* toolbar) override;
  bool IsToolbarBuiltIn(CReader_Toolbar* toolbar) override;
  bool IsToolbarHiddenWhenEmbedded(CReader_Toolbar* toolbar) override;
  bool HasTabbedModeMark(CReader_Toolbar* toolbar) override;
  void ShowToolbar(CReader_Toolbar* toolbar, bool show, bool delay) override;
  void UpdateSeparators(CReader_Toolbar* toolbar) override;
  void SetButtonNames(CReader_Toolbar* toolbar, const std::vector<CKL_ByteString>& names) override;
  void SetButtonLabels(CReader_Toolbar* toolbar, const std::vector<uint32_t>& ids) override;
  void SetButtonsState(CReader_Toolbar* toolbar, uint32_t state) override;
  void SaveHiddenButtons(CReader_Toolbar* toolbar) override;
  int GetButtonCount(CReader_Toolbar* toolbar) override;
  CReader_ToolButton* GetButton(CReader_Toolbar* toolbar, int index) override;
  CKL_ByteString GetButtonName(CReader_ToolButton* button) override;
  CKL_WideString GetButtonLabel(CReader_ToolButton* button) override;
  int32_t GetButtonCommand(CReader_ToolButton* button) override;
  int GetButtonImage(CReader_ToolButton* button) override;
  void SetButtonKitButton(CReader_ToolButton* button, KitToolbarButton* kit) override;
  bool IsButtonVisible(CReader_ToolButton* button) override;
  void SetButtonVisible(CReader_ToolButton* button, bool visible) override;
  bool IsToolbarDropDown(CReader_Toolbar* toolbar) override;
  bool IsButtonEditOrCombo(CReader_ToolButton* button) override;
  bool IsToolbarContextual(CReader_Toolbar* toolbar) override;
  void ForgetFavoriteRecords() override;
  CReader_ToolButton* AppendCopy(CReader_Toolbar* toolbar, CReader_ToolButton* source,
                                 bool unique) override;
  CReader_ToolButton* AppendSeparator(CReader_Toolbar* toolbar) override;
  void RemoveButton(CReader_Toolbar* toolbar, CReader_ToolButton* button) override;
  bool HasMenuItem(Reader_ToolbarMenuKind menu, UINT command) override;
  int FindMenuItemIndex(Reader_ToolbarMenuKind menu, UINT command) override;
  bool InsertMenuItem(Reader_ToolbarMenuKind menu, int index,
                      const CReader_ToolbarMenuEntry& entry) override;
  bool RetitleMenuItem(Reader_ToolbarMenuKind menu, const CReader_ToolbarMenuEntry& entry) override;
  void RedrawMenuBar() override;
  bool GetPanel(int index, CReader_PanelMenuInfo* info) override;
  int GetPanelBarCount() override;
  bool IsTabbedToolbarMode() override;
  bool IsEmbedded() override;

 private:
  CReader_UIManager* UI() const;
  CReader_Menu* Menu(Reader_ToolbarMenuKind menu) const;

  CMainFrame* frame_;
  CReader_App* app_;
  std::set<CReader_Toolbar*> built_in_;
};

#endif  // SHELL_FRAME_CMAINFRAME_TOOLBARMODEL_H_
