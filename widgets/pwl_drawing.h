// Drawing on a render device: rectangles, polygons, lines, gray gradients,
// widget borders and spelling marks under a matrix, and the colour
// conversions that turn a widget colour into device colour.
#ifndef WIDGETS_PWL_DRAWING_H_
#define WIDGETS_PWL_DRAWING_H_

#include <utility>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "widgets/cpwl_color.h"
#include "widgets/cpwl_editengine.h"

class CKL_Matrix;
class CKL_PathData;
class CKL_RenderDevice;

// Border style of device drawing only: the solid ring at half the alpha.
constexpr KL_INT32 PWL_BORDER_FADED = 5;

// The spelling service of edits, implemented by the host.
class CPWL_SpellCheckProvider {
 public:
  // Words arrive in the system code page; true for a correct word.
  virtual bool CheckWord(const CKL_ByteString& word) = 0;
  // Fills the suggestions for a wrong word.
  virtual void GetSuggestions(const CKL_ByteString& word,
                              std::vector<CKL_ByteString>& suggestions) = 0;

 protected:
  ~CPWL_SpellCheckProvider() = default;
};

// Each conversion leaves its outputs untouched when an input lies outside
// 0..1.
void PWL_GrayToRGB(KL_FLOAT gray, KL_FLOAT* red, KL_FLOAT* green, KL_FLOAT* blue);
void PWL_GrayToCMYK(KL_FLOAT gray, KL_FLOAT* cyan, KL_FLOAT* magenta, KL_FLOAT* yellow,
                    KL_FLOAT* black);
void PWL_RGBToGray(KL_FLOAT red, KL_FLOAT green, KL_FLOAT blue, KL_FLOAT* gray);
void PWL_RGBToCMYK(KL_FLOAT red, KL_FLOAT green, KL_FLOAT blue, KL_FLOAT* cyan, KL_FLOAT* magenta,
                   KL_FLOAT* yellow, KL_FLOAT* black);
void PWL_CMYKToRGB(KL_FLOAT cyan, KL_FLOAT magenta, KL_FLOAT yellow, KL_FLOAT black, KL_FLOAT* red,
                   KL_FLOAT* green, KL_FLOAT* blue);
void PWL_CMYKToGray(KL_FLOAT cyan, KL_FLOAT magenta, KL_FLOAT yellow, KL_FLOAT black,
                    KL_FLOAT* gray);
// Transparent sets alpha 0 and leaves the rest; unknown types change
// nothing.
void PWL_ColorToRGB(const CPWL_Color& color, KL_INT32* alpha, KL_FLOAT* red, KL_FLOAT* green,
                    KL_FLOAT* blue);
// 0 for a transparent colour; an unknown type is black at the alpha.
KL_UINT32 PWL_ColorToARGB(const CPWL_Color& color, KL_INT32 alpha);
bool PWL_IsDarkColor(const CPWL_Color& color);

void PWL_DrawFillRect(CKL_RenderDevice* device, const CKL_Matrix* matrix, const CKL_FloatRect& rect,
                      KL_UINT32 argb);
void PWL_DrawColorRect(CKL_RenderDevice* device, const CKL_Matrix* matrix,
                       const CKL_FloatRect& rect, const CPWL_Color& color, KL_INT32 transparency);
// points holds count x, y pairs.
void PWL_DrawFillArea(CKL_RenderDevice* device, const CKL_Matrix* matrix, const CKL_PointF* points,
                      KL_INT32 count, KL_UINT32 argb);
void PWL_DrawStrokeRect(CKL_RenderDevice* device, const CKL_Matrix* matrix,
                        const CKL_FloatRect& rect, KL_UINT32 argb, KL_FLOAT width);
void PWL_DrawStrokeLine(CKL_RenderDevice* device, const CKL_Matrix* matrix, const CKL_PointF& from,
                        const CKL_PointF& to, KL_UINT32 argb, KL_FLOAT width);
void PWL_DrawGrayGradient(CKL_RenderDevice* device, const CKL_Matrix* matrix, bool vertical,
                          bool horizontal, CKL_FloatRect rect, KL_INT32 transparency,
                          KL_INT32 start_gray, KL_INT32 end_gray);
void PWL_DrawBorder(CKL_RenderDevice* device, const CKL_Matrix* matrix, const CKL_FloatRect& rect,
                    KL_FLOAT width, const CPWL_Color& color, const CPWL_Color& left_top,
                    const CPWL_Color& right_bottom, KL_INT32 style, const CPWL_Dash& dash,
                    KL_INT32 transparency);
// What the spelling check found in an edit's text, kept between paints:
// the first and last character index of every rejected word of the text
// last checked, by the provider that checked it.
struct CPWL_SpellCheckCache {
  bool valid = false;
  CPWL_SpellCheckProvider* provider = nullptr;
  CKL_WideString text;
  std::vector<std::pair<KL_INT32, KL_INT32>> wrong;
};

// The clip rectangle in device pixels: mapped through the matrix (may be
// null), each edge cut toward zero and kept within the integer range (a
// hostile Rect maps far outside it). Never fails.
KL_RECT PWL_DeviceClipRect(const CKL_FloatRect& clip, const CKL_Matrix* matrix);
// Red zigzag lines under the words of the range (null: all) the provider
// rejects; the device state is restored afterwards. With a cache the
// whole text is checked once and the results kept until the text or the
// provider changes; later paints mark the kept words that meet the range.
void PWL_DrawSpellCheckErrors(CKL_RenderDevice* device, const CKL_Matrix* matrix,
                              CPWL_EditEngine* engine, const CKL_FloatRect& clip,
                              const CKL_PointF& offset, const CPWL_TextRange* range,
                              CPWL_SpellCheckProvider* provider,
                              CPWL_SpellCheckCache* cache = nullptr);
void PWL_AddSquigglePath(CKL_PathData& path, CPWL_EditEngine* engine, const CPWL_TextRange& range);
// A zigzag from x1 to x2 above the base line y; a step that is not a
// positive finite number gives a straight segment, and one line gets at
// most PWL_MAX_ZIGZAG_POINTS points.
void PWL_AddZigzagPath(CKL_PathData& path, KL_FLOAT x1, KL_FLOAT x2, KL_FLOAT y, KL_FLOAT step);
constexpr KL_INT32 PWL_MAX_ZIGZAG_POINTS = 10000;

#endif  // WIDGETS_PWL_DRAWING_H_
