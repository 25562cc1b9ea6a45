// The page preview of a thumb drag: the PageViewer child at the page
// window's right edge, the page under the thumb with its label or number,
// the document's work level while it renders, and hiding on release.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/document/creader_document.h"
#include "platform/win/win_scrollbar.h"
#include "platform/win/win_window.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/creader_pagetipwnd.h"
#include "shell/view/tests/view_test_support.h"

namespace page_preview_test {
namespace {

using view_test::PageWindowFixture;

// A ten-page file made by pikepdf, with roman page labels when asked;
// empty when pikepdf is missing.
std::string MakeTenPages(const std::string& name, bool roman) {
  const std::string path = view_test::TempPath(name);
  const std::string script =
      "import pikepdf,sys\n"
      "pdf=pikepdf.new()\n"
      "for i in range(10): pdf.add_blank_page(page_size=(612,792))\n"
      "if sys.argv[2]=='1': pdf.Root.PageLabels=pikepdf.Dictionary(Nums=[0,"
      "pikepdf.Dictionary(S=pikepdf.Name.r)])\n"
      "pdf.save(sys.argv[1])\n"
      "print('made')\n";
  const std::string script_path = path + ".py";
  if (FILE* out = std::fopen(script_path.c_str(), "w")) {
    std::fputs(script.c_str(), out);
    std::fclose(out);
  }
  const std::string command =
      PAGORY_PYTHON " '" + script_path + "' '" + path + "' " + (roman ? "1" : "0") + " 2>/dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output.find("made") != std::string::npos ? path : std::string();
}

void Drag(PageWindowFixture& f, UINT code, int position) {
  SCROLLINFO info{};
  info.fMask = SIF_POS;
  info.nPos = position;
  f.Window().SetScrollInfo(SB_VERT, &info, FALSE);
  SendMessageW(f.Hwnd(), WM_VSCROLL, MAKEWPARAM(code, position), 0);
}

TEST(PagePreview, ThumbDragShowsThePageUnderTheThumbWithItsLabelOrNumber) {
  const struct {
    bool roman;
    const char16_t* text;
  } kCases[] = {{true, u"iii"}, {false, u"3/10"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.roman ? "labels" : "plain numbers");
    const std::string path = MakeTenPages(c.roman ? "roman.pdf" : "plain.pdf", c.roman);
    if (path.empty()) GTEST_SKIP() << "pikepdf is not installed for /usr/bin/python3";
    PageWindowFixture f;
    ASSERT_TRUE(f.Open(path, 600, 500));
    f.ShowFirstPage();
    f.Window().SetDisplayMode(0);
    f.Window().SetPageAndScroll(0, 1);
    f.Settle();
    CReader_CompactDocView* engine = f.Engine();
    int track = 0;
    while (engine->GetPageAtOffset(track) < 2 && track < engine->GetContentHeight()) track += 20;
    ASSERT_EQ(engine->GetPageAtOffset(track), 2);

    Drag(f, SB_THUMBTRACK, track);
    CReader_PagePreviewWnd* preview = f.Window().GetScrollPageTip();
    ASSERT_NE(preview, nullptr);
    f.Settle();
    EXPECT_EQ(f.Document()->IsLevelBusy(kReaderPreviewWorkLevel), 0) << "free once rendered";

    HWND window = preview->m_hWnd;
    EXPECT_EQ(::GetParent(window), f.Hwnd());
    EXPECT_EQ(::GetDlgCtrlID(window), static_cast<int>(kReaderPagePreviewId));
    char16_t title[32] = {};
    ::GetWindowTextW(window, title, 32);
    EXPECT_EQ(std::u16string(title), u"PageViewer");
    EXPECT_TRUE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    RECT client{};
    ::GetClientRect(f.Hwnd(), &client);
    const int middle = (client.top + client.bottom) / 2;
    RECT placed{};
    ::GetWindowRect(window, &placed);
    ::MapWindowPoints(nullptr, f.Hwnd(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, client.right - 153);
    EXPECT_EQ(placed.top, middle - 107 - 5);
    EXPECT_EQ(placed.right, client.right - 10);
    EXPECT_EQ(placed.bottom, middle + 108 - 5);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(preview->GetPage(), 2);
    EXPECT_EQ(std::u16string(preview->GetPageText()), c.text);
    // The bands above and below the page.
    RECT inside{};
    ::GetClientRect(window, &inside);
    EXPECT_EQ(f.Ui().Pixel(window, POINT{inside.right / 2, 12}), kReaderPreviewBand);
    EXPECT_EQ(f.Ui().Pixel(window, POINT{inside.right / 2, inside.bottom - 3}), kReaderPreviewBand);

    // Rendering holds the document's level 3, and waits while a lower
    // level (the page window's) is busy.
    preview->StartRendering();
    EXPECT_EQ(f.Document()->IsLevelBusy(kReaderPreviewWorkLevel), 1);
    f.Document()->SetLevelBusy(kReaderPreviewWorkLevel - 1, 1);
    EXPECT_EQ(f.Document()->IsLevelClear(kReaderPreviewWorkLevel), 0);
    f.Document()->SetLevelBusy(kReaderPreviewWorkLevel - 1, 0);
    EXPECT_EQ(f.Document()->IsLevelClear(kReaderPreviewWorkLevel), 1);
    preview->StopRendering();
    EXPECT_EQ(f.Document()->IsLevelBusy(kReaderPreviewWorkLevel), 0);

    Drag(f, SB_THUMBPOSITION, track);
    EXPECT_FALSE(preview->IsShown());
    EXPECT_EQ(preview->GetPage(), -1);
  }
}

}  // namespace
}  // namespace page_preview_test
