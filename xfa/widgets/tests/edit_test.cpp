// The edit widget over the text-edit engine: the parameters it hands the
// engine, typing and keys, mouse selection, scrolling to the caret, the
// caret hook, and random sequences checked against a plain string editor.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/ckl_refptr.h"
#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/edit/ckl_texteditpage.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/library/cywl_edit.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace edit_test {

namespace {

// Answers font size and line height as the test asks; a missing capacity
// when told so.
class EditTheme : public CYWL_EditThemePart {
 public:
  void* GetCapacity(CYWL_ThemeParams* params, KL_INT32 id) override {
    if (id == missing) return nullptr;
    if (id == YWL_CAPACITY_FONT_SIZE && font_size > 0) {
      value = font_size;
      return &value;
    }
    if (id == YWL_CAPACITY_LINE_HEIGHT && line_height >= -1) {
      value = line_height;
      return &value;
    }
    return CYWL_EditThemePart::GetCapacity(params, id);
  }
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override {
    if (params->path) ++selection_paths;
    return CYWL_EditThemePart::DrawBackground(params);
  }
  KL_INT32 missing = 0;
  KL_FLOAT font_size = 0;
  KL_FLOAT line_height = -2;  // below -1: the theme's own
  KL_FLOAT value = 0;
  int selection_paths = 0;
};

struct CaretCall {
  CYWL_Widget* top;
  bool show;
  CKL_RectF rect;
};
std::vector<CaretCall>* g_carets = nullptr;
void RecordCaret(CYWL_Widget* top, bool show, const CKL_RectF* rect) {
  if (g_carets) g_carets->push_back({top, show, rect ? *rect : CKL_RectF{}});
}

constexpr KL_UINT32 kShift = YWL_KEYFLAG_SHIFT;
constexpr KL_UINT32 kCtrl = YWL_KEYFLAG_CTRL;

// An edit inside a top-level form at (5, 7); one-pixel border around the
// client area. Messages go through the manager's delegate.
struct Edit {
  Edit(KL_UINT32 styles_ex, KL_UINT32 styles = YWL_STYLE_BORDER, CKL_RectF rect = {0, 0, 102, 22},
       EditTheme* custom = nullptr) {
    KL_EnsureGraphicsEngineForTests();
    theme.Initialize();
    if (custom) custom->Initialize();
    CYWL_WidgetProperties form_props;
    form_props.rect = {5, 7, 400, 400};
    form_props.styles = YWL_STYLE_POPUP;
    form = CKL_RefPtr<CYWL_Widget>::Adopt(new CYWL_Widget(form_props, nullptr));
    form->Initialize();
    CYWL_WidgetProperties props;
    props.rect = rect;
    props.styles = styles;
    props.styles_ex = styles_ex;
    props.parent = form.Get();
    edit = CKL_RefPtr<CYWL_EditImpl>::Adopt(new CYWL_EditImpl(props, nullptr));
    edit->SetThemeProvider(custom ? custom : &theme);
    edit->Initialize();
    edit->Update();
    g_carets = &carets;
    XFA_SetShowYWLCaretHook(RecordCaret);
  }
  ~Edit() {
    XFA_SetShowYWLCaretHook(nullptr);
    g_carets = nullptr;
    edit->Finalize();
    form->Finalize();
  }
  void Send(CYWL_Note* note) { delegate->OnProcessMessageToForm(edit.Get(), note); }
  void Focus(bool on) {
    CYWL_MsgSetFocus focus;
    (on ? focus.dest : focus.source) = edit.Get();
    Send(&focus);
  }
  void Key(KL_UINT32 code, KL_UINT32 flags = 0) {
    CYWL_MsgKey key;
    key.command = YWL_KEY_DOWN;
    key.key_code = code;
    key.flags = flags;
    Send(&key);
  }
  void Char(char16_t c) {
    CYWL_MsgKey key;
    key.command = YWL_KEY_CHAR;
    key.key_code = c;
    Send(&key);
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) Char(c);
  }
  void Mouse(KL_INT32 command, KL_FLOAT x, KL_FLOAT y, KL_UINT32 flags = 0) {
    CYWL_MsgMouse mouse;
    mouse.command = command;
    mouse.x = x;
    mouse.y = y;
    mouse.flags = flags;
    Send(&mouse);
  }
  std::u16string Text() {
    CKL_WideString text;
    edit->GetText(text);
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
  }
  std::string Selection() {
    std::string out;
    for (KL_INT32 i = 0; i < edit->CountSelRanges(); ++i) {
      KL_INT32 start = 0;
      KL_INT32 count = edit->GetSelRange(i, start);
      out += std::to_string(start) + "+" + std::to_string(count) + " ";
    }
    return out;
  }
  // The x of the middle of a character of the first line, in edit
  // coordinates.
  KL_FLOAT CharX(KL_INT32 index) {
    CKL_TextEditPage* page = edit->GetEngine()->GetPage(0);
    CKL_RectF box;
    page->GetCharBox(index, box, false);
    return box.left + box.width / 2 + edit->GetEngineRect().left - edit->GetHOffset();
  }

