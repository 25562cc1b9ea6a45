// The page display view: its three children and their layout with and
// without rulers, the corner square, the XOR cursor marks, the ruler scale
// and units, the ruler menu's commands, and pages and destinations passed to
// the page window. The text viewer's lines of a page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/core/config/reader_language.h"
#include "app/core/resources/reader_resources.h"
#include "app/objects/document/creader_pageview.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/controls/controls_api.h"
#include "platform/win/win.h"
#include "shell/view/cpdf_displaypageview.h"
#include "shell/view/cpdf_rulerview.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/creader_textviewer.h"
#include "shell/view/tests/view_test_support.h"

namespace display_view_test {
namespace {

using view_test::FakeOwner;

LRESULT TopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A page display view of a three-page document in a top-level window.
class DisplayView : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_ = std::make_unique<plat::test::UiSession>();
    plat::RegisterSystemControls();
    KL_InitWindowsDevices(false);
    Reader_RegisterProgramResources();
    fw_app_ = std::make_unique<plat::test::TestApp>();
    Reader_SetApp(&app_);
    const std::string path = view_test::TempPath("display.pdf");
    view_test::WritePdf(path, view_test::Pages(3));
    parser_ = std::make_unique<CPDF_Parser>();
    ASSERT_EQ(parser_->OpenFile(CKL_ByteStringView(path.c_str()), false), CPDF_Parser::kSuccess);
    document_ = std::make_unique<CReader_Document>(nullptr);
    document_->Initialize(parser_->GetDocument());
    doc_view_ = std::make_unique<CReader_DocView>();
    document_->AddView(doc_view_.get());
    document_->SetCurrentView(doc_view_.get());
    app_.AddDocument(document_.get());
    top_ = ui_->CreateTopLevel(u"Display", TopProc, RECT{0, 0, 700, 600});
    owner_.window = top_;
    owner_.document = document_.get();
    owner_.doc_view = doc_view_.get();
    view_ = std::make_unique<CPDF_DisplayPageView>();
    view_->Attach(&owner_, nullptr);
    ASSERT_TRUE(view_->CreateDisplayView(FwWnd::FromHandle(top_), RECT{0, 0, 600, 500}));
    ui_->Settle();
  }
  void TearDown() override {
    if (view_ && view_->m_hWnd) view_->DestroyWindow();
    view_.reset();
    if (top_) DestroyWindow(top_);
    app_.RemoveDocument(document_.get());
    document_->RemoveView(doc_view_.get());
    doc_view_.reset();
    document_.reset();
    parser_.reset();
    Reader_SetApp(nullptr);
    ui_->RunUntilIdle();
    fw_app_.reset();
    ui_.reset();
  }
  static RECT ChildRect(FwWnd* parent, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  COLORREF At(int x, int y) { return ui_->Pixel(view_->m_hWnd, POINT{x, y}); }
  void Settle() { ui_->Settle(); }

  std::unique_ptr<plat::test::UiSession> ui_;
  std::unique_ptr<plat::test::TestApp> fw_app_;
  CReader_App app_;
  std::unique_ptr<CPDF_Parser> parser_;
  std::unique_ptr<CReader_Document> document_;
  std::unique_ptr<CReader_DocView> doc_view_;
  FakeOwner owner_;
  HWND top_ = nullptr;
  std::unique_ptr<CPDF_DisplayPageView> view_;
};

TEST_F(DisplayView, RulersStartHiddenAndShowAlongThePageWindow) {
  const int t = GetSystemMetrics(SM_CYHSCROLL);
  CPDF_TVPreview* page = view_->GetPageWindow();
  CPDF_RulerView* horizontal = view_->GetHorizontalRuler();
  CPDF_RulerView* vertical = view_->GetVerticalRuler();
  EXPECT_EQ(GetDlgCtrlID(page->m_hWnd), 1012);
  EXPECT_EQ(GetDlgCtrlID(horizontal->m_hWnd), 1013);
  EXPECT_EQ(GetDlgCtrlID(vertical->m_hWnd), 1014);
  EXPECT_EQ(horizontal->GetOrientation(), CPDF_RulerView::kHorizontal);
  EXPECT_EQ(vertical->GetOrientation(), CPDF_RulerView::kVertical);
  EXPECT_EQ(horizontal->GetPageWindow(), page);
  EXPECT_EQ(horizontal->GetUnit(), CPDF_RulerView::kInches);

  EXPECT_FALSE(view_->AreRulersShown());
  EXPECT_FALSE(IsWindowVisible(horizontal->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(vertical->m_hWnd));
  RECT r = ChildRect(view_.get(), page->m_hWnd);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 600);
  EXPECT_EQ(r.bottom, 500);

  view_->ShowRulers(1);
  Settle();
  EXPECT_TRUE(IsWindowVisible(horizontal->m_hWnd));
  EXPECT_TRUE(IsWindowVisible(vertical->m_hWnd));
  r = ChildRect(view_.get(), page->m_hWnd);
  EXPECT_EQ(r.left, t);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, 600);
  EXPECT_EQ(r.bottom, 500);
  r = ChildRect(view_.get(), horizontal->m_hWnd);
  EXPECT_EQ(r.left, t);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, t);
  r = ChildRect(view_.get(), vertical->m_hWnd);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, t);
  EXPECT_EQ(At(1, 1), CPDF_DisplayPageView::kCornerColor);

  // The ruler menu's Hide Rulers.
  SendMessageW(view_->m_hWnd, WM_COMMAND, CPDF_DisplayPageView::kCmdHideRulers, 0);
  Settle();
  EXPECT_FALSE(view_->AreRulersShown());
  EXPECT_FALSE(IsWindowVisible(horizontal->m_hWnd));
  EXPECT_EQ(ChildRect(view_.get(), page->m_hWnd).left, 0);
}

