// The Comments panel's windows, item drawing and tool strip commands over
// files made with pikepdf, in the headless session: layout width, scrolling,
// hidden lists, the progress bar of long layouts (with a change arriving
// while it pumps), the selection frame, contents colours and sizes, the
// marked box, the Sort By and show/hide menus and a language change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "annot/modules/creader_systemhandle.h"
#include "forms/creader_formfontresolver.h"
#include "markup/base/panels/creader_annotlistbitmaps.h"
#include "markup/base/panels/creader_annotlistbutton.h"
#include "markup/base/panels/creader_annotlistitemdrawer.h"
#include "markup/base/panels/creader_annotlistnode.h"
#include "markup/base/panels/creader_annotlistwnd.h"
#include "markup/base/tests/commentlist_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/clock.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"

namespace commentlist_view_test {
namespace {

using commentlist_test::ListSetup;
using commentlist_test::Narrow;

#define NEED_FIXTURES()                           \
  if (commentlist_test::FixtureDir().empty()) {   \
    GTEST_SKIP() << commentlist_test::kNoPikepdf; \
  }

HWND ListOf(const ListSetup& f) { return f.View()->GetListWnd()->m_hWnd; }

void ExpandAll(ListSetup& f) {
  f.Module()->OnCommand(kAnnotListExpandAll);
  f.ui.RunUntilIdle();
}

bool IsPureBlue(COLORREF c) { return c == RGB(0, 0, 255); }

TEST(CommentListWindow, ANarrowListIsLaidOut140PixelsWide) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf", false);
  f.MakeView(100, 400);
  f.View()->Refresh();
  ExpandAll(f);
  for (CReader_AnnotListNode* node : f.Model()->NavigationOrder(f.View())) {
    ASSERT_EQ(node->layout_width, kAnnotListMinWidth);
    if (node->is_group) {
      EXPECT_EQ(node->rect.right, kAnnotListMinWidth);
    }
  }
}

TEST(CommentListWindow, TheWheelAtTheEndMovesNothingAndWideningKeepsTheSelectionVisible) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  ExpandAll(f);
  HWND list = ListOf(f);
  ::SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  ui.RunUntilIdle();
  const int end = f.View()->GetScrollPos();
  ASSERT_GT(end, 0);
  ::SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  ui.RunUntilIdle();
  EXPECT_EQ(f.View()->GetScrollPos(), end);
  // Up by a twelfth of the wheel's step.
  ::SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  ui.RunUntilIdle();
  EXPECT_EQ(f.View()->GetScrollPos(), end - 12);

  // Select an item in the middle, then widen the panel.
  ASSERT_EQ(f.Model()->SelectAnnot(f.Dict("c7"), f.Core()), 1);
  ui.RunUntilIdle();
  ::MoveWindow(f.View()->GetWindow(), 0, 0, 380, 500, TRUE);
  ui.RunUntilIdle();
  RECT client{};
  ::GetClientRect(list, &client);
  for (CReader_AnnotListNode* node : f.Model()->NavigationOrder(f.View()))
    ASSERT_EQ(node->layout_width, client.right);
  const RECT selected = f.Node("c7")->rect;
  EXPECT_GE(selected.top, 0);
  EXPECT_LE(selected.bottom, client.bottom);
}

TEST(CommentListWindow, WithEveryItemHiddenTheScrollBarGoesAndOnlyWhiteIsDrawn) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  ExpandAll(f);
  HWND list = ListOf(f);
  EXPECT_NE(::GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL, 0);
  ASSERT_EQ(f.Model()->SetAnnotVisible(static_cast<CPDF_Dictionary*>(nullptr), 0, 1, f.Core()), 1);
  ui.RunUntilIdle();
  EXPECT_EQ(::GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL, 0);
  RECT client{};
  ::GetClientRect(list, &client);
  int other = 0;
  for (int y = 0; y < client.bottom; y += 7)
    for (int x = 0; x < client.right; x += 5)
      other += ui.Pixel(list, POINT{x, y}) != RGB(255, 255, 255);
  EXPECT_EQ(other, 0);
  // With nothing listed the buttons but Show/Hide are off.
  EXPECT_FALSE(::IsWindowEnabled(f.View()->GetButton(kAnnotListExpandAll)->m_hWnd));
  EXPECT_TRUE(::IsWindowEnabled(f.View()->GetButton(kAnnotListShowHide)->m_hWnd));
}

