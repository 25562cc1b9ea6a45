// The document's select-text tool on generated pages in the page views of
// the fake page window: selections between anchors and carets on one page
// and across pages, the mouse gestures, the arrow keys across pages,
// select all with its progress, the copy to the clipboard and the menu
// labels with their shortcuts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/creader_settingsstore.h"
#include "pdf/page/tests/font_test_util.h"
#include "platform/win/win_input.h"
#include "tools/text/tests/select_tool_test_util.h"

namespace select_text_tool_test {

using select_tool_test::Narrow;
using select_tool_test::Pages;

constexpr const char* kCrossPageText =
    "jumps.\r\nA second sentence on page 3 is here.\r\nThis line ends with a hyph-enated word and "
    "goes on.\r\nPage 4 says the quick brown fox jumps.\r\nA second sentence on page 4 is "
    "here.\r\nPage";

// The pages parse with the full page-data module and the system fonts.
class SelectTextTool : public font_test::FontSuite {};

TEST_F(SelectTextTool, SelectsBetweenAnchorAndCaretOnOnePage) {
  // Page 1's first line: "Page 1 says the ..."; "says" is characters 7-10.
  const struct {
    int32_t anchor;
    bool anchor_leading;
    int32_t caret;
    bool caret_leading;
    const char* text;
  } cases[] = {
      {7, true, 11, true, "says"}, {7, false, 11, true, "ays"},  {7, true, 10, false, "says"},
      {11, true, 7, true, "says"}, {10, false, 7, true, "says"}, {10, false, 7, false, "ays"},
      {7, true, 7, false, "s"},    {7, false, 7, true, "s"},     {7, true, 7, true, ""},
      {7, false, 7, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.anchor) + (c.anchor_leading ? "L " : "T ") +
                 std::to_string(c.caret) + (c.caret_leading ? "L" : "T"));
    Pages t;
    ASSERT_TRUE(t.ok());
    CReader_TextSelectTool* tool = t.tool();
    ASSERT_NE(tool, nullptr);
    tool->SelectBetween(t.Caret(0, c.anchor, c.anchor_leading), 0,
                        t.Caret(0, c.caret, c.caret_leading), 0);
    EXPECT_EQ(Narrow(tool->GetSelectedText()), c.text);
    EXPECT_EQ(tool->HasSelection(), *c.text != 0);
  }
}

TEST_F(SelectTextTool, SelectsAcrossPagesWithTheMiddlePagesWhole) {
  const struct {
    int32_t anchor_page, anchor;
    bool anchor_leading;
    int32_t caret_page, caret;
    bool caret_leading;
    std::string text;
  } cases[] = {
      {2, 32, true, 4, 4, true, kCrossPageText},
      // From the later page back: the earlier end is the caret's trailing
      // edge, the later one the anchor's leading edge.
      {4, 4, true, 2, 32, false, std::string(kCrossPageText).substr(1)},
  };
  for (const auto& c : cases) {
    Pages t;
    ASSERT_TRUE(t.ok());
    CReader_TextSelectTool* tool = t.tool();
    tool->SelectBetween(t.Caret(c.anchor_page, c.anchor, c.anchor_leading), c.anchor_page,
                        t.Caret(c.caret_page, c.caret, c.caret_leading), c.caret_page);
    EXPECT_EQ(Narrow(tool->GetSelectedText()), c.text);
    int32_t first = 0, last = 0;
    EXPECT_EQ(tool->GetSelectedPageRange(first, last), 3);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    // Each selected page is highlighted in its page view.
    for (int32_t page = 0; page < 5; ++page)
      EXPECT_EQ(t.window->Region(page)->highlights.empty(), page < 2) << page;
    // A selection on fewer pages clears the pages it left.
    tool->SelectBetween(t.Caret(2, 0, true), 2, t.Caret(2, 4, true), 2);
    EXPECT_EQ(Narrow(tool->GetSelectedText()), "Page");
    EXPECT_TRUE(t.window->Region(3)->highlights.empty());
    EXPECT_TRUE(t.window->Region(4)->highlights.empty());
  }
}