  CYWL_WidgetMgrDelegate* delegate = XFA_GetYWLApp()->GetWidgetMgr()->GetDelegate();
  CYWL_EditThemePart theme;
  CKL_RefPtr<CYWL_Widget> form;
  CKL_RefPtr<CYWL_EditImpl> edit;
  std::vector<CaretCall> carets;
};

TEST(EditTest, EngineParameters) {
  TestApp app;
  struct Case {
    const char* name;
    KL_UINT32 styles_ex;
    KL_UINT32 styles;
    KL_UINT32 edit_styles;
    KL_UINT32 layout_styles;
    KL_UINT32 alignment;
    bool tall;
  } cases[] = {
      {"single line fits the view", 0, 0, 0x10, 0, 0x8, false},
      {"single line scrolling", YWL_EDIT_AUTOHSCROLL, 0, 0, 0, 0x8, false},
      {"multi-line fixed", YWL_EDIT_MULTILINE, 0, 0x1 | 0x12 | 0x8, 0, 0x8, false},
      {"multi-line with bars", YWL_EDIT_MULTILINE, YWL_STYLE_HSCROLL | YWL_STYLE_VSCROLL, 0x1, 0,
       0x8, true},
      {"multi-line auto vertical", YWL_EDIT_MULTILINE | YWL_EDIT_AUTOVSCROLL, 0, 0x1 | 0x12, 0, 0x8,
       true},
      {"read-only number password", YWL_EDIT_READONLY | YWL_EDIT_NUMBER | YWL_EDIT_PASSWORD, 0,
       0x10 | 0x4 | 0x100 | 0x200, 0, 0x8, false},
      {"engine layout bits", 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | YWL_EDIT_COMB,
       YWL_STYLE_RTLREADING, 0x10, 0x1 | 0x2 | 0x4 | 0x80 | 0x20 | 0x10 | 0x8, 0x8, false},
      {"centre justified", YWL_EDIT_HALIGN_CENTER | YWL_EDIT_JUSTIFIED, 0, 0x10, 0, 0x1 | 0x10,
       false},
      {"right distributed", YWL_EDIT_HALIGN_RIGHT | YWL_EDIT_DISTRIBUTED, 0, 0x10, 0, 0x2 | 0x20,
       false},
  };
  for (const Case& c : cases) {
    Edit e(c.styles_ex, YWL_STYLE_BORDER | c.styles, {0, 0, 102, 102});
    e.edit->SetText(u"");
    e.edit->Update();
    const KL_TextEditParams& p = e.edit->GetEngine()->GetParams();
    EXPECT_EQ(p.edit_styles, c.edit_styles) << c.name;
    EXPECT_EQ(p.layout_styles, c.layout_styles) << c.name;
    EXPECT_EQ(p.alignment, c.alignment) << c.name;
    EXPECT_EQ(p.plate_width, e.edit->GetEngineRect().width) << c.name;
    EXPECT_EQ(p.plate_height, c.tall ? 65535 : e.edit->GetEngineRect().height) << c.name;
    EXPECT_EQ(p.lines_per_page, c.tall ? 65535 / 12 : 100 / 12) << c.name;
    EXPECT_EQ(p.font_size, 12);
    EXPECT_EQ(p.tab_width, 12);
    EXPECT_EQ(p.tab_mode, 1);
    EXPECT_EQ(p.paragraph_char, u'\n');
    EXPECT_EQ(p.event_sink, static_cast<IKL_TextEditEventSink*>(e.edit.Get()));
  }
}

TEST(EditTest, LineHeightAndMissingCapacities) {
  TestApp app;
  struct Case {
    const char* name;
    KL_FLOAT line_height;
    KL_INT32 missing;
    KL_INT32 lines;  // -1: parameters not handed over
  } cases[] = {
      {"zero line height", 0, 0, 1},
      {"negative line height", -1, 0, 1},
      {"taller than the page", 50, 0, 1},
      {"no font", 12, YWL_CAPACITY_FONT, -1},
      {"no text colour", 12, YWL_CAPACITY_TEXT_COLOR, -1},
      {"no line height", 12, YWL_CAPACITY_LINE_HEIGHT, -1},
  };
  for (const Case& c : cases) {
    EditTheme theme;
    theme.line_height = c.line_height;
    theme.missing = c.missing;
    Edit e(0, YWL_STYLE_BORDER, {0, 0, 102, 22}, &theme);
    e.edit->SetText(u"abc");
    e.edit->Update();
    const KL_TextEditParams& p = e.edit->GetEngine()->GetParams();
    if (c.lines < 0) {
      EXPECT_EQ(p.event_sink, nullptr) << c.name;
    } else {
      EXPECT_EQ(p.lines_per_page, c.lines) << c.name;
      EXPECT_EQ(p.event_sink, static_cast<IKL_TextEditEventSink*>(e.edit.Get())) << c.name;
    }
    // Focus and typing work either way (without parameters the engine
    // cannot lay out, so the caret stays at the start).
    e.Focus(true);
    e.Key(YWL_VK_END, kCtrl);
    e.Char(u'd');
    EXPECT_EQ(e.Text(), c.lines < 0 ? u"dabc" : u"abcd") << c.name;
  }
}

