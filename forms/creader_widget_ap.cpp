// Appearance generation of widgets: the geometry, colours,
// background and border every field type shares, and the generators of
// text fields, combo boxes and list boxes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "annot/modules/creader_systemhandle.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_binarybuf.h"
#include "forms/creader_formfontresolver.h"
#include "forms/creader_widget.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "widgets/cpwl_editengine.h"
#include "widgets/pwl_appstream.h"
#include "widgets/pwl_edittext.h"
#include "widgets/pwl_fieldmarks.h"

namespace widget_ap_detail {

struct EngineDeleter {
  void operator()(CPWL_EditEngine* engine) const { PWL_DeleteEditEngine(engine); }
};
using EnginePtr = std::unique_ptr<CPWL_EditEngine, EngineDeleter>;

constexpr KL_FLOAT kComboButtonWidth = 13;
constexpr KL_FLOAT kListDefaultFontSize = 12;
constexpr KL_UINT32 kMultiLineFlag = 0x1000;
constexpr KL_UINT32 kPasswordFlag = 0x2000;
constexpr KL_UINT32 kCombFlag = 0x1000000;
// Comb dividers an appearance holds at most per point of the field's width:
// one per device pixel at 1200 dpi.
constexpr double kCombDividersPerPoint = 1200.0 / 72.0;

CKL_ByteTextBuf& Num(CKL_ByteTextBuf& buf, KL_FLOAT value) {
  return buf << static_cast<double>(value);
}

// The clip of a rectangle as the text generators write it.
void AppendClip(CKL_ByteTextBuf& buf, const CKL_FloatRect& rect) {
  Num(buf, rect.left) << " ";
  Num(buf, rect.bottom) << " ";
  Num(buf, rect.right - rect.left) << " ";
  Num(buf, rect.top - rect.bottom) << " re\nW\nn\n";
}

bool Exceeds(const CKL_FloatRect& content, const CKL_FloatRect& frame) {
  return content.right - content.left > frame.right - frame.left ||
         content.top - content.bottom > frame.top - frame.bottom;
}

CPWL_Color ColorFrom(int type, const KL_FLOAT components[4]) {
  if (type < PWL_COLORTYPE_GRAY || type > PWL_COLORTYPE_CMYK) return CPWL_Color();
  return CPWL_Color(type, components[0], components[1], components[2], components[3]);
}

// An engine laid out for one generator run; null when it cannot be made.
EnginePtr NewEngine(CPWL_FontProvider* fonts) {
  EnginePtr engine(PWL_NewEditEngine());
  if (!engine) return engine;
  engine->EnableRefresh(false);
  engine->SetFontProvider(fonts);
  return engine;
}

}  // namespace widget_ap_detail

using namespace widget_ap_detail;

int32_t CReader_Widget::GetAppearanceRotation() const {
  // Negative multiples of 90 turn the other way: -90 is 270, not 90.
  int32_t r = GetRotate() % 360;
  if (r < 0) r += 360;
  return r;
}

CKL_FloatRect CReader_Widget::GetRotatedRect() const {
  CKL_FloatRect rect = GetRect();
  rect.Normalize();
  KL_FLOAT w = rect.right - rect.left;
  KL_FLOAT h = rect.top - rect.bottom;
  const int32_t r = GetAppearanceRotation();
  if (r == 90 || r == 270) std::swap(w, h);
  return CKL_FloatRect(0, w, 0, h);
}

CKL_Matrix CReader_Widget::GetAppearanceMatrix() const {
  CKL_FloatRect rect = GetRect();
  rect.Normalize();
  const KL_FLOAT w = rect.right - rect.left;
  const KL_FLOAT h = rect.top - rect.bottom;
  switch (GetAppearanceRotation()) {
    case 90:
      return CKL_Matrix(0, 1, -1, 0, w, 0);
    case 180:
      return CKL_Matrix(-1, 0, 0, -1, w, h);
    case 270:
      return CKL_Matrix(0, -1, 1, 0, 0, h);
    default:
      return CKL_Matrix(1, 0, 0, 1, 0, 0);
  }
}

KL_FLOAT CReader_Widget::GetAppearanceBorderWidth() const {
  const int32_t style = GetBorderStyle();
  const KL_FLOAT width = static_cast<KL_FLOAT>(GetBorderWidth());
  return style == kBorderBeveled || style == kBorderInset ? width * 2 : width;
}

CKL_FloatRect CReader_Widget::GetClientRect() const {
  return PWL_DeflateRect(GetRotatedRect(), GetAppearanceBorderWidth());
}

CPWL_Color CReader_Widget::GetBackgroundPWLColor() const {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return CPWL_Color();
  int type = 0;
  KL_FLOAT components[4] = {};
  control->GetOriginalColor(type, components, "BG");
  return ColorFrom(type, components);
}

