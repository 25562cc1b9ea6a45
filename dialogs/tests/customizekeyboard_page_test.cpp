// The keyboard page over a test menu bar and a test shortcut table: the
// texts it lists, one shortcut per command across categories, the holder
// of a captured key, and Assign, Remove and Reset All on the live table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_acceltable.h"
#include "app/core/resources/reader_resources.h"
#include "app/objects/ui/creader_menus.h"
#include "dialogs/ccustomizekeyboarddlg.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_accel.h"

namespace customizekeyboard_page_test {
namespace {

using plat::test::UiSession;

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

constexpr uint8_t kCtrl = kAccelVirtualKey | kAccelControl;
constexpr uint8_t kCtrlShift = kAccelVirtualKey | kAccelControl | kAccelShift;

class KeyboardPageTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    // "&View": "&Zoom" -> "Fit &Page\tCtrl+2" (2227), "Actual Size" (2226);
    // "&Document": "Fit &Page\tCtrl+2" again, "Open recent" (57616, skipped),
    // a hidden item; "Help": no sub-menu (no category).
    CReader_Menu* view = NewMenu();
    CReader_Menu* zoom = NewMenu();
    AddItem(zoom, u"Fit &Page\tCtrl+2", 2227);
    AddItem(zoom, u"Actual Size", 2226);
    AddSub(view, u"&Zoom", zoom);
    AddItem(view, u"Rotate &Right", 2266);
    AddTop(u"&View", view);
    CReader_Menu* document = NewMenu();
    AddItem(document, u"Fit &Page\tCtrl+2", 2227);
    AddItem(document, u"Recent", 57616);
    AddItem(document, u"Hidden", 2300)->SetVisible(0);
    AddTop(u"&Document", document);
    AddTop(u"Help", nullptr);

    manager_ = std::make_unique<CReader_AccelManager>(nullptr);
    manager_->Defaults().Add({kCtrl, '2'}, 2227);
    manager_->Defaults().Add({kCtrl, 'R'}, 2266);
    manager_->Current().CopyFrom(manager_->Defaults());
    parent_.CreateEx(0, nullptr, u"Host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 700, 500}, nullptr, 0);
    page_ = std::make_unique<CCustomizeKeyboardDlg>(&bar_, manager_.get());
    ASSERT_TRUE(page_->Create(CCustomizeKeyboardDlg::kTemplateId, &parent_));
    ui.RunUntilIdle();
  }
  void TearDown() override {
    page_->DestroyWindow();
    page_.reset();
    parent_.DestroyWindow();
  }

  CReader_Menu* NewMenu() {
    menus_.push_back(std::make_unique<CReader_Menu>());
    return menus_.back().get();
  }
  CReader_MenuItem* AddItem(CReader_Menu* menu, const char16_t* title, int32_t id) {
    auto* item = new CReader_MenuItem;
    item->SetTitleField(title);
    item->SetCommandId(id);
    menu->AddItem(item, -1, 1);
    return item;
  }
  void AddSub(CReader_Menu* menu, const char16_t* title, CReader_Menu* sub) {
    CReader_MenuItem* item = AddItem(menu, title, 1);
    item->SetSubMenu(sub, 0);
  }
  void AddTop(const char16_t* title, CReader_Menu* sub) {
    auto* item = new CReader_MenuItem;
    item->SetTitleField(title);
    item->SetCommandId(1);
    if (sub) item->SetSubMenu(sub, 0);
    bar_.AddItem(item, -1, 1);
  }

  HWND Page() const { return page_->m_hWnd; }
  std::string Text(int id) {
    char16_t buffer[256] = {};
    ::GetDlgItemTextW(Page(), id, buffer, 256);
    return Narrow(buffer);
  }
  std::vector<std::string> Rows(int id) {
    std::vector<std::string> rows;
    HWND list = ::GetDlgItem(Page(), id);
    for (int i = 0; i < ::SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
      char16_t text[128] = {};
      ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      rows.push_back(Narrow(text));
    }
    return rows;
  }
  void Select(int list, const std::string& text) {
    const std::vector<std::string> rows = Rows(list);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] != text) continue;
      ::SendDlgItemMessageW(Page(), list, LB_SETCURSEL, i, 0);
      ::SendMessageW(Page(), WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(::GetDlgItem(Page(), list)));
      return;
    }
    ADD_FAILURE() << "no row " << text;
  }
  // Ctrl + vk in the capture field, as the keyboard gives it.
  void Capture(WORD vk, bool shift) {
    HWND edit = ::GetDlgItem(Page(), CCustomizeKeyboardDlg::kKeyEdit);
    ::SetFocus(edit);
    ui.Key(vk, UiSession::kCtrl | (shift ? static_cast<UINT>(UiSession::kShift) : 0u));
    ui.RunUntilIdle();
  }
  void Click(int id) {
    ::SendMessageW(Page(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(Page(), id)));
  }
  bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(Page(), id)) != FALSE; }
  const CReader_ShortcutCommand* Record(const char16_t* category, uint32_t id) {
    const auto& categories = page_->GetCategories();
    const auto found = categories.find(category);
    if (found == categories.end()) return nullptr;
    const auto command = found->second.find(id);
    return command == found->second.end() ? nullptr : command->second.get();
  }

  UiSession ui;
  plat::test::TestApp app;
  CReader_MenuBar bar_;
  std::vector<std::unique_ptr<CReader_Menu>> menus_;
  std::unique_ptr<CReader_AccelManager> manager_;
  FwWnd parent_;
  std::unique_ptr<CCustomizeKeyboardDlg> page_;
};

