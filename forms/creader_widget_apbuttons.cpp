// Appearance generation of push buttons, check boxes, radio buttons and
// signature fields: the pressed ("D") variants, the on and "Off" states,
// captions and icons.
#include "app/objects/document/creader_document.h"
#include "base/ckl_binarybuf.h"
#include "forms/creader_formfontresolver.h"
#include "forms/creader_widget.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_iconfit.h"
#include "widgets/pwl_appstream.h"
#include "widgets/pwl_fieldmarks.h"

namespace widget_apbuttons_detail {

constexpr KL_FLOAT kPushButtonFontSize = 12;
constexpr KL_FLOAT kDownShade = 0.25f;
constexpr int32_t kHighlightPush = 3;
constexpr int32_t kHighlightToggle = 4;

const char* const kAppearanceNames[] = {"N", "R", "D"};

struct StyleCode {
  char character;
  KL_INT32 style;
};

constexpr StyleCode kCheckStyles[] = {
    {'4', PWL_CHECKSTYLE_CHECK},   {'l', PWL_CHECKSTYLE_CIRCLE}, {'8', PWL_CHECKSTYLE_CROSS},
    {'u', PWL_CHECKSTYLE_DIAMOND}, {'n', PWL_CHECKSTYLE_SQUARE}, {'H', PWL_CHECKSTYLE_STAR},
};

KL_INT32 CheckStyleOf(const CKL_WideString& caption, KL_INT32 fallback) {
  if (caption.IsEmpty()) return fallback;
  for (const StyleCode& code : kCheckStyles) {
    if (caption[0] == static_cast<char16_t>(code.character)) return code.style;
  }
  return fallback;
}

// Icon streams without a name get the one their role gives them.
void NameIcon(CPDF_Stream* icon, const char* name) {
  CPDF_Dictionary* dict = icon ? icon->GetDict() : nullptr;
  if (dict && dict->GetString("Name").IsEmpty()) dict->PutName("Name", name);
}

CPWL_Dash DashOf(int32_t style) {
  return style == kBorderDashed ? CPWL_Dash(3, 3, 0) : CPWL_Dash();
}

}  // namespace widget_apbuttons_detail

using namespace widget_apbuttons_detail;

CPWL_Color CReader_Widget::GetDownBackgroundPWLColor() const {
  return PWL_SubtractColor(GetBackgroundPWLColor(), kDownShade);
}

CKL_ByteString CReader_Widget::GetRectBody(bool down) const {
  CKL_ByteTextBuf buf;
  const CPWL_Color background = down ? GetDownBackgroundPWLColor() : GetBackgroundPWLColor();
  buf << PWL_GetRectFillAppStream(GetRotatedRect(), background) << GetBorderAppStreamWith(down);
  return buf.GetByteString();
}

