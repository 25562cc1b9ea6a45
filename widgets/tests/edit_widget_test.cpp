// The edit widget over the test host (clipboard and key states answered by
// the test), real fonts and recording filler hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/cpwl_caret.h"
#include "widgets/cpwl_combobox.h"
#include "widgets/cpwl_edit.h"
#include "widgets/cpwl_fillerhooks.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/cpwl_scrollbar.h"
#include "widgets/pwl_drawing.h"
#include "widgets/tests/pwl_test_host.h"

namespace {

class Hooks : public CPWL_FillerHooks {
 public:
  void PlaceDropDown(void*, KL_FLOAT, KL_FLOAT, KL_INT32&, KL_FLOAT&) override {}
  void BeforeChange(bool, void*, KL_INT32 key_code, CKL_WideString& change, CKL_WideString&,
                    KL_INT32 start, KL_INT32 end, bool, bool& rc, bool& exit) override {
    log.push_back("before " + std::to_string(key_code) + " " + std::to_string(start) + "-" +
                  std::to_string(end));
    if (!replace.IsEmpty()) change = replace;
    rc = !refuse;
    exit = exit_now;
  }
  void AfterChange(bool, void*, bool&) override { log.push_back("after"); }
  void BeforeDropDownOpens(void*, bool&) override {}
  void AfterDropDownOpened(void*, bool&) override {}

  std::vector<std::string> log;
  CKL_WideString replace;
  bool refuse = false;
  bool exit_now = false;
};

// Keeps the menu the edit shows, which it destroys afterwards.
class MenuHost : public pwl_test::TestHost {
 public:
  KL_INT32 TrackPopupMenu(PWL_MenuHandle menu, KL_INT32 x, KL_INT32 y,
                          PWL_WindowHandle owner) override {
    shown.clear();
    for (const auto& [key, items] : menus) shown = items;
    return TestHost::TrackPopupMenu(menu, x, y, owner);
  }
  std::vector<MenuItem> shown;
};

// Knows one wrong word and three suggestions for it.
class FakeSpeller : public CPWL_SpellCheckProvider {
 public:
  bool CheckWord(const CKL_ByteString& word) override {
    ++checks;
    return word != "helo";
  }
  void GetSuggestions(const CKL_ByteString&, std::vector<CKL_ByteString>& out) override {
    out = {"hello", "halo", "h\xc3\xa9lo"};
  }
  int checks = 0;
};

class EditWidgetTest : public font_test::FontSuite {
 protected:
  void SetUp() override { ASSERT_TRUE(fonts_.Init(&host_)); }
  void TearDown() override {
    if (edit_ && edit_->IsValid()) edit_->Destroy();
  }
  void Make(KL_DWORD style, const CKL_FloatRect& rect = CKL_FloatRect(0, 200, 0, 30)) {
    if (edit_ && edit_->IsValid()) edit_->Destroy();
    edit_ = std::make_unique<CPWL_Edit>();
    CPWL_CreateParam param = pwl_test::WidgetParam(rect, &host_, &provider_, fonts_, &window_);
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BORDER | style;
    param.font_size = 12;
    param.spell_check = &speller_;
    edit_->Create(param);
    edit_->SetFocus();
  }
  std::u16string Text() {
    const CKL_WideString text = edit_->GetText();
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
  }
  void Type(const char16_t* text) {
    for (; *text; ++text) edit_->OnChar(*text);
  }

