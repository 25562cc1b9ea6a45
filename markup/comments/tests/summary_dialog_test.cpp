// The comment summary settings dialog in the test session, driven through
// its controls: the values it opens with, paper and unit changes, the
// arrows, the stored paper and font size, the validation messages with
// their focus, the German number format, and the output file with the
// existing-file question; then the whole command from the dialog to the
// opened summary.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/ui_test_support.h"
#include "gtest/gtest.h"
#include "markup/comments/summary/creader_commentsummary.h"
#include "markup/comments/summary/creader_dlgsummarysettings.h"
#include "markup/comments/summary/reader_summarizecomments.h"
#include "markup/comments/tests/comment_fdf_test_support.h"
#include "platform/controls/controls_api.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace summary_dialog_test {

using Dlg = CReader_DlgSummarySettings;
using plat::test::UiSession;

std::string Utf8(const std::u16string& text) {
  return std::string(static_cast<const char*>(CKL_WideString(text.c_str()).UTF8Encode()));
}
std::u16string U16(const std::string& text) {
  const CKL_WideString wide = CKL_WideString::FromUTF8(text.c_str());
  return std::u16string(static_cast<const char16_t*>(wide), static_cast<size_t>(wide.GetLength()));
}

std::u16string ItemText(HWND dialog, int id) {
  char16_t text[128] = {};
  GetDlgItemTextW(dialog, id, text, 128);
  return text;
}

std::u16string Selected(HWND dialog, int id) {
  HWND combo = GetDlgItem(dialog, id);
  const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  char16_t text[128] = {};
  if (index != CB_ERR)
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

// Picks the list's entry as the user's selection does: the selection
// moves and the dialog hears of the change.
void Pick(HWND dialog, int id, const std::u16string& text) {
  HWND combo = GetDlgItem(dialog, id);
  const LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(text.c_str()));
  ASSERT_NE(index, CB_ERR) << Utf8(text);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// A click on the upper or lower arrow of an up-down control.
void Arrow(UiSession& s, HWND dialog, int spin, bool up) {
  HWND control = GetDlgItem(dialog, spin);
  RECT rect{};
  GetClientRect(control, &rect);
  s.Click(control, POINT{rect.right / 2, up ? rect.bottom / 4 : rect.bottom * 3 / 4});
}

constexpr const char* kA4Box = "/MediaBox [0 0 595.2756 841.8898]";

// A three-page file with one note per page; by default each page is A4 in
// points (21 x 29.7 cm). page_box is each page's own size entry, tree_box
// the page tree's.
std::string WriteSource(const std::string& folder, const std::string& page_box = kA4Box,
                        const std::string& tree_box = "") {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 " + tree_box + " >>",
  };
  for (int page = 0; page < 3; ++page) {
    objects.push_back("<< /Type /Page /Parent 2 0 R " + page_box + " /Annots [" +
                      std::to_string(6 + page) + " 0 R] >>");
  }
  for (int page = 0; page < 3; ++page) {
    objects.push_back("<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /T (Author" +
                      std::to_string(page + 1) + ") /Contents (note on page " +
                      std::to_string(page + 1) + ") /M (D:2024050" + std::to_string(page + 1) +
                      "120000+02'00') >>");
  }
  const std::string path = folder + "/plan.pdf";
  EXPECT_TRUE(comment_fdf_test::WriteFile(path, comment_fdf_test::PdfFromObjects(objects)));
  return path;
}

class UnitsHost : public app_test::FakeAppHost {
 public:
  int32_t GetMeasurementUnits() override { return units; }
  int32_t units = 0;
};

// The file dialog's system image lists live as long as the process: made
// before the session counts image lists.
bool MakeSummaryImageLists() {
  for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
    SHFILEINFOW info{};
    SHGetFileInfoW(u"/", 0, &info, sizeof info,
                   SHGFI_SYSICONINDEX | size | SHGFI_USEFILEATTRIBUTES);
  }
  return true;
}