void CReader_Widget::ResetPushButtonAppearance() {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return;
  int32_t layout = GetTextPosition();
  if (layout < PWL_CAPTION_ICON_ONLY || layout > PWL_CAPTION_OVER_ICON)
    layout = PWL_CAPTION_TEXT_ONLY;

  CPWL_Color text_color(PWL_COLORTYPE_GRAY, 0);
  GetDATextColor(text_color);
  KL_FLOAT font_size = kPushButtonFontSize;
  const CPDF_DefaultAppearance da = control->GetDefaultAppearance();
  if (da.HasFont()) {
    CKL_ByteString alias;
    da.GetFont(alias, font_size);
  }

  CKL_WideString normal_caption, rollover_caption, down_caption;
  if (control->HasMKEntry("CA")) normal_caption = control->GetCaption("CA");
  if (control->HasMKEntry("RC")) rollover_caption = control->GetCaption("RC");
  if (control->HasMKEntry("AC")) down_caption = control->GetCaption("AC");
  CPDF_Stream* normal_icon = control->HasMKEntry("I") ? control->GetIcon("I") : nullptr;
  CPDF_Stream* rollover_icon = control->HasMKEntry("RI") ? control->GetIcon("RI") : nullptr;
  CPDF_Stream* down_icon = control->HasMKEntry("IX") ? control->GetIcon("IX") : nullptr;
  NameIcon(normal_icon, "ImgA");
  NameIcon(rollover_icon, "ImgB");
  NameIcon(down_icon, "ImgC");
  const CPDF_IconFit icon_fit = control->GetIconFit();
  CPDF_Dictionary* fit_dict = icon_fit.GetDict();

  CReader_FormFontResolver fonts(this, GetAppearanceSystemHandle());
  fonts.SetAppearanceState("N");

  const CKL_FloatRect rotated = GetRotatedRect();
  const CKL_FloatRect content = icon_fit.GetFittingBounds() ? rotated : GetClientRect();
  const CKL_Matrix matrix = GetAppearanceMatrix();
  auto face = [&](CPDF_Stream* icon, const CKL_WideString& caption) {
    return PWL_GetIconCaptionAppStream(content, &fonts, icon, fit_dict, caption, text_color,
                                       font_size, layout);
  };

  CKL_ByteTextBuf normal;
  normal << GetRectBody(false) << face(normal_icon, normal_caption);
  WriteAppearance(kAppearanceNormal, rotated, matrix, normal.GetByteString(), CKL_ByteString(),
                  true);
  if (normal_icon) AddIconToAppearance(kAppearanceNormal, normal_icon);

  const int32_t mode = GetHighlightMode();
  if (mode != kHighlightPush && mode != kHighlightToggle) {
    RemoveAppearance(kAppearanceDown);
    RemoveAppearance(kAppearanceRollover);
    return;
  }
  if (rollover_caption.IsEmpty() && !rollover_icon) {
    rollover_caption = normal_caption;
    rollover_icon = normal_icon;
  }
  fonts.SetAppearanceState("R");
  CKL_ByteTextBuf rollover;
  rollover << GetRectBody(false) << face(rollover_icon, rollover_caption);
  WriteAppearance(kAppearanceRollover, rotated, matrix, rollover.GetByteString(), CKL_ByteString(),
                  true);
  if (rollover_icon) AddIconToAppearance(kAppearanceRollover, rollover_icon);

  if (down_caption.IsEmpty() && !down_icon) {
    down_caption = normal_caption;
    down_icon = normal_icon;
  }
  fonts.SetAppearanceState("D");
  CKL_ByteTextBuf down;
  down << GetRectBody(true) << face(down_icon, down_caption);
  WriteAppearance(kAppearanceDown, rotated, matrix, down.GetByteString(), CKL_ByteString(), true);
  if (down_icon) AddIconToAppearance(kAppearanceDown, down_icon);
}

void CReader_Widget::WriteCheckStates(const CKL_ByteString& normal_body,
                                      const CKL_ByteString& down_body,
                                      const CKL_ByteString& glyph) {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return;
  const CKL_ByteString on_state = control->GetCheckedAPState();
  const CKL_FloatRect rotated = GetRotatedRect();
  const CKL_Matrix matrix = GetAppearanceMatrix();
  WriteAppearance(kAppearanceNormal, rotated, matrix, normal_body + glyph, on_state, true);
  WriteAppearance(kAppearanceNormal, rotated, matrix, normal_body, "Off", true);
  WriteAppearance(kAppearanceDown, rotated, matrix, down_body + glyph, on_state, true);
  WriteAppearance(kAppearanceDown, rotated, matrix, down_body, "Off", true);
  if (GetAppearanceState().IsEmpty()) SetAppearanceState("Off");
}

void CReader_Widget::ResetCheckBoxAppearance() {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return;
  CPWL_Color text_color;
  GetDATextColor(text_color);
  const KL_INT32 style = CheckStyleOf(control->GetCaption("CA"), PWL_CHECKSTYLE_CHECK);
  WriteCheckStates(GetRectBody(false), GetRectBody(true),
                   PWL_GetCheckBoxAppStream(GetClientRect(), style, text_color));
}

