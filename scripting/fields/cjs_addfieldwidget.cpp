// New fields from scripts: the Document member addField and the widget it
// places, rotates and draws on the page.
#include <cmath>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "js/api/cjs_argumentlist.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/page/cpdf_page.h"
#include "scripting/fields/cjs_field.h"

namespace cjs_addfield_detail {

constexpr int32_t kCheckBox = 2;
constexpr int32_t kRadioButton = 3;

struct FieldKind {
  const char16_t* name;
  int32_t type;
};

constexpr FieldKind kFieldKinds[] = {
    {u"button", 1},   {u"checkbox", 2}, {u"radiobutton", 3},
    {u"combobox", 4}, {u"listbox", 5},  {u"text", 6},
};

// The quarter turns of a rotation as pages count them: truncated to whole
// quarters, a negative turn counted from the other side.
int32_t QuarterTurns(int32_t rotate) {
  int32_t turns = (rotate / 90) % 4;
  if (turns < 0) turns += 4;
  return turns;
}

// The widget rectangle for a rectangle given as the page shows on screen.
CKL_FloatRect PlaceOnPage(const CKL_FloatRect& r, int32_t rotate, float width, float height) {
  switch (QuarterTurns(rotate)) {
    case 1:
      return CKL_FloatRect(width - r.top, width - r.bottom, r.left, r.right);
    case 2:
      return CKL_FloatRect(width - r.right, width - r.left, height - r.top, height - r.bottom);
    case 3:
      return CKL_FloatRect(r.bottom, r.top, height - r.right, height - r.left);
    default:
      return r;
  }
}

}  // namespace cjs_addfield_detail

using namespace cjs_addfield_detail;

void JSApi_AddFieldWidget(CReader_Document* document, int32_t page_index, int32_t type,
                          const CKL_WideString& name_in, const CKL_FloatRect& rect_in) {
  if (!document) return;
  CKL_FloatRect r = rect_in;
  if (std::abs(std::trunc(r.right - r.left)) < 1) r.right = r.left + 1;
  if (std::abs(std::trunc(r.top - r.bottom)) < 1) r.top = r.bottom + 1;
  CReader_Page* page = document->GetPage(page_index);
  if (!page) return;
  auto* form =
      dynamic_cast<CReader_InterForm*>(static_cast<IReader_InterForm*>(document->GetInterForm()));
  CPDF_InteractiveForm* core_form = form ? form->GetCoreForm() : nullptr;
  CPDF_Page* core_page = page->GetCorePage();
  if (!core_form || !core_page) return;
  CKL_WideString name = name_in;
  if (!core_form->ValidateFieldName(name, type)) return;
  CPDF_FormControl* control = core_form->NewControl(name, type);
  if (!control || !control->GetWidget()) return;

  CPDF_Object* page_rotate = core_page->GetInheritedValue("Rotate");
  CReader_DocView* view = document->GetCurrentView();
  const int32_t rotate =
      (page_rotate ? page_rotate->GetInteger() : 0) + 90 * (view ? view->GetRotation() : 0);
  control->SetRotation(rotate);

  const CKL_FloatRect& box = core_page->GetPageBox();
  const CKL_FloatRect placed = PlaceOnPage(r, rotate, box.right - box.left, box.top - box.bottom);
  auto* widget = dynamic_cast<CReader_Widget*>(page->AddAnnotFromDict(control->GetWidget(), -1));
  if (!widget) return;
  widget->SetRect(placed);
  widget->SetBorderWidth(1);
  widget->SetBorderStyle(0);
  widget->SetFlags(4);
  if (type == kCheckBox || type == kRadioButton) {
    if (CPDF_FormControl* own = widget->GetFormControl())
      own->SetCaption(CKL_WideString(type == kCheckBox ? u"4" : u"l"), "CA");
    if (CPDF_Field* field = widget->GetFormField())
      field->CheckControl(field->GetControlIndex(widget->GetFormControl()), false, false);
  }
  widget->ResetAppearance(nullptr, true);
  page->InvalidateAnnot(nullptr, widget);
}

bool CJS_FieldDocumentImpl::addField(CJS_ContextKey* context_key, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || document->GetXFAKind() == 1) return false;
  if (!(document->GetPermissions() & (0x08 | 0x20))) return false;
  if (arguments.GetSize() < 4) return false;
  const CKL_WideString name = arguments.GetAt(0).ToWideString();
  const CKL_WideString kind = arguments.GetAt(1).ToWideString();
  const int32_t page_index = arguments.GetAt(2).ToInteger();
  CJS_ArrayValue coords;
  arguments.GetAt(3).ConvertToArray(coords);
  float edges[4] = {0, 0, 0, 0};
  for (uint32_t i = 0; i < 4; ++i) {
    CJS_TypedValue element;
    coords.GetElement(i, element);
    edges[i] = static_cast<float>(element.ToDouble());
  }
  // [left, top, right, bottom] as the script gives them.
  CKL_FloatRect rect(edges[0], edges[2], edges[3], edges[1]);
  rect.Normalize();
  int32_t type = 0;
  for (const FieldKind& entry : kFieldKinds) {
    if (kind == entry.name) type = entry.type;
  }
  if (type == 0) return false;
  JSApi_AddFieldWidget(document, page_index, type, name, rect);

  return AnswerFieldObject(context_key, name, result);
}
