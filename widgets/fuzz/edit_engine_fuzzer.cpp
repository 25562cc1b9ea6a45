// libFuzzer target over the edit engine. The first byte picks the layout
// provider (a fixed-width one, or the font resolver when one is given);
// every further byte chooses an engine call (property setters with their
// paint flags, text setting and insertion with CR, LF and tabs, removals,
// selections, caret moves with shift and ctrl, mouse presses and drags,
// the rich-text style setters, undo and redo), followed by the bytes of its
// arguments. After every call the target checks that the caret and both
// selection ends name places of the text (or no place) and that GetText
// has one unit per word plus two per section break.
//
// The test suite replays a seed set through PWL_EditEngineFuzzOne on every
// build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "pdf/interactive/cpdf_textsection.h"
#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/ipdf_variabletextprovider.h"
#include "widgets/cpwl_editengine.h"
#include "widgets/cpwl_fontprovider.h"

namespace editfuzz_detail {

constexpr char16_t kChars[] =
    u"abcXYZ019 ([{)]}!,.'$-/;?\u20ac\u00e9\u0416\u03a9\u05d0\u0627"
    u"\u65e5\u672c\u3042\u3000\uac00\t\r\n\r\n\x01\x7f\xd800\xdc00\xffff";

class FixedProvider : public IPDF_VariableTextProvider {
 public:
  KL_INT32 GetCharWidth(KL_INT32, KL_WORD, KL_INT32) override { return 500; }
  KL_INT32 GetTypeAscent(KL_INT32) override { return 800; }
  KL_INT32 GetTypeDescent(KL_INT32) override { return -200; }
  KL_INT32 GetCharFontIndex(KL_WORD, KL_INT32, KL_INT32) override { return 0; }
  KL_BOOL IsLatinChar(KL_WORD) override { return false; }
  KL_INT32 GetDefaultFontIndex() override { return 0; }
};

// Accepts every notification and calls nothing back.
class SilentNotify : public CPWL_EditNotify, public CPWL_EditOperationNotify {
 public:
  void SetScrollInfoX(KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT) override {}
  void SetScrollInfoY(KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT) override {}
  void SetScrollPosX(KL_FLOAT) override {}
  void SetScrollPosY(KL_FLOAT) override {}
  void SetCaret(bool, const CKL_PointF&, const CKL_PointF&, const CPWL_TextPosition&) override {}
  void CaretChange(const CPWL_SectionStyle&, const CPWL_WordStyle&) override {}
  void ContentChange(const CKL_FloatRect&) override {}
  void InvalidateRect(const CKL_FloatRect&) override {}
  void OnInsertChar(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnInsertBreak(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnBackspace(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnDelete(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnClear(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnInsertText(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnSetText(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnAddUndo(CPWL_EditUndoItem*) override {}
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int Int(int lo, int hi) { return lo + Byte() % (hi - lo + 1); }
  bool Bool() { return Byte() & 1; }
  float Float(float lo, float hi) { return lo + (hi - lo) * Byte() / 255.0f; }
  char16_t Char() { return kChars[Byte() % (std::size(kChars) - 1)]; }
  CKL_WideString Text(int max_length) {
    std::u16string text;
    for (int n = Int(0, max_length); n > 0; --n) text.push_back(Char());
    return CKL_WideString(text.data(), static_cast<int>(text.size()));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A place the engine can index: a section of the text and a character of
// it, or the start of the section's line.
bool IsIndexable(CPDF_VariableText* vt, const CPWL_TextPosition& place, bool may_be_none) {
  if (place == CPWL_TextPosition()) return may_be_none;
  const CPDF_TextSection* section = vt->GetSection(place.section);
  if (!section) return false;
  return place.char_index >= -1 && place.char_index < section->CountChars() && place.line >= 0;
}

// The number of the last call, for the report of a failed check.
int g_last_call = -1;

[[noreturn]] void Fail(const char* what, const CPWL_TextPosition& place) {
  fprintf(stderr, "edit engine check failed after call %d: %s (%d, %d, %d)\n", g_last_call, what,
          place.section, place.line, place.char_index);
  abort();
}

void Check(CPWL_EditEngine* engine) {
  CPDF_VariableText* vt = engine->GetVariableText();
  if (!vt->IsInitialized()) return;
  const CPWL_TextRange selection = engine->GetSelectedRange();
  if (!IsIndexable(vt, engine->GetCaretPosition(), false))
    Fail("caret", engine->GetCaretPosition());
  if (!IsIndexable(vt, selection.begin, true)) Fail("selection begin", selection.begin);
  if (!IsIndexable(vt, selection.end, true)) Fail("selection end", selection.end);
  const KL_INT32 breaks = vt->CountSections() - 1;
  if (engine->GetText().GetLength() != engine->GetWordCount() + breaks)
    Fail("text length",
         CPWL_TextPosition(breaks, engine->GetWordCount(), engine->GetText().GetLength()));
}

CPWL_WordStyle RandomWordStyle(Reader& in) {
  CPWL_WordStyle style;
  style.font_index = in.Int(-1, 2);
  style.font_size = in.Float(0, 30);
  style.color = in.Byte();
  style.script = in.Int(0, 2);
  style.style = in.Byte() & 0x66;
  style.char_spacing = in.Float(-2, 5);
  style.horizontal_scale = in.Int(0, 200);
  return style;
}

void SetProperty(CPWL_EditEngine* engine, Reader& in) {
  const bool paint = in.Bool();
  switch (in.Int(0, 16)) {
    case 0:
      engine->SetAlignment(in.Int(0, 3), paint);
      break;
    case 1:
      engine->SetVerticalAlignment(in.Int(0, 2), paint);
      break;
    case 2:
      engine->SetPasswordChar(in.Bool() ? u'*' : 0, paint);
      break;
    case 3:
      engine->SetMaxLength(in.Int(-1, 8), paint);
      break;
    case 4:
      engine->SetCombCells(in.Int(-1, 8), paint);
      break;
    case 5:
      engine->SetCharSpace(in.Float(-2, 10), paint);
      break;
    case 6:
      engine->SetHorzScale(in.Int(0, 300), paint);
      break;
    case 7:
      engine->SetLineSpacing(in.Float(-5, 20), paint);
      break;
    case 8:
      engine->SetMultiLine(in.Bool(), paint);
      break;
    case 9:
      engine->SetAutoWrap(in.Bool(), paint);
      break;
    case 10:
      engine->SetAutoFontSize(in.Bool(), paint);
      break;
    case 11:
      engine->EnableScroll(in.Bool(), paint);
      break;
    case 12:
      engine->SetFontSize(in.Float(0, 40), paint);
      break;
    case 13:
      engine->EnableOverflow(in.Bool(), paint);
      break;
    case 14:
      engine->SetRichTextMode(in.Bool(), paint);
      break;
    case 15: {
      const float left = in.Float(-50, 50);
      const float bottom = in.Float(-50, 50);
      const float width = in.Float(0, 300);
      engine->SetLayoutRect(CKL_FloatRect(left, left + width, bottom, bottom + in.Float(0, 200)),
                            paint);
      break;
    }
    default:
      engine->EnableRefresh(in.Bool());
      engine->EnableUndo(in.Int(0, 3) != 0);
      engine->EnableNotify(in.Int(0, 3) != 0);
      break;
  }
}

void Style(CPWL_EditEngine* engine, Reader& in) {
  switch (in.Int(0, 12)) {
    case 0:
      engine->StyleFontSize(in.Float(0, 40));
      break;
    case 1:
      engine->StyleFontIndex(in.Int(-1, 3));
      break;
    case 2:
      engine->StyleTextColor(in.Byte());
      break;
    case 3:
      engine->StyleScript(in.Int(0, 2));
      break;
    case 4:
      engine->StyleUnderline(in.Bool());
      break;
    case 5:
      engine->StyleCrossout(in.Bool());
      break;
    case 6:
      engine->StyleBold(in.Bool());
      break;
    case 7:
      engine->StyleItalic(in.Bool());
      break;
    case 8:
      engine->StyleCharSpace(in.Float(-2, 5));
      break;
    case 9:
      engine->StyleHorzScale(in.Int(0, 200));
      break;
    case 10:
      engine->StyleLineSpacing(in.Float(-5, 20));
      break;
    case 11:
      engine->StyleLineIndent(in.Float(-5, 50));
      break;
    default:
      engine->StyleAlignment(in.Int(0, 2));
      break;
  }
}

void Step(CPWL_EditEngine* engine, Reader& in) {
  const KL_INT32 count = engine->GetWordCount();
  g_last_call = in.Int(0, 21);
  if (getenv("PWL_FUZZ_TRACE"))
    fprintf(stderr, "call %d text %d\n", g_last_call, engine->GetText().GetLength());
  switch (g_last_call) {
    case 0:
      SetProperty(engine, in);
      break;
    case 1: {
      CPWL_SectionStyle section;
      section.alignment = in.Int(0, 2);
      CPWL_WordStyle word = RandomWordStyle(in);
      const bool styled = in.Bool();
      const CKL_WideString text = in.Text(24);
      engine->SetText(text, in.Int(0, 2) * 67, styled ? &section : nullptr,
                      styled ? &word : nullptr);
      break;
    }
    case 2: {
      CPWL_WordStyle word = RandomWordStyle(in);
      const KL_WORD character = in.Char();
      const KL_INT32 charset = in.Int(0, 1);
      engine->InsertChar(character, charset, in.Bool() ? &word : nullptr);
      break;
    }
    case 3:
      engine->InsertText(in.Text(16), 1, nullptr, nullptr);
      break;
    case 4: {
      CPWL_SectionStyle section;
      section.line_spacing = in.Float(0, 5);
      engine->InsertBreak(in.Bool() ? &section : nullptr, nullptr);
      break;
    }
    case 5:
      engine->Backspace();
      break;
    case 6:
      engine->Delete();
      break;
    case 7:
      engine->Clear();
      break;
    case 8: {
      const KL_INT32 start = in.Int(-2, count + 2);
      engine->SetSel(start, in.Int(-2, count + 2));
    } break;
    case 9: {
      const bool shift = in.Bool();
      engine->MoveLeft(shift, in.Bool());
    } break;
    case 10: {
      const bool shift = in.Bool();
      engine->MoveRight(shift, in.Bool());
    } break;
    case 11: {
      const bool shift = in.Bool();
      engine->MoveUp(shift, in.Bool());
    } break;
    case 12: {
      const bool shift = in.Bool();
      engine->MoveDown(shift, in.Bool());
    } break;
    case 13: {
      const bool shift = in.Bool();
      engine->MoveHome(shift, in.Bool());
    } break;
    case 14: {
      const bool shift = in.Bool();
      engine->MoveEnd(shift, in.Bool());
    } break;
    case 15:
      engine->OnMouseDown({in.Float(-50, 300), in.Float(-50, 250)}, false, false);
      break;
    case 16:
      engine->OnMouseMove({in.Float(-50, 300), in.Float(-50, 250)}, false, false);
      break;
    case 17:
      Style(engine, in);
      break;
    case 18:
      engine->Undo();
      break;
    case 19:
      engine->Redo();
      break;
    case 20:
      switch (in.Int(0, 4)) {
        case 0:
          engine->SelectAll();
          break;
        case 1:
          engine->SelectNone();
          break;
        case 2:
          engine->SetCaret(in.Int(-2, count + 2));
          break;
        case 3:
          engine->SetScrollPos({in.Float(-100, 300), in.Float(-100, 300)});
          break;
        default:
          engine->RefreshRange(engine->GetWholeRange());
          break;
      }
      break;
    default:
      engine->Paint();
      break;
  }
}

}  // namespace editfuzz_detail

// Runs one input; the resolver (may be null) is used when the first byte
// asks for it.
int PWL_EditEngineFuzzOne(const uint8_t* data, size_t size, CPWL_FontProvider* resolver) {
  using namespace editfuzz_detail;
  Reader in(data, size);
  FixedProvider fixed;
  SilentNotify notify;
  CPWL_EditEngine* engine = PWL_NewEditEngine();
  if (!engine) return 0;
  const bool use_resolver = in.Byte() & 1;
  if (resolver && use_resolver)
    engine->SetFontProvider(resolver);
  else
    engine->SetLayoutProvider(&fixed);
  engine->SetNotify(&notify);
  engine->SetOperationNotify(&notify);
  engine->EnableOperationNotify(true);
  engine->SetLayoutRect(CKL_FloatRect(0, 120, 0, 60), false);
  engine->SetFontSize(10, false);
  engine->SetMultiLine(true, false);
  engine->SetAutoWrap(true, false);
  engine->SetRichTextMode(in.Bool(), false);
  engine->Initialize();
  engine->Paint();
  Check(engine);
  while (!in.Empty()) {
    Step(engine, in);
    Check(engine);
  }
  PWL_DeleteEditEngine(engine);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "widgets/cpwl_fontresolver.h"

namespace {
CPWL_FontResolver* g_resolver = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The resolver's standard fonts need the page data and the graphics
  // engine; without a host no native fonts are made.
  if (CPDF_ModuleRegistry::CreateInstance()) {
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    if (KL_InitGraphicsEngine()) {
      g_resolver = new CPWL_FontResolver(nullptr);
      g_resolver->Setup(nullptr);
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PWL_EditEngineFuzzOne(data, size, g_resolver);
}
#endif
