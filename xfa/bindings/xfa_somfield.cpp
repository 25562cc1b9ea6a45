// The hand-written accessors of the field group: a field's value in its
// three forms, its validate messages, mandatory setting, presence and
// parent subform; the layout's ready flag; the event record's members;
// the host's identity texts and the document's switches.
#include <charconv>
#include <string>

#include "xfa/bindings/gen/xfa_bindings_field.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/ixfa_appprovider.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/script/methods/xfa_somhost.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_somfield {

constexpr uint32_t kElementNumericEdit = 118;
constexpr uint32_t kElementValidate = 101;
constexpr int32_t kTextInvalidEnum = 67;
constexpr int32_t kTextLanguageReadOnly = 15;
constexpr int32_t kTextNumPagesReadOnly = 16;
constexpr int32_t kTextPlatformReadOnly = 17;
constexpr int32_t kTextValidationsReadOnly = 18;
constexpr int32_t kTextVariationReadOnly = 19;
constexpr int32_t kTextVersionReadOnly = 20;
constexpr int32_t kTextReadyReadOnly = 21;
constexpr int32_t kLayoutDone = 100;

CXFA_ScriptContext* ContextOf(CXFA_ScriptRunner* runner) {
  return runner ? runner->GetContext() : nullptr;
}

CKL_WideString HostText(CXFA_ScriptRunner* runner, int32_t number) {
  CKL_WideString text;
  XFA_GetScriptErrorText(runner, number, text);
  return text;
}

// A numeric field's text as the number it spells: an optional sign,
// digits and an optional fraction, read up to the first other character
// and rounded once to the nearest double. The text's own characters are
// never taken for digits they are not, and the locale plays no part.
double ParseNumber(const CKL_WideString& text) {
  std::string ascii;
  const char16_t* chars = static_cast<const char16_t*>(text);
  const int32_t length = text.GetLength();
  int32_t i = 0;
  if (i < length && (chars[i] == u'+' || chars[i] == u'-')) {
    if (chars[i] == u'-') ascii += '-';
    ++i;
  }
  bool digits = false;
  for (; i < length && chars[i] >= u'0' && chars[i] <= u'9'; ++i, digits = true)
    ascii += static_cast<char>(chars[i]);
  if (i < length && chars[i] == u'.') {
    std::string fraction;
    for (++i; i < length && chars[i] >= u'0' && chars[i] <= u'9'; ++i)
      fraction += static_cast<char>(chars[i]);
    if (!fraction.empty()) {
      if (!digits) ascii += '0';
      ascii += '.';
      ascii += fraction;
      digits = true;
    }
  }
  if (!digits) return 0;
  double value = 0;
  std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  return value;
}

bool CarriesNoValue(CXFA_ScriptPropertyArg& arg) {
  const int32_t type = arg.Arg().GetType();
  return type == XFA_SCRIPTVALUE_Object || type == XFA_SCRIPTVALUE_Null ||
         type == XFA_SCRIPTVALUE_Undefined;
}

// The field's value through the display (1) or edit (2) picture. Without
// widget data a read sets no value and a write is dropped.
int32_t AccessPictureValue(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptPropertyArg& arg, int32_t picture) {
  const CXFA_ScriptNodeRef& node = self.Node();
  CXFA_WidgetData* data = node.IsNull() ? nullptr : XFA_GetWidgetDataOfNode(runner, node);
  if (!data) return 1;
  CKL_WideString text;
  if (arg.IsSetting()) {
    arg.GetString(text);
    data->SetValueText(text, picture, int32_t{-1});
  } else {
    data->GetFormattedValue(text, picture);
    arg.SetString(text);
  }
  return 1;
}

enum class Message { kFormat, kNull, kScript };