TEST(EditTest, TypingAndKeys) {
  TestApp app;
  struct Step {
    bool key;  // key down, else a character
    KL_UINT32 code;
    KL_UINT32 flags;
  };
  struct Case {
    const char* name;
    KL_UINT32 styles_ex;
    std::u16string start;
    std::vector<Step> steps;
    std::u16string text;
    KL_INT32 caret;
  } cases[] = {
      {"enter without want-return", YWL_EDIT_MULTILINE, u"ab", {{false, 13, 0}}, u"ab", 2},
      {"enter with want-return",
       YWL_EDIT_MULTILINE | YWL_EDIT_WANTRETURN,
       u"ab",
       {{true, YWL_VK_LEFT, 0}, {false, 13, 0}},
       u"a\nb",
       2},
      {"line feed and escape ignored",
       YWL_EDIT_MULTILINE | YWL_EDIT_WANTRETURN,
       u"ab",
       {{false, 10, 0}, {false, 27, 0}},
       u"ab",
       2},
      {"tab is a character", YWL_EDIT_AUTOHSCROLL, u"ab", {{false, 9, 0}}, u"ab\t", 3},
      {"backspace and delete",
       YWL_EDIT_AUTOHSCROLL,
       u"abcd",
       {{false, 8, 0}, {true, YWL_VK_HOME, 0}, {true, YWL_VK_DELETE, 0}},
       u"bc",
       0},
      {"shift selection replaced",
       YWL_EDIT_AUTOHSCROLL,
       u"abcd",
       {{true, YWL_VK_LEFT, kShift}, {true, YWL_VK_LEFT, kShift}, {false, u'X', 0}},
       u"abX",
       3},
      {"ctrl home then end",
       YWL_EDIT_AUTOHSCROLL,
       u"abcd",
       {{true, YWL_VK_HOME, kCtrl}, {false, u'<', 0}, {true, YWL_VK_END, kCtrl}, {false, u'>', 0}},
       u"<abcd>",
       6},
      {"read-only takes nothing",
       YWL_EDIT_READONLY | YWL_EDIT_AUTOHSCROLL,
       u"ab",
       {{false, u'x', 0}, {false, 8, 0}, {true, YWL_VK_HOME, 0}, {true, YWL_VK_DELETE, 0}},
       u"ab",
       0},
      {"numbers only refuses every insertion",
       YWL_EDIT_NUMBER | YWL_EDIT_AUTOHSCROLL,
       u"12",
       {{false, u'3', 0}},
       u"12",
       2},
      {"other keys ignored",
       YWL_EDIT_AUTOHSCROLL,
       u"ab",
       {{true, 0x41, 0}, {true, 0x70, 0}},
       u"ab",
       2},
  };
  for (const Case& c : cases) {
    Edit e(c.styles_ex, YWL_STYLE_BORDER, {0, 0, 202, 62});
    e.edit->SetText(CKL_WideString(c.start.c_str()));
    e.Focus(true);
    e.Key(YWL_VK_END, kCtrl);
    for (const Step& s : c.steps) {
      if (s.key)
        e.Key(s.code, s.flags);
      else
        e.Char(static_cast<char16_t>(s.code));
    }
    EXPECT_EQ(e.Text(), c.text) << c.name;
    EXPECT_EQ(e.edit->GetCaretPos(), c.caret) << c.name;
  }
}