// The contents of one record drawn on a white bitmap in the screen's
// colours, read back pixel by pixel.
std::vector<COLORREF> DrawnContents(CReader_AnnotListItemDrawer& drawer,
                                    CReader_AnnotListRecord& record) {
  constexpr int kWidth = 240;
  constexpr int kHeight = 120;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
  drawer.DrawContents(dc, &record, RECT{4, 4, kWidth - 4, kHeight - 4}, false, kHeight - 8);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// A resolver made for one item as the list made them before it kept its
// standard font: new fonts in its own document, nothing written to the file.
class FreshResolver : public CReader_FormFontResolver {
 public:
  using CReader_FormFontResolver::CReader_FormFontResolver;
  void OnFontAdded(CPDF_Font*, const CKL_ByteString&) override {}
  CPDF_Document* GetFontDocument() override { return CPWL_FontResolver::GetFontDocument(); }
};

TEST(CommentListContents, AKeptStandardFontDrawsEveryItemAsAFreshResolverPerItemDoes) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf", false);
  struct Row {
    const char* what;
    const char16_t* contents;
    const char* da;  // none when null
    bool latin;
  };
  const Row rows[] = {
      {"plain Latin", u"Hello, world: the quick brown fox", nullptr, true},
      {"CJK", u"\u6f22\u5b57\u304b\u306a\u30ab\u30ca", nullptr, false},
      {"symbols", u"\u20ac \u2211 \u2605 \u00a9 \u00b1", nullptr, false},
      {"empty", u"", nullptr, false},
      {"Latin then a second font", u"Latin \u4e2d\u6587 mixed", nullptr, true},
      {"an appearance naming Helvetica", u"Red text", "/Helvetica 12 Tf 1 0 0 rg", true},
      {"an appearance naming another font", u"Blue text", "/Cour 9 Tf 0 0 1 rg", true},
  };
  std::vector<CPDF_Dictionary*> dicts;
  for (const Row& row : rows) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    ASSERT_TRUE(dict);
    dict->PutName("Subtype", "Text");
    if (row.da) dict->PutString("DA", row.da);
    dicts.push_back(dict);
  }
  auto record_for = [&](size_t i) {
    auto record = std::make_unique<CReader_AnnotListRecord>();
    record->document = f.Core();
    record->dict = dicts[i];
    record->contents = rows[i].contents;
    return record;
  };
  {
    // One drawer for the whole list, its records kept as the list keeps
    // them, against a record with a fresh resolver for each item.
    CReader_AnnotListItemDrawer shared(&f.app, nullptr, nullptr);
    std::vector<std::unique_ptr<CReader_AnnotListRecord>> kept;
    for (size_t i = 0; i < std::size(rows); ++i) {
      SCOPED_TRACE(rows[i].what);
      kept.push_back(record_for(i));
      const std::vector<COLORREF> drawn = DrawnContents(shared, *kept.back());
      auto fresh = record_for(i);
      fresh->font_resolver =
          std::make_unique<FreshResolver>(f.Core(), dicts[i], Reader_GetSystemHandle(&f.app));
      fresh->font_resolver->Setup("Helvetica");
      CReader_AnnotListItemDrawer fresh_drawer(&f.app, nullptr, nullptr);
      EXPECT_EQ(drawn, DrawnContents(fresh_drawer, *fresh));
      // An item with an appearance of its own has a resolver of its own,
      // with the entries a fresh one makes; the others share one, which
      // holds the fonts any of them needed.
      if (rows[i].da) {
        EXPECT_EQ(kept.back()->font_resolver->CountEntries(), fresh->font_resolver->CountEntries());
      } else {
        EXPECT_GE(kept.back()->font_resolver->CountEntries(), fresh->font_resolver->CountEntries());
      }
      // Latin always has a face to draw it; the other scripts only where
      // the machine has fonts for them.
      int inked = 0;
      for (COLORREF c : drawn) inked += c != RGB(255, 255, 255);
      if (rows[i].latin) EXPECT_GT(inked, 0);
      if (!*rows[i].contents) EXPECT_EQ(inked, 0);
      // Drawn again from the kept record: the same pixels.
      EXPECT_EQ(drawn, DrawnContents(shared, *kept.back()));
    }
    ASSERT_TRUE(shared.KeepsStandardFont());
    // Every item without its own appearance font starts with the one kept
    // Helvetica.
    EXPECT_EQ(kept[0]->font_resolver->FontAt(0), kept[2]->font_resolver->FontAt(0));
    ASSERT_TRUE(kept[0]->font_resolver->FontAt(0));
    // The items without fonts of their own share one resolver; the two
    // with an appearance have their own.
    for (size_t i : {1u, 2u, 3u, 4u}) EXPECT_EQ(kept[i]->font_resolver, kept[0]->font_resolver);
    EXPECT_NE(kept[5]->font_resolver, kept[0]->font_resolver);
    EXPECT_NE(kept[6]->font_resolver, kept[5]->font_resolver);
    EXPECT_NE(kept[6]->font_resolver, kept[0]->font_resolver);
    // An item drawn again after its cache was dropped shares the same
    // resolver and draws the same.
    const std::vector<COLORREF> cjk = DrawnContents(shared, *kept[1]);
    kept[1]->ResetDrawingCache();
    EXPECT_EQ(cjk, DrawnContents(shared, *kept[1]));
    EXPECT_EQ(kept[1]->font_resolver, kept[0]->font_resolver);

    // An item of another document starts with the same kept font, and
    // draws as the first document's item with the same contents; the
    // first document's items draw as before, also once the other
    // document is gone.
    std::unique_ptr<CPDF_Document> other = CPDF_Document::ConstructNew();
    ASSERT_TRUE(other && other->InitEmpty());
    auto record = record_for(0);
    record->document = other.get();
    const std::vector<COLORREF> drawn = DrawnContents(shared, *record);
    EXPECT_TRUE(shared.KeepsStandardFont());
    EXPECT_EQ(record->font_resolver->FontAt(0), kept[0]->font_resolver->FontAt(0));
    EXPECT_NE(record->font_resolver, kept[0]->font_resolver);
    EXPECT_EQ(drawn, DrawnContents(shared, *kept[0]));
    record.reset();
    other.reset();
    EXPECT_EQ(drawn, DrawnContents(shared, *kept[0]));
  }
  for (CPDF_Dictionary* dict : dicts) dict->Release();
}

// Drawing the list reads the file and never writes to it, also for an item
// whose appearance names Helvetica and whose form offers a font of that
// name: the item is drawn with that font, and the annotation is given no
// appearance of its own (an empty one would hide it on the page).
TEST(CommentListContents, AnItemWhoseAppearanceFontTheFormOffersIsDrawnWithoutChangingTheFile) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf", false);
  CPDF_Dictionary* root = f.Core()->GetRoot();
  ASSERT_TRUE(root);
  CPDF_Dictionary* font = CPDF_Dictionary::Create();
  CPDF_Dictionary* fonts = CPDF_Dictionary::Create();
  CPDF_Dictionary* dr = CPDF_Dictionary::Create();
  CPDF_Dictionary* form = CPDF_Dictionary::Create();
  ASSERT_TRUE(font && fonts && dr && form);
  font->PutName("Type", "Font");
  font->PutName("Subtype", "Type1");
  font->PutName("BaseFont", "Helvetica");
  fonts->Put("Helvetica", font);
  dr->Put("Font", fonts);
  form->Put("DR", dr);
  root->Put("AcroForm", form);
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  ASSERT_TRUE(dict);
  dict->PutName("Subtype", "FreeText");
  dict->PutString("DA", "/Helvetica 12 Tf 1 0 0 rg");
  CReader_AnnotListItemDrawer drawer(&f.app, nullptr, nullptr);
  CReader_AnnotListRecord record;
  record.document = f.Core();
  record.dict = dict;
  record.contents = u"Red text";
  const std::vector<COLORREF> drawn = DrawnContents(drawer, record);
  int inked = 0;
  for (COLORREF c : drawn) inked += c != RGB(255, 255, 255);
  EXPECT_GT(inked, 0);
  ASSERT_TRUE(record.font_resolver);
  EXPECT_EQ(record.font_resolver->FontAt(0), f.Core()->GetFontForDict(font));
  EXPECT_FALSE(dict->HasKey("AP"));
  EXPECT_FALSE(font->HasKey("AP"));
  record.ResetDrawingCache();
  dict->Release();
}

// A font size, scale and spacing from the file that make the text measure
// past the int range give a bounded row, not a wrapped-around height.
TEST(CommentListContents, AHugeAppearanceFontMeasuresABoundedRow) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf", false);
  const char* const appearances[] = {
      "/Helv 1000000000000000000000000000000 Tf 1000000 Tz 100000 Tc 100000 Tl",
      "/Helv 100000000000000000000 Tf",
  };
  for (const char* appearance : appearances) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    ASSERT_TRUE(dict);
    dict->PutName("Subtype", "FreeText");
    dict->PutString("DA", appearance);
    CReader_AnnotListItemDrawer drawer(&f.app, nullptr, nullptr);
    CReader_AnnotListRecord record;
    record.document = f.Core();
    record.dict = dict;
    record.contents = u"Big text\nand a second line";
    HDC dc = CreateCompatibleDC(nullptr);
    const SIZE size = drawer.DrawContents(dc, &record, RECT{4, 4, 236, 4}, true, 100);
    DeleteDC(dc);
    EXPECT_GE(size.cx, 0) << appearance;
    EXPECT_GE(size.cy, 0) << appearance;
    EXPECT_LE(size.cy, 1 << 20) << appearance;
    record.ResetDrawingCache();
    dict->Release();
  }
}

