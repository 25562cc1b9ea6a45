// The list box: selection by mouse and keys, layout with its scroll bars,
// scrolling, and what it asks the theme to paint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ckl_refptr.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_listbox.h"
#include "xfa/widgets/library/cywl_listitemstore.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace listbox_test {

namespace {

// Items are indices + 1; the provider keeps styles, texts and rectangles.
class Items : public IYWL_ListBoxDP {
 public:
  explicit Items(int count) {
    for (int i = 0; i < count; ++i) {
      std::string text = "Item " + std::to_string(i);
      items.push_back({std::u16string(text.begin(), text.end()), 0, {}});
    }
  }
  KL_INT32 GetCaption(CYWL_Widget*, CKL_WideString&) override { return 0; }
  KL_INT32 CountItems(CYWL_Widget*) override { return static_cast<KL_INT32>(items.size()); }
  YWL_HLISTITEM GetItem(CYWL_Widget*, KL_INT32 index) override {
    return index >= 0 && index < CountItems(nullptr) ? index + 1 : 0;
  }
  KL_INT32 GetItemIndex(CYWL_Widget*, YWL_HLISTITEM item) override {
    return item >= 1 && item <= items.size() ? static_cast<KL_INT32>(item - 1) : -1;
  }
  KL_INT32 GetItemStyles(CYWL_Widget*, YWL_HLISTITEM item) override {
    return Get(item) ? static_cast<KL_INT32>(Get(item)->styles) : -1;
  }
  KL_INT32 GetItemText(CYWL_Widget*, YWL_HLISTITEM item, CKL_WideString& text) override {
    if (!Get(item)) return -1;
    text = CKL_WideString(Get(item)->text.c_str());
    return 0;
  }
  KL_INT32 GetItemRect(CYWL_Widget*, YWL_HLISTITEM item, CKL_RectF& rect) override {
    if (!Get(item)) return -1;
    rect = Get(item)->rect;
    return 0;
  }
  KL_INT32 SetItemStyles(CYWL_Widget*, YWL_HLISTITEM item, KL_UINT32 styles) override {
    if (!Get(item)) return -1;
    Get(item)->styles = styles;
    return 0;
  }
  KL_INT32 SetItemText(CYWL_Widget*, YWL_HLISTITEM, const CKL_WideString&) override { return 0; }
  KL_INT32 SetItemRect(CYWL_Widget*, YWL_HLISTITEM item, const CKL_RectF& rect) override {
    if (!Get(item)) return -1;
    Get(item)->rect = rect;
    return 0;
  }
  std::string Selected() {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].styles & YWL_ITEM_SELECTED) out += std::to_string(i);
    return out;
  }
  struct Item {
    std::u16string text;
    KL_UINT32 styles;
    CKL_RectF rect;
  };
  std::vector<Item> items;

 private:
  Item* Get(YWL_HLISTITEM item) {
    return item >= 1 && item <= items.size() ? &items[item - 1] : nullptr;
  }
};

class RecordingTheme : public CYWL_ListBoxThemePart {
 public:
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override {
    backgrounds.push_back(*params);
    focus_rects.push_back(params->data && params->part == 4 ? *static_cast<CKL_RectF*>(params->data)
                                                            : CKL_RectF{-1, -1, -1, -1});
    return 0;
  }
  KL_INT32 DrawText(CYWL_ThemeText* params) override {
    texts.push_back(*params);
    return 0;
  }
  std::vector<CYWL_ThemeBackground> backgrounds;
  std::vector<CKL_RectF> focus_rects;
  std::vector<CYWL_ThemeText> texts;
};

class Listener : public CYWL_Widget {
 public:
  KL_INT32 ProcessEvent(CYWL_Note* event) override {
    if (event->GetClassID() == YWL_CLASSID_EVTSELECTCHANGED) ++changes;
    return 1;
  }
  // Forwarded keys (Tab) reach the registered targets as messages.
  KL_INT32 ProcessMessage(CYWL_Note* message) override {
    if (message->GetClassID() == YWL_CLASSID_MSGKEY) ++keys;
    return 1;
  }
  int changes = 0;
  int keys = 0;
};

