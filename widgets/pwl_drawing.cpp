#include "widgets/pwl_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "widgets/cpwl_fontprovider.h"

namespace drawing_detail {

bool InUnit(KL_FLOAT v) { return v >= 0 && v <= 1; }

constexpr KL_INT32 kFillAlternate = 1;
constexpr KL_INT32 kFillWinding = 2;

KL_UINT32 ARGB(KL_INT32 a, KL_INT32 r, KL_INT32 g, KL_INT32 b) {
  return (static_cast<KL_UINT32>(a & 0xFF) << 24) | (static_cast<KL_UINT32>(r & 0xFF) << 16) |
         (static_cast<KL_UINT32>(g & 0xFF) << 8) | static_cast<KL_UINT32>(b & 0xFF);
}

void AddRing(CKL_PathData& path, const CKL_FloatRect& outer, KL_FLOAT inset) {
  path.AppendRect(outer.left, outer.bottom, outer.right, outer.top);
  path.AppendRect(outer.left + inset, outer.bottom + inset, outer.right - inset, outer.top - inset);
}

void AddPolygon(CKL_PathData& path, const CKL_PointF* points, KL_INT32 count) {
  const KL_INT32 start = path.GetPointCount();
  if (!path.AddPointCount(count)) return;
  for (KL_INT32 i = 0; i < count; ++i)
    path.SetPoint(start + i, points[i].x, points[i].y, i == 0 ? KL_PT_MOVETO : KL_PT_LINETO);
}

bool IsSpellLetter(KL_WORD c) {
  return c == 39 || c == 45 || (c >= 65 && c <= 90) || (c >= 97 && c <= 122) ||
         (c >= 192 && c <= 687);
}

}  // namespace drawing_detail

using drawing_detail::ARGB;
using drawing_detail::InUnit;

// --- Colours --------------------------------------------------------------------

void PWL_GrayToRGB(KL_FLOAT gray, KL_FLOAT* red, KL_FLOAT* green, KL_FLOAT* blue) {
  if (!InUnit(gray)) return;
  *red = *green = *blue = gray;
}

void PWL_GrayToCMYK(KL_FLOAT gray, KL_FLOAT* cyan, KL_FLOAT* magenta, KL_FLOAT* yellow,
                    KL_FLOAT* black) {
  if (!InUnit(gray)) return;
  *cyan = *magenta = *yellow = 0;
  *black = 1.0f - gray;
}

void PWL_RGBToGray(KL_FLOAT red, KL_FLOAT green, KL_FLOAT blue, KL_FLOAT* gray) {
  if (!InUnit(red) || !InUnit(green) || !InUnit(blue)) return;
  *gray = 0.3f * red + 0.59f * green + 0.11f * blue;
}

void PWL_RGBToCMYK(KL_FLOAT red, KL_FLOAT green, KL_FLOAT blue, KL_FLOAT* cyan, KL_FLOAT* magenta,
                   KL_FLOAT* yellow, KL_FLOAT* black) {
  if (!InUnit(red) || !InUnit(green) || !InUnit(blue)) return;
  *cyan = 1.0f - red;
  *magenta = 1.0f - green;
  *yellow = 1.0f - blue;
  *black = std::min({*cyan, *magenta, *yellow});
}

void PWL_CMYKToRGB(KL_FLOAT cyan, KL_FLOAT magenta, KL_FLOAT yellow, KL_FLOAT black, KL_FLOAT* red,
                   KL_FLOAT* green, KL_FLOAT* blue) {
  if (!InUnit(cyan) || !InUnit(magenta) || !InUnit(yellow) || !InUnit(black)) return;
  *red = 1.0f - std::min(1.0f, cyan + black);
  *green = 1.0f - std::min(1.0f, magenta + black);
  *blue = 1.0f - std::min(1.0f, yellow + black);
}

void PWL_CMYKToGray(KL_FLOAT cyan, KL_FLOAT magenta, KL_FLOAT yellow, KL_FLOAT black,
                    KL_FLOAT* gray) {
  if (!InUnit(cyan) || !InUnit(magenta) || !InUnit(yellow) || !InUnit(black)) return;
  *gray = 1.0f - std::min(1.0f, 0.3f * cyan + 0.59f * magenta + 0.11f * yellow + black);
}

