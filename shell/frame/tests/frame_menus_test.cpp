// The main frame's menus in a started reader: what the edition trims from
// the main menu and the default toolbars, the bar, page and document-tab
// context menus with the modules' additions, status and tooltip texts, and
// the keys the frame turns into commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chrome/creader_toolbarmanager.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/controls/controls_api.h"
#include "platform/settings/settings_store.h"
#include "platform/win/win_menu.h"
#include "shell/document/cpdfview.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "shell/startup/tests/started_reader.h"

namespace frame_menus_test {
namespace {

std::string Names(CReader_Menu* menu) {
  std::string all;
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    if (!all.empty()) all += '|';
    CReader_MenuItem* item = menu->GetItem(i);
    all += item->IsSeparator() ? std::string("-")
                               : std::string(static_cast<const char*>(item->GetName()));
  }
  return all;
}

HMENU MakeMenu(const std::vector<const char16_t*>& texts) {
  HMENU menu = CreatePopupMenu();
  UINT id = 100;
  for (const char16_t* text : texts) {
    if (*text)
      AppendMenuW(menu, MF_STRING, id++, text);
    else
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  }
  return menu;
}

TEST(FrameMenuText, ItemsAreFoundByTheirExactText) {
  HMENU menu = MakeMenu({u"", u"&Open...", u"&open...", u"Save &As...", u"&Open..."});
  HMENU sub = CreatePopupMenu();
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Create PD&F");
  EXPECT_EQ(CMainFrame::FindMenuItemByText(menu, u"&Open..."), 1);  // the first of two
  EXPECT_EQ(CMainFrame::FindMenuItemByText(menu, u"&open..."), 2);  // letter case counts
  EXPECT_EQ(CMainFrame::FindMenuItemByText(menu, u"Create PD&F"), 5);
  EXPECT_EQ(CMainFrame::FindMenuItemByText(menu, u"Open..."), -1);
  EXPECT_EQ(CMainFrame::FindMenuItemByText(menu, u""), -1);  // separators have no text
  EXPECT_EQ(CMainFrame::FindMenuItemByText(nullptr, u"&Open..."), -1);
  DestroyMenu(menu);
}

TEST(FrameMenuText, TrimmingCutsByCaptionAndByNameAndKeepsTranslatedTexts) {
  HMENU captions = CreateMenu();
  HMENU names = CreateMenu();
  HMENU file = MakeMenu({u"&Close", u"&Open...", u"E&xit"});
  HMENU create = MakeMenu({u"F&rom File..."});
  InsertMenuW(file, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(create),
              u"Create PD&F");
  AppendMenuW(captions, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
  AppendMenuW(captions, MF_POPUP, reinterpret_cast<UINT_PTR>(MakeMenu({u"&Ouvrir..."})), u"&Tools");
  AppendMenuW(captions, MF_POPUP, reinterpret_cast<UINT_PTR>(MakeMenu({u"&About"})), u"&Help");
  HMENU file_names = MakeMenu({u"Close", u"Open", u"Quit"});
  InsertMenuW(file_names, 1, MF_BYPOSITION | MF_POPUP,
              reinterpret_cast<UINT_PTR>(MakeMenu({u"NewDocFromFile"})), u"NewDocument");
  AppendMenuW(names, MF_POPUP, reinterpret_cast<UINT_PTR>(file_names), u"File");
  AppendMenuW(names, MF_POPUP, reinterpret_cast<UINT_PTR>(MakeMenu({u"Other"})), u"Help");

  CMainFrame::TrimMainMenus(captions, names);
  EXPECT_EQ(GetMenuItemCount(captions), 2);  // Help went
  EXPECT_EQ(GetMenuItemCount(file), 1);
  EXPECT_EQ(CMainFrame::FindMenuItemByText(file, u"&Close"), 0);
  EXPECT_EQ(CMainFrame::FindMenuItemByText(GetSubMenu(captions, 1), u"&Ouvrir..."), 0);
  EXPECT_EQ(GetMenuItemCount(names), 1);
  EXPECT_EQ(GetMenuItemCount(file_names), 1);
  DestroyMenu(captions);
  DestroyMenu(names);
}

int g_module_runs = 0;
int RunModuleItem(void*) { return ++g_module_runs; }

// A module's item, added to a context menu through the UI manager's
// menu hook.
void AddModuleItem(void* client_data, void* argument) {
  auto* menu = static_cast<CReader_Menu*>(argument);
  auto* item = new CReader_MenuItem;
  item->SetName(CKL_ByteString("Module.Item"));
  item->SetTitleField(CKL_WideString(static_cast<const char16_t*>(client_data)));
  item->SetCommandId(kReaderAllocateCommand);
  item->SetExecuteProc(RunModuleItem);
  if (!menu->AddItem(item, -1, 1)) delete item;
}

class FrameMenus : public started_reader::StartedReader {
 protected:
  bool StartTabbed() {
    return ui_->Settings().Load(plat::SettingsRoot::kCurrentUser,
                                "[Software\\Tanvik\\Pagory\\Windows]\n"
                                "\"IsTabbedToolbarMode\"=dword:00000001\n") &&
           Start();
  }
  CReader_UIManager* UI() { return Reader_GetApp()->GetUIManager(); }
  // The text of the last menu shown.
  std::string LastMenu() {
    const auto menus = ui_->Menus();
    return menus.empty() ? std::string() : plat::test::UiSession::MenuText(menus.back());
  }
  POINT Inside() {
    RECT frame{};
    GetWindowRect(Frame()->m_hWnd, &frame);
    return POINT{frame.left + 200, frame.top + 200};
  }
};

TEST_F(FrameMenus, AfterStartUpTheMainMenuLacksWhatTheEditionLeavesOut) {
  ASSERT_TRUE(Start());
  CReader_MenuBar* bar = Frame()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  std::string tops;
  for (int32_t i = 0; i < bar->GetItemCount(); ++i)
    tops += std::string(static_cast<const char*>(bar->GetItem(i)->GetName())) + ";";
  // The forms module adds its menu after the frame's own, the comments
  // module its own at the fifth place, the security module "Secure" at the
  // seventh.
  EXPECT_EQ(tops, "File;Edit;View;Tools;Comments;Forms;Secure;");
  EXPECT_EQ(Names(bar->GetSubMenuByName(CKL_ByteString("File"), false)),
            "Close|Save|-|RecentFile|-");
  // The EPUB module's panels menu stands right after "Navigation".
  EXPECT_EQ(Names(bar->GetSubMenuByName(CKL_ByteString("View"), false)),
            "ShowHideMenuBar|FullScreen|CloseAll|Toolbars|Navigation|EPUB Navigation Panels|GoTo");
  EXPECT_EQ(Names(bar->GetSubMenuByName(CKL_ByteString("GoTo"), true)),
            "FirstPage|PrevPage|NextPage|LastPage|GoToPage|-|GoBack|GoForward");
  // The modules found the items they place theirs beside: the tools after
  // "HandMenuItem", the zoom tools in "ZoomTool", the find items after it.
  EXPECT_EQ(Names(bar->GetSubMenuByName(CKL_ByteString("Tools"), false)),
            "HandMenuItem|SnapShot|Select Text|Annot|ZoomTool|-|Find|FindPrev|FindNext|FindSearch");
  EXPECT_EQ(Names(bar->GetSubMenuByName(CKL_ByteString("ZoomTool"), true)),
            "MarqueeZoom|ZoomViewIn|ZoomViewOut|ZoomViewTo|Loupe Tool|Magnifier Tool");
  // The navigation panels follow the panel buttons' item.
  const std::string panels = Names(bar->GetSubMenuByName(CKL_ByteString("Navigation"), true));
  EXPECT_EQ(panels.rfind("ShowHideNavPanelButtons|", 0), 0u) << panels;
  EXPECT_NE(panels.find("|ShowHideBookmarks"), std::string::npos) << panels;
  // The media module's Image and Movie Tools come before the link tools.
  EXPECT_EQ(
      Names(bar->GetSubMenuByName(CKL_ByteString("Edit"), false)),
      "Undo|Redo|-|Cut|Copy|Paste|Delete|-|SelectAll|DeselectAll|-|Add Bookmark|Image|Movie|-|"
      "RectLink|QuadLink|AddFileAttachment");
  for (const char* name : {"ModifyContentWithEditor", "CustomSkin", "ChangeToolbarMode",
                           "GeneralPrefs", "NewDocument", "NewDocFromFile", "Open", "SaveAs",
                           "Print", "AcroSendMail:SendMail", "Quit", "ShowHideStatusBar", "Help"})
    EXPECT_EQ(bar->FindItem(CKL_ByteString(name), true), nullptr) << name;
  // Shown texts and names stayed side by side.
  CReader_MenuItem* full_screen = bar->FindItemByCommand(2219);
  ASSERT_NE(full_screen, nullptr);
  EXPECT_EQ(full_screen->GetName(), CKL_ByteString("FullScreen"));
  EXPECT_EQ(CMainFrame::FindMenuButtonIndex(Frame()->GetKitMenuBar(), bar->GetItem(2)), 2);
  EXPECT_EQ(CMainFrame::FindMenuButtonIndex(Frame()->GetKitMenuBar(), full_screen), -1);
}

TEST_F(FrameMenus, DefaultToolbarsLoseAndHideTheEditionsButtons) {
  ASSERT_TRUE(Start());
  CReader_Toolbar* basic = UI()->FindToolbar(CKL_ByteString("Basic"), nullptr);
  CReader_Toolbar* view = UI()->FindToolbar(CKL_ByteString("View"), nullptr);
  ASSERT_TRUE(basic && view);
  // The start-up trimming took Open, Change Toolbar Mode, Save As, Print and
  // the built-in Email off Basic and hid Save and the text viewer.
  for (int32_t gone : {57601, 33275, 2264, 57607, 2289})
    EXPECT_EQ(basic->FindButtonById(gone), nullptr) << gone;
  CReader_ToolButton* save = basic->FindButtonById(57603);
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->IsButtonVisible());
  EXPECT_FALSE(basic->FindButtonById(2229)->IsButtonVisible());
  // Trimming again shows Fit Page and hides the loupe's button.
  CReader_ToolButton* fit_page = view->FindButtonById(2227);
  ASSERT_NE(fit_page, nullptr);
  fit_page->SetButtonVisible(0);
  save->SetButtonVisible(1);
  CReader_ToolButton* loupe = view->FindButtonByName(CKL_ByteString("Loupe Tool"));
  if (!loupe) {
    loupe = new CReader_ToolButton;
    loupe->SetButtonId(2400);
    loupe->SetCommandId(2400);
    loupe->SetName(CKL_ByteString("Loupe Tool"));
    view->InsertButton(loupe, -1);
  }
  Frame()->TrimDefaultToolbars();
  EXPECT_FALSE(save->IsButtonVisible());
  EXPECT_TRUE(fit_page->IsButtonVisible());
  EXPECT_FALSE(loupe->IsButtonVisible());
}

TEST_F(FrameMenus, BarMenuListsTheToolbarsInClassicMode) {
  ASSERT_TRUE(Start());
  ui_->AnswerMenuCancel();
  Frame()->ShowBarContextMenu(Inside().x, Inside().y);
  const std::string menu = LastMenu();
  for (const char* text : {"&Basic", "&View", "&Edit", "&Reset Toolbars", "Me&nuBar"})
    EXPECT_NE(menu.find(text), std::string::npos) << text << "\n" << menu;
  EXPECT_EQ(menu.find("Stat&usBar"), std::string::npos) << menu;
  // The favourites toolbar, a further toolbar, follows the View item.
  const int32_t favorite = UI()->FindToolbarIdByName(CKL_ByteString("Favorite"));
  ASSERT_GT(favorite, 0);
  const size_t view_at = menu.find("&View");
  const size_t favorite_at = menu.find("[" + std::to_string(favorite) + "]");
  ASSERT_NE(favorite_at, std::string::npos) << menu;
  EXPECT_LT(view_at, favorite_at);
  EXPECT_LT(favorite_at, menu.find("&Edit"));
}

TEST_F(FrameMenus, BarMenuOffersTheFavoritesInTabbedMode) {
  ASSERT_TRUE(StartTabbed());
  ASSERT_EQ(Frame()->IsTabbedToolbarMode(), 1);
  ui_->AnswerMenuCancel();
  Frame()->ShowBarContextMenu(Inside().x, Inside().y);
  const std::string menu = LastMenu();
  for (const char* text :
       {"&Basic", "&View", "&Edit", "&Reset Toolbars", "Doc&k All Toolbars", "Me&nuBar"})
    EXPECT_EQ(menu.find(text), std::string::npos) << text << "\n" << menu;
  CReader_Toolbar* favorite = UI()->FindToolbar(CKL_ByteString("Favorite"), nullptr);
  ASSERT_NE(favorite, nullptr);
  const std::string title =
      "Show or hide " +
      std::string(static_cast<const char*>(CKL_ByteString::FromUnicode(favorite->GetTitle()))) +
      " toolbar";
  EXPECT_EQ(menu.rfind(title, 0), 0u) << menu;  // at the top
  EXPECT_NE(menu.find("H&ide Toolbars"), std::string::npos) << menu;
}

// A recently used button that a module takes off Favorite leaves the
// manager's list with it; the list never holds a deleted button.
TEST_F(FrameMenus, ARecentFavoriteTakenOffFavoriteLeavesTheRecentList) {
  ASSERT_TRUE(StartTabbed());
  CReader_ToolbarManager* manager = Frame()->GetToolbarManager();
  CReader_Toolbar* favorite = UI()->FindToolbar(CKL_ByteString("Favorite"), nullptr);
  CReader_Toolbar* view = UI()->FindToolbar(CKL_ByteString("View"), nullptr);
  ASSERT_TRUE(manager && favorite && view);
  CReader_ToolButton* fit = view->FindButtonByName(CKL_ByteString("FitPage"));
  ASSERT_NE(fit, nullptr);
  ASSERT_EQ(favorite->FindButtonByName(CKL_ByteString("FitPage")), nullptr);
  Frame()->RunToolbarButton(fit);
  ASSERT_EQ(manager->GetRecentFavorites().size(), 1u);
  CReader_ToolButton* copy = manager->GetRecentFavorites().front();
  EXPECT_EQ(favorite->FindButtonByName(CKL_ByteString("FitPage")), copy);
  favorite->RemoveButton(copy);
  EXPECT_TRUE(manager->GetRecentFavorites().empty());
  // Piece by piece as a rebuild of the toolbar does.
  Frame()->RunToolbarButton(fit);
  ASSERT_EQ(manager->GetRecentFavorites().size(), 1u);
  favorite->RemoveAllButtons();
  EXPECT_TRUE(manager->GetRecentFavorites().empty());
}

TEST_F(FrameMenus, PageMenuRunsItsItemsAndTheModulesAdditions) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(UI()->RegisterNamedCallback(CKL_ByteString("Page"), AddModuleItem,
                                          const_cast<char16_t*>(u"Module &Page Item")));
  g_module_runs = 0;
  // The menu bar is hidden, so the page menu offers to show it.
  ASSERT_FALSE(Frame()->IsMenuBarShown());
  ui_->AnswerMenuCancel();
  Frame()->ShowPageContextMenu(Inside(), MK_RBUTTON);
  std::string menu = LastMenu();
  EXPECT_NE(menu.find("Show &Menu Bar [2257]"), std::string::npos) << menu;
  EXPECT_NE(menu.find("Show Tool&Bars [2288]"), std::string::npos) << menu;
  EXPECT_NE(menu.find("Prefere&nces... [2275]"), std::string::npos) << menu;
  EXPECT_EQ(UI()->GetContextMenuPoint().x, Inside().x);
  EXPECT_EQ(UI()->GetContextMenuFlags(), static_cast<uint32_t>(MK_RBUTTON));

