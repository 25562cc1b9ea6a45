// The kit's dialog: made from a template in memory and found by its
// template id, PreInitDialog before OnInitDialog, the look's background,
// frame and caption through the current manager, and the close button
// following the window menu's Close item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kittest_dialogs_ids.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/kit/kit_dialog.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/testing/kit_testing.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace kit_dialog_test {
namespace {

class LookDialog : public KitDialog {
 public:
  void PreInitDialog() override {
    order.push_back("pre");
    EnableVisualManagerStyle(TRUE, TRUE);
  }
  BOOL OnInitDialog() override {
    order.push_back("init");
    return KitDialog::OnInitDialog();
  }
  std::vector<std::string> order;
};

// The calls the recording look has seen so far.
const std::vector<std::string>& Calls() {
  static const std::vector<std::string> none;
  auto* look = FwDynamicDowncast<plat::test::KitRecordingLook>(KitVisualManager::GetInstance());
  return look ? look->calls : none;
}

bool Has(const std::string& call) {
  for (const std::string& c : Calls())
    if (c == call) return true;
  return false;
}

TEST(KitDialog, IndirectTemplateWithTheLookPaintsThroughTheManager) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  ASSERT_TRUE(KitVisualManager::SetDefaultManager(&plat::test::KitRecordingLook::kClass));
  // The message box's template: 62 x 40 units, caption and window menu.
  plat::DialogTemplateWriter b(0x90C80880 | DS_SETFONT, 0, 0, 62, 40, u"Message", u"MS Shell Dlg",
                               8);
  b.Item(0x80, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 5, 20, 50, 14);
  const HMODULE self = GetModuleHandleW(nullptr);
  LookDialog dialog;
  ASSERT_TRUE(dialog.InitModalIndirect(b.Get()));
  dialog.SetTemplateSource(self, 4711);
  bool found = false;
  BOOL close_before = FALSE, close_after = TRUE;
  ui.OnModal(plat::test::FromTemplate(4711, self), [&](plat::test::UiSession& s, HWND d) {
    found = true;
    s.RunUntilIdle();
    close_before = dialog.IsCloseButtonEnabled();
    EnableMenuItem(GetSystemMenu(d, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    dialog.UpdateCaptionButtons();
    close_after = dialog.IsCloseButtonEnabled();
    EndDialog(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(found);
  EXPECT_EQ(dialog.order, (std::vector<std::string>{"pre", "init"}));
  EXPECT_TRUE(Has("dialog-background"));
  EXPECT_TRUE(Has("dialog-frame"));
  EXPECT_TRUE(Has("dialog-caption"));
  EXPECT_TRUE(Has("window-region"));
  EXPECT_TRUE(close_before);
  EXPECT_FALSE(close_after);
  KitVisualManager::SetDefaultManager(nullptr);
}

TEST(KitDialog, WithoutTheLookTheManagerIsNotAsked) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  ASSERT_TRUE(KitVisualManager::SetDefaultManager(&plat::test::KitRecordingLook::kClass));
  plat::DialogTemplateWriter b(0x90C80880 | DS_SETFONT, 0, 0, 62, 40, u"Plain", u"MS Shell Dlg", 8);
  KitDialog dialog;
  ASSERT_TRUE(dialog.InitModalIndirect(b.Get()));
  dialog.SetTemplateSource(GetModuleHandleW(nullptr), 4712);
  ui.OnModal(plat::test::FromTemplate(4712, GetModuleHandleW(nullptr)),
             [](plat::test::UiSession& s, HWND d) {
               s.RunUntilIdle();
               EndDialog(d, IDCANCEL);
             });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(Calls().empty());
  KitVisualManager::SetDefaultManager(nullptr);
}

// A feature module keeps its dialogs in its own pack: the dialog is made
// from that module's template (and reported as coming from it); a module
// without the template gives -1 and no window.
TEST(KitDialog, ATemplateOfAnotherModulesPack) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  const HMODULE other = GetModuleHandleW(u"cryptui.dll");
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, GetModuleHandleW(nullptr));
  plat::RegisterModuleResources(other, kittest_dialogs_pack());
  // The program's own pack does not have it.
  EXPECT_EQ(
      FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_KIT_OTHER_MODULE), RT_DIALOG),
      nullptr);
  KitDialog dialog(IDD_KIT_OTHER_MODULE, other);
  std::u16string title;
  ui.OnModal(plat::test::FromTemplate(IDD_KIT_OTHER_MODULE, other),
             [&](plat::test::UiSession& s, HWND d) {
               s.RunUntilIdle();
               char16_t text[64] = {};
               GetWindowTextW(d, text, 64);
               title = text;
               EndDialog(d, IDOK);
             });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(title, u"Other module");

  KitDialog missing(IDD_KIT_OTHER_MODULE, GetModuleHandleW(nullptr));
  EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace
}  // namespace kit_dialog_test