TEST_F(SelectTextTool, DragAcrossPagesSelectsAndMakesTextTheDocumentTool) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_TextSelectTool* tool = t.tool();
  const POINT start = t.At(2, 32, true);
  tool->OnLButtonDown(t.view(2), start.x, start.y, 0);
  EXPECT_EQ(tool->GetMode(), CReader_TextSelectTool::kSelectingText);
  const POINT middle = t.At(3, 10, true);
  tool->OnMouseMove(t.view(3), middle.x, middle.y);
  const POINT end = t.At(4, 4, true);
  tool->OnMouseMove(t.view(4), end.x, end.y);
  tool->OnLButtonUp(t.view(4), end.x, end.y);
  EXPECT_EQ(tool->GetMode(), CReader_TextSelectTool::kIdle);
  EXPECT_EQ(Narrow(tool->GetSelectedText()), kCrossPageText);
  CKL_ByteString name;
  EXPECT_EQ(std::string(static_cast<const char*>(t.document.GetSelectionName(name))), "Text");
  EXPECT_EQ(t.document.GetSelectionData(), static_cast<void*>(tool));

  // A click on the selection clears it, highlight and all.
  tool->OnLButtonDown(t.view(3), middle.x, middle.y, 0);
  EXPECT_EQ(tool->GetMode(), CReader_TextSelectTool::kPressedOnSelection);
  // The package's cursor over the selection.
  ASSERT_NE(tool->GetCursorHandle(CReader_TextSelectTool::kOverSelection), nullptr);
  EXPECT_EQ(GetCursor(), tool->GetCursorHandle(CReader_TextSelectTool::kOverSelection));
  tool->OnLButtonUp(t.view(3), middle.x, middle.y);
  EXPECT_FALSE(tool->HasSelection());
  EXPECT_EQ(Narrow(tool->GetSelectedText()), "");
  for (int32_t page = 0; page < 5; ++page)
    EXPECT_TRUE(t.window->Region(page)->highlights.empty()) << page;
}

TEST_F(SelectTextTool, ADragBackOverPagesGivesTheTextInPageOrder) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_TextSelectTool* tool = t.tool();
  // From before "P" of page 5 back to "j" of page 3, page by page.
  const POINT start = t.At(4, 4, true);
  tool->OnLButtonDown(t.view(4), start.x, start.y, 0);
  const POINT middle = t.At(3, 10, true);
  tool->OnMouseMove(t.view(3), middle.x, middle.y);
  const POINT end = t.At(2, 32, true);
  tool->OnMouseMove(t.view(2), end.x, end.y);
  tool->OnLButtonUp(t.view(2), end.x, end.y);
  // The pages were added out of page order.
  EXPECT_EQ(tool->GetSelectedPages(), (std::vector<int32_t>{3, 4, 2}));
  EXPECT_EQ(Narrow(tool->GetSelectedText()), kCrossPageText);
}

TEST_F(SelectTextTool, AMouseSelectionIsMirroredToThePagesOtherViews) {
  Pages t;
  ASSERT_TRUE(t.ok());
  // A second window shows page 1 too.
  view_test::FakePageWindow other(&t.document);
  CReader_PageView* second = other.Place(0, 0, 0, 2.0);
  t.document.GetPage(0)->AddPageView(second);
  CReader_TextSelectTool* tool = t.tool();
  const POINT from = t.At(0, 7, true);
  const POINT to = t.At(0, 10, false);
  tool->OnLButtonDown(t.view(0), from.x, from.y, 0);
  tool->OnMouseMove(t.view(0), to.x, to.y);
  // Nothing reaches the other view while the drag runs.
  EXPECT_TRUE(other.log.empty());
  tool->OnLButtonUp(t.view(0), to.x, to.y);
  EXPECT_EQ(Narrow(tool->GetSelectedText()), "says");
  // The selection's rectangle, at the other view's zoom, is repainted.
  CKL_RectArray rects;
  ASSERT_TRUE(tool->GetPageRects(0, rects));
  KL_RECT device{};
  second->PageRectToDevice(rects[0], &device);
  const std::string repaint = "invalidate " + std::to_string(device.left) + "," +
                              std::to_string(device.top) + "," + std::to_string(device.right) +
                              "," + std::to_string(device.bottom) + " erase";
  EXPECT_EQ(other.log, std::vector<std::string>{repaint});
  // Its own highlight stays in the view the user works in.
  EXPECT_TRUE(other.Region(0)->highlights.empty());
  EXPECT_FALSE(t.window->Region(0)->highlights.empty());
  t.document.GetPage(0)->RemovePageView(second);
}