TEST_F(KeyboardPageTest, CategoriesAndCommandTextsFollowTheMenus) {
  EXPECT_EQ(Rows(CCustomizeKeyboardDlg::kCategories),
            (std::vector<std::string>{"Document", "View"}));
  Select(CCustomizeKeyboardDlg::kCategories, "View");
  EXPECT_EQ(Rows(CCustomizeKeyboardDlg::kCommands),
            (std::vector<std::string>{"Rotate Right", "Zoom->Actual Size", "Zoom->Fit Page"}));
  Select(CCustomizeKeyboardDlg::kCategories, "Document");
  EXPECT_EQ(Rows(CCustomizeKeyboardDlg::kCommands), (std::vector<std::string>{"Fit Page"}))
      << "the recent-file entry and hidden items are left out";
  EXPECT_EQ(Text(CCustomizeKeyboardDlg::kPath), "Document->Fit Page :");
  EXPECT_TRUE(Enabled(CCustomizeKeyboardDlg::kRemove)) << "Fit Page has Ctrl+2";
  EXPECT_FALSE(Enabled(CCustomizeKeyboardDlg::kAssign));
}

TEST_F(KeyboardPageTest, AHeldKeyShowsItsHolderAndAFreeKeyCanBeAssigned) {
  Select(CCustomizeKeyboardDlg::kCategories, "View");
  Select(CCustomizeKeyboardDlg::kCommands, "Zoom->Actual Size");
  EXPECT_FALSE(Enabled(CCustomizeKeyboardDlg::kRemove)) << "no shortcut yet";
  Capture('R', false);
  EXPECT_EQ(Text(CCustomizeKeyboardDlg::kAssignedLabel), "Assigned");
  EXPECT_EQ(Text(CCustomizeKeyboardDlg::kHolder), "View->Rotate Right");
  EXPECT_FALSE(Enabled(CCustomizeKeyboardDlg::kAssign));

  Capture('F', true);
  EXPECT_EQ(Text(CCustomizeKeyboardDlg::kHolder), "[Unassigned]");
  ASSERT_TRUE(Enabled(CCustomizeKeyboardDlg::kAssign));
  Click(CCustomizeKeyboardDlg::kAssign);
  const CReader_AccelEntry* entry = manager_->Current().Lookup(2226);
  ASSERT_NE(entry, nullptr) << "the live table has it at once";
  EXPECT_EQ(entry->flags & 0x1D, kCtrlShift);
  EXPECT_EQ(entry->key, 'F');
  EXPECT_TRUE(Enabled(CCustomizeKeyboardDlg::kRemove));
  EXPECT_EQ(Text(CCustomizeKeyboardDlg::kHolder), "") << "the capture is reset";
}

TEST_F(KeyboardPageTest, ACommandInTwoCategoriesHasOneShortcut) {
  Select(CCustomizeKeyboardDlg::kCategories, "Document");
  Select(CCustomizeKeyboardDlg::kCommands, "Fit Page");
  // Assigning replaces Ctrl+2, which is free afterwards.
  Capture('K', false);
  Click(CCustomizeKeyboardDlg::kAssign);
  ASSERT_NE(Record(u"View", 2227), nullptr);
  ASSERT_TRUE(Record(u"View", 2227)->shortcut.has_value());
  EXPECT_EQ(Record(u"View", 2227)->shortcut->key, 'K');
  EXPECT_EQ(manager_->Current().FindCommand({kCtrl, '2'}), 0);

  Click(CCustomizeKeyboardDlg::kRemove);
  EXPECT_EQ(manager_->Current().Lookup(2227), nullptr);
  EXPECT_FALSE(Record(u"View", 2227)->shortcut.has_value()) << "no record keeps a removed key";
  EXPECT_FALSE(Record(u"Document", 2227)->shortcut.has_value());
  EXPECT_FALSE(Enabled(CCustomizeKeyboardDlg::kRemove));
  Click(CCustomizeKeyboardDlg::kRemove);  // nothing to remove: nothing happens
  EXPECT_EQ(manager_->Current().Lookup(2266)->key, 'R');
}

TEST_F(KeyboardPageTest, ResetAllAskedAndOnlyYesRestoresTheDefaults) {
  Select(CCustomizeKeyboardDlg::kCategories, "View");
  Select(CCustomizeKeyboardDlg::kCommands, "Rotate Right");
  Click(CCustomizeKeyboardDlg::kRemove);
  ASSERT_EQ(manager_->Current().Lookup(2266), nullptr);
  const struct {
    int answer;
    bool restored;
  } cases[] = {{IDNO, false}, {IDYES, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    plat::test::AnswerMessageBox(ui, {u"#32770"}, c.answer);
    Click(CCustomizeKeyboardDlg::kResetAll);
    const auto boxes = plat::test::MessageBoxes(ui);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(Narrow(boxes.back().text),
              "All your changes will be lost! Do you really want to reset the keyboard "
              "assignments?");
    EXPECT_EQ(manager_->Current().Lookup(2266) != nullptr, c.restored);
    ASSERT_NE(Record(u"View", 2266), nullptr);
    EXPECT_EQ(Record(u"View", 2266)->shortcut.has_value(), c.restored);
  }
}

}  // namespace
}  // namespace customizekeyboard_page_test