void PWL_ColorToRGB(const CPWL_Color& color, KL_INT32* alpha, KL_FLOAT* red, KL_FLOAT* green,
                    KL_FLOAT* blue) {
  switch (color.type) {
    case PWL_COLORTYPE_TRANSPARENT:
      *alpha = 0;
      break;
    case PWL_COLORTYPE_GRAY:
      PWL_GrayToRGB(color.c1, red, green, blue);
      break;
    case PWL_COLORTYPE_RGB:
      *red = color.c1;
      *green = color.c2;
      *blue = color.c3;
      break;
    case PWL_COLORTYPE_CMYK:
      PWL_CMYKToRGB(color.c1, color.c2, color.c3, color.c4, red, green, blue);
      break;
    default:
      break;
  }
}

KL_UINT32 PWL_ColorToARGB(const CPWL_Color& color, KL_INT32 alpha) {
  KL_INT32 a = alpha;
  KL_FLOAT r = 0, g = 0, b = 0;
  PWL_ColorToRGB(color, &a, &r, &g, &b);
  return ARGB(a, static_cast<KL_INT32>(r * 255), static_cast<KL_INT32>(g * 255),
              static_cast<KL_INT32>(b * 255));
}

bool PWL_IsDarkColor(const CPWL_Color& color) {
  switch (color.type) {
    case PWL_COLORTYPE_TRANSPARENT:
      return false;
    case PWL_COLORTYPE_GRAY:
      return color.c1 < 0.5f;
    case PWL_COLORTYPE_RGB:
      return color.c1 + color.c2 + color.c3 < 1.5f;
    case PWL_COLORTYPE_CMYK:
      return color.c1 + color.c2 + color.c3 + color.c4 > 2.0f;
    default:
      return true;
  }
}

// --- Fills and strokes ------------------------------------------------------------

void PWL_DrawFillRect(CKL_RenderDevice* device, const CKL_Matrix* matrix, const CKL_FloatRect& rect,
                      KL_UINT32 argb) {
  CKL_PathData path;
  path.AppendRect(rect.left, rect.bottom, rect.right, rect.top);
  device->DrawPath(&path, matrix, nullptr, argb, 0, drawing_detail::kFillWinding);
}

void PWL_DrawColorRect(CKL_RenderDevice* device, const CKL_Matrix* matrix,
                       const CKL_FloatRect& rect, const CPWL_Color& color, KL_INT32 transparency) {
  PWL_DrawFillRect(device, matrix, rect, PWL_ColorToARGB(color, transparency));
}

void PWL_DrawFillArea(CKL_RenderDevice* device, const CKL_Matrix* matrix, const CKL_PointF* points,
                      KL_INT32 count, KL_UINT32 argb) {
  if (!points || count <= 0) return;
  CKL_PathData path;
  drawing_detail::AddPolygon(path, points, count);
  device->DrawPath(&path, matrix, nullptr, argb, 0, drawing_detail::kFillAlternate);
}

void PWL_DrawStrokeRect(CKL_RenderDevice* device, const CKL_Matrix* matrix,
                        const CKL_FloatRect& rect, KL_UINT32 argb, KL_FLOAT width) {
  CKL_PathData path;
  path.AppendRect(rect.left, rect.bottom, rect.right, rect.top);
  CKL_GraphStateData state;
  state.line_width_ = width;
  device->DrawPath(&path, matrix, &state, 0, argb, 0);
}

void PWL_DrawStrokeLine(CKL_RenderDevice* device, const CKL_Matrix* matrix, const CKL_PointF& from,
                        const CKL_PointF& to, KL_UINT32 argb, KL_FLOAT width) {
  CKL_PathData path;
  if (!path.SetPointCount(2)) return;
  path.SetPoint(0, from.x, from.y, KL_PT_MOVETO);
  path.SetPoint(1, to.x, to.y, KL_PT_LINETO);
  CKL_GraphStateData state;
  state.line_width_ = width;
  device->DrawPath(&path, matrix, &state, 0, argb, 0);
}

