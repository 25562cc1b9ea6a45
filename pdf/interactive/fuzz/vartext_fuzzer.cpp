// libFuzzer target over the variable text engine with the tests' fixed-
// advance font provider. The input is a script: each operation is one byte
// choosing a property change, an edit, a layout, the place operations or an
// iterator walk, followed by the bytes of its arguments. Places come either
// from flat indices or raw from the input, so outdated and invalid places
// are exercised too. The target checks that nothing crashes and that every
// iterator walk ends.
//
// The seed corpus is pdf/interactive/tests/data/vartext_seeds; the test
// suite replays it on every build through PDF_VarTextFuzzOne.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "pdf/interactive/cpdf_textsection.h"
#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/cpdf_variabletextiterator.h"
#include "pdf/interactive/tests/vartext_test_provider.h"

namespace vartext_fuzzer_detail {

// Input beyond this is cut: it bounds the text and the work per input.
constexpr size_t kMaxInput = 4096;

constexpr char16_t kChars[] =
    u"abcXYZ019 ([{)]}!,.'$\u20ac\u2116-/;?"
    u"\u65e5\u672c\u3042\u3000\u300c\u3001\uac00\u00e9"
    u"\t\r\n\x01\x02\x03\x04\x05\x06\x7f\x80\xd800\xdc00\xffff\x00";

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int Int(int lo, int hi) { return lo + Byte() % (hi - lo + 1); }
  float Float(float lo, float hi) { return lo + (hi - lo) * Byte() / 255.0f; }
  char16_t Char() { return kChars[Byte() % (std::size(kChars) - 1)]; }
  std::u16string Text(int max_length) {
    std::u16string text;
    for (int n = Int(0, max_length); n > 0; --n) text.push_back(Char());
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class Script {
 public:
  Script(const uint8_t* data, size_t size) : in_(data, size) {
    vt_.SetProvider(&provider_);
    vt_.SetLayoutRect(CKL_FloatRect(0, 100, 0, 50));
    vt_.SetFontSize(10);
  }

  void Run() {
    while (!in_.Empty()) Step();
  }

 private:
  CPDF_TextPlace Place() {
    const uint8_t kind = in_.Byte();
    if (kind & 1) return vt_.IndexToPlace((kind & 4) ? Extreme() : in_.Int(-2, 80));
    if (kind & 2) return CPDF_TextPlace(Extreme(), Extreme(), Extreme());
    return CPDF_TextPlace(in_.Int(-2, 6), in_.Int(-2, 6), in_.Int(-3, 40));
  }
  // A place component at the edges of its type.
  KL_INT32 Extreme() {
    constexpr KL_INT32 kValues[] = {INT32_MIN, INT32_MIN + 1, -2,       -1, 0,
                                    1,         INT32_MAX - 1, INT32_MAX};
    return kValues[in_.Byte() % std::size(kValues)];
  }
  CKL_PointF Point() { return CKL_PointF{in_.Float(-20, 140), in_.Float(-20, 80)}; }
  const CPDF_TextCharProps* CharProps() {
    if (!(in_.Byte() & 1)) return nullptr;
    char_props_.font_index = in_.Int(-2, 3);
    char_props_.font_size = in_.Float(0, 40);
    char_props_.script = in_.Int(0, 3);
    char_props_.style = in_.Int(0, 2);
    char_props_.char_spacing = in_.Float(-1, 3);
    char_props_.horizontal_scale = in_.Int(0, 200);
    return &char_props_;
  }
  const CPDF_TextSectionProps* SectionProps() {
    if (!(in_.Byte() & 1)) return nullptr;
    section_props_.line_spacing = in_.Float(-2, 6);
    section_props_.indent = in_.Float(-5, 50);
    section_props_.alignment = in_.Int(-1, 3);
    return &section_props_;
  }

  // Every place of the text, forwards and back; the walks must end.
  void Walk() {
    size_t bound = 8;
    // Line objects outdated by edits since the last layout may name more
    // places than there are characters: the walk visits those too.
    for (KL_INT32 s = 0; s < vt_.CountSections(); ++s) {
      const CPDF_TextSection* section = vt_.GetSection(s);
      bound += 2 * (section->CountChars() + 1);
      for (KL_INT32 l = 0; l < section->CountLines(); ++l) {
        const CPDF_TextLine* line = section->GetLine(l);
        bound += 2 * (1 + std::max(0, line->last - std::max(line->first, -1) + 1));
      }
    }
    CPDF_VariableTextIterator* it = vt_.GetIterator();
    it->SetAt(vt_.GetBeginPlace());
    CPDF_TextChar ch;
    CPDF_TextLineRecord line;
    CPDF_TextSectionRecord section;
    size_t steps = 0;
    while (it->NextChar()) {
      if (++steps > bound) __builtin_trap();
      it->GetChar(ch);
      it->GetLine(line);
      it->GetSection(section);
      (void)vt_.PlaceToIndex(it->GetAt());
    }
    steps = 0;
    while (it->PrevChar()) {
      if (++steps > bound) __builtin_trap();
    }
  }

  void PlaceOperations() {
    CPDF_TextPlace place = Place();
    const CKL_PointF point = Point();
    (void)vt_.GetPrevPlace(place);
    (void)vt_.GetNextPlace(place);
    (void)vt_.PlaceFromPoint(point);
    (void)vt_.PlaceAbove(place, point);
    (void)vt_.PlaceBelow(place, point);
    (void)vt_.LineStart(place);
    (void)vt_.LineEnd(place);
    (void)vt_.SectionStart(place);
    (void)vt_.SectionEnd(place);
    (void)vt_.AdjustLineStart(place, in_.Byte() & 1);
    (void)vt_.PlaceToIndex(place);
    vt_.NormalizePlace(place);
    (void)vt_.GetContentRect();
  }

  void IteratorOperation() {
    CPDF_VariableTextIterator* it = vt_.GetIterator();
    CPDF_TextChar ch;
    CPDF_TextSectionRecord section;
    switch (in_.Int(0, 9)) {
      case 0:
        it->SetAt(Place());
        break;
      case 1:
        it->SetAtIndex(in_.Int(-2, 80));
        break;
      case 2:
        it->NextLine();
        break;
      case 3:
        it->PrevLine();
        break;
      case 4:
        it->NextSection();
        break;
      case 5:
        it->PrevSection();
        break;
      case 6:
        it->PrevChar();
        break;
      case 7:
        if (it->GetChar(ch)) {
          ch.props.font_size = in_.Float(0, 30);
          it->SetChar(ch);
        }
        break;
      case 8:
        if (it->GetSection(section)) {
          section.section_props.alignment = in_.Int(-1, 3);
          it->SetSection(section);
        }
        break;
      default:
        it->NextChar();
        break;
    }
  }

  void Step() {
    switch (in_.Int(0, 27)) {
      case 0: {
        const float left = in_.Float(-50, 50);
        const float bottom = in_.Float(-50, 50);
        vt_.SetLayoutRect(
            CKL_FloatRect(left, left + in_.Float(-10, 200), bottom, bottom + in_.Float(-10, 200)));
        break;
      }
      case 1:
        vt_.SetAlignment(in_.Int(-2, 4));
        break;
      case 2:
        vt_.SetMaskChar((in_.Byte() & 1) ? in_.Char() : 0);
        break;
      case 3:
        vt_.SetMaxChars(in_.Int(-1, 40));
        break;
      case 4:
        vt_.SetCombCells(in_.Int(-1, 20));
        break;
      case 5:
        vt_.SetCharSpacing(in_.Float(-3, 5));
        break;
      case 6:
        vt_.SetHorizontalScale(in_.Int(-50, 300));
        break;
      case 7:
        vt_.SetMultiLine(in_.Byte() & 1);
        break;
      case 8:
        vt_.SetWordWrap(in_.Byte() & 1);
        break;
      case 9:
        vt_.SetAutoFontSize(in_.Byte() & 1);
        break;
      case 10:
        vt_.SetFontSize(in_.Float(0, 60));
        break;
      case 11:
        vt_.SetLineSpacing(in_.Float(-3, 8));
        break;
      case 12:
        vt_.SetRichText(in_.Byte() & 1);
        break;
      case 13:
        vt_.Initialize();
        break;
      case 14:
        vt_.Reset();
        break;
      case 15: {
        const std::u16string text = in_.Text(64);
        vt_.SetText(CKL_WideStringView(text.data(), static_cast<int>(text.size())), in_.Int(0, 3),
                    SectionProps(), CharProps());
        break;
      }
      case 16: {
        const CPDF_TextPlace place = Place();
        const char16_t c = in_.Char();
        (void)vt_.InsertChar(place, c, in_.Int(0, 3), CharProps());
        break;
      }
      case 17: {
        const CPDF_TextPlace place = Place();
        const CPDF_TextSectionProps* section_props = SectionProps();
        (void)vt_.InsertBreak(place, section_props, CharProps());
        break;
      }
      case 18: {
        const CPDF_TextPlace place = Place();
        const std::u16string text = in_.Text(16);
        const CPDF_TextSectionProps* section_props = SectionProps();
        (void)vt_.InsertText(place, CKL_WideStringView(text.data(), static_cast<int>(text.size())),
                             0, section_props, CharProps());
        break;
      }
      case 19: {
        const CPDF_TextPlace begin = Place();
        (void)vt_.DeleteRange(CPDF_TextRange(begin, Place()));
        break;
      }
      case 20:
        (void)vt_.DeleteForward(Place());
        break;
      case 21:
        (void)vt_.DeleteBackward(Place());
        break;
      case 22:
        vt_.LayoutAll();
        break;
      case 23: {
        const CPDF_TextPlace begin = Place();
        vt_.LayoutRange(CPDF_TextRange(begin, Place()));
        break;
      }
      case 24:
        PlaceOperations();
        break;
      case 25:
        Walk();
        break;
      case 26:
        IteratorOperation();
        break;
      default:
        vt_.LayoutAll();
        Walk();
        break;
    }
  }

  Reader in_;
  VarTextTestProvider provider_;
  CPDF_VariableText vt_;
  CPDF_TextCharProps char_props_;
  CPDF_TextSectionProps section_props_;
};

}  // namespace vartext_fuzzer_detail

int PDF_VarTextFuzzOne(const uint8_t* data, size_t size) {
  using namespace vartext_fuzzer_detail;
  Script script(data, size < kMaxInput ? size : kMaxInput);
  script.Run();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_VarTextFuzzOne(data, size);
}
#endif