// Advances the session's clock as it draws, so layouts seem slow.
class SlowDrawer : public CReader_AnnotListItemDrawer {
 public:
  SlowDrawer(CReader_App* app, CReader_AnnotListModel* model, plat::test::UiSession& ui)
      : CReader_AnnotListItemDrawer(app, model, nullptr), ui_(ui) {}
  int32_t Draw(CReader_AnnotListNode* node, RECT& rect, HDC dc, bool paint,
               int32_t depth) override {
    ui_.Clock().Advance(400);
    ++draws;
    return CReader_AnnotListItemDrawer::Draw(node, rect, dc, paint, depth);
  }
  int draws = 0;

 private:
  plat::test::UiSession& ui_;
};

TEST(CommentListWindow, ASlowLayoutShowsProgressAndAPageDeletionWhileItPumpsWaitsForTheWalk) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  auto drawer = std::make_unique<SlowDrawer>(&f.app, f.Model(), ui);
  SlowDrawer* slow = drawer.get();
  f.Module()->GetNavPanel()->SetItemDrawer(std::move(drawer));
  const int made_before = commentlist_test::ProgressMade();
  std::string during;
  bool delivered = false;
  commentlist_test::Progress().on_pump = [&] {
    if (delivered) return;
    delivered = true;
    // The organizer deletes page 1 while the layout walks the tree.
    f.Model()->OnPagesDeleted(f.Core(), 0, 1, false);
    f.Model()->OnPagesDeleted(f.Core(), 0, 1, true);
    during = f.Groups();
  };
  const std::string before = f.Groups();
  ExpandAll(f);
  EXPECT_GT(slow->draws, 8);
  EXPECT_GT(commentlist_test::ProgressMade(), made_before);
  ASSERT_TRUE(delivered);
  EXPECT_EQ(during, before);
  EXPECT_EQ(f.Groups().substr(0, 19), "Page 1:2, Page 2:2,") << f.Groups();
  EXPECT_EQ(f.Node("A"), nullptr);
  EXPECT_EQ(f.Node("K")->GetRecord()->page_index, 0);
  commentlist_test::Progress().on_pump = nullptr;
}

TEST(CommentListWindow, ClosingThePanelWhileTheLayoutPumpsEndsTheWalk) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  f.Module()->GetNavPanel()->SetItemDrawer(std::make_unique<SlowDrawer>(&f.app, f.Model(), ui));
  bool closed = false;
  commentlist_test::Progress().on_pump = [&] {
    if (closed) return;
    closed = true;
    f.Module()->GetNavPanel()->RemovePanelView(f.Core(), f.parent);
  };
  ExpandAll(f);
  EXPECT_TRUE(closed);
  EXPECT_EQ(f.View(), nullptr);
  commentlist_test::Progress().on_pump = nullptr;
}

// Counts the nodes a layout draws and those it only measures; with
// `paint_all` it draws every node it is given.
class CountingDrawer : public CReader_AnnotListItemDrawer {
 public:
  CountingDrawer(CReader_App* app, CReader_AnnotListModel* model, bool paint_all,
                 HFONT font = nullptr)
      : CReader_AnnotListItemDrawer(app, model, font), paint_all_(paint_all) {}
  int32_t Draw(CReader_AnnotListNode* node, RECT& rect, HDC dc, bool paint,
               int32_t depth) override {
    paint |= paint_all_;
    ++(paint ? painted : measured);
    return CReader_AnnotListItemDrawer::Draw(node, rect, dc, paint, depth);
  }
  int painted = 0;
  int measured = 0;

 private:
  bool paint_all_;
};

// Nodes out of the window's sight are measured, not drawn, and come out
// where drawing them puts them; scrolling down draws them as they come
// into sight.
TEST(CommentListWindow, NodesOutOfSightAreMeasuredNotDrawnAndPlacedAsIfDrawn) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  struct Placed {
    int32_t top, bottom;
    RECT rect, box;
  };
  auto lay_out = [&](ListSetup& f, bool paint_all, CountingDrawer** counter) {
    f.MakeView(220, 200);
    auto drawer = std::make_unique<CountingDrawer>(&f.app, f.Model(), paint_all);
    *counter = drawer.get();
    f.Module()->GetNavPanel()->SetItemDrawer(std::move(drawer));
    f.View()->Refresh();
    ExpandAll(f);
    std::vector<Placed> placed;
    for (CReader_AnnotListNode* node : f.Model()->NavigationOrder(f.View()))
      placed.push_back({node->top, node->bottom, node->rect, node->box});
    return placed;
  };
  ListSetup all_setup(ui, "comments.pdf", false);
  CountingDrawer* all = nullptr;
  const std::vector<Placed> drawn = lay_out(all_setup, true, &all);
  ListSetup short_setup(ui, "comments.pdf", false);
  CountingDrawer* low = nullptr;
  const std::vector<Placed> measured = lay_out(short_setup, false, &low);
  ASSERT_GT(drawn.size(), 10u);
  ASSERT_EQ(measured.size(), drawn.size());
  ASSERT_GT(drawn.back().bottom, 600);
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(measured[i].top, drawn[i].top) << i;
    EXPECT_EQ(measured[i].bottom, drawn[i].bottom) << i;
    EXPECT_TRUE(::EqualRect(&measured[i].rect, &drawn[i].rect)) << i;
    EXPECT_TRUE(::EqualRect(&measured[i].box, &drawn[i].box)) << i;
  }
  EXPECT_EQ(all->measured, 0);
  EXPECT_GT(low->measured, low->painted);
  // Down to the end a page at a time: what comes into sight is drawn.
  const int painted = low->painted;
  HWND list = ListOf(short_setup);
  ::SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  ui.RunUntilIdle();
  EXPECT_GT(low->painted, painted);
  CReader_AnnotListNode* last = short_setup.Model()->NavigationOrder(short_setup.View()).back();
  EXPECT_LE(last->bottom, short_setup.View()->GetListHeight());
  EXPECT_GE(last->top, 0);
}

