// The Change Skin dialog over a skins folder made by the test: what it
// lists, which skin stays current when skins are deleted around it, and
// the messages of the classic entry and of a damaged skin.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_skinlist.h"
#include "app/chrome/look/creader_pngimage.h"
#include "app/core/resources/reader_resources.h"
#include "dialogs/ccustomskinsdlg.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace customskins_dialog_test {
namespace {

namespace fs = std::filesystem;
using plat::test::FromTemplate;
using plat::test::UiSession;

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

fs::path BlueSkin() {
  return fs::path(PAGORY_TEST_DATA).parent_path().parent_path().parent_path() / "app" / "chrome" /
         "tests" / "data" / "skins" / "Blue_tv";
}

class CustomSkinsTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    Reader_InstallKitImageCodecs();
    folder_ = fs::temp_directory_path() / ("customskins_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    KitVisualManager::SetDefaultManager(nullptr);
    Reader_SetSkinList(nullptr);
    list_.reset();
    CReader_SkinList::SetSkinsFolderOverride(u"");
    Reader_UninstallKitImageCodecs();
    std::error_code error;
    fs::remove_all(folder_, error);
  }

  // A copy of the test skin in its own folder under `name`.
  void AddSkin(const std::string& name) {
    const fs::path target = folder_ / name;
    fs::copy(BlueSkin(), target, fs::copy_options::recursive);
    fs::rename(target / "Blue_tv.xml", target / (name + ".xml"));
  }
  // A skin whose description cannot be read.
  void AddDamagedSkin(const std::string& name) {
    fs::create_directories(folder_ / name);
    std::ofstream(folder_ / name / (name + ".xml")) << "<not a skin";
  }
  void MakeList(const std::string& current) {
    CReader_SkinList::SetSkinsFolderOverride(Wide(folder_.string()));
    list_ = std::make_unique<CReader_SkinList>();
    Reader_SetSkinList(list_.get());
    if (!current.empty()) list_->Apply(list_->FindByName(Wide(current)));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int i = 0; i < list_->GetCount(); ++i) out.push_back(Narrow(list_->GetName(i)));
    return out;
  }
  static void Select(HWND dialog, int row) {
    ::SendDlgItemMessageW(dialog, CCustomSkinsDlg::kSkinList, LB_SETCURSEL, row, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CCustomSkinsDlg::kSkinList, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CCustomSkinsDlg::kSkinList)));
  }
  static void Click(HWND dialog, int id) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
  }
  size_t BoxCount() { return plat::test::MessageBoxes(ui).size(); }
  std::string LastBox() {
    const auto boxes = plat::test::MessageBoxes(ui);
    return boxes.empty() ? std::string() : Narrow(boxes.back().text);
  }

  UiSession ui;
  plat::test::TestApp app;
  fs::path folder_;
  std::unique_ptr<CReader_SkinList> list_;
};

TEST_F(CustomSkinsTest, ListsTheSkinsInListOrderWithTheCurrentOneSelected) {
  AddSkin("Alpha");
  AddSkin("Beta");
  MakeList("Beta");
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 3u);
  std::vector<std::string> rows;
  LRESULT selected = -2;
  BOOL delete_enabled = FALSE;
  char16_t label[64] = {};
  ui.OnModal(FromTemplate(CCustomSkinsDlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    HWND list = ::GetDlgItem(dialog, CCustomSkinsDlg::kSkinList);
    for (int i = 0; i < ::SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
      char16_t text[64] = {};
      ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      rows.push_back(Narrow(text));
    }
    selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    delete_enabled = ::IsWindowEnabled(::GetDlgItem(dialog, CCustomSkinsDlg::kDelete));
    ::GetDlgItemTextW(dialog, CCustomSkinsDlg::kSkinLabel, label, 64);
    plat::test::EndWith(IDCANCEL)(s, dialog);
  });
  CCustomSkinsDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(rows, names);
  EXPECT_EQ(selected, list_->FindByName(u"Beta"));
  EXPECT_TRUE(delete_enabled);
  EXPECT_EQ(Narrow(label), "Beta");
}

TEST_F(CustomSkinsTest, WithOnlyTheClassicEntryDeleteAndApplyAreOff) {
  MakeList("");
  BOOL delete_enabled = TRUE, apply_enabled = FALSE;
  ui.OnModal(FromTemplate(CCustomSkinsDlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    delete_enabled = ::IsWindowEnabled(::GetDlgItem(dialog, CCustomSkinsDlg::kDelete));
    Click(dialog, CCustomSkinsDlg::kApply);
    apply_enabled = ::IsWindowEnabled(::GetDlgItem(dialog, CCustomSkinsDlg::kApply));
    plat::test::EndWith(IDCANCEL)(s, dialog);
  });
  CCustomSkinsDlg dialog;
  dialog.DoModal();
  EXPECT_FALSE(delete_enabled);
  EXPECT_FALSE(apply_enabled);
}