  MenuHost host_;
  FakeSpeller speller_;
  pwl_test::NullProvider provider_;
  Hooks hooks_;
  int window_ = 0;
  pwl_test::WidgetFonts fonts_;
  std::unique_ptr<CPWL_Edit> edit_;
};

TEST_F(EditWidgetTest, TypingUndoAndRedo) {
  Make(PWL_EDIT_UNDO);
  EXPECT_EQ(edit_->GetClassName(), "CPWL_Edit");
  Type(u"abc");
  EXPECT_EQ(Text(), u"abc");
  host_.ctrl = true;
  EXPECT_TRUE(edit_->OnChar(26));  // Ctrl+Z
  EXPECT_EQ(Text(), u"ab");
  host_.shift = true;
  EXPECT_TRUE(edit_->OnChar(26));  // Ctrl+Shift+Z
  EXPECT_EQ(Text(), u"abc");
  host_.shift = false;
  EXPECT_FALSE(edit_->OnChar(25));  // Ctrl+Y
  EXPECT_EQ(Text(), u"abc");
  // Unhandled keys: handled without Ctrl, left to the host with it.
  EXPECT_FALSE(edit_->OnKeyDown(0x70));
  host_.ctrl = false;
  EXPECT_TRUE(edit_->OnKeyDown(0x70));
  EXPECT_FALSE(edit_->OnChar(10));
  EXPECT_FALSE(edit_->OnChar(27));
  // Losing the focus ends the edit's own undo history.
  edit_->KillFocus();
  EXPECT_FALSE(edit_->CanUndo());
  EXPECT_EQ(edit_->GetInputCharset(), 0);
}

TEST_F(EditWidgetTest, ClipboardKeysAndOverwrite) {
  Make(0);
  Type(u"hello");
  edit_->SetSel(0, 2);
  host_.shift = true;
  edit_->OnKeyDown(0x2E);  // Shift+Delete cuts
  EXPECT_EQ(Text(), u"llo");
  EXPECT_EQ(host_.clipboard, CKL_WideString(u"he"));
  edit_->OnKeyDown(0x2D);  // Shift+Insert pastes
  EXPECT_EQ(Text(), u"hello");
  host_.shift = false;
  host_.clipboard = CKL_WideString(u"XY");
  edit_->OnKeyDown(0x2D);  // Insert alone does nothing
  EXPECT_EQ(Text(), u"hello");
  edit_->SetCaretIndex(0);
  host_.insert = true;
  Type(u"J");
  EXPECT_EQ(Text(), u"Jello");
  host_.insert = false;
  edit_->SetSel(1, 3);
  edit_->OnChar(8);  // Backspace with a selection removes only it
  EXPECT_EQ(Text(), u"Jlo");
}

TEST_F(EditWidgetTest, PasswordAndNoCopyRefuseCopying) {
  for (KL_DWORD style : {PWL_EDIT_PASSWORD, PWL_EDIT_NOCOPY}) {
    SCOPED_TRACE(style);
    Make(style);
    Type(u"secret");
    edit_->SelectAll();
    host_.clipboard = CKL_WideString(u"before");
    host_.ctrl = true;
    EXPECT_TRUE(edit_->OnChar(3));
    EXPECT_TRUE(edit_->OnChar(24));
    host_.ctrl = false;
    EXPECT_EQ(host_.clipboard, CKL_WideString(u"before"));
    EXPECT_EQ(Text(), u"secret");
    EXPECT_FALSE(edit_->CanCopy());
    EXPECT_FALSE(edit_->CanCut());
    edit_->Destroy();
  }
}

TEST_F(EditWidgetTest, ScrollBarWidensTheWindowAndHidesAgain) {
  Make(PWL_EDIT_MULTILINE | PWL_EDIT_AUTOWRAP | PWL_STYLE_VSCROLL | PWL_EDIT_AUTOSCROLL,
       CKL_FloatRect(0, 100, 0, 40));
  CPWL_ScrollBar* bar = edit_->GetVScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsVisible());
  Type(u"one\rtwo\rthree\rfour\rfive");
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_FLOAT_EQ(edit_->GetWindowRect().right, 112);
  EXPECT_FLOAT_EQ(edit_->GetClientRect().right, 99);
  edit_->SelectAll();
  edit_->OnChar(8);
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_FLOAT_EQ(edit_->GetWindowRect().right, 100);
}

TEST_F(EditWidgetTest, RichTextTakesParagraphs) {
  Make(PWL_EDIT_RICHTEXT | PWL_EDIT_MULTILINE);
  edit_->SetText(u"<body><p>a</p><P>b</P><div>c</div></body>");
  EXPECT_EQ(Text(), u"a\r\nb");
  // Characters beyond Latin-1 survive the parse.
  edit_->SetText(u"<body><p>\u4E2D\u00E9</p></body>");
  EXPECT_EQ(Text(), u"\u4E2D\u00E9");
  // Text that is not XML stays as it is.
  edit_->SetText(u"plain text");
  EXPECT_EQ(Text(), u"plain text");
}

