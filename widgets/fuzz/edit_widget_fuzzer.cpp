// libFuzzer target over the edit and combo box widgets. The first bytes
// pick the widget (a single-line, a multi-line edit with a scroll bar and
// undo, a comb, a password, a rich-text edit with spelling, an overflowing
// right-aligned edit, an editable or fixed combo box), its font size and
// its comb cells (any count up to 2^31 - 1) or list items; every further
// byte chooses a call with the bytes of its arguments: keys, characters,
// mouse presses, releases, double clicks, moves and wheel turns at points,
// the context menu with a chosen item, clipboard texts (XML among them), modifier states, the
// answers of the filler hooks (accept, refuse, change the text, or destroy
// the widget and ask for an exit), focus changes, SetText, drawing and the
// appearance text. Past the end of the input every byte reads as zero.
// After each call the edit's caret and selection must name places of its
// text, and a combo box's chosen item must be one of its items or none.
//
// The test suite replays a seed set and fixed pseudo-random inputs through
// PWL_EditWidgetFuzzOne on every build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "widgets/cpwl_combobox.h"
#include "widgets/cpwl_edit.h"
#include "widgets/cpwl_fillerhooks.h"
#include "widgets/cpwl_fontprovider.h"
#include "widgets/pwl_drawing.h"
#include "widgets/pwl_editstyles.h"
#include "widgets/tests/pwl_test_host.h"

