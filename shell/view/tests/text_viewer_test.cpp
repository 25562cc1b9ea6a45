// The text viewer in a window of its own over a parsed document: the page
// frame and its shadow on screen, the text against `pdftotext -layout`, the
// vertical mode, the scrolling rules, the font commands and the find in the
// edit. The pages are written by tests/data/text_viewer_pages.py.
#include "shell/view/creader_textviewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "shell/view/creader_textviewedit.h"

namespace textviewer_test {
namespace {

using plat::test::UiSession;

std::string RunTool(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (pclose(pipe) != 0) out.clear();
  }
  return out;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

// The folder with the generated pages, removed when the process ends;
// empty when reportlab is missing.
class PagesDir {
 public:
  PagesDir() {
    dir_ = std::filesystem::temp_directory_path() / ("textviewer_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    const std::string script = std::string(PAGORY_TEST_DATA) + "/text_viewer_pages.py";
    made_ = RunTool(PAGORY_PYTHON " '" + script + "' '" + dir_.string() + "' && echo made")
                .find("made") != std::string::npos;
  }
  ~PagesDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string Path() const { return made_ ? dir_.string() : std::string(); }

 private:
  std::filesystem::path dir_;
  bool made_ = false;
};

std::string PagesFolder() {
  static const PagesDir dir;
  return dir.Path();
}

void EnsureModules() {
  static const bool ready = [] {
    if (!CPDF_ModuleRegistry::Instance()) CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->InitPageModule(new CPDF_PageDataModule);
    if (!registry->GetCodecModules()) registry->SetCodecModules(CKL_CodecModules::New());
    if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
    return true;
  }();
  (void)ready;
}

class TextViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CReader_RuntimeState& state = Reader_GetRuntimeState();
    GetObjectW(state.hTextViewFont, sizeof saved_font_, &saved_font_);
    saved_text_ = state.clrTextViewText;
    saved_back_ = state.clrTextViewBack;
    saved_find_ = Reader_GetPreferences().FindInfo.find_text;
    ui_ = std::make_unique<UiSession>();
    plat::RegisterSystemControls();
    fw_app_ = std::make_unique<plat::test::TestApp>();
    EnsureModules();
    if (PagesFolder().empty()) GTEST_SKIP() << "reportlab is not available";
  }
  void TearDown() override {
    if (viewer_ && viewer_->m_hWnd) viewer_->DestroyWindow();
    viewer_.reset();
    if (top_) DestroyWindow(top_);
    parser_.reset();
    ui_->RunUntilIdle();
    fw_app_.reset();
    ui_.reset();
    CReader_RuntimeState& state = Reader_GetRuntimeState();
    HFONT font = CreateFontIndirectW(&saved_font_);
    DeleteObject(state.hTextViewFont);
    state.hTextViewFont = font;
    state.clrTextViewText = saved_text_;
    state.clrTextViewBack = saved_back_;
    Reader_GetPreferences().FindInfo.find_text = saved_find_;
  }

  // The viewer over the file, in a client of width x height, showing page.
  CReader_TextViewer* Show(const std::string& name, int page = 0, int width = 600,
                           int height = 500) {
    parser_ = std::make_unique<CPDF_Parser>();
    const std::string path = PagesFolder() + "/" + name;
    if (parser_->OpenFile(CKL_ByteStringView(path.c_str()), false) != CPDF_Parser::kSuccess)
      return nullptr;
    top_ = ui_->CreateTopLevel(u"Host", DefWindowProcW, RECT{0, 0, width + 50, height + 50});
    viewer_ = std::make_unique<CReader_TextViewer>();
    viewer_->SetView(nullptr, parser_->GetDocument());
    if (!viewer_->CreateViewer(FwWnd::FromHandle(top_), RECT{0, 0, width, height}, 1011,
                               WS_CHILD | WS_VISIBLE))
      return nullptr;
    viewer_->GoToPage(page);
    ui_->Settle();
    return viewer_.get();
  }