// Items are 20 high (font size 12 + 8); the client area is 100 x 100 inside
// a one-pixel border.
struct List {
  List(int count, KL_UINT32 styles_ex, KL_UINT32 styles = YWL_STYLE_BORDER | YWL_STYLE_VSCROLL,
       CKL_RectF rect = {0, 0, 102, 102})
      : items(count) {
    KL_EnsureGraphicsEngineForTests();
    theme.Initialize();
    listener = CKL_RefPtr<Listener>::Adopt(new Listener());
    listener->Initialize();
    listener->RegisterEventTarget();
    box = CKL_RefPtr<CYWL_ListBoxImpl>::Adopt(new CYWL_ListBoxImpl());
    box->GetProperties()->rect = rect;
    box->GetProperties()->styles = styles;
    box->GetProperties()->styles_ex = styles_ex;
    box->SetThemeProvider(&theme);
    box->SetDataProvider(&items);
    box->Initialize();
    box->Update();
  }
  ~List() {
    listener->UnregisterEventTarget();
    box->Finalize();
    listener->Finalize();
  }
  // Messages go through the manager's delegate as the page widgets send them.
  void Click(int index, KL_UINT32 flags = 0) {
    CYWL_MsgMouse mouse;
    mouse.command = YWL_MOUSE_LBUTTONDOWN;
    mouse.x = 10;
    mouse.y = 1 + 20 * index + 10 - Pos();
    mouse.flags = flags;
    mouse.dest = box.Get();
    delegate->OnProcessMessageToForm(box.Get(), &mouse);
    mouse.command = YWL_MOUSE_LBUTTONUP;
    delegate->OnProcessMessageToForm(box.Get(), &mouse);
  }
  void Key(KL_UINT32 code, KL_UINT32 flags = 0) {
    CYWL_MsgKey key;
    key.command = YWL_KEY_DOWN;
    key.key_code = code;
    key.flags = flags;
    delegate->OnProcessMessageToForm(box.Get(), &key);
  }
  // The host moves the focus with a set-focus message.
  void Focus(bool on) {
    CYWL_MsgSetFocus focus;
    (on ? focus.dest : focus.source) = box.Get();
    delegate->OnProcessMessageToForm(box.Get(), &focus);
  }
  KL_FLOAT Pos() {
    KL_FLOAT pos = 0;
    box->GetScrollPos(pos, true);
    return pos;
  }
  int Focused() { return items.GetItemIndex(nullptr, box->GetFocusedItem()); }
  int Anchor() { return items.GetItemIndex(nullptr, box->GetAnchor()); }

  CYWL_WidgetMgrDelegate* delegate = XFA_GetYWLApp()->GetWidgetMgr()->GetDelegate();
  Items items;
  RecordingTheme theme;
  CKL_RefPtr<Listener> listener;
  CKL_RefPtr<CYWL_ListBoxImpl> box;
};

constexpr KL_UINT32 kCtrl = YWL_KEYFLAG_CTRL;
constexpr KL_UINT32 kShift = YWL_KEYFLAG_SHIFT;

TEST(ListBoxTest, MouseSelection) {
  TestApp app;
  struct Step {
    int index;
    KL_UINT32 flags;
  };
  struct Case {
    const char* name;
    KL_UINT32 styles_ex;
    std::vector<Step> clicks;
    std::string selected;
    int anchor;
    int focused;
  } cases[] = {
      {"single", 0, {{1, 0}, {3, kCtrl}, {2, kShift}}, "2", -1, 2},
      {"same item twice", 0, {{2, 0}, {2, 0}}, "2", -1, 2},
      {"ctrl toggles", YWL_LISTBOX_MULTISELECT, {{1, kCtrl}, {3, kCtrl}, {1, kCtrl}}, "3", 1, 1},
      {"shift range", YWL_LISTBOX_MULTISELECT, {{1, 0}, {3, kShift}}, "123", 1, 3},
      {"shift range upwards", YWL_LISTBOX_MULTISELECT, {{3, 0}, {0, kShift}}, "0123", 3, 0},
      {"shift without anchor", YWL_LISTBOX_MULTISELECT, {{1, kShift}, {3, kShift}}, "13", -1, 3},
      {"plain click resets", YWL_LISTBOX_MULTISELECT, {{1, kCtrl}, {3, kCtrl}, {2, 0}}, "2", 2, 2},
      {"below the items", 0, {{1, 0}, {4, 0}}, "1", -1, 1},
  };
  for (const Case& c : cases) {
    List list(4, c.styles_ex);
    for (const Step& s : c.clicks) list.Click(s.index, s.flags);
    EXPECT_EQ(list.items.Selected(), c.selected) << c.name;
    EXPECT_EQ(list.Anchor(), c.anchor) << c.name;
    EXPECT_EQ(list.Focused(), c.focused) << c.name;
    // Every click on an item reports a change, changed or not.
    int on_items = 0;
    for (const Step& s : c.clicks) on_items += s.index < 4 ? 1 : 0;
    EXPECT_EQ(list.listener->changes, on_items) << c.name;
  }
}

