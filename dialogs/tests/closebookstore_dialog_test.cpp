// The close-bookstore question: the check box toggled by the mouse only
// for a press and release inside its rectangle, OK storing the opposite of
// the check, Cancel and the close box leaving the preference alone; and
// the skin pictures drawn only in the skinned look.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/core/config/creader_preferences.h"
#include "app/core/resources/reader_resources.h"
#include "dialogs/creader_dlgclosebookstore.h"
#include "dialogs/tests/dialogs_test_skin.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace closebookstore_dialog_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

class CloseBookstoreTest : public testing::Test {
 protected:
  void SetUp() override { Reader_RegisterProgramResources(); }
  UiSession ui;
  plat::test::TestApp app;
};

TEST_F(CloseBookstoreTest, MouseOnTheCheckAndTheButtonsDecideThePreference) {
  const POINT inside{118, 160};
  const POINT outside{20, 20};
  const struct {
    const char* name;
    bool press_inside;
    bool release_inside;
    bool double_click;
    int button;
    INT_PTR result;
    int32_t stored;
  } cases[] = {
      {"checked, OK", true, true, false, IDOK, IDOK, 0},
      {"not checked, OK", false, false, false, IDOK, IDOK, 1},
      {"pressed inside, released outside", true, false, false, IDOK, IDOK, 1},
      {"double-click checks", false, false, true, IDOK, IDOK, 0},
      {"checked, Cancel", true, true, false, IDCANCEL, IDCANCEL, 1},
      {"checked, close box", true, true, false, CReader_DlgCloseBookstore::kCloseBox, IDCANCEL, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_Preferences preferences;
    preferences.bPromptCloseTabs = 1;
    RECT window{};
    ui.OnModal(
        FromTemplate(CReader_DlgCloseBookstore::kTemplateId), [&](UiSession& s, HWND dialog) {
          ::GetWindowRect(dialog, &window);
          const POINT down = c.press_inside ? inside : outside;
          const POINT up = c.release_inside ? inside : outside;
          ::SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
          ::SendMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
          if (c.double_click)
            ::SendMessageW(dialog, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
          ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(::GetDlgItem(dialog, c.button)));
          (void)s;
        });
    CReader_DlgCloseBookstore dialog(&preferences);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(preferences.bPromptCloseTabs, c.stored);
    EXPECT_EQ(window.right - window.left, 460);
    EXPECT_EQ(window.bottom - window.top, 300);
  }
}

TEST_F(CloseBookstoreTest, ButtonsSitWhereTheSkinPicturesGo) {
  const struct {
    int id;
    RECT place;
  } cases[] = {{IDOK, {68, 212, 221, 250}},
               {IDCANCEL, {241, 212, 394, 250}},
               {CReader_DlgCloseBookstore::kCloseBox, {431, 15, 445, 29}}};
  std::vector<RECT> places;
  ui.OnModal(FromTemplate(CReader_DlgCloseBookstore::kTemplateId), [&](UiSession& s, HWND dialog) {
    for (const auto& c : cases) {
      RECT rect{};
      HWND button = ::GetDlgItem(dialog, c.id);
      ::GetWindowRect(button, &rect);
      ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
      places.push_back(rect);
    }
    plat::test::EndWith(IDCANCEL)(s, dialog);
  });
  CReader_DlgCloseBookstore dialog(nullptr);
  dialog.DoModal();
  ASSERT_EQ(places.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].id);
    EXPECT_EQ(places[i].left, cases[i].place.left);
    EXPECT_EQ(places[i].top, cases[i].place.top);
    EXPECT_EQ(places[i].right, cases[i].place.right);
    EXPECT_EQ(places[i].bottom, cases[i].place.bottom);
  }
}

TEST_F(CloseBookstoreTest, TheSkinnedLookDrawsTheBackgroundAndTheClassicOneDoesNot) {
  COLORREF classic = 0, skinned = 0;
  const auto corner = [&](COLORREF* out) {
    ui.OnModal(FromTemplate(CReader_DlgCloseBookstore::kTemplateId),
               [&, out](UiSession& s, HWND dialog) {
                 s.RunUntilIdle();
                 *out = s.Pixel(dialog, POINT{230, 100});
                 plat::test::EndWith(IDCANCEL)(s, dialog);
               });
    CReader_DlgCloseBookstore dialog(nullptr);
    dialog.DoModal();
  };
  corner(&classic);
  {
    dialogs_test::TestSkin skin;
    ASSERT_TRUE(skin.IsApplied());
    corner(&skinned);
  }
  EXPECT_NE(classic, skinned) << "the background picture";
}

}  // namespace
}  // namespace closebookstore_dialog_test