TEST(EditTest, OperationsWithoutEngineAndPlainEditRules) {
  TestApp app;
  Edit e(YWL_EDIT_AUTOHSCROLL);
  // Nothing exists before the first text or focus.
  EXPECT_EQ(e.edit->GetTextLength(), -1);
  EXPECT_EQ(e.edit->GetCaretPos(), -1);
  EXPECT_EQ(e.edit->SetCaretPos(0, true), -1);
  EXPECT_EQ(e.edit->CountSelRanges(), 0);
  KL_INT32 start = 0;
  EXPECT_EQ(e.edit->GetSelRange(0, start), -1);
  EXPECT_EQ(e.edit->SetAliasChar(u'#'), -1);
  EXPECT_EQ(e.edit->FindNext(nullptr), -1);
  EXPECT_EQ(e.edit->StartFind(u"a", 0, KL_TEXTEDIT_FIND_FORWARD), nullptr);
  EXPECT_EQ(e.edit->Undo({1, 2, 3}), 0);
  EXPECT_EQ(e.edit->GetLimit(), -1);

  e.edit->SetText(u"one two three");
  e.edit->Update();
  e.edit->SetLimit(14);
  EXPECT_EQ(e.edit->GetLimit(), 14);
  EXPECT_EQ(e.edit->GetEngine()->GetTextLimit(), 14);
  // The plain edit has no clipboard: copy and paste change nothing, cut
  // deletes the first range.
  e.edit->AddSelRange(4, 4);
  EXPECT_EQ(e.edit->DoClipboard(1), 0);
  EXPECT_EQ(e.edit->DoClipboard(3), 0);
  EXPECT_EQ(e.Text(), u"one two three");
  e.edit->DoClipboard(2);
  EXPECT_EQ(e.Text(), u"one three");
  EXPECT_EQ(e.edit->SetFormatBlock(u"x"), 0);
  EXPECT_EQ(e.Text(), u"one three");
  // A read-only edit refuses Insert before the engine is asked.
  e.edit->GetProperties()->styles_ex |= YWL_EDIT_READONLY;
  EXPECT_EQ(e.edit->Insert(0, u"x", 1), -1);
  e.edit->GetProperties()->styles_ex &= ~YWL_EDIT_READONLY;
  // Typing makes undo records; the plain edit throws them away quietly.
  e.Focus(true);
  e.Key(YWL_VK_END, kCtrl);
  e.Type(u"!");
  EXPECT_EQ(e.Text(), u"one three!");
  // Search through the edit.
  CKL_FindContext* find = e.edit->StartFind(u"e", 0, KL_TEXTEDIT_FIND_FORWARD);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(e.edit->FindNext(find), 2);
  e.edit->EndFind(find);
  e.edit->SetTabWidth(99, 40, false);
  EXPECT_EQ(e.edit->GetEngine()->GetParams().tab_width, 40);
  EXPECT_EQ(e.edit->GetEngine()->GetParams().tab_mode, 0);
  e.edit->AddSelRange(0, 3);
  e.edit->AddSelRange(4, 5);
  e.edit->ReplaceSelections(u"#");
  EXPECT_EQ(e.Text(), u"# #!");
  e.edit->AddSelRange(0, 1);
  e.edit->AddSelRange(3, 1);
  e.edit->DeleteSelections();
  EXPECT_EQ(e.Text(), u" #");
  EXPECT_EQ(e.edit->CountSelRanges(), 0);
  e.edit->DeleteSelections();
  EXPECT_EQ(e.Text(), u" #");
  e.edit->DeleteRange(0, 1);
  e.edit->Replace(0, 1, u"ok");
  EXPECT_EQ(e.Text(), u"ok");
}

TEST(EditTest, MouseSelection) {
  TestApp app;
  Edit e(YWL_EDIT_AUTOHSCROLL, YWL_STYLE_BORDER, {0, 0, 202, 22});
  e.edit->SetText(u"alpha beta");
  e.edit->Update();
  KL_FLOAT y = 10;
  // A press takes the focus (in host mode the host sends it) and sets the
  // anchor.
  e.Focus(true);
  e.Mouse(YWL_MOUSE_LBUTTONDOWN, e.CharX(2) - 1, y);
  e.Mouse(YWL_MOUSE_LBUTTONUP, e.CharX(2) - 1, y);
  KL_INT32 anchor = e.edit->GetAnchor();
  EXPECT_EQ(e.Selection(), "");
  // Shift-click at the anchor selects nothing and keeps it.
  e.Mouse(YWL_MOUSE_LBUTTONDOWN, e.CharX(2) - 1, y, kShift);
  e.Mouse(YWL_MOUSE_LBUTTONUP, e.CharX(2) - 1, y, kShift);
  EXPECT_EQ(e.Selection(), "");
  EXPECT_EQ(e.edit->GetAnchor(), anchor);
  // Shift-click further on selects from the anchor.
  e.Mouse(YWL_MOUSE_LBUTTONDOWN, e.CharX(7) - 1, y, kShift);
  e.Mouse(YWL_MOUSE_LBUTTONUP, e.CharX(7) - 1, y, kShift);
  EXPECT_EQ(e.Selection(), std::to_string(anchor) + "+" + std::to_string(7 - anchor) + " ");
  // A drag that ends past the text selects to its end.
  e.Mouse(YWL_MOUSE_LBUTTONDOWN, e.CharX(6) - 1, y);
  e.Mouse(YWL_MOUSE_MOVE, 190, y);
  e.Mouse(YWL_MOUSE_LBUTTONUP, 190, y);
  EXPECT_EQ(e.Selection(), "6+4 ");
  // Moving without the button pressed does nothing.
  e.Mouse(YWL_MOUSE_MOVE, e.CharX(0), y);
  EXPECT_EQ(e.Selection(), "6+4 ");
  // A double click selects the word, caret on its last character.
  e.Mouse(YWL_MOUSE_LBUTTONDOWN, e.CharX(1), y);
  e.Mouse(YWL_MOUSE_LBUTTONUP, e.CharX(1), y);
  e.Mouse(YWL_MOUSE_LBUTTONDBLCLK, e.CharX(1), y);
  EXPECT_EQ(e.Selection(), "0+5 ");
  // After the word's last character.
  EXPECT_EQ(e.edit->GetCaretPos(), 5);
  // The right button only places the caret.
  e.Mouse(YWL_MOUSE_RBUTTONDOWN, e.CharX(8) - 1, y);
  EXPECT_EQ(e.edit->GetCaretPos(), 8);
}