  std::unique_ptr<UiSession> ui_;
  std::unique_ptr<plat::test::TestApp> fw_app_;
  std::unique_ptr<CPDF_Parser> parser_;
  std::unique_ptr<CReader_TextViewer> viewer_;
  HWND top_ = nullptr;
  LOGFONTW saved_font_ = {};
  COLORREF saved_text_ = 0;
  COLORREF saved_back_ = 0;
  CKL_WideString saved_find_;
};

bool SameColor(COLORREF a, COLORREF b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

TEST_F(TextViewerTest, AShortPageFillsTheWindowInsideItsFrameAndShadow) {
  CReader_TextViewer* viewer = Show("report.pdf");
  ASSERT_NE(viewer, nullptr);
  // Text extent at least the client size less 76, so 8-pixel margins.
  const RECT page = viewer->GetPageRect();
  const RECT text = viewer->GetTextRect();
  EXPECT_EQ(page.left, 8);
  EXPECT_EQ(page.top, 8);
  EXPECT_EQ(page.right, 592);
  EXPECT_EQ(page.bottom, 492);
  EXPECT_EQ(text.left, 38);
  EXPECT_EQ(text.top, 38);
  EXPECT_EQ(text.right, 562);
  EXPECT_EQ(text.bottom, 462);
  EXPECT_EQ(viewer->GetTotalWidth(), 600);
  EXPECT_EQ(viewer->GetTotalHeight(), 500);

  RECT edit;
  GetWindowRect(viewer->GetEditCtrl(), &edit);
  MapWindowPoints(nullptr, viewer->m_hWnd, reinterpret_cast<POINT*>(&edit), 2);
  EXPECT_EQ(edit.left, text.left);
  EXPECT_EQ(edit.top, text.top);
  EXPECT_EQ(edit.right, text.right);
  EXPECT_EQ(edit.bottom, text.bottom);

  const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF white = RGB(255, 255, 255);
  struct Probe {
    int x, y;
    COLORREF expected;
    const char* what;
  } probes[] = {
      {3, 3, workspace, "outside the frame"},
      {8, 200, black, "left edge of the frame"},
      {300, 8, black, "top edge"},
      {591, 200, black, "right edge"},
      {300, 491, black, "bottom edge"},
      {20, 20, white, "inside the frame, outside the text"},
      {593, 9, workspace, "beside the frame above the shadow"},
      {594, 200, black, "right shadow"},
      {300, 494, black, "bottom shadow"},
      {9, 494, workspace, "below the frame before the shadow"},
      {596, 200, workspace, "beyond the shadow"},
  };
  for (const Probe& probe : probes) {
    EXPECT_TRUE(SameColor(ui_->Pixel(viewer->m_hWnd, POINT{probe.x, probe.y}), probe.expected))
        << probe.what << " at " << probe.x << "," << probe.y;
  }
}

TEST_F(TextViewerTest, AResizeKeepsTheFrameFillingTheWindow) {
  CReader_TextViewer* viewer = Show("report.pdf");
  ASSERT_NE(viewer, nullptr);
  MoveWindow(viewer->m_hWnd, 0, 0, 700, 560, TRUE);
  ui_->Settle();
  const RECT page = viewer->GetPageRect();
  EXPECT_EQ(page.left, 8);
  EXPECT_EQ(page.right, 692);
  EXPECT_EQ(page.bottom, 552);
  // Smaller again: the frame keeps its size and the bars scroll it.
  MoveWindow(viewer->m_hWnd, 0, 0, 300, 200, TRUE);
  ui_->Settle();
  EXPECT_EQ(viewer->GetPageRect().right - viewer->GetPageRect().left, 684);
  EXPECT_TRUE(GetWindowLongW(viewer->m_hWnd, GWL_STYLE) & WS_HSCROLL);
}

TEST_F(TextViewerTest, TheEditHoldsTheWordsOfThePageInTheOrderOfLayoutText) {
  CReader_TextViewer* viewer = Show("report.pdf");
  ASSERT_NE(viewer, nullptr);
  const std::string reference =
      RunTool("pdftotext -layout -f 1 -l 1 '" + PagesFolder() + "/report.pdf' -");
  if (reference.empty()) GTEST_SKIP() << "pdftotext is not available";
  const CKL_WideString text = viewer->GetText();
  EXPECT_EQ(Words(Utf8(text)), Words(reference));
  // One line of the edit per extracted line, each ending with CR LF.
  const CReader_TextPageRecord* record = viewer->FindPageRecord(0);
  ASSERT_NE(record, nullptr);
  int line_ends = 0;
  for (int at = text.Find(u"\r\n"); at >= 0; at = text.Find(u"\r\n", at + 2)) ++line_ends;
  EXPECT_EQ(line_ends, record->lines.GetSize());
  EXPECT_EQ(text.Right(2), CKL_WideString(u"\r\n"));
}

TEST_F(TextViewerTest, VerticalModeReadsColumnsFromTheLastLineToTheFirst) {
  CReader_TextViewer* viewer = Show("vertical.pdf");
  ASSERT_NE(viewer, nullptr);
  // A grid as narrow as the text keeps "z" under "x".
  viewer->GetPageOptions(0)->grid_width = 2;
  viewer->SetPageOwnOptions(0);
  viewer->Refresh(0);
  std::string lines = Utf8(viewer->GetText());
  ASSERT_EQ(lines.substr(0, 1), "x") << lines;
  ASSERT_EQ(lines.substr(lines.find('\n') + 1, 1), "z") << lines;
  viewer->Rotate(1);
  EXPECT_EQ(viewer->GetRotation(), 1);
  // The layout may pad the lines with blanks; the characters come in rows
  // z x, then y.
  std::string rows = Utf8(viewer->GetText());
  std::vector<std::string> row_words;
  for (std::string row : {rows.substr(0, rows.find("\r\n")), rows.substr(rows.find("\r\n") + 2)}) {
    row.erase(std::remove(row.begin(), row.end(), ' '), row.end());
    row.erase(std::remove(row.begin(), row.end(), '\r'), row.end());
    row.erase(std::remove(row.begin(), row.end(), '\n'), row.end());
    row_words.push_back(row);
  }
  EXPECT_EQ(row_words, (std::vector<std::string>{"zx", "y"})) << rows;
  // States 2 and 3 show nothing; a fourth turn comes back to lines.
  viewer->Rotate(1);
  EXPECT_TRUE(viewer->GetText().IsEmpty());
  viewer->Rotate(1);
  EXPECT_TRUE(viewer->GetText().IsEmpty());
  viewer->Rotate(2);
  EXPECT_EQ(viewer->GetRotation(), 2);
  viewer->Rotate(1);
  viewer->Rotate(1);
  EXPECT_EQ(viewer->GetRotation(), 0);
  EXPECT_EQ(Words(Utf8(viewer->GetText())), (std::vector<std::string>{"xy", "z"}));
}

TEST_F(TextViewerTest, WideTextShowsTheBarsAndScrollsByCharactersLinesAndPages) {
  CReader_TextViewer* viewer = Show("long.pdf", 0, 200, 150);
  ASSERT_NE(viewer, nullptr);
  ASSERT_GT(viewer->GetTotalWidth(), 200);
  ASSERT_GT(viewer->GetTotalHeight(), 150);
  EXPECT_TRUE(GetWindowLongW(viewer->m_hWnd, GWL_STYLE) & WS_HSCROLL);
  EXPECT_TRUE(GetWindowLongW(viewer->m_hWnd, GWL_STYLE) & WS_VSCROLL);
  const int cw = viewer->GetCharWidth();
  const int lh = viewer->GetLineHeight();
  ASSERT_GT(cw, 0);
  ASSERT_GT(lh, 0);

  SetFocus(viewer->GetEditCtrl());
  ui_->Key(VK_RIGHT, UiSession::kShift);
  EXPECT_EQ(viewer->GetScrollX(), -cw);
  ui_->Key(VK_RIGHT);  // without Shift the key is the edit's
  EXPECT_EQ(viewer->GetScrollX(), -cw);
  ui_->Key(VK_LEFT, UiSession::kShift);
  EXPECT_EQ(viewer->GetScrollX(), 0);
  ui_->Key(VK_DOWN);
  ui_->Key(VK_DOWN);
  EXPECT_EQ(viewer->GetScrollY(), -2 * lh);
  ui_->Key(VK_NEXT);  // Page Down does not scroll
  EXPECT_EQ(viewer->GetScrollY(), -2 * lh);
  ui_->Key(VK_UP);
  EXPECT_EQ(viewer->GetScrollY(), -lh);
  ui_->Key(VK_PRIOR);
  EXPECT_EQ(viewer->GetScrollY(), -lh);

  RECT client;
  GetClientRect(viewer->m_hWnd, &client);
  SendMessageW(viewer->m_hWnd, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(viewer->GetScrollY(), -lh - client.bottom);
  SendMessageW(viewer->m_hWnd, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(viewer->GetScrollY(), client.bottom - viewer->GetTotalHeight());
  SendMessageW(viewer->m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);  // clamped at the end
  EXPECT_EQ(viewer->GetScrollY(), client.bottom - viewer->GetTotalHeight());
  SendMessageW(viewer->m_hWnd, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(viewer->GetScrollY(), 0);
  SendMessageW(viewer->m_hWnd, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(viewer->GetScrollX(), client.right - viewer->GetTotalWidth());
  SendMessageW(viewer->m_hWnd, WM_HSCROLL, SB_LINELEFT, 0);
  EXPECT_EQ(viewer->GetScrollX(), client.right - viewer->GetTotalWidth() + cw);
  ui_->Wheel(viewer->GetEditCtrl(), POINT{5, 5}, -120);
  EXPECT_EQ(viewer->GetScrollY(), -120);

  // The edit moves with the content.
  RECT edit;
  GetWindowRect(viewer->GetEditCtrl(), &edit);
  MapWindowPoints(nullptr, viewer->m_hWnd, reinterpret_cast<POINT*>(&edit), 2);
  EXPECT_EQ(edit.top, viewer->GetTextRect().top - 120);
  EXPECT_EQ(edit.left, viewer->GetTextRect().left + viewer->GetScrollX());

  // A new page starts at the top-left corner.
  viewer->GoToPage(0);
  EXPECT_EQ(viewer->GetScrollX(), 0);
  EXPECT_EQ(viewer->GetScrollY(), 0);
}

TEST(TextViewerClampTest, OffsetsStayInsideTheContent) {
  struct Case {
    int client, offset, total, expected;
  } cases[] = {
      {100, -50, 300, -50},                        // inside
      {100, -250, 300, -200},                      // past the end: the end
      {100, -200, 300, -200}, {300, -50, 200, 0},  // content smaller than the client
      {100, 20, 300, 0},                           // never positive
      {100, 0, 300, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CReader_TextViewer::ClampScroll(c.client, c.offset, c.total), c.expected)
        << c.client << " " << c.offset << " " << c.total;
  }
}

TEST_F(TextViewerTest, ZoomScalesTheBaseHeightExceptForTheFitKinds) {
  CReader_TextViewer* viewer = Show("report.pdf");
  ASSERT_NE(viewer, nullptr);
  viewer->SetZoom(1, 2.0, 1);
  EXPECT_EQ(viewer->GetFont().lfHeight, 36);
  const int tall = viewer->GetLineHeight();
  viewer->SetZoom(1, 0.5, 1);
  EXPECT_EQ(viewer->GetFont().lfHeight, 9);
  EXPECT_LT(viewer->GetLineHeight(), tall);
  for (int kind : {2, 3, 4}) {
    viewer->SetZoom(kind, 3.0, 1);
    EXPECT_DOUBLE_EQ(viewer->GetZoomFactor(), 1.0) << kind;
    EXPECT_EQ(viewer->GetZoomKind(), kind);
    EXPECT_EQ(viewer->GetFont().lfHeight, 18);
  }
  viewer->SetZoom(1, 1.5, 1);
  EXPECT_EQ(viewer->GetFont().lfHeight, 27);  // trunc(18 x 1.5)
}

TEST_F(TextViewerTest, FontBoldItalicAndColourChangeTheEdit) {
  CReader_TextViewer* viewer = Show("report.pdf");
  ASSERT_NE(viewer, nullptr);
  HWND edit = viewer->GetEditCtrl();
  auto edit_font = [&] {
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
  };
  EXPECT_EQ(edit_font().lfWeight, FW_NORMAL);
  viewer->ToggleBold();
  EXPECT_EQ(edit_font().lfWeight, FW_BOLD);
  EXPECT_EQ(viewer->GetFont().lfWeight, FW_BOLD);
  viewer->ToggleBold();
  EXPECT_EQ(edit_font().lfWeight, FW_NORMAL);
  viewer->ToggleItalic();
  EXPECT_TRUE(edit_font().lfItalic);
  viewer->ToggleItalic();
  EXPECT_FALSE(edit_font().lfItalic);

  // The font dialog's choice: its face and height (the new base height) and
  // its colour for the text.
  LOGFONTW chosen = viewer->GetFont();
  chosen.lfHeight = 24;
  viewer->ApplyChosenFont(chosen, RGB(200, 0, 0));
  EXPECT_EQ(viewer->GetBaseFontHeight(), 24);
  EXPECT_EQ(edit_font().lfHeight, 24);
  EXPECT_EQ(viewer->GetTextColor(), RGB(200, 0, 0));
  viewer->SetZoom(1, 2.0, 1);
  EXPECT_EQ(edit_font().lfHeight, 48);

  // The colour command: a new background for the edit and the frame.
  viewer->SetBackgroundColor(RGB(255, 255, 200));
  ui_->Settle();
  EXPECT_TRUE(SameColor(ui_->Pixel(viewer->m_hWnd, POINT{20, 20}), RGB(255, 255, 200)));
  HDC dc = GetDC(edit);
  HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageW(viewer->m_hWnd, WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(edit)));
  LOGBRUSH info = {};
  GetObjectW(brush, sizeof info, &info);
  EXPECT_TRUE(SameColor(info.lbColor, RGB(255, 255, 200)));
  EXPECT_TRUE(SameColor(GetTextColor(dc), RGB(200, 0, 0)));
  ReleaseDC(edit, dc);
}

TEST_F(TextViewerTest, WholeWordFindSkipsTheWordInsideLongerOnes) {
  CReader_TextViewer* viewer = Show("report.pdf", 1);
  ASSERT_NE(viewer, nullptr);
  CReader_TextViewEdit* edit = viewer->GetEdit();
  const CKL_WideString text = edit->GetText();
  const int whole = text.Find(u"the art") + 4;
  ASSERT_GT(whole, 4);
  EXPECT_EQ(edit->HasSearched(), 0);
  edit->SetSel(0, 0);
  EXPECT_TRUE(edit->FindNext(u"art", true, false, true));
  int start = 0, end = 0;
  edit->GetSel(start, end);
  EXPECT_EQ(start, whole);
  EXPECT_EQ(end, whole + 3);
  EXPECT_EQ(edit->HasSearched(), 1);
  // Without the whole-word rule the first match is inside "Smart".
  edit->SetSel(0, 0);
  EXPECT_TRUE(edit->FindNext(u"ART", true, false, false));
  edit->GetSel(start, end);
  EXPECT_EQ(start, text.Find(u"Smart") + 2);
  // Upwards: the last whole match before the selection.
  edit->SetSel(text.GetLength(), text.GetLength());
  EXPECT_TRUE(edit->FindNext(u"early", false, false, true));
  edit->GetSel(start, end);
  EXPECT_EQ(start, text.Find(u"early"));  // a word at the end of a line is whole
  edit->SetSel(text.GetLength(), text.GetLength());
  EXPECT_TRUE(edit->FindNext(u"art", false, true, false));
  edit->GetSel(start, end);
  EXPECT_EQ(start, whole);
}

TEST(TextViewEditWordTest, AWholeWordStandsBetweenBlanksOrLineEnds) {
  const CKL_WideString text(u"art smart\r\nart. arts art\r\n");
  struct Case {
    int start, length;
    bool whole;
  } cases[] = {
      {0, 3, true},    // at the start of the text
      {6, 3, false},   // inside "smart"
      {11, 3, false},  // followed by "."
      {16, 3, false},  // inside "arts"
      {21, 3, true},   // at the end of a line
      {3, 1, true},    // a blank alone begins and ends with a blank
      {10, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CReader_TextViewEdit::IsWholeWord(text, c.start, c.length), c.whole) << c.start;
  }
  // The text's very end ends a word; nothing is read past it.
  EXPECT_TRUE(CReader_TextViewEdit::IsWholeWord(CKL_WideString(u"a art"), 2, 3));
  EXPECT_FALSE(CReader_TextViewEdit::IsWholeWord(CKL_WideString(u"art"), 1, 3));
}

TEST_F(TextViewerTest, TheFindDialogsMessageStoresItsChoicesAndSearches) {
  CReader_TextViewer* viewer = Show("report.pdf", 1);
  ASSERT_NE(viewer, nullptr);
  CReader_TextViewEdit* edit = viewer->GetEdit();
  const CKL_WideString text = edit->GetText();
  char16_t what[32] = u"start";
  FINDREPLACEW record = {};
  record.lStructSize = sizeof record;
  record.lpstrFindWhat = what;
  record.wFindWhatLen = 32;
  record.Flags = FR_DOWN | FR_WHOLEWORD;  // no FR_FINDNEXT: stored only
  edit->SetSel(0, 0);
  edit->OnFindMessage(0, reinterpret_cast<LPARAM>(&record));
  EXPECT_EQ(edit->HasSearched(), 0);
  EXPECT_EQ(edit->GetFindFlags(), static_cast<DWORD>(FR_DOWN | FR_WHOLEWORD));
  EXPECT_EQ(edit->GetFindDefault(), CKL_WideString(u"start"));
  record.Flags = FR_DOWN | FR_MATCHCASE | FR_FINDNEXT;
  edit->OnFindMessage(0, reinterpret_cast<LPARAM>(&record));
  EXPECT_EQ(edit->GetFindFlags(), static_cast<DWORD>(FR_DOWN | FR_MATCHCASE));
  int start = 0, end = 0;
  edit->GetSel(start, end);
  EXPECT_EQ(start, text.Find(u"start"));
  // The selection is the next default.
  edit->SetSel(0, 5);
  EXPECT_EQ(edit->GetFindDefault(), CKL_WideString(u"Smart"));
  record.Flags = FR_DIALOGTERM | FR_FINDNEXT;  // closing: nothing searched
  edit->OnFindMessage(0, reinterpret_cast<LPARAM>(&record));
  edit->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 5);
}

TEST_F(TextViewerTest, PageRecordsKeepTheirOptionsUntilTheDefaultsAreTakenAgain) {
  CReader_TextViewer* viewer = Show("report.pdf");
  ASSERT_NE(viewer, nullptr);
  const CReader_TextPageRecord* record = viewer->FindPageRecord(0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->options.grid_width, Reader_GetPreferences().nTextWidth);
  EXPECT_EQ(record->options.ExtractorFlags(), 8u + 4u + 2u + 1u);
  EXPECT_EQ(viewer->FindPageRecord(1), nullptr);  // made when shown
  CReader_TextExtractOptions* options = viewer->GetPageOptions(0);
  ASSERT_NE(options, nullptr);
  options->keep_columns = 0;
  options->auto_rotate = 0;
  viewer->SetPageOwnOptions(0);
  EXPECT_EQ(record->extracted, 0);
  viewer->Refresh(0);
  EXPECT_EQ(record->extracted, 1);
  EXPECT_EQ(record->options.ExtractorFlags(), 8u + 2u);
  viewer->UseDefaultsForAll();
  viewer->Refresh(0);
  EXPECT_EQ(record->options.ExtractorFlags(), 8u + 4u + 2u + 1u);
  EXPECT_EQ(viewer->GetPageOptions(7), nullptr);  // no such page
  viewer->SetPageMeasured(0, 0);
  EXPECT_EQ(viewer->IsPageMeasured(0), 0);
  viewer->ClearPages();
  EXPECT_EQ(viewer->FindPageRecord(0), nullptr);
}

}  // namespace
}  // namespace textviewer_test
