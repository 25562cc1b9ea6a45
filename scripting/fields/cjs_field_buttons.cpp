// The Field properties of buttons: how a push button fits its icon and
// places its caption, the glyph a check box or radio button shows, radio
// buttons that turn on together, and the export values of the on states.
#include "app/objects/document/creader_document.h"
#include "js/api/cjs_arrayvalue.h"
#include "pdf/interactive/cpdf_iconfit.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/fields/cjs_field_controls.h"

namespace cjs_fieldbuttons {

using namespace cjs_fieldcontrols;

constexpr uint32_t kRadiosInUnison = 1u << 25;

// Check styles and the ZapfDingbats caption character each writes.
struct CheckStyle {
  const char* name;
  char caption;
};
constexpr CheckStyle kCheckStyles[] = {{"check", '4'},  {"cross", '8'}, {"diamond", 'u'},
                                       {"circle", 'l'}, {"star", 'H'},  {"square", 'n'}};

// A style that is none of the six writes the check.
char CaptionOfStyle(const CKL_ByteString& style) {
  for (const CheckStyle& entry : kCheckStyles) {
    if (style == CKL_ByteString(entry.name)) return entry.caption;
  }
  return '4';
}

const char* StyleOfCaption(const CKL_WideString& caption) {
  const char16_t first = caption.IsEmpty() ? u'\0' : caption[0];
  for (const CheckStyle& entry : kCheckStyles) {
    if (first == static_cast<char16_t>(entry.caption)) return entry.name;
  }
  return "check";
}

// Scale-when values of scripts (always 0, never 1, tooBig 2, tooSmall 3)
// and the icon fit's codes (always 0, bigger 1, smaller 2, never 3); -1
// for a value that is none.
int ScaleMethodOfScript(int32_t when) {
  switch (when) {
    case 0:
      return CPDF_IconFit::kAlways;
    case 1:
      return CPDF_IconFit::kNever;
    case 2:
      return CPDF_IconFit::kBigger;
    case 3:
      return CPDF_IconFit::kSmaller;
    default:
      return -1;
  }
}

int32_t ScriptOfScaleMethod(int method) {
  switch (method) {
    case CPDF_IconFit::kNever:
      return 1;
    case CPDF_IconFit::kBigger:
      return 2;
    case CPDF_IconFit::kSmaller:
      return 3;
    default:
      return 0;
  }
}

// Changes the icon fit of every push-button control (or the indexed one)
// where change answers that it changed it, and stores the fit back.
template <typename Change>
void ChangeIconFit(CReader_Document* document, const CKL_WideString& name, int32_t widget_index,
                   Change change) {
  ChangeControls(document, name, widget_index, {kPushButton}, true, [&](CPDF_FormControl* control) {
    CPDF_IconFit fit = control->GetIconFit();
    if (!change(fit)) return false;
    control->SetIconFit(fit);
    return true;
  });
}

}  // namespace cjs_fieldbuttons

using namespace cjs_fieldbuttons;

// The icon-fit and caption-position properties share their steps: read
// from a push button's selected control, set (or queued) as an integer or
// a boolean.
template <typename T, typename Setter>
bool CJS_FieldImpl::PushButtonProperty(CJS_PropertyValue& value, int32_t id, Setter setter,
                                       int32_t (*read)(const CPDF_FormControl*)) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<T>(value, id, setter);
  CPDF_FormControl* control = ReadControl(*this, {kPushButton});
  if (!control) return false;
  value.PutInt(read(control));
  return true;
}

namespace cjs_fieldbuttons {

int32_t AlignX(const CPDF_FormControl* control) {
  KL_FLOAT x = 0.5f, y = 0.5f;
  control->GetIconFit().GetIconPosition(x, y);
  return static_cast<int32_t>(x);
}

int32_t AlignY(const CPDF_FormControl* control) {
  KL_FLOAT x = 0.5f, y = 0.5f;
  control->GetIconFit().GetIconPosition(x, y);
  return static_cast<int32_t>(y);
}

int32_t FitBounds(const CPDF_FormControl* control) {
  return control->GetIconFit().GetFittingBounds() ? 1 : 0;
}

int32_t ScaleHow(const CPDF_FormControl* control) {
  return control->GetIconFit().IsProportionalScale() ? 0 : 1;
}

int32_t ScaleWhen(const CPDF_FormControl* control) {
  return ScriptOfScaleMethod(control->GetIconFit().GetScaleMethod());
}

int32_t Position(const CPDF_FormControl* control) { return control->GetTextPosition(); }

}  // namespace cjs_fieldbuttons

bool CJS_FieldImpl::buttonAlignX(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return PushButtonProperty<int32_t>(value, kFieldPropButtonAlignX, &SetButtonAlignX, &AlignX);
}

bool CJS_FieldImpl::buttonAlignY(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return PushButtonProperty<int32_t>(value, kFieldPropButtonAlignY, &SetButtonAlignY, &AlignY);
}