TEST_F(EditWidgetTest, KeystrokeHooks) {
  Make(0);
  edit_->SetFillerHooks(&hooks_);
  Type(u"ab");
  EXPECT_EQ(hooks_.log,
            (std::vector<std::string>{"before 0 0-0", "after", "before 0 1-1", "after"}));
  hooks_.log.clear();
  // A changed text does not change what is typed.
  hooks_.replace = CKL_WideString(u"Z");
  Type(u"c");
  EXPECT_EQ(Text(), u"abc");
  hooks_.replace = CKL_WideString();
  // A refusal swallows a character but leaves Delete unhandled.
  hooks_.refuse = true;
  EXPECT_TRUE(edit_->OnChar('d'));
  edit_->SetCaretIndex(0);
  EXPECT_FALSE(edit_->OnKeyDown(0x2E));
  EXPECT_EQ(Text(), u"abc");
  hooks_.refuse = false;
  hooks_.log.clear();
  edit_->SetCaretIndex(1);
  edit_->OnChar(8);
  EXPECT_EQ(hooks_.log.front(), "before 8 0-1");
  EXPECT_EQ(Text(), u"bc");
  // Exit stops at once: nothing typed, no after-change.
  hooks_.log.clear();
  hooks_.exit_now = true;
  EXPECT_FALSE(edit_->OnChar('x'));
  EXPECT_EQ(hooks_.log, std::vector<std::string>{"before 0 0-0"});
  EXPECT_EQ(Text(), u"bc");
}

TEST_F(EditWidgetTest, RightAlignedCaretStaysInside) {
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right" : "left");
    Make(right ? PWL_EDIT_RIGHT : KL_DWORD{0});
    Type(u"abc");
    CKL_PointF head, foot;
    edit_->ComputeCaretPoints(head, foot);
    const CKL_FloatRect caret = edit_->GetCaret()->GetCaretRect();
    EXPECT_NEAR(caret.left, head.x - (right ? 1.0f : 0.0f), 0.01);
    edit_->Destroy();
  }
}

TEST_F(EditWidgetTest, CombWithStandardFontStaysAutomatic) {
  Make(PWL_EDIT_COMB | PWL_STYLE_AUTOFONTSIZE);
  edit_->SetCombCells(10);
  EXPECT_EQ(edit_->GetEngine()->GetCombCells(), 10);
  // The resolver's first font is an unembedded standard font: no fit.
  EXPECT_FLOAT_EQ(edit_->GetFontSize(), edit_->GetEngine()->GetFontSize());
  EXPECT_TRUE(edit_->GetTextAppearance(CKL_PointF(0, 0)).IsEmpty());
  Type(u"12");
  const CKL_ByteString text = edit_->GetTextAppearance(CKL_PointF(0, 0));
  EXPECT_EQ(std::string(static_cast<const char*>(text)).rfind("BT\n", 0), 0u);
}

// Every paint checked every word again (seconds per keystroke in deep rich
// text); the words are checked once per text.
TEST_F(EditWidgetTest, PaintsCheckTheWordsOncePerText) {
  Make(PWL_EDIT_SPELLCHECK | PWL_EDIT_MULTILINE);
  Type(u"say helo");
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Create(100, 20, KL_DIB_Rgb32, 0, nullptr));
  const CKL_Matrix matrix(1, 0, 0, -1, 0, 20);
  speller_.checks = 0;
  for (int paint = 0; paint < 3; ++paint) edit_->DrawAppearance(&device, &matrix);
  EXPECT_EQ(speller_.checks, 2);
  Type(u" x");
  for (int paint = 0; paint < 3; ++paint) edit_->DrawAppearance(&device, &matrix);
  EXPECT_EQ(speller_.checks, 5);
}

