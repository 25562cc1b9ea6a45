// The text of an edit engine as content-stream text: font, position and
// text-showing operators of its words, without text-object brackets or
// colour (the appearance writers add those).
#ifndef WIDGETS_PWL_EDITTEXTSTREAM_H_
#define WIDGETS_PWL_EDITTEXTSTREAM_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "widgets/cpwl_editengine.h"

class CPWL_FontProvider;

// The words of the range (null: the whole text) with every origin moved by
// the offset. continuous false writes one show-text line per word; true
// joins the words of a line that share a font. A password character
// replaces every character's code. Empty for an empty text.
CKL_ByteString PWL_GetEditTextStream(CPWL_EditEngine* engine, const CKL_PointF& offset,
                                     const CPWL_TextRange* range, bool continuous,
                                     KL_WORD password_char);
// The bytes that show the character in the font of the index; empty when
// the index has no font.
CKL_ByteString PWL_EncodeCharCode(CPWL_FontProvider* provider, KL_INT32 font_index,
                                  KL_WORD character, KL_WORD password_char);
// The bytes as a literal string and " Tj\n"; empty for no bytes.
CKL_ByteString PWL_GetWordShowText(const CKL_ByteString& bytes);
// "/alias size Tf\n" with the alias written as a PDF name; empty when the
// alias is empty or the size not above 0.
CKL_ByteString PWL_GetFontSetText(CPWL_FontProvider* provider, KL_INT32 font_index,
                                  KL_FLOAT font_size);

#endif  // WIDGETS_PWL_EDITTEXTSTREAM_H_