struct SessionFirst {
  bool image_lists = MakeSummaryImageLists();
  plat::test::PrivateHome home;
  UiSession session;
  plat::test::TestApp program{u"Pagory"};
  SessionFirst() { program.SetRegistryKey(u"Tanvik"); }
};

struct DialogSetup : SessionFirst, app_test::UiManagerInstalled, comment_fdf_test::FdfDocSetup {
  DialogSetup(const std::string& page_box = kA4Box, const std::string& tree_box = "")
      : FdfDocSetup(WriteSource(home.Path(""), page_box, tree_box)) {
    app.SetAppHost(&units_host);
    if (!document) return;
    app.AddDocument(document.get());
    app.SetActiveDocument(document.get());
  }
  ~DialogSetup() {
    if (document) app.RemoveDocument(document.get());
  }
  CKL_WideString Stored(const char16_t* name) {
    return app.GetSettingsStore()->ReadString(u"CommentTools", name, u"(absent)");
  }
  void Store(const char16_t* name, const char16_t* value) {
    app.GetSettingsStore()->WriteString(u"CommentTools", name, value);
  }
  // Runs the dialog with the action; answers DoModal's result.
  INT_PTR Run(const UiSession::ModalAction& action) {
    session.OnModal(plat::test::FromTemplate(Dlg::kTemplateId), action);
    Dlg dialog(nullptr);
    dialog.SetApp(&app);
    const INT_PTR result = dialog.DoModal();
    {
      last_path = dialog.GetOutputPath();
      last_rect = dialog.GetPageRect();
      last_first = dialog.GetFirstPage();
      last_last = dialog.GetLastPage();
      last_sort = dialog.GetSortKind();
      last_font = dialog.GetFontSize();
      last_left = dialog.GetLeftMargin();
    }
    return result;
  }
  UnitsHost units_host;
  CKL_WideString last_path;
  CKL_FloatRect last_rect;
  int32_t last_first = 0, last_last = 0, last_sort = 0;
  float last_font = 0, last_left = 0;
};