TEST(ListBoxTest, KeyboardMoves) {
  TestApp app;
  struct Case {
    const char* name;
    KL_UINT32 styles_ex;
    std::vector<std::pair<KL_UINT32, KL_UINT32>> keys;
    std::string selected;
    int focused;
  } cases[] = {
      {"up without focus", 0, {{YWL_VK_UP, 0}}, "", -1},
      {"down without focus", 0, {{YWL_VK_DOWN, 0}}, "0", 0},
      {"end then up", 0, {{YWL_VK_END, 0}, {YWL_VK_UP, 0}}, "3", 3},
      {"home", 0, {{YWL_VK_END, 0}, {YWL_VK_HOME, 0}}, "0", 0},
      {"down past the end", 0, {{YWL_VK_END, 0}, {YWL_VK_DOWN, 0}}, "4", 4},
      {"shift extends",
       YWL_LISTBOX_MULTISELECT,
       {{YWL_VK_DOWN, 0}, {YWL_VK_DOWN, kShift}, {YWL_VK_DOWN, kShift}},
       "012",
       2},
      {"ctrl moves only the focus",
       YWL_LISTBOX_MULTISELECT,
       {{YWL_VK_DOWN, 0}, {YWL_VK_DOWN, kCtrl}, {YWL_VK_DOWN, kCtrl}},
       "0",
       2},
      {"other keys", 0, {{YWL_VK_LEFT, 0}, {YWL_VK_DELETE, 0}}, "", -1},
  };
  for (const Case& c : cases) {
    List list(5, c.styles_ex);
    // The keys go to the focused widget.
    list.Focus(true);
    for (auto [code, flags] : c.keys) list.Key(code, flags);
    EXPECT_EQ(list.items.Selected(), c.selected) << c.name;
    EXPECT_EQ(list.Focused(), c.focused) << c.name;
    EXPECT_EQ(list.listener->changes, 0) << c.name;
  }
  List list(3, 0);
  list.Focus(true);
  EXPECT_TRUE(list.box->GetStates() & YWL_STATE_FOCUSED);
  list.Key(YWL_VK_TAB);
  EXPECT_EQ(list.listener->keys, 1);
  list.Focus(false);
  EXPECT_FALSE(list.box->GetStates() & YWL_STATE_FOCUSED);
  list.Key(YWL_VK_DOWN);  // no focus widget: nobody gets it
  EXPECT_EQ(list.items.Selected(), "");
}

TEST(ListBoxTest, SelectionQueries) {
  TestApp app;
  List list(9, YWL_LISTBOX_MULTISELECT);
  for (int i : {1, 4, 7}) EXPECT_EQ(list.box->SetSelItem(i, true), 0);
  EXPECT_EQ(list.box->CountSelItems(), 3);
  EXPECT_EQ(list.box->GetSelIndex(2), 7);
  EXPECT_EQ(list.box->GetSelIndex(3), -1);
  CKL_WideString text;
  EXPECT_EQ(list.box->GetItemText(4, text), 0);
  EXPECT_EQ(text, CKL_WideString(u"Item 4"));
  EXPECT_EQ(list.box->GetItemText(9, text), -1);
  // An index naming no item selects all or clears, and still fails.
  EXPECT_EQ(list.box->SetSelItem(-1, true), -1);
  EXPECT_EQ(list.box->CountSelItems(), 9);
  list.box->SetFocusItem(list.items.GetItem(nullptr, 5));
  EXPECT_EQ(list.box->SetSelItem(99, false), -1);
  EXPECT_EQ(list.box->CountSelItems(), 0);
  EXPECT_EQ(list.Focused(), -1);

  // Single selection: selecting replaces; clearing stops at the first.
  List single(4, 0);
  single.box->SetSelItem(1, true);
  single.box->SetSelItem(2, true);
  EXPECT_EQ(single.items.Selected(), "2");
  single.box->SetSelItem(-1, true);  // no select-all without multiple selection
  EXPECT_EQ(single.items.Selected(), "2");

  // Without a provider.
  CKL_RefPtr<CYWL_ListBoxImpl> bare = CKL_RefPtr<CYWL_ListBoxImpl>::Adopt(new CYWL_ListBoxImpl());
  EXPECT_EQ(bare->CountSelItems(), 0);
  EXPECT_EQ(bare->GetSelIndex(0), -1);
  EXPECT_EQ(bare->SetSelItem(0, true), -1);
  EXPECT_EQ(bare->GetItemText(0, text), -1);
  EXPECT_EQ(bare->ScrollToVisible(1), -1);
  EXPECT_EQ(bare->SetThemeProvider(nullptr), -1);
}