// One text of the validate element's message; the element is not made.
int32_t AccessMessage(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& arg,
                      Message which) {
  const CXFA_ScriptNodeRef& node = self.Node();
  CXFA_WidgetData* data = node.IsNull() ? nullptr : XFA_GetWidgetDataOfNode(runner, node);
  if (!data) return 1;
  CXFA_Node* validate_node = data->GetValidate();
  if (!validate_node) {
    if (arg.IsGetting()) {
      if (which == Message::kFormat)
        arg.SetNull();
      else
        arg.SetString(CKL_WideString());
    }
    return 1;
  }
  CXFA_ValidateData validate(validate_node);
  if (arg.IsSetting()) {
    CKL_WideString text;
    arg.GetString(text);
    const CKL_WideStringView view(text);
    if (which == Message::kFormat)
      validate.SetFormatTestMessage(view);
    else if (which == Message::kNull)
      validate.SetNullTestMessage(view);
    else
      validate.SetScriptTestMessage(view);
    return 1;
  }
  CKL_WideString text;
  if (which == Message::kFormat)
    validate.GetFormatTestMessage(text);
  else if (which == Message::kNull)
    validate.GetNullTestMessage(text);
  else
    validate.GetScriptTestMessage(text);
  if (which == Message::kFormat && text.IsEmpty())
    arg.SetNull();
  else
    arg.SetString(text);
  return 1;
}

void InvalidEnumError(CXFA_ScriptRunner* runner, const CKL_WideString& text,
                      CKL_WideString& error) {
  XFA_FormatScriptErrorText(runner, kTextInvalidEnum, text, error);
}

}  // namespace xfa_somfield

namespace sf = xfa_somfield;

int32_t XFA_SOMField::som_rawValue(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                   CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  const CXFA_ScriptNodeRef& node = self.Node();
  if (arg.IsSetting()) {
    CKL_WideString text;
    if (!sf::CarriesNoValue(arg)) arg.GetString(text);
    if (!node.IsNull()) node.SetString(text);
    return 1;
  }
  CKL_WideString text;
  node.GetString(text);
  if (text.IsEmpty()) {
    arg.SetNull();
    return 1;
  }
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  if (runtime && runtime->GetLanguage() == XFA_SCRIPTLANG_JavaScript) {
    CXFA_WidgetData* data = node.IsNull() ? nullptr : XFA_GetWidgetDataOfNode(runner, node);
    if (data && data->GetUIType() == sf::kElementNumericEdit) {
      arg.SetNumber(sf::ParseNumber(text));
      return 1;
    }
  }
  arg.SetString(text);
  return 1;
}

int32_t XFA_SOMField::som_default(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                  CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return som_rawValue(self, runner, arg, error);
}

int32_t XFA_SOMField::som_formattedValue(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                         CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  return sf::AccessPictureValue(self, runner, arg, kXFAValueDisplay);
}

int32_t XFA_SOMField::som_editValue(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                    CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  return sf::AccessPictureValue(self, runner, arg, kXFAValueEdit);
}

int32_t XFA_SOMField::som_formatMessage(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                        CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  return sf::AccessMessage(self, runner, arg, sf::Message::kFormat);
}

int32_t XFA_SOMField::som_mandatoryMessage(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                           CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  return sf::AccessMessage(self, runner, arg, sf::Message::kNull);
}

int32_t XFA_SOMField::som_validationMessage(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  return sf::AccessMessage(self, runner, arg, sf::Message::kScript);
}

// The validate element's nullTest by value name; reading it makes the
// validate element when the field has none.
int32_t XFA_SOMField::som_mandatory(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                    CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  const CXFA_ScriptNodeRef& node = self.Node();
  CXFA_WidgetData* data = node.IsNull() ? nullptr : XFA_GetWidgetDataOfNode(runner, node);
  if (!data) return 1;
  CXFA_Node* validate_node = data->GetValidate();
  if (!validate_node) validate_node = data->AddChildElement(sf::kElementValidate);
  if (!validate_node) return 1;
  CXFA_ValidateData validate(validate_node);
  if (arg.IsSetting()) {
    CKL_WideString text;
    arg.GetString(text);
    if (validate.SetNullTest(CKL_WideStringView(text)) || text.IsEmpty()) return 1;
    sf::InvalidEnumError(runner, text, error);
    return 0;
  }
  const XFA_EnumInfo* info = XFA_GetEnumByIndex(validate.GetNullTest());
  arg.SetString(CKL_WideString(info ? info->name : u"unknown"));
  return 1;
}