CPWL_Color CReader_Widget::GetBorderPWLColor() const {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return CPWL_Color();
  int type = 0;
  KL_FLOAT components[4] = {};
  control->GetOriginalColor(type, components, "BC");
  return ColorFrom(type, components);
}

bool CReader_Widget::GetDATextColor(CPWL_Color& color) const {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return false;
  const CPDF_DefaultAppearance da = control->GetDefaultAppearance();
  if (!da.HasColor()) return false;
  int type = 0;
  KL_FLOAT components[4] = {};
  da.GetColorComponents(type, components);
  color = ColorFrom(type, components);
  return color.type != PWL_COLORTYPE_TRANSPARENT;
}

CPWL_Color CReader_Widget::GetTextPWLColor() const {
  CPWL_Color color;
  if (GetDATextColor(color)) return color;
  return CPWL_Color(PWL_COLORTYPE_GRAY, 0);
}

CKL_ByteString CReader_Widget::GetBackgroundAppStream() const {
  const CPWL_Color background = GetBackgroundPWLColor();
  if (background.type == PWL_COLORTYPE_TRANSPARENT) return CKL_ByteString();
  return PWL_GetRectFillAppStream(GetRotatedRect(), background);
}

void CReader_Widget::GetBorderColors(int32_t style, bool down, CPWL_Color& left_top,
                                     CPWL_Color& right_bottom) const {
  const CPWL_Color background = GetBackgroundPWLColor();
  left_top = CPWL_Color();
  right_bottom = CPWL_Color();
  if (style == kBorderBeveled) {
    left_top = CPWL_Color(PWL_COLORTYPE_GRAY, 1);
    right_bottom = PWL_DivideColor(background, 2);
    if (down) std::swap(left_top, right_bottom);
  } else if (style == kBorderInset) {
    left_top = CPWL_Color(PWL_COLORTYPE_GRAY, down ? 0.0f : 0.5f);
    right_bottom = CPWL_Color(PWL_COLORTYPE_GRAY, down ? 1.0f : 0.75f);
  }
}

CKL_ByteString CReader_Widget::GetBorderAppStreamWith(bool down) const {
  int32_t style = GetBorderStyle();
  if (style < kBorderSolid || style > kBorderUnderline) style = kBorderSolid;
  CPWL_Color left_top;
  CPWL_Color right_bottom;
  GetBorderColors(style, down, left_top, right_bottom);
  const CPWL_Dash dash = style == kBorderDashed ? CPWL_Dash(3, 3, 0) : CPWL_Dash();
  return PWL_GetBorderAppStream(GetRotatedRect(), GetAppearanceBorderWidth(), GetBorderPWLColor(),
                                left_top, right_bottom, style, dash);
}

CKL_ByteString CReader_Widget::GetBorderAppStream() const { return GetBorderAppStreamWith(false); }

CPWL_SystemHandle* CReader_Widget::GetAppearanceSystemHandle() const {
  CReader_Document* document = GetDocument();
  return document ? Reader_GetSystemHandle(document->GetApp()) : nullptr;
}

CKL_ByteString CReader_Widget::GetDAFontAlias() const {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return CKL_ByteString();
  CKL_ByteString alias;
  KL_FLOAT size = 0;
  control->GetDefaultAppearance().GetFont(alias, size);
  return alias;
}

KL_FLOAT CReader_Widget::GetAppearanceFontSize() const {
  const KL_FLOAT size = GetFontSize();
  return std::fabs(size) < 0.01f ? 0.0f : size;
}