// Gives every row a height of 2^28 pixels, so that eight rows pass the
// 32-bit range.
class HugeRowDrawer : public CReader_AnnotListItemDrawer {
 public:
  using CReader_AnnotListItemDrawer::CReader_AnnotListItemDrawer;
  int32_t Draw(CReader_AnnotListNode* node, RECT& rect, HDC dc, bool paint,
               int32_t depth) override {
    const int32_t top = rect.top;
    CReader_AnnotListItemDrawer::Draw(node, rect, dc, paint, depth);
    return top + (1 << 28);
  }
};

// Rows whose heights add up past 32 bits stack at the list's end instead
// of wrapping round above its start, before and after scrolling there.
TEST(CommentListWindow, RowsAddingUpPast32BitsStackAtTheEndOfTheList) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf", false);
  f.MakeView(220, 200);
  f.Module()->GetNavPanel()->SetItemDrawer(
      std::make_unique<HugeRowDrawer>(&f.app, f.Model(), nullptr));
  f.View()->Refresh();
  ExpandAll(f);
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const std::vector<CReader_AnnotListNode*> order = f.Model()->NavigationOrder(f.View());
    ASSERT_GT(order.size(), 10u);
    int32_t above = order.front()->top;
    for (CReader_AnnotListNode* node : order) {
      EXPECT_GE(node->top, above);
      EXPECT_GE(node->bottom, node->top);
      above = node->bottom;
    }
    EXPECT_EQ(order.back()->bottom + f.View()->GetScrollPos(), kAnnotListMaxHeight);
    EXPECT_EQ(f.View()->GetTotalHeight(), kAnnotListMaxHeight + 2);
  };
  check("at the start");
  ::SendMessageW(ListOf(f), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  ui.RunUntilIdle();
  check("at the end");
  EXPECT_GT(f.View()->GetScrollPos(), kAnnotListMaxHeight - f.View()->GetListHeight());
}

// The contents are laid out when first drawn and again only when the list
// changes size: at every size the items come out where a list made at that
// size puts them, with the same pixels.
TEST(CommentListWindow, ContentsKeptFromAnotherSizeComeOutAsInAListMadeAtThisSize) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  struct Shot {
    std::vector<RECT> rects;
    std::vector<COLORREF> pixels;
  };
  auto shoot = [&](ListSetup& f) {
    ui.RunUntilIdle();
    Shot shot;
    for (CReader_AnnotListNode* node : f.Model()->NavigationOrder(f.View()))
      shot.rects.push_back(node->rect);
    RECT client{};
    ::GetClientRect(ListOf(f), &client);
    for (int y = 0; y < client.bottom; y += 3) {
      for (int x = 0; x < client.right; x += 2) shot.pixels.push_back(ui.Pixel(ListOf(f), {x, y}));
    }
    return shot;
  };
  const SIZE kSizes[] = {{220, 200}, {160, 700}, {300, 120}, {220, 200}};
  ListSetup kept(ui, "comments.pdf", false);
  kept.MakeView(kSizes[0].cx, kSizes[0].cy);
  kept.View()->Refresh();
  ExpandAll(kept);
  for (const SIZE& size : kSizes) {
    ::MoveWindow(kept.View()->GetWindow(), 0, 0, size.cx, size.cy, TRUE);
    kept.View()->Relayout();
    const Shot again = shoot(kept);
    ListSetup fresh(ui, "comments.pdf", false);
    fresh.MakeView(size.cx, size.cy);
    fresh.View()->Refresh();
    ExpandAll(fresh);
    const Shot made = shoot(fresh);
    ASSERT_EQ(again.rects.size(), made.rects.size()) << size.cx;
    ASSERT_GT(made.rects.size(), 10u);
    for (size_t i = 0; i < made.rects.size(); ++i)
      EXPECT_TRUE(::EqualRect(&again.rects[i], &made.rects[i]))
          << size.cx << "x" << size.cy << " " << i;
    EXPECT_TRUE(again.pixels == made.pixels) << size.cx << "x" << size.cy;
  }
}

// The panel keeps the bitmap of a list that goes for the next list of the
// same size and kind of context, a few at a time.
TEST(CommentListBitmaps, AKeptBitmapGoesOnlyToAListOfItsSizeAndContext) {
  plat::test::UiSession ui;
  CReader_AnnotListBitmaps bitmaps;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);  // holds a 1-bit bitmap
  const SIZE a{40, 30}, b{40, 31};
  HBITMAP first = bitmaps.Take(screen, a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bitmaps.Take(screen, SIZE{0, 30}), nullptr);
  bitmaps.Give(first);
  HBITMAP another = bitmaps.Take(screen, b);  // another size: made anew
  EXPECT_NE(another, first);
  HBITMAP mono = bitmaps.Take(memory, a);  // another context: made anew
  EXPECT_NE(mono, first);
  BITMAP info{};
  ASSERT_NE(GetObjectW(mono, sizeof info, &info), 0);
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(bitmaps.Take(screen, a), first);
  // Beyond kKept the oldest kept one goes.
  std::vector<HBITMAP> taken{first};
  for (size_t i = 0; i < CReader_AnnotListBitmaps::kKept; ++i)
    taken.push_back(bitmaps.Take(screen, a));
  for (HBITMAP bitmap : taken) bitmaps.Give(bitmap);
  for (size_t i = 0; i < CReader_AnnotListBitmaps::kKept; ++i)
    EXPECT_EQ(bitmaps.Take(screen, a), taken[i + 1]) << i;
  EXPECT_EQ(GetObjectType(taken[0]), 0u);  // deleted
  for (HBITMAP bitmap : {mono, another}) bitmaps.Give(bitmap);
  for (size_t i = 0; i < CReader_AnnotListBitmaps::kKept; ++i) bitmaps.Give(taken[i + 1]);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// A list made after another one closed draws into the bitmap that one
// drew in, and shows what a list in a new bitmap shows, whichever state
// the first one left there.
TEST(CommentListWindow, AListInAKeptBitmapShowsWhatAListInANewOneShows) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  constexpr int kWidth = 220, kHeight = 320;
  auto shoot = [&](ListSetup& f, bool expanded) {
    f.MakeView(kWidth, kHeight);
    f.View()->Refresh();
    if (expanded) ExpandAll(f);
    ui.RunUntilIdle();
    return ui.Capture(ListOf(f)).pixels;
  };
  // The lists in new bitmaps, collapsed and expanded.
  std::vector<uint32_t> made[2];
  for (const bool expanded : {false, true}) {
    ListSetup fresh(ui, "comments.pdf", false);
    made[expanded] = shoot(fresh, expanded);
  }
  ASSERT_FALSE(made[0].empty());
  ASSERT_FALSE(made[0] == made[1]);
  // One panel's lists made one after another, each over the bitmap the
  // one before left in the other state.
  ListSetup f(ui, "comments.pdf", false);
  EXPECT_TRUE(shoot(f, true) == made[1]);
  for (const bool expanded : {false, true}) {
    RECT client{};
    ::GetClientRect(ListOf(f), &client);
    f.Module()->GetNavPanel()->RemovePanelView(f.Core(), f.parent);
    ui.RunUntilIdle();
    // The list's bitmap was kept, with its drawing (a new one is black).
    CReader_AnnotListBitmaps* bitmaps = f.Module()->GetNavPanel()->GetBitmaps();
    HDC screen = GetDC(nullptr);
    HBITMAP kept = bitmaps->Take(screen, SIZE{client.right, client.bottom});
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, kept);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << expanded;
    SelectObject(dc, old);
    DeleteDC(dc);
    bitmaps->Give(kept);
    EXPECT_TRUE(shoot(f, expanded) == made[expanded]) << expanded;
  }
}