TEST(ListBoxTest, LayoutAndBars) {
  TestApp app;
  struct Case {
    const char* name;
    int count;
    KL_UINT32 styles;
    KL_UINT32 styles_ex;
    bool vertical;
    bool horizontal;
  } cases[] = {
      {"fits", 4, YWL_STYLE_VSCROLL, 0, false, false},
      {"overflows", 6, YWL_STYLE_VSCROLL, 0, true, false},
      {"overflow without style", 6, 0, 0, false, false},
      {"always shown", 1, YWL_STYLE_VSCROLL | YWL_STYLE_HSCROLL, YWL_LISTBOX_SHOWSCROLLBARS, true,
       true},
      {"columns add no vertical bar", 6, YWL_STYLE_VSCROLL, YWL_LISTBOX_COLUMNS, false, false},
  };
  for (const Case& c : cases) {
    List list(c.count, c.styles_ex, c.styles | YWL_STYLE_BORDER);
    EXPECT_EQ(list.box->IsVScrollShown(), c.vertical) << c.name;
    EXPECT_EQ(list.box->IsHScrollShown(), c.horizontal) << c.name;
    KL_FLOAT pos;
    EXPECT_EQ(list.box->GetScrollPos(pos, true), c.vertical ? 0 : -1) << c.name;
    if (list.box->GetVScrollBar()) {
      EXPECT_EQ(list.box->GetVScrollBar()->IsVisible(), c.vertical) << c.name;
    }
  }
  List list(6, YWL_LISTBOX_SHOWSCROLLBARS,
            YWL_STYLE_BORDER | YWL_STYLE_VSCROLL | YWL_STYLE_HSCROLL);
  CKL_RectF corner = list.box->GetCornerRect();
  EXPECT_FLOAT_EQ(corner.left, 1 + 100 - 17);
  EXPECT_FLOAT_EQ(corner.top, 1 + 100 - 17);
  EXPECT_FLOAT_EQ(corner.width, 17);
  CYWL_ScrollBar* bar = list.box->GetVScrollBar();
  KL_FLOAT min, max;
  bar->GetRange(min, max);
  EXPECT_FLOAT_EQ(max, 120 - 83);
  EXPECT_FLOAT_EQ(bar->GetPageSize(), 83 * 0.9f);
  CKL_RectF item;
  list.items.GetItemRect(nullptr, 2, item);
  EXPECT_FLOAT_EQ(item.top, 20);
  EXPECT_FLOAT_EQ(item.height, 20);
  EXPECT_FLOAT_EQ(item.width, 100);  // raised to the client width
  // Auto size: the widest text plus 4 by the items' height, plus the border.
  CKL_RectF autosize;
  list.box->GetWidgetRect(autosize, true);
  EXPECT_FLOAT_EQ(autosize.height, 120 + 2);
  EXPECT_GT(autosize.width, 6);
  EXPECT_EQ(list.box->GetTextAlignment(), 4);
  EXPECT_EQ(list.box->GetTextStyles(), YWL_TEXTSTYLE_SINGLELINE);
  List rtl(1, YWL_LISTBOX_RTL | YWL_LISTBOX_ALIGN_MASK);
  EXPECT_EQ(rtl.box->GetTextAlignment(), 5);
  EXPECT_EQ(rtl.box->GetTextStyles(), YWL_TEXTSTYLE_SINGLELINE | YWL_TEXTSTYLE_RTL);
  list.box->LockUpdate();
  EXPECT_EQ(list.box->Update(), -1);
  list.box->UnlockUpdate();
}