TEST(SummaryDialog, OpensWithTheDocumentsPageAndTheStoredChoices) {
  DialogSetup f;
  ASSERT_TRUE(f.document);
  struct Seen {
    std::u16string width, height, left, unit, label, paper, font, sort, start, end;
    BOOL width_enabled = FALSE, start_enabled = TRUE;
    UINT all = 0;
    LRESULT sorts = 0, papers = 0, sizes = 0;
  } seen;
  const auto look = [&](UiSession& s, HWND dialog) {
    seen.width = ItemText(dialog, Dlg::kWidthEdit);
    seen.height = ItemText(dialog, Dlg::kHeightEdit);
    seen.left = ItemText(dialog, Dlg::kLeftEdit);
    seen.unit = Selected(dialog, Dlg::kUnitList);
    seen.label = ItemText(dialog, 22679);
    seen.paper = Selected(dialog, Dlg::kPaperList);
    seen.font = Selected(dialog, Dlg::kFontSizeList);
    seen.sort = Selected(dialog, Dlg::kSortList);
    seen.start = Selected(dialog, Dlg::kStartList);
    seen.end = Selected(dialog, Dlg::kEndList);
    seen.width_enabled = IsWindowEnabled(GetDlgItem(dialog, Dlg::kWidthEdit));
    seen.start_enabled = IsWindowEnabled(GetDlgItem(dialog, Dlg::kStartList));
    seen.all = IsDlgButtonChecked(dialog, Dlg::kAllPagesRadio);
    seen.sorts = SendDlgItemMessageW(dialog, Dlg::kSortList, CB_GETCOUNT, 0, 0);
    seen.papers = SendDlgItemMessageW(dialog, Dlg::kPaperList, CB_GETCOUNT, 0, 0);
    seen.sizes = SendDlgItemMessageW(dialog, Dlg::kFontSizeList, CB_GETCOUNT, 0, 0);
    plat::test::PressButton(IDCANCEL)(s, dialog);
  };
  EXPECT_EQ(f.Run(look), IDCANCEL);
  EXPECT_EQ(seen.unit, u"cm");
  EXPECT_EQ(seen.label, u"cm");
  EXPECT_EQ(seen.width, u"21.00");
  EXPECT_EQ(seen.height, u"29.70");
  EXPECT_EQ(seen.left, u"2.10");
  EXPECT_EQ(seen.paper, u"default");
  EXPECT_TRUE(seen.width_enabled);
  EXPECT_EQ(seen.font, u"10");
  EXPECT_EQ(seen.sort, u"Page");
  EXPECT_EQ(seen.sorts, 4);
  EXPECT_EQ(seen.papers, 7);
  EXPECT_EQ(seen.sizes, 15);
  EXPECT_EQ(seen.all, static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(seen.start_enabled);
  EXPECT_EQ(seen.start, u"1");
  EXPECT_EQ(seen.end, u"3");
  // The stored paper (by default "default") is selected as a change is,
  // so it is stored again; the font size is only read.
  EXPECT_EQ(Utf8(std::u16string(f.Stored(u"DefPaperType"))), "default");
  EXPECT_EQ(Utf8(std::u16string(f.Stored(u"DefFontDefSize"))), "(absent)");

  // Inches from the preference; a stored paper and font size come back,
  // the paper with its size and fixed fields.
  f.units_host.units = 1;
  f.Store(u"DefPaperType", u"Letter");
  f.Store(u"DefFontDefSize", u"14");
  EXPECT_EQ(f.Run(look), IDCANCEL);
  EXPECT_EQ(seen.unit, u"inch");
  EXPECT_EQ(seen.label, u"inch");
  EXPECT_EQ(seen.paper, u"Letter");
  EXPECT_EQ(seen.width, u"8.50");
  EXPECT_EQ(seen.height, u"11.00");
  EXPECT_EQ(seen.left, u"0.83");  // a tenth of the document's width in inches
  EXPECT_FALSE(seen.width_enabled);
  EXPECT_EQ(seen.font, u"14");

  // A stored paper the list does not have selects "default" with editable
  // fields; an unknown font size selects 10.
  f.units_host.units = 0;
  f.Store(u"DefPaperType", u"Tabloid");
  f.Store(u"DefFontDefSize", u"99");
  EXPECT_EQ(f.Run(look), IDCANCEL);
  EXPECT_EQ(seen.paper, u"default");
  EXPECT_TRUE(seen.width_enabled);
  EXPECT_EQ(seen.width, u"21.00");
  EXPECT_EQ(seen.font, u"10");
}

// The page size offered is the first page's media size: given by the page
// tree above it, or US Letter when no usable MediaBox exists.
TEST(SummaryDialog, OffersTheFirstPagesMediaSize) {
  struct Case {
    const char* page_box;
    const char* tree_box;
    const char16_t* width;  // cm
    const char16_t* height;
  } cases[] = {
      {"", "/MediaBox [0 0 300 400]", u"10.58", u"14.11"},
      {"", "", u"21.59", u"27.94"},
      {"/MediaBox [0 0 100]", "", u"21.59", u"27.94"},
      {"/MediaBox (A4)", "/MediaBox [0 0 300 400]", u"21.59", u"27.94"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page_box) + " | " + c.tree_box);
    DialogSetup f(c.page_box, c.tree_box);
    ASSERT_TRUE(f.document);
    std::u16string width, height;
    const auto look = [&](UiSession& s, HWND dialog) {
      width = ItemText(dialog, Dlg::kWidthEdit);
      height = ItemText(dialog, Dlg::kHeightEdit);
      plat::test::PressButton(IDCANCEL)(s, dialog);
    };
    EXPECT_EQ(f.Run(look), IDCANCEL);
    EXPECT_EQ(Utf8(width), Utf8(c.width));
    EXPECT_EQ(Utf8(height), Utf8(c.height));
  }
}