// A node whose extent changes while it is out of sight is measured again
// at the next layout: the list then places every node, and sets the
// scroll range, as a list made in that state does.
TEST(CommentListWindow, NodesChangedOutOfSightArePlacedAsInAListMadeThatWay) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  auto expand_groups = [](ListSetup& f) {
    for (int32_t g = 0; g < f.View()->GetGroupCount(); ++g) f.View()->GetGroupAt(g)->expanded = 1;
    f.View()->Relayout();
  };
  // The item at the end of the expanded list, far below the window.
  auto last_name = [](ListSetup& f) {
    CReader_AnnotListRecord* r = f.Model()->NavigationOrder(f.View()).back()->GetRecord();
    return r ? std::string(static_cast<const char*>(r->dict->GetString("NM"))) : std::string();
  };
  auto give_state = [](ListSetup& f, const std::string& name, int32_t relayout) {
    CPDF_Dictionary* state = CPDF_Dictionary::Create();
    state->PutString("State", "Completed");
    const int32_t set = f.Model()->SetReviewState(f.Dict(name), state, relayout, f.Core());
    state->Release();
    return set;
  };
  struct Case {
    const char* name;
    // The list laid out first in another state, then changed.
    std::function<void(ListSetup&)> changed;
    // The list laid out once, in the state it ends in.
    std::function<void(ListSetup&)> made;
  };
  std::string target;
  const Case kCases[] = {
      {"Expand All after the items were laid out collapsed",
       [&](ListSetup& f) {
         expand_groups(f);
         ExpandAll(f);
       },
       [&](ListSetup& f) { ExpandAll(f); }},
      {"a review state for an expanded item out of sight",
       [&](ListSetup& f) {
         ExpandAll(f);
         target = last_name(f);
         ASSERT_EQ(give_state(f, target, 1), 1);
         ui.RunUntilIdle();
       },
       [&](ListSetup& f) {
         ASSERT_EQ(give_state(f, target, 0), 1);
         ExpandAll(f);
       }},
  };
  for (const Case& c : kCases) {
    ListSetup changed(ui, "comments.pdf", false);
    changed.MakeView(220, 200);
    changed.View()->Refresh();
    c.changed(changed);
    ListSetup made(ui, "comments.pdf", false);
    made.MakeView(220, 200);
    made.View()->Refresh();
    c.made(made);
    const std::vector<CReader_AnnotListNode*> got =
        changed.Model()->NavigationOrder(changed.View());
    const std::vector<CReader_AnnotListNode*> want = made.Model()->NavigationOrder(made.View());
    ASSERT_EQ(got.size(), want.size()) << c.name;
    ASSERT_GT(want.size(), 10u) << c.name;
    ASSERT_GT(made.View()->GetTotalHeight(), 3 * made.View()->GetListHeight()) << c.name;
    EXPECT_EQ(changed.View()->GetTotalHeight(), made.View()->GetTotalHeight()) << c.name;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i]->top, want[i]->top) << c.name << " " << i;
      EXPECT_EQ(got[i]->bottom, want[i]->bottom) << c.name << " " << i;
    }
  }
}

// A list laid out at one width and then at another (the scroll bar came
// or went, the panel was resized) places and sizes every node as a list
// made at the second width, while measuring again only the items, whose
// text wraps to the width: a group is one line whatever the width.
TEST(CommentListWindow, ANewWidthPlacesEveryNodeAsAListMadeThatWideMeasuringOnlyItems) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  struct Placed {
    int32_t top, bottom;
    RECT rect, box;
    bool is_group;
  };
  const auto placed = [](ListSetup& f) {
    std::vector<Placed> nodes;
    for (CReader_AnnotListNode* node : f.Model()->NavigationOrder(f.View()))
      nodes.push_back({node->top, node->bottom, node->rect, node->box, node->is_group != 0});
    return nodes;
  };
  const struct {
    const char* name;
    int from, to;
    bool expanded;
  } kCases[] = {
      {"groups, narrowed", 300, 220, false},
      {"groups, widened", 160, 400, false},
      {"expanded, narrowed", 400, 220, true},
      {"expanded, widened", 160, 300, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ListSetup changed(ui, "comments.pdf", false);
    changed.MakeView(c.from, 200);
    auto drawer = std::make_unique<CountingDrawer>(&changed.app, changed.Model(), false,
                                                   changed.Module()->GetFont());
    CountingDrawer* counter = drawer.get();
    changed.Module()->GetNavPanel()->SetItemDrawer(std::move(drawer));
    changed.View()->Refresh();
    if (c.expanded) ExpandAll(changed);
    const int measured_before = counter->measured;
    ::MoveWindow(changed.View()->GetWindow(), 0, 0, c.to, 200, TRUE);
    ui.RunUntilIdle();
    const int measured = counter->measured - measured_before;

    ListSetup made(ui, "comments.pdf", false);
    made.MakeView(c.to, 200);
    made.View()->Refresh();
    if (c.expanded) ExpandAll(made);

    const std::vector<Placed> got = placed(changed), want = placed(made);
    ASSERT_EQ(got.size(), want.size());
    ASSERT_GT(want.size(), 10u);
    EXPECT_EQ(changed.View()->GetTotalHeight(), made.View()->GetTotalHeight());
    int items = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].top, want[i].top) << i;
      EXPECT_EQ(got[i].bottom, want[i].bottom) << i;
      EXPECT_TRUE(::EqualRect(&got[i].rect, &want[i].rect)) << i;
      EXPECT_TRUE(::EqualRect(&got[i].box, &want[i].box)) << i;
      items += !want[i].is_group;
    }
    EXPECT_LE(measured, items);
    if (!c.expanded) EXPECT_EQ(measured, 0);
  }
}