namespace editwidgetfuzz_detail {

constexpr char16_t kChars[] =
    u"abcXYZ019 .,'-\u00e9\u0416\u03c0\u02ac\u4e2d\u65e5\u3042\uac00\u00f7\t\r\n";
constexpr KL_WORD kKeys[] = {0x08, 0x09, 0x0D, 0x1B, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
                             0x28, 0x2D, 0x2E, 'A',  'C',  'V',  'X',  'Y',  'Z',  0x70, 0x5D};
constexpr KL_WORD kControlChars[] = {8, 13, 10, 27, 1, 3, 22, 24, 25, 26, 9, 0};
const char16_t* const kTexts[] = {u"",
                                  u"abc",
                                  u"helo world",
                                  u"<body><p>a</p><P>b</P><div>c</div></body>",
                                  u"<p",
                                  u"\u4e2d\r\nz",
                                  u"salad \u00f7\u03c0\u02ac",
                                  u"<body xmlns=\"http://www.w3.org/1999/xhtml\"><p>\u65e5</p>"};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int Int(int lo, int hi) { return lo + Byte() % (hi - lo + 1); }
  KL_FLOAT Float(KL_FLOAT lo, KL_FLOAT hi) { return lo + (hi - lo) * Byte() / 255.0f; }
  char16_t Char() { return kChars[Byte() % (std::size(kChars) - 1)]; }
  CKL_WideString Text() {
    const uint8_t pick = Byte();
    if (pick < 0xC0) return CKL_WideString(kTexts[pick % std::size(kTexts)]);
    std::u16string text;
    for (int n = pick - 0xC0; n > 0; --n) text.push_back(Char());
    return CKL_WideString(text.data(), static_cast<int>(text.size()));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Mostly a few cells; a byte from 0xF0 up takes the count from the next
// four bytes, up to the MaxLen a file may give (2^31 - 1).
KL_INT32 CombCells(Reader& in) {
  const uint8_t pick = in.Byte();
  if (pick < 0xF0) return pick % 13;
  KL_UINT32 cells = 0;
  for (int i = 0; i < 4; ++i) cells = cells << 8 | in.Byte();
  return static_cast<KL_INT32>(cells & 0x7FFFFFFF);
}

// Knows one misspelled word, with three suggestions.
class Speller : public CPWL_SpellCheckProvider {
 public:
  bool CheckWord(const CKL_ByteString& word) override { return word != "helo"; }
  void GetSuggestions(const CKL_ByteString&, std::vector<CKL_ByteString>& out) override {
    out = {"hello", "halo", "h\xc3\xa9lo"};
  }
};

// Answers as the input says; an exit first destroys the widget, as a
// filler that closes the field would.
class Hooks : public CPWL_FillerHooks {
 public:
  Hooks(Reader& in, std::unique_ptr<CPWL_Wnd>& owner) : in_(in), owner_(owner) {}
  void PlaceDropDown(void*, KL_FLOAT, KL_FLOAT max_height, KL_INT32& above,
                     KL_FLOAT& height) override {
    const uint8_t answer = in_.Byte();
    above = answer & 1;
    height = (answer & 6) ? max_height : in_.Float(-20, 200);
  }
  void BeforeChange(bool, void*, KL_INT32, CKL_WideString& change, CKL_WideString&, KL_INT32,
                    KL_INT32, bool, bool& rc, bool& exit) override {
    switch (mode_) {
      case 1:
        rc = false;
        break;
      case 2:
        change = in_.Text();
        break;
      case 3:
        exit = Kill();
        break;
      default:
        break;
    }
  }
  void AfterChange(bool, void*, bool& exit) override {
    if (mode_ == 4) exit = Kill();
  }
  void BeforeDropDownOpens(void*, bool& exit) override {
    if (mode_ == 5) exit = Kill();
  }
  void AfterDropDownOpened(void*, bool& exit) override {
    if (mode_ == 6) exit = Kill();
  }
  void SetMode(int mode) { mode_ = mode; }

 private:
  bool Kill() {
    if (!owner_) return false;
    owner_->Destroy();
    owner_.reset();
    return true;
  }

  Reader& in_;
  std::unique_ptr<CPWL_Wnd>& owner_;
  int mode_ = 0;
};

[[noreturn]] void Fail(const char* what, int step, KL_INT32 value, KL_INT32 limit) {
  std::fprintf(stderr, "edit widget check failed after step %d: %s %d (limit %d)\n", step, what,
               value, limit);
  std::abort();
}

void CheckEdit(const CPWL_Edit& edit, int step) {
  KL_INT32 start = 0, end = 0;
  edit.GetSel(start, end);
  const KL_INT32 length = const_cast<CPWL_Edit&>(edit).GetText().GetLength();
  const KL_INT32 caret = edit.GetCaretIndex();
  if (caret < 0 || caret > length) Fail("caret", step, caret, length);
  if (start < -1 || start > length) Fail("selection start", step, start, length);
  if (end < -1 || end > length) Fail("selection end", step, end, length);
}

constexpr KL_DWORD kEditStyles[] = {
    0,
    PWL_EDIT_MULTILINE | PWL_EDIT_AUTOWRAP | PWL_STYLE_VSCROLL | PWL_EDIT_UNDO |
        PWL_EDIT_AUTOSCROLL,
    PWL_EDIT_COMB | PWL_STYLE_AUTOFONTSIZE,
    PWL_EDIT_PASSWORD,
    PWL_EDIT_RICHTEXT | PWL_EDIT_MULTILINE | PWL_EDIT_SPELLCHECK | PWL_EDIT_UNDO,
    PWL_EDIT_OVERFLOW | PWL_EDIT_RIGHT,
};

}  // namespace editwidgetfuzz_detail

// Runs one input over the host and the fonts the caller keeps.
int PWL_EditWidgetFuzzOne(const uint8_t* data, size_t size, pwl_test::TestHost* host,
                          CPWL_FontProvider* fonts) {
  using namespace editwidgetfuzz_detail;
  Reader in(data, size);
  pwl_test::NullProvider provider;
  Speller speller;
  int window = 0;
  std::unique_ptr<CPWL_Wnd> widget;
  Hooks hooks(in, widget);
  const int kind = in.Int(0, 7);
  const bool combo = kind >= 6;
  CPWL_CreateParam param;
  param.rect = CKL_FloatRect(0, in.Float(8, 200), 0, in.Float(8, 80));
  param.system_handle = host;
  param.provider = in.Byte() & 1 ? &provider : nullptr;
  param.font_provider = fonts;
  param.attached_window = &window;
  param.spell_check = &speller;
  param.font_size = static_cast<KL_FLOAT>(in.Int(0, 4) * 6);
  param.border_style = in.Int(0, 4);
  param.border_width = in.Int(0, 3);
  param.dash = CPWL_Dash(3, 3, 0);
  CPWL_Edit* edit = nullptr;
  CPWL_ComboBox* box = nullptr;
  if (combo) {
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BORDER | (kind == 6 ? 1u : 0u);
    box = new CPWL_ComboBox();
    widget.reset(box);
    box->Create(param);
    for (int n = in.Int(0, 6); n > 0; --n) box->AddItem(in.Text());
    box->SetFillerHooks(&hooks);
  } else {
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BORDER | kEditStyles[kind];
    edit = new CPWL_Edit();
    widget.reset(edit);
    edit->Create(param);
    edit->SetCombCells(CombCells(in));
    edit->SetFillerHooks(&hooks);
    edit->SetFocus();
  }
  for (int step = 0; !in.Empty() && widget; ++step) {
    const uint8_t op = in.Byte();
    CPWL_Wnd* target = widget.get();
    if (combo && (op & 0x80)) {
      target = (op & 0x40) ? static_cast<CPWL_Wnd*>(box->GetList())
                           : static_cast<CPWL_Wnd*>(box->GetButton());
    }
    const CKL_PointF point{in.Float(-20, 220), in.Float(-20, 100)};
    switch (op % 16) {
      case 0:
        target->OnKeyDown(kKeys[in.Byte() % std::size(kKeys)]);
        break;
      case 1:
        target->OnChar(in.Char());
        break;
      case 2:
        target->OnChar(kControlChars[in.Byte() % std::size(kControlChars)]);
        break;
      case 3:
        target->OnLButtonDown(point);
        break;
      case 4:
        target->OnLButtonUp(point);
        break;
      case 5:
        target->OnLButtonDblClk(point);
        break;
      case 6:
        target->OnMouseMove(point);
        break;
      case 7:
        target->OnMouseWheel(static_cast<KL_INT16>(in.Int(0, 480) - 240), point);
        break;
      case 8:
        host->menu_choice = 32750 + in.Int(0, 14);
        target->OnRButtonUp(point);
        break;
      case 9:
        host->clipboard = in.Text();
        host->clipboard_refuses = in.Byte() & 1;
        break;
      case 10: {
        const uint8_t keys = in.Byte();
        host->shift = keys & 1;
        host->ctrl = keys & 2;
        host->alt = keys & 4;
        host->insert = keys & 8;
        break;
      }
      case 11:
        hooks.SetMode(in.Int(0, 6));
        break;
      case 12:
        if (in.Byte() & 1)
          widget->SetFocus();
        else
          widget->KillFocus();
        break;
      case 13:
        if (edit)
          edit->SetText(in.Text());
        else
          box->SetText(in.Text());
        break;
      case 14: {
        CKL_BitmapDevice device;
        if (device.Create(64, 32, KL_DIB_Rgb32, 0, nullptr)) {
          const CKL_Matrix matrix(in.Float(0.1f, 2), 0, 0, -in.Float(0.1f, 2), 0, 32);
          widget->DrawAppearance(&device, &matrix);
        }
        break;
      }
      default: {
        CKL_ByteTextBuf text;
        widget->WriteAppearance(text);
        if (edit) {
          edit->SetHorzScale(in.Int(0, 300), false);
          (void)edit->GetTextAppearance(CKL_PointF{in.Float(-10, 10), in.Float(-10, 10)});
        } else if (box) {
          box->SetDropDownOpen(in.Byte() & 1);
        }
        break;
      }
    }
    if (!widget) break;
    if (edit) CheckEdit(*edit, step);
    if (box) {
      const KL_INT32 chosen = box->GetChosenIndex();
      if (chosen < -1 || chosen >= box->GetList()->GetCount())
        Fail("chosen item", step, chosen, box->GetList()->GetCount());
      CheckEdit(*box->GetEdit(), step);
    }
  }
  if (widget) widget->Destroy();
  host->shift = host->ctrl = host->alt = host->insert = false;
  host->clipboard_refuses = false;
  // The host's records would grow over a long run.
  host->invalidated.clear();
  host->cursors.clear();
  host->face_queries.clear();
  host->created_fonts.clear();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace {
pwl_test::TestHost* g_host = nullptr;
pwl_test::WidgetFonts* g_fonts = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The resolver's fonts need the page data and the graphics engine.
  if (CPDF_ModuleRegistry::CreateInstance()) {
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    CPDF_ModuleRegistry::Instance()->GetFontGlobals();
    if (KL_InitGraphicsEngine()) {
      g_host = new pwl_test::TestHost;
      g_fonts = new pwl_test::WidgetFonts;
      if (!g_fonts->Init(g_host)) {
        delete g_fonts;
        g_fonts = nullptr;
      }
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_host || !g_fonts) return 0;
  return PWL_EditWidgetFuzzOne(data, size, g_host, g_fonts->resolver.get());
}
#endif