TEST(ListBoxTest, Scrolling) {
  TestApp app;
  List list(10, 0);  // 200 of content in 100: range 0..100, page 90
  CYWL_ScrollBar* bar = list.box->GetVScrollBar();
  ASSERT_NE(bar, nullptr);
  struct Case {
    KL_INT32 code;
    KL_FLOAT from;
    KL_FLOAT to;
  } cases[] = {
      {YWL_SCROLL_MIN, 50, 0},           {YWL_SCROLL_MAX, 50, 100},
      {YWL_SCROLL_PAGEBACKWARD, 3, 0},   {YWL_SCROLL_PAGEFORWARD, 50, 100},
      {YWL_SCROLL_PAGEFORWARD, 5, 95},   {YWL_SCROLL_STEPBACKWARD, 50, 40},
      {YWL_SCROLL_STEPFORWARD, 95, 100}, {YWL_SCROLL_TRACKPOS, 33, 33},
      {YWL_SCROLL_ENDSCROLL, 33, 60},
  };
  for (const Case& c : cases) {
    bar->SetPos(60);
    CYWL_EvtScroll event;
    event.source = bar;
    event.code = c.code;
    event.pos = c.from;
    list.box->ProcessEvent(&event);
    EXPECT_FLOAT_EQ(bar->GetPos(), c.to) << c.code << " from " << c.from;
  }
  // Scroll events of other bars are not ours.
  CYWL_EvtScroll foreign;
  foreign.code = YWL_SCROLL_MIN;
  bar->SetPos(60);
  EXPECT_EQ(list.box->ProcessEvent(&foreign), 0);
  EXPECT_FLOAT_EQ(bar->GetPos(), 60);
  EXPECT_EQ(list.box->ProcessEvent(nullptr), -1);

  // Keys scroll the focus item into view; a click hits through the offset.
  bar->SetPos(0);
  list.Focus(true);
  list.Key(YWL_VK_END);
  EXPECT_FLOAT_EQ(list.Pos(), 100);
  list.Click(6);
  EXPECT_EQ(list.items.Selected(), "6");
  list.Key(YWL_VK_HOME);
  EXPECT_FLOAT_EQ(list.Pos(), 0);
  EXPECT_EQ(list.box->ScrollToVisible(2), 0);

  // An item taller than the view: Down aligns its bottom, Up its top.
  List tall(3, 0, YWL_STYLE_BORDER | YWL_STYLE_VSCROLL, {0, 0, 102, 12});
  tall.box->SetFocusItem(1);
  EXPECT_EQ(tall.box->ScrollToVisible(2), 1);
  EXPECT_FLOAT_EQ(tall.Pos(), 40 - 10);
  EXPECT_EQ(tall.box->ScrollToVisible(1), 1);
  EXPECT_FLOAT_EQ(tall.Pos(), 0);
}

TEST(ListBoxTest, Painting) {
  TestApp app;
  struct Case {
    const char* name;
    KL_UINT32 styles;
    bool focus;
    bool disabled;
    KL_UINT32 focus_state;
    bool narrowed;
  } cases[] = {
      {"plain", YWL_STYLE_BORDER, false, false, 0, false},
      {"focused", YWL_STYLE_BORDER, true, false, 4, false},
      {"focused beside a bar", YWL_STYLE_BORDER | YWL_STYLE_VSCROLL, true, false, 4, true},
      {"disabled", YWL_STYLE_BORDER, true, true, 6, false},
  };
  for (const Case& c : cases) {
    List list(8, 0, c.styles);
    list.box->SetSelItem(1, true);
    list.box->SetFocusItem(list.items.GetItem(nullptr, 2));
    if (c.focus) list.box->GetProperties()->states |= YWL_STATE_FOCUSED;
    if (c.disabled) list.box->GetProperties()->states |= YWL_STATE_DISABLED;
    list.theme.backgrounds.clear();
    list.theme.texts.clear();
    list.theme.focus_rects.clear();
    CKL_Graphics* none = nullptr;
    EXPECT_EQ(list.box->DrawWidget(none, nullptr), -1);
    // Border, background, then the five visible items (0..4, item 5 starts at
    // the bottom edge).
    CKL_Graphics graphics;
    EXPECT_EQ(list.box->DrawWidget(&graphics, nullptr), 0) << c.name;
    ASSERT_EQ(list.theme.backgrounds.size(), 2u + 5u) << c.name;
    EXPECT_EQ(list.theme.backgrounds[1].part, 3) << c.name;
    EXPECT_EQ(list.theme.texts.size(), 5u) << c.name;
    const CYWL_ThemeBackground& selected = list.theme.backgrounds[2 + 1];
    const CYWL_ThemeBackground& focused = list.theme.backgrounds[2 + 2];
    EXPECT_EQ(selected.states, c.disabled ? 2u : 1u) << c.name;
    EXPECT_EQ(focused.states, c.focus_state) << c.name;
    EXPECT_FLOAT_EQ(focused.rect.left, c.narrowed ? 2 : 1) << c.name;
    EXPECT_FLOAT_EQ(focused.rect.width, c.narrowed ? 100 - 18 : 100) << c.name;
    if (c.narrowed) {
      EXPECT_FLOAT_EQ(list.theme.focus_rects[2 + 2].left, 1.5f) << c.name;
      EXPECT_FLOAT_EQ(list.theme.focus_rects[2 + 2].height, 18.5f) << c.name;
    }
    const CYWL_ThemeText& text = list.theme.texts[0];
    EXPECT_FLOAT_EQ(text.rect.left, 3) << c.name;
    EXPECT_FLOAT_EQ(text.rect.top, 5) << c.name;
    EXPECT_FLOAT_EQ(text.rect.height, 12) << c.name;
    EXPECT_EQ(text.alignment, 4) << c.name;
  }
}

