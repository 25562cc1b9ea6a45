// The Zoom To, Go to Page and Password dialogs driven as a user drives
// them: what they show first, what OK gives for typed and chosen texts,
// and the messages that keep them open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/cpdf_dlggotopage.h"
#include "dialogs/cpdf_dlgpassword.h"
#include "dialogs/cpdf_dlgzoomto.h"
#include "dialogs/tests/docfixture.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace view_dialogs_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

std::u16string ItemText(HWND dialog, int id) {
  char16_t buffer[256] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 256);
  return buffer;
}

// A PDF of `count` empty pages; `labels` is the catalog's /PageLabels
// value, or empty for none.
std::string WritePages(const std::string& name, int count, const std::string& labels) {
  std::vector<std::string> objects;
  std::string kids;
  for (int i = 0; i < count; ++i) kids += std::to_string(3 + i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R" +
                    (labels.empty() ? std::string() : " /PageLabels " + labels) + " >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
  for (int i = 0; i < count; ++i) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  }
  return dialogs_docfixture::WritePdf("viewdlg_" + name, objects);
}

class ViewDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    Reader_SetApp(&reader);
  }
  void TearDown() override { Reader_SetApp(nullptr); }

  // The boxes shown from `first` on: "<text>|<icon bits>".
  std::vector<std::string> Boxes(size_t first) {
    std::vector<std::string> out;
    const auto boxes = plat::test::MessageBoxes(ui);
    for (size_t i = first; i < boxes.size(); ++i) {
      const std::u16string& t = boxes[i].text;
      out.push_back(std::string(t.begin(), t.end()) + "|" +
                    std::to_string(boxes[i].style & MB_ICONMASK));
    }
    return out;
  }

  UiSession ui;
  plat::test::TestApp app;
  CReader_App reader;
};