TEST_F(SelectTextTool, DraggingBackOverTheAnchorSelectsItsCharacterOnlyAcrossIt) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_TextSelectTool* tool = t.tool();
  const POINT leading = t.At(0, 7, true);
  const POINT trailing = t.At(0, 7, false);
  tool->OnLButtonDown(t.view(0), leading.x, leading.y, 0);
  const POINT away = t.At(0, 12, true);
  tool->OnMouseMove(t.view(0), away.x, away.y);
  EXPECT_EQ(Narrow(tool->GetSelectedText()), "says ");
  tool->OnMouseMove(t.view(0), trailing.x, trailing.y);
  EXPECT_EQ(Narrow(tool->GetSelectedText()), "s");
  tool->OnMouseMove(t.view(0), leading.x, leading.y);
  EXPECT_FALSE(tool->HasSelection());
  tool->OnLButtonUp(t.view(0), leading.x, leading.y);
}

TEST_F(SelectTextTool, ADragDownAColumnTakesTheEdgesAlongTheColumn) {
  // Page 5's column of vertical writing; a character's upper half is its
  // leading half there, whichever side of the column's middle the pointer
  // is on.
  struct Case {
    int32_t from;
    bool from_upper;
    int32_t to;
    bool to_upper;
    float across;  // where across the column, 0 its left edge, 1 its right
    const char* want;
  };
  const Case cases[] = {
      {0, true, 3, false, 0.3f, "\u3042\u3044\u3046\u3048"},
      {0, true, 3, false, 0.7f, "\u3042\u3044\u3046\u3048"},
      {0, true, 3, true, 0.7f, "\u3042\u3044\u3046"},
      {0, false, 3, false, 0.3f, "\u3044\u3046\u3048"},
      {3, false, 1, true, 0.7f, "\u3044\u3046\u3048"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.from_upper ? "U " : "L ") + std::to_string(c.to) +
                 (c.to_upper ? "U " : "L ") + std::to_string(c.across));
    Pages t(false, {}, true);
    ASSERT_TRUE(t.ok());
    ASSERT_EQ(t.text(4)->CountChars(), 4);
    auto at = [&](int32_t index, bool upper) {
      const CKL_FloatRect box = t.CharBox(4, index);
      const float x = box.left + (box.right - box.left) * c.across;
      const float y = box.bottom + (box.top - box.bottom) * (upper ? 0.7f : 0.3f);
      int32_t device_x = 0, device_y = 0;
      t.view(4)->PageToDevice(x, y, &device_x, &device_y);
      return POINT{device_x, device_y};
    };
    CReader_TextSelectTool* tool = t.tool();
    const POINT from = at(c.from, c.from_upper);
    const POINT to = at(c.to, c.to_upper);
    tool->OnLButtonDown(t.view(4), from.x, from.y, 0);
    tool->OnMouseMove(t.view(4), to.x, to.y);
    tool->OnLButtonUp(t.view(4), to.x, to.y);
    EXPECT_EQ(Narrow(tool->GetSelectedText()), c.want);
  }
}

TEST_F(SelectTextTool, ShiftClickExtendsFromTheAnchorToTheLeadingEdge) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_TextSelectTool* tool = t.tool();
  const POINT anchor = t.At(0, 7, true);
  tool->OnLButtonDown(t.view(0), anchor.x, anchor.y, 0);
  tool->OnLButtonUp(t.view(0), anchor.x, anchor.y);
  EXPECT_TRUE(tool->IsCaretShown());
  t.session.InjectKey(VK_SHIFT, true);
  t.session.RunUntilIdle();
  // The right half of "t": the selection still ends before it.
  const POINT shifted = t.At(0, 12, false);
  tool->OnLButtonDown(t.view(0), shifted.x, shifted.y, 0);
  tool->OnLButtonUp(t.view(0), shifted.x, shifted.y);
  t.session.InjectKey(VK_SHIFT, false);
  t.session.RunUntilIdle();
  EXPECT_EQ(Narrow(tool->GetSelectedText()), "says ");
}

