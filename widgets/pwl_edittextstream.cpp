#include "widgets/pwl_edittextstream.h"

#include <cmath>

#include "base/ckl_binarybuf.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/page/cpdf_font.h"
#include "widgets/cpwl_fontprovider.h"

CKL_ByteString PWL_EncodeCharCode(CPWL_FontProvider* provider, KL_INT32 font_index,
                                  KL_WORD character, KL_WORD password_char) {
  CPDF_Font* font = provider ? provider->FontAt(font_index) : nullptr;
  if (!font) return CKL_ByteString();
  CKL_ByteString bytes;
  if (password_char) {
    font->AppendCodeBytes(bytes, password_char);
    return bytes;
  }
  KL_INT32 code = font->HasUnicodeMapping() ? font->GetCodeForUnicode(character)
                                            : provider->CodeForChar(font_index, character);
  // A character without code is written as its own value.
  if (code <= 0) code = character;
  font->AppendCodeBytes(bytes, static_cast<KL_DWORD>(code));
  return bytes;
}

CKL_ByteString PWL_GetWordShowText(const CKL_ByteString& bytes) {
  if (bytes.IsEmpty()) return CKL_ByteString();
  CKL_ByteString quoted;
  PDF_QuoteString(quoted, bytes, false);
  quoted += " Tj\n";
  return quoted;
}

CKL_ByteString PWL_GetFontSetText(CPWL_FontProvider* provider, KL_INT32 font_index,
                                  KL_FLOAT font_size) {
  if (!provider) return CKL_ByteString();
  const CKL_ByteString alias = provider->FontAliasAt(font_index);
  if (alias.IsEmpty() || !(font_size > 0)) return CKL_ByteString();
  // Aliases come from decoded resource names and may need escapes.
  CKL_ByteTextBuf text;
  text << "/" << PDF_EscapeName(alias) << " " << font_size << " Tf\n";
  return text.GetByteString();
}

namespace {

void WriteMove(CKL_ByteTextBuf& body, const CKL_PointF& point, CKL_PointF& last) {
  if (point.x == last.x && point.y == last.y) return;
  body << (point.x - last.x) << " " << (point.y - last.y) << " Td\n";
  last = point;
}

}  // namespace

CKL_ByteString PWL_GetEditTextStream(CPWL_EditEngine* engine, const CKL_PointF& offset,
                                     const CPWL_TextRange* range, bool continuous,
                                     KL_WORD password_char) {
  if (!engine) return CKL_ByteString();
  CPWL_EditIterator* iterator = engine->GetIterator();
  if (!iterator) return CKL_ByteString();
  CPWL_FontProvider* provider = engine->GetFontProvider();
  CKL_ByteTextBuf body;
  CKL_ByteString run;
  CKL_PointF last;
  KL_INT32 current_font = -1;
  auto flush = [&] {
    body << PWL_GetWordShowText(run);
    run = CKL_ByteString();
  };
  if (range)
    iterator->MoveTo(range->begin);
  else
    iterator->MoveToIndex(0);
  CPWL_TextPosition previous = iterator->GetPosition();
  bool first = true;
  CKL_PointF pending_move;
  bool has_pending_move = false;
  do {
    const CPWL_TextPosition position = iterator->GetPosition();
    if (range && position > range->end) break;
    CPWL_WordInfo word;
    const bool has_word = iterator->ReadWord(word);
    if (continuous) {
      if (first || position.section != previous.section || position.line != previous.line) {
        if (!run.IsEmpty()) flush();
        CKL_PointF origin;
        if (has_word) {
          origin = word.position;
        } else {
          CPWL_LineInfo line;
          if (iterator->ReadLine(line)) origin = line.position;
        }
        // Written with the line's first word: an empty line moves nothing.
        pending_move = CKL_PointF{origin.x + offset.x, origin.y + offset.y};
        has_pending_move = true;
      }
      if (has_word) {
        if (has_pending_move) {
          WriteMove(body, pending_move, last);
          has_pending_move = false;
        }
        if (word.font_index != current_font) {
          if (!run.IsEmpty()) flush();
          body << PWL_GetFontSetText(provider, word.font_index, word.font_size);
          current_font = word.font_index;
        }
        run += PWL_EncodeCharCode(provider, current_font, word.character, password_char);
      }
    } else if (has_word) {
      WriteMove(body, CKL_PointF{word.position.x + offset.x, word.position.y + offset.y}, last);
      if (word.font_index != current_font) {
        body << PWL_GetFontSetText(provider, word.font_index, word.font_size);
        current_font = word.font_index;
      }
      body << PWL_GetWordShowText(
          PWL_EncodeCharCode(provider, current_font, word.character, password_char));
    }
    previous = position;
    first = false;
  } while (iterator->StepWord());
  if (!run.IsEmpty()) flush();
  if (body.GetSize() == 0) return CKL_ByteString();
  CKL_ByteTextBuf result;
  if (engine->GetHorzScale() != 100) result << engine->GetHorzScale() << " Tz\n";
  if (std::fabs(engine->GetCharSpace()) >= 0.0001f)
    result << static_cast<double>(engine->GetCharSpace()) << " Tc\n";
  result << body;
  return result.GetByteString();
}
