// The Field properties that say how a field's widgets are drawn: border,
// colours, text font, size and alignment, highlighting and rotation. Every
// change regenerates the appearances it touches.
#include <algorithm>
#include <cmath>

#include "app/objects/document/creader_document.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_color.h"
#include "js/api/jsapi_af.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/pdf_formfonts.h"
#include "pdf/page/cpdf_font.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/fields/cjs_field_controls.h"
#include "widgets/pwl_drawing.h"

namespace cjs_fieldappearance {

using namespace cjs_fieldcontrols;

constexpr const char* kAlignmentNames[] = {"left", "center", "right"};
constexpr const char* kBorderStyleNames[] = {"solid", "dashed", "beveled", "inset", "underline"};
constexpr const char* kHighlightNames[] = {"none", "invert", "outline", "push", "toggle"};

// The code of a text among the names (exact and case-sensitive); -1 for
// any other text.
template <size_t N>
int32_t CodeOf(const char* const (&names)[N], const CKL_ByteString& text) {
  for (size_t i = 0; i < N; ++i) {
    if (text == CKL_ByteString(names[i])) return static_cast<int32_t>(i);
  }
  return -1;
}

template <size_t N>
const char* NameOf(const char* const (&names)[N], int32_t code) {
  return code >= 0 && static_cast<size_t>(code) < N ? names[code] : "";
}

void PutColor(CJS_PropertyValue& value, const CPWL_Color& color) {
  CJS_ArrayValue array;
  CJS_Color::ConvertColorToArray(color, array);
  value.PutArray(array);
}

// The "MK" colour entry as stored: its type and, for a colour, the numbers
// of its array in order.
CPWL_Color ControlColor(const CPDF_FormControl* control, const CKL_ByteString& key) {
  int type = 0;
  control->GetColor(type, key);
  CPWL_Color color(type);
  if (type >= PWL_COLORTYPE_GRAY && type <= PWL_COLORTYPE_CMYK) {
    KL_FLOAT* components[] = {&color.c1, &color.c2, &color.c3, &color.c4};
    const int count = type == PWL_COLORTYPE_GRAY ? 1 : type == PWL_COLORTYPE_RGB ? 3 : 4;
    for (int i = 0; i < count; ++i) *components[i] = control->GetOriginalColorComponent(i, key);
  }
  return color;
}

// The controls whose colour (as ARGB) or colour type differs get the new
// one; the core leaves the entry alone when only the type differs.
// The colour's opaque ARGB; a transparent colour counts as opaque black.
// Components outside 0 to 1 (and NaN, which scripts can give) are taken
// into that range first, so no channel overflows its byte.
KL_DWORD OpaqueARGB(const CPWL_Color& color) {
  CPWL_Color bounded = color;
  for (KL_FLOAT* c : {&bounded.c1, &bounded.c2, &bounded.c3, &bounded.c4})
    *c = *c >= 0 ? std::min(*c, 1.0f) : 0.0f;
  return PWL_ColorToARGB(bounded, 255) | 0xFF000000u;
}

void SetControlColor(CReader_Document* document, const CKL_WideString& name, int32_t widget_index,
                     const CPWL_Color& color, const char* key) {
  const KL_DWORD argb = OpaqueARGB(color);
  ChangeControls(document, name, widget_index, {}, true, [&](CPDF_FormControl* control) {
    int type = 0;
    const KL_DWORD current = control->GetColor(type, key);
    if (current == argb && type == color.type) return false;
    control->SetColor(color.type, argb, key);
    return true;
  });
}

// The number format shows negative values in red and others in black; the
// black is written only where the colour read is not black already.
void NumberFormatTextColor(CJS_ScriptContext* /*context*/, CJS_EmbedObj* object, bool negative) {
  auto* field = dynamic_cast<CJS_FieldImpl*>(object);
  if (!field) return;
  CKL_WideString error;
  if (negative) {
    CJS_ArrayValue red;
    CJS_Color::ConvertColorToArray(CPWL_Color(PWL_COLORTYPE_RGB, 1, 0, 0), red);
    CJS_PropertyValue value;
    value.PutArray(red);
    value.BeginSet();
    field->textColor(nullptr, value, error);
    return;
  }
  CJS_PropertyValue current;
  current.BeginGet();
  if (!field->textColor(nullptr, current, error)) return;
  CJS_ArrayValue read;
  if (!current.GetArray(read)) return;
  CPWL_Color color;
  CJS_Color::ConvertArrayToColor(read, color);
  const CPWL_Color black(PWL_COLORTYPE_RGB, 0, 0, 0);
  const bool differs = color.type != black.type || std::fabs(color.c1 - black.c1) >= 0.0001f ||
                       std::fabs(color.c2 - black.c2) >= 0.0001f ||
                       std::fabs(color.c3 - black.c3) >= 0.0001f ||
                       std::fabs(color.c4 - black.c4) >= 0.0001f;
  if (!differs) return;
  CJS_ArrayValue array;
  CJS_Color::ConvertColorToArray(black, array);
  CJS_PropertyValue value;
  value.PutArray(array);
  value.BeginSet();
  field->textColor(nullptr, value, error);
}

}  // namespace cjs_fieldappearance