void PWL_DrawGrayGradient(CKL_RenderDevice* device, const CKL_Matrix* matrix, bool vertical,
                          bool horizontal, CKL_FloatRect rect, KL_INT32 transparency,
                          KL_INT32 start_gray, KL_INT32 end_gray) {
  if (vertical && rect.top > rect.bottom) {
    const KL_FLOAT step = (end_gray - start_gray) / (rect.top - rect.bottom);
    for (KL_FLOAT y = rect.bottom + 0.5f; y <= rect.top - 0.5f; y += 1.0f) {
      const KL_INT32 g = start_gray + static_cast<KL_INT32>((y - rect.bottom) * step);
      PWL_DrawStrokeLine(device, matrix, {rect.left, y}, {rect.right, y},
                         ARGB(transparency, g, g, g), 1.5f);
    }
  }
  if (horizontal && rect.right > rect.left) {
    const KL_FLOAT step = (end_gray - start_gray) / (rect.right - rect.left);
    for (KL_FLOAT x = rect.left + 0.5f; x <= rect.right - 0.5f; x += 1.0f) {
      const KL_INT32 g = start_gray + static_cast<KL_INT32>((x - rect.left) * step);
      PWL_DrawStrokeLine(device, matrix, {x, rect.bottom}, {x, rect.top},
                         ARGB(transparency, g, g, g), 1.5f);
    }
  }
}

void PWL_DrawBorder(CKL_RenderDevice* device, const CKL_Matrix* matrix, const CKL_FloatRect& rect,
                    KL_FLOAT width, const CPWL_Color& color, const CPWL_Color& left_top,
                    const CPWL_Color& right_bottom, KL_INT32 style, const CPWL_Dash&,
                    KL_INT32 transparency) {
  using namespace drawing_detail;
  if (!(width > 0)) return;
  const KL_FLOAT l = rect.left, r = rect.right, b = rect.bottom, t = rect.top, hw = width / 2;
  const KL_UINT32 border = PWL_ColorToARGB(color, transparency);
  switch (style) {
    case 1: {
      const CKL_PointF points[] = {
          {l + hw, b + hw}, {l + hw, t - hw}, {r - hw, t - hw}, {r - hw, b + hw}, {l + hw, b + hw}};
      CKL_PathData path;
      AddPolygon(path, points, 5);
      CKL_GraphStateData state;
      state.line_width_ = width;
      // Device dashes are fixed: the widgets' dash is for streams.
      if (state.SetDashCount(2)) {
        state.dash_array_[0] = 3;
        state.dash_array_[1] = 3;
      }
      state.dash_phase_ = 0;
      device->DrawPath(&path, matrix, &state, 0, border, kFillWinding);
      break;
    }
    case 4:
      PWL_DrawStrokeLine(device, matrix, {l, b + hw}, {r, b + hw}, border, width);
      break;
    case 2:
    case 3: {
      CKL_GraphStateData state;
      state.line_width_ = hw;
      const CKL_PointF top_left[] = {
          {l + hw, b + hw},       {l + hw, t - hw},       {r - hw, t - hw}, {r - width, t - width},
          {l + width, t - width}, {l + width, b + width}, {l + hw, b + hw}};
      CKL_PathData top_path;
      AddPolygon(top_path, top_left, 7);
      device->DrawPath(&top_path, matrix, &state, PWL_ColorToARGB(left_top, transparency), 0,
                       kFillAlternate);
      const CKL_PointF bottom_right[] = {
          {r - hw, t - hw},       {r - hw, b + hw},       {l + hw, b + hw}, {l + width, b + width},
          {r - width, b + width}, {r - width, t - width}, {r - hw, t - hw}};
      CKL_PathData bottom_path;
      AddPolygon(bottom_path, bottom_right, 7);
      device->DrawPath(&bottom_path, matrix, &state, PWL_ColorToARGB(right_bottom, transparency), 0,
                       kFillAlternate);
      CKL_PathData ring;
      AddRing(ring, rect, hw);
      device->DrawPath(&ring, matrix, &state, border, 0, kFillAlternate);
      break;
    }
    default: {
      CKL_PathData ring;
      AddRing(ring, rect, width);
      const KL_UINT32 fill =
          style == PWL_BORDER_FADED ? PWL_ColorToARGB(color, transparency / 2) : border;
      device->DrawPath(&ring, matrix, nullptr, fill, 0, kFillAlternate);
      break;
    }
  }
}