TEST_F(ViewDialogsTest, ZoomToShowsTheCurrentFactorSelectedOrTyped) {
  const struct {
    double factor;
    LRESULT selected;
    const char16_t* text;
  } cases[] = {
      {1.25, 12, u"125%"}, {0.0833, 4, u"8.33%"}, {1.0, 11, u"100%"}, {1.234, -1, u"123.4%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    LRESULT selected = -2;
    std::u16string text, first_entry;
    LRESULT count = 0;
    ui.OnModal(FromTemplate(CPDF_DlgZoomTo::kTemplateId), [&](UiSession& s, HWND dialog) {
      selected = ::SendDlgItemMessageW(dialog, CPDF_DlgZoomTo::kCombo, CB_GETCURSEL, 0, 0);
      count = ::SendDlgItemMessageW(dialog, CPDF_DlgZoomTo::kCombo, CB_GETCOUNT, 0, 0);
      char16_t entry[64] = {};
      ::SendDlgItemMessageW(dialog, CPDF_DlgZoomTo::kCombo, CB_GETLBTEXT, 3,
                            reinterpret_cast<LPARAM>(entry));
      first_entry = entry;
      text = ItemText(dialog, CPDF_DlgZoomTo::kCombo);
      plat::test::PressButton(IDCANCEL)(s, dialog);
    });
    CPDF_DlgZoomTo dialog(c.factor);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(count, 23);
    EXPECT_EQ(first_entry, u"Fit Visible");
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(ViewDialogsTest, ZoomToReadsTypedTextsAndRefusesUnknownOnes) {
  const struct {
    const char16_t* typed;
    int32_t mode;  // 0: refused with message 61947
    double factor;
  } cases[] = {
      {u"125%", 1, 1.25},   {u"12.5%", 1, 0.12},
      {u"400", 1, 4.0},     {u"Fit Visible", 7, 0},
      {u"Fit Page", 3, 0},  {u"Actual Size", 2, 0},
      {u"Fit Width", 4, 0}, {u"fit page", 0, 0},
      {u"abc", 0, 0},       {u"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    const size_t first_box = plat::test::MessageBoxes(ui).size();
    bool stayed = false;
    if (c.mode == 0) plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
    ui.OnModal(FromTemplate(CPDF_DlgZoomTo::kTemplateId), [&](UiSession& s, HWND dialog) {
      plat::test::SetItemText(CPDF_DlgZoomTo::kCombo, c.typed)(s, dialog);
      plat::test::PressButton(IDOK)(s, dialog);
      s.RunUntilIdle();
      if (c.mode == 0) {
        stayed = ::IsWindowVisible(dialog);
        plat::test::PressButton(IDCANCEL)(s, dialog);
      }
    });
    CPDF_DlgZoomTo dialog(1.0);
    const INT_PTR result = dialog.DoModal();
    if (c.mode == 0) {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_TRUE(stayed);
      EXPECT_EQ(Boxes(first_box), std::vector<std::string>{"Invalid input, please try again!|64"});
    } else {
      EXPECT_EQ(result, IDOK);
      EXPECT_EQ(dialog.GetMode(), c.mode);
      if (c.mode == 1) {
        EXPECT_DOUBLE_EQ(dialog.GetFactor(), c.factor);
      }
      EXPECT_TRUE(Boxes(first_box).empty());
    }
  }
}

TEST_F(ViewDialogsTest, ZoomToTakesTheChosenListEntry) {
  const struct {
    LRESULT entry;
    int32_t mode;
    double factor;
  } cases[] = {{0, 2, 1.0}, {1, 3, 1.0}, {2, 4, 1.0}, {3, 7, 1.0}, {4, 1, 0.0833}, {22, 1, 64.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    ui.OnModal(FromTemplate(CPDF_DlgZoomTo::kTemplateId), [&](UiSession& s, HWND dialog) {
      ::SendDlgItemMessageW(dialog, CPDF_DlgZoomTo::kCombo, CB_SETCURSEL,
                            static_cast<WPARAM>(c.entry), 0);
      plat::test::PressButton(IDOK)(s, dialog);
    });
    CPDF_DlgZoomTo dialog(1.0);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetMode(), c.mode);
    EXPECT_DOUBLE_EQ(dialog.GetFactor(), c.factor);
  }
}

TEST_F(ViewDialogsTest, ZoomToUnderADecimalCommaInterface) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("viewdlg_lang_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "lang");
  Reader_SetProgramFolder(CKL_WideString::FromUTF8((dir.string() + "/").c_str()));
  Reader_SetLanguageFileRequestHook(nullptr);
  constexpr int kFrench = 49014;
  const CKL_WideString name = Reader_GetLanguageFileName(kFrench);
  std::ofstream(dir / "lang" / static_cast<const char*>(name.UTF8Encode()))
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n  </Strings>\n"
         "</Language>\n";
  std::ofstream(dir / "LocalConfig.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n  <LangId value=\"" << kFrench
      << "\"/>\n  <KeyLang value=\"k\"/>\n</Config>\n";
  Reader_InitLanguage();

  std::u16string shown;
  ui.OnModal(FromTemplate(CPDF_DlgZoomTo::kTemplateId), [&](UiSession& s, HWND dialog) {
    shown = ItemText(dialog, CPDF_DlgZoomTo::kCombo);
    plat::test::SetItemText(CPDF_DlgZoomTo::kCombo, u"150,5")(s, dialog);
    plat::test::PressButton(IDOK)(s, dialog);
  });
  CPDF_DlgZoomTo dialog(1.255);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shown, u"125,5%");
  EXPECT_DOUBLE_EQ(dialog.GetFactor(), 1.5);

  Reader_SelectLanguage(kReaderBuiltinLanguage);
  Reader_SetProgramFolder({});
  std::filesystem::remove_all(dir);
}

struct GotoCase {
  const char16_t* typed;
  int32_t page;  // 0: refused with message 2029
};

class GotoPageTest : public ViewDialogsTest {
 protected:
  // Runs the dialog over the document, typing the text; answers the result
  // and fills `page`, `stayed` and the texts shown first.
  INT_PTR Run(CPDF_Document* document, int32_t current, int32_t count, const GotoCase& c) {
    if (c.page == 0) plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
    ui.OnModal(FromTemplate(CPDF_DlgGotoPage::kTemplateId), [&](UiSession& s, HWND dialog) {
      shown_page = ItemText(dialog, CPDF_DlgGotoPage::kPageEdit);
      shown_count = ItemText(dialog, CPDF_DlgGotoPage::kCountText);
      digits_only =
          (::GetWindowLongW(::GetDlgItem(dialog, CPDF_DlgGotoPage::kPageEdit), GWL_STYLE) &
           ES_NUMBER) != 0;
      plat::test::SetItemText(CPDF_DlgGotoPage::kPageEdit, c.typed)(s, dialog);
      plat::test::PressButton(IDOK)(s, dialog);
      s.RunUntilIdle();
      if (c.page == 0) {
        stayed = ::IsWindowVisible(dialog);
        plat::test::PressButton(IDCANCEL)(s, dialog);
      }
    });
    CPDF_DlgGotoPage dialog(current, count, document);
    const INT_PTR result = dialog.DoModal();
    page = dialog.GetPageNumber();
    return result;
  }

  std::u16string shown_page, shown_count;
  bool digits_only = false;
  bool stayed = false;
  int32_t page = 0;
};

TEST_F(GotoPageTest, NumbersInRangeGoAndOthersAreRefused) {
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(WritePages("ten.pdf", 10, "").c_str()), false),
            CPDF_Parser::kSuccess);
  const GotoCase cases[] = {{u"7", 7},
                            {u"10", 10},
                            {u"1", 1},
                            {u"11", 0},
                            {u"0", 0},
                            {u"", 0},
                            {u"99999999999999999999", 0}};
  for (const GotoCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    const size_t first_box = plat::test::MessageBoxes(ui).size();
    const INT_PTR result = Run(parser.GetDocument(), 2, 10, c);
    EXPECT_EQ(shown_page, u"3");
    EXPECT_EQ(shown_count, u"10");
    EXPECT_TRUE(digits_only);
    if (c.page) {
      EXPECT_EQ(result, IDOK);
      EXPECT_EQ(page, c.page);
    } else {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_TRUE(stayed);
      std::u16string typed(c.typed);
      EXPECT_EQ(
          Boxes(first_box),
          std::vector<std::string>{"The page number '" + std::string(typed.begin(), typed.end()) +
                                   "' you inputted is not found in this document.|48"});
    }
  }
}

TEST_F(GotoPageTest, LabelsAreTypedWhenTheDocumentHasThemAndThePreferenceAsks) {
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(
                                WritePages("roman.pdf", 5, "<< /Nums [0 << /S /r >>] >>").c_str()),
                            false),
            CPDF_Parser::kSuccess);
  CReader_Preferences& preferences = Reader_GetPreferences();
  const int32_t saved = preferences.bLogicalPage;
  preferences.bLogicalPage = 1;
  EXPECT_EQ(Run(parser.GetDocument(), 1, 5, {u"iv", 4}), IDOK);
  EXPECT_EQ(page, 4);
  EXPECT_EQ(shown_page, u"ii");
  EXPECT_EQ(shown_count, u"(v ) 5");
  EXPECT_FALSE(digits_only);
  EXPECT_EQ(Run(parser.GetDocument(), 1, 5, {u"4", 0}), IDCANCEL) << "4 is no label here";
  EXPECT_TRUE(stayed);

  // With the preference off the same document goes by numbers.
  preferences.bLogicalPage = 0;
  EXPECT_EQ(Run(parser.GetDocument(), 1, 5, {u"4", 4}), IDOK);
  EXPECT_EQ(shown_count, u"5");
  preferences.bLogicalPage = saved;
}