using namespace cjs_fieldappearance;

void CJS_FieldImpl::InstallTextColorHook() { JSApi_SetAFTextColorHook(&NumberFormatTextColor); }

bool CJS_FieldImpl::ReadInput(CJS_PropertyValue& value, CPWL_Color& color) {
  if (!value.IsArrayObject()) return false;
  CJS_ArrayValue array;
  value.GetArray(array);
  color = CPWL_Color();
  CJS_Color::ConvertArrayToColor(array, color);
  return true;
}

bool CJS_FieldImpl::alignment(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting())
    return SetOrQueue<CKL_ByteString>(value, kFieldPropAlignment, &SetAlignment);
  CPDF_FormControl* control = ReadControl(*this, {kText});
  if (!control) return false;
  value.PutByteString(NameOf(kAlignmentNames, control->GetControlAlignment()));
  return true;
}

void CJS_FieldImpl::SetAlignment(CReader_Document* document, const CKL_WideString& name,
                                 int32_t widget_index, const CKL_ByteString& alignment) {
  const int32_t code = CodeOf(kAlignmentNames, alignment);
  if (code < 0) return;
  ChangeControls(document, name, widget_index, {kText}, true, [&](CPDF_FormControl* control) {
    if (control->GetControlAlignment() == code) return false;
    control->SetControlAlignment(code);
    return true;
  });
}

bool CJS_FieldImpl::borderStyle(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting())
    return SetOrQueue<CKL_ByteString>(value, kFieldPropBorderStyle, &SetBorderStyle);
  CReader_Widget* widget = GetWidget(document_, ReadControl(*this, {}));
  if (!widget) return false;
  value.PutByteString(NameOf(kBorderStyleNames, widget->GetBorderStyle()));
  return true;
}

void CJS_FieldImpl::SetBorderStyle(CReader_Document* document, const CKL_WideString& name,
                                   int32_t widget_index, const CKL_ByteString& style) {
  const int32_t code = CodeOf(kBorderStyleNames, style);
  if (code < 0) return;
  ChangeControls(document, name, widget_index, {}, true, [&](CPDF_FormControl* control) {
    CReader_Widget* widget = GetWidget(document, control);
    if (!widget || widget->GetBorderStyle() == code) return false;
    widget->SetBorderStyle(code);
    return true;
  });
}

bool CJS_FieldImpl::lineWidth(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<int32_t>(value, kFieldPropLineWidth, &SetLineWidth);
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (fields.empty() || !GetSelectedControl(fields[0])) return false;
  // The width is the first widget's, whichever widget the object names.
  CReader_Widget* widget =
      fields[0]->CountControls() > 0 ? GetWidget(document_, fields[0]->GetControl(0)) : nullptr;
  if (!widget) return false;
  value.PutInt(widget->GetBorderWidth());
  return true;
}

