// The dialog service's form, action and security dialogs: the permission
// tree, the field copies grid, the show/hide and reset field choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/resources/reader_resources.h"
#include "app/dialogs/creader_dlgpermission.h"
#include "app/dialogs/creader_globalwnd.h"
#include "app/dialogs/reader_globalwndtree.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace globalwnd_formdialogs_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;
using Perm = CReader_DlgPermission;

class GlobalWndFormDialogsTest : public testing::Test {
 protected:
  void SetUp() override { Reader_RegisterProgramResources(); }
  UiSession ui;
  plat::test::TestApp app;
  CReader_GlobalWndModule service{nullptr};
};

HTREEITEM ItemWithData(HWND tree, LPARAM data) {
  for (HTREEITEM item : globalwnd_tree::AllItems(tree))
    if (globalwnd_tree::ItemData(tree, item) == data) return item;
  return nullptr;
}

// The codes of the checked permission items, in tree order.
std::vector<int> CheckedCodes(HWND tree) {
  std::vector<int> codes;
  for (HTREEITEM item : globalwnd_tree::AllItems(tree))
    if (globalwnd_tree::IsChecked(tree, item))
      codes.push_back(static_cast<int>(globalwnd_tree::ItemData(tree, item)));
  return codes;
}

// The space key on the item of the given data, the tree focused.
void SpaceOn(UiSession& s, HWND tree, LPARAM data) {
  ::SetFocus(tree);
  ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                 reinterpret_cast<LPARAM>(ItemWithData(tree, data)));
  s.Key(VK_SPACE);
}

TEST(GlobalWndPermissionBits, AreTheUnionOfTheCheckedItems) {
  struct Case {
    std::vector<int> checked;
    int32_t bits;
  };
  const Case cases[] = {
      {{}, 0},
      // Low resolution alone still prints, whatever follows it in the tree.
      {{Perm::kPrintLow}, 0x4},
      {{Perm::kPrintHigh}, 0x804},
      {{Perm::kPrintLow, Perm::kPrintHigh}, 0x804},
      {{Perm::kFillForm, Perm::kComment}, 0x120},
      {{Perm::kScreenReader, Perm::kExtract}, 0x210},
      {Perm::Codes(), -4},
  };
  for (const Case& c : cases) {
    std::vector<int> checked;
    for (int code : c.checked)
      if (!Perm::IsRoot(code)) checked.push_back(code);
    EXPECT_EQ(Perm::BitsOf(checked), c.bits) << checked.size();
  }
}

TEST_F(GlobalWndFormDialogsTest, PermissionTreeShowsTheBitsAndKeepsItemsConsistent) {
  struct Case {
    const char* what;
    int32_t given;
    std::vector<int> shown;
    // Space-key toggles, in order, then OK.
    std::vector<int> toggles;
    std::vector<int> after;
    int32_t answer;
  };
  const Case cases[] = {
      {"comments",
       0x20,
       {Perm::kFillForm, Perm::kComment},
       {},
       {Perm::kFillForm, Perm::kComment},
       0x120},
      {"modify",
       0x8,
       {Perm::kFillForm, Perm::kManagePages, Perm::kModify},
       {},
       {Perm::kFillForm, Perm::kManagePages, Perm::kModify},
       0x508},
      {"high alone", 0, {}, {Perm::kPrintHigh}, {Perm::kPrintLow, Perm::kPrintHigh}, 0x804},
      {"low with high off", 0, {}, {Perm::kPrintHigh, Perm::kPrintHigh}, {Perm::kPrintLow}, 0x4},
      {"unchecking low takes high",
       0x804,
       {Perm::kPrintLow, Perm::kPrintHigh},
       {Perm::kPrintLow},
       {},
       0},
      {"modify brings pages and forms",
       0,
       {},
       {Perm::kModify},
       {Perm::kFillForm, Perm::kManagePages, Perm::kModify},
       0x508},
      {"unchecking forms takes comments and modify",
       0x28,
       {Perm::kFillForm, Perm::kComment, Perm::kManagePages, Perm::kModify},
       {Perm::kFillForm},
       {Perm::kManagePages},
       0x400},
      {"extract brings the screen reader",
       0,
       {},
       {Perm::kExtract},
       {Perm::kScreenReader, Perm::kExtract},
       0x210},
      {"a root does not toggle", 0, {}, {Perm::kPrintRoot, Perm::kChangeRoot}, {}, 0},
      {"all",
       -4,
       {Perm::kPrintLow, Perm::kPrintHigh, Perm::kFillForm, Perm::kComment, Perm::kManagePages,
        Perm::kModify, Perm::kScreenReader, Perm::kExtract},
       {},
       {Perm::kPrintLow, Perm::kPrintHigh, Perm::kFillForm, Perm::kComment, Perm::kManagePages,
        Perm::kModify, Perm::kScreenReader, Perm::kExtract},
       -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.OnModal(FromTemplate(kGlobalWndPermissionDialog), [&](UiSession& s, HWND dialog) {
      HWND tree = ::GetDlgItem(dialog, kGlobalWndPermissionTree);
      EXPECT_EQ(CheckedCodes(tree), c.shown);
      for (int code : c.toggles) SpaceOn(s, tree, code);
      EXPECT_EQ(CheckedCodes(tree), c.after);
      plat::test::PressButton(IDOK)(s, dialog);
    });
    int32_t bits = c.given;
    EXPECT_EQ(service.EditPermissions(nullptr, &bits), 1);
    EXPECT_EQ(bits, c.answer);
  }
}

TEST_F(GlobalWndFormDialogsTest, PermissionDescriptionFollowsTheSelectionAndCancelKeepsTheBits) {
  ui.OnModal(FromTemplate(kGlobalWndPermissionDialog), [&](UiSession& s, HWND dialog) {
    HWND tree = ::GetDlgItem(dialog, kGlobalWndPermissionTree);
    auto description = [&] {
      char16_t text[512] = {};
      ::GetDlgItemTextW(dialog, kGlobalWndPermissionDescription, text, 512);
      return std::u16string(text);
    };
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                   reinterpret_cast<LPARAM>(ItemWithData(tree, Perm::kScreenReader)));
    EXPECT_EQ(description(),
              u"Enable text access for screen reader devices for the visually impaired.");
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                   reinterpret_cast<LPARAM>(ItemWithData(tree, Perm::kChangeRoot)));
    EXPECT_EQ(description(), u"");
    SpaceOn(s, tree, Perm::kModify);
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  int32_t bits = 0x20;
  EXPECT_EQ(service.EditPermissions(nullptr, &bits), 0);
  EXPECT_EQ(bits, 0x20);
}

}  // namespace
}  // namespace globalwnd_formdialogs_test
