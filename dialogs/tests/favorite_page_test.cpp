// The favourite toolbar page over test toolbars and an in-memory settings
// section: the stored list read and written back, the separator added any
// number of times, the refusals (the last row, moving past the ends), Reset
// to the defaults that exist, and the favourite toolbar rebuilt on OK.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/tests/chrome_fake_toolbarmodel.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/resources/reader_resources.h"
#include "dialogs/cprofessnaldlg.h"
#include "dialogs/reader_floatingtoolbar.h"
#include "platform/kit/kit_dock_bar.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace favorite_page_test {
namespace {

using plat::test::UiSession;

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The settings sections the page uses, as a map of section -> ButtonName.
class MapStore : public CReader_SettingsStore {
 public:
  bool WriteString(const char16_t* section, const char16_t* name, const char16_t* text) override {
    if (std::u16string(name) == u"ButtonName") values[section] = text;
    return true;
  }
  CKL_WideString ReadString(const char16_t* section, const char16_t* name,
                            const char16_t* default_text) override {
    const auto found = values.find(section);
    if (found == values.end() || std::u16string(name) != u"ButtonName") return default_text;
    return found->second.c_str();
  }
  bool DeleteSection(const char16_t* section) override {
    const std::u16string prefix = std::u16string(section) + u"\\";
    for (auto it = values.begin(); it != values.end();)
      it = it->first.rfind(prefix, 0) == 0 ? values.erase(it) : std::next(it);
    return true;
  }
  int CountSubsections(const char16_t* section) override {
    const std::u16string prefix = std::u16string(section) + u"\\";
    int count = 0;
    for (const auto& [key, value] : values) count += key.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }
  // The stored names in sub-section order ("1", "2" ...).
  std::vector<std::string> Stored() {
    std::vector<std::string> out;
    for (int i = 1; i <= CountSubsections(CProfessnalDlg::kStoreSection); ++i) {
      const auto found = values.find(std::u16string(CProfessnalDlg::kStoreSection) + u"\\" +
                                     std::u16string(1, static_cast<char16_t>(u'0' + i)));
      out.push_back(found == values.end() ? "?" : Narrow(found->second));
    }
    return out;
  }
  std::map<std::u16string, std::u16string> values;
};

class FavoritePageTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    parent_.CreateEx(0, nullptr, u"Host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 700, 500}, nullptr, 0);
    if (!toolbar_parent_) toolbar_parent_ = &parent_;
    // Basic: Hand, Open, a separator, FullScreen; Zoom: GoBack, "1" to "4";
    // Format is never offered; Favorite holds Open.
    Add("Basic", {2220, 57601, 0, 2219}, {"Hand", "Open", "", "FullScreen"});
    Add("Zoom", {2300, 3001, 3002, 3003, 3004}, {"GoBack", "1", "2", "3", "4"});
    Add("Format", {4001}, {"Bold"});
    Add("Favorite", {57601}, {"Open"});
  }
  void TearDown() override {
    if (page_) page_->DestroyWindow();
    page_.reset();
    parent_.DestroyWindow();
    KitToolbarImages::ReleaseShared();
  }
  void Add(const std::string& name, const std::vector<UINT>& commands,
           const std::vector<std::string>& names) {
    chrome_fake::Toolbar* toolbar = model_.AddToolbar(name, toolbar_parent_, commands, names);
    ASSERT_NE(toolbar, nullptr);
    for (auto& button : toolbar->buttons)
      button->label = std::u16string(button->name.begin(), button->name.end());
  }
  void Open() {
    page_ = std::make_unique<CProfessnalDlg>(&model_, &store_);
    ASSERT_TRUE(page_->Create(CProfessnalDlg::kTemplateId, &parent_));
    ui.RunUntilIdle();
  }
  HWND Page() const { return page_->m_hWnd; }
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
  void Click(int id) {
    ::SendMessageW(Page(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(Page(), id)));
  }
  void AddCommand(const std::string& text) {
    Select(CProfessnalDlg::kCommands, text);
    Click(CProfessnalDlg::kAdd);
  }
  bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(Page(), id)) != FALSE; }
  void Store(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i)
      store_.WriteString((std::u16string(CProfessnalDlg::kStoreSection) + u"\\" +
                          std::u16string(1, static_cast<char16_t>(u'1' + i)))
                             .c_str(),
                         u"ButtonName", std::u16string(names[i].begin(), names[i].end()).c_str());
  }

  UiSession ui;
  plat::test::TestApp app;
  chrome_fake::FakeToolbarModel model_;
  MapStore store_;
  FwWnd parent_;
  // Where the toolbars' windows live (the host window unless a test sets
  // a frame first).
  FwWnd* toolbar_parent_ = nullptr;
  std::unique_ptr<CProfessnalDlg> page_;
};

