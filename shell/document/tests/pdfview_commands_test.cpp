// The document view's commands over a started reader: the update rules as
// the frame's menu shows them after the framework's update pass (page and
// text mode, one and many pages, each layout, split frames, a document
// that forbids text extraction and a dynamic XFA stand-in), navigation in
// the facing layout, the zoom menu, the zoom slider both ways with its pane
// text, the text-mode edit and font commands, rulers across split panes,
// and reloading a file rewritten on disk.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/chrome/cribbonstatusbar.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/tools/creader_tool.h"
#include "dialogs/cmyframe.h"
#include "dialogs/cpdf_dlgdocproperties.h"
#include "dialogs/cpdf_dlggotopage.h"
#include "dialogs/cpdf_dlgzoomto.h"
#include "dialogs/creader_dlgpdffonts.h"
#include "dialogs/creader_dlgtextviewcolors.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/framework/fw_messages.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfsplitterwnd.h"
#include "shell/document/cpdfview.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "shell/view/cpdf_autoscroll.h"
#include "shell/view/cpdf_displaypageview.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/creader_textviewer.h"

namespace pdfview_commands_test {
namespace {

using pdfview_test::MakePdf;
using pdfview_test::PDFViewFixture;

class PDFViewCommandsTest : public PDFViewFixture {
 protected:
  // The system image lists of the file dialogs live as long as the
  // process: made before any session counts image lists.
  static void SetUpTestSuite() {
    for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
      SHFILEINFOW info{};
      SHGetFileInfoW(u"/", 0, &info, sizeof info,
                     SHGFI_SYSICONINDEX | size | SHGFI_USEFILEATTRIBUTES);
    }
  }
  // The state of each command's item after the main frame's update pass
  // over a menu of those commands: the menu loop's WM_INITMENUPOPUP runs
  // the framework's routing to the active view, and the session records
  // the menu as shown.
  struct ItemState {
    bool enabled = false;
    bool checked = false;
    std::u16string text;
  };
  std::map<UINT, ItemState> MenuState(const std::vector<UINT>& ids) {
    HMENU popup = CreatePopupMenu();
    for (UINT id : ids) AppendMenuW(popup, MF_STRING, id, reinterpret_cast<LPCWSTR>(u"item"));
    const size_t before = ui_->Menus().size();
    ui_->AnswerMenuCancel();
    TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, Main()->m_hWnd, nullptr);
    ui_->RunUntilIdle();
    std::map<UINT, ItemState> out;
    const auto menus = ui_->Menus();
    EXPECT_GT(menus.size(), before);
    if (menus.size() > before)
      for (const plat::MenuTreeItem& item : menus.back())
        out[item.item.id] = {(item.item.state & MFS_GRAYED) == 0,
                             (item.item.state & MFS_CHECKED) != 0, item.item.text};
    DestroyMenu(popup);
    return out;
  }
  CPDFView* OpenPages(int count, const std::string& name = "doc.pdf") {
    CPDFView* view = Open(Write(name, MakePdf(count)));
    EXPECT_NE(view, nullptr);
    if (view) {
      EXPECT_EQ(Reader_GetActiveView(), view);
    }
    return view;
  }
  KitRibbonElement* ZoomPane() { return Main()->GetStatusBarWindow().FindElement(kStatusZoomPane); }
  KitRibbonSlider* Slider() {
    return FwDynamicDowncast<KitRibbonSlider>(
        Main()->GetStatusBarWindow().FindElement(kStatusZoomSlider));
  }
  void Command(CPDFView* view, UINT id) {
    SendMessageW(view->m_hWnd, WM_COMMAND, id, 0);
    ui_->Settle();
  }
};

// One expectation: -1 leaves that part unchecked.
struct Expect {
  UINT id;
  int enabled;
  int checked;
};

struct RuleCase {
  const char* name;
  int pages;
  std::function<void(CPDFView*)> setup;
  std::vector<Expect> expect;
};

