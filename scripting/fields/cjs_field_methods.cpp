// The Field methods: push-button captions and icons, check states, the
// option lists of list and combo boxes, the field's actions, the fields
// below a name and the keyboard focus.
#include <algorithm>
#include <string>

#include "annot/actions/creader_dialogservice.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "js/api/cjs_argumentlist.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "platform/commdlg/commdlg_api.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/fields/cjs_field_controls.h"
#include "scripting/fields/cjs_icon.h"

namespace cjs_fieldmethod_detail {

using namespace cjs_fieldcontrols;

constexpr uint32_t kFileSelectFlag = 0x100000;
constexpr int kJavaScriptActionType = 14;

bool IsChoice(const CPDF_Field* field) {
  return field->GetFieldType() == kComboBox || field->GetFieldType() == kListBox;
}

bool IsCheckable(const CPDF_Field* field) {
  return field->GetFieldType() == kCheckBox || field->GetFieldType() == kRadioButton;
}

// The caption and icon entries of the faces 0 normal, 1 down, 2 rollover;
// null for another face.
const char* CaptionEntry(int32_t face) {
  static const char* const kEntries[] = {"CA", "AC", "RC"};
  return face >= 0 && face <= 2 ? kEntries[face] : nullptr;
}

const char* IconEntry(int32_t face) {
  static const char* const kEntries[] = {"I", "IX", "RI"};
  return face >= 0 && face <= 2 ? kEntries[face] : nullptr;
}

struct Trigger {
  const char* name;
  int index;
  bool onWidget;
};

constexpr Trigger kTriggers[] = {
    {"MouseEnter", 0, true},  {"MouseExit", 1, true}, {"MouseDown", 2, true},
    {"MouseUp", 3, true},     {"OnFocus", 4, true},   {"OnBlur", 5, true},
    {"Keystroke", 12, false}, {"Format", 13, false},  {"Validate", 14, false},
    {"Calculate", 15, false},
};

const Trigger* FindTrigger(const CKL_ByteString& name) {
  for (const Trigger& trigger : kTriggers) {
    if (name == trigger.name) return &trigger;
  }
  return nullptr;
}

bool HasOptionLabel(const CPDF_Field* field, const CKL_WideString& label) {
  for (int32_t i = 0; i < field->CountOptions(); ++i) {
    if (field->GetOptionLabel(i) == label) return true;
  }
  return false;
}

// A new JavaScript action of the document with the script; null when the
// core makes none.
CPDF_Dictionary* NewScriptAction(CPDF_Document* core, const CKL_ByteString& script) {
  CPDF_Dictionary* action = CPDF_Action::Create(core, kJavaScriptActionType);
  if (action) CPDF_Action(action).SetJavaScript(core, script);
  return action;
}

CReader_InterForm* InterFormOf(CReader_Document* document) {
  auto* form = document ? static_cast<IReader_InterForm*>(document->GetInterForm()) : nullptr;
  return dynamic_cast<CReader_InterForm*>(form);
}

HWND MainFrameOf(CReader_Document* document) {
  auto* app = document ? dynamic_cast<CReader_App*>(document->GetApp()) : nullptr;
  IReader_FrameHost* host = app ? app->GetFrameHost() : nullptr;
  return host ? host->GetMainFrameWindow() : nullptr;
}

// The window of the document's active view; null without one.
HWND ActiveViewWindow(CReader_Document* document) {
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  return view ? view->GetPageWindowHandle() : nullptr;
}

// Scrolls the view to the widget when none of it shows in the page window.
void EnsureVisible(CReader_DocView* view, CReader_Widget* widget) {
  CReader_App* app = Reader_GetApp();
  auto* router = app ? static_cast<IReader_AnnotCapture*>(app->GetAnnotEventRouter()) : nullptr;
  CReader_Page* page = widget->GetOwnerPage();
  CReader_PageView* page_view = page ? view->GetPageView(page->GetIndex()) : nullptr;
  if (!page_view) return;
  IReader_PageWindow* window = view->GetPageWindow();
  if (router && window) {
    const KL_RECT client = window->GetClientRect();
    const RECT box = router->GetViewBBox(page_view, widget);
    const bool overlaps = box.left < client.right && client.left < box.right &&
                          box.top < client.bottom && client.top < box.bottom;
    if (overlaps) return;
  }
  view->ScrollAnnotIntoView(widget);
}

}  // namespace cjs_fieldmethod_detail

using namespace cjs_fieldmethod_detail;