TEST_F(DisplayView, RulerScaleTakesOnlyPositiveFactorsAndUnitsGoToBothRulers) {
  view_->SetRulerScale(2.0);
  for (double bad : {0.0, -1.5}) view_->SetRulerScale(bad);
  EXPECT_DOUBLE_EQ(view_->GetHorizontalRuler()->GetZoom(), 2.0);
  EXPECT_DOUBLE_EQ(view_->GetVerticalRuler()->GetZoom(), 2.0);
  view_->SetRulerOrigin(17, 23);
  EXPECT_EQ(view_->GetHorizontalRuler()->GetOrigin(), 17);
  EXPECT_EQ(view_->GetVerticalRuler()->GetOrigin(), 23);
  for (UINT unit = 2347; unit <= 2351; ++unit) {
    SendMessageW(view_->m_hWnd, WM_COMMAND, unit, 0);
    EXPECT_EQ(view_->GetHorizontalRuler()->GetUnit(), static_cast<int32_t>(unit));
    EXPECT_EQ(view_->GetVerticalRuler()->GetUnit(), static_cast<int32_t>(unit));
  }
  SendMessageW(view_->m_hWnd, WM_COMMAND, CPDF_DisplayPageView::kCmdShowGuides, 0);
  EXPECT_TRUE(view_->AreGuidesShown());
  SendMessageW(view_->m_hWnd, WM_COMMAND, CPDF_DisplayPageView::kCmdShowGuides, 0);
  EXPECT_FALSE(view_->AreGuidesShown());
  EXPECT_FALSE(view_->IsRulerDragging());
}

TEST_F(DisplayView, RulerMenuMarksTheUnitAndGuidesAndRunsItsCommands) {
  view_->ShowRulers(1);
  view_->SetGuides(1);
  ui_->AnswerMenu(CPDF_DisplayPageView::kCmdHideRulers);
  view_->ShowRulerMenu();
  Settle();
  const auto menus = ui_->Menus();
  ASSERT_EQ(menus.size(), 1u);
  const std::string text = plat::test::UiSession::MenuText(menus[0]);
  std::string inches, guides, points;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.find("Inches") != std::string::npos) inches = line;
    if (line.find("Show Guides") != std::string::npos) guides = line;
    if (line.find("Points") != std::string::npos) points = line;
  }
  EXPECT_NE(inches.find("checked"), std::string::npos) << text;
  EXPECT_NE(guides.find("checked"), std::string::npos) << text;
  EXPECT_EQ(points.find("checked"), std::string::npos) << text;
  EXPECT_FALSE(view_->AreRulersShown());  // Hide Rulers was chosen
}

TEST_F(DisplayView, CursorMarksAreDrawnOnceAndRemovedByTheNextPair) {
  view_->ShowRulers(1);
  Settle();
  const int h = GetSystemMetrics(SM_CYHSCROLL);
  const int v = GetSystemMetrics(SM_CYVSCROLL);
  const COLORREF face = At(h + 40, v / 2);
  view_->DrawCursorMarks(0, 40, 60);
  const COLORREF marked = At(h + 40, v / 2);
  EXPECT_NE(marked, face);
  EXPECT_NE(At(h / 2, v + 60), face);
  view_->DrawCursorMarks(0, 90, 120);
  EXPECT_EQ(At(h + 40, v / 2), face);  // the first pair is gone
  EXPECT_EQ(At(h / 2, v + 60), face);
  EXPECT_EQ(At(h + 90, v / 2), marked);
  // After a reset the old pair is not erased first: it stays.
  view_->ResetCursorMarks();
  view_->DrawCursorMarks(0, 150, 150);
  EXPECT_EQ(At(h + 90, v / 2), marked);
  EXPECT_EQ(At(h + 150, v / 2), marked);
}

