// The Field properties that place a field's widgets and say whether they
// are shown and printed: rect, display, hidden, print and page.
#include <cmath>

#include "annot/annots/creader_baseannot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "forms/creader_widget.h"
#include "js/api/cjs_arrayvalue.h"
#include "pdf/page/cpdf_page.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/fields/cjs_field_controls.h"

namespace cjs_fieldplacement {

using namespace cjs_fieldcontrols;

constexpr int32_t kInvisible = 0x01;
constexpr int32_t kHidden = 0x02;
constexpr int32_t kPrint = 0x04;
constexpr int32_t kNoView = 0x20;

// The annotation flags of a display code; the flags unchanged for a code
// outside 0 to 3.
int32_t FlagsForDisplay(int32_t flags, int32_t display) {
  switch (display) {
    case 0:
      return (flags & ~(kInvisible | kHidden | kNoView)) | kPrint;
    case 1:
      return (flags & ~(kInvisible | kNoView)) | kHidden | kPrint;
    case 2:
      return flags & ~(kInvisible | kHidden | kPrint | kNoView);
    case 3:
      return (flags & ~kHidden) | kPrint | kNoView;
    default:
      return flags;
  }
}

int32_t DisplayOfFlags(int32_t flags) {
  if (flags & (kInvisible | kHidden)) return 1;
  if (!(flags & kPrint)) return 2;
  if (flags & kNoView) return 3;
  return 0;
}

// The box of the widget's page: the CropBox within the MediaBox.
CKL_FloatRect PageBox(CReader_Widget* widget) {
  CReader_Page* page = widget->GetOwnerPage();
  CPDF_Page* core = page ? page->GetCorePage() : nullptr;
  return core ? core->GetPageBox() : CKL_FloatRect(0, 612, 0, 792);
}

void ChangeFlags(CReader_Document* document, const CKL_WideString& name, int32_t widget_index,
                 int32_t (*flags_for)(int32_t flags, int32_t arg), int32_t arg) {
  ChangeControls(document, name, widget_index, {}, false, [&](CPDF_FormControl* control) {
    CReader_Widget* widget = CJS_FieldImpl::GetWidget(document, control);
    if (!widget) return false;
    const int32_t flags = widget->GetFlags();
    const int32_t changed = flags_for(flags, arg);
    if (changed == flags) return false;
    widget->SetFlags(changed);
    return true;
  });
}

int32_t FlagsForPrint(int32_t flags, int32_t on) { return on ? flags | kPrint : flags & ~kPrint; }

}  // namespace cjs_fieldplacement

using namespace cjs_fieldplacement;

// Rectangles are read and set in XFA form documents too.
bool CJS_FieldImpl::rect(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!document_) return false;
  if (value.IsSetting()) {
    if (!canModify_ || !value.IsArrayObject()) return false;
    CJS_ArrayValue array;
    value.GetArray(array);
    KL_FLOAT numbers[4];
    for (uint32_t i = 0; i < 4; ++i) {
      CJS_TypedValue element;
      array.GetElement(i, element);
      numbers[i] = static_cast<KL_FLOAT>(element.ToInteger());
    }
    // The script's order is left, top, right, bottom.
    const CKL_FloatRect rect(numbers[0], numbers[2], numbers[3], numbers[1]);
    return QueueOrSet(kFieldPropRect, rect, &SetRect);
  }
  CReader_Widget* widget = GetWidget(document_, ReadControl(*this, {}));
  if (!widget) return false;
  const CKL_FloatRect rect = widget->GetRect();
  CJS_ArrayValue array;
  const KL_FLOAT numbers[] = {rect.left, rect.top, rect.right, rect.bottom};
  for (uint32_t i = 0; i < 4; ++i)
    array.SetElement(i, CJS_TypedValue::FromInt(static_cast<int32_t>(std::trunc(numbers[i]))));
  value.PutArray(array);
  return true;
}

// Each widget takes the part of the rectangle that lies on its page; a
// rectangle without width or height there leaves the widget alone.
void CJS_FieldImpl::SetRect(CReader_Document* document, const CKL_WideString& name,
                            int32_t widget_index, const CKL_FloatRect& rect) {
  ChangeControls(document, name, widget_index, {}, true, [&](CPDF_FormControl* control) {
    CReader_Widget* widget = GetWidget(document, control);
    if (!widget) return false;
    CKL_FloatRect clipped = rect;
    clipped.Intersect(PageBox(widget));
    if (clipped.left >= clipped.right || clipped.bottom >= clipped.top) return false;
    const CKL_FloatRect current = widget->GetRect();
    if (current.left == clipped.left && current.right == clipped.right &&
        current.bottom == clipped.bottom && current.top == clipped.top)
      return false;
    widget->SetRect(clipped);
    return true;
  });
}

bool CJS_FieldImpl::display(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<int32_t>(value, kFieldPropDisplay, &SetDisplay);
  CReader_Widget* widget = GetWidget(document_, ReadControl(*this, {}));
  if (!widget) return false;
  value.PutInt(DisplayOfFlags(widget->GetFlags()));
  return true;
}

void CJS_FieldImpl::SetDisplay(CReader_Document* document, const CKL_WideString& name,
                               int32_t widget_index, int32_t display) {
  ChangeFlags(document, name, widget_index, &FlagsForDisplay, display);
}

bool CJS_FieldImpl::hidden(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<bool>(value, kFieldPropHidden, &SetHidden);
  CReader_Widget* widget = GetWidget(document_, ReadControl(*this, {}));
  if (!widget) return false;
  value.PutBool((widget->GetFlags() & (kInvisible | kHidden)) != 0);
  return true;
}

void CJS_FieldImpl::SetHidden(CReader_Document* document, const CKL_WideString& name,
                              int32_t widget_index, bool hidden) {
  ChangeFlags(document, name, widget_index, &FlagsForDisplay, hidden ? 1 : 0);
}

// Applied at once, also while the object is delayed.
bool CJS_FieldImpl::print(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) {
    std::vector<CPDF_Field*> fields;
    GetFieldList(fieldName_, fields);
    if (fields.empty() || !canModify_) return false;
    bool on = false;
    value.GetBool(on);
    ChangeFlags(document_, fieldName_, widgetIndex_, &FlagsForPrint, on ? 1 : 0);
    return true;
  }
  CReader_Widget* widget = GetWidget(document_, ReadControl(*this, {}));
  if (!widget) return false;
  value.PutBool((widget->GetFlags() & kPrint) != 0);
  return true;
}

bool CJS_FieldImpl::page(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (fields.empty() || IsXFAForm()) return false;
  CPDF_Field* field = fields[0];
  CJS_ArrayValue array;
  uint32_t count = 0;
  for (int32_t i = 0; i < field->CountControls(); ++i) {
    CReader_Widget* widget = GetWidget(document_, field->GetControl(i));
    if (!widget) continue;
    CReader_Page* page = widget->GetOwnerPage();
    array.SetElement(count++, CJS_TypedValue::FromInt(page ? page->GetIndex() : -1));
  }
  if (count == 0)
    value.PutInt(-1);
  else
    value.PutArray(array);
  return true;
}
