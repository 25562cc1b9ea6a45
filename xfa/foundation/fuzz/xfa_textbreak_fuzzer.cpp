// libFuzzer target over the plain-text break engine and the text renderer:
// the first bytes give the settings (line width, layout styles, alignment,
// policies, tolerance, tab and comb widths, font size, renderer styles), the
// rest is UTF-16LE text. The text is appended to a break engine in DejaVu
// Sans, every ready line is read, turned into glyph positions and character
// boxes and cleared; then the renderer measures it and draws it into a
// 200 x 200 bitmap. The seed corpus is xfa/foundation/fuzz/textbreak_seeds;
// the test suite replays it.
//
// With bit 7 of byte 5 set the input drives the rich-text break engine
// instead: the header gives its bounds, styles, policies, tolerance, tabs,
// tab stops, font size, direction and spacing, and code units U+F800 to
// U+F8FF in the text are commands (size, scales, rotation, user data, raw
// code runs, alignment, tab stops, marked breaks) rather than characters.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/text/ckl_plaintextbreak.h"
#include "xfa/foundation/text/ckl_textbreak.h"
#include "xfa/foundation/text/ckl_textout.h"

namespace textbreak_fuzzer_detail {

constexpr size_t kHeader = 12;
constexpr size_t kMaxChars = 4096;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

CKL_TextFont* Font() {
  static CKL_TextFont* font = [] {
    if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
    return KL_LoadFontFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr);
  }();
  return font;
}

void ReadLine(CKL_PlainTextBreak* engine, CKL_TextFont* font, KL_FLOAT size, KL_UINT32 styles) {
  std::vector<CKL_TextCharPos> positions;
  std::vector<CKL_RectF> rects;
  std::vector<char16_t> text;
  std::vector<KL_INT32> widths;
  const KL_INT32 chars = engine->CountBreakChars();
  const KL_INT32 pieces = engine->CountBreakPieces();
  KL_INT32 counted = 0;
  for (KL_INT32 i = 0; i < pieces; ++i) {
    const CKL_PlainBreakPiece* piece = engine->GetBreakPiece(i);
    Check(piece && piece->char_count >= 0);
    counted += piece->char_count;
    text.clear();
    widths.clear();
    for (KL_INT32 k = 0; k < piece->char_count; ++k) {
      text.push_back(piece->GetCharCode(k));
      widths.push_back(piece->GetCharWidth(k));
    }
    const CKL_RectF box{0, 0, piece->width / 20000.0f, size};
    CKL_PlainBreakRun run;
    run.text = text.data();
    run.widths = widths.data();
    run.count = piece->char_count;
    run.font = font;
    run.font_size = size;
    run.layout_styles = styles;
    run.horizontal_scale = piece->horizontal_scale;
    run.vertical_scale = piece->vertical_scale;
    run.char_styles = piece->char_styles | (piece->bidi_level & 1 ? KL_CHARSTYLE_ODDBIDILEVEL : 0);
    run.box = &box;
    const KL_INT32 count = engine->GetDisplayPos(&run, nullptr);
    Check(count >= 0 && count <= 3 * piece->char_count);
    positions.resize(static_cast<size_t>(count) + 1);
    Check(engine->GetDisplayPos(&run, positions.data()) == count);
    Check(engine->GetCharRects(&run, rects, true) == piece->char_count);
  }
  Check(counted == chars);
  Check(engine->GetBreakPiece(pieces) == nullptr);
  engine->ClearBreakPieces();
  Check(engine->CountBreakPieces() == 0);
}

// Counts references so that the end can check every one was given back.
class CountingUserData final : public IKL_BreakUserData {
 public:
  void Retain() override { ++refs; }
  void Release() override {
    Check(refs > 0);
    --refs;
  }
  int refs = 0;
};