// Only the four presence names, exactly as spelled.
int32_t XFA_SOMField::som_presence(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                   CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  CXFA_ScriptNodeRef presence;
  if (!self.Node().IsNull()) self.Node().GetNamedProperty(u"presence", presence);
  if (arg.IsSetting()) {
    CKL_WideString text;
    arg.GetString(text);
    const std::u16string_view name(static_cast<const char16_t*>(text),
                                   static_cast<size_t>(text.GetLength()));
    if (name == u"visible" || name == u"inactive" || name == u"invisible" || name == u"hidden") {
      if (!presence.IsNull()) presence.SetString(CKL_WideStringView(text));
      return 1;
    }
    sf::InvalidEnumError(runner, text, error);
    return 0;
  }
  CKL_WideString text;
  if (!presence.IsNull()) presence.GetString(text);
  arg.SetString(text);
  return 1;
}

// The nearest subform above the field, past exclusion groups, subform
// sets and areas; nothing is stored without one, and a write changes
// nothing.
int32_t XFA_SOMField::som_parentSubform(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                        CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  CXFA_ScriptNodeRef current;
  if (!self.Node().IsNull()) self.Node().GetParent(current, false);
  while (!current.IsNull()) {
    CKL_WideString name;
    current.GetClassName(name);
    if (name == CKL_WideStringView(u"subform")) {
      if (CXFA_ScriptEngineObject* object = XFA_NewScriptObject(runner, current)) {
        arg.SetObject(object);
        object->Release();
      }
      return 1;
    }
    CXFA_ScriptNodeRef parent;
    current.GetParent(parent, false);
    current = parent;
  }
  return 1;
}

int32_t XFA_SOMLayout::som_ready(CXFA_SOMObject&, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  if (arg.IsSetting()) {
    error = sf::HostText(runner, sf::kTextReadyReadOnly);
    return 0;
  }
  CXFA_ScriptContext* context = sf::ContextOf(runner);
  CXFA_DocView* view = context ? context->GetDocView() : nullptr;
  if (!view) return 0;
  arg.SetBoolean(view->GetLayoutStatus() == sf::kLayoutDone);
  return 1;
}

namespace xfa_somfield {

enum class EventMember {
  kChange,
  kCommitKey,
  kFullText,
  kKeyDown,
  kModifier,
  kNewContentType,
  kNewText,
  kPrevContentType,
  kPrevText,
  kReenter,
  kSelEnd,
  kSelStart,
  kShift,
  kSoapFaultCode,
  kSoapFaultString,
  kTarget,
};

CKL_WideString* EventText(CXFA_EventParam& param, EventMember member) {
  switch (member) {
    case EventMember::kChange:
      return &param.change;
    case EventMember::kFullText:
      return &param.full_text;
    case EventMember::kNewContentType:
      return &param.new_content_type;
    case EventMember::kNewText:
      return &param.new_text;
    case EventMember::kPrevContentType:
      return &param.prev_content_type;
    case EventMember::kPrevText:
      return &param.previous_text;
    case EventMember::kSoapFaultCode:
      return &param.soap_fault_code;
    case EventMember::kSoapFaultString:
      return &param.soap_fault_string;
    default:
      return nullptr;
  }
}

int32_t* EventInteger(CXFA_EventParam& param, EventMember member) {
  switch (member) {
    case EventMember::kCommitKey:
      return &param.commit_key;
    case EventMember::kKeyDown:
      return &param.key_down;
    case EventMember::kModifier:
      return &param.modifier;
    case EventMember::kReenter:
      return &param.reenter;
    case EventMember::kSelEnd:
      return &param.sel_end;
    case EventMember::kSelStart:
      return &param.sel_start;
    case EventMember::kShift:
      return &param.shift;
    default:
      return nullptr;
  }
}

// One member of the current event record. Without a record every access
// fails with an empty message.
int32_t AccessEventProperty(CXFA_ScriptRunner* runner, EventMember member,
                            CXFA_ScriptPropertyArg& arg) {
  CXFA_ScriptContext* context = ContextOf(runner);
  CXFA_EventParam* param = context ? context->GetEventInfo() : nullptr;
  if (!param) return 0;
  if (CKL_WideString* text = EventText(*param, member)) {
    if (arg.IsSetting())
      arg.GetString(*text);
    else
      arg.SetString(*text);
    return 1;
  }
  if (int32_t* number = EventInteger(*param, member)) {
    if (arg.IsSetting())
      arg.GetInteger(*number);
    else
      arg.SetInteger(*number);
    return 1;
  }
  CXFA_DocView* view = context->GetDocView();
  if (arg.IsGetting()) {
    if (!param->target || !view) return 0;
    // Not the record's raw pointer: the target's instance may have been
    // removed by this very script.
    CXFA_WidgetData* target = XFA_GetEventTarget(runner);
    if (!target) return 0;
    const CXFA_ScriptNodeRef node = CXFA_ScriptNodeRef::CreateForNode(target->GetNode());
    CXFA_ScriptEngineObject* object = node.IsNull() ? nullptr : XFA_NewScriptObject(runner, node);
    if (!object) return 0;
    arg.SetObject(object);
    object->Release();
    return 1;
  }
  CXFA_ScriptEngineObject* object = nullptr;
  arg.GetObject(object);
  if (!object) return 0;
  // Only a script object backed by a native object names a node.
  CXFA_SOMObject* native = XFA_SOMNativeOf(runner, object);
  CXFA_ScriptNodeRef node;
  if (native) node.Assign(native->Node());
  object->Release();
  if (!native || !view) return 0;
  return XFA_SetEventTarget(runner, XFA_GetViewWidgetDataOfNode(view, node)) ? 1 : 0;
}

}  // namespace xfa_somfield