TEST_F(SelectTextTool, DoubleClickSelectsTheWordAndShiftRightGrowsIt) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_TextSelectTool* tool = t.tool();
  // A selection on page 2 first: the double click does not clear it.
  tool->SelectBetween(t.Caret(1, 0, true), 1, t.Caret(1, 3, false), 1);
  const POINT word = t.At(0, 8, true);
  tool->OnLButtonDblClk(t.view(0), word.x, word.y);
  EXPECT_EQ(Narrow(tool->GetSelectedText()), "says");
  EXPECT_EQ(tool->GetSelectedPages(), std::vector<int32_t>{0});
  CKL_RectArray rects;
  EXPECT_TRUE(tool->GetPageRects(1, rects));

  t.session.InjectKey(VK_SHIFT, true);
  t.session.RunUntilIdle();
  EXPECT_TRUE(tool->OnKeyDown(VK_RIGHT, 0, 1));
  t.session.InjectKey(VK_SHIFT, false);
  t.session.RunUntilIdle();
  EXPECT_EQ(Narrow(tool->GetSelectedText()), "says ");
}

TEST_F(SelectTextTool, AltDragSelectsTheLinePartsBetweenTheTouchedCharacters) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_TextSelectTool* tool = t.tool();
  // From "s" (7) of "Page 1 says" down to "o" (5) of "A second": line 1
  // from "1" to "s", line 2 "on".
  const POINT start = t.At(0, 7, true);
  const POINT end = t.At(0, 38 + 5, true);
  t.session.InjectKey(VK_MENU, true);
  t.session.RunUntilIdle();
  tool->OnLButtonDown(t.view(0), start.x, start.y, 0);
  EXPECT_EQ(tool->GetMode(), CReader_TextSelectTool::kDragRect);
  EXPECT_EQ(tool->GetCursorKind(), CReader_TextSelectTool::kRect);
  tool->OnMouseMove(t.view(0), end.x, end.y);
  tool->OnLButtonUp(t.view(0), end.x, end.y);
  t.session.InjectKey(VK_MENU, false);
  t.session.RunUntilIdle();
  EXPECT_EQ(Narrow(tool->GetSelectedText()), "1 s\r\non");
  EXPECT_EQ(tool->GetSelectedPages(), std::vector<int32_t>{0});
}

// A page window with a real window behind it (for the pointer's position
// and the drag frame) that can always scroll, and counts its scrolls.
class ScrollingPageWindow : public view_test::FakePageWindow {
 public:
  using FakePageWindow::FakePageWindow;
  HWND GetWindowHandle() override { return hwnd; }
  POINT ScrollBy(int32_t dx, int32_t dy) override {
    ++scrolls;
    last = POINT{dx, dy};
    return last;
  }
  HWND hwnd = nullptr;
  int scrolls = 0;
  POINT last{};
};