TEST(EditTest, CaretHook) {
  TestApp app;
  Edit e(YWL_EDIT_AUTOHSCROLL, YWL_STYLE_BORDER, {10, 20, 102, 22});
  e.edit->SetText(u"abc");
  e.Focus(true);
  ASSERT_FALSE(e.carets.empty());
  CaretCall shown = e.carets.back();
  EXPECT_TRUE(shown.show);
  EXPECT_EQ(shown.top, e.form.Get());
  // In the form's coordinates: the edit sits at (10, 20), its engine area
  // one pixel further in.
  EXPECT_GE(shown.rect.left, 11);
  EXPECT_GE(shown.rect.top, 21);
  EXPECT_LE(shown.rect.top + shown.rect.height, 20 + 21);
  e.Focus(false);
  EXPECT_FALSE(e.carets.back().show);
  // Without a hook nothing is shown and nothing breaks.
  XFA_SetShowYWLCaretHook(nullptr);
  size_t before = e.carets.size();
  e.Focus(true);
  EXPECT_EQ(e.carets.size(), before);
}

TEST(EditTest, NoTopLevelNoCaret) {
  TestApp app;
  KL_EnsureGraphicsEngineForTests();
  CYWL_EditThemePart theme;
  theme.Initialize();
  auto edit = CKL_RefPtr<CYWL_EditImpl>::Adopt(new CYWL_EditImpl());
  edit->GetProperties()->rect = {0, 0, 100, 20};
  edit->SetThemeProvider(&theme);
  edit->Initialize();
  edit->Update();
  std::vector<CaretCall> carets;
  g_carets = &carets;
  XFA_SetShowYWLCaretHook(RecordCaret);
  CYWL_MsgSetFocus focus;
  focus.dest = edit.Get();
  XFA_GetYWLApp()->GetWidgetMgr()->GetDelegate()->OnProcessMessageToForm(edit.Get(), &focus);
  EXPECT_TRUE(carets.empty());
  XFA_SetShowYWLCaretHook(nullptr);
  g_carets = nullptr;
  edit->Finalize();
}

TEST(EditTest, ScrollingToTheCaret) {
  TestApp app;
  // Single line, scrolling: the offset follows the caret right and back.
  {
    Edit e(YWL_EDIT_AUTOHSCROLL);
    e.Focus(true);
    e.Type(u"the quick brown fox jumps over the lazy dog");
    EXPECT_GT(e.edit->GetHOffset(), 0);
    EXPECT_EQ(e.carets.back().show, true);
    e.Key(YWL_VK_HOME, kCtrl);
    EXPECT_EQ(e.edit->GetHOffset(), 0);
    e.Key(YWL_VK_END, kCtrl);
    EXPECT_GT(e.edit->GetHOffset(), 0);
    // Emptying the text pulls the offset back on the next caret change.
    e.edit->AddSelRange(0, -1);
    e.Char(8);
    EXPECT_EQ(e.Text(), u"");
    EXPECT_EQ(e.edit->GetHOffset(), 0);
    EXPECT_EQ(e.edit->GetVOffset(), 0);
  }
  // Single line fitting the view: takes only what fits.
  {
    Edit e(0);
    e.Focus(true);
    e.Type(u"the quick brown fox jumps over the lazy dog");
    EXPECT_LT(e.Text().size(), 43u);
    EXPECT_GT(e.Text().size(), 3u);
    EXPECT_EQ(e.edit->GetHOffset(), 0);
    CKL_TextEditPage* page = e.edit->GetEngine()->GetPage(0);
    EXPECT_LE(page->GetContentBox().width, e.edit->GetEngineRect().width);
  }
  // A font larger than the view never scrolls vertically.
  {
    EditTheme big;
    big.font_size = 40;
    big.line_height = 40;
    Edit e(YWL_EDIT_MULTILINE | YWL_EDIT_WANTRETURN | YWL_EDIT_AUTOVSCROLL, YWL_STYLE_BORDER,
           {0, 0, 102, 22}, &big);
    e.Focus(true);
    e.Type(u"a\rb\rc");
    EXPECT_EQ(e.Text(), u"a\nb\nc");
    EXPECT_EQ(e.edit->GetVOffset(), 0);
  }
}