// A Delete of many comments and its undo run under one BatchedTitleRefresh:
// the list is laid out once when the batch ends, not once for each item,
// and ends as the same steps one at a time leave it once laid out again:
// the same items in the same order, the same selection, scroll position,
// height and buttons.
TEST(CommentListWindow, RemovalsAndAddsInABatchAreLaidOutOnceAndEndAsOneAtATime) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  struct Case {
    const char* name;
    std::vector<std::string> removed;
    // Scrolled to the end of the list before the removals.
    bool at_end;
    // The selected item before the removals.
    const char* selected;
  };
  const Case kCases[] = {
      {"every item with replies, first to last",
       {"c0", "FR", "c1", "A", "B", "C", "K", "S", "E", "R", "S1", "S2", "M"},
       false,
       "c1"},
      {"the end of the list, last first, scrolled there",
       {"c15", "c14", "c13", "c12", "c11"},
       true,
       "c13"},
      {"the end of the list, first to last, scrolled there",
       {"c11", "c12", "c13", "c14", "c15"},
       true,
       nullptr},
      {"a parent, then its reply already gone with it", {"A", "B", "C", "c10"}, true, "B"},
      {"scattered items and one listed twice", {"c3", "K", "c15", "c3", "D22", "c9"}, true, "K"},
      {"the last item, seen from the top", {"c15"}, false, nullptr},
      {"the last items, seen from the top, first to last", {"c13", "c14", "c15"}, false, nullptr},
  };
  // A layout inside the batch would draw the items in the window.
  struct Run {
    std::unique_ptr<ListSetup> setup;
    CountingDrawer* drawer = nullptr;
    int Draws() const { return drawer->painted + drawer->measured; }
  };
  auto make = [&](const Case& c) {
    Run run;
    run.setup = std::make_unique<ListSetup>(ui, "comments.pdf", false);
    ListSetup& f = *run.setup;
    f.MakeView(220, 200);
    auto drawer = std::make_unique<CountingDrawer>(&f.app, f.Model(), false);
    run.drawer = drawer.get();
    f.Module()->GetNavPanel()->SetItemDrawer(std::move(drawer));
    f.View()->Refresh();
    ExpandAll(f);
    if (c.selected) f.Model()->SelectAnnot(f.Dict(c.selected), f.Core());
    if (c.at_end) {
      ::SendMessageW(ListOf(f), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
      ui.RunUntilIdle();
    }
    return run;
  };
  auto state = [](ListSetup& f) {
    CReader_AnnotListNode* selected = f.View()->GetSelected();
    const std::string name =
        selected && selected->GetRecord()
            ? std::string(static_cast<const char*>(selected->GetRecord()->dict->GetString("NM")))
            : std::string("none");
    std::string buttons;
    for (int32_t i = 0; i < f.View()->GetButtonCount(); ++i)
      buttons += ::IsWindowEnabled(f.View()->GetButtonAt(i)->m_hWnd) ? '1' : '0';
    return f.Tree() + "selected " + name + " scroll " + std::to_string(f.View()->GetScrollPos()) +
           " height " + std::to_string(f.View()->GetTotalHeight()) + " buttons " + buttons;
  };
  for (const Case& c : kCases) {
    Run single = make(c);
    Run batched = make(c);
    ListSetup& s = *single.setup;
    ListSetup& b = *batched.setup;
    ASSERT_GT(b.View()->GetTotalHeight(), 3 * b.View()->GetListHeight()) << c.name;
    // The dictionaries are taken first: a removed item's node goes.
    std::vector<CPDF_Dictionary*> single_dicts, batched_dicts;
    std::vector<int32_t> pages;
    for (const std::string& name : c.removed) {
      single_dicts.push_back(s.Dict(name));
      batched_dicts.push_back(b.Dict(name));
      pages.push_back(b.PageOf(name));
      ASSERT_NE(batched_dicts.back(), nullptr) << c.name << " " << name;
    }
    for (CPDF_Dictionary* dict : single_dicts) s.Model()->RemoveAnnot(dict, 1, s.Core());
    int draws = batched.Draws();
    {
      const CReader_Document::BatchedTitleRefresh batch;
      for (CPDF_Dictionary* dict : batched_dicts) b.Model()->RemoveAnnot(dict, 1, b.Core());
      EXPECT_EQ(batched.Draws(), draws) << c.name << ": laid out inside the batch";
    }
    ui.RunUntilIdle();
    s.View()->Relayout();
    EXPECT_EQ(state(b), state(s)) << c.name << ", removed";
    // The undo puts them back last first, each with its review and marked
    // states.
    auto put_back = [](ListSetup& f, CPDF_Dictionary* dict, int32_t page) {
      f.Model()->AddAnnot(dict, page, 1, 1, f.Core(), 1);
      f.Model()->SetReviewState(dict, nullptr, 1, f.Core());
      f.Model()->SetMarked(dict, 0, 1, f.Core());
    };
    for (size_t i = single_dicts.size(); i-- > 0;) put_back(s, single_dicts[i], pages[i]);
    draws = batched.Draws();
    {
      const CReader_Document::BatchedTitleRefresh batch;
      for (size_t i = batched_dicts.size(); i-- > 0;) put_back(b, batched_dicts[i], pages[i]);
      EXPECT_EQ(batched.Draws(), draws) << c.name << ": laid out inside the batch";
    }
    ui.RunUntilIdle();
    s.View()->Relayout();
    EXPECT_EQ(state(b), state(s)) << c.name << ", added back";
  }
}

TEST(CommentListDrawing, TheSelectedItemHasAPureBlueFrameTwoPixelsWide) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  ASSERT_EQ(f.Model()->SelectAnnot(f.Dict("c0"), f.Core()), 1);
  ui.RunUntilIdle();
  const RECT r = f.Node("c0")->rect;
  const int y = (r.top + r.bottom) / 2;
  int blue = 0;
  for (int x = r.left - 3; x <= r.left + 4; ++x)
    blue += IsPureBlue(ui.Pixel(ListOf(f), POINT{x, y}));
  EXPECT_EQ(blue, 2);
  int top_blue = 0;
  for (int dy = -3; dy <= 4; ++dy)
    top_blue += IsPureBlue(ui.Pixel(ListOf(f), POINT{(r.left + r.right) / 2, r.top + dy}));
  EXPECT_EQ(top_blue, 2);
  // Another item has none.
  const RECT other = f.Node("A")->rect;
  EXPECT_FALSE(IsPureBlue(ui.Pixel(ListOf(f), POINT{other.left, (other.top + other.bottom) / 2})));
}