#define XFA_SOMFIELD_EVENT_ACCESSOR(name, member)                                             \
  int32_t XFA_SOMEventPseudoModel::som_##name(CXFA_SOMObject&, CXFA_ScriptRunner* runner,     \
                                              CXFA_ScriptPropertyArg& arg, CKL_WideString&) { \
    return sf::AccessEventProperty(runner, sf::EventMember::member, arg);                     \
  }
XFA_SOMFIELD_EVENT_ACCESSOR(change, kChange)
XFA_SOMFIELD_EVENT_ACCESSOR(commitKey, kCommitKey)
XFA_SOMFIELD_EVENT_ACCESSOR(fullText, kFullText)
XFA_SOMFIELD_EVENT_ACCESSOR(keyDown, kKeyDown)
XFA_SOMFIELD_EVENT_ACCESSOR(modifier, kModifier)
XFA_SOMFIELD_EVENT_ACCESSOR(newContentType, kNewContentType)
XFA_SOMFIELD_EVENT_ACCESSOR(newText, kNewText)
XFA_SOMFIELD_EVENT_ACCESSOR(prevContentType, kPrevContentType)
XFA_SOMFIELD_EVENT_ACCESSOR(prevText, kPrevText)
XFA_SOMFIELD_EVENT_ACCESSOR(reenter, kReenter)
XFA_SOMFIELD_EVENT_ACCESSOR(selEnd, kSelEnd)
XFA_SOMFIELD_EVENT_ACCESSOR(selStart, kSelStart)
XFA_SOMFIELD_EVENT_ACCESSOR(shift, kShift)
XFA_SOMFIELD_EVENT_ACCESSOR(soapFaultCode, kSoapFaultCode)
XFA_SOMFIELD_EVENT_ACCESSOR(soapFaultString, kSoapFaultString)
XFA_SOMFIELD_EVENT_ACCESSOR(target, kTarget)
#undef XFA_SOMFIELD_EVENT_ACCESSOR