TEST_F(DisplayView, DestinationsBeyondTheDocumentAnswerThePageCount) {
  view_->GetPageWindow()->SetPageAndScroll(0, 1);  // lay out
  Settle();
  CPDF_ObjectPtr<CPDF_Array> dest(CPDF_Array::Create());
  dest->AppendInteger(7);
  dest->AppendName("Fit");
  EXPECT_EQ(view_->GoToPage(0, dest.get()), 3);
  CPDF_ObjectPtr<CPDF_Array> good(CPDF_Array::Create());
  good->AppendInteger(2);
  good->AppendName("Fit");
  EXPECT_EQ(view_->GoToPage(0, good.get()), 2);
  Settle();
  EXPECT_EQ(view_->GetPageWindow()->GetCurrentPageIndex(), 2);
  EXPECT_EQ(view_->GoToPage(1, nullptr), 1);
  Settle();
  EXPECT_EQ(view_->GetPageWindow()->GetCurrentPageIndex(), 1);
}

// A guide dragged out of a ruler lands where the button is released over
// the current page; released beyond the page it adds nothing and leaves no
// line. A double click drops a guide across the ruler.
TEST_F(DisplayView, GuidesDraggedOrDoubleClickedOutOfTheRulers) {
  owner_.rulers = 1;
  view_->ShowRulers(1);
  CPDF_TVPreview* page = view_->GetPageWindow();
  page->SetPageAndScroll(0, 0);
  page->SetZoom(1, 0.25);
  Settle();
  const int t = GetSystemMetrics(SM_CYHSCROLL);
  const KL_RECT rect = page->GetPageRect(0);
  RECT client{};
  GetClientRect(page->m_hWnd, &client);
  ASSERT_FALSE(rect.IsEmpty());
  ASSERT_LT(rect.bottom + 8, client.bottom);
  CReader_PageView* pv = page->GetPageView(0);
  ASSERT_NE(pv, nullptr);
  HWND horizontal = view_->GetHorizontalRuler()->m_hWnd;
  const int x = (rect.left + rect.right) / 2;

  // Into the page: a horizontal guide at the release height.
  const int drop_y = rect.top + 40;
  ui_->Drag(horizontal, POINT{x, t / 2}, POINT{x, t + drop_y});
  Settle();
  ASSERT_EQ(pv->HorizontalGuides().GetCount(), 1);
  float page_x = 0, page_y = 0;
  ASSERT_TRUE(page->WindowToPagePoint(0, x, drop_y, &page_x, &page_y));
  EXPECT_NEAR(pv->HorizontalGuides().GetAt(0), page_y, 0.01);
  EXPECT_EQ(owner_.guides, 1);  // dropping a guide shows the guides
  EXPECT_FALSE(view_->GetHorizontalRuler()->IsDragging());
  EXPECT_FALSE(view_->GetHorizontalRuler()->IsFeedbackDrawn());

  // Beyond the page: nothing added, and the feedback line is wiped.
  const int beyond_y = (rect.bottom + client.bottom) / 2;
  const COLORREF before = ui_->Pixel(page->m_hWnd, POINT{x, beyond_y});
  ui_->Drag(horizontal, POINT{x + 5, t / 2}, POINT{x + 5, t + beyond_y});
  Settle();
  EXPECT_EQ(pv->HorizontalGuides().GetCount(), 1);
  EXPECT_EQ(ui_->Pixel(page->m_hWnd, POINT{x, beyond_y}), before);
  EXPECT_EQ(ui_->Pixel(page->m_hWnd, POINT{rect.left + 2, beyond_y}),
            ui_->Pixel(page->m_hWnd, POINT{rect.left + 2, beyond_y + 1}));

  // A release without a move only disarms the ruler.
  ui_->Click(horizontal, POINT{x, t / 2});
  EXPECT_EQ(pv->HorizontalGuides().GetCount(), 1);
  EXPECT_EQ(pv->VerticalGuides().GetCount(), 0);

  // A double click on the horizontal ruler: a vertical guide at that x; on
  // the vertical ruler: a horizontal guide at that y.
  ui_->DoubleClick(horizontal, POINT{x, t / 2});
  ASSERT_EQ(pv->VerticalGuides().GetCount(), 1);
  ASSERT_TRUE(page->WindowToPagePoint(0, x, rect.top, &page_x, &page_y));
  EXPECT_NEAR(pv->VerticalGuides().GetAt(0), page_x, 0.01);
  ui_->DoubleClick(view_->GetVerticalRuler()->m_hWnd, POINT{t / 2, rect.top + 60});
  EXPECT_EQ(pv->HorizontalGuides().GetCount(), 2);
}