TEST_F(PDFViewCommandsTest, UpdateRulesAsTheFramesMenuShowsThem) {
  auto layout = [](int32_t mode) {
    return [mode](CPDFView* view) { view->GetPageWindow()->SetDisplayMode(mode); };
  };
  const std::vector<RuleCase> cases = {
      {"first page of five, single page",
       5,
       layout(0),
       {{2213, 0, -1}, {2214, 0, -1},  {2215, 1, -1},  {2216, 1, -1},  {2217, 1, -1},
        {2261, 1, 1},  {2262, 1, 0},   {2267, 1, 0},   {2268, 1, 0},   {2270, 1, 0},
        {2356, 1, 0},  {2357, 1, 0},   {2229, 1, 0},   {2296, 0, -1},  {2292, 0, -1},
        {2293, 0, -1}, {2297, 0, -1},  {2298, 0, -1},  {63577, 1, -1}, {63578, 1, -1},
        {2266, 1, -1}, {2269, 1, -1},  {2264, 0, -1},  {2289, 0, -1},  {57607, 1, -1},
        {2231, 1, -1}, {33235, 1, -1}, {57603, 0, -1}, {2225, 1, -1},  {33239, 1, -1},
        {2360, 1, 0},  {33265, 1, 0},  {2219, 1, -1},  {57602, 1, -1}, {2361, -1, 0},
        {2300, 0, -1}, {2301, 0, -1},  {2223, 1, -1},  {2224, 1, -1},  {57665, 1, -1}}},
      {"last page of five",
       5,
       [](CPDFView* view) { view->GoToPage(4); },
       {{2213, 1, -1}, {2214, 1, -1}, {2215, 0, -1}, {2216, 0, -1}, {2300, 1, -1}}},
      {"one page",
       1,
       nullptr,
       {{2213, 0, -1},
        {2214, 0, -1},
        {2215, 0, -1},
        {2216, 0, -1},
        {2261, 1, 1},
        {2262, 0, 0},
        {2267, 0, 0},
        {2268, 0, 0},
        {2270, 0, 0}}},
      {"continuous", 5, layout(1), {{2261, 1, 0}, {2262, 1, 1}, {33239, 1, -1}}},
      {"facing", 5, layout(2), {{2267, 1, 1}, {2262, 1, 0}, {33239, 0, 0}}},
      {"continuous facing", 5, layout(3), {{2268, 1, 1}, {33239, 0, 0}}},
      {"fit width",
       5,
       [](CPDFView* view) { view->SetZoom(4, 1.0); },
       {{2228, 1, 1}, {2227, 1, 0}, {2226, 1, 0}}},
      {"fit visible", 5, [](CPDFView* view) { view->SetZoom(7, 1.0); }, {{33239, 1, 1}}},
      {"largest and smallest zoom",
       5,
       [](CPDFView* view) { view->SetZoom(1, 64.0); },
       {{2223, 0, -1}, {2224, 1, -1}}},
      {"smallest zoom",
       5,
       [](CPDFView* view) { view->SetZoom(1, 0.0833); },
       {{2223, 1, -1}, {2224, 0, -1}}},
      {"text mode",
       5,
       [](CPDFView* view) { view->ToggleTextViewer(); },
       {{2261, 1, 1},   {2262, 0, 0},   {2267, 0, 0},  {2268, 0, 0},  {2270, 0, 0},  {2356, 0, 0},
        {2357, 0, 0},   {2296, 1, -1},  {2292, 1, 0},  {2293, 1, 0},  {2297, 1, -1}, {2298, 1, -1},
        {2226, 0, 0},   {2227, 0, 0},   {2228, 0, 0},  {33239, 0, 0}, {2229, 1, 1},  {63577, 0, -1},
        {63578, 0, -1}, {2266, 0, -1},  {2269, 0, -1}, {2220, 0, 0},  {2222, 0, 0},  {57603, 0, -1},
        {57642, 1, -1}, {33242, 1, -1}, {2215, 1, -1}, {2300, 0, -1}}},
      {"rulers and guides shown",
       5,
       [](CPDFView* view) {
         view->GetDisplayPageView()->ShowRulers(1);
         view->GetDisplayPageView()->SetGuides(1);
       },
       {{2356, 1, 1}, {2357, 1, 1}}},
      {"hand tool",
       5,
       [](CPDFView*) { Reader_SetCurrentTool(Reader_GetApp()->GetHandTool(), 1); },
       {{2220, 1, 1}, {2222, 1, 0}}},
      {"marquee zoom tool",
       5,
       [](CPDFView*) { Reader_SetCurrentTool(Reader_GetApp()->GetMarqueeZoomTool(), 1); },
       {{2220, 1, 0}, {2222, 1, 1}}},
      {"reversed and cover page",
       5,
       [](CPDFView* view) {
         view->GetPageWindow()->SetReverseView(1);
         view->GetPageWindow()->GetEngine()->SetCoverPage(true);
       },
       {{2270, 1, 1}, {2361, -1, 1}}},
      {"four-pane split",
       5,
       [](CPDFView* view) { view->GetChildFrame()->SetFourPaneSplit(1); },
       {{2227, 0, 0}, {2228, 0, 0}, {33239, 0, 0}, {2262, 0, -1}, {2360, 0, -1}, {2226, 1, -1}}},
      {"dynamic XFA stand-in",
       5,
       [](CPDFView* view) { view->GetPDFDoc()->GetPDFDoc().SetXFAKind(1); },
       {{2229, 0, 0}}},
      {"modified document",
       5,
       [](CPDFView* view) { view->GetAppDocument()->SetChangeMark(); },
       {{57603, 1, -1}}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    CPDFView* view = OpenPages(c.pages);
    ASSERT_NE(view, nullptr);
    if (c.setup) c.setup(view);
    ui_->Settle();
    std::vector<UINT> ids;
    for (const Expect& e : c.expect) ids.push_back(e.id);
    auto states = MenuState(ids);
    for (const Expect& e : c.expect) {
      SCOPED_TRACE(e.id);
      ASSERT_TRUE(states.count(e.id));
      if (e.enabled >= 0) {
        EXPECT_EQ(states[e.id].enabled, e.enabled == 1);
      }
      if (e.checked >= 0) {
        EXPECT_EQ(states[e.id].checked, e.checked == 1);
      }
    }
    TearDown();
    SetUp();
  }
}

// A tab without a document (a plug-in's) leaves the document commands
// disabled by its update pass; once a document is active again, the
// status bar's layout and navigation buttons must take their state from the
// document's handlers, not keep what that pass left them.
TEST_F(PDFViewCommandsTest, StatusBarButtonsTakeTheDocumentsStateWhateverTheLastPassLeft) {
  const UINT ids[] = {2261, 2262, 2267, 2268, 2213, 2214, 2215, 2216, 2300, 2301};
  for (int pages : {1, 5}) {
    SCOPED_TRACE(pages);
    Start();
    CPDFView* view = OpenPages(pages);
    ASSERT_NE(view, nullptr);
    ui_->Settle();
    CRibbonStatusBar& bar = Main()->GetStatusBarWindow();
    auto pass = [&] {
      ::SendMessageW(Main()->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      Main()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    };
    auto menu = MenuState(std::vector<UINT>(std::begin(ids), std::end(ids)));
    for (const bool left_disabled : {true, false}) {
      SCOPED_TRACE(left_disabled ? "left disabled and checked" : "left enabled and unchecked");
      for (UINT id : ids) {
        KitRibbonElement* element = bar.FindElement(id);
        ASSERT_NE(element, nullptr) << id;
        element->SetDisabled(left_disabled);
        element->SetChecked(left_disabled);
      }
      pass();
      for (UINT id : ids) {
        SCOPED_TRACE(id);
        const KitRibbonElement* element = bar.FindElement(id);
        EXPECT_EQ(!element->IsDisabled(), menu[id].enabled);
        // The layout buttons show the layout as the menu's items do.
        if (id == 2261 || id == 2262 || id == 2267 || id == 2268) {
          EXPECT_EQ(element->IsChecked() != 0, menu[id].checked);
        }
      }
    }
    TearDown();
    SetUp();
  }
}

// The frame's View menu is one menu kept for the program's life: its items
// keep the state the last update gave them. A pass that greyed them (a
// plug-in tab's, where nothing handles the document commands; text mode;
// a four-pane split) must not leave them grey once the document's handlers
// answer again: each item takes the state a fresh menu gets.
TEST_F(PDFViewCommandsTest, AKeptMenuTakesTheDocumentsStateWhateverTheLastUpdateLeft) {
  const std::vector<UINT> ids = {2213,  2217,  2300,  2223, 2225, 2226,  2227,  2228,  33239, 63577,
                                 2261,  2262,  2267,  2361, 2266, 2270,  2220,  2222,  2229,  2219,
                                 33265, 2360,  2356,  2357, 2368, 2370,  57602, 57603, 57607, 2231,
                                 33235, 57634, 57642, 2296, 2292, 45401, 45051, 57665};
  const struct {
    const char* name;
    std::function<void(CPDFView*)> setup;
  } kCases[] = {
      {"page mode", nullptr},
      {"text mode", [](CPDFView* view) { view->ToggleTextViewer(); }},
      {"four-pane split", [](CPDFView* view) { view->GetChildFrame()->SetFourPaneSplit(1); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Start();
    CPDFView* view = OpenPages(5);
    ASSERT_NE(view, nullptr);
    if (c.setup) c.setup(view);
    ui_->Settle();
    auto fresh = MenuState(ids);
    HMENU kept = CreatePopupMenu();
    for (UINT id : ids)
      AppendMenuW(kept, MF_STRING | MF_GRAYED, id, reinterpret_cast<LPCWSTR>(u"item"));
    // As the menu bar opens the frame's menu.
    ::SendMessageW(Main()->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(kept), 0);
    for (int i = 0; i < GetMenuItemCount(kept); ++i) {
      const UINT id = GetMenuItemID(kept, i);
      SCOPED_TRACE(id);
      ASSERT_TRUE(fresh.count(id));
      EXPECT_EQ((GetMenuState(kept, i, MF_BYPOSITION) & MF_GRAYED) == 0, fresh[id].enabled);
    }
    DestroyMenu(kept);
    TearDown();
    SetUp();
  }
}

TEST_F(PDFViewCommandsTest, TextExtractionForbiddenDisablesTheTextViewer) {
  const std::string plain = Write("plain.pdf", MakePdf(3));
  const std::string locked = (dir_ / "locked.pdf").string();
  const std::string command =
      "qpdf --encrypt '' owner 256 --extract=n -- '" + plain + "' '" + locked + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "qpdf is not available";
  Start();
  ASSERT_NE(Open(locked), nullptr);
  auto states = MenuState({2229, 2215});
  EXPECT_FALSE(states[2229].enabled);
  EXPECT_TRUE(states[2215].enabled);
}

TEST_F(PDFViewCommandsTest, NavigationPanelItemNamesTheNextStep) {
  Start();
  CPDFView* view = OpenPages(3);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(MenuState({2368})[2368].text, u"H&ide Navigation Panels");
  Command(view, 2368);
  EXPECT_EQ(view->ArePanelsShown(), 0);
  EXPECT_EQ(MenuState({2368})[2368].text, u"S&how Navigation Panels");
  Command(view, 2368);
  EXPECT_EQ(view->ArePanelsShown(), 1);
}

TEST_F(PDFViewCommandsTest, NavigationCommandsWalkThePagesAndSkipTheVisiblePairPage) {
  Start();
  CPDFView* view = OpenPages(5);
  ASSERT_NE(view, nullptr);
  Command(view, 2216);
  EXPECT_EQ(view->GetCurrentPageIndex(), 4);
  Command(view, 2213);
  EXPECT_EQ(view->GetCurrentPageIndex(), 0);
  Command(view, 2215);
  EXPECT_EQ(view->GetCurrentPageIndex(), 1);
  Command(view, 2214);
  EXPECT_EQ(view->GetCurrentPageIndex(), 0);
  // The first page at its top: Previous Page has nowhere to go.
  Command(view, 2214);
  EXPECT_EQ(view->GetCurrentPageIndex(), 0);

  // Facing: pairs (0 1) (2 3) (4).
  view->GetPageWindow()->SetDisplayMode(2);
  view->GoToPage(0);
  ui_->Settle();
  Command(view, 2215);
  EXPECT_EQ(view->GetCurrentPageIndex(), 2);
  Command(view, 2215);
  EXPECT_EQ(view->GetCurrentPageIndex(), 4);
  view->GoToPage(3);
  ui_->Settle();
  Command(view, 2214);
  EXPECT_EQ(view->GetCurrentPageIndex(), 0);

  // Text mode steps one page at a time.
  view->ToggleTextViewer();
  view->GoToPage(1);
  Command(view, 2215);
  EXPECT_EQ(view->GetCurrentPageIndex(), 2);
  Command(view, 2214);
  EXPECT_EQ(view->GetCurrentPageIndex(), 1);
}

TEST_F(PDFViewCommandsTest, ZoomMenuSetsEachFactor) {
  Start();
  CPDFView* view = OpenPages(3);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(std::size(kZoomMenuEntries), 16u);
  for (const CPDFZoomMenuEntry& entry : kZoomMenuEntries) {
    SCOPED_TRACE(entry.id);
    Command(view, entry.id);
    EXPECT_EQ(view->GetPageWindow()->GetZoomMode(), 1);
    EXPECT_NEAR(view->GetPageWindow()->GetZoom(), entry.factor, 1e-6);
  }
}

TEST_F(PDFViewCommandsTest, PropertiesCommandOpensTheDialogOnTheAskedPage) {
  Start();
  CPDFView* view = OpenPages(2);
  ASSERT_NE(view, nullptr);
  // The text of the dialog's selected tab.
  const auto answer = [this](std::u16string* selected) {
    ui_->OnModal(plat::test::FromTemplate(CPDF_DlgDocProperties::kTemplateId),
                 [selected](plat::test::UiSession& s, HWND dialog) {
                   HWND tabs = ::GetDlgItem(dialog, CPDF_DlgDocProperties::kTabControl);
                   const WPARAM index =
                       static_cast<WPARAM>(::SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
                   char16_t buffer[64] = {};
                   TCITEMW item{};
                   item.mask = TCIF_TEXT;
                   item.pszText = buffer;
                   item.cchTextMax = 64;
                   ::SendMessageW(tabs, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
                   *selected = buffer;
                   plat::test::PressButton(IDCANCEL)(s, dialog);
                 });
  };
  std::u16string selected;
  answer(&selected);
  Command(view, 2212);
  EXPECT_EQ(selected, u"Description");
  CReader_UIManager* manager = Reader_GetApp()->GetUIManager();
  ASSERT_NE(manager, nullptr);
  selected.clear();
  answer(&selected);
  manager->ShowDocumentProperties(u"Fonts");
  EXPECT_EQ(selected, u"Fonts");
  EXPECT_TRUE(Reader_GetDocumentPropertiesPage().IsEmpty());
}

TEST_F(PDFViewCommandsTest, GoToPageAndZoomToDialogsDriveTheView) {
  Start();
  CPDFView* view = OpenPages(5);
  ASSERT_NE(view, nullptr);
  ui_->OnModal(plat::test::FromTemplate(CPDF_DlgGotoPage::kTemplateId),
               [](plat::test::UiSession& s, HWND dialog) {
                 plat::test::SetItemText(CPDF_DlgGotoPage::kPageEdit, u"4")(s, dialog);
                 plat::test::PressButton(IDOK)(s, dialog);
               });
  Command(view, 2217);
  EXPECT_EQ(view->GetCurrentPageIndex(), 3);

  ui_->OnModal(plat::test::FromTemplate(CPDF_DlgZoomTo::kTemplateId),
               [](plat::test::UiSession& s, HWND dialog) {
                 plat::test::SetItemText(CPDF_DlgZoomTo::kCombo, u"250%")(s, dialog);
                 plat::test::PressButton(IDOK)(s, dialog);
               });
  Command(view, 2225);
  EXPECT_EQ(view->GetPageWindow()->GetZoomMode(), 1);
  EXPECT_NEAR(view->GetPageWindow()->GetZoom(), 2.5, 1e-6);

  // Fit Visible from the dialog shows the current page again.
  ui_->OnModal(plat::test::FromTemplate(CPDF_DlgZoomTo::kTemplateId),
               [](plat::test::UiSession& s, HWND dialog) {
                 plat::test::SetItemText(CPDF_DlgZoomTo::kCombo, u"Fit Visible")(s, dialog);
                 plat::test::PressButton(IDOK)(s, dialog);
               });
  Command(view, 2225);
  EXPECT_EQ(view->GetPageWindow()->GetZoomMode(), 7);
  EXPECT_EQ(view->GetCurrentPageIndex(), 3);
}

TEST_F(PDFViewCommandsTest, FitCommandsBecomeTheDefaultZoomButFitVisibleDoesNot) {
  Start();
  CPDFView* view = OpenPages(3);
  ASSERT_NE(view, nullptr);
  const int32_t saved = Reader_GetPreferences().nZoomToMode;
  for (auto [id, kind] : {std::pair{2226u, 2}, {2228u, 4}, {2227u, 3}}) {
    Command(view, id);
    EXPECT_EQ(view->GetPageWindow()->GetZoomMode(), kind);
    EXPECT_EQ(Reader_GetPreferences().nZoomToMode, kind);
  }
  Command(view, 33239);
  EXPECT_EQ(view->GetPageWindow()->GetZoomMode(), 7);
  EXPECT_EQ(Reader_GetPreferences().nZoomToMode, 3);
  Reader_GetPreferences().nZoomToMode = saved;
}

// The formulas in a second language, run at test time: positions to
// percentages and back, for every position 1 ... 200.
std::map<int, std::pair<double, double>> PythonSliderTable() {
  const char* script =
      "def pct(p):\n"
      "    if p == 1: return 8.33\n"
      "    if p <= 100: return p * 0.92 + 8\n"
      "    if p <= 130: return p * 3.4 - 240\n"
      "    if p <= 150: return p * 30 - 3700\n"
      "    if p <= 170: return p * 40 - 5200\n"
      "    if p <= 200: return p * 160 - 25600\n"
      "    return 0\n"
      "def pos(d):\n"
      "    if abs(d - 8.33) < 1e-9: return 1\n"
      "    if d <= 100: v = (d - 8) * 100 / 92\n"
      "    elif d <= 200: v = (d + 240) / 3.4\n"
      "    elif d <= 800: v = (d + 3700) / 30\n"
      "    elif d <= 1600: v = (d + 5200) / 40\n"
      "    elif d <= 6400: v = (d + 25600) / 160\n"
      "    else: return 0\n"
      "    return v\n"
      "for p in range(1, 201):\n"
      "    print(p, repr(pct(p)), repr(pos(pct(p) * 0.01 * 100)))\n";
  std::map<int, std::pair<double, double>> table;
  const std::string path = "/tmp/pdfview_slider_" + std::to_string(::getpid()) + ".py";
  std::ofstream(path) << script;
  FILE* pipe = ::popen(("python3 " + path + " 2>/dev/null").c_str(), "r");
  if (!pipe) return table;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    int p = 0;
    double percent = 0, position = 0;
    if (std::sscanf(line, "%d %lf %lf", &p, &percent, &position) == 3)
      table[p] = {percent, position};
  }
  ::pclose(pipe);
  std::remove(path.c_str());
  return table;
}

TEST_F(PDFViewCommandsTest, SliderMappingBothWaysAgreesWithAnIndependentTranscription) {
  const auto table = PythonSliderTable();
  if (table.size() != 200) GTEST_SKIP() << "python3 is not available";
  for (const auto& [position, expected] : table) {
    SCOPED_TRACE(position);
    EXPECT_NEAR(Reader_SliderPosToPercent(position), expected.first, 1e-9);
    const int back = Reader_ZoomToSliderPos(expected.first * 0.01);
    // The position is the whole part of the reverse formula; where that
    // lands within a hair of a whole number, float rounding may take
    // either side.
    const double exact = expected.second;
    const int whole = std::max(1, std::min(200, static_cast<int>(exact)));
    if (std::fabs(exact - std::round(exact)) > 1e-6) {
      EXPECT_EQ(back, whole);
    } else {
      EXPECT_NEAR(back, std::max(1, std::min(200, static_cast<int>(std::round(exact)))), 1);
    }
  }
  EXPECT_EQ(Reader_SliderPosToPercent(201), 0);
  EXPECT_NEAR(Reader_SliderPosToPercent(100), 100, 1e-9);
  EXPECT_NEAR(Reader_SliderPosToPercent(150), 800, 1e-9);
  EXPECT_NEAR(Reader_SliderPosToPercent(200), 6400, 1e-9);
}

TEST_F(PDFViewCommandsTest, SliderCommandZoomsAndWritesThePaneText) {
  Start();
  CPDFView* view = OpenPages(3);
  ASSERT_NE(view, nullptr);
  KitRibbonSlider* slider = Slider();
  ASSERT_TRUE(slider && ZoomPane());
  const struct {
    int position;
    double factor;
    const char16_t* text;
  } cases[] = {{100, 1.0, u"100%"},
               {150, 8.0, u"800%"},
               {50, 0.54, u"54.00%"},
               {1, 0.0833, u"8.33%"},
               {200, 64.0, u"6400%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    slider->SetPos(c.position, FALSE);
    SendMessageW(view->m_hWnd, WM_COMMAND, kStatusZoomSlider, 0);
    EXPECT_NEAR(view->GetPageWindow()->GetZoom(), c.factor, 1e-6);
    EXPECT_EQ(ZoomPane()->GetText(), c.text);
    ui_->Settle();
  }
}

// Makes a German translation the interface language until it goes.
class GermanInterface {
 public:
  GermanInterface() {
    dir_ =
        std::filesystem::temp_directory_path() / ("pdfviewcmd_lang_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "lang");
    Reader_SetProgramFolder(CKL_WideString::FromUTF8((dir_.string() + "/").c_str()));
    constexpr int kGerman = 49016;
    const CKL_WideString name = Reader_GetLanguageFileName(kGerman);
    std::ofstream(dir_ / "lang" / static_cast<const char*>(name.UTF8Encode()))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n"
           "  </Strings>\n</Language>\n";
    std::ofstream(dir_ / "LocalConfig.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n  <LangId value=\"" << kGerman
        << "\"/>\n  <KeyLang value=\"k\"/>\n</Config>\n";
    Reader_InitLanguage();
  }
  ~GermanInterface() {
    Reader_SelectLanguage(kReaderBuiltinLanguage);
    Reader_SetProgramFolder({});
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
};

TEST_F(PDFViewCommandsTest, PaneTextFollowsTheFactorAndTheInterfaceLanguage) {
  EXPECT_EQ(Reader_FormatZoomPercent(0.5), u"50.00%");
  EXPECT_EQ(Reader_FormatZoomPercent(2.0), u"200%");
  // A factor that is not whole shows two decimals, 1.5 as well.
  EXPECT_EQ(Reader_FormatZoomPercent(1.5), u"150.00%");
  EXPECT_EQ(Reader_FormatZoomPercent(1.505), u"150.50%");
  Start();
  CPDFView* view = OpenPages(3);
  ASSERT_NE(view, nullptr);
  GermanInterface german;
  CKL_WideString text(u"150.50%");
  Reader_GetApp()->LocalizeDecimalSeparator(text, 0);
  EXPECT_EQ(text, CKL_WideString(u"150,50%"));
  Slider()->SetPos(50, FALSE);
  SendMessageW(view->m_hWnd, WM_COMMAND, kStatusZoomSlider, 0);
  EXPECT_EQ(ZoomPane()->GetText(), u"54,00%");
}

TEST_F(PDFViewCommandsTest, TextModeEditCommandsSelectAndCopyThePageText) {
  Start();
  CPDFView* view = OpenPages(3);
  ASSERT_NE(view, nullptr);
  Command(view, 2229);
  ASSERT_EQ(CPDFView::GetViewMode(), 1);
  HWND edit = view->GetTextEditCtrl();
  ASSERT_NE(edit, nullptr);
  Command(view, 57642);
  DWORD start = 1, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(edit)));
  EXPECT_TRUE(MenuState({57634})[57634].enabled);
  Command(view, 57634);
  bool copied = false;
  for (const auto& entry : ui_->Clipboard())
    if (entry.format == CF_UNICODETEXT) {
      const std::u16string text(reinterpret_cast<const char16_t*>(entry.data.data()),
                                entry.data.size() / 2);
      copied = text.find(u"Page 1") != std::u16string::npos;
    }
  EXPECT_TRUE(copied);
  Command(view, 33242);
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, end);
  EXPECT_FALSE(MenuState({57634})[57634].enabled);
  Command(view, 2229);
  EXPECT_EQ(CPDFView::GetViewMode(), 0);
}

TEST_F(PDFViewCommandsTest, TextModeFindRunsThroughTheViewAndFindNextRepeatsIt) {
  Start();
  CPDFView* view = OpenPages(2);
  ASSERT_NE(view, nullptr);
  Command(view, 57636);  // page mode: no find dialog
  EXPECT_EQ(view->GetFindDialog(), nullptr);
  Command(view, 2229);
  Command(view, 57636);
  FwFindReplaceDialog* dialog = view->GetFindDialog();
  ASSERT_NE(dialog, nullptr);
  constexpr int kFindWhat = 1152;  // the find dialog's text box
  SetDlgItemTextW(dialog->m_hWnd, kFindWhat, reinterpret_cast<LPCWSTR>(u"Page"));
  SendMessageW(dialog->m_hWnd, WM_COMMAND, IDOK, 0);
  ui_->Settle();
  HWND edit = view->GetTextEditCtrl();
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(end - start, 4u);
  // Closing the dialog drops it; Find Next searches with the same text.
  SendMessageW(dialog->m_hWnd, WM_COMMAND, IDCANCEL, 0);
  ui_->Settle();
  EXPECT_EQ(view->GetFindDialog(), nullptr);
  SendMessageW(edit, EM_SETSEL, 0, 0);
  Command(view, 2260);
  EXPECT_EQ(view->GetFindDialog(), nullptr);
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(end - start, 4u);
}

TEST_F(PDFViewCommandsTest, BoldAndItalicToggleTheTextFont) {
  Start();
  CPDFView* view = OpenPages(2);
  ASSERT_NE(view, nullptr);
  Command(view, 2229);
  CReader_TextViewer* text = view->GetTextViewWnd();
  LOGFONTW font = text->GetFont();
  font.lfWeight = 600;
  text->SetFont(font);
  Command(view, 2292);
  EXPECT_EQ(text->GetFont().lfWeight, 700);
  EXPECT_TRUE(MenuState({2292})[2292].checked);
  Command(view, 2292);
  EXPECT_EQ(text->GetFont().lfWeight, 400);
  const BYTE italic = text->GetFont().lfItalic;
  Command(view, 2293);
  EXPECT_NE(text->GetFont().lfItalic, italic);
  EXPECT_EQ(MenuState({2293})[2293].checked, text->GetFont().lfItalic != 0);
  // Page mode leaves the font alone.
  Command(view, 2229);
  Command(view, 2293);
  EXPECT_NE(text->GetFont().lfItalic, italic);
}

TEST_F(PDFViewCommandsTest, TextModeColourAndFontsCommandsOpenTheirDialogs) {
  Start();
  CPDFView* view = OpenPages(2);
  ASSERT_NE(view, nullptr);
  Command(view, 2229);
  CReader_TextViewer* text = view->GetTextViewWnd();
  ASSERT_NE(text, nullptr);
  const COLORREF text_colour = text->GetTextColor();
  const COLORREF background = text->GetBackgroundColor();
  ui_->OnModal(
      plat::test::FromTemplate(CReader_DlgTextViewColors::kTemplateId),
      plat::test::Steps({plat::test::SetItemText(1029, u"12"), plat::test::SetItemText(1031, u"34"),
                         plat::test::SetItemText(1033, u"56"), plat::test::PressButton(IDOK)}));
  Command(view, 2297);
  EXPECT_EQ(text->GetBackgroundColor(), RGB(12, 34, 56));
  EXPECT_EQ(text->GetTextColor(), text_colour);
  int rows = -1;
  ui_->OnModal(plat::test::FromTemplate(CReader_DlgPDFFonts::kTemplateId),
               [&rows](plat::test::UiSession& s, HWND dialog) {
                 rows = static_cast<int>(::SendDlgItemMessageW(dialog, CReader_DlgPDFFonts::kList,
                                                               LVM_GETITEMCOUNT, 0, 0));
                 plat::test::PressButton(IDOK)(s, dialog);
               });
  Command(view, 2298);
  EXPECT_GE(rows, 0);
  text->SetBackgroundColor(background);
}

TEST_F(PDFViewCommandsTest, PDFFontsOkExtractsThePagesOfTheCheckedFontAgain) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  const std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (program.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  // Pages 1 and 3 use the embedded font, page 2 Helvetica.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                      "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"};
  const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R ";
  objects.push_back(page + "/Resources << /Font << /F1 7 0 R >> >> >>");
  objects.push_back(page + "/Resources << /Font << /F1 9 0 R >> >> >>");
  objects.push_back(page + "/Resources << /Font << /F1 7 0 R >> >> >>");
  const std::string content = "BT /F1 24 Tf 72 700 Td (Some text) Tj ET";
  objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                    "\nendstream");
  objects.push_back(
      "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 126 "
      "/Encoding /WinAnsiEncoding /FontDescriptor 8 0 R >>");
  objects.push_back(
      "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [0 0 1000 1000] "
      "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 10 0 R >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  objects.push_back("<< /Length " + std::to_string(program.size()) + " >>\nstream\n" + program +
                    "\nendstream");
  Start();
  CPDFView* view = Open(Write("embedded.pdf", pdfview_test::WritePdfObjects(objects)));
  ASSERT_NE(view, nullptr);
  Command(view, 2229);
  CReader_TextViewer* text = view->GetTextViewWnd();
  ASSERT_NE(text, nullptr);
  for (int32_t page : {2, 1, 0}) {
    text->GoToPage(page);
    ui_->Settle();
  }
  ASSERT_EQ(text->GetCurrentPage(), 0);
  ::SetWindowTextW(text->GetEditCtrl(), u"stale");
  ui_->OnModal({.caption = CMyFrame::kTitle}, [](plat::test::UiSession& s, HWND frame) {
    HWND ok = ::FindWindowExW(frame, nullptr, u"Button", u"OK");
    RECT r = {};
    ::GetClientRect(ok, &r);
    s.Click(ok, {r.right / 2, r.bottom / 2});
    s.RunUntilIdle();
  });
  ui_->OnModal(plat::test::FromTemplate(CReader_DlgPDFFonts::kTemplateId),
               [](plat::test::UiSession& s, HWND dialog) {
                 const HWND list = ::GetDlgItem(dialog, CReader_DlgPDFFonts::kList);
                 LVITEMW item = {};
                 item.stateMask = LVIS_STATEIMAGEMASK;
                 item.state = 2u << 12;
                 ::SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
                 s.RunUntilIdle();
                 plat::test::PressButton(IDOK)(s, dialog);
               });
  Command(view, 2298);
  // The third page waits to be extracted again; the second kept its text;
  // the current one was shown again at once.
  EXPECT_EQ(text->IsPageMeasured(2), 0);
  EXPECT_EQ(text->IsPageMeasured(1), 1);
  EXPECT_EQ(text->IsPageMeasured(0), 1);
  EXPECT_NE(text->GetText(), u"stale");
}

TEST_F(PDFViewCommandsTest, RulersToggleInEveryPaneOfASplitFrame) {
  Start();
  CPDFView* view = OpenPages(3);
  ASSERT_NE(view, nullptr);
  CPDFChildFrame* frame = view->GetChildFrame();
  ASSERT_NE(frame, nullptr);
  frame->SetFourPaneSplit(1);
  ui_->Settle();
  std::vector<CPDFView*> panes;
  frame->GetSplitter().ForEachPane([&](int, int, CPDFView* pane) { panes.push_back(pane); });
  ASSERT_EQ(panes.size(), 4u);
  Command(view, 2356);
  for (CPDFView* pane : panes) EXPECT_EQ(pane->GetDisplayPageView()->AreRulersShown(), 1);
  Command(view, 2356);
  for (CPDFView* pane : panes) EXPECT_EQ(pane->GetDisplayPageView()->AreRulersShown(), 0);
  frame->SetFourPaneSplit(0);
  ui_->Settle();

  // The plain split: two panes, the other one follows as well.
  SendMessageW(frame->m_hWnd, WM_COMMAND, kCmdSplit, 0);
  ui_->Settle();
  panes.clear();
  frame->GetSplitter().ForEachPane([&](int, int, CPDFView* pane) { panes.push_back(pane); });
  ASSERT_EQ(panes.size(), 2u);
  Command(panes[0], 2356);
  EXPECT_EQ(panes[0]->GetDisplayPageView()->AreRulersShown(), 1);
  EXPECT_EQ(panes[1]->GetDisplayPageView()->AreRulersShown(), 1);
  auto states = MenuState({2356, 2227});
  EXPECT_TRUE(states[2356].checked);
  EXPECT_TRUE(states[2227].enabled);  // only the four-pane split disables the fit commands
}

TEST_F(PDFViewCommandsTest, ToolsLayoutsRotationAndReverseView) {
  Start();
  CPDFView* view = OpenPages(4);
  ASSERT_NE(view, nullptr);
  CPDF_TVPreview* page_window = view->GetPageWindow();
  Command(view, 2222);
  EXPECT_TRUE(Reader_GetApp()->GetCurrentTool()->GetName() == "Marquee Zoom");
  Command(view, 2220);
  EXPECT_TRUE(Reader_GetApp()->GetCurrentTool()->GetName() == "Hand");
  for (auto [id, mode] : {std::pair{2262u, 1}, {2267u, 2}, {2268u, 3}, {2261u, 0}}) {
    Command(view, id);
    EXPECT_EQ(page_window->GetPageLayout(), mode);
  }
  const int32_t rotation = page_window->GetRotation();
  Command(view, 2266);
  EXPECT_EQ(page_window->GetRotation(), (rotation + 1) % 4);
  Command(view, 2269);
  EXPECT_EQ(page_window->GetRotation(), rotation);
  Command(view, 2270);
  EXPECT_EQ(page_window->IsReverseOrder(), 1);
  Command(view, 2361);
  EXPECT_TRUE(page_window->GetEngine()->GetCoverPage());
  // Commands the view consumes without effect.
  for (UINT id : {2298u, 63528u, 63541u, 63542u, 2264u, 2289u}) Command(view, id);
  EXPECT_EQ(Reader_GetActiveView(), view);
  // Save As a Copy asks for the copy's path; cancelled, nothing moves.
  plat::test::AnswerFileDialog(*ui_, {});
  Command(view, 2336);
  EXPECT_EQ(Reader_GetActiveView(), view);
}

// A layout command lays the pages out anew at once, at a fixed zoom too:
// the facing layouts put the second page beside the first, the others
// below it, and the current page stays the one in view.
TEST_F(PDFViewCommandsTest, ALayoutCommandShowsItsLayoutAtOnce) {
  Start();
  CPDFView* view = OpenPages(6);
  ASSERT_NE(view, nullptr);
  CPDF_TVPreview* page_window = view->GetPageWindow();
  view->SetZoom(1, 1.0);
  view->GoToPage(2);
  ui_->Settle();
  const struct {
    UINT id;
    bool side_by_side;
  } cases[] = {{2267, true}, {2262, false}, {2268, true}, {2261, false}, {2268, true}};
  for (const auto& c : cases) {
    Command(view, c.id);
    const KL_RECT third = page_window->GetPageRect(2);
    const KL_RECT fourth = page_window->GetPageRect(3);
    if (c.side_by_side) {
      EXPECT_EQ(fourth.top, third.top) << c.id;
      EXPECT_GT(fourth.left, third.left) << c.id;
    } else if (fourth.bottom > fourth.top) {
      EXPECT_GT(fourth.top, third.top) << c.id;
      EXPECT_EQ(fourth.left, third.left) << c.id;
    }
    EXPECT_EQ(view->GetCurrentPageIndex(), 2) << c.id;
  }
}

TEST_F(PDFViewCommandsTest, AutoScrollStartsWithTheHandAndStops) {
  Start();
  CPDFView* view = OpenPages(4);
  ASSERT_NE(view, nullptr);
  Command(view, 2222);
  Command(view, 2360);
  EXPECT_TRUE(view->IsAutoScrolling());
  EXPECT_TRUE(Reader_GetApp()->GetCurrentTool()->GetName() == "Hand");
  EXPECT_TRUE(MenuState({2360})[2360].checked);
  view->PauseAutoScroll();
  EXPECT_FALSE(view->IsAutoScrolling());
  view->ResumeAutoScroll();
  EXPECT_TRUE(view->IsAutoScrolling());
  // The minus key without Ctrl turns the running scroller round.
  const int32_t direction = view->GetPageWindow()->GetAutoScroller()->GetVerticalDirection();
  EXPECT_TRUE(view->TranslateViewKey(VK_OEM_MINUS));
  EXPECT_NE(view->GetPageWindow()->GetAutoScroller()->GetVerticalDirection(), direction);
  Command(view, 2360);
  EXPECT_FALSE(view->IsAutoScrolling());
  EXPECT_FALSE(view->TranslateViewKey(VK_OEM_MINUS));
}

TEST_F(PDFViewCommandsTest, PageWindowHooksReachTheViewsParts) {
  Start();
  CPDFView* view = OpenPages(5);
  ASSERT_NE(view, nullptr);
  CPDF_TVPreviewOwner* owner = view;
  // Keys the page window leaves: End is a frame command without modifiers.
  EXPECT_EQ(owner->TranslateViewKey(VK_END, 0), 1);
  ui_->Settle();
  EXPECT_EQ(view->GetCurrentPageIndex(), 4);
  EXPECT_EQ(owner->TranslateViewKey('Q', 0), 0);
  // Guides and rulers.
  EXPECT_EQ(owner->AreGuidesShown(), 0);
  owner->SetGuidesShown(1);
  EXPECT_EQ(view->GetDisplayPageView()->AreGuidesShown(), 1);
  EXPECT_EQ(owner->AreGuidesShown(), 1);
  EXPECT_EQ(owner->IsRulerDragging(), 0);
  Command(view, 2356);
  EXPECT_EQ(owner->AreRulersShown(), 1);
  owner->DrawCursorMarks(40, 40);
  owner->ResetCursorMarks();
  // The scroller pauses and resumes through the view.
  Command(view, 2360);
  owner->PauseAutoScroll();
  EXPECT_FALSE(view->IsAutoScrolling());
  owner->ResumeAutoScroll();
  EXPECT_TRUE(view->IsAutoScrolling());
  Command(view, 2360);
  // A right click on a page asks the main frame for the page menu; nothing
  // stays captured or open afterwards.
  HWND page = view->GetPageWindowHandle();
  ui_->AnswerMenuCancel();
  ui_->Click(page, POINT{60, 60}, VK_RBUTTON);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PDFViewCommandsTest, CloseCommandsCloseTheDocumentsFrames) {
  Start();
  CPDFView* first = OpenPages(2, "first.pdf");
  CPDFView* second = OpenPages(3, "second.pdf");
  ASSERT_TRUE(first && second);
  HWND first_frame = first->GetParentFrame()->m_hWnd;
  HWND second_frame = second->GetParentFrame()->m_hWnd;
  Command(second, 57602);
  EXPECT_FALSE(IsWindow(second_frame));
  EXPECT_TRUE(IsWindow(first_frame));
  Command(first, 2358);
  EXPECT_FALSE(IsWindow(first_frame));
}

TEST_F(PDFViewCommandsTest, ReloadAsksOnlyWhenTheFileIsNewer) {
  Start();
  const std::string path = Write("reload.pdf", MakePdf(2));
  CPDFView* view = Open(path);
  ASSERT_NE(view, nullptr);
  std::vector<std::u16string> questions;
  INT_PTR answer = IDNO;
  ui_->OnModal(
      {.class_name = u"#32770"},
      [&](plat::test::UiSession& s, HWND box) {
        questions.push_back(s.TreeText().find("modified outside") != std::string::npos ? u"asked"
                                                                                       : u"other");
        plat::test::EndWith(answer)(s, box);
      },
      false);
  Command(view, 33235);
  EXPECT_TRUE(questions.empty());

  // The file rewritten later: its time text is now newer than the one the
  // document recorded at opening.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << MakePdf(4);
  std::filesystem::last_write_time(path,
                                   std::filesystem::last_write_time(path) + std::chrono::hours(1));
  Command(view, 33235);
  EXPECT_EQ(questions, std::vector<std::u16string>{u"asked"});
  EXPECT_EQ(Reader_GetActiveView(), view);  // No keeps the document

  answer = IDYES;
  Command(view, 33235);
  ui_->Settle();
  CPDFView* reopened = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetPageCount(), 4);
  EXPECT_EQ(questions.size(), 2u);
}

}  // namespace
}  // namespace pdfview_commands_test