TEST_F(EditWidgetTest, ContextMenuOffersSuggestionsAndReplacesTheWord) {
  Make(PWL_EDIT_SPELLCHECK | PWL_EDIT_UNDO);
  Type(u"say helo");
  const CKL_FloatRect content = edit_->GetContentRect();
  const CKL_PointF on_word(content.right - 3, (content.bottom + content.top) / 2);
  host_.menu_choice = 32759;
  EXPECT_TRUE(edit_->OnRButtonUp(on_word));
  std::vector<KL_INT32> ids;
  for (const auto& item : host_.shown) ids.push_back(item.command_id);
  const std::vector<KL_INT32> expected = {32758, 32759, 32760, 0,     32751, 32752, 0,
                                          32753, 32754, 32755, 32756, 0,     32757};
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(host_.shown[2].caption, CKL_WideString(u"h\u00E9lo"));
  EXPECT_EQ(Text(), u"say halo");
  // A correct word gets the standard items only; Paste is disabled with an
  // empty clipboard, Cut, Copy and Delete without a selection.
  host_.menu_choice = 0;
  EXPECT_TRUE(edit_->OnRButtonUp(CKL_PointF(content.left + 2, on_word.y)));
  ASSERT_EQ(host_.shown.size(), 9u);
  EXPECT_EQ(host_.shown[0].command_id, 32751);
  for (const auto& item : host_.shown) {
    if (item.command_id >= 32753 && item.command_id <= 32756) {
      EXPECT_FALSE(item.enabled) << item.command_id;
    }
  }
}

TEST_F(EditWidgetTest, FontAtCaretForTheInputMethod) {
  Make(0);
  EXPECT_EQ(edit_->GetFontAtCaret(), fonts_.resolver->FontAt(0));
  EXPECT_FLOAT_EQ(edit_->GetFontSizeAtCaret(), 12);
  Type(u"a\u4E2D");
  CPDF_Font* font = edit_->GetFontAtCaret();
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font, fonts_.resolver->FontAt(0));
  KL_INT32 x = -1, y = -1;
  edit_->GetCaretDevicePoint(x, y);
  EXPECT_GT(x, 0);
}

TEST_F(EditWidgetTest, PasswordMenuDisablesCopyAndCut) {
  Make(PWL_EDIT_PASSWORD);
  Type(u"secret");
  edit_->SelectAll();
  host_.menu_choice = 32754;
  host_.clipboard = CKL_WideString(u"kept");
  EXPECT_TRUE(edit_->OnRButtonUp(CKL_PointF(5, 15)));
  for (const auto& item : host_.shown) {
    if (item.command_id == 32753 || item.command_id == 32754) {
      EXPECT_FALSE(item.enabled) << item.command_id;
    }
  }
  EXPECT_EQ(host_.clipboard, CKL_WideString(u"kept"));
}

TEST_F(EditWidgetTest, CombSeparatorsOnlyForSolidAndDashedBorders) {
  struct Case {
    KL_INT32 border_style;
    bool separators;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
    SCOPED_TRACE(c.border_style);
    if (edit_ && edit_->IsValid()) edit_->Destroy();
    edit_ = std::make_unique<CPWL_Edit>();
    CPWL_CreateParam param;
    param.rect = CKL_FloatRect(0, 100, 0, 20);
    param.system_handle = &host_;
    param.provider = &provider_;
    param.font_provider = fonts_.resolver.get();
    param.attached_window = &window_;
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BORDER | PWL_EDIT_COMB;
    param.border_style = c.border_style;
    param.border_width = 1;
    param.border_color = CPWL_Color(PWL_COLORTYPE_RGB, 1, 0, 0);
    param.dash = CPWL_Dash(3, 3, 0);
    param.transparency = 128;
    edit_->Create(param);
    edit_->SetCombCells(5);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Create(100, 20, KL_DIB_Rgb32, 0, nullptr));
    device.FillRect(KL_RECT{0, 0, 100, 20}, 0xFFFFFFFF);
    const CKL_Matrix matrix(1, 0, 0, -1, 0, 20);
    edit_->DrawAppearance(&device, &matrix);
    // Client 1..99: separators at x = 20.6, 40.2, 59.8, 79.4.
    int opaque_red = 0;
    for (int y = 3; y < 17; ++y) {
      const KL_UINT32 rgb = device.GetBitmap()->GetPixel(40, y) & 0xFFFFFF;
      opaque_red += rgb == 0xFF0000 || (((rgb >> 16) & 0xFF) > 240 && ((rgb >> 8) & 0xFF) < 100);
    }
    if (c.separators)
      EXPECT_GT(opaque_red, 4);
    else
      EXPECT_EQ(opaque_red, 0);
    if (c.border_style == 0) {
      EXPECT_GE(opaque_red, 12);  // solid: the whole height
    } else if (c.border_style == 1) {
      EXPECT_LT(opaque_red, 12);  // dashed: gaps
    }
  }
}

