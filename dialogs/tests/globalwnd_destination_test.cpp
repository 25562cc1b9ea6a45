// The dialog service's "Go to a page" pickers: the list the module keeps,
// closing them by view, the listener and the context release, and the
// message when no position can be set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/resources/reader_resources.h"
#include "dialogs/creader_dlgdestination.h"
#include "dialogs/creader_globalwnd.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace globalwnd_destination_test {
namespace {

using plat::test::UiSession;

struct Record {
  std::vector<std::string> calls;
};

class Listener final : public CReader_GoToViewListener {
 public:
  explicit Listener(Record* record) : record_(record) {}
  int32_t OnGoToViewPicked(int32_t confirmed, void* context, IReader_Document* document,
                           CReader_PageView* page_view, const CReader_GoToViewState&) override {
    record_->calls.push_back("picked " + std::to_string(confirmed) + " " +
                             *static_cast<std::string*>(context) + (document ? " doc" : "") +
                             (page_view ? " view" : ""));
    return 1;
  }

 private:
  Record* record_;
};

Record* g_released = nullptr;
void ReleaseName(void* context) {
  auto* name = static_cast<std::string*>(context);
  if (g_released) g_released->calls.push_back("released " + *name);
  delete name;
}

class GlobalWndDestinationTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    g_released = &record;
  }
  void TearDown() override { g_released = nullptr; }
  int32_t Pick(const std::string& name) {
    return service.PickGoToView(nullptr, nullptr, new std::string(name), ReleaseName, &listener);
  }
  UiSession ui;
  plat::test::TestApp app;
  Record record;
  Listener listener{&record};
  CReader_GlobalWndModule service{nullptr};
};

TEST_F(GlobalWndDestinationTest, PickersStayListedUntilTheirViewGoes) {
  ASSERT_EQ(Pick("a"), 1);
  ASSERT_EQ(Pick("b"), 1);
  ASSERT_EQ(service.GetPickerCount(), 2u);
  HWND first = service.GetPicker(0)->m_hWnd;
  ASSERT_TRUE(::IsWindowVisible(first));

  // Cancel: the listener is told, the context released, the window goes,
  // but the picker stays listed. (Both pickers are centred on one spot, so
  // the command goes to the first one directly.)
  ::SendMessageW(first, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(record.calls, (std::vector<std::string>{"picked 0 a", "released a"}));
  EXPECT_FALSE(::IsWindow(first));
  EXPECT_EQ(service.GetPickerCount(), 2u);

  // Another view's end keeps them; their own view's end closes both
  // without telling the listener.
  int other = 0;
  service.OnViewDestroyed(reinterpret_cast<CReader_DocView*>(&other));
  EXPECT_EQ(service.GetPickerCount(), 2u);
  service.OnViewDestroyed(nullptr);
  EXPECT_EQ(service.GetPickerCount(), 0u);
  EXPECT_EQ(record.calls, (std::vector<std::string>{"picked 0 a", "released a", "released b"}));
}

TEST_F(GlobalWndDestinationTest, SettingAPositionWithoutADocumentShowsTheMessageAndStaysOpen) {
  ASSERT_EQ(Pick("c"), 1);
  HWND picker = service.GetPicker(0)->m_hWnd;
  plat::test::AnswerMessageBox(
      ui,
      plat::test::WindowMatch{
          .text = u"The position you selected can not be set, please select other position!"},
      IDOK);
  plat::test::PressButton(IDOK)(ui, picker);
  EXPECT_EQ(plat::test::MessageBoxes(ui).size(), 1u);
  EXPECT_TRUE(::IsWindowVisible(picker));
  EXPECT_TRUE(record.calls.empty());
}

}  // namespace
}  // namespace globalwnd_destination_test