TEST_F(GotoPageTest, WithoutAnActiveViewBothTextsStayEmpty) {
  EXPECT_EQ(Run(nullptr, 0, 3, {u"2", 2}), IDOK);
  EXPECT_EQ(shown_page, u"");
  EXPECT_EQ(shown_count, u"");
}

TEST_F(ViewDialogsTest, PasswordGivesTheTypedTextEvenEmpty) {
  const struct {
    const char16_t* typed;
    int button;
  } cases[] = {{u"s3cret", IDOK}, {u"", IDOK}, {u"typed", IDCANCEL}};
  for (const auto& c : cases) {
    bool masked = false;
    ui.OnModal(FromTemplate(CPDF_DlgPassword::kTemplateId), [&](UiSession& s, HWND dialog) {
      masked = (::GetWindowLongW(::GetDlgItem(dialog, CPDF_DlgPassword::kPasswordEdit), GWL_STYLE) &
                ES_PASSWORD) != 0;
      plat::test::SetItemText(CPDF_DlgPassword::kPasswordEdit, c.typed)(s, dialog);
      plat::test::PressButton(c.button)(s, dialog);
    });
    CPDF_DlgPassword dialog;
    EXPECT_EQ(dialog.DoModal(), c.button);
    EXPECT_TRUE(masked);
    const CKL_WideString& password = dialog.GetPassword();
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(password)),
              c.button == IDOK ? c.typed : u"");
  }
}

}  // namespace
}  // namespace view_dialogs_test