TEST(EditTest, VerticalBarFollowsTheText) {
  TestApp app;
  Edit e(YWL_EDIT_MULTILINE | YWL_EDIT_WANTRETURN, YWL_STYLE_BORDER | YWL_STYLE_VSCROLL,
         {0, 0, 102, 52});
  ASSERT_TRUE(e.edit->IsVScrollShown());
  CYWL_ScrollBar* bar = e.edit->GetVScrollBar();
  EXPECT_EQ(e.edit->GetEngineRect().width, 100 - 17);
  e.Focus(true);
  e.Type(u"1\r2\r3\r4\r5\r6\r7\r8");
  EXPECT_GT(e.edit->GetVOffset(), 0);
  EXPECT_FALSE(bar->GetStates() & YWL_STATE_DISABLED);
  KL_FLOAT min = 0, max = 0;
  bar->GetRange(min, max);
  EXPECT_GT(max, 0);
  EXPECT_EQ(bar->GetPos(), e.edit->GetVOffset());
  // The bar scrolls the text by what it moved.
  KL_FLOAT before = e.edit->GetVOffset();
  CYWL_EvtScroll scroll;
  scroll.source = bar;
  scroll.code = YWL_SCROLL_MIN;
  scroll.pos = bar->GetPos();
  e.edit->ProcessEvent(&scroll);
  EXPECT_EQ(e.edit->GetVOffset(), 0);
  EXPECT_EQ(bar->GetPos(), 0);
  EXPECT_EQ(e.edit->ProcessScroll(bar, YWL_SCROLL_ENDSCROLL, 0), 0);
  EXPECT_EQ(e.edit->ProcessScroll(bar, YWL_SCROLL_MAX, 0), 1);
  EXPECT_EQ(e.edit->GetVOffset(), max);
  (void)before;
  // Removing the text again disables the bar.
  e.edit->AddSelRange(0, -1);
  e.Char(8);
  EXPECT_TRUE(bar->GetStates() & YWL_STATE_DISABLED);
  EXPECT_EQ(e.edit->GetVOffset(), 0);
}

TEST(EditTest, VerticalAlignment) {
  TestApp app;
  struct Case {
    KL_UINT32 styles_ex;
    KL_FLOAT offset;  // of a one-line text (12) in a 40-high view
  } cases[] = {{0, 0}, {YWL_EDIT_VALIGN_CENTER, 14}, {YWL_EDIT_VALIGN_BOTTOM, 28}};
  for (const Case& c : cases) {
    Edit e(YWL_EDIT_MULTILINE | c.styles_ex, YWL_STYLE_BORDER, {0, 0, 102, 42});
    e.edit->SetText(u"x");
    e.edit->Update();
    KL_FLOAT h = e.edit->GetEngine()->GetPage(0)->GetContentBox().height;
    EXPECT_FLOAT_EQ(e.edit->GetVAlignOffset(),
                    c.offset == 0 ? 0 : (40 - h) / (c.offset == 14 ? 2 : 1));
    // A point is mapped back through the offset.
    CKL_PointF p = e.edit->DeviceToEngine({1, 1 + e.edit->GetVAlignOffset()});
    EXPECT_FLOAT_EQ(p.y, 0);
  }
}

// A plain string editor: caret, the engine's anchor rule (kept until a move
// without Shift), one selection range.
struct Model {
  std::u16string text;
  int caret = 0;
  int anchor = -1;
  int sel_start = 0;
  int sel_count = 0;
  void ClearSel() { sel_count = 0; }
  void DeleteSel() {
    text.erase(sel_start, sel_count);
    caret = sel_start;
    sel_count = 0;
  }
  void Move(int target, bool extend) {
    sel_count = 0;
    if (!extend)
      anchor = -1;
    else if (anchor < 0)
      anchor = caret;
    caret = target;
    int len = static_cast<int>(text.size());
    if (extend && anchor != caret) {
      int a = std::min(anchor, caret), n = std::abs(anchor - caret);
      if (a >= 0 && n > 0 && a <= len - n) {
        sel_start = a;
        sel_count = n;
      }
    }
  }
};