TEST_F(FavoritePageTest, WithoutAStoredListTheFavoriteToolbarIsShown) {
  Open();
  EXPECT_EQ(Rows(CProfessnalDlg::kFavorites), (std::vector<std::string>{"Open"}));
  EXPECT_EQ(
      Rows(CProfessnalDlg::kCommands),
      (std::vector<std::string>{"Separator", "Hand", "FullScreen", "GoBack", "1", "2", "3", "4"}))
      << "no separator buttons, nothing of Format or Favorite, Open is taken";
  EXPECT_FALSE(Enabled(CProfessnalDlg::kUp));
  EXPECT_FALSE(Enabled(CProfessnalDlg::kDown));
  EXPECT_TRUE(Enabled(CProfessnalDlg::kRemove));
}

TEST_F(FavoritePageTest, StoredListIsReadWithUnknownNamesDroppedAndWrittenBack) {
  Store({"1", "2", "Gone", "Separator", "3"});
  Open();
  EXPECT_EQ(Rows(CProfessnalDlg::kFavorites),
            (std::vector<std::string>{"1", "2", "Separator", "3"}));
  page_->Apply();
  EXPECT_EQ(store_.Stored(), (std::vector<std::string>{"1", "2", "Separator", "3"}))
      << "rewritten on every OK, the unknown name gone";
  EXPECT_EQ(model_.Describe("Favorite"), (std::vector<std::string>{"Open"}))
      << "unchanged: the toolbar is not rebuilt";
}

TEST_F(FavoritePageTest, AddingRebuildsTheToolbarWithSeparatorsInPlace) {
  Store({"1"});
  Open();
  AddCommand("2");
  AddCommand("Separator");
  AddCommand("Separator");
  AddCommand("3");
  EXPECT_EQ(Rows(CProfessnalDlg::kFavorites),
            (std::vector<std::string>{"1", "2", "Separator", "Separator", "3"}));
  EXPECT_EQ(Rows(CProfessnalDlg::kCommands).front(), "Separator") << "still offered";
  EXPECT_TRUE(page_->IsModified());
  page_->Apply();
  EXPECT_EQ(store_.Stored(), (std::vector<std::string>{"1", "2", "Separator", "Separator", "3"}));
  // Two separators side by side: the toolbar's separator rule hides one.
  EXPECT_EQ(model_.Describe("Favorite"), (std::vector<std::string>{"1", "2", "(-)", "-", "3"}));
}

TEST_F(FavoritePageTest, MovesStopAtTheEndsAndTheLastRowCannotGo) {
  Store({"1", "2"});
  Open();
  Select(CProfessnalDlg::kFavorites, "1");
  Click(CProfessnalDlg::kUp);
  EXPECT_EQ(Rows(CProfessnalDlg::kFavorites), (std::vector<std::string>{"1", "2"}));
  EXPECT_FALSE(page_->IsModified());
  Click(CProfessnalDlg::kDown);
  EXPECT_EQ(Rows(CProfessnalDlg::kFavorites), (std::vector<std::string>{"2", "1"}));
  EXPECT_FALSE(Enabled(CProfessnalDlg::kDown)) << "now on the last row";
  Click(CProfessnalDlg::kDown);
  EXPECT_EQ(Rows(CProfessnalDlg::kFavorites), (std::vector<std::string>{"2", "1"}));

  Click(CProfessnalDlg::kRemove);
  EXPECT_EQ(Rows(CProfessnalDlg::kFavorites), (std::vector<std::string>{"2"}));
  EXPECT_EQ(Rows(CProfessnalDlg::kCommands).back(), "1") << "back at the end of the commands";
  plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
  Click(CProfessnalDlg::kRemove);
  const auto boxes = plat::test::MessageBoxes(ui);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(Narrow(boxes.back().text),
            "Sorry, you cannot remove all the buttons in favorite toolbar.");
  EXPECT_EQ(Rows(CProfessnalDlg::kFavorites), (std::vector<std::string>{"2"}));
}

TEST_F(FavoritePageTest, ResetStoresTheDefaultsThatExistInToolbarOrder) {
  Store({"1", "2"});
  Open();
  Click(CProfessnalDlg::kReset);
  EXPECT_EQ(Rows(CProfessnalDlg::kFavorites),
            (std::vector<std::string>{"Hand", "FullScreen", "GoBack"}));
  page_->Apply();
  EXPECT_EQ(store_.Stored(), (std::vector<std::string>{"Hand", "FullScreen", "GoBack"}));
  EXPECT_EQ(model_.Describe("Favorite"),
            (std::vector<std::string>{"Hand", "FullScreen", "GoBack"}));
}