// MaxLen near 2^31 made the divider count overflow (or its allocation fail)
// and the path was then written through a null array. Such a comb types as
// a comb of that many cells and draws its dividers as one solid bar.
TEST_F(EditWidgetTest, CombOfHugeCellCountTypesAndDrawsItsDividersAsABar) {
  for (const KL_INT32 cells : {1000, 500000001, 1073741825, 2147483647}) {
    SCOPED_TRACE(cells);
    if (edit_ && edit_->IsValid()) edit_->Destroy();
    edit_ = std::make_unique<CPWL_Edit>();
    CPWL_CreateParam param =
        pwl_test::WidgetParam(CKL_FloatRect(0, 100, 0, 20), &host_, &provider_, fonts_, &window_);
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BORDER | PWL_EDIT_COMB;
    param.border_color = CPWL_Color(PWL_COLORTYPE_RGB, 1, 0, 0);
    param.font_size = 12;
    edit_->Create(param);
    edit_->SetFocus();
    edit_->SetCombCells(cells);
    Type(u"12345");
    EXPECT_EQ(Text(), u"12345");
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Create(100, 20, KL_DIB_Rgb32, 0, nullptr));
    device.FillRect(KL_RECT{0, 0, 100, 20}, 0xFFFFFFFF);
    const CKL_Matrix matrix(1, 0, 0, -1, 0, 20);
    edit_->DrawAppearance(&device, &matrix);
    // Every pixel column of the client holds a divider; sample a few away
    // from the text at the left.
    for (int x : {60, 75, 90}) {
      const KL_UINT32 rgb = device.GetBitmap()->GetPixel(x, 10) & 0xFFFFFF;
      EXPECT_EQ(rgb, 0xFF0000u) << x;
    }
  }
}

// One embedded font for every character.
class OneFontProvider : public CPWL_FontProvider {
 public:
  explicit OneFontProvider(CPDF_Font* font) : font_(font) {}
  CPDF_Font* FontAt(KL_INT32 index) override { return index == 0 ? font_ : nullptr; }
  CKL_ByteString FontAliasAt(KL_INT32 index) override { return index == 0 ? "F1" : ""; }
  KL_INT32 FontIndexForChar(KL_WORD, KL_INT32, KL_INT32) override { return 0; }
  KL_INT32 CodeForChar(KL_INT32, KL_WORD character) override { return character; }
  KL_INT32 CharsetForChar(KL_WORD, KL_INT32) override { return 0; }

 private:
  CPDF_Font* font_;
};