void CReader_Widget::ResetTextFieldAppearance(const CKL_WideString* display_value,
                                              bool from_value) {
  const CKL_FloatRect client = GetClientRect();
  const KL_UINT32 flags = static_cast<KL_UINT32>(GetFieldFlags());
  const bool comb = (flags & kCombFlag) != 0;
  const int32_t max_len = GetMaxLen();
  CKL_ByteString body;
  CReader_FormFontResolver fonts(this, GetAppearanceSystemHandle());
  const CKL_ByteString alias = GetDAFontAlias();
  fonts.Setup(alias.IsEmpty() ? nullptr : static_cast<const char*>(alias));
  if (EnginePtr engine = NewEngine(&fonts)) {
    engine->SetLayoutRect(client, false);
    engine->SetAlignment(GetAlignment(), false);
    if (flags & kMultiLineFlag) {
      engine->SetMultiLine(true, false);
      engine->SetAutoWrap(true, false);
    } else {
      engine->SetVerticalAlignment(1, false);
    }
    if (flags & kPasswordFlag) engine->SetPasswordChar('*', false);
    KL_FLOAT size = GetAppearanceFontSize();
    if (max_len > 0) {
      if (!comb) {
        engine->SetMaxLength(display_value ? display_value->GetLength() : max_len, false);
      } else {
        engine->SetCombCells(max_len, false);
        if (size == 0) {
          // Only a usable comb size replaces the automatic one.
          const KL_FLOAT comb_size = PWL_FitCombFontSize(fonts.FontAt(0), client, max_len);
          if (std::isfinite(comb_size) && comb_size > 0) size = comb_size;
        }
      }
    }
    if (size > 0)
      engine->SetFontSize(size, false);
    else
      engine->SetAutoFontSize(true, false);
    engine->Initialize();
    engine->SetText(display_value ? *display_value : GetValue(true), PWL_CHARSET_DEFAULT, nullptr,
                    nullptr);
    const CKL_ByteString text =
        PWL_GetEditAppStream(engine.get(), CKL_PointF{0, 0}, nullptr, !comb,
                             (flags & kPasswordFlag) ? static_cast<KL_WORD>('*') : 0);
    if (!text.IsEmpty()) {
      CKL_ByteTextBuf buf;
      buf << "/Tx BMC\n"
          << "q\n";
      if (Exceeds(engine->GetContentRect(), client)) AppendClip(buf, client);
      buf << "BT\n"
          << PWL_GetColorAppStream(GetTextPWLColor(), true) << text << "ET\n"
          << "Q\nEMC\n";
      body = buf.GetByteString();
    }
  }

  CKL_ByteTextBuf dividers;
  const int32_t style = GetBorderStyle();
  const CKL_ByteString stroke = PWL_GetColorAppStream(GetBorderPWLColor(), false);
  if (comb && max_len > 0 && (style == kBorderSolid || style == kBorderDashed) &&
      !stroke.IsEmpty()) {
    dividers << "q\n" << GetBorderWidth() << " w\n" << stroke;
    if (style == kBorderSolid)
      dividers << " 2 J 0 j\n";
    else
      dividers << "[" << 3 << " " << 3 << "] " << 0 << " d\n";
    const KL_FLOAT step = (client.right - client.left) / static_cast<KL_FLOAT>(max_len);
    // A MaxLen near 2^31 asked for as many dividers: past one per pixel at
    // 1200 dpi they are one bar, so no more are written, each at the place
    // of a real divider.
    const int64_t wanted = int64_t{max_len} - 1;
    const double limit = std::ceil(std::fabs(static_cast<double>(client.right) - client.left) *
                                   kCombDividersPerPoint);
    const int64_t shown =
        limit < static_cast<double>(wanted) ? static_cast<int64_t>(limit) : wanted;
    for (int64_t j = 1; j <= shown; ++j) {
      const double i =
          shown == wanted
              ? static_cast<double>(j)
              : std::floor(static_cast<double>(j) * max_len / static_cast<double>(shown + 1));
      const KL_FLOAT x = client.left + step * static_cast<KL_FLOAT>(i);
      Num(dividers, x) << " ";
      Num(dividers, client.bottom) << " m\n";
      Num(dividers, x) << " ";
      Num(dividers, client.top) << " l S\n";
    }
    dividers << "Q\n";
  }

  CKL_ByteTextBuf normal;
  normal << GetBackgroundAppStream() << GetBorderAppStream() << dividers << body;
  WriteAppearance(kAppearanceNormal, GetRotatedRect(), GetAppearanceMatrix(),
                  normal.GetByteString(), CKL_ByteString(), from_value);
}

void CReader_Widget::ResetComboBoxAppearance(const CKL_WideString* display_value, bool from_value) {
  const CKL_FloatRect client = GetClientRect();
  CKL_FloatRect button(client.right - kComboButtonWidth, client.right, client.bottom, client.top);
  CKL_FloatRect edit(client.left, client.right - kComboButtonWidth, client.bottom, client.top);
  button.Normalize();
  edit.Normalize();
  CKL_ByteTextBuf body;
  CReader_FormFontResolver fonts(this, GetAppearanceSystemHandle());
  const CKL_ByteString alias = GetDAFontAlias();
  fonts.Setup(alias.IsEmpty() ? nullptr : static_cast<const char*>(alias));
  if (EnginePtr engine = NewEngine(&fonts)) {
    engine->SetLayoutRect(edit, false);
    engine->SetVerticalAlignment(1, false);
    const KL_FLOAT size = GetAppearanceFontSize();
    if (size > 0)
      engine->SetFontSize(size, false);
    else
      engine->SetAutoFontSize(true, false);
    engine->Initialize();
    CKL_WideString text;
    if (display_value) {
      text = *display_value;
    } else if (CountSelectedItems() > 0 && GetSelectedIndex(0) >= 0) {
      text = GetOptionLabel(GetSelectedIndex(0));
    } else {
      text = GetValue(true);
    }
    engine->SetText(text, PWL_CHARSET_DEFAULT, nullptr, nullptr);
    const CKL_ByteString edit_text =
        PWL_GetEditAppStream(engine.get(), CKL_PointF{0, 0}, nullptr, true, 0);
    if (!edit_text.IsEmpty()) {
      body << "/Tx BMC\n"
           << "q\n";
      if (Exceeds(engine->GetContentRect(), edit)) AppendClip(body, edit);
      body << "BT\n"
           << PWL_GetColorAppStream(GetTextPWLColor(), true) << edit_text << "ET\n"
           << "Q\nEMC\n";
    }
  }
  body << PWL_GetDropButtonAppStream(button);

  CKL_ByteTextBuf normal;
  normal << GetBackgroundAppStream() << GetBorderAppStream() << body;
  WriteAppearance(kAppearanceNormal, GetRotatedRect(), GetAppearanceMatrix(),
                  normal.GetByteString(), CKL_ByteString(), from_value);
}