TEST(EditTest, RandomSequencesAgainstAModel) {
  TestApp app;
  struct Variant {
    const char* name;
    KL_UINT32 styles_ex;
    KL_UINT32 styles;
  } variants[] = {
      {"single line scrolling", YWL_EDIT_AUTOHSCROLL, 0},
      {"single line fitting", 0, 0},
      {"multi-line scrolling", YWL_EDIT_MULTILINE | YWL_EDIT_WANTRETURN | YWL_EDIT_AUTOVSCROLL, 0},
      {"multi-line fixed", YWL_EDIT_MULTILINE | YWL_EDIT_WANTRETURN, 0},
      {"multi-line with bars", YWL_EDIT_MULTILINE | YWL_EDIT_WANTRETURN,
       YWL_STYLE_HSCROLL | YWL_STYLE_VSCROLL},
  };
  const std::u16string alphabet = u"abc xyz.WM";
  std::mt19937 rng(177);
  int sequences = 0;
  for (const Variant& v : variants) {
    for (int run = 0; run < 400; ++run, ++sequences) {
      Edit e(v.styles_ex, YWL_STYLE_BORDER | v.styles, {0, 0, 122, 62});
      e.Focus(true);
      Model m;
      bool fit_limited = !(v.styles_ex & YWL_EDIT_AUTOHSCROLL) &&
                         !(v.styles_ex & YWL_EDIT_AUTOVSCROLL) && !v.styles;
      bool multi = v.styles_ex & YWL_EDIT_MULTILINE;
      // Clicks go anywhere but on the bars, which the manager hands to the
      // bars themselves.
      const CKL_RectF& area = e.edit->GetEngineRect();
      unsigned right = static_cast<unsigned>(area.left + area.width);
      unsigned bottom = static_cast<unsigned>(area.top + area.height);
      if (!v.styles) right = 130, bottom = 70;
      std::string history;
      for (int step = 0; step < 30; ++step) {
        int op = static_cast<int>(rng() % 12);
        int len = static_cast<int>(m.text.size());
        bool shift = rng() % 3 == 0;
        history += std::to_string(op) + (shift ? "S" : "") + "[" +
                   std::string(m.text.begin(), m.text.end()) + " c" + std::to_string(m.caret) +
                   " s" + std::to_string(m.sel_start) + "+" + std::to_string(m.sel_count) + "] ";
        auto sync = [&] {
          // Operations the model does not define: take the edit's state.
          m.text = e.Text();
          m.caret = e.edit->GetCaretPos();
          m.sel_count = 0;
          if (e.edit->CountSelRanges() > 0) m.sel_count = e.edit->GetSelRange(0, m.sel_start);
          m.anchor = -1;
        };
        switch (op) {
          case 0:
          case 1:
          case 2:
          case 3: {
            char16_t c = alphabet[rng() % alphabet.size()];
            if (multi && rng() % 6 == 0) c = 13;
            std::u16string before = e.Text();
            e.Char(c);
            std::u16string expect = m.text;
            int at = m.caret;
            if (m.sel_count) {
              expect.erase(m.sel_start, m.sel_count);
              at = m.sel_start;
            }
            expect.insert(at, 1, c == 13 ? u'\n' : c);
            // Refused as too wide: nothing changed, the selection stays.
            if (fit_limited && e.Text() == before &&
                e.edit->CountSelRanges() == (m.sel_count ? 1 : 0))
              break;
            if (m.sel_count) m.DeleteSel();
            m.text.insert(m.caret, 1, c == 13 ? u'\n' : c);
            m.caret++;
            break;
          }
          case 4:
            e.Char(8);
            if (m.sel_count)
              m.DeleteSel();
            else if (m.caret > 0)
              m.text.erase(--m.caret, 1);
            break;
          case 5:
            e.Key(YWL_VK_DELETE);
            if (m.sel_count)
              m.DeleteSel();
            else if (m.caret < len)
              m.text.erase(m.caret, 1);
            break;
          case 6:
            e.Key(YWL_VK_LEFT, shift ? kShift : 0);
            m.Move(std::max(0, m.caret - 1), shift);
            break;
          case 7:
            e.Key(YWL_VK_RIGHT, shift ? kShift : 0);
            m.Move(std::min(len, m.caret + 1), shift);
            break;
          case 8: {
            bool end = rng() % 2;
            e.Key(end ? YWL_VK_END : YWL_VK_HOME, kCtrl | (shift ? kShift : 0));
            m.Move(end ? len : 0, shift);
            break;
          }
          case 9: {
            // The line above or below is the engine's; the anchor rule is
            // the model's.
            int anchor = shift ? (m.anchor < 0 ? m.caret : m.anchor) : -1;
            e.Key(rng() % 2 ? YWL_VK_UP : YWL_VK_DOWN, shift ? kShift : 0);
            sync();
            m.anchor = anchor;
            break;
          }
          case 10: {
            KL_FLOAT x = static_cast<KL_FLOAT>(rng() % right);
            KL_FLOAT y = static_cast<KL_FLOAT>(rng() % bottom);
            e.Mouse(YWL_MOUSE_LBUTTONDOWN, x, y, shift ? kShift : 0);
            if (rng() % 2) e.Mouse(YWL_MOUSE_MOVE, static_cast<KL_FLOAT>(rng() % right), y);
            e.Mouse(YWL_MOUSE_LBUTTONUP, x, y);
            sync();
            break;
          }
          case 11: {
            KL_FLOAT x = static_cast<KL_FLOAT>(rng() % right);
            KL_FLOAT y = static_cast<KL_FLOAT>(rng() % bottom);
            // As the host sends it: a click, then the double click.
            e.Mouse(YWL_MOUSE_LBUTTONDOWN, x, y);
            e.Mouse(YWL_MOUSE_LBUTTONUP, x, y);
            e.Mouse(YWL_MOUSE_LBUTTONDBLCLK, x, y);
            e.Mouse(YWL_MOUSE_LBUTTONUP, x, y);
            sync();
            break;
          }
        }
        std::string where = std::string(v.name) + " run " + std::to_string(run) + " step " +
                            std::to_string(step) + " ops " + history;
        ASSERT_EQ(e.Text(), m.text) << where;
        ASSERT_EQ(e.edit->GetCaretPos(), m.caret) << where;
        KL_INT32 start = 0;
        KL_INT32 count = e.edit->CountSelRanges() ? e.edit->GetSelRange(0, start) : 0;
        ASSERT_EQ(count, m.sel_count) << where;
        if (count) {
          ASSERT_EQ(start, m.sel_start) << where;
        }
        // Offsets never negative; the shown caret inside the engine area.
        ASSERT_GE(e.edit->GetHOffset(), 0) << where;
        ASSERT_GE(e.edit->GetVOffset(), 0) << where;
        CKL_RectF caret;
        e.edit->GetEngine()->GetCaretBox(caret);
        const CKL_RectF& view = e.edit->GetEngineRect();
        ASSERT_GE(caret.left - e.edit->GetHOffset(), -0.01f) << where;
        ASSERT_LE(caret.left + caret.width - e.edit->GetHOffset(), view.width + 0.01f) << where;
        ASSERT_GE(caret.top - e.edit->GetVOffset(), -0.01f) << where;
        ASSERT_LE(caret.top + caret.height - e.edit->GetVOffset(), view.height + 0.01f) << where;
        if (fit_limited) {
          CKL_TextEditPage* page = e.edit->GetEngine()->GetPage(0);
          if (page) {
            ASSERT_LE(page->GetContentBox().width, view.width + 0.01f) << where;
          }
        }
      }
    }
  }
  EXPECT_EQ(sequences, 2000);
}

}  // namespace