TEST(SummaryDialog, ChangesConvertStepAndAreStoredAtOnce) {
  DialogSetup f;
  ASSERT_TRUE(f.document);
  std::vector<std::u16string> steps;
  BOOL width_enabled = TRUE;
  EXPECT_EQ(f.Run([&](UiSession& s, HWND dialog) {
    Pick(dialog, Dlg::kPaperList, u"A3");
    steps.push_back(ItemText(dialog, Dlg::kWidthEdit));
    width_enabled = IsWindowEnabled(GetDlgItem(dialog, Dlg::kWidthEdit));
    Pick(dialog, Dlg::kFontSizeList, u"12");
    Pick(dialog, Dlg::kPaperList, u"default");
    SetDlgItemTextW(dialog, Dlg::kWidthEdit, u"21.00");
    Pick(dialog, Dlg::kUnitList, u"inch");
    steps.push_back(ItemText(dialog, Dlg::kWidthEdit));
    steps.push_back(ItemText(dialog, 22669));
    Pick(dialog, Dlg::kUnitList, u"cm");
    // The arrows: 0.1 a step, the page size never below 1, margins below 0.
    SetDlgItemTextW(dialog, Dlg::kWidthEdit, u"1.05");
    Arrow(s, dialog, Dlg::kWidthSpin, false);
    steps.push_back(ItemText(dialog, Dlg::kWidthEdit));
    Arrow(s, dialog, Dlg::kWidthSpin, false);
    steps.push_back(ItemText(dialog, Dlg::kWidthEdit));
    Arrow(s, dialog, Dlg::kWidthSpin, true);
    steps.push_back(ItemText(dialog, Dlg::kWidthEdit));
    SetDlgItemTextW(dialog, Dlg::kLeftEdit, u"0.05");
    Arrow(s, dialog, Dlg::kLeftSpin, false);
    steps.push_back(ItemText(dialog, Dlg::kLeftEdit));
    // The bottom margin went through the inch texts: 2.10 cm, 0.83 inch,
    // 2.11 cm.
    Arrow(s, dialog, Dlg::kBottomSpin, true);
    steps.push_back(ItemText(dialog, Dlg::kBottomEdit));
    // The from radio enables the range lists, the others disable them.
    plat::test::PressButton(Dlg::kFromRadio)(s, dialog);
    steps.push_back(IsWindowEnabled(GetDlgItem(dialog, Dlg::kEndList)) ? u"on" : u"off");
    steps.push_back(IsDlgButtonChecked(dialog, Dlg::kAllPagesRadio) ? u"all" : u"-");
    plat::test::PressButton(Dlg::kVisiblePagesRadio)(s, dialog);
    steps.push_back(IsWindowEnabled(GetDlgItem(dialog, Dlg::kEndList)) ? u"on" : u"off");
    plat::test::PressButton(IDCANCEL)(s, dialog);
  }),
            IDCANCEL);
  EXPECT_EQ(steps, (std::vector<std::u16string>{u"29.70", u"8.27", u"inch", u"1.00", u"1.00",
                                                u"1.10", u"-0.05", u"2.21", u"on", u"-", u"off"}));
  EXPECT_FALSE(width_enabled);
  // Stored at the change, though the dialog was cancelled.
  EXPECT_EQ(Utf8(std::u16string(f.Stored(u"DefPaperType"))), "default");
  EXPECT_EQ(Utf8(std::u16string(f.Stored(u"DefFontDefSize"))), "12");
}