// One pass over the selections, each found through an index of the option
// values built once: looking every option up for every selection made a
// list of many options take seconds to open.
std::vector<bool> CReader_Widget::SelectedOptionMarks(int32_t count) const {
  std::vector<bool> marks(static_cast<size_t>(std::max(count, 0)), false);
  auto mark = [&](int32_t index) {
    if (index >= 0 && index < count) marks[static_cast<size_t>(index)] = true;
  };
  if (GetXFAWidgetData()) {
    const int32_t selected_count = CountSelectedItems();
    for (int32_t k = 0; k < selected_count; ++k) mark(GetSelectedIndex(k));
  } else if (CPDF_Field* field = GetFormField()) {
    for (const KL_INT32 index : field->GetSelectedIndices()) mark(index);
  }
  return marks;
}

void CReader_Widget::ResetListBoxAppearance() {
  const CKL_FloatRect client = GetClientRect();
  CKL_ByteTextBuf items;
  CReader_FormFontResolver fonts(this, GetAppearanceSystemHandle());
  const CKL_ByteString alias = GetDAFontAlias();
  fonts.Setup(alias.IsEmpty() ? nullptr : static_cast<const char*>(alias));
  if (EnginePtr engine = NewEngine(&fonts)) {
    engine->SetLayoutRect(CKL_FloatRect(client.left, client.right, 0, 0), false);
    const KL_FLOAT size = GetAppearanceFontSize();
    engine->SetFontSize(size > 0 ? size : kListDefaultFontSize, false);
    engine->Initialize();
    // The top index comes from the document: a negative one starts at the
    // first option instead of counting up from it.
    const int32_t top = std::max(0, GetTopVisibleIndex());
    const int32_t count = CountOptions();
    const std::vector<bool> selected_options = SelectedOptionMarks(count);
    const CKL_ByteString text_color = PWL_GetColorAppStream(GetTextPWLColor(), true);
    KL_FLOAT y = client.top;
    for (int32_t i = top; i < count; ++i) {
      const bool selected = selected_options[static_cast<size_t>(i)];
      engine->SetText(GetOptionLabel(i), PWL_CHARSET_DEFAULT, nullptr, nullptr);
      const CKL_FloatRect content = engine->GetContentRect();
      const KL_FLOAT h = content.top - content.bottom;
      const CKL_ByteString line =
          PWL_GetEditAppStream(engine.get(), CKL_PointF{0, y}, nullptr, true, 0);
      if (selected) {
        items << "q\n"
              << PWL_GetColorAppStream(CPWL_Color(PWL_COLORTYPE_RGB, 0, 0.2f, 0.44313726f), true);
        Num(items, client.left) << " ";
        Num(items, y - h) << " ";
        Num(items, client.right - client.left) << " ";
        Num(items, h) << " re f\n";
        items << "Q\n"
              << "BT\n"
              << PWL_GetColorAppStream(CPWL_Color(PWL_COLORTYPE_GRAY, 1), true) << line << "ET\n";
      } else {
        items << "BT\n" << text_color << line << "ET\n";
      }
      y -= h;
    }
  }
  CKL_ByteTextBuf wrapped;
  if (items.GetLength() > 0) {
    wrapped << "/Tx BMC\n"
            << "q\n";
    AppendClip(wrapped, client);
    wrapped << items << "Q\nEMC\n";
  }
  CKL_ByteTextBuf normal;
  normal << GetBackgroundAppStream() << GetBorderAppStream() << wrapped;
  WriteAppearance(kAppearanceNormal, GetRotatedRect(), GetAppearanceMatrix(),
                  normal.GetByteString(), CKL_ByteString(), true);
}