// The list box with its own items.
TEST(ListBoxTest, BuiltInItems) {
  TestApp app;
  auto selected = [](CYWL_ListBox* box) {
    std::string out;
    for (KL_INT32 i = 0; i < box->GetStore()->Count(); ++i)
      if (box->GetStore()->At(i)->styles & YWL_ITEM_SELECTED) out += std::to_string(i);
    return out;
  };
  struct Case {
    int count;
    std::vector<int> deletes;
    std::string selected;  // after the deletes
    int remaining;
  } cases[] = {
      {5, {3}, "3", 4},     // item 3 of 4 left is the old item 4
      {5, {4}, "3", 4},     // the last: its predecessor
      {1, {0}, "", 0},      // the only item: nothing to select
      {3, {7, -1}, "", 3},  // out of range: nothing happens
      {3, {0, 0}, "0", 1},  // neighbours chosen twice collapse to one item
  };
  CYWL_WidgetProperties props;
  props.rect = {0, 0, 104, 104};
  for (const Case& c : cases) {
    CKL_RefPtr<CYWL_ListBox> box = CKL_RefPtr<CYWL_ListBox>::Adopt(new CYWL_ListBox(props));
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(box->AddString(u"x", false), 1);
    for (int index : c.deletes) box->DeleteItem(index);
    EXPECT_EQ(selected(box.Get()), c.selected) << c.count << " items";
    EXPECT_EQ(box->GetStore()->Count(), c.remaining) << c.count << " items";
  }

  CYWL_ListBoxThemePart theme;
  theme.Initialize();
  KL_EnsureGraphicsEngineForTests();
  CKL_RefPtr<CYWL_ListBox> box = CKL_RefPtr<CYWL_ListBox>::Adopt(new CYWL_ListBox(props));
  EXPECT_EQ(box->GetStyles() & CYWL_ListBox::kConstructionStyles,
            CYWL_ListBox::kConstructionStyles);
  box->SetThemeProvider(&theme);
  box->Initialize();
  box->AddString(u"Red", false);
  box->AddString(u"Green", true);
  box->AddString(u"Blue", false);
  box->Update();
  EXPECT_EQ(box->GetSelIndex(0), 1);
  EXPECT_EQ(box->DeleteItem(1), 1);
  EXPECT_EQ(box->GetSelIndex(0), 1);  // Blue moved up into the gap
  CKL_WideString text;
  box->GetItemText(1, text);
  EXPECT_EQ(text, CKL_WideString(u"Blue"));
  // Handles stay valid while their items live.
  IYWL_ListBoxDP* store = box->GetStore();
  YWL_HLISTITEM blue = store->GetItem(box.Get(), 1);
  EXPECT_EQ(store->GetItemIndex(box.Get(), blue), 1);
  EXPECT_EQ(store->GetItemIndex(box.Get(), 12345), -1);
  EXPECT_EQ(store->GetItem(box.Get(), 2), 0u);
  EXPECT_EQ(store->GetItemStyles(box.Get(), 0), -1);
  EXPECT_EQ(store->SetItemText(box.Get(), 0, u"x"), -1);
  EXPECT_EQ(box->DeleteAll(), 1);
  EXPECT_EQ(box->CountSelItems(), 0);
  box->Update();
  box->Finalize();
}

}  // namespace

}  // namespace listbox_test
