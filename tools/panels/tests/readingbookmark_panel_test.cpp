// The reading-bookmark module over a document of the object model: the
// panel's names and images, marking and unmarking a page through the text
// dialog, and the lists following the signed-in account on a reload.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/document/ireader_viewhost.h"
#include "app/objects/tests/pdf_test_util.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "tools/panels/readingbookmarks/creader_flaticonbutton.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkitemwnd.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkpanel.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkstore.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarktoolbar.h"
#include "tools/panels/readingbookmarks/ctvbm_view.h"

namespace readingbookmark_panel_test {
namespace {

constexpr char kPdf[] =
    "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
    "2 0 obj\n<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>\nendobj\n"
    "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\nendobj\n"
    "4 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\nendobj\n"
    "5 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\nendobj\n"
    "trailer\n<< /Root 1 0 R >>\n%%EOF\n";

// The main frame as the module sees it: a signed-in account and the text
// dialog's armed answer.
class Frame : public IReader_FrameHost {
 public:
  int32_t IsSignedIn() override { return account.empty() ? 0 : 1; }
  void GetAccountNames(CKL_WideString& first, CKL_WideString& second) override {
    first = CKL_WideString::FromUTF8(account.c_str());
    second.Empty();
  }
  int32_t EditReadingBookmarkText(int32_t, CKL_WideString& text) override {
    ++asked;
    if (!answer_ok) return 0;
    text = answer_text;
    return 1;
  }
  std::string account;
  bool answer_ok = true;
  CKL_WideString answer_text;
  int asked = 0;
};

class NoViewHost : public IReader_ViewHost {
 public:
  void GoToPage(int32_t, CPDF_Array*) override {}
  IReader_PageWindow* GetPageWindow() override { return nullptr; }
  void NotifyFrame() override {}
  int32_t GoesToPageBeforeCentring() override { return 0; }
  HWND GetWindowHandle() override { return nullptr; }
};

class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return path; }
  uint32_t GetPermissions() override { return 0xFFFFFFFFu; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
  CKL_WideString path;
};

struct ModuleFixture {
  ModuleFixture() {
    plat::RegisterSystemControls();
    const char* data = std::getenv("XDG_DATA_HOME");
    had_data = data != nullptr;
    saved_data = data ? data : "";
    setenv("XDG_DATA_HOME", dir.Path("data").c_str(), 1);
    const std::string path = dir.Path("Novel.pdf");
    {
      std::ofstream out(path, std::ios::binary);
      out << kPdf;
    }
    owner.path = CKL_WideString::FromUTF8(path.c_str());
    app.SetFrameHost(&frame);
    Reader_SetApp(&app);
    parser = pdftest::Open(path);
    EXPECT_TRUE(parser);
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser ? parser->GetDocument() : nullptr);
    app.AddDocument(document.get());
    view = std::make_unique<CReader_DocView>(&view_host);
    document->AddView(view.get());
    document->SetCurrentView(view.get());
    app.SetActiveDocument(document.get());
    parent = ::CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 600,
                               nullptr, nullptr, nullptr, nullptr);
    module = Reader_CreateReadingBookmarkModule(nullptr, &app);
    panel = static_cast<CReader_ReadingBookmarkModule*>(module)->GetPanel();
  }
  ~ModuleFixture() {
    module->Release();
    ::DestroyWindow(parent);
    app.SetActiveDocument(nullptr);
    app.RemoveDocument(document.get());
    view.reset();
    document.reset();
    Reader_SetApp(nullptr);
    if (had_data)
      setenv("XDG_DATA_HOME", saved_data.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  CPDF_Document* Core() { return document->GetPDFDocument(); }
  CReader_ReadingBookmarkPanelView* OpenView() {
    auto* made =
        static_cast<CReader_ReadingBookmarkPanelView*>(panel->CreatePanelView(Core(), parent));
    panel->ActivatePanelView(Core(), parent);
    if (made) made->Refresh();
    return made;
  }
  std::string File(const std::string& account) const {
    std::ifstream in(dir.Path("data") + "/kelstreader/ebook/" + account + "/bookmark.xml",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  plat::test::UiSession ui;
  pdftest::TempDir dir;
  bool had_data = false;
  std::string saved_data;
  CReader_App app;
  Frame frame;
  Owner owner;
  std::unique_ptr<CPDF_Parser> parser;
  std::unique_ptr<CReader_Document> document;
  NoViewHost view_host;
  std::unique_ptr<CReader_DocView> view;
  HWND parent = nullptr;
  CReader_Module* module = nullptr;
  CReader_ReadingBookmarkPanel* panel = nullptr;
};

TEST(ReadingBookmarkPanel, NamesTextsImagesAndTheHiddenWindow) {
  ModuleFixture f;
  EXPECT_EQ(f.module->GetName(), CKL_ByteString("TVBookmark Panel"));
  EXPECT_EQ(f.app.FindToolByName("ShowHideTVBookmarks"), f.panel);
  EXPECT_EQ(f.panel->GetTitle(), CKL_WideString(u"书签"));
  EXPECT_EQ(f.panel->GetMenuText(), CKL_WideString(u"书签"));
  EXPECT_EQ(f.panel->GetTooltip(), CKL_WideString(u"使用书签跳至指定页面"));
  const struct {
    CKL_Bitmap* image;
    int width, height;
  } images[] = {{f.panel->GetLargeIcon(), 24, 24},
                {f.panel->GetSmallIcon(), 16, 16},
                {f.panel->GetMarkerImage(false), 38, 28},
                {f.panel->GetMarkerImage(true), 52, 28}};
  for (const auto& image : images) {
    ASSERT_NE(image.image, nullptr);
    EXPECT_EQ(image.image->GetWidth(), image.width);
    EXPECT_EQ(image.image->GetHeight(), image.height);
  }
  auto* made =
      static_cast<CReader_ReadingBookmarkPanelView*>(f.panel->CreatePanelView(f.Core(), f.parent));
  ASSERT_NE(made, nullptr);
  HWND window = made->GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::GetParent(window), f.parent);
  EXPECT_EQ(::GetDlgCtrlID(window), 1000);
  EXPECT_FALSE(::IsWindowVisible(window));
  EXPECT_EQ(f.panel->LookupPanelView(f.Core()), nullptr);
  f.panel->ActivatePanelView(f.Core(), f.parent);
  EXPECT_EQ(f.panel->LookupPanelView(f.Core()), made);
  EXPECT_EQ(made->Refresh(), 1);
  EXPECT_TRUE(::IsWindowVisible(window));
  f.panel->RemovePanelView(f.Core(), f.parent);
  EXPECT_EQ(f.panel->LookupPanelView(f.Core()), nullptr);
  EXPECT_EQ(f.panel->CountPanelViews(), 0);
  EXPECT_FALSE(::IsWindow(window));
}

TEST(ReadingBookmarkPanel, ToggleAsksForTheTextOnlyWhenMarking) {
  ModuleFixture f;
  CReader_ReadingBookmarkPanelView* view = f.OpenView();
  ASSERT_NE(view, nullptr);
  // Cancelled: nothing marked, nothing written.
  f.frame.answer_ok = false;
  view->ToggleReadingBookmark(2);
  EXPECT_EQ(f.frame.asked, 1);
  EXPECT_FALSE(view->HasReadingBookmark(2));
  EXPECT_EQ(f.File("LocalAccount"), "");
  // Confirmed: marked with the text, and the file holds it.
  f.frame.answer_ok = true;
  f.frame.answer_text = CKL_WideString(u"第三页");
  view->ToggleReadingBookmark(2);
  EXPECT_EQ(f.frame.asked, 2);
  EXPECT_TRUE(view->HasReadingBookmark(2));
  EXPECT_FALSE(view->HasReadingBookmark(1));
  const std::string file = f.File("LocalAccount");
  EXPECT_NE(file.find("LOCATION=\"2\""), std::string::npos) << file;
  EXPECT_NE(file.find("第三页"), std::string::npos) << file;
  // A marked page is unmarked without asking.
  view->ToggleReadingBookmark(2);
  EXPECT_EQ(f.frame.asked, 2);
  EXPECT_FALSE(view->HasReadingBookmark(2));
  EXPECT_NE(f.File("LocalAccount").find("IsEnable=\"0\""), std::string::npos);
  // An empty text is a text.
  f.frame.answer_text.Empty();
  view->ToggleReadingBookmark(0);
  EXPECT_TRUE(view->HasReadingBookmark(0));
}

TEST(ReadingBookmarkPanel, ReloadAllFollowsTheAccountAndDropsTheSelection) {
  ModuleFixture f;
  CReader_ReadingBookmarkPanelView* view = f.OpenView();
  ASSERT_NE(view, nullptr);
  f.frame.answer_text = CKL_WideString(u"local");
  view->ToggleReadingBookmark(1);
  ASSERT_TRUE(view->HasReadingBookmark(1));
  CTVBM_DataView* list = view->GetDataView();
  ASSERT_NE(list, nullptr);
  list->Select(list->GetStore()->Find(1));
  ASSERT_NE(list->GetSelected(), nullptr);

  f.frame.account = "alice";
  EXPECT_EQ(f.panel->GetCurrentObject(), 0);
  // The selected record went with the reload: deleting now deletes nothing.
  EXPECT_EQ(list->GetSelected(), nullptr);
  list->DeleteSelected();
  EXPECT_FALSE(view->HasReadingBookmark(1));
  f.frame.answer_text = CKL_WideString(u"alices");
  view->ToggleReadingBookmark(2);
  EXPECT_TRUE(view->HasReadingBookmark(2));
  EXPECT_NE(f.File("alice").find("alices"), std::string::npos);

  f.frame.account.clear();
  f.panel->ReloadAll();
  EXPECT_TRUE(view->HasReadingBookmark(1));
  EXPECT_FALSE(view->HasReadingBookmark(2));
  EXPECT_EQ(f.File("LocalAccount").find("alice"), std::string::npos);
}

// --- The list windows -------------------------------------------------------------

// A list with one row per page index, its store's records in that order.
struct ListFixture : ModuleFixture {
  explicit ListFixture(int rows) {
    view = OpenView();
    list = view ? view->GetDataView() : nullptr;
    toolbar =
        view && view->GetWindow()
            ? static_cast<CTVBM_View*>(FwWnd::FromHandlePermanent(view->GetWindow()))->GetToolbar()
            : nullptr;
    for (int i = 0; list && i < rows; ++i) {
      CKL_WideString text;
      text.Format(u"row %d", i);
      list->AddReadingBookmark(text, i);
    }
    ui.Settle();
  }
  CReader_ReadingBookmarkItemWnd* Row(int32_t page_index) {
    return list->RowOf(list->GetStore()->Find(page_index));
  }
  // Sizes the list so that its client area is width x height, the scroll
  // bars it then shows included.
  RECT SizeClient(int width, int height) {
    int outer_w = width, outer_h = height;
    for (int round = 0; round < 3; ++round) {
      ::MoveWindow(list->m_hWnd, 0, 28, outer_w, outer_h, TRUE);
      RECT client{};
      ::GetClientRect(list->m_hWnd, &client);
      outer_w += width - client.right;
      outer_h += height - client.bottom;
    }
    ui.Settle();
    RECT client{};
    ::GetClientRect(list->m_hWnd, &client);
    return client;
  }
  SCROLLINFO Bar(int bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(list->m_hWnd, bar, &info);
    return info;
  }
  int RowTop(int32_t page_index) {
    RECT rect{};
    ::GetWindowRect(Row(page_index)->m_hWnd, &rect);
    POINT corner{rect.left, rect.top};
    ::ScreenToClient(list->m_hWnd, &corner);
    return corner.y;
  }
  bool DeleteEnabled() {
    return toolbar && ::IsWindowEnabled(toolbar->GetDeleteButton()->m_hWnd) != FALSE;
  }

  CReader_ReadingBookmarkPanelView* view = nullptr;
  CTVBM_DataView* list = nullptr;
  CReader_ReadingBookmarkToolbar* toolbar = nullptr;
};

uint32_t RgbOf(COLORREF colour) {
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

TEST(ReadingBookmarkList, TimeAndLabelTextsOfARow) {
  const struct {
    const char16_t* time;
    const char16_t* shown;
  } times[] = {{u"2026/12/20 09:08:07.006", u"2026/12/20 09:08"},
               {u"2026/12/20 09:08", u"2026/12/20 09"},
               {u"no colon", u"no colon"},
               {u"", u""}};
  for (const auto& t : times)
    EXPECT_EQ(CReader_ReadingBookmarkItemWnd::ShownTime(CKL_WideString(t.time)),
              CKL_WideString(t.shown));
  EXPECT_EQ(CReader_ReadingBookmarkItemWnd::PageLabel(0), CKL_WideString(u"第1页书签"));
  EXPECT_EQ(CReader_ReadingBookmarkItemWnd::PageLabel(65536), CKL_WideString(u"第65537页书签"));
}

TEST(ReadingBookmarkList, ThreeRowsScrollOver129PixelsAndStopAt29) {
  ListFixture f(3);
  ASSERT_NE(f.list, nullptr);
  ASSERT_EQ(f.list->CountRows(), 3);
  const RECT client = f.SizeClient(200, 100);
  ASSERT_EQ(client.right, 200);
  ASSERT_EQ(client.bottom, 100);
  SCROLLINFO bar = f.Bar(SB_VERT);
  EXPECT_EQ(bar.nMin, 0);
  EXPECT_EQ(bar.nMax, 129);
  EXPECT_EQ(bar.nPage, 101u);
  EXPECT_EQ(f.RowTop(0), 0);
  EXPECT_EQ(f.RowTop(2), 86);

  // The wheel (sent to the focus): a turn down moves 120 pixels, clamped
  // to 29; over a row it reaches the list too.
  ::SetFocus(f.Row(0)->m_hWnd);
  f.ui.Wheel(f.Row(0)->m_hWnd, {20, 20}, -120);
  f.ui.Settle();
  EXPECT_EQ(f.list->GetVertPos(), 29);
  EXPECT_EQ(f.Bar(SB_VERT).nPos, 29);
  EXPECT_EQ(f.RowTop(0), -29);
  ::SetFocus(f.list->m_hWnd);
  f.ui.Wheel(f.list->m_hWnd, {20, 20}, 30);
  f.ui.Settle();
  EXPECT_EQ(f.list->GetVertPos(), 0);

  // The bar: a line is 43 pixels, a page the bar's page, a drag the track.
  const struct {
    UINT code;
    UINT track;
    int pos;
  } steps[] = {{SB_LINEDOWN, 0, 29}, {SB_LINEUP, 0, 0},        {SB_PAGEDOWN, 0, 29},
               {SB_PAGEUP, 0, 0},    {SB_THUMBTRACK, 500, 29}, {SB_THUMBTRACK, 10, 10},
               {SB_TOP, 0, 0},       {SB_BOTTOM, 0, 29}};
  for (const auto& step : steps) {
    ::SendMessageW(f.list->m_hWnd, WM_VSCROLL, MAKEWPARAM(step.code, step.track), 0);
    EXPECT_EQ(f.list->GetVertPos(), step.pos) << step.code << " " << step.track;
    EXPECT_EQ(f.RowTop(0), -step.pos);
  }
  // Tall enough for every row: no bar and back to the top.
  f.SizeClient(200, 200);
  EXPECT_EQ(f.list->GetVertPos(), 0);
  EXPECT_EQ(f.RowTop(1), 43);
}

TEST(ReadingBookmarkList, ANarrowListScrollsOver200PixelsOfRowWidth) {
  ListFixture f(1);
  ASSERT_NE(f.list, nullptr);
  const RECT client = f.SizeClient(150, 120);
  ASSERT_EQ(client.right, 150);
  SCROLLINFO bar = f.Bar(SB_HORZ);
  EXPECT_EQ(bar.nMin, 0);
  EXPECT_EQ(bar.nMax, 200);
  EXPECT_EQ(bar.nPage, 151u);
  RECT row{};
  ::GetWindowRect(f.Row(0)->m_hWnd, &row);
  EXPECT_EQ(row.right - row.left, 200);
  ::SendMessageW(f.list->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(f.list->GetHorzPos(), 43);
  ::SendMessageW(f.list->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  EXPECT_EQ(f.list->GetHorzPos(), 50);
  ::GetWindowRect(f.Row(0)->m_hWnd, &row);
  POINT corner{row.left, row.top};
  ::ScreenToClient(f.list->m_hWnd, &corner);
  EXPECT_EQ(corner.x, -50);
  // Wide again: the bar goes and the rows take the client width.
  f.SizeClient(260, 120);
  EXPECT_EQ(f.list->GetHorzPos(), 0);
  ::GetWindowRect(f.Row(0)->m_hWnd, &row);
  EXPECT_EQ(row.right - row.left, 260);
}

TEST(ReadingBookmarkList, DottedSeparatorsAndTheSelectedRowInThePixels) {
  ListFixture f(2);
  ASSERT_NE(f.list, nullptr);
  f.SizeClient(200, 200);
  const plat::Image image = f.ui.Capture(f.list->m_hWnd);
  ASSERT_EQ(image.width, 200);
  const uint32_t grey = 0xA6A6A6;
  for (int y : {41, 84}) {
    int on = 0;
    for (int x = 0; x < image.width; ++x) {
      const bool is_grey = (image.At(x, y) & 0xFFFFFF) == grey;
      if (x < 5 || x >= 195) {
        EXPECT_FALSE(is_grey) << x << "," << y;
      }
      on += is_grey;
    }
    // One pixel on, two off, over 190 pixels.
    EXPECT_GE(on, 60) << y;
    EXPECT_LE(on, 66) << y;
    EXPECT_EQ(image.At(5, y) & 0xFFFFFF, grey);
    EXPECT_NE(image.At(6, y) & 0xFFFFFF, grey);
  }
  EXPECT_EQ(image.At(100, 42) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(f.ui.Pixel(f.Row(0)->m_hWnd, {2, 2}), ::GetSysColor(COLOR_WINDOW));
  f.list->Select(f.list->GetStore()->Find(0));
  f.ui.Settle();
  EXPECT_EQ(RgbOf(f.ui.Pixel(f.Row(0)->m_hWnd, {2, 2})), 0xEAEAEAu);
  EXPECT_EQ(RgbOf(f.ui.Pixel(f.Row(1)->m_hWnd, {2, 2})), RgbOf(::GetSysColor(COLOR_WINDOW)));
  // The row draws text in its lower half (the label) and its upper half (the time).
  const plat::Image row = f.ui.Capture(f.Row(0)->m_hWnd);
  auto dark_in = [&](int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < row.width; ++x) dark += (row.At(x, y) & 0xFF) < 0x80;
    return dark;
  };
  EXPECT_GT(dark_in(0, 20), 0);
  EXPECT_GT(dark_in(20, 40), 0);
}

TEST(ReadingBookmarkList, TheDeleteButtonFollowsTheSelectionAndDeletes) {
  ListFixture f(3);
  ASSERT_NE(f.toolbar, nullptr);
  CReader_FlatIconButton* button = f.toolbar->GetDeleteButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(::GetDlgCtrlID(f.toolbar->m_hWnd), 1001);
  EXPECT_EQ(::GetDlgCtrlID(button->m_hWnd), 10000);
  EXPECT_FALSE(f.DeleteEnabled());
  const plat::Image disabled = f.ui.Capture(button->m_hWnd);
  // Without a selection the button deletes nothing.
  f.ui.Click(button->m_hWnd, {10, 10});
  f.ui.Settle();
  EXPECT_EQ(f.list->CountRows(), 3);

  f.ui.Click(f.Row(1)->m_hWnd, {30, 20});
  f.ui.Settle();
  ASSERT_NE(f.list->GetSelected(), nullptr);
  EXPECT_EQ(f.list->GetSelected()->GetLocation(), 1);
  EXPECT_TRUE(f.DeleteEnabled());
  EXPECT_NE(f.ui.Capture(button->m_hWnd).pixels, disabled.pixels);  // icon 8003
  // A click on the list's background selects nothing.
  f.SizeClient(200, 300);
  f.ui.Click(f.list->m_hWnd, {30, 250});
  EXPECT_EQ(f.list->GetSelected(), nullptr);
  EXPECT_FALSE(f.DeleteEnabled());

  f.ui.Click(f.Row(1)->m_hWnd, {30, 20});
  f.ui.Click(button->m_hWnd, {10, 10});
  f.ui.Settle();
  EXPECT_FALSE(f.view->HasReadingBookmark(1));
  EXPECT_EQ(f.list->CountRows(), 2);
  EXPECT_EQ(f.list->GetSelected(), nullptr);
  EXPECT_FALSE(f.DeleteEnabled());
  EXPECT_EQ(f.RowTop(2), 43);
  const std::string file = f.File("LocalAccount");
  EXPECT_NE(file.find("IsEnable=\"0\""), std::string::npos) << file;
}

TEST(ReadingBookmarkList, ReloadDropsTheSelectedRowSoTheButtonDeletesNothing) {
  ListFixture f(2);
  ASSERT_NE(f.toolbar, nullptr);
  f.ui.Click(f.Row(0)->m_hWnd, {30, 20});
  ASSERT_TRUE(f.DeleteEnabled());
  f.frame.account = "bob";
  f.panel->ReloadAll();
  f.ui.Settle();
  EXPECT_EQ(f.list->GetSelectedRow(), nullptr);
  EXPECT_EQ(f.list->CountRows(), 0);
  EXPECT_FALSE(f.DeleteEnabled());
  ::SendMessageW(f.list->m_hWnd, WM_COMMAND, MAKEWPARAM(kTVBMDeleteCommand, 0), 0);
  ::SendMessageW(f.toolbar->m_hWnd, WM_COMMAND, MAKEWPARAM(kTVBMDeleteCommand, BN_CLICKED),
                 reinterpret_cast<LPARAM>(f.toolbar->GetDeleteButton()->m_hWnd));
  f.frame.account.clear();
  f.panel->ReloadAll();
  EXPECT_EQ(f.list->CountRows(), 2);
  EXPECT_TRUE(f.view->HasReadingBookmark(0));
  EXPECT_TRUE(f.view->HasReadingBookmark(1));
}

TEST(ReadingBookmarkList, DoubleClickRenamesAndTheSameTextWritesNothing) {
  ListFixture f(1);
  ASSERT_NE(f.list, nullptr);
  const std::string before = f.File("LocalAccount");
  f.frame.answer_text = CKL_WideString(u"row 0");
  f.ui.DoubleClick(f.Row(0)->m_hWnd, {30, 20});
  f.ui.Settle();
  EXPECT_EQ(f.frame.asked, 1);
  EXPECT_EQ(f.File("LocalAccount"), before);
  // Cancelled: nothing changes.
  f.frame.answer_ok = false;
  f.frame.answer_text = CKL_WideString(u"cancelled");
  f.ui.DoubleClick(f.Row(0)->m_hWnd, {30, 20});
  EXPECT_EQ(f.frame.asked, 2);
  EXPECT_EQ(f.File("LocalAccount"), before);
  f.frame.answer_ok = true;
  f.frame.answer_text = CKL_WideString(u"新名字");
  f.ui.DoubleClick(f.Row(0)->m_hWnd, {30, 20});
  EXPECT_EQ(f.frame.asked, 3);
  CReader_ReadingBookmark* record = f.list->GetStore()->Find(0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetContent(), CKL_WideString(u"新名字"));
  ASSERT_EQ(record->GetHistory().size(), 2u);
  EXPECT_EQ(record->GetHistory()[1].type, 1);
  EXPECT_NE(f.File("LocalAccount").find("新名字"), std::string::npos);
}

TEST(ReadingBookmarkList, TheRowMenuRenamesAndDeletes) {
  ListFixture f(2);
  ASSERT_NE(f.list, nullptr);
  f.frame.answer_text = CKL_WideString(u"renamed");
  f.ui.AnswerMenu(kTVBMRenameCommand);
  f.ui.Click(f.Row(1)->m_hWnd, {30, 20}, VK_RBUTTON);
  f.ui.Settle();
  EXPECT_EQ(f.frame.asked, 1);
  EXPECT_EQ(f.list->GetStore()->Find(1)->GetContent(), CKL_WideString(u"renamed"));
  const auto menus = f.ui.Menus();
  ASSERT_FALSE(menus.empty());
  ASSERT_EQ(menus.back().size(), 2u);
  EXPECT_EQ(menus.back()[0].item.id, kTVBMDeleteCommand);
  EXPECT_EQ(menus.back()[0].item.text, u"删除书签");
  EXPECT_EQ(menus.back()[1].item.id, kTVBMRenameCommand);
  EXPECT_EQ(menus.back()[1].item.text, u"重命名");

  f.ui.AnswerMenu(kTVBMDeleteCommand);
  f.ui.Click(f.Row(0)->m_hWnd, {30, 20}, VK_RBUTTON);
  f.ui.Settle();
  EXPECT_FALSE(f.view->HasReadingBookmark(0));
  EXPECT_TRUE(f.view->HasReadingBookmark(1));
  EXPECT_EQ(f.list->CountRows(), 1);
  EXPECT_EQ(f.list->GetSelected(), nullptr);
}

}  // namespace
}  // namespace readingbookmark_panel_test