namespace {

TEST(EditTest, AutoSize) {
  TestApp app;
  Edit e(YWL_EDIT_MULTILINE, YWL_STYLE_BORDER);
  CKL_RectF rect;
  e.edit->GetWidgetRect(rect, true);
  EXPECT_EQ(rect.width, 2);  // no text: the border alone
  EXPECT_EQ(rect.height, 2);
  e.edit->SetText(u"one");
  e.edit->GetWidgetRect(rect, true);
  CKL_RectF two_lines;
  e.edit->SetText(u"one\none");
  e.edit->GetWidgetRect(two_lines, true);
  EXPECT_GT(rect.width, 2);
  EXPECT_EQ(two_lines.width, rect.width);
  EXPECT_GT(two_lines.height, rect.height);
  e.edit->GetWidgetRect(rect, false);
  EXPECT_EQ(rect.width, 102);
}

TEST(EditTest, BuiltInStyles) {
  TestApp app;
  CYWL_WidgetProperties props;
  props.styles = YWL_STYLE_BORDER;
  auto edit = CKL_RefPtr<CYWL_Edit>::Adopt(new CYWL_Edit(props));
  EXPECT_EQ(edit->GetStyles(), YWL_STYLE_BORDER | CYWL_Edit::kConstructionStyles);
  EXPECT_EQ(edit->GetClassID(), YWL_CLASSID_EDIT);
}

}  // namespace

namespace {

// What a subclass keeping a history sees of the engine's undo records.
class HistoryEdit : public CYWL_EditImpl {
 public:
  using CYWL_EditImpl::CYWL_EditImpl;
  KL_INT32 ProcessEvent(CYWL_Note* event) override {
    if (event && event->GetClassID() == YWL_CLASSID_EVTUNDORECORD) {
      sources.push_back(event->source);
      records.push_back(static_cast<CYWL_EvtUndoRecord*>(event)->record);
    }
    return CYWL_EditImpl::ProcessEvent(event);
  }
  std::vector<CYWL_Widget*> sources;
  std::vector<std::vector<KL_BYTE>> records;
};

TEST(EditTest, UndoRecordsReachTheEdit) {
  TestApp app;
  KL_EnsureGraphicsEngineForTests();
  CYWL_EditThemePart theme;
  theme.Initialize();
  CYWL_WidgetProperties props;
  props.rect = {0, 0, 200, 20};
  props.styles_ex = YWL_EDIT_AUTOHSCROLL;
  auto edit = CKL_RefPtr<HistoryEdit>::Adopt(new HistoryEdit(props, nullptr));
  edit->SetThemeProvider(&theme);
  edit->Initialize();
  edit->Update();
  CYWL_MsgSetFocus focus;
  focus.dest = edit.Get();
  CYWL_WidgetMgrDelegate* delegate = app.delegate();
  delegate->OnProcessMessageToForm(edit.Get(), &focus);
  for (char16_t c : std::u16string(u"ab")) {
    CYWL_MsgKey key;
    key.command = YWL_KEY_CHAR;
    key.key_code = c;
    delegate->OnProcessMessageToForm(edit.Get(), &key);
  }
  ASSERT_EQ(edit->records.size(), 2u);
  EXPECT_EQ(edit->sources[0], edit.Get());
  EXPECT_FALSE(edit->records[1].empty());
  // The copies outlive the engine's call and can be handed back.
  EXPECT_EQ(edit->Undo(edit->records[1]), 1);
  CKL_WideString text;
  edit->GetText(text);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), u"a");
  EXPECT_EQ(edit->Redo(edit->records[1]), 1);
  edit->GetText(text);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), u"ab");
  edit->Finalize();
}

}  // namespace

}  // namespace edit_test