TEST(SummaryDialog, ValidationShowsTheMessageAndFocusesTheField) {
  DialogSetup f;
  ASSERT_TRUE(f.document);
  struct Row {
    int control;
    const char16_t* text;  // for a range list: the entry picked
    const char* message;
    int focus;
  };
  const Row rows[] = {
      {Dlg::kWidthEdit, u"2x", "Page Width is illegal.", Dlg::kWidthEdit},
      {Dlg::kHeightEdit, u"0", "Page Height must be greater than zero.", Dlg::kHeightEdit},
      {Dlg::kLeftEdit, u"-0.10", "The Margin on the Left must be greater than or equal to zero.",
       Dlg::kLeftEdit},
      {Dlg::kBottomEdit, u"1..2", "The Margin on the Bottom is illegal.", Dlg::kBottomEdit},
      {Dlg::kRightEdit, u"19",
       "The sum of the Left and Right margin should be less than the Page Width.", 0},
      {Dlg::kStartList, u"3", "Page range start must be less than page range end!", Dlg::kEndList},
  };
  for (const Row& row : rows) {
    std::vector<plat::MessageBoxRecord> boxes;
    size_t shown_before = 0;
    HWND focus = nullptr, expected = nullptr;
    std::u16string selection;
    EXPECT_EQ(f.Run([&](UiSession& s, HWND dialog) {
      if (row.control == Dlg::kStartList) {
        plat::test::PressButton(Dlg::kFromRadio)(s, dialog);
        Pick(dialog, Dlg::kStartList, row.text);
        Pick(dialog, Dlg::kEndList, u"2");
      } else {
        SetDlgItemTextW(dialog, row.control, row.text);
      }
      HWND before = GetFocus();
      shown_before = plat::test::MessageBoxes(s).size();
      plat::test::AnswerMessageBox(s, {}, IDOK);
      plat::test::PressButton(IDOK)(s, dialog);
      boxes = plat::test::MessageBoxes(s);
      focus = GetFocus();
      expected = row.focus ? GetDlgItem(dialog, row.focus) : before;
      if (row.focus == Dlg::kWidthEdit) {
        DWORD from = 0, to = 0;
        SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        selection = std::u16string(1, static_cast<char16_t>(u'0' + from)) +
                    static_cast<char16_t>(u'0' + to);
      }
      EXPECT_TRUE(IsWindow(dialog));
      plat::test::PressButton(IDCANCEL)(s, dialog);
    }),
              IDCANCEL)
        << row.message;
    ASSERT_EQ(boxes.size(), shown_before + 1) << row.message;
    EXPECT_EQ(Utf8(boxes.back().text), row.message);
    EXPECT_EQ(boxes.back().style & 0xF0u, static_cast<UINT>(MB_ICONEXCLAMATION)) << row.message;
    if (row.focus) {
      EXPECT_EQ(focus, expected) << row.message;
    }
    if (row.focus == Dlg::kWidthEdit) {
      EXPECT_EQ(selection, u"02");  // the whole text selected
    }
  }
}

TEST(SummaryDialog, GermanNumbersUseTheDecimalComma) {
  DialogSetup f;
  ASSERT_TRUE(f.document);
  app_test::LanguageDir languages;
  languages.Activate(49016);
  std::u16string width;
  std::vector<std::string> messages;
  EXPECT_EQ(f.Run([&](UiSession& s, HWND dialog) {
    width = ItemText(dialog, Dlg::kWidthEdit);
    for (const char16_t* typed : {u"21.00", u"21,0,0"}) {
      SetDlgItemTextW(dialog, Dlg::kWidthEdit, typed);
      plat::test::AnswerMessageBox(s, {}, IDOK);
      plat::test::PressButton(IDOK)(s, dialog);
      messages.push_back(Utf8(plat::test::MessageBoxes(s).back().text));
    }
    plat::test::PressButton(IDCANCEL)(s, dialog);
  }),
            IDCANCEL);
  languages.Activate(0);
  EXPECT_EQ(width, u"21,00");
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Page Width is illegal.", "Page Width is illegal."}));
}