  // With the menu bar shown its item goes; the module's item runs its
  // procedure when chosen.
  Frame()->ShowMenuBar();
  ui_->AnswerMenuCancel();
  Frame()->ShowPageContextMenu(Inside(), 0);
  menu = LastMenu();
  EXPECT_EQ(menu.find("Show &Menu Bar"), std::string::npos) << menu;
  const size_t at = menu.find("Module &Page Item [");
  ASSERT_NE(at, std::string::npos) << menu;
  const UINT id = static_cast<UINT>(std::stoul(menu.substr(at + 19)));
  EXPECT_GE(id, 46000u);
  ui_->AnswerMenu(id);
  Frame()->ShowPageContextMenu(Inside(), 0);
  EXPECT_EQ(g_module_runs, 1);
  UI()->UnregisterNamedCallback(CKL_ByteString("Page"), AddModuleItem);
}

// A module item's own shortcut runs the item from the keyboard, except
// the editing keys a focused edit control handles itself.
TEST_F(FrameMenus, AMenuItemsShortcutRunsItUnlessAnEditHasTheFocus) {
  ASSERT_TRUE(Start());
  CReader_MenuItem* tools = UI()->GetMenuBar()->FindItem("Tools", false);
  ASSERT_TRUE(tools && tools->GetSubMenu());
  const struct {
    const char* name;
    int32_t shift;
    UINT key;
  } kItems[] = {{"Module.Keyed", 1, 'K'}, {"Module.Redo", 0, 'Y'}};
  for (const auto& k : kItems) {
    auto* item = new CReader_MenuItem;
    item->SetName(CKL_ByteString(k.name));
    item->SetTitleField(CKL_WideString(u"Keyed"));
    item->SetCommandId(kReaderAllocateCommand);
    item->SetExecuteProc(RunModuleItem);
    item->SetAccelerator(1, k.shift, 0, static_cast<int32_t>(k.key));
    ASSERT_TRUE(tools->GetSubMenu()->AddItem(item, -1, 1));
    EXPECT_TRUE(Frame()->HasAddedShortcut(static_cast<uint32_t>(item->GetCommandId())));
  }
  g_module_runs = 0;
  SetFocus(Frame()->m_hWnd);
  ui_->Key('K', plat::test::UiSession::kCtrl | plat::test::UiSession::kShift);
  ui_->RunUntilIdle();
  EXPECT_EQ(g_module_runs, 1);
  ui_->Key('K', plat::test::UiSession::kCtrl);  // another key
  ui_->RunUntilIdle();
  EXPECT_EQ(g_module_runs, 1);
  ui_->Key('Y', plat::test::UiSession::kCtrl);
  ui_->RunUntilIdle();
  EXPECT_EQ(g_module_runs, 2);

  HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                              Frame()->m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  SetFocus(edit);
  ui_->Type(u"ab");
  ui_->Key('Y', plat::test::UiSession::kCtrl);
  ui_->RunUntilIdle();
  EXPECT_EQ(g_module_runs, 2);
  // Ctrl+Z is the Edit menu's Undo, and still the edit's own undo here.
  ui_->Key('Z', plat::test::UiSession::kCtrl);
  ui_->RunUntilIdle();
  EXPECT_EQ(GetWindowTextLengthW(edit), 0);
  ui_->Key('K', plat::test::UiSession::kCtrl | plat::test::UiSession::kShift);
  ui_->RunUntilIdle();
  EXPECT_EQ(g_module_runs, 3);
  DestroyWindow(edit);
}