namespace xfa_somfield {

// What scripts test to tell viewers apart; writes succeed and keep it.
constexpr char16_t kHostName[] = u"Acrobat";

enum class AppText { kAppType, kLanguage, kPlatform, kVariation, kVersion };

// A text of the application host; the read-only ones refuse writes with
// their own text. Without an application host: failure, empty message.
int32_t AccessAppText(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& arg, AppText which,
                      int32_t read_only_text, CKL_WideString& error) {
  IXFA_AppProvider* host = XFA_GetAppHost(ContextOf(runner));
  if (!host) return 0;
  if (arg.IsSetting()) {
    if (which != AppText::kAppType) {
      error = HostText(runner, read_only_text);
      return 0;
    }
    CKL_WideString text;
    arg.GetString(text);
    host->SetAppType(text);
    return 1;
  }
  CKL_WideString text;
  switch (which) {
    case AppText::kAppType:
      host->GetAppType(text);
      break;
    case AppText::kLanguage:
      host->GetLanguage(text);
      break;
    case AppText::kPlatform:
      host->GetPlatform(text);
      break;
    case AppText::kVariation:
      host->GetVariation(text);
      break;
    case AppText::kVersion:
      host->GetVersion(text);
      break;
  }
  arg.SetString(text);
  return 1;
}

enum class DocValue { kCalculations, kCurrentPage, kNumPages, kTitle, kValidations };

// A value of the form document's host. Without one: failure, empty
// message.
int32_t AccessDocValue(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& arg, DocValue which,
                       CKL_WideString& error) {
  CXFA_FormDocument* document = nullptr;
  IXFA_FormDocHost* host = XFA_GetDocHost(ContextOf(runner), document);
  if (!host) return 0;
  if (arg.IsSetting()) {
    int32_t number = 0;
    switch (which) {
      case DocValue::kCalculations:
        arg.GetInteger(number);
        host->SetCalculationsEnabled(document, number);
        return 1;
      case DocValue::kCurrentPage:
        arg.GetInteger(number);
        host->SetCurrentPage(document, number);
        return 1;
      case DocValue::kTitle: {
        CKL_WideString text;
        arg.GetString(text);
        host->SetTitle(document, text);
        return 1;
      }
      case DocValue::kNumPages:
        error = HostText(runner, kTextNumPagesReadOnly);
        return 0;
      case DocValue::kValidations:
        error = HostText(runner, kTextValidationsReadOnly);
        return 0;
    }
    return 0;
  }
  switch (which) {
    case DocValue::kCalculations:
      arg.SetInteger(host->IsCalculationsEnabled(document));
      break;
    case DocValue::kCurrentPage:
      arg.SetInteger(host->GetCurrentPage(document));
      break;
    case DocValue::kNumPages:
      arg.SetInteger(host->CountPages(document));
      break;
    case DocValue::kValidations:
      arg.SetInteger(host->IsValidationsEnabled(document));
      break;
    case DocValue::kTitle: {
      CKL_WideString text;
      host->GetTitle(document, text);
      arg.SetString(text);
      break;
    }
  }
  return 1;
}

}  // namespace xfa_somfield

int32_t XFA_SOMHost::som_name(CXFA_SOMObject&, CXFA_ScriptRunner*, CXFA_ScriptPropertyArg& arg,
                              CKL_WideString&) {
  if (arg.IsGetting()) arg.SetString(CKL_WideString(sf::kHostName));
  return 1;
}

int32_t XFA_SOMHost::som_appType(CXFA_SOMObject&, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sf::AccessAppText(runner, arg, sf::AppText::kAppType, 0, error);
}

int32_t XFA_SOMHost::som_language(CXFA_SOMObject&, CXFA_ScriptRunner* runner,
                                  CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sf::AccessAppText(runner, arg, sf::AppText::kLanguage, sf::kTextLanguageReadOnly, error);
}

int32_t XFA_SOMHost::som_platform(CXFA_SOMObject&, CXFA_ScriptRunner* runner,
                                  CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sf::AccessAppText(runner, arg, sf::AppText::kPlatform, sf::kTextPlatformReadOnly, error);
}

int32_t XFA_SOMHost::som_variation(CXFA_SOMObject&, CXFA_ScriptRunner* runner,
                                   CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sf::AccessAppText(runner, arg, sf::AppText::kVariation, sf::kTextVariationReadOnly, error);
}

int32_t XFA_SOMHost::som_version(CXFA_SOMObject&, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sf::AccessAppText(runner, arg, sf::AppText::kVersion, sf::kTextVersionReadOnly, error);
}

int32_t XFA_SOMHost::som_calculationsEnabled(CXFA_SOMObject&, CXFA_ScriptRunner* runner,
                                             CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sf::AccessDocValue(runner, arg, sf::DocValue::kCalculations, error);
}

int32_t XFA_SOMHost::som_currentPage(CXFA_SOMObject&, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sf::AccessDocValue(runner, arg, sf::DocValue::kCurrentPage, error);
}

int32_t XFA_SOMHost::som_numPages(CXFA_SOMObject&, CXFA_ScriptRunner* runner,
                                  CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sf::AccessDocValue(runner, arg, sf::DocValue::kNumPages, error);
}

int32_t XFA_SOMHost::som_title(CXFA_SOMObject&, CXFA_ScriptRunner* runner,
                               CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sf::AccessDocValue(runner, arg, sf::DocValue::kTitle, error);
}

int32_t XFA_SOMHost::som_validationsEnabled(CXFA_SOMObject&, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sf::AccessDocValue(runner, arg, sf::DocValue::kValidations, error);
}