TEST(SummaryDialog, CreateAsksForTheFileAndRefusesOneThatCannotBeWritten) {
  DialogSetup f;
  ASSERT_TRUE(f.document);
  const std::string locked = f.home.Path("locked.pdf");
  ASSERT_TRUE(comment_fdf_test::WriteFile(locked, "%PDF-1.4\n"));
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  // Permissions do not hold the superuser back; a socket of that name
  // cannot be opened by anyone.
  const bool root = access(locked.c_str(), W_OK) == 0;
  if (root) {
    std::filesystem::remove(locked);
    int status = -1;
    pdftest::Shell(PAGORY_PYTHON
                       " -c 'import socket,sys; socket.socket(socket.AF_UNIX)"
                       ".bind(sys.argv[1])' " +
                       pdftest::Quote(locked),
                   &status);
    ASSERT_EQ(status, 0);
  }
  const std::string chosen = f.home.Path("chosen.pdf");
  std::vector<plat::MessageBoxRecord> boxes;
  EXPECT_EQ(f.Run([&](UiSession& s, HWND dialog) {
    plat::test::PressButton(Dlg::kFromRadio)(s, dialog);
    Pick(dialog, Dlg::kStartList, u"2");
    Pick(dialog, Dlg::kSortList, u"Date");
    Pick(dialog, Dlg::kFontSizeList, u"16");
    // Cancelling the file choice keeps the dialog open.
    plat::test::AnswerFileDialog(s, {});
    plat::test::PressButton(IDOK)(s, dialog);
    EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog));
    // The save dialog's overwrite question, then the system's text.
    plat::test::AnswerFileDialog(s, {U16(locked)});
    plat::test::AnswerMessageBox(s, {.caption = u"Save As"}, IDYES);
    plat::test::AnswerMessageBox(s,
                                 {.predicate =
                                      [](HWND box) {
                                        char16_t caption[64] = {};
                                        GetWindowTextW(box, caption, 64);
                                        return std::u16string(caption) != u"Save As";
                                      }},
                                 IDOK);
    plat::test::AnswerFileDialog(s, {U16(chosen)});
    plat::test::PressButton(IDOK)(s, dialog);
    boxes = plat::test::MessageBoxes(s);
  }),
            IDOK);
  EXPECT_EQ(Utf8(std::u16string(f.last_path)), chosen);
  EXPECT_EQ(f.last_first, 1);
  EXPECT_EQ(f.last_last, 2);
  EXPECT_EQ(f.last_sort, 3);
  EXPECT_FLOAT_EQ(f.last_font, 16.0f);
  EXPECT_NEAR(f.last_rect.right, 595.28f, 0.2f);
  EXPECT_NEAR(f.last_rect.top, 841.89f, 0.2f);
  EXPECT_NEAR(f.last_left, 59.53f, 0.2f);
  // The overwrite question, then the system's text without an icon.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].text.find(u"exists"), 0u);
  if (!root) {
    EXPECT_EQ(Utf8(boxes[1].text), Utf8(std::u16string(Reader_SystemErrorText(5))));
  }
  EXPECT_FALSE(boxes[1].text.empty());
  EXPECT_EQ(boxes[1].style & 0xF0u, 0u);
}

TEST(SummaryDialog, TheCommandOpensTheSummaryItWrote) {
  DialogSetup f;
  ASSERT_TRUE(f.document);
  const std::string out = f.home.Path("summary.pdf");
  f.session.OnModal(plat::test::FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    Pick(dialog, Dlg::kSortList, u"Author");
    plat::test::AnswerFileDialog(s, {U16(out)});
    plat::test::PressButton(IDOK)(s, dialog);
  });
  EXPECT_EQ(Reader_SummarizeComments(&f.app), CReader_CommentSummary::kWritten);
  ASSERT_TRUE(std::filesystem::exists(out));
  ASSERT_EQ(f.frame.opened.size(), 1u);
  EXPECT_EQ(Utf8(f.frame.opened[0]), out);
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  int status = 0;
  const std::string text = pdftest::Shell("pdftotext " + pdftest::Quote(out) + " - 2>&1", &status);
  if (status == 0) {
    EXPECT_EQ(text.rfind("plan", 0), 0u) << text;
    EXPECT_LT(text.find("note on page 1"), text.find("note on page 3")) << text;
    EXPECT_NE(text.find("Author2"), std::string::npos) << text;
  }
  // Cancelled: nothing is written or opened.
  f.session.OnModal(plat::test::FromTemplate(Dlg::kTemplateId), plat::test::PressButton(IDCANCEL));
  EXPECT_EQ(Reader_SummarizeComments(&f.app), -1);
  EXPECT_EQ(f.frame.opened.size(), 1u);
  // Without a current document nothing happens.
  f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(Reader_SummarizeComments(&f.app), -1);
}