TEST_F(SelectTextTool, ARectangleDragOutsideTheWindowScrollsOneStepPerMove) {
  ScrollingPageWindow* pages_window = nullptr;
  Pages t(false, [&](CReader_Document* document) {
    auto made = std::make_unique<ScrollingPageWindow>(document);
    pages_window = made.get();
    return made;
  });
  ASSERT_TRUE(t.ok());
  pages_window->hwnd = t.session.CreateTopLevel(u"pages", nullptr, RECT{0, 0, 700, 500});
  ASSERT_NE(pages_window->hwnd, nullptr);
  RECT client{};
  ASSERT_TRUE(GetClientRect(pages_window->hwnd, &client));
  CReader_TextSelectTool* tool = t.tool();
  const POINT start = t.At(0, 7, true);
  const POINT below{t.At(0, 38 + 5, true).x, client.bottom + 30};
  POINT below_screen = below;
  ClientToScreen(pages_window->hwnd, &below_screen);

  t.session.InjectKey(VK_MENU, true);
  t.session.RunUntilIdle();
  tool->OnLButtonDown(t.view(0), start.x, start.y, 0);
  ASSERT_EQ(tool->GetMode(), CReader_TextSelectTool::kDragRect);
  // Inside the window a move only draws.
  tool->OnMouseMove(t.view(0), start.x + 5, start.y + 5);
  EXPECT_EQ(pages_window->scrolls, 0);
  // Held below the window, each move scrolls one step down, however much
  // room the view has left.
  t.session.InjectPointer(below_screen, MK_LBUTTON);
  for (int move = 1; move <= 3; ++move) {
    tool->OnMouseMove(t.view(0), below.x, below.y);
    EXPECT_EQ(pages_window->scrolls, move);
  }
  EXPECT_EQ(pages_window->last.x, 0);
  EXPECT_EQ(pages_window->last.y, 20);
  // The steps keep the rectangle selecting up to the pointer: both lines,
  // as far across as a drag to the same column inside the window.
  EXPECT_EQ(tool->GetSelectedPages(), std::vector<int32_t>{0});
  EXPECT_EQ(Narrow(tool->GetSelectedText()), "1 s\r\non");
  // Once the button is up, moves outside no longer scroll.
  t.session.InjectPointer(below_screen, 0);
  tool->OnMouseMove(t.view(0), below.x, below.y);
  EXPECT_EQ(pages_window->scrolls, 3);
  tool->OnLButtonUp(t.view(0), below.x, below.y);
  t.session.InjectKey(VK_MENU, false);
  t.session.RunUntilIdle();
  EXPECT_EQ(tool->GetSelectedPages(), std::vector<int32_t>{0});
  DestroyWindow(pages_window->hwnd);
}

TEST_F(SelectTextTool, ArrowKeysCrossPagesAndSkipPagesWithoutText) {
  // Page 4 (index 3) has no text. Page 3 (index 2) ends with character
  // 124, page 5's (index 4) with 73.
  const struct {
    int32_t page, index;
    bool leading;
    uint32_t key;
    int32_t want_page, want_index;
    bool want_leading;
  } cases[] = {
      {2, 124, false, VK_RIGHT, 4, 0, true},  {2, 124, true, VK_RIGHT, 2, 124, false},
      {4, 0, true, VK_LEFT, 2, 124, false},   {2, 110, true, VK_DOWN, 4, 0, true},
      {4, 3, true, VK_UP, 2, 124, false},     {0, 0, true, VK_LEFT, 0, 0, true},
      {4, 73, false, VK_RIGHT, 4, 73, false}, {0, 3, true, VK_RIGHT, 0, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.index) + " key " +
                 std::to_string(c.key));
    Pages t(true);
    ASSERT_TRUE(t.ok());
    CReader_TextSelectTool* tool = t.tool();
    const CReader_TextCaretPos start = t.Caret(c.page, c.index, c.leading);
    ASSERT_EQ(start.char_index, c.index);
    tool->SelectBetween(start, c.page, start, c.page);
    EXPECT_TRUE(tool->OnKeyDown(c.key, 0, 1));
    int32_t page = -1;
    CReader_TextCaretPos caret;
    ASSERT_TRUE(tool->GetCaret(page, caret));
    EXPECT_EQ(page, c.want_page);
    EXPECT_EQ(caret.char_index, c.want_index);
    EXPECT_EQ(caret.leading != 0, c.want_leading);
    EXPECT_FALSE(tool->HasSelection());
  }
}

TEST_F(SelectTextTool, KeysNeedACaretAndAreConsumedWhileTheButtonIsDown) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_TextSelectTool* tool = t.tool();
  EXPECT_FALSE(tool->OnKeyDown(VK_RIGHT, 0, 1));
  const POINT point = t.At(0, 3, true);
  tool->OnLButtonDown(t.view(0), point.x, point.y, 0);
  EXPECT_TRUE(tool->OnKeyDown(VK_RIGHT, 0, 1));
  tool->OnLButtonUp(t.view(0), point.x, point.y);
  EXPECT_FALSE(tool->OnKeyDown(VK_HOME, 0, 1));
}

