// libFuzzer target over the plain-text break engine and the text renderer:
// the first bytes give the settings (line width, layout styles, alignment,
// policies, tolerance, tab and comb widths, font size, renderer styles), the
// rest is UTF-16LE text. The text is appended to a break engine in DejaVu
// Sans, every ready line is read, turned into glyph positions and character
// boxes and cleared; then the renderer measures it and draws it into a
// 200 x 200 bitmap. The seed corpus is xfa/foundation/fuzz/textbreak_seeds;
// the test suite replays it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/text/ckl_plaintextbreak.h"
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

}  // namespace textbreak_fuzzer_detail

int KL_TextBreakFuzzOne(const uint8_t* data, size_t size) {
  using namespace textbreak_fuzzer_detail;
  if (size < kHeader) return 0;
  CKL_TextFont* font = Font();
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
