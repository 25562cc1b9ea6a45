// The default-zoom box of the preferences: presets and percentages shown
// and read back, with the decimal separators of a comma language.
#include <gtest/gtest.h>

#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/tests/chrome_test_host.h"
#include "app/chrome/toolbars/creader_zoomcombobox.h"
#include "base/ckl_widestring.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "reader_ids.h"

namespace chrome_zoomcombobox_test {
namespace {

// The application with a German user interface: decimal commas.
class CommaHost : public chrome_test::TestHost {
 public:
  void LocalizeDecimalSeparators(CKL_WideString& text, int reading) override {
    std::u16string units = static_cast<const char16_t*>(text);
    for (char16_t& c : units) {
      if (reading && c == u',')
        c = u'.';
      else if (!reading && c == u'.')
        c = u',';
    }
    text = CKL_WideString(units.c_str());
  }
};

class ZoomComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), reader_pack());
    frame = new FwFrameWnd;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Preferences", WS_OVERLAPPEDWINDOW,
                              RECT{0, 0, 400, 300}));
    ASSERT_TRUE(
        box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{10, 10, 150, 200}, frame, 0x3E8));
  }
  void TearDown() override {
    Reader_SetChromeHost(nullptr);
    box.DestroyWindow();
    frame->DestroyWindow();
    ui.RunUntilIdle();
  }
  std::u16string Shown() {
    const int length = GetWindowTextLengthW(box.m_hWnd);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(box.m_hWnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
  }
  plat::test::UiSession ui;
  plat::test::TestApp app;
  FwFrameWnd* frame = nullptr;
  CReader_ZoomComboBox box;
};

TEST_F(ZoomComboBoxTest, ShowsPresetsAndPercentagesInTheLanguagesSeparators) {
  CommaHost host;
  Reader_SetChromeHost(&host);
  box.Setup(1, 3);
  EXPECT_EQ(box.GetCount(), 4 + 19);
  const struct {
    int32_t presets, kind;
    double factor;
    const char16_t* shown;
  } kCases[] = {
      {1, 1, 1.25, u"125%"},  {1, 1, 0.125, u"12,5%"}, {1, 2, 0, u"Actual Size"},
      {1, 3, 0, u"Fit Page"}, {1, 4, 0, u"Fit Width"}, {1, 7, 0, u"Fit Visible"},
      {1, 9, 1, u""},         {0, 3, 0.5, u"50%"},     {0, 1, 0.125, u"12,5%"},
  };
  for (const auto& c : kCases) {
    box.Setup(c.presets, 3);
    box.ShowZoom(c.kind, c.factor);
    EXPECT_EQ(Shown(), c.shown) << c.kind << " " << c.factor;
  }
  Reader_SetChromeHost(nullptr);
  box.Setup(1, 3);
  box.ShowZoom(1, 0.125);
  EXPECT_EQ(Shown(), u"12.5%");
}

TEST_F(ZoomComboBoxTest, ReadsTheKindWithoutRegardToCaseAndTheFactorBack) {
  CommaHost host;
  Reader_SetChromeHost(&host);
  box.Setup(1, 2);
  const struct {
    const char16_t* typed;
    int32_t kind;
    double factor;
  } kCases[] = {
      {u"fit page", 3, 0}, {u"ACTUAL SIZE", 2, 0}, {u"Fit width", 4, 0}, {u"fit visible", 7, 0},
      {u"12,5", 1, 0.125}, {u"150%", 1, 1.5},      {u"abc", 1, 0},       {u"Fit Pages", 1, 0},
  };
  for (const auto& c : kCases) {
    box.SetWindowTextW(c.typed);
    EXPECT_EQ(box.GetZoomKind(), c.kind) << static_cast<int>(c.kind);
    if (c.kind == 1) {
      EXPECT_DOUBLE_EQ(box.GetZoomFactor(), c.factor);
    }
  }
}

}  // namespace
}  // namespace chrome_zoomcombobox_test