bool CJS_FieldImpl::buttonFitBounds(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return PushButtonProperty<bool>(value, kFieldPropButtonFitBounds, &SetButtonFitBounds,
                                  &FitBounds);
}

bool CJS_FieldImpl::buttonScaleHow(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return PushButtonProperty<int32_t>(value, kFieldPropButtonScaleHow, &SetButtonScaleHow,
                                     &ScaleHow);
}

bool CJS_FieldImpl::buttonScaleWhen(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return PushButtonProperty<int32_t>(value, kFieldPropButtonScaleWhen, &SetButtonScaleWhen,
                                     &ScaleWhen);
}

bool CJS_FieldImpl::buttonPosition(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return PushButtonProperty<int32_t>(value, kFieldPropButtonPosition, &SetButtonPosition,
                                     &Position);
}

// The number is stored as given (no range test); the other coordinate
// keeps its value.
void CJS_FieldImpl::SetButtonAlignX(CReader_Document* document, const CKL_WideString& name,
                                    int32_t widget_index, int32_t position) {
  ChangeIconFit(document, name, widget_index, [&](CPDF_IconFit& fit) {
    KL_FLOAT x = 0.5f, y = 0.5f;
    fit.GetIconPosition(x, y);
    if (x == static_cast<KL_FLOAT>(position)) return false;
    fit.SetIconPosition(static_cast<KL_FLOAT>(position), y);
    return true;
  });
}

void CJS_FieldImpl::SetButtonAlignY(CReader_Document* document, const CKL_WideString& name,
                                    int32_t widget_index, int32_t position) {
  ChangeIconFit(document, name, widget_index, [&](CPDF_IconFit& fit) {
    KL_FLOAT x = 0.5f, y = 0.5f;
    fit.GetIconPosition(x, y);
    if (y == static_cast<KL_FLOAT>(position)) return false;
    fit.SetIconPosition(x, static_cast<KL_FLOAT>(position));
    return true;
  });
}

void CJS_FieldImpl::SetButtonFitBounds(CReader_Document* document, const CKL_WideString& name,
                                       int32_t widget_index, bool full_bounds) {
  ChangeIconFit(document, name, widget_index, [&](CPDF_IconFit& fit) {
    if (fit.GetFittingBounds() == full_bounds) return false;
    fit.SetFittingBounds(full_bounds);
    return true;
  });
}

// 0 scales proportionally, every other value anamorphically.
void CJS_FieldImpl::SetButtonScaleHow(CReader_Document* document, const CKL_WideString& name,
                                      int32_t widget_index, int32_t how) {
  const bool proportional = how == 0;
  ChangeIconFit(document, name, widget_index, [&](CPDF_IconFit& fit) {
    if (fit.IsProportionalScale() == proportional) return false;
    fit.SetProportionalScale(proportional);
    return true;
  });
}

// A value that is none of the four scale-when constants changes nothing.
void CJS_FieldImpl::SetButtonScaleWhen(CReader_Document* document, const CKL_WideString& name,
                                       int32_t widget_index, int32_t when) {
  const int method = ScaleMethodOfScript(when);
  if (method < 0) return;
  ChangeIconFit(document, name, widget_index, [&](CPDF_IconFit& fit) {
    if (fit.GetScaleMethod() == method) return false;
    fit.SetScaleMethod(method);
    return true;
  });
}

void CJS_FieldImpl::SetButtonPosition(CReader_Document* document, const CKL_WideString& name,
                                      int32_t widget_index, int32_t position) {
  ChangeControls(document, name, widget_index, {kPushButton}, true, [&](CPDF_FormControl* control) {
    if (control->GetTextPosition() == position) return false;
    control->SetTextPosition(position);
    return true;
  });
}

bool CJS_FieldImpl::style(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<CKL_ByteString>(value, kFieldPropStyle, &SetStyle);
  CPDF_FormControl* control = ReadControl(*this, {kCheckBox, kRadioButton});
  if (!control) return false;
  value.PutByteString(StyleOfCaption(control->GetNormalCaption()));
  return true;
}

// Every field of the name takes the caption, whatever its type.
void CJS_FieldImpl::SetStyle(CReader_Document* document, const CKL_WideString& name,
                             int32_t widget_index, const CKL_ByteString& style) {
  const char caption_text[] = {CaptionOfStyle(style), '\0'};
  const CKL_ByteString caption(caption_text);
  ChangeControls(document, name, widget_index, {}, true, [&](CPDF_FormControl* control) {
    if (control->GetNormalCaption() == CKL_WideString::FromLocal(caption)) return false;
    control->SetCaption(caption, "CA");
    return true;
  });
}