TEST(CommentListDrawing, ALongAuthorEndsInAnEllipsisWithin140Pixels) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "hostile.pdf", false);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, f.Module()->GetFont());
  const CKL_WideString author(std::u16string(200, u'W').c_str());
  const CKL_WideString fitted = Reader_FitTextWithEllipsis(author, dc, kAnnotListTextWidth);
  ASSERT_GT(fitted.GetLength(), 3);
  EXPECT_EQ(Narrow(fitted.Mid(fitted.GetLength() - 3)), "...");
  SIZE size{};
  GetTextExtentPoint32W(dc, static_cast<const char16_t*>(fitted), fitted.GetLength(), &size);
  EXPECT_LE(size.cx, kAnnotListTextWidth);
  const CKL_WideString longer = author.Left(fitted.GetLength() - 2) + CKL_WideString(u"...");
  GetTextExtentPoint32W(dc, static_cast<const char16_t*>(longer), longer.GetLength(), &size);
  EXPECT_GT(size.cx, kAnnotListTextWidth);
  EXPECT_EQ(Narrow(Reader_FitTextWithEllipsis(CKL_WideString(u"Bob"), dc, 140)), "Bob");
  EXPECT_EQ(Narrow(Reader_FitTextWithEllipsis(author, dc, 2)), "");
  DeleteDC(dc);
}

// The cut is the longest start that fits with "...", tried from the whole
// text down, for every width and with a negative character extra too.
TEST(CommentListDrawing, TheEllipsisCutIsTheLongestStartThatFits) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "hostile.pdf", false);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, f.Module()->GetFont());
  const CKL_WideString text(u"Wil liam M. iiWW-Jones, reviewer of the long subject line");
  auto longest_down = [&](int width) {
    for (int n = text.GetLength(); n >= 1; --n) {
      const CKL_WideString tried = text.Left(n) + CKL_WideString(u"...");
      SIZE size{};
      GetTextExtentPoint32W(dc, static_cast<const char16_t*>(tried), tried.GetLength(), &size);
      if (size.cx <= width) return tried;
    }
    return CKL_WideString();
  };
  for (const int extra : {0, 2, -3}) {
    SetTextCharacterExtra(dc, extra);
    SIZE whole{};
    GetTextExtentPoint32W(dc, static_cast<const char16_t*>(text), text.GetLength(), &whole);
    for (int width = 0; width < whole.cx; ++width) {
      EXPECT_EQ(Narrow(Reader_FitTextWithEllipsis(text, dc, width)), Narrow(longest_down(width)))
          << "extra " << extra << ", width " << width;
    }
    EXPECT_EQ(Narrow(Reader_FitTextWithEllipsis(text, dc, whole.cx)), Narrow(text));
  }
  DeleteDC(dc);
}

TEST(CommentListDrawing, ContentsTakeSizeAndColourFromTheDefaultAppearanceRules) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  ExpandAll(f);
  struct Case {
    const char* name;
    float size;
    COLORREF color;
  };
  // The typewriter's "3 Tf" becomes 14; its reply takes the 3 as read;
  // a redaction is black at 14 whatever its DA says.
  for (const Case& c : {Case{"c1", 14, RGB(255, 0, 0)}, Case{"FR", 3, RGB(255, 0, 0)},
                        Case{"c15", 14, RGB(0, 0, 0)}, Case{"c0", 14, RGB(0, 0, 0)}}) {
    CReader_AnnotListRecord* r = f.Node(c.name)->GetRecord();
    EXPECT_EQ(r->font_size, c.size) << c.name;
    EXPECT_EQ(r->text_color, c.color) << c.name;
    EXPECT_NE(r->engine, nullptr) << c.name;
    // Drawing the list leaves the annotation as it was.
    EXPECT_FALSE(r->dict->HasKey("AP")) << c.name;
  }
  // Red pixels in the typewriter's item.
  ASSERT_EQ(f.Model()->SelectAnnot(f.Dict("c1"), f.Core()), 1);
  ui.RunUntilIdle();
  const RECT r = f.Node("c1")->rect;
  int red = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF p = ui.Pixel(ListOf(f), POINT{x, y});
      red += GetRValue(p) > 200 && GetGValue(p) < 80 && GetBValue(p) < 80;
    }
  EXPECT_GT(red, 20);
  if (const char* out = std::getenv("COMMENTLIST_SHOT"))
    plat::test::UiSession::SavePng(ui.Capture(ListOf(f)), out);
}

TEST(CommentListDrawing, AnAncestorsDefaultAppearanceWithoutSizeGivesTheAutomaticSize) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "hostile.pdf");
  ExpandAll(f);
  EXPECT_EQ(f.Node("NT")->GetRecord()->font_size, 14);
  EXPECT_EQ(f.Node("NT")->GetRecord()->text_color, RGB(0, 0, 255));
  EXPECT_EQ(f.Node("NTR")->GetRecord()->font_size, 0);
  EXPECT_EQ(f.Node("NTR")->GetRecord()->text_color, RGB(0, 0, 255));
  EXPECT_GT(f.Node("NTR")->rect.bottom, f.Node("NTR")->rect.top);
}

TEST(CommentListDrawing, TheMarkedBoxShowsTheCheckIcon) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  ExpandAll(f);
  auto dark_in_box = [&](const char* name) {
    const CReader_AnnotListNode* node = f.Node(name);
    RECT list{};
    ::GetClientRect(ListOf(f), &list);
    const int right = node->layout_width;
    const int top = node->rect.top + 5;  // the author line's top, near enough
    int dark = 0;
    for (int y = top; y < top + 20; ++y)
      for (int x = right - 23; x < right - 10; ++x) {
        const COLORREF p = ui.Pixel(ListOf(f), POINT{x, y});
        dark += GetRValue(p) < 60 && GetGValue(p) < 60 && GetBValue(p) < 60;
      }
    return dark;
  };
  ASSERT_EQ(f.Model()->SelectAnnot(f.Dict("M"), f.Core()), 1);
  ui.RunUntilIdle();
  EXPECT_GT(dark_in_box("M"), 5);
  ASSERT_EQ(f.Model()->SelectAnnot(f.Dict("c3"), f.Core()), 1);
  ui.RunUntilIdle();
  EXPECT_EQ(dark_in_box("c3"), 0);
}

TEST(CommentListWindow, ArrowKeysAndPStayWithTheListAndMoveTheSelection) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  ExpandAll(f);
  ASSERT_EQ(f.Model()->SelectAnnot(f.Dict("c0"), f.Core()), 1);
  CReader_AnnotListWnd* list = f.View()->GetListWnd();
  MSG down{list->m_hWnd, WM_KEYDOWN, VK_DOWN, 0, 0, {}};
  EXPECT_TRUE(Reader_AnnotListKeepKeys(list, &down));
  EXPECT_EQ(f.View()->GetSelected(), f.Node("A"));
  MSG up{list->m_hWnd, WM_KEYDOWN, VK_UP, 0, 0, {}};
  EXPECT_TRUE(Reader_AnnotListKeepKeys(list, &up));
  EXPECT_EQ(f.View()->GetSelected(), f.Node("c0"));
  MSG p{list->m_hWnd, WM_KEYDOWN, 'P', 0, 0, {}};
  EXPECT_TRUE(Reader_AnnotListKeepKeys(list, &p));
  MSG other{list->m_hWnd, WM_KEYDOWN, 'Q', 0, 0, {}};
  EXPECT_FALSE(Reader_AnnotListKeepKeys(list, &other));
  EXPECT_EQ(f.View()->GetSelected(), f.Node("c0"));
}