// The toolbars in a kit frame that docks them, Favorite floating.
class FavoriteRefloatTest : public FavoritePageTest {
 protected:
  void SetUp() override {
    frame_ = new KitFrameWnd;
    ASSERT_TRUE(frame_->Create(FwDefaultWindowClass(), u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               RECT{0, 0, 700, 500}));
    frame_->EnableDocking(CBRS_ALIGN_ANY);
    toolbar_parent_ = frame_;
    FavoritePageTest::SetUp();
    favorite_ = model_.GetToolbarHost(model_.FindToolbar(CKL_ByteString("Favorite")))->GetWindow();
    ASSERT_NE(favorite_, nullptr);
    favorite_->EnableDocking(CBRS_ALIGN_ANY);
    frame_->DockControlBar(favorite_);
    ASSERT_NE(frame_->GetDockManager()->FloatBar(favorite_, RECT{300, 200, 340, 240}), nullptr);
    ui.RunUntilIdle();
  }
  void TearDown() override {
    FavoritePageTest::TearDown();
    frame_->DestroyWindow();
    ui.RunUntilIdle();
  }
  KitMiniFrame* Floating() const {
    return FwDynamicDowncast<KitMiniFrame>(
        FwWnd::FromHandlePermanent(::GetParent(favorite_->m_hWnd)));
  }
  KitFrameWnd* frame_ = nullptr;
  KitToolbar* favorite_ = nullptr;
};

// OK with a longer list: Favorite floats again from the same corner in a
// frame as wide as its new buttons, and the manager forgets its records
// of the old ones.
TEST_F(FavoriteRefloatTest, AFloatingFavoriteToolbarFloatsAgainFittingItsButtons) {
  ASSERT_NE(Floating(), nullptr);
  RECT before{};
  ::GetWindowRect(Floating()->m_hWnd, &before);
  Store({"1"});
  Open();
  AddCommand("2");
  AddCommand("3");
  AddCommand("4");
  page_->Apply();
  ui.RunUntilIdle();
  EXPECT_EQ(model_.Describe("Favorite"), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(model_.forgotten_records, 1);
  KitMiniFrame* mini = Floating();
  ASSERT_NE(mini, nullptr) << "floating again";
  EXPECT_TRUE(::IsWindowVisible(mini->m_hWnd));
  RECT after{}, client{};
  ::GetWindowRect(mini->m_hWnd, &after);
  ::GetClientRect(mini->m_hWnd, &client);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  const SIZE size = favorite_->CalcFixedLayout(FALSE, TRUE);
  EXPECT_EQ(client.right, size.cx);
  EXPECT_GT(after.right - after.left, before.right - before.left) << "four buttons, not one";
}

// Buttons hidden on a floating toolbar: its frame shrinks to the buttons
// still shown, from the same corner.
TEST_F(FavoriteRefloatTest, AFloatingFrameFitsTheButtonsLeftShown) {
  Store({"1"});
  Open();
  AddCommand("2");
  AddCommand("3");
  AddCommand("4");
  page_->Apply();
  ui.RunUntilIdle();
  ASSERT_NE(Floating(), nullptr);
  RECT before{};
  ::GetWindowRect(Floating()->m_hWnd, &before);
  chrome_fake::Toolbar* favorite = model_.Find("Favorite");
  for (size_t b = 1; b < favorite->buttons.size(); ++b)
    model_.SetButtonVisible(chrome_fake::FakeToolbarModel::Handle(favorite->buttons[b].get()),
                            false);
  model_.UpdateSeparators(chrome_fake::FakeToolbarModel::Handle(favorite));
  Reader_FitFloatingToolbar(favorite_);
  ui.RunUntilIdle();
  RECT after{}, client{};
  ::GetWindowRect(Floating()->m_hWnd, &after);
  ::GetClientRect(Floating()->m_hWnd, &client);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(client.right, favorite_->CalcFixedLayout(FALSE, TRUE).cx);
  EXPECT_LT(after.right - after.left, before.right - before.left);
}

// A docked Favorite stays docked.
TEST_F(FavoriteRefloatTest, ADockedFavoriteToolbarStaysDocked) {
  frame_->GetDockManager()->DockToolbar(favorite_, CBRS_ALIGN_TOP);
  ui.RunUntilIdle();
  ASSERT_EQ(Floating(), nullptr);
  Store({"1"});
  Open();
  AddCommand("2");
  page_->Apply();
  ui.RunUntilIdle();
  EXPECT_EQ(Floating(), nullptr);
  EXPECT_NE(favorite_->m_pDockBar, nullptr);
}

}  // namespace
}  // namespace favorite_page_test
