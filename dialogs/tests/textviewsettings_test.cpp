// The text viewer's width settings: the three rows, the missing records,
// the width range and the changed flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/creader_dlgtextviewsettings.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace textviewsettings_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;
using Record = CReader_TextViewWidthRecord;

class TextViewSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    Reader_SetApp(&reader);
  }
  void TearDown() override { Reader_SetApp(nullptr); }
  std::vector<std::string> Boxes(size_t first) {
    std::vector<std::string> out;
    const auto boxes = plat::test::MessageBoxes(ui);
    for (size_t i = first; i < boxes.size(); ++i)
      out.push_back(std::string(boxes[i].text.begin(), boxes[i].text.end()));
    return out;
  }

  UiSession ui;
  plat::test::TestApp app;
  CReader_App reader;
};

TEST_F(TextViewSettingsTest, WidthsAreCheckedAndChangedRecordsFlagged) {
  const struct {
    const char* label;
    const char16_t* page_width;   // typed into 1046, null: untouched
    bool toggle_document_switch;  // clicks 1058 (auto width)
    bool closes;
    bool page_changed;
    bool document_changed;
    int32_t page_width_after;
  } cases[] = {
      {"nothing changed", nullptr, false, true, false, false, 78},
      {"1024 accepted", u"1024", false, true, true, false, 1024},
      {"1025 refused", u"1025", false, false, false, false, 78},
      {"not a number refused", u"12a", false, false, false, false, 78},
      {"empty refused", u"", false, false, false, false, 78},
      {"document switch", nullptr, true, true, false, true, 78},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Record page{78, 1, 1, 1};
    Record document{60, 0, 1, 0};
    Record defaults{78, 1, 1, 1};
    const size_t first_box = plat::test::MessageBoxes(ui).size();
    if (!c.closes) plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
    bool stayed = false;
    ui.OnModal(FromTemplate(CReader_DlgTextViewSettings::kTemplateId),
               [&](UiSession& s, HWND dialog) {
                 if (c.page_width) plat::test::SetItemText(1046, c.page_width)(s, dialog);
                 if (c.toggle_document_switch) plat::test::PressButton(1058)(s, dialog);
                 plat::test::PressButton(IDOK)(s, dialog);
                 s.RunUntilIdle();
                 if (!c.closes) {
                   stayed = ::IsWindowVisible(dialog);
                   plat::test::PressButton(IDCANCEL)(s, dialog);
                 }
               });
    CReader_DlgTextViewSettings dialog(&page, &document, &defaults);
    const INT_PTR result = dialog.DoModal();
    EXPECT_EQ(result, c.closes ? IDOK : IDCANCEL);
    EXPECT_EQ(dialog.IsPageChanged(), c.page_changed);
    EXPECT_EQ(dialog.IsDocumentChanged(), c.document_changed);
    EXPECT_EQ(page.min_width, c.page_width_after);
    if (c.toggle_document_switch) {
      EXPECT_EQ(document.auto_width, 1);
    }
    if (!c.closes) {
      EXPECT_TRUE(stayed);
      EXPECT_EQ(Boxes(first_box),
                std::vector<std::string>{"Please enter a number between 0-1024!"});
    } else {
      EXPECT_TRUE(Boxes(first_box).empty());
    }
  }
}

TEST_F(TextViewSettingsTest, WithoutDocumentOnlyTheDefaultRowIsEditable) {
  Record defaults{78, 1, 1, 1};
  std::vector<bool> enabled;
  ui.OnModal(FromTemplate(CReader_DlgTextViewSettings::kTemplateId),
             [&](UiSession& s, HWND dialog) {
               for (const auto& row : CReader_DlgTextViewSettings::kRowControls)
                 for (int id : row) enabled.push_back(::IsWindowEnabled(::GetDlgItem(dialog, id)));
               plat::test::SetItemText(1049, u"90")(s, dialog);
               plat::test::PressButton(IDOK)(s, dialog);
             });
  CReader_DlgTextViewSettings dialog(nullptr, nullptr, &defaults);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, false, false, false, false,
                                        true, true, true, true}));
  EXPECT_FALSE(dialog.IsPageChanged());
  EXPECT_FALSE(dialog.IsDocumentChanged());
  EXPECT_EQ(defaults.min_width, 90);
  EXPECT_EQ(defaults.auto_width, 1);
}

}  // namespace
}  // namespace textviewsettings_test