// --- Spelling marks ---------------------------------------------------------------

void PWL_AddZigzagPath(CKL_PathData& path, KL_FLOAT x1, KL_FLOAT x2, KL_FLOAT y, KL_FLOAT step) {
  KL_INT32 at = path.GetPointCount();
  if (!path.AddPointCount(1)) return;
  path.SetPoint(at, x1, y, KL_PT_MOVETO);
  // Fonts without metrics give no usable step: a straight underline then,
  // never an endless zigzag.
  if (!std::isfinite(step) || !(step > 0) || !std::isfinite(x1) || !std::isfinite(x2)) {
    if (x2 > x1 && path.AddPointCount(1)) path.SetPoint(at + 1, x2, y, KL_PT_LINETO);
    return;
  }
  const double span = static_cast<double>(x2) - x1;
  if (span / step > PWL_MAX_ZIGZAG_POINTS)
    step = static_cast<KL_FLOAT>(span / PWL_MAX_ZIGZAG_POINTS);
  for (KL_INT32 n = 1; x1 + n * step < x2 && n <= PWL_MAX_ZIGZAG_POINTS; ++n) {
    if (!path.AddPointCount(1)) return;
    path.SetPoint(++at, x1 + n * step, y + step * (n % 2), KL_PT_LINETO);
  }
}

void PWL_AddSquigglePath(CKL_PathData& path, CPWL_EditEngine* engine, const CPWL_TextRange& range) {
  CPWL_EditIterator* iterator = engine ? engine->GetIterator() : nullptr;
  if (!iterator) return;
  iterator->MoveTo(range.begin);
  do {
    CPWL_LineInfo line;
    if (!iterator->ReadLine(line)) break;
    const CPWL_TextPosition at = iterator->GetPosition();
    const KL_FLOAT step = (line.ascent - line.descent) * 0.0625f;
    KL_FLOAT start = line.position.x;
    if (range.begin.section == at.section && range.begin.line == at.line) {
      iterator->MoveTo(range.begin);
      CPWL_WordInfo word;
      if (iterator->ReadWord(word)) start = word.position.x;
    }
    KL_FLOAT end = line.position.x + line.width;
    const bool last = range.end.section == at.section && range.end.line == at.line;
    if (last) {
      iterator->MoveTo(range.end);
      CPWL_WordInfo word;
      if (iterator->ReadWord(word)) end = word.position.x + word.width;
    }
    PWL_AddZigzagPath(path, start, end, line.position.y, step);
    if (last) break;
    iterator->MoveTo(CPWL_TextPosition(at.section, at.line, -1));
  } while (iterator->StepLine());
}

