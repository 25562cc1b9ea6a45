// A toolbar model over plain test objects for the toolbar manager's tests
// and fuzz target: toolbars with real holders and kit windows, buttons
// whose shown state is their kit button's, layouts given as id lists, and
// the menus as lists of entries.
#ifndef APP_CHROME_TESTS_CHROME_FAKE_TOOLBARMODEL_H_
#define APP_CHROME_TESTS_CHROME_FAKE_TOOLBARMODEL_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/toolbars/ireader_toolbarmodel.h"

class CReader_ToolbarManager;

namespace chrome_fake {

struct Button {
  std::string name;
  std::u16string label;
  int32_t command = 0;
  int image = -1;
  KitToolbarButton* kit = nullptr;
  bool visible = true;
  bool edit_box = false;
  int menu_value = -1;
};

struct Toolbar {
  std::string name;
  std::u16string title;
  std::u16string menu_text;
  UINT command = 0;
  bool built_in = false;
  bool hidden_when_embedded = false;
  std::unique_ptr<CReader_ToolbarHost> host;
  std::vector<std::unique_ptr<Button>> buttons;
};

struct MenuEntry {
  std::string name;
  UINT command = 0;
  std::u16string title;
  std::u16string tooltip;
};

class FakeToolbarModel : public IReader_ToolbarModel {
 public:
  // Installs itself as the process's toolbar model; the default layouts
  // 634, 644 and 1043 are known.
  FakeToolbarModel();
  ~FakeToolbarModel();

  // A toolbar with a window in parent and buttons for the commands (0: a
  // separator), named by names (same length, or empty).
  Toolbar* AddToolbar(const std::string& name, FwWnd* parent, const std::vector<UINT>& commands,
                      const std::vector<std::string>& names = {});
  Toolbar* Find(const std::string& name);
  static Toolbar* Of(CReader_Toolbar* toolbar) { return reinterpret_cast<Toolbar*>(toolbar); }
  static Button* Of(CReader_ToolButton* button) { return reinterpret_cast<Button*>(button); }
  static CReader_Toolbar* Handle(Toolbar* toolbar) {
    return reinterpret_cast<CReader_Toolbar*>(toolbar);
  }
  static CReader_ToolButton* Handle(Button* button) {
    return reinterpret_cast<CReader_ToolButton*>(button);
  }
  // Names of a toolbar's buttons in order ("-" for a separator, "(name)"
  // for a hidden button).
  std::vector<std::string> Describe(const std::string& toolbar);

  std::map<UINT, std::vector<UINT>> layouts;
  std::vector<std::unique_ptr<Toolbar>> toolbars;
  std::vector<MenuEntry> toolbars_menu{{"Edit", 33246, u"&Edit", u""}};
  // The navigation menus of the classic and the tabbed menu; a missing
  // menu refuses items.
  std::vector<MenuEntry> navigation_menu;
  std::vector<MenuEntry> tabbed_navigation_menu;
  bool has_tabbed_navigation = true;
  // The registered navigation panels.
  std::vector<CReader_PanelMenuInfo> panels;
  // The frame's modes; -1 asks the chrome host.
  int tabbed = -1;
  int embedded = -1;
  int panel_bars = 0;
  // Told when a button leaves a toolbar.
  CReader_ToolbarManager* manager = nullptr;
  // How often the manager was told to forget Favorite's button records.
  int forgotten_records = 0;
  void ForgetFavoriteRecords() override { ++forgotten_records; }

  int GetToolbarCount() override { return static_cast<int>(toolbars.size()); }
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
  bool HasTabbedModeMark(CReader_Toolbar*) override { return false; }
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
  CReader_ToolButton* AppendCopy(CReader_Toolbar* toolbar, CReader_ToolButton* source,
                                 bool unique) override;
  CReader_ToolButton* AppendSeparator(CReader_Toolbar* toolbar) override;
  void RemoveButton(CReader_Toolbar* toolbar, CReader_ToolButton* button) override;
  bool HasMenuItem(Reader_ToolbarMenuKind menu, UINT command) override;
  int FindMenuItemIndex(Reader_ToolbarMenuKind menu, UINT command) override;
  bool InsertMenuItem(Reader_ToolbarMenuKind menu, int index,
                      const CReader_ToolbarMenuEntry& entry) override;
  bool RetitleMenuItem(Reader_ToolbarMenuKind menu, const CReader_ToolbarMenuEntry& entry) override;
  void RedrawMenuBar() override {}
  bool GetPanel(int index, CReader_PanelMenuInfo* info) override;
  int GetPanelBarCount() override { return panel_bars; }
  bool IsTabbedToolbarMode() override {
    return tabbed >= 0 ? tabbed != 0 : IReader_ToolbarModel::IsTabbedToolbarMode();
  }
  bool IsEmbedded() override {
    return embedded >= 0 ? embedded != 0 : IReader_ToolbarModel::IsEmbedded();
  }

 private:
  Button* Append(Toolbar* toolbar, std::unique_ptr<Button> button);
  std::vector<MenuEntry>* MenuOf(Reader_ToolbarMenuKind menu);
};

}  // namespace chrome_fake

#endif  // APP_CHROME_TESTS_CHROME_FAKE_TOOLBARMODEL_H_