// What a window saw of the frame while the summary pumped messages.
struct FrameWatch {
  HWND frame = nullptr;
  int calls = 0;
  BOOL enabled = TRUE;
};
FrameWatch g_summary_watch;
constexpr UINT kSummaryWatchMessage = WM_APP + 26;

LRESULT SummaryWatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSummaryWatchMessage) {
    ++g_summary_watch.calls;
    g_summary_watch.enabled = IsWindowEnabled(g_summary_watch.frame);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT SummaryFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The frame takes no input while the summary's progress window pumps
// messages (nothing can close the document under the writer), and takes it
// again afterwards.
TEST(SummaryCommandRun, TheFrameIsDisabledWhileTheProgressWindowPumps) {
  DialogSetup f;
  ASSERT_TRUE(f.document);
  HWND frame = f.session.CreateTopLevel(u"Frame", SummaryFrameProc, RECT{0, 0, 400, 300});
  HWND watcher = f.session.CreateTopLevel(u"Watcher", SummaryWatchProc, RECT{0, 0, 10, 10});
  ASSERT_TRUE(frame && watcher);
  f.frame.main_window = frame;
  g_summary_watch = FrameWatch{frame, 0, TRUE};
  PostMessageW(watcher, kSummaryWatchMessage, 0, 0);
  Reader_SummaryRequest request;
  request.output_path = CKL_WideString::FromUTF8(f.home.Path("run.pdf").c_str());
  CKL_WideString path;
  f.document->GetFilePath(path, 1);
  EXPECT_EQ(Reader_RunCommentSummary(&f.app, f.document->GetPDFDocument(), path, request),
            CReader_CommentSummary::kWritten);
  EXPECT_EQ(g_summary_watch.calls, 1);
  EXPECT_FALSE(g_summary_watch.enabled);
  EXPECT_TRUE(IsWindowEnabled(frame));
  ASSERT_EQ(f.frame.opened.size(), 1u);
  f.frame.main_window = nullptr;
  DestroyWindow(watcher);
  DestroyWindow(frame);
}

// A write that fails shows the system's text and opens nothing.
TEST(SummaryCommandRun, AFailedWriteShowsTheSystemsTextAndOpensNothing) {
  DialogSetup f;
  ASSERT_TRUE(f.document);
  Reader_SummaryRequest request;
  request.output_path = CKL_WideString::FromUTF8(f.home.Path("gone/run.pdf").c_str());
  CKL_WideString path;
  f.document->GetFilePath(path, 1);
  plat::test::AnswerMessageBox(f.session, {}, IDOK);
  EXPECT_EQ(Reader_RunCommentSummary(&f.app, f.document->GetPDFDocument(), path, request),
            CReader_CommentSummary::kWriteFailed);
  const auto boxes = plat::test::MessageBoxes(f.session);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Utf8(boxes[0].text), Utf8(std::u16string(Reader_SystemErrorText(3))));
  EXPECT_EQ(boxes[0].style & 0xF0u, 0u);
  EXPECT_TRUE(f.frame.opened.empty());
  EXPECT_FALSE(std::filesystem::exists(f.home.Path("gone")));
}

}  // namespace summary_dialog_test