void ReadRichLine(CKL_TextBreak* engine, CKL_TextFont* font, KL_UINT32 styles) {
  std::vector<CKL_TextCharPos> positions;
  std::vector<CKL_RectF> rects;
  std::vector<char16_t> text;
  std::vector<KL_INT32> widths;
  const KL_INT32 pieces = engine->CountPieces();
  KL_INT32 next_char = 0;
  for (KL_INT32 i = 0; i < pieces; ++i) {
    const CKL_BreakPiece* piece = engine->GetPiece(i);
    Check(piece && piece->char_count >= 0 && piece->start_char == next_char);
    next_char += piece->char_count;
    text.clear();
    widths.clear();
    for (KL_INT32 k = 0; k < piece->char_count; ++k) {
      text.push_back(piece->GetCharCode(k));
      widths.push_back(piece->GetCharWidth(k));
    }
    const KL_FLOAT size = piece->font_size / 20.0f;
    const CKL_RectF box{piece->start / 20000.0f, 0, piece->width / 20000.0f, size};
    CKL_BreakRun run;
    run.text = text.data();
    run.widths = widths.data();
    run.count = piece->char_count;
    run.font = font;
    run.font_size = size;
    run.layout_styles = styles;
    run.bidi_level = piece->bidi_level;
    run.box = &box;
    run.horizontal_scale = piece->horizontal_scale;
    run.vertical_scale = piece->vertical_scale;
    const KL_INT32 count = engine->GetGlyphPositions(&run, nullptr);
    Check(count >= 0 && count <= piece->char_count);
    positions.resize(static_cast<size_t>(count) + 1);
    Check(engine->GetGlyphPositions(&run, positions.data()) == count);
    Check(engine->GetCharRects(&run, rects, true) == piece->char_count);
  }
  CKL_RectF line;
  engine->GetLineRect(line);
  Check(line.height >= 0);
  Check(engine->GetPiece(pieces) == nullptr);
  engine->ClearPieces();
  Check(engine->CountPieces() == 0);
}

void RichCommand(CKL_TextBreak* engine, KL_UINT8 command, CountingUserData* user_data,
                 KL_UINT32& styles) {
  const KL_UINT8 value = command & 0x1F;
  switch (command >> 5) {
    case 0:
      engine->SetFontSize(1 + value * 2.0f);
      break;
    case 1:
      engine->SetHorizontalScale(value * 10);
      engine->SetVerticalScale(200 - value * 5);
      break;
    case 2:
      engine->SetCharRotation(value);
      break;
    case 3:
      engine->SetUserData(value & 1 ? nullptr : &user_data[value % 3]);
      break;
    case 4:
      // Raw code runs and the other styles switch on and off mid-line.
      styles ^= 1u << (value % 11);
      engine->SetLayoutStyles(styles);
      break;
    case 5:
      engine->SetAlignment(value & 0xF);
      break;
    case 6:
      if (value & 0x10) {
        engine->ClearTabStops();
      } else {
        engine->AddTabStop(value * 7.5f);
      }
      break;
    default:
      engine->MarkBreak(value % 5);
      break;
  }
}

int RichTextBreakFuzzOne(const uint8_t* data, size_t size, CKL_TextFont* font) {
  const KL_FLOAT line_end = (data[0] | data[1] << 8) / 64.0f;
  KL_UINT32 styles = data[2] | (data[3] & 0x07) << 8;
  const KL_UINT32 policies = data[5] & 0x1F;
  CountingUserData user_data[3];
  CKL_TextBreak* engine = KL_CreateTextBreak(policies);
  Check(engine != nullptr && engine->GetPolicies() == policies);
  engine->SetLineBounds(data[11] / 8.0f, line_end);
  engine->SetLineStart(data[11] / 4.0f);
  engine->SetLayoutStyles(styles);
  engine->SetAlignment(data[4] & 0x0F);
  engine->SetBreakTolerance(data[6] / 16.0f);
  engine->SetTabWidth(data[7] / 2.0f);
  std::vector<KL_FLOAT> stops;
  for (int i = 0; i < (data[8] & 7); ++i) stops.push_back((data[8] >> 3) * (i + 1) * 3.0f);
  engine->SetTabStops(stops);
  engine->SetFontSize(1 + data[9] / 4.0f);
  if (font) engine->SetFont(font);
  engine->SetDefaultChar(data[3] & 0x80 ? u'?' : 0xFEFF);
  engine->SetParagraphChar(data[3] & 0x40 ? u'\r' : u'\n');
  engine->SetRightToLeft(data[10] & 1);
  engine->SetCharRotation(data[10] >> 1 & 3);
  engine->SetWordSpacing(data[10] & 8, data[10] >> 4);
  engine->SetCharSpacing((data[3] >> 3 & 7) / 2.0f);
  engine->SetUserData(&user_data[0]);
  size_t chars = 0;
  for (size_t i = kHeader; i + 1 < size && chars < kMaxChars; i += 2, ++chars) {
    const char16_t ch = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if ((ch & 0xFF00) == 0xF800) {
      RichCommand(engine, static_cast<KL_UINT8>(ch), user_data, styles);
    } else if (engine->AppendChar(ch) <= KL_BREAK_STATUS_PIECE) {
      continue;
    }
    if (engine->CountPieces() > 0) ReadRichLine(engine, font, styles);
  }
  while (engine->MarkBreak(KL_BREAK_STATUS_PARAGRAPH) > KL_BREAK_STATUS_PIECE)
    ReadRichLine(engine, font, styles);
  engine->Reset();
  engine->Release();
  for (const CountingUserData& object : user_data) Check(object.refs == 0);
  return 0;
}

}  // namespace textbreak_fuzzer_detail