TEST_F(SelectTextTool, SelectAllStopsWhereTheProgressIsCancelled) {
  for (int32_t cancel_at : {2, -1}) {
    SCOPED_TRACE(cancel_at);
    Pages t;
    ASSERT_TRUE(t.ok());
    CReader_TextSelectTool* tool = t.tool();
    t.ui().progress.cancel_at = cancel_at;
    tool->SelectAll();
    EXPECT_EQ(t.ui().made, 1);
    EXPECT_EQ(t.ui().deleted, 1);
    EXPECT_EQ(t.ui().progress.range, 5);
    EXPECT_EQ(Narrow(t.ui().progress.last_text), "Select Text...");
    const std::vector<int32_t> all{0, 1, 2, 3, 4};
    const std::vector<int32_t> two{0, 1};
    EXPECT_EQ(tool->GetSelectedPages(), cancel_at < 0 ? all : two);
    // The flag stays after a full run, so a second run does nothing.
    EXPECT_EQ(tool->IsSelectingAll(), cancel_at < 0);
    tool->SelectAll();
    EXPECT_EQ(t.ui().made, cancel_at < 0 ? 1 : 2);
    tool->DeselectAll();
    EXPECT_FALSE(tool->IsSelectingAll());
    EXPECT_FALSE(tool->HasSelection());
  }
}

TEST_F(SelectTextTool, RightClickBesideTheSelectionClearsIt) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_TextSelectTool* tool = t.tool();
  tool->SelectBetween(t.Caret(0, 7, true), 0, t.Caret(0, 10, false), 0);
  ASSERT_TRUE(tool->HasSelection());
  const POINT beside = t.At(4, 3, true);
  tool->OnRButtonUp(t.view(4), beside.x, beside.y);
  EXPECT_FALSE(tool->HasSelection());
}

TEST_F(SelectTextTool, CopiesTheTextAsUnicodeOnTheClipboard) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_TextSelectTool* tool = t.tool();
  tool->CopyText(u"says \u00e9");
  const auto entries = t.session.Clipboard();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].format, static_cast<UINT>(CF_UNICODETEXT));
  // The block holds two bytes a unit and 32 more, zeroed past the text.
  ASSERT_EQ(entries[0].data.size(), 2u * 6 + 32);
  std::u16string text(6, u'\0');
  std::memcpy(text.data(), entries[0].data.data(), 12);
  EXPECT_EQ(text, u"says \u00e9");
  EXPECT_EQ(entries[0].data[12], 0);
}

TEST_F(SelectTextTool, CopyOfTheHandlerNeedsTheCopyPermission) {
  for (uint32_t bits : {0xFFFFFFFFu, 0xFFFFFFFFu & ~16u}) {
    Pages t;
    ASSERT_TRUE(t.ok());
    t.owner.bits = bits;
    CReader_TextSelectTool* tool = t.tool();
    tool->SelectBetween(t.Caret(0, 7, true), 0, t.Caret(0, 10, false), 0);
    EXPECT_EQ(t.document.CanCopy(), bits & 16 ? 1 : 0);
    t.handler->CopySelection(&t.document, tool);
    EXPECT_EQ(t.session.Clipboard().size(), bits & 16 ? 1u : 0u);
  }
}