void CJS_FieldImpl::SetLineWidth(CReader_Document* document, const CKL_WideString& name,
                                 int32_t widget_index, int32_t width) {
  ChangeControls(document, name, widget_index, {}, true, [&](CPDF_FormControl* control) {
    CReader_Widget* widget = GetWidget(document, control);
    if (!widget || widget->GetBorderWidth() == width) return false;
    widget->SetBorderWidth(width);
    return true;
  });
}

bool CJS_FieldImpl::fillColor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<CPWL_Color>(value, kFieldPropFillColor, &SetFillColor);
  CPDF_FormControl* control = ReadControl(*this, {});
  if (!control) return false;
  PutColor(value, ControlColor(control, "BG"));
  return true;
}

void CJS_FieldImpl::SetFillColor(CReader_Document* document, const CKL_WideString& name,
                                 int32_t widget_index, const CPWL_Color& color) {
  SetControlColor(document, name, widget_index, color, "BG");
}

bool CJS_FieldImpl::strokeColor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting())
    return SetOrQueue<CPWL_Color>(value, kFieldPropStrokeColor, &SetStrokeColor);
  CPDF_FormControl* control = ReadControl(*this, {});
  if (!control) return false;
  PutColor(value, ControlColor(control, "BC"));
  return true;
}

void CJS_FieldImpl::SetStrokeColor(CReader_Document* document, const CKL_WideString& name,
                                   int32_t widget_index, const CPWL_Color& color) {
  SetControlColor(document, name, widget_index, color, "BC");
}

bool CJS_FieldImpl::textColor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<CPWL_Color>(value, kFieldPropTextColor, &SetTextColor);
  CPDF_FormControl* control = ReadControl(*this, {});
  if (!control) return false;
  KL_DWORD argb = 0;
  int type = 0;
  control->GetDefaultAppearance().GetColor(argb, type);
  // Whatever space the DA writes its colour in, scripts read RGB.
  CPWL_Color color;
  if (type != CPDF_DefaultAppearance::kColorNone) {
    color = CPWL_Color(PWL_COLORTYPE_RGB, ((argb >> 16) & 0xFF) / 255.0f,
                       ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f);
  }
  PutColor(value, color);
  return true;
}

void CJS_FieldImpl::SetTextColor(CReader_Document* document, const CKL_WideString& name,
                                 int32_t widget_index, const CPWL_Color& color) {
  const KL_DWORD argb = OpaqueARGB(color);
  ChangeControls(document, name, widget_index, {}, true, [&](CPDF_FormControl* control) {
    CPDF_DefaultAppearance da = control->GetDefaultAppearance();
    KL_DWORD current = 0;
    int type = 0;
    da.GetColor(current, type);
    if (current == argb && type == color.type) return false;
    da.SetColor(argb, color.type);
    control->SetDefaultAppearance(da.GetString());
    return true;
  });
}

bool CJS_FieldImpl::textFont(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) {
    if (!canModify_) return false;
    CKL_ByteString font_name;
    value.GetByteString(font_name);
    if (font_name.IsEmpty()) return false;
    return QueueOrSet(kFieldPropTextFont, font_name, &SetTextFont);
  }
  CPDF_FormControl* control = ReadControl(*this, {kPushButton, kComboBox, kListBox, kText});
  CPDF_Font* font = control ? control->GetDefaultControlFont() : nullptr;
  if (!font) return false;
  value.PutByteString(font->GetBaseFont());
  return true;
}

