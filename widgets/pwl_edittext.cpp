#include "widgets/pwl_edittext.h"

#include <cmath>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/render/pdf_textrender.h"
#include "widgets/cpwl_fontprovider.h"
#include "widgets/pwl_drawing.h"
#include "widgets/pwl_edittextstream.h"

namespace edittext_detail {

constexpr KL_INT32 kFillWinding = 2;

bool IsEmptyRect(const CKL_FloatRect& rect) {
  return rect.left >= rect.right || rect.bottom >= rect.top;
}

}  // namespace edittext_detail

void PWL_DrawTextRun(CKL_RenderDevice* device, const CKL_PointF& origin, CPDF_Font* font,
                     KL_FLOAT font_size, const CKL_Matrix* matrix, const CKL_ByteString& text,
                     KL_UINT32 fill_argb, KL_UINT32 stroke_argb, KL_INT32 horz_scale) {
  if (!device || !font) return;
  const CKL_Matrix identity;
  const CKL_Matrix& user_to_device = matrix ? *matrix : identity;
  KL_FLOAT x = origin.x;
  KL_FLOAT y = origin.y;
  user_to_device.TransformPoint(x, y);
  CKL_Matrix text_matrix = user_to_device;
  if (horz_scale != 100) {
    text_matrix = CKL_Matrix(horz_scale * 0.01f, 0, 0, 1, 0, 0);
    text_matrix.Concat(user_to_device);
  }
  if (stroke_argb == 0) {
    PDF_DrawTextString(device, x, y, font, font_size, &text_matrix, text, fill_argb, 0, nullptr,
                       nullptr);
    return;
  }
  // The outline is as wide as one user unit on the device.
  KL_FLOAT x0 = 0, y0 = 0, x1 = 1, y1 = 0;
  user_to_device.TransformPoint(x0, y0);
  user_to_device.TransformPoint(x1, y1);
  CKL_GraphStateData state;
  state.line_width_ = std::fabs((x1 - x0) + (y1 - y0));
  PDF_DrawTextString(device, x, y, font, font_size, &text_matrix, text, fill_argb, stroke_argb,
                     &state, nullptr);
}

void PWL_DrawEditText(CKL_RenderDevice* device, const CKL_Matrix* matrix, CPWL_EditEngine* engine,
                      KL_UINT32 fill_argb, KL_UINT32 stroke_argb, const CKL_FloatRect* clip,
                      const CKL_PointF* offset, const CPWL_TextRange* range) {
  if (!device || !engine) return;
  const CKL_PointF shift = offset ? *offset : CKL_PointF{0, 0};
  const bool continuous = engine->GetCombCells() == 0 && !(engine->GetCharSpace() > 0);
  const KL_WORD sub_word = engine->GetPasswordChar();
  const KL_FLOAT font_size = engine->GetFontSize();
  const KL_INT32 horz_scale = engine->GetHorzScale();
  const CPWL_TextRange selection = engine->GetSelectedRange();
  const bool has_selection = selection.begin != selection.end;

  device->SaveState();
  if (clip && !edittext_detail::IsEmptyRect(*clip)) {
    device->SetClipRect(PWL_DeviceClipRect(*clip, matrix));
  }
  CPWL_EditIterator* iterator = engine->GetIterator();
  CPWL_FontProvider* provider = engine->GetFontProvider();
  if (iterator && provider) {
    if (range)
      iterator->MoveTo(range->begin);
    else
      iterator->MoveToIndex(0);

    CKL_PointF run_origin;
    KL_INT32 run_font = -1;
    KL_UINT32 run_color = fill_argb;
    CKL_ByteString run_text;
    CPWL_TextPosition previous;
    auto flush = [&] {
      if (run_text.IsEmpty()) return;
      PWL_DrawTextRun(device, CKL_PointF{run_origin.x + shift.x, run_origin.y + shift.y},
                      provider->FontAt(run_font), font_size, matrix, run_text, run_color,
                      stroke_argb, horz_scale);
      run_text = CKL_ByteString();
    };

    while (iterator->StepWord()) {
      const CPWL_TextPosition place = iterator->GetPosition();
      if (range && place > range->end) break;
      // The iterator stands after the character it reads, so a character
      // is selected when its place lies after the selection's begin.
      const bool selected = has_selection && place > selection.begin && !(place > selection.end);
      const KL_UINT32 color = selected ? PWL_SELECTED_TEXT_ARGB : fill_argb;
      CPWL_WordInfo word;
      if (!iterator->ReadWord(word)) continue;
      if (selected) {
        CPWL_LineInfo line;
        if (iterator->ReadLine(line)) {
          CKL_PathData path;
          path.AppendRect(word.position.x + shift.x, line.position.y + line.descent + shift.y,
                          word.position.x + word.width + shift.x,
                          line.position.y + line.ascent + shift.y);
          device->DrawPath(&path, matrix, nullptr, PWL_SELECTION_ARGB, 0,
                           edittext_detail::kFillWinding);
        }
      }
      const CKL_ByteString bytes =
          PWL_EncodeCharCode(provider, word.font_index, word.character, sub_word);
      if (continuous) {
        if (place.section != previous.section || place.line != previous.line ||
            word.font_index != run_font || color != run_color) {
          flush();
          run_origin = word.position;
          run_font = word.font_index;
          run_color = color;
        }
        run_text += bytes;
      } else {
        PWL_DrawTextRun(device, CKL_PointF{word.position.x + shift.x, word.position.y + shift.y},
                        provider->FontAt(word.font_index), font_size, matrix, bytes, color,
                        stroke_argb, horz_scale);
      }
      previous = place;
    }
    flush();
  }
  device->RestoreState(false);
}

KL_FLOAT PWL_FitCombFontSize(CPDF_Font* font, const CKL_FloatRect& rect, KL_INT32 count) {
  if (!font || font->IsUnembeddedStandard() || count <= 0) return 0;
  const PDF_FontRect& box = font->GetFontBBox();
  // Embedded fonts often carry an all-zero or reversed box: dividing by it
  // would give an infinite or mirrored size.
  const KL_FLOAT box_width = static_cast<KL_FLOAT>(box.right) - static_cast<KL_FLOAT>(box.left);
  const KL_FLOAT box_height = static_cast<KL_FLOAT>(box.top) - static_cast<KL_FLOAT>(box.bottom);
  if (!(box_width > 0) || !(box_height > 0)) return 0;
  const KL_FLOAT by_width = (rect.right - rect.left) / count * 1000.0f / box_width;
  const KL_FLOAT by_height = (rect.top - rect.bottom) * 1000.0f / box_height;
  const KL_FLOAT size = by_width < by_height ? by_width : by_height;
  return std::isfinite(size) && size > 0 ? size : 0;
}