// While the left button is held over a ruler the feedback line follows the
// pointer on the current page only, in the feedback colour drawn with XOR.
TEST_F(DisplayView, GuideFeedbackSpansTheCurrentPageOnly) {
  owner_.rulers = 1;
  view_->ShowRulers(1);
  CPDF_TVPreview* page = view_->GetPageWindow();
  page->SetPageAndScroll(0, 0);
  page->SetZoom(1, 0.25);
  Settle();
  const KL_RECT rect = page->GetPageRect(0);
  CPDF_RulerView* vertical = view_->GetVerticalRuler();
  const int t = GetSystemMetrics(SM_CXVSCROLL);
  const int y = rect.top + 30;
  const COLORREF inside = ui_->Pixel(page->m_hWnd, POINT{rect.left + 20, y});
  const COLORREF outside = ui_->Pixel(page->m_hWnd, POINT{rect.right + 5, y});
  const COLORREF beside = ui_->Pixel(page->m_hWnd, POINT{rect.left + 20, rect.bottom + 5});
  // A vertical ruler's drag gives a vertical line at the page-window x.
  const int x = rect.left + 20;
  vertical->DrawGuideFeedback(t + x, y);
  EXPECT_TRUE(vertical->IsFeedbackDrawn());
  const COLORREF drawn = ui_->Pixel(page->m_hWnd, POINT{x, y});
  EXPECT_EQ(drawn, inside ^ CPDF_RulerView::kFeedbackColor);
  EXPECT_EQ(ui_->Pixel(page->m_hWnd, POINT{x, rect.bottom + 5}), beside);
  EXPECT_EQ(ui_->Pixel(page->m_hWnd, POINT{rect.right + 5, y}), outside);
  // The next position erases the old line first.
  vertical->DrawGuideFeedback(t + x + 10, y);
  EXPECT_EQ(ui_->Pixel(page->m_hWnd, POINT{x, y}), inside);
  EXPECT_EQ(ui_->Pixel(page->m_hWnd, POINT{x + 10, y}),
            ui_->Pixel(page->m_hWnd, POINT{x + 10, y + 1}));
}

// The Japanese interface starts the rulers in centimetres, any other in
// inches.
TEST(DisplayViewUnits, InitialRulerUnitFollowsTheInterfaceLanguage) {
  CReader_App app;
  Reader_SetApp(&app);
  const std::filesystem::path dir = std::filesystem::path(view_test::TempPath("lang_program"));
  std::filesystem::create_directories(dir / "lang");
  Reader_SetProgramFolder(CKL_WideString::FromUTF8((dir.string() + "/").c_str()));
  Reader_SetLanguageFileRequestHook(nullptr);
  const struct {
    int language;
    int32_t unit;
  } kCases[] = {{49033, CPDF_RulerView::kCentimeters},
                {49014, CPDF_RulerView::kInches},
                {0, CPDF_RulerView::kInches}};
  for (const auto& c : kCases) {
    std::filesystem::remove(dir / "LocalConfig.xml");
    if (c.language) {
      const CKL_WideString name = Reader_GetLanguageFileName(static_cast<KL_UINT16>(c.language));
      std::ofstream(dir / "lang" / static_cast<const char*>(name.UTF8Encode()))
          << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n  "
             "</Strings>\n</Language>\n";
      std::ofstream(dir / "LocalConfig.xml")
          << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n  <LangId value=\""
          << c.language << "\"/>\n  <KeyLang value=\"k\"/>\n</Config>\n";
    }
    Reader_InitLanguage();
    EXPECT_EQ(CPDF_DisplayPageView::InitialRulerUnit(), c.unit) << c.language;
  }
  Reader_SelectLanguage(kReaderBuiltinLanguage);
  Reader_SetProgramFolder({});
  Reader_SetApp(nullptr);
}

}  // namespace
}  // namespace display_view_test