namespace drawing_detail {

// Every word of the engine's text the provider rejects, as the index of its
// first and last character.
void CheckWholeText(CPWL_EditEngine* engine, CPWL_SpellCheckProvider* provider,
                    std::vector<std::pair<KL_INT32, KL_INT32>>& wrong) {
  wrong.clear();
  CPWL_EditIterator* iterator = engine->GetIterator();
  CKL_WideString word;
  CPWL_TextPosition first;
  CPWL_TextPosition last;
  auto offer = [&] {
    if (word.IsEmpty()) return;
    // The checker speaks the system code page, as the edit's menu does.
    if (!provider->CheckWord(CKL_ByteString::FromUnicode(word)))
      wrong.emplace_back(engine->PositionToIndex(first), engine->PositionToIndex(last));
    word = CKL_WideString();
  };
  iterator->MoveToIndex(0);
  while (iterator->StepWord()) {
    const CPWL_TextPosition position = iterator->GetPosition();
    CPWL_WordInfo info;
    if (iterator->ReadWord(info) && IsSpellLetter(info.character)) {
      if (word.IsEmpty()) first = position;
      last = position;
      word += static_cast<char16_t>(info.character);
    } else {
      offer();
    }
  }
  offer();
}

void AddCachedMarks(CKL_PathData& path, CPWL_EditEngine* engine, const CPWL_TextRange* range,
                    CPWL_SpellCheckProvider* provider, CPWL_SpellCheckCache& cache) {
  const CKL_WideString text = engine->GetText();
  if (!cache.valid || cache.provider != provider || cache.text != text) {
    CheckWholeText(engine, provider, cache.wrong);
    cache.text = text;
    cache.provider = provider;
    cache.valid = true;
  }
  const KL_INT32 low = range ? engine->PositionToIndex(range->begin) : 0;
  const KL_INT32 high = range ? engine->PositionToIndex(range->end) : 0;
  for (const auto& [begin, end] : cache.wrong) {
    if (range && (end < low || begin > high)) continue;
    PWL_AddSquigglePath(
        path, engine, CPWL_TextRange(engine->IndexToPosition(begin), engine->IndexToPosition(end)));
  }
}

}  // namespace drawing_detail

KL_RECT PWL_DeviceClipRect(const CKL_FloatRect& clip, const CKL_Matrix* matrix) {
  CKL_FloatRect mapped = clip;
  if (matrix) mapped.Transform(*matrix);
  auto edge = [](KL_FLOAT value) -> KL_INT32 {
    const double cut = std::trunc(static_cast<double>(value));
    if (!(cut > -2147483648.0)) return cut != cut ? 0 : INT32_MIN;
    return cut >= 2147483647.0 ? INT32_MAX : static_cast<KL_INT32>(cut);
  };
  return KL_RECT{edge(mapped.left), edge(mapped.bottom), edge(mapped.right), edge(mapped.top)};
}

void PWL_DrawSpellCheckErrors(CKL_RenderDevice* device, const CKL_Matrix* matrix,
                              CPWL_EditEngine* engine, const CKL_FloatRect& clip, const CKL_PointF&,
                              const CPWL_TextRange* range, CPWL_SpellCheckProvider* provider,
                              CPWL_SpellCheckCache* cache) {
  device->SaveState();
  if (!(clip.left >= clip.right || clip.bottom >= clip.top)) {
    device->SetClipRect(PWL_DeviceClipRect(clip, matrix));
  }
  CKL_PathData path;
  CPWL_EditIterator* iterator = engine ? engine->GetIterator() : nullptr;
  if (cache && provider && iterator && engine->GetFontProvider()) {
    drawing_detail::AddCachedMarks(path, engine, range, provider, *cache);
  } else if (iterator && engine->GetFontProvider()) {
    CKL_WideString word;
    CPWL_TextPosition first;
    CPWL_TextPosition last;
    auto offer = [&] {
      if (word.IsEmpty()) return;
      // The checker speaks the system code page, as the edit's menu does.
      const CKL_ByteString bytes = CKL_ByteString::FromUnicode(word);
      if (provider && !provider->CheckWord(bytes)) {
        const CPWL_TextPosition resume = iterator->GetPosition();
        PWL_AddSquigglePath(path, engine, CPWL_TextRange(first, last));
        iterator->MoveTo(resume);
      }
      word = CKL_WideString();
    };
    if (range)
      iterator->MoveTo(range->begin);
    else
      iterator->MoveToIndex(0);
    while (iterator->StepWord()) {
      const CPWL_TextPosition position = iterator->GetPosition();
      if (range && position > range->end) break;
      CPWL_WordInfo info;
      if (iterator->ReadWord(info) && drawing_detail::IsSpellLetter(info.character)) {
        if (word.IsEmpty()) first = position;
        last = position;
        word += static_cast<char16_t>(info.character);
      } else {
        offer();
      }
    }
    offer();
  }
  if (path.GetPointCount() > 0) {
    CKL_GraphStateData state;
    state.line_width_ = 0;
    device->DrawPath(&path, matrix, &state, 0, ARGB(255, 255, 0, 0),
                     drawing_detail::kFillAlternate);
  }
  device->RestoreState(false);
}