TEST_F(EditWidgetTest, CombWithABrokenFontBoxKeepsTheAutomaticSize) {
  const std::string program = font_test::ReadFileBytes(font_test::kDejaVuSans);
  ASSERT_FALSE(program.empty());
  struct Case {
    const char* bbox;
    bool fits;
  };
  for (const Case& c : {Case{"[0 0 1000 1000]", true}, Case{"[0 1000 1000 0]", false},
                        Case{"[0 0 800 0]", false}}) {
    SCOPED_TRACE(c.bbox);
    page_test::TestDocument doc;
    doc.Add({font_test::Obj(1,
                            "<< /Type /Font /Subtype /TrueType /BaseFont /Dv "
                            "/FirstChar 32 /LastChar 126 /FontDescriptor 2 0 R >>"),
             font_test::Obj(2, std::string("<< /Type /FontDescriptor /Flags 32 /FontBBox ") +
                                   c.bbox + " /FontFile2 3 0 R >>"),
             font_test::Stream(3, "", program)});
    CPDF_Font* font = doc->GetFontForDict(doc.Object(1)->AsDictionary());
    ASSERT_NE(font, nullptr);
    OneFontProvider fonts(font);
    if (edit_ && edit_->IsValid()) edit_->Destroy();
    edit_ = std::make_unique<CPWL_Edit>();
    CPWL_CreateParam param;
    param.rect = CKL_FloatRect(0, 102, 0, 32);
    param.system_handle = &host_;
    param.provider = &provider_;
    param.font_provider = &fonts;
    param.attached_window = &window_;
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BORDER | PWL_EDIT_COMB | PWL_STYLE_AUTOFONTSIZE;
    param.font_size = 0;
    edit_->Create(param);
    edit_->SetCombCells(10);
    Type(u"1234567890");
    CPWL_EditEngine* engine = edit_->GetEngine();
    // Client 100 x 30: ten cells of 10 give 10 by width, 30 by height.
    if (c.fits) {
      EXPECT_FLOAT_EQ(engine->GetFontSize(), 10);
    } else {
      EXPECT_TRUE(std::isfinite(engine->GetFontSize()));
      EXPECT_GT(engine->GetFontSize(), 0);
    }
    // Every character stands inside its own cell.
    CPWL_EditIterator* iterator = engine->GetIterator();
    iterator->MoveToIndex(0);
    int count = 0;
    while (iterator->StepWord()) {
      CPWL_WordInfo word;
      if (!iterator->ReadWord(word)) continue;
      const float cell_left = 1 + 10 * count;
      EXPECT_GE(word.position.x, cell_left - 0.01) << count;
      EXPECT_LT(word.position.x, cell_left + 10) << count;
      ++count;
    }
    EXPECT_EQ(count, 10);
    edit_->Destroy();
  }
}

// Answers keystroke hooks as the sequence says, destroying the widget
// before an exit as a filler that closes the field would.
class ChaosHooks : public CPWL_FillerHooks {
 public:
  void PlaceDropDown(void*, KL_FLOAT, KL_FLOAT max_height, KL_INT32& above,
                     KL_FLOAT& height) override {
    above = static_cast<KL_INT32>(next() % 2);
    height = (next() % 3) ? max_height : 0;
  }
  void BeforeChange(bool, void*, KL_INT32, CKL_WideString& change, CKL_WideString&, KL_INT32,
                    KL_INT32, bool, bool& rc, bool& exit) override {
    switch (next() % 8) {
      case 0:
        rc = false;
        break;
      case 1:
        change = CKL_WideString(u"<p>x</p>");
        break;
      case 2:
        exit = Kill();
        break;
      default:
        break;
    }
  }
  void AfterChange(bool, void*, bool& exit) override {
    if (next() % 16 == 0) exit = Kill();
  }
  void BeforeDropDownOpens(void*, bool& exit) override {
    if (next() % 16 == 0) exit = Kill();
  }
  void AfterDropDownOpened(void*, bool&) override {}

  bool Kill() {
    if (!owner || !*owner) return false;
    (*owner)->Destroy();
    owner->reset();
    return true;
  }
  unsigned next() { return rng ? (*rng)() : 0; }

  std::mt19937* rng = nullptr;
  std::unique_ptr<CPWL_Wnd>* owner = nullptr;
};