int KL_TextBreakFuzzOne(const uint8_t* data, size_t size) {
  using namespace textbreak_fuzzer_detail;
  if (size < kHeader) return 0;
  CKL_TextFont* font = Font();
  if (data[5] & 0x80) return RichTextBreakFuzzOne(data, size, font);
  const KL_FLOAT line_width = (data[0] | data[1] << 8) / 64.0f;
  const KL_UINT32 styles = data[2] | (data[3] & 0x07) << 8;
  const KL_INT32 alignment = data[4] & 0x0F;
  const KL_UINT32 policies = data[5] & 0x07;
  const KL_FLOAT tolerance = data[6] / 16.0f;
  const KL_FLOAT tab_width = data[7] / 2.0f;
  const KL_FLOAT comb_width = data[8] / 4.0f;
  const KL_FLOAT font_size = 1 + data[9] / 4.0f;
  const KL_UINT32 out_styles = data[10] | (data[11] & 0x0F) << 8;
  std::vector<char16_t> text;
  for (size_t i = kHeader; i + 1 < size && text.size() < kMaxChars; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

  CKL_PlainTextBreak* engine = KL_CreatePlainTextBreak(policies);
  Check(engine != nullptr);
  engine->SetLineWidth(line_width);
  engine->SetLayoutStyles(styles);
  engine->SetAlignment(alignment);
  engine->SetLineBreakTolerance(tolerance);
  engine->SetTabWidth(tab_width, data[7] & 1);
  engine->SetCombWidth(comb_width);
  engine->SetFontSize(font_size);
  if (font) engine->SetFont(font);
  engine->SetDefaultChar(data[3] & 0x80 ? u'?' : 0xFEFF);
  for (char16_t ch : text) {
    if (engine->AppendChar(ch) > KL_BREAK_STATUS_PIECE) ReadLine(engine, font, font_size, styles);
  }
  while (engine->EndBreak(KL_BREAK_STATUS_PARAGRAPH) > KL_BREAK_STATUS_PIECE)
    ReadLine(engine, font, font_size, styles);
  engine->Reset();
  engine->Release();

  CKL_TextOut* text_out = KL_CreateTextOut();
  Check(text_out != nullptr);
  text_out->SetFont(font);
  text_out->SetFontSize(font_size);
  text_out->SetStyles(out_styles);
  text_out->SetAlignment(alignment);
  text_out->SetTabWidth(tab_width);
  text_out->SetBreakTolerance(tolerance);
  text_out->SetEllipsisString(u"...");
  text.push_back(0);
  CKL_RectF measured{0, 0, line_width, 200};
  text_out->CalcLocalSize(text.data(), static_cast<KL_INT32>(text.size()) - 1, measured);
  Check(measured.height >= 0);
  CKL_Bitmap bitmap;
  if (bitmap.Create(200, 200, KL_DIB_Argb)) {
    text_out->SetBitmap(&bitmap);
    text_out->DrawText(text.data(), -1, CKL_RectF{0, 0, line_width, 200});
    for (const CKL_TextOutLine& line : text_out->GetLines())
      for (const CKL_TextOutPiece& piece : line.pieces)
        Check(piece.start_char >= 0 &&
              piece.start_char + piece.char_count <= text_out->GetLaidOutText().GetLength());
  }
  text_out->Release();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_TextBreakFuzzOne(data, size);
}
#endif