TEST(CommentListCommands, SortByTheCurrentModeChangesNothingAndAnotherCollapsesAndScrollsUp) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  ExpandAll(f);
  ::SendMessageW(ListOf(f), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  ui.RunUntilIdle();
  const int pos = f.View()->GetScrollPos();
  ui.AnswerMenu(kAnnotGroupPage);
  f.Module()->OnCommand(kAnnotListSortBy);
  EXPECT_EQ(f.View()->GetScrollPos(), pos);
  EXPECT_EQ(f.View()->GetGroupAt(0)->expanded, 1);
  ui.AnswerMenu(kAnnotGroupAuthor);
  f.Module()->OnCommand(kAnnotListSortBy);
  EXPECT_EQ(f.View()->GetMode(), kAnnotGroupAuthor);
  EXPECT_EQ(f.View()->GetScrollPos(), 0);
  EXPECT_EQ(f.Groups(), "Alice:8, Bob:9, Carol:6");
  for (int32_t g = 0; g < f.View()->GetGroupCount(); ++g)
    EXPECT_EQ(f.View()->GetGroupAt(g)->expanded, 0);
  const auto menus = ui.Menus();
  ASSERT_FALSE(menus.empty());
  const std::string text = plat::test::UiSession::MenuText(menus.back());
  EXPECT_NE(text.find("Author"), std::string::npos) << text;
}

class RecordingShowHide : public CReader_CommentShowHideHandler {
 public:
  void ShowAllComments(IReader_Document*, int32_t show) override { calls.push_back(show); }
  std::vector<int32_t> calls;
};

UINT StateOf(const std::vector<plat::MenuTreeItem>& tree, UINT id) {
  for (const plat::MenuTreeItem& item : tree) {
    if (item.item.id == id) return item.item.state;
    const UINT inner = StateOf(item.children, id);
    if (inner != ~0u) return inner;
  }
  return ~0u;
}

TEST(CommentListCommands, TheShowHideMenuDisablesWhatWouldChangeNothing) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  RecordingShowHide handler;
  f.Model()->SetShowHideHandler(&handler);
  // The fixture's hidden note: neither all shown nor all hidden.
  ASSERT_EQ(f.Model()->SetAnnotVisible(f.Dict("H"), 1, 0, f.Core()), 1);
  f.Node("H")->visible = 1;
  ui.AnswerMenu(kMarkupPanelHideAll);
  f.Module()->OnCommand(kAnnotListShowHide);
  auto menus = ui.Menus();
  ASSERT_FALSE(menus.empty());
  EXPECT_NE(StateOf(menus.back(), kMarkupPanelShowAll) & MFS_DISABLED, 0u);
  EXPECT_EQ(StateOf(menus.back(), kMarkupPanelHideAll) & MFS_DISABLED, 0u);
  EXPECT_EQ(handler.calls, std::vector<int32_t>{0});
  ASSERT_EQ(f.Model()->SetAnnotVisible(static_cast<CPDF_Dictionary*>(nullptr), 0, 1, f.Core()), 1);
  ui.AnswerMenu(kMarkupPanelShowAll);
  f.Module()->OnCommand(kAnnotListShowHide);
  menus = ui.Menus();
  EXPECT_NE(StateOf(menus.back(), kMarkupPanelHideAll) & MFS_DISABLED, 0u);
  EXPECT_EQ(StateOf(menus.back(), kMarkupPanelShowAll) & MFS_DISABLED, 0u);
  EXPECT_EQ(handler.calls, (std::vector<int32_t>{0, 1}));
  f.Model()->SetShowHideHandler(nullptr);
}

TEST(CommentListCommands, ALanguageChangeRewritesTooltipsTypeNamesAndCaptionsAndCollapses) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  ExpandAll(f);
  ui.AnswerMenu(kAnnotGroupType);
  f.Module()->OnCommand(kAnnotListSortBy);
  f.View()->GetGroupAt(0)->expanded = 1;
  app_test::LanguageDir languages;
  languages.Activate(49014,
                     "<Item id=\"21702\" text=\"Tout d&#233;velopper\"/>"
                     "<Item id=\"21718\" text=\"Note FR\"/>");
  f.app.FireUILanguageChanged();
  ui.RunUntilIdle();
  char16_t text[64] = {};
  ::GetWindowTextW(f.View()->GetButton(kAnnotListExpandAll)->m_hWnd, text, 64);
  EXPECT_EQ(Narrow(CKL_WideString(text)), "Tout d\xc3\xa9velopper");
  EXPECT_NE(f.Groups().find("Note FR:5"), std::string::npos) << f.Groups();
  for (int32_t g = 0; g < f.View()->GetGroupCount(); ++g)
    EXPECT_EQ(f.View()->GetGroupAt(g)->expanded, 0);
  languages.Activate(0);
  f.app.FireUILanguageChanged();
}

TEST(CommentListCommands, AllSixButtonsAreOffForAFileWithoutComments) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  {
    ListSetup f(ui, "empty.pdf");
    ASSERT_EQ(f.View()->GetButtonCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
      HWND button = f.View()->GetButtonAt(i)->m_hWnd;
      EXPECT_FALSE(::IsWindowEnabled(button)) << i;
      // Set up hidden, each button is shown in its place once built.
      EXPECT_TRUE(::IsWindowVisible(button)) << i;
      RECT rect{};
      ::GetWindowRect(button, &rect);
      POINT origin{rect.left, rect.top};
      ::ScreenToClient(::GetParent(button), &origin);
      EXPECT_EQ(origin.x, 8 + 32 * i) << i;
      EXPECT_EQ(origin.y, 8) << i;
      EXPECT_EQ(rect.right - rect.left, 16) << i;
      EXPECT_TRUE(f.View()->GetButtonAt(i)->GetImage()) << i;
    }
  }
  ListSetup g(ui, "comments.pdf");
  ASSERT_EQ(g.Model()->SelectAnnot(g.Dict("c0"), g.Core()), 1);
  EXPECT_TRUE(::IsWindowEnabled(g.View()->GetButton(kAnnotListNext)->m_hWnd));
  EXPECT_FALSE(::IsWindowEnabled(g.View()->GetButton(kAnnotListPrevious)->m_hWnd));
}

}  // namespace
}  // namespace commentlist_view_test