TEST_F(SelectTextTool, MenuLabelsTakeTheirShortcutsFromTheAcceleratorRecords) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_SettingsStore* store = t.f.app.GetSettingsStore();
  ASSERT_NE(store, nullptr);
  const uint8_t copy[4] = {8, 0, 'C', 0};
  const uint8_t all[4] = {8, 0, 'A', 0};
  const uint8_t none[4] = {12, 0, 'A', 0};
  store->WriteBinary(u"Accelerator", u"Copy", copy, 4);
  store->WriteBinary(u"Accelerator", u"SelectAll", all, 4);
  store->WriteBinary(u"Accelerator", u"DeselectAll", none, 4);
  const struct {
    const char16_t* label;
    const char16_t* want;
  } cases[] = {
      {u"Cop&y To Clipboard", u"Cop&y To Clipboard\tCtrl+C"},
      {u"Se&lect All\tCtrl+A", u"Se&lect All\tCtrl+A"},
      {u"D&eselect All\tF9", u"D&eselect All\tCtrl+Shift+A"},
      // No command of that caption: the label stays.
      {u"Other\tCtrl+O", u"Other\tCtrl+O"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Narrow(Reader_CompleteMenuLabel(store, c.label)), Narrow(c.want));
  // Without a record, and with a record too short to hold one.
  store->DeleteValue(u"Accelerator", u"Copy");
  EXPECT_EQ(Narrow(Reader_CompleteMenuLabel(store, u"Cop&y To Clipboard\tCtrl+C")),
            "Cop&y To Clipboard\tCtrl+C");
  store->WriteBinary(u"Accelerator", u"Copy", copy, 2);
  EXPECT_EQ(Narrow(Reader_CompleteMenuLabel(store, u"Cop&y To Clipboard\tCtrl+C")),
            "Cop&y To Clipboard\tCtrl+C");

  EXPECT_EQ(Narrow(Reader_ShortcutText(4 | 16, 'K')), "Shift+Alt+K");
  EXPECT_EQ(Narrow(Reader_ShortcutText(16, 0)), "Alt");
  EXPECT_EQ(Narrow(Reader_ShortcutText(0, 'X')), "X");
  EXPECT_EQ(Narrow(Reader_ShortcutText(0, 0)), "");
}

TEST_F(SelectTextTool, AnUnselectedPageMayDropItsContentAndItsRecordFollowsItsNewModel) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_TextSelectTool* tool = t.tool();
  CReader_Page* page = t.document.GetPage(4);
  const POINT point = t.At(4, 3, true);
  ASSERT_TRUE(tool->IsOverText(t.view(4), point.x, point.y));
  // Only a record: the document may drop the page's content and model.
  EXPECT_EQ(page->IsCacheLocked(), 0);
  EXPECT_EQ(page->ReleaseContent(), 1);
  EXPECT_TRUE(tool->IsOverText(t.view(4), point.x, point.y));
  tool->SelectBetween(t.Caret(4, 0, true), 4, t.Caret(4, 3, false), 4);
  EXPECT_EQ(Narrow(tool->GetSelectedText()), "Page");
  EXPECT_EQ(page->ReleaseContent(), 0);
  tool->DeselectAll();
  EXPECT_EQ(page->IsCacheLocked(), 0);
}

TEST_F(SelectTextTool, ResetsForgetPagesAndTheCaret) {
  Pages t;
  ASSERT_TRUE(t.ok());
  CReader_TextSelectTool* tool = t.tool();
  tool->SelectBetween(t.Caret(0, 7, true), 0, t.Caret(2, 10, false), 2);
  ASSERT_TRUE(tool->HasSelection());
  // The pages it selects keep their content (and models) meanwhile.
  EXPECT_EQ(t.document.GetPage(2)->IsCacheLocked(), 1);
  EXPECT_EQ(t.document.GetPage(2)->ReleaseContent(), 0);
  tool->ResetPages();
  EXPECT_FALSE(tool->HasSelection());
  EXPECT_EQ(t.document.GetPage(2)->IsCacheLocked(), 0);
  int32_t page = -1;
  CReader_TextCaretPos caret;
  EXPECT_TRUE(tool->GetCaret(page, caret));
  EXPECT_EQ(caret.char_index, 10);
  EXPECT_TRUE(tool->Reset3(0, 0));
  EXPECT_FALSE(tool->GetCaret(page, caret));
  EXPECT_EQ(tool->GetAnchorPage(), -1);
  // The document's page operations reset the tool through its service.
  tool->SelectBetween(t.Caret(0, 7, true), 0, t.Caret(0, 10, false), 0);
  t.document.ExchangePages(0, 1);
  EXPECT_FALSE(tool->HasSelection());
}

}  // namespace select_text_tool_test