void CReader_Widget::ResetRadioButtonAppearance() {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return;
  CPWL_Color text_color;
  GetDATextColor(text_color);
  const KL_INT32 style = CheckStyleOf(control->GetCaption("CA"), PWL_CHECKSTYLE_CIRCLE);
  const CKL_ByteString glyph = PWL_GetRadioButtonAppStream(GetClientRect(), style, text_color);
  if (style != PWL_CHECKSTYLE_CIRCLE) {
    WriteCheckStates(GetRectBody(false), GetRectBody(true), glyph);
    return;
  }

  const CKL_FloatRect circle = PWL_DeflateRect(PWL_CenteredSquare(GetRotatedRect()), 1);
  const int32_t border_style = GetBorderStyle();
  const KL_FLOAT width = GetAppearanceBorderWidth();
  const CPWL_Color border = GetBorderPWLColor();
  const CPWL_Color background = GetBackgroundPWLColor();
  const CPWL_Color shaded = GetDownBackgroundPWLColor();
  const CPWL_Dash dash = DashOf(border_style);
  const CPWL_Color white(PWL_COLORTYPE_GRAY, 1);

  CPWL_Color left_top, right_bottom;
  if (border_style == kBorderBeveled) {
    left_top = white;
    right_bottom = shaded;
  } else if (border_style == kBorderInset) {
    left_top = CPWL_Color(PWL_COLORTYPE_GRAY, 0.5f);
    right_bottom = CPWL_Color(PWL_COLORTYPE_GRAY, 0.75f);
  }
  const CKL_ByteString normal_body = PWL_GetCircleFillAppStream(circle, background) +
                                     PWL_GetCircleBorderAppStream(circle, width, border, left_top,
                                                                  right_bottom, border_style, dash);

  CPWL_Color down_fill = shaded;
  left_top = CPWL_Color();
  right_bottom = CPWL_Color();
  if (border_style == kBorderBeveled) {
    down_fill = background;
    left_top = shaded;
    right_bottom = white;
  } else if (border_style == kBorderInset) {
    left_top = CPWL_Color(PWL_COLORTYPE_GRAY, 0);
    right_bottom = white;
  }
  const CKL_ByteString down_body = PWL_GetCircleFillAppStream(circle, down_fill) +
                                   PWL_GetCircleBorderAppStream(circle, width, border, left_top,
                                                                right_bottom, border_style, dash);
  WriteCheckStates(normal_body, down_body, glyph);
}

void CReader_Widget::ResetSignatureAppearance() {
  CKL_ByteTextBuf normal;
  normal << PWL_GetRectFillAppStream(GetRotatedRect(), GetBackgroundPWLColor())
         << GetBorderAppStreamWith(true);
  WriteAppearance(kAppearanceNormal, GetRotatedRect(), GetAppearanceMatrix(),
                  normal.GetByteString(), CKL_ByteString(), true);
}

void CReader_Widget::AddIconToAppearance(int32_t type, CPDF_Stream* icon) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Dictionary* ap = dict ? dict->GetDict("AP") : nullptr;
  if (!ap || !icon || type < kAppearanceNormal || type > kAppearanceDown) return;
  CPDF_Stream* stream = ap->GetStream(kAppearanceNames[type]);
  CPDF_Dictionary* stream_dict = stream ? stream->GetDict() : nullptr;
  CReader_Document* document = GetDocument();
  CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
  // The icon is shared by reference, so it must be an indirect object.
  if (!stream_dict || !pdf || icon->GetObjNum() == 0) return;
  CKL_ByteString name = icon->GetDict() ? icon->GetDict()->GetString("Name") : CKL_ByteString();
  if (name.IsEmpty()) name = "IMG";
  CPDF_Dictionary* resources = stream_dict->GetDict("Resources");
  if (!resources) {
    resources = CPDF_Dictionary::Create();
    if (!resources) return;
    stream_dict->Put("Resources", resources);
  }
  CPDF_Dictionary* xobjects = CPDF_Dictionary::Create();
  if (!xobjects) return;
  xobjects->PutReference(name, pdf->GetObjectTable(), icon->GetObjNum());
  resources->Put("XObject", xobjects);
}

void CReader_Widget::RemoveAppearance(int32_t type) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Dictionary* ap = dict ? dict->GetDict("AP") : nullptr;
  if (ap && type >= kAppearanceNormal && type <= kAppearanceDown)
    ap->Remove(kAppearanceNames[type]);
}