// A font name the form does not hold is made as a standard font; a name
// that is none falls back to Helvetica for the rest of the walk.
void CJS_FieldImpl::SetTextFont(CReader_Document* document, const CKL_WideString& name,
                                int32_t widget_index, const CKL_ByteString& font_name) {
  auto* reader_form =
      document ? static_cast<IReader_InterForm*>(document->GetInterForm()) : nullptr;
  CPDF_InteractiveForm* form = reader_form ? reader_form->GetCoreForm() : nullptr;
  if (!form) return;
  CKL_ByteString wanted = font_name;
  ChangeControls(document, name, widget_index, {kPushButton, kComboBox, kListBox, kText}, true,
                 [&](CPDF_FormControl* control) {
                   CPDF_Font* current = control->GetDefaultControlFont();
                   if (current && current->GetBaseFont() == wanted) return false;
                   CPDF_Font* font = nullptr;
                   CKL_ByteString resource;
                   if (!form->FindFormFont(wanted, font, resource)) {
                     font = PDF_AddStandardFormFont(document->GetPDFDocument(), wanted);
                     if (!font) {
                       wanted = "Helvetica";
                       font = PDF_AddStandardFormFont(document->GetPDFDocument(), wanted);
                     }
                     if (font) {
                       CKL_ByteString added = wanted;
                       form->AddFormFont(font, added);
                     }
                   }
                   if (font) control->SetDefaultControlFont(font);
                   return true;
                 });
}

bool CJS_FieldImpl::textSize(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<int32_t>(value, kFieldPropTextSize, &SetTextSize);
  CPDF_FormControl* control = ReadControl(*this, {});
  if (!control) return false;
  CKL_ByteString font;
  KL_FLOAT size = 0;
  control->GetDefaultAppearance().GetFont(font, size);
  value.PutInt(static_cast<int32_t>(size));
  return true;
}

void CJS_FieldImpl::SetTextSize(CReader_Document* document, const CKL_WideString& name,
                                int32_t widget_index, int32_t size) {
  ChangeControls(document, name, widget_index, {}, true, [&](CPDF_FormControl* control) {
    CPDF_DefaultAppearance da = control->GetDefaultAppearance();
    CKL_ByteString font;
    KL_FLOAT current = 0;
    da.GetFont(font, current);
    if (current == static_cast<KL_FLOAT>(size)) return false;
    da.SetFont(font, static_cast<KL_FLOAT>(size));
    control->SetDefaultAppearance(da.GetString());
    return true;
  });
}

bool CJS_FieldImpl::highlight(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting())
    return SetOrQueue<CKL_ByteString>(value, kFieldPropHighlight, &SetHighlight);
  CPDF_FormControl* control = ReadControl(*this, {kPushButton});
  if (!control) return false;
  const int32_t mode = control->GetHighlightingMode();
  value.PutByteString(NameOf(kHighlightNames, mode >= 0 && mode <= 4 ? mode : 1));
  return true;
}

void CJS_FieldImpl::SetHighlight(CReader_Document* document, const CKL_WideString& name,
                                 int32_t widget_index, const CKL_ByteString& mode) {
  const int32_t code = CodeOf(kHighlightNames, mode);
  if (code < 0) return;
  ChangeControls(document, name, widget_index, {kPushButton}, true, [&](CPDF_FormControl* control) {
    if (control->GetHighlightingMode() == code) return false;
    control->SetHighlightingMode(code);
    return true;
  });
}

bool CJS_FieldImpl::rotation(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<int32_t>(value, kFieldPropRotation, &SetRotation);
  CPDF_FormControl* control = ReadControl(*this, {});
  if (!control) return false;
  value.PutInt(control->GetRotation());
  return true;
}

// Stored as given: a rotation that is no multiple of 90 reaches the
// appearance generator unchanged.
void CJS_FieldImpl::SetRotation(CReader_Document* document, const CKL_WideString& name,
                                int32_t widget_index, int32_t rotation) {
  ChangeControls(document, name, widget_index, {kText}, true, [&](CPDF_FormControl* control) {
    if (control->GetRotation() == rotation) return false;
    control->SetRotation(rotation);
    return true;
  });
}