TEST_F(FrameMenus, DocumentTabsOfferOnlyTheCloseCommands) {
  ASSERT_TRUE(Start());
  ui_->AnswerMenuCancel();
  const POINT at = Inside();
  SendMessageW(Frame()->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Frame()->m_hWndMDIClient),
               MAKELPARAM(at.x, at.y));
  ui_->RunUntilIdle();
  const std::string menu = LastMenu();
  for (const char* text :
       {"&Close Tab", "Close &All", "Close &Others", "Close &Left", "Close &Right"})
    EXPECT_NE(menu.find(text), std::string::npos) << text << "\n" << menu;
  EXPECT_EQ(menu.find("Print"), std::string::npos) << menu;
}

}  // namespace
}  // namespace frame_menus_test

namespace frame_menus_doc_test {
namespace {

using PageMenus = pdfview_test::PDFViewFixture;

std::string LastMenuOf(plat::test::UiSession& ui) {
  const auto menus = ui.Menus();
  return menus.empty() ? std::string() : plat::test::UiSession::MenuText(menus.back());
}

// A right click on a page shows the page menu; on the document tabs, the
// tab menu without its print items.
TEST_F(PageMenus, RightClicksOnAPageAndOnTheDocumentTabs) {
  Start();
  CPDFView* view = Open(Write("two.pdf", pdfview_test::MakePdf(2)));
  ASSERT_NE(view, nullptr);
  HWND page = view->GetPageWindowHandle();
  ASSERT_NE(page, nullptr);
  RECT client{};
  ::GetClientRect(page, &client);
  ui_->AnswerMenu(2288);
  ui_->Click(page, POINT{client.right / 2, client.bottom / 2}, VK_RBUTTON);
  const std::string menu = LastMenuOf(*ui_);
  EXPECT_NE(menu.find("Show &Menu Bar [2257]"), std::string::npos) << menu;
  EXPECT_NE(menu.find("Show Tool&Bars [2288]"), std::string::npos) << menu;

  KitMDITabWnd* tabs = Main()->GetMDIClientArea().GetGroup(0);
  ASSERT_TRUE(tabs && tabs->m_hWnd);
  RECT strip{};
  ::GetClientRect(tabs->m_hWnd, &strip);
  ui_->AnswerMenuCancel();
  ui_->Click(tabs->m_hWnd, POINT{20, strip.bottom / 2}, VK_RBUTTON);
  const std::string tab_menu = LastMenuOf(*ui_);
  EXPECT_NE(tab_menu.find("&Close Tab [2372]"), std::string::npos) << tab_menu;
  EXPECT_EQ(tab_menu.find("Print"), std::string::npos) << tab_menu;
}

}  // namespace
}  // namespace frame_menus_doc_test