TEST_F(EditWidgetTest, RandomInputNeverBreaksEditsOrComboBoxes) {
  std::mt19937 rng(156);
  ChaosHooks hooks;
  hooks.rng = &rng;
  const KL_DWORD edit_styles[] = {0,
                                  PWL_EDIT_MULTILINE | PWL_EDIT_AUTOWRAP | PWL_STYLE_VSCROLL |
                                      PWL_EDIT_UNDO | PWL_EDIT_AUTOSCROLL,
                                  PWL_EDIT_COMB | PWL_STYLE_AUTOFONTSIZE,
                                  PWL_EDIT_PASSWORD,
                                  PWL_EDIT_RICHTEXT | PWL_EDIT_MULTILINE | PWL_EDIT_SPELLCHECK,
                                  PWL_EDIT_OVERFLOW | PWL_EDIT_RIGHT};
  const char16_t* clips[] = {u"", u"abc", u"<body><p>a</p><p>b</p></body>", u"\u4E2D\r\nz", u"<p"};
  const KL_WORD keys[] = {0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2D, 0x2E, 'Z', 0x70};
  const KL_WORD chars[] = {'a', 'b', ' ', 8, 13, 10, 27, 1, 3, 22, 24, 26, 0x4E2D};
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    std::unique_ptr<CPWL_Wnd> widget;
    hooks.owner = &widget;
    CPWL_CreateParam param;
    param.rect = CKL_FloatRect(0, 80, 0, 30);
    param.system_handle = &host_;
    param.provider = (round % 3) ? &provider_ : nullptr;
    param.font_provider = fonts_.resolver.get();
    param.attached_window = &window_;
    param.spell_check = &speller_;
    param.font_size = static_cast<KL_FLOAT>(rng() % 3 * 6);
    const bool combo = round % 4 == 3;
    if (combo) {
      param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BORDER | (round % 8 == 3 ? 1u : 0u);
      auto* box = new CPWL_ComboBox();
      widget.reset(box);
      box->Create(param);
      for (const char16_t* item : {u"apple", u"banana", u"cherry", u"date"}) box->AddItem(item);
      box->SetFillerHooks(&hooks);
    } else {
      param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BORDER | edit_styles[round % 6];
      auto* edit = new CPWL_Edit();
      widget.reset(edit);
      edit->Create(param);
      edit->SetCombCells(static_cast<KL_INT32>(rng() % 12));
      edit->SetFillerHooks(&hooks);
      edit->SetFocus();
    }
    for (int step = 0; step < 80 && widget; ++step) {
      host_.shift = rng() % 4 == 0;
      host_.ctrl = rng() % 5 == 0;
      host_.alt = rng() % 9 == 0;
      host_.insert = rng() % 7 == 0;
      host_.clipboard = CKL_WideString(clips[rng() % std::size(clips)]);
      host_.menu_choice = 32751 + static_cast<KL_INT32>(rng() % 14);
      const CKL_PointF point(static_cast<KL_FLOAT>(rng() % 120) - 20,
                             static_cast<KL_FLOAT>(rng() % 60) - 15);
      CPWL_Wnd* target = widget.get();
      if (combo && rng() % 2) {
        auto* box = static_cast<CPWL_ComboBox*>(target);
        target = (rng() % 2) ? static_cast<CPWL_Wnd*>(box->GetList())
                             : static_cast<CPWL_Wnd*>(box->GetButton());
      }
      switch (rng() % 9) {
        case 0:
          target->OnKeyDown(keys[rng() % std::size(keys)]);
          break;
        case 1:
        case 2:
          target->OnChar(chars[rng() % std::size(chars)]);
          break;
        case 3:
          target->OnLButtonDown(point);
          break;
        case 4:
          target->OnLButtonUp(point);
          break;
        case 5:
          target->OnMouseMove(point);
          break;
        case 6:
          target->OnMouseWheel(static_cast<KL_INT16>(rng() % 240) - 120, point);
          break;
        case 7:
          target->OnRButtonUp(point);
          break;
        default:
          target->KillFocus();
          break;
      }
      if (widget && !combo) {
        auto* edit = static_cast<CPWL_Edit*>(widget.get());
        KL_INT32 start = 0, end = 0;
        edit->GetSel(start, end);
        const KL_INT32 length = edit->GetText().GetLength();
        ASSERT_GE(edit->GetCaretIndex(), 0);
        ASSERT_LE(edit->GetCaretIndex(), length);
        ASSERT_LE(start, length);
        ASSERT_LE(end, length);
      }
    }
    if (widget) widget->Destroy();
  }
}

}  // namespace
