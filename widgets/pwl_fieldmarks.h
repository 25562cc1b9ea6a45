// Content-stream writers of the fixed parts of form-field appearances: the
// marks of check boxes and radio buttons in each check style and the drop
// button of combo boxes.
#ifndef WIDGETS_PWL_FIELDMARKS_H_
#define WIDGETS_PWL_FIELDMARKS_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "widgets/cpwl_color.h"

class CPDF_Dictionary;
class CPDF_Stream;
class CPWL_FontProvider;

// Check styles; any other code draws the check.
constexpr KL_INT32 PWL_CHECKSTYLE_CHECK = 0;
constexpr KL_INT32 PWL_CHECKSTYLE_CIRCLE = 1;
constexpr KL_INT32 PWL_CHECKSTYLE_CROSS = 2;
constexpr KL_INT32 PWL_CHECKSTYLE_DIAMOND = 3;
constexpr KL_INT32 PWL_CHECKSTYLE_SQUARE = 4;
constexpr KL_INT32 PWL_CHECKSTYLE_STAR = 5;

// The mark of a check box or radio button in the centred square of the
// rectangle.
CKL_ByteString PWL_GetCheckBoxAppStream(const CKL_FloatRect& rect, KL_INT32 style,
                                        const CPWL_Color& color);
CKL_ByteString PWL_GetRadioButtonAppStream(const CKL_FloatRect& rect, KL_INT32 style,
                                           const CPWL_Color& color);
// One painted mark; written even when the colour writes nothing.
CKL_ByteString PWL_GetCheckAppStream(const CKL_FloatRect& rect, const CPWL_Color& color);
CKL_ByteString PWL_GetCircleAppStream(const CKL_FloatRect& rect, const CPWL_Color& color);
CKL_ByteString PWL_GetCrossAppStream(const CKL_FloatRect& rect, const CPWL_Color& color);
CKL_ByteString PWL_GetDiamondAppStream(const CKL_FloatRect& rect, const CPWL_Color& color);
CKL_ByteString PWL_GetSquareAppStream(const CKL_FloatRect& rect, const CPWL_Color& color);
CKL_ByteString PWL_GetStarAppStream(const CKL_FloatRect& rect, const CPWL_Color& color);
// Mark paths without painting operator.
CKL_ByteString PWL_GetCheckPath(const CKL_FloatRect& rect);
CKL_ByteString PWL_GetCrossPath(const CKL_FloatRect& rect);
CKL_ByteString PWL_GetDiamondPath(const CKL_FloatRect& rect);
CKL_ByteString PWL_GetSquarePath(const CKL_FloatRect& rect);
CKL_ByteString PWL_GetStarPath(const CKL_FloatRect& rect);
// Caption positions of a push-button face.
constexpr KL_INT32 PWL_CAPTION_TEXT_ONLY = 0;
constexpr KL_INT32 PWL_CAPTION_ICON_ONLY = 1;
constexpr KL_INT32 PWL_CAPTION_BELOW_ICON = 2;
constexpr KL_INT32 PWL_CAPTION_ABOVE_ICON = 3;
constexpr KL_INT32 PWL_CAPTION_RIGHT_OF_ICON = 4;
constexpr KL_INT32 PWL_CAPTION_LEFT_OF_ICON = 5;
constexpr KL_INT32 PWL_CAPTION_OVER_ICON = 6;

// The icon (a form XObject named by its "Name", fitted by the icon-fit
// dictionary; both borrowed and may be null) and the caption of a push
// button, clipped to the rectangle; font size 0 fits the caption. Empty
// when nothing is drawn.
CKL_ByteString PWL_GetIconCaptionAppStream(const CKL_FloatRect& rect, CPWL_FontProvider* fonts,
                                           CPDF_Stream* icon, CPDF_Dictionary* icon_fit,
                                           const CKL_WideString& caption,
                                           const CPWL_Color& text_color, KL_FLOAT font_size,
                                           KL_INT32 position);

// Gray face, beveled border and, when both sides exceed 6, a black
// triangle pointing down; empty for an empty rectangle.
CKL_ByteString PWL_GetDropButtonAppStream(const CKL_FloatRect& rect);

#endif  // WIDGETS_PWL_FIELDMARKS_H_