TEST_F(CustomSkinsTest, DeletingBeforeAtAndAfterTheCurrentSkin) {
  // Rows are list indices; the current skin is row 2 of Classic + three.
  const struct {
    int deleted;
    int current_row;
    const char* current_after;  // "" = the skin that takes the deleted row
    int selected_after;
  } cases[] = {
      {1, 2, nullptr, 1},  // before: the same skin stays current
      {2, 2, "", 2},       // at: the next skin in its row is applied
      {3, 2, nullptr, 2},  // after, the last row: the row before is selected
      {3, 3, "", 2},       // the current one and the last row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deleted * 10 + c.current_row);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    AddSkin("Alpha");
    AddSkin("Beta");
    AddSkin("Gamma");
    CReader_SkinList::SetSkinsFolderOverride(Wide(folder_.string()));
    list_ = std::make_unique<CReader_SkinList>();
    Reader_SetSkinList(list_.get());
    list_->Apply(c.current_row);
    const std::vector<std::string> before = Names();
    const std::string current_name = before[c.current_row];
    const std::string deleted_name = before[c.deleted];

    int selected = -2;
    std::string label;
    plat::test::AnswerMessageBox(ui, {u"#32770"}, IDYES);
    ui.OnModal(FromTemplate(CCustomSkinsDlg::kTemplateId), [&](UiSession& s, HWND dialog) {
      Select(dialog, c.deleted);
      Click(dialog, CCustomSkinsDlg::kDelete);
      selected = static_cast<int>(
          ::SendDlgItemMessageW(dialog, CCustomSkinsDlg::kSkinList, LB_GETCURSEL, 0, 0));
      char16_t text[64] = {};
      ::GetDlgItemTextW(dialog, CCustomSkinsDlg::kSkinLabel, text, 64);
      label = Narrow(text);
      plat::test::EndWith(IDCANCEL)(s, dialog);
    });
    CCustomSkinsDlg dialog;
    dialog.DoModal();
    EXPECT_EQ(LastBox(), "Are you sure you want to delete this skin?");
    EXPECT_FALSE(fs::exists(folder_ / deleted_name)) << "Cancel does not undo the deletion";
    ASSERT_EQ(list_->GetCount(), 3);
    EXPECT_EQ(selected, c.selected_after);
    EXPECT_EQ(label, Narrow(list_->GetName(c.selected_after)));
    const std::string expected =
        c.current_after ? Narrow(list_->GetName(c.selected_after)) : current_name;
    EXPECT_EQ(Narrow(list_->GetName(list_->GetCurrent())), expected);
  }
}

TEST_F(CustomSkinsTest, TheClassicEntryIsNotDeletedAndNoChangesNothing) {
  AddSkin("Alpha");
  MakeList("Alpha");
  const struct {
    int row;
    int answer;  // 0: no question expected
    const char* box;
  } cases[] = {
      {0, 0, "You cannot delete the default skin."},
      {1, IDNO, "Are you sure you want to delete this skin?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    if (c.answer == 0)
      plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
    else
      plat::test::AnswerMessageBox(ui, {u"#32770"}, c.answer);
    const size_t boxes = BoxCount();
    ui.OnModal(FromTemplate(CCustomSkinsDlg::kTemplateId), [&](UiSession& s, HWND dialog) {
      Select(dialog, c.row);
      Click(dialog, CCustomSkinsDlg::kDelete);
      plat::test::EndWith(IDCANCEL)(s, dialog);
    });
    CCustomSkinsDlg dialog;
    dialog.DoModal();
    EXPECT_EQ(BoxCount(), boxes + 1);
    EXPECT_EQ(LastBox(), c.box);
    EXPECT_EQ(list_->GetCount(), 2);
    EXPECT_TRUE(fs::exists(folder_ / "Alpha"));
  }
}

TEST_F(CustomSkinsTest, ApplyKeepsTheSkinAfterCancelAndSameRowDoesNotRepaint) {
  AddSkin("Alpha");
  AddSkin("Beta");
  MakeList("");
  const int alpha = list_->FindByName(u"Alpha");
  int paints_before = -1, paints_after = -1;
  CCustomSkinsDlg dialog;
  ui.OnModal(FromTemplate(CCustomSkinsDlg::kTemplateId), [&](UiSession& s, HWND dialog_window) {
    Select(dialog_window, alpha);
    s.RunUntilIdle();
    paints_before = dialog.GetPreviewPaintCount();
    Select(dialog_window, alpha);
    s.RunUntilIdle();
    paints_after = dialog.GetPreviewPaintCount();
    Click(dialog_window, CCustomSkinsDlg::kApply);
    plat::test::EndWith(IDCANCEL)(s, dialog_window);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_GT(paints_before, 0);
  EXPECT_EQ(paints_after, paints_before) << "selecting the selected row again";
  EXPECT_EQ(list_->GetCurrent(), alpha);
  EXPECT_FALSE(list_->IsClassicLook());
}

TEST_F(CustomSkinsTest, ADamagedSkinIsReportedAfterApplying) {
  AddSkin("Alpha");
  AddDamagedSkin("Broken");
  MakeList("");
  const int broken = list_->FindByName(u"Broken");
  ASSERT_GT(broken, 0);
  plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
  ui.OnModal(FromTemplate(CCustomSkinsDlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    Select(dialog, broken);
    plat::test::PressButton(IDOK)(s, dialog);
  });
  CCustomSkinsDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK) << "OK closes whatever the answer";
  EXPECT_EQ(LastBox(),
            "The current skin file is not intact,which may caused by the wrong displaying of the "
            "application. Please select a new skin.");
  EXPECT_EQ(list_->GetCurrent(), broken);
}

}  // namespace
}  // namespace customskins_dialog_test