// Applied at once, also while the object is delayed.
bool CJS_FieldImpl::radiosInUnison(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (value.IsSetting()) {
    if (fields.empty() || !canModify_) return false;
    bool on = false;
    value.GetBool(on);
    for (CPDF_Field* field : fields) {
      if (field->GetFieldType() != kRadioButton) continue;
      const auto flags = static_cast<uint32_t>(field->GetFieldFlags());
      const uint32_t changed = on ? flags | kRadiosInUnison : flags & ~kRadiosInUnison;
      if (changed == flags) continue;
      field->SetFieldFlags(static_cast<int32_t>(changed));
      field->RefreshCheckExportValues(true);
      JSApi_UpdateFormField(document_, field, true, false, true, false);
    }
    return true;
  }
  if (fields.empty() || fields[0]->GetFieldType() != kRadioButton) return false;
  value.PutBool((static_cast<uint32_t>(fields[0]->GetFieldFlags()) & kRadiosInUnison) != 0);
  return true;
}

// Applied at once, to the first field of the name only. Controls beyond
// the array's end keep their export values.
bool CJS_FieldImpl::exportValues(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (value.IsSetting() && (!canModify_ || !value.IsArrayObject())) return false;
  if (fields.empty() || !TypeAccepted(fields[0], {kCheckBox, kRadioButton})) return false;
  CPDF_Field* field = fields[0];
  const int32_t count = field->CountControls();
  if (value.IsGetting()) {
    CJS_ArrayValue array;
    if (widgetIndex_ < 0) {
      for (int32_t i = 0; i < count; ++i) {
        CPDF_FormControl* control = field->GetControl(i);
        array.SetElement(
            static_cast<uint32_t>(i),
            CJS_TypedValue::FromWideString(control ? control->GetExportValue() : CKL_WideString()));
      }
    } else {
      CPDF_FormControl* control = widgetIndex_ < count ? field->GetControl(widgetIndex_) : nullptr;
      if (!control) return false;
      array.SetElement(0, CJS_TypedValue::FromWideString(control->GetExportValue()));
    }
    value.PutArray(array);
    return true;
  }
  CJS_ArrayValue array;
  value.GetArray(array);
  const uint32_t length = array.GetLength();
  if (widgetIndex_ < 0) {
    for (int32_t i = 0; i < count && static_cast<uint32_t>(i) < length; ++i) {
      CJS_TypedValue element;
      array.GetElement(static_cast<uint32_t>(i), element);
      if (CPDF_FormControl* control = field->GetControl(i))
        control->SetExportValue(element.ToWideString(), true);
    }
    JSApi_UpdateFormField(document_, field, true, false, true, false);
    return true;
  }
  CPDF_FormControl* control = widgetIndex_ < count ? field->GetControl(widgetIndex_) : nullptr;
  if (!control) return false;
  CJS_TypedValue element;
  array.GetElement(0, element);
  control->SetExportValue(element.ToWideString(), true);
  JSApi_UpdateFormControl(document_, control, true, false, true);
  return true;
}

// The queued changes of the widget appearance, placement and button
// properties.
bool CJS_FieldImpl::DoWidgetDelay(CReader_Document* document, const CJS_DelayData& record) {
  const CKL_WideString& name = record.fieldName;
  const int32_t index = record.widgetIndex;
  switch (record.propertyId) {
    case kFieldPropAlignment:
      SetAlignment(document, name, index, record.byteStringValue);
      return true;
    case kFieldPropBorderStyle:
      SetBorderStyle(document, name, index, record.byteStringValue);
      return true;
    case kFieldPropButtonAlignX:
      SetButtonAlignX(document, name, index, record.intValue);
      return true;
    case kFieldPropButtonAlignY:
      SetButtonAlignY(document, name, index, record.intValue);
      return true;
    case kFieldPropButtonFitBounds:
      SetButtonFitBounds(document, name, index, record.boolValue);
      return true;
    case kFieldPropButtonPosition:
      SetButtonPosition(document, name, index, record.intValue);
      return true;
    case kFieldPropButtonScaleHow:
      SetButtonScaleHow(document, name, index, record.intValue);
      return true;
    case kFieldPropButtonScaleWhen:
      SetButtonScaleWhen(document, name, index, record.intValue);
      return true;
    case kFieldPropDisplay:
      SetDisplay(document, name, index, record.intValue);
      return true;
    case kFieldPropFillColor:
      SetFillColor(document, name, index, record.colorValue);
      return true;
    case kFieldPropHidden:
      SetHidden(document, name, index, record.boolValue);
      return true;
    case kFieldPropHighlight:
      SetHighlight(document, name, index, record.byteStringValue);
      return true;
    case kFieldPropLineWidth:
      SetLineWidth(document, name, index, record.intValue);
      return true;
    case kFieldPropRect:
      SetRect(document, name, index, record.rectValue);
      return true;
    case kFieldPropRotation:
      SetRotation(document, name, index, record.intValue);
      return true;
    case kFieldPropStrokeColor:
      SetStrokeColor(document, name, index, record.colorValue);
      return true;
    case kFieldPropStyle:
      SetStyle(document, name, index, record.byteStringValue);
      return true;
    case kFieldPropTextColor:
      SetTextColor(document, name, index, record.colorValue);
      return true;
    case kFieldPropTextFont:
      SetTextFont(document, name, index, record.byteStringValue);
      return true;
    case kFieldPropTextSize:
      SetTextSize(document, name, index, record.intValue);
      return true;
    default:
      return false;
  }
}