bool CJS_FieldImpl::browseForFileToSubmit(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&,
                                          CKL_WideString&) {
  if (IsXFAForm() || !canModify_) return false;
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (fields.empty()) return false;
  CPDF_Field* field = fields[0];
  if (field->GetFieldType() != kText ||
      !(static_cast<uint32_t>(field->GetFieldFlags()) & kFileSelectFlag))
    return false;
  static constexpr char16_t kFilter[] = u"PDF Files (*.pdf)\0*.pdf\0All Files (*.*)\0*.*\0";
  std::u16string buffer(u"*.pdf");
  buffer.resize(MAX_PATH * 4, u'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = MainFrameOf(document_);
  ofn.lpstrFilter = reinterpret_cast<LPCWSTR>(kFilter);
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = reinterpret_cast<LPWSTR>(buffer.data());
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrDefExt = reinterpret_cast<LPCWSTR>(u"pdf");
  ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;  // 0x1004
  if (!::GetOpenFileNameW(&ofn)) return true;
  // The dialog may have run scripts or closed the document.
  if (!document_) return true;
  fields.clear();
  GetFieldList(fieldName_, fields);
  if (fields.empty()) return true;
  fields[0]->SetValue(CKL_WideString(buffer.c_str()), false);
  JSApi_UpdateFormField(document_, fields[0], true, true, true, true);
  return true;
}

CPDF_Field* CJS_FieldImpl::PushButtonField() const {
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  return !fields.empty() && fields[0]->GetFieldType() == kPushButton ? fields[0] : nullptr;
}

CPDF_Field* CJS_FieldImpl::ChoiceField() const {
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  return !fields.empty() && IsChoice(fields[0]) ? fields[0] : nullptr;
}

template <typename Edit>
bool CJS_FieldImpl::EditChoiceItems(Edit edit) {
  if (IsXFAForm() || !canModify_) return false;
  CPDF_Field* field = ChoiceField();
  if (!field) return false;
  if (edit(field)) JSApi_UpdateFormField(document_, field, true, true, true, false);
  return true;
}

template <typename Set>
bool CJS_FieldImpl::SetOnButtonWidgets(CPDF_Field* field, bool has_entry, Set set) {
  if (widgetIndex_ < 0) {
    for (int32_t i = 0; has_entry && i < field->CountControls(); ++i) {
      if (CPDF_FormControl* control = field->GetControl(i)) set(control);
    }
    JSApi_UpdateFormField(document_, field, true, true, true, false);
    return true;
  }
  CPDF_FormControl* control =
      widgetIndex_ < field->CountControls() ? field->GetControl(widgetIndex_) : nullptr;
  if (!control) return false;
  if (has_entry) set(control);
  JSApi_UpdateFormControl(document_, control, true, true, true);
  return true;
}

bool CJS_FieldImpl::buttonGetCaption(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue& result, CKL_WideString&) {
  if (IsXFAForm()) return false;
  const int32_t face = arguments.GetSize() > 0 ? arguments.GetAt(0).ToInteger() : 0;
  CPDF_Field* field = PushButtonField();
  if (!field) return false;
  CPDF_FormControl* control = GetSelectedControl(field);
  const char* entry = CaptionEntry(face);
  if (!control || !entry) return false;
  result.SetWideString(control->GetCaption(entry));
  return true;
}

bool CJS_FieldImpl::buttonGetIcon(CJS_ContextKey* context_key, const CJS_ArgumentList& arguments,
                                  CJS_TypedValue& result, CKL_WideString&) {
  if (IsXFAForm()) return false;
  const int32_t face = arguments.GetSize() > 0 ? arguments.GetAt(0).ToInteger() : 0;
  CPDF_Field* field = PushButtonField();
  if (!field) return false;
  CPDF_FormControl* control = GetSelectedControl(field);
  if (!control) return false;
  Dobject* object = JSApi_NewObjectOfClass(context_key, CJS_IconImpl::kClassName);
  auto* icon = JSApi_ImplOf<CJS_IconImpl>(object);
  const char* entry = IconEntry(face);
  if (!icon || !entry) return false;
  icon->SetStream(control->GetIcon(entry));
  result.SetHostObject(object);
  return true;
}

bool CJS_FieldImpl::buttonImportIcon(CJS_ContextKey*, const CJS_ArgumentList&,
                                     CJS_TypedValue& result, CKL_WideString&) {
  if (IsXFAForm() || !canModify_) return false;
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (fields.empty()) return false;
  CReader_DialogService* dialogs = CReader_GlobalWnd::FromApp(document_->GetApp());
  CKL_WideString path;
  if (dialogs) dialogs->ChooseIconFile(&path, ActiveViewWindow(document_));
  if (path.IsEmpty()) {
    result.SetInt(1);
    return true;
  }
  // The dialog may have closed the document or changed its form.
  CReader_InterForm* form = InterFormOf(document_);
  CPDF_Stream* stream = form ? form->ImportButtonIcon(path) : nullptr;
  if (!stream) {
    result.SetInt(-1);
    return true;
  }
  fields.clear();
  GetFieldList(fieldName_, fields);
  CPDF_FormControl* control = fields.empty() ? nullptr : GetSelectedControl(fields[0]);
  if (!control) return false;
  control->SetIcon(stream, "I");
  JSApi_UpdateFormControl(document_, control, true, true, true);
  result.SetInt(0);
  return true;
}

bool CJS_FieldImpl::buttonSetCaption(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue&, CKL_WideString&) {
  if (IsXFAForm() || !canModify_) return false;
  const CKL_WideString caption =
      arguments.GetSize() > 0 ? arguments.GetAt(0).ToWideString() : CKL_WideString();
  const int32_t face = arguments.GetSize() > 1 ? arguments.GetAt(1).ToInteger() : 0;
  CPDF_Field* field = PushButtonField();
  if (!field) return false;
  const char* entry = CaptionEntry(face);
  return SetOnButtonWidgets(field, entry != nullptr, [&](CPDF_FormControl* control) {
    control->SetCaption(caption, entry);
  });
}

bool CJS_FieldImpl::buttonSetIcon(CJS_ContextKey* context_key, const CJS_ArgumentList& arguments,
                                  CJS_TypedValue&, CKL_WideString&) {
  if (IsXFAForm() || !canModify_ || arguments.GetSize() < 1) return false;
  const CJS_TypedValue argument = arguments.GetAt(0);
  // Objects of the script classes arrive with the host-object code; both
  // kinds are objects here.
  if (argument.GetType() != kJSApiTypeObject && argument.GetType() != kJSApiTypeHostObject)
    return false;
  CJS_ObjectHolder* holder = argument.ToHolder();
  if (!holder) return true;
  CJS_ScriptContext* context = JSApi_ObjectFromKey(context_key);
  CJS_ScriptRuntime* runtime = context ? context->GetRuntime() : nullptr;
  if (!runtime || !holder->GetScriptObject() ||
      JSEngine_GetObjectClassIndex(holder->GetScriptObject()) !=
          JSEngine_GetClassIndex(runtime, CJS_IconImpl::kClassName))
    return false;
  auto* icon = dynamic_cast<CJS_IconImpl*>(holder->GetEmbedObject());
  if (!icon) return false;
  const int32_t face = arguments.GetSize() > 1 ? arguments.GetAt(1).ToInteger() : 0;
  CPDF_Field* field = PushButtonField();
  if (!field) return false;
  const char* entry = IconEntry(face);
  CPDF_Stream* stream = icon->GetStream();
  return SetOnButtonWidgets(field, entry != nullptr,
                            [&](CPDF_FormControl* control) { control->SetIcon(stream, entry); });
}

bool CJS_FieldImpl::checkThisBox(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                 CJS_TypedValue&, CKL_WideString&) {
  if (IsXFAForm() || !canModify_ || arguments.GetSize() < 1) return false;
  const int32_t widget = arguments.GetAt(0).ToInteger();
  const bool check = arguments.GetSize() > 1 ? arguments.GetAt(1).ToBool() : true;
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (fields.empty() || !IsCheckable(fields[0])) return false;
  CPDF_Field* field = fields[0];
  if (widget < 0 || widget >= field->CountControls()) return false;
  field->CheckControl(widget, check, true);
  JSApi_UpdateFormField(document_, field, true, true, true, false);
  return true;
}

bool CJS_FieldImpl::clearItems(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&,
                               CKL_WideString&) {
  return EditChoiceItems([](CPDF_Field* field) {
    field->ClearOptions(true);
    return true;
  });
}

bool CJS_FieldImpl::defaultIsChecked(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue& result, CKL_WideString&) {
  if (IsXFAForm() || !canModify_ || arguments.GetSize() < 1) return false;
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (fields.empty()) return false;
  CPDF_Field* field = fields[0];
  const int32_t widget = arguments.GetAt(0).ToInteger();
  const bool check = arguments.GetSize() > 1 ? arguments.GetAt(1).ToBool() : true;
  if (widget < 0 || widget >= field->CountControls()) {
    result.SetInt(0);
    return false;
  }
  if (!IsCheckable(field)) {
    result.SetInt(0);
    return true;
  }
  field->DefaultCheckControl(widget, check);
  field->CheckControl(widget, check, true);
  JSApi_UpdateFormField(document_, field, true, true, true, false);
  result.SetInt(1);
  return true;
}

bool CJS_FieldImpl::deleteItemAt(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                 CJS_TypedValue&, CKL_WideString&) {
  return EditChoiceItems([&arguments](CPDF_Field* field) {
    if (arguments.GetSize() > 0) {
      field->DeleteOption(arguments.GetAt(0).ToInteger(), true);
      return true;
    }
    for (int32_t i = 0; i < field->CountOptions(); ++i) {
      if (field->IsItemSelected(i)) {
        field->DeleteOption(i, true);
        break;
      }
    }
    return true;
  });
}

bool CJS_FieldImpl::getArray(CJS_ContextKey* context_key, const CJS_ArgumentList&,
                             CJS_TypedValue& result, CKL_WideString&) {
  if (IsXFAForm()) return false;
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (fields.empty()) return false;
  std::vector<CKL_WideString> names;
  names.reserve(fields.size());
  for (CPDF_Field* field : fields) names.push_back(field->GetFullName());
  std::sort(names.begin(), names.end(),
            [](const CKL_WideString& a, const CKL_WideString& b) { return a.Compare(b) < 0; });
  CJS_ScriptContext* context = JSApi_ObjectFromKey(context_key);
  CJS_ScriptRuntime* runtime = context ? context->GetRuntime() : nullptr;
  if (!runtime) return false;
  const int field_class = JSEngine_GetClassIndex(runtime, kClassName);
  CJS_ArrayValue array;
  uint32_t index = 0;
  for (const CKL_WideString& name : names) {
    Dobject* object = JSEngine_NewObject(runtime, context_key, field_class);
    auto* impl = JSApi_ImplOf<CJS_FieldImpl>(object);
    if (!impl) return false;
    impl->AttachField(documentImpl_, name);
    array.SetElement(index++, CJS_TypedValue::FromHostObject(object));
  }
  result.SetArray(array);
  return true;
}

bool CJS_FieldImpl::getItemAt(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                              CJS_TypedValue& result, CKL_WideString&) {
  if (IsXFAForm()) return false;
  CPDF_Field* field = ChoiceField();
  if (!field) return false;
  int32_t index = arguments.GetSize() > 0 ? arguments.GetAt(0).ToInteger() : -1;
  const bool export_value = arguments.GetSize() > 1 ? arguments.GetAt(1).ToBool() : true;
  const int32_t count = field->CountOptions();
  if (index == -1 || index > count) index = count - 1;
  CKL_WideString text;
  if (index >= 0 && index < count) {
    if (export_value) {
      text = field->GetOptionValue(index);
      if (text.IsEmpty()) text = field->GetOptionLabel(index);
    } else {
      text = field->GetOptionLabel(index);
    }
  }
  result.SetWideString(text);
  return true;
}

bool CJS_FieldImpl::getLock(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&,
                            CKL_WideString&) {
  return false;
}

bool CJS_FieldImpl::insertItemAt(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                 CJS_TypedValue&, CKL_WideString&) {
  return EditChoiceItems([&arguments](CPDF_Field* field) {
    const CKL_WideString name =
        arguments.GetSize() > 0 ? arguments.GetAt(0).ToWideString() : CKL_WideString();
    const CKL_WideString export_value =
        arguments.GetSize() > 1 ? arguments.GetAt(1).ToWideString() : name;
    const int32_t index = arguments.GetSize() > 2 ? arguments.GetAt(2).ToInteger() : 0;
    // A label the list has already is not added again.
    if (HasOptionLabel(field, name)) return false;
    field->InsertOption(name, index, true);
    field->ReplaceOptionText(index, export_value, true);
    field->SetValue(name, false);
    return true;
  });
}

namespace cjs_fieldmethod_detail {

// isBoxChecked and isDefaultChecked: the control's state as 1 or 0.
bool ReadCheck(const std::vector<CPDF_Field*>& fields, const CJS_ArgumentList& arguments,
               CJS_TypedValue& result, bool default_state) {
  if (fields.empty()) return false;
  CPDF_Field* field = fields[0];
  const int32_t widget = arguments.GetSize() > 0 ? arguments.GetAt(0).ToInteger() : -1;
  if (widget < 0 || widget >= field->CountControls()) {
    result.SetInt(0);
    return false;
  }
  CPDF_FormControl* control = field->GetControl(widget);
  bool on = false;
  if (control && IsCheckable(field))
    on = default_state ? control->IsDefaultChecked() : control->IsChecked();
  result.SetInt(on ? 1 : 0);
  return true;
}

}  // namespace cjs_fieldmethod_detail

bool CJS_FieldImpl::isBoxChecked(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                 CJS_TypedValue& result, CKL_WideString&) {
  if (IsXFAForm()) return false;
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  return ReadCheck(fields, arguments, result, false);
}

bool CJS_FieldImpl::isDefaultChecked(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue& result, CKL_WideString&) {
  if (IsXFAForm()) return false;
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  return ReadCheck(fields, arguments, result, true);
}

bool CJS_FieldImpl::setAction(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue&,
                              CKL_WideString&) {
  if (IsXFAForm() || !canModify_ || arguments.GetSize() < 2) return false;
  const CKL_ByteString trigger_name = arguments.GetAt(0).ToByteString();
  const CKL_ByteString script = arguments.GetAt(1).ToByteString();
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (fields.empty()) return false;
  const Trigger* trigger = FindTrigger(trigger_name);
  if (!trigger) return false;
  CPDF_Document* core = document_->GetPDFDocument();
  for (CPDF_Field* field : fields) {
    if (!trigger->onWidget) {
      CPDF_AAction actions(field->GetAdditionalAction());
      actions.SetAction(core, trigger->index, NewScriptAction(core, script));
      field->SetAdditionalAction(actions.GetDict());
    } else {
      int32_t first = 0;
      int32_t last = field->CountControls();
      if (widgetIndex_ >= 0) {
        if (widgetIndex_ >= field->CountControls()) return false;
        first = widgetIndex_;
        last = widgetIndex_ + 1;
      }
      for (int32_t i = first; i < last; ++i) {
        CPDF_FormControl* control = field->GetControl(i);
        if (!control || !control->GetWidget()) continue;
        CPDF_AAction actions(control->GetWidget()->GetDict("AA"));
        actions.SetAction(core, trigger->index, NewScriptAction(core, script));
        control->SetAdditionalAction(actions.GetDict());
      }
    }
    JSApi_UpdateFormField(document_, field, true, true, true, false);
  }
  return true;
}

bool CJS_FieldImpl::setFocus(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&,
                             CKL_WideString&) {
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (fields.empty() || fields[0]->CountControls() == 0) return false;
  CPDF_Field* field = fields[0];
  CReader_DocView* view = document_->GetCurrentView();
  if (!view) return false;
  CReader_Widget* widget = nullptr;
  if (field->CountControls() == 1) {
    widget = GetWidget(document_, field->GetControl(0));
  } else {
    CReader_PageView* page_view = view->GetCurrentPageView();
    if (!page_view) return true;
    for (int32_t i = 0; i < field->CountControls() && !widget; ++i) {
      CReader_Widget* candidate = GetWidget(document_, field->GetControl(i));
      CReader_Page* page = candidate ? candidate->GetOwnerPage() : nullptr;
      if (page && page->GetIndex() == page_view->GetPageIndex()) widget = candidate;
    }
  }
  if (!widget) return true;
  EnsureVisible(view, widget);
  document_->SetFocusAnnot(widget);
  return true;
}

bool CJS_FieldImpl::setItems(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue&,
                             CKL_WideString&) {
  if (arguments.GetSize() < 1) return false;
  // A longer Array (its length set by hand) would keep this native loop
  // running past every script budget; no list has this many options.
  CJS_ArrayValue given;
  if (arguments.GetAt(0).ConvertToArray(given) && given.GetLength() > kCJS_MaxWalkedArrayLength)
    return false;
  return EditChoiceItems([&arguments](CPDF_Field* field) {
    CJS_ArrayValue items;
    const CJS_TypedValue first = arguments.GetAt(0);
    if (first.IsArrayObject()) first.ConvertToArray(items);
    const uint32_t count = items.GetLength();
    for (uint32_t i = 0; i < count; ++i) {
      CJS_TypedValue item;
      items.GetElement(i, item);
      CKL_WideString display;
      CKL_WideString export_value;
      if (item.IsArrayObject()) {
        CJS_ArrayValue pair;
        item.ConvertToArray(pair);
        CJS_TypedValue element;
        pair.GetElement(0, element);
        display = element.ToWideString();
        pair.GetElement(1, element);
        export_value = element.ToWideString();
      } else {
        display = item.ToWideString();
        export_value = display;
      }
      if (HasOptionLabel(field, display)) continue;
      const auto index = static_cast<int32_t>(i);
      field->InsertOption(display, index, false);
      field->SetOptionLabel(index, display, true);
      field->ReplaceOptionText(index, export_value, true);
    }
    field->SetItemSelection(0, true, true);
    return true;
  });
}

bool CJS_FieldImpl::NoEffect(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&,
                             CKL_WideString&) {
  return true;
}
