#include "annot/actions/reader_actionwriters.h"

#include <algorithm>

#include "annot/actions/reader_actionchain.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/document/ireader_interform.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/net/fw_parseurl.h"

namespace action_writers_detail {

enum : int32_t {
  kTypeGoTo = 1,
  kTypeLaunch = 2,
  kTypeURI = 3,
  kTypeHide = 4,
  kTypeNamed = 5,
  kTypeSubmit = 6,
  kTypeReset = 7,
  kTypeImport = 8,
  kTypeJavaScript = 9,
};

constexpr const char* kCoreTypeNames[] = {nullptr,      nullptr,     "Launch",     "URI",
                                          "Hide",       "Named",     "SubmitForm", "ResetForm",
                                          "ImportData", "JavaScript"};

constexpr int32_t kSubmitExclude = 1;

CPDF_Document* PDFDocOf(IReader_Document* document) {
  return document ? document->GetPDFDocument() : nullptr;
}

CKL_ByteString TextString(const CKL_WideString& text) {
  CKL_ByteString out;
  PDF_WideToTextString(out, static_cast<const char16_t*>(text), text.GetLength());
  return out;
}

bool StartsWith(const CKL_WideString& lower, const char16_t* prefix) {
  const CKL_WideString wanted(prefix);
  return lower.GetLength() >= wanted.GetLength() && lower.Left(wanted.GetLength()) == wanted;
}

int HexValue(char16_t ch) {
  if (ch >= u'0' && ch <= u'9') return ch - u'0';
  if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
  if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
  return -1;
}

void AddUnique(std::vector<CPDF_Dictionary*>* list, CPDF_Dictionary* dict) {
  if (dict && std::find(list->begin(), list->end(), dict) == list->end()) list->push_back(dict);
}

// The field dictionaries an entry of T or Fields names: a full name every
// terminal field at or below it, a dictionary the form's field over it.
void FieldsOfEntry(CPDF_InteractiveForm* form, CPDF_Object* entry,
                   std::vector<CPDF_Dictionary*>* out) {
  if (!form || !entry) return;
  if (CPDF_Dictionary* dict = entry->AsDictionary()) {
    if (CPDF_Field* field = form->GetFieldByDict(dict)) AddUnique(out, field->GetFieldDict());
    return;
  }
  const CKL_WideString name = entry->GetWideText();
  if (name.IsEmpty()) return;
  const KL_INT32 count = form->CountFields(name);
  for (KL_INT32 i = 0; i < count; ++i)
    if (CPDF_Field* field = form->GetField(i, name)) AddUnique(out, field->GetFieldDict());
}

CKL_WideString FullNameOf(CPDF_InteractiveForm* form, CPDF_Dictionary* dict) {
  CPDF_Field* field = form && dict ? form->GetFieldByDict(dict) : nullptr;
  return field ? field->GetFullName() : dict ? PDF_GetFullFieldName(dict) : CKL_WideString();
}

CPDF_Array* FieldNameArray(CPDF_InteractiveForm* form, const std::vector<CPDF_Dictionary*>& list) {
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  for (CPDF_Dictionary* dict : list) {
    const CKL_WideString name = FullNameOf(form, dict);
    if (!name.IsEmpty()) array->AppendString(TextString(name));
  }
  return array;
}

bool SameSet(const std::vector<CPDF_Dictionary*>& a, const std::vector<CPDF_Dictionary*>& b) {
  std::vector<CPDF_Dictionary*> x = a, y = b;
  std::sort(x.begin(), x.end());
  x.erase(std::unique(x.begin(), x.end()), x.end());
  std::sort(y.begin(), y.end());
  y.erase(std::unique(y.begin(), y.end()), y.end());
  return x == y;
}

// The action to write into: the existing one, or a new one of the type
// stored at the key, appended.
CPDF_Dictionary* Prepare(IReader_Document* document, CPDF_Dictionary* target,
                         const CKL_ByteString& key, const char* type_name,
                         CPDF_Dictionary* existing, CPDF_Dictionary** after_out,
                         bool* in_array_out) {
  if (after_out) *after_out = nullptr;
  if (in_array_out) *in_array_out = false;
  if (existing) return existing;
  CPDF_Document* pdf = PDFDocOf(document);
  if (!pdf || !target) return nullptr;
  CPDF_Dictionary* action = CPDF_Action::Create(pdf, CKL_ByteStringView(type_name));
  if (!action) return nullptr;
  CPDF_Dictionary* after = Reader_StoreAction(pdf, target, key, action, true, in_array_out);
  if (after_out) *after_out = after;
  return action;
}

CKL_WideString ZoomText(int32_t mode, const CReader_ActionTexts& texts) {
  uint32_t id = kReaderTextZoomCustom;
  switch (mode) {
    case 2:
      id = kReaderTextZoomFit;
      break;
    case 3:
      id = kReaderTextZoomFitWidth;
      break;
    case 4:
      id = kReaderTextZoomFitHeight;
      break;
    case 7:
      id = kReaderTextZoomFitVisible;
      break;
    default:
      break;
  }
  return texts ? texts(id) : CKL_WideString();
}

CKL_WideString Number(int32_t value) {
  CKL_WideString out;
  out.Format(u"%d", value);
  return out;
}

void SplitLines(const CKL_WideString& text, std::vector<CKL_WideString>* lines) {
  int start = 0;
  for (;;) {
    const int end = text.Find(u'\n', start);
    if (end < 0) {
      lines->push_back(text.Mid(start));
      return;
    }
    lines->push_back(text.Mid(start, end - start));
    start = end + 1;
  }
}

}  // namespace action_writers_detail

using namespace action_writers_detail;

CReader_FormScope::CReader_FormScope(IReader_Document* document) {
  auto* object = document ? static_cast<IReader_InterForm*>(document->GetInterForm()) : nullptr;
  form_ = object ? object->GetCoreForm() : nullptr;
  if (form_) return;
  if (CPDF_Document* pdf = PDFDocOf(document)) {
    own_ = std::make_unique<CPDF_InteractiveForm>(pdf, false);
    form_ = own_.get();
  }
}

CReader_FormScope::~CReader_FormScope() = default;

CReader_ActionValues Reader_EmptyActionValues() {
  CReader_ActionValues values;
  values.submit.all_fields = 1;
  values.all_fields = 1;
  return values;
}

CReader_ActionValues Reader_ReadActionValues(IReader_Document* document, int32_t type,
                                             CPDF_Dictionary* dict) {
  CReader_ActionValues values = Reader_EmptyActionValues();
  if (!dict) return values;
  const CPDF_Action action(dict);
  switch (type) {
    case kTypeLaunch:
    case kTypeImport:
      values.text = action.GetFilePath();
      break;
    case kTypeURI: {
      const CKL_ByteString uri = action.GetURI(PDFDocOf(document));
      values.text = CKL_WideString::FromUTF8(static_cast<const char*>(uri), uri.GetLength());
      break;
    }
    case kTypeHide: {
      values.show = dict->GetBoolean("H", 1) ? 0 : 1;
      CKL_ArrayTemplate<CPDF_Object*> entries;
      CPDF_ActionFields(&action).GetAllFields(entries);
      if (entries.GetSize() == 1) {
        CReader_FormScope form(document);
        std::vector<CPDF_Dictionary*> found;
        FieldsOfEntry(form.Get(), entries[0], &found);
        if (!found.empty()) values.field = found[0];
      }
      break;
    }
    case kTypeNamed:
      values.name = action.GetNamedAction();
      break;
    case kTypeJavaScript:
      values.text = action.GetJavaScript();
      break;
    case kTypeSubmit: {
      values.submit.format = Reader_SubmitFormatOfFlags(dict->GetInteger("Flags"));
      Reader_ParseSubmitURL(action.GetFilePath(), &values.submit);
      CReader_FormScope form(document);
      Reader_ReadFieldList(form.Get(), dict, true, &values.submit.all_fields,
                           &values.submit.fields);
      break;
    }
    case kTypeReset: {
      CReader_FormScope form(document);
      Reader_ReadFieldList(form.Get(), dict, false, &values.all_fields, &values.fields);
      break;
    }
    default:
      break;
  }
  return values;
}

bool Reader_ActionValuesEqual(int32_t type, const CReader_ActionValues& a,
                              const CReader_ActionValues& b) {
  switch (type) {
    case kTypeLaunch:
    case kTypeURI:
    case kTypeImport:
    case kTypeJavaScript:
      return a.text == b.text;
    case kTypeNamed:
      return a.name == b.name;
    case kTypeHide:
      return (a.show != 0) == (b.show != 0) && a.field == b.field;
    case kTypeSubmit: {
      const CReader_SubmitFormValues& x = a.submit;
      const CReader_SubmitFormValues& y = b.submit;
      return x.format == y.format && x.kind == y.kind && x.address == y.address &&
             (x.all_fields != 0) == (y.all_fields != 0) &&
             (x.anonymous != 0) == (y.anonymous != 0) && x.user == y.user &&
             x.password == y.password && SameSet(x.fields, y.fields);
    }
    case kTypeReset:
      return (a.all_fields != 0) == (b.all_fields != 0) && SameSet(a.fields, b.fields);
    default:
      return true;
  }
}

int32_t Reader_RunActionDialog(CReader_DialogService* service, HWND parent,
                               IReader_Document* document, int32_t type,
                               CReader_ActionValues* values) {
  if (!service || !values) return 0;
  switch (type) {
    case kTypeLaunch:
      return service->EditFilePath(parent, &values->text);
    case kTypeURI:
      return service->EditWebLink(parent, &values->text);
    case kTypeHide:
      return service->EditShowHideField(parent, document, &values->show, &values->field);
    case kTypeNamed:
      return service->EditMenuItem(parent, &values->name);
    case kTypeSubmit:
      return service->EditSubmitForm(parent, document, &values->submit);
    case kTypeReset:
      return service->EditResetForm(parent, document, &values->all_fields, &values->fields);
    case kTypeJavaScript:
      return service->EditJavaScript(parent, &values->text);
    case kTypeImport:
      return service->EditImportFile(parent, 1, &values->text, 0);
    default:
      return 0;
  }
}

CPDF_Dictionary* Reader_WriteAction(IReader_Document* document, CPDF_Dictionary* target,
                                    const CKL_ByteString& key, int32_t type,
                                    const CReader_ActionValues& values, CPDF_Dictionary* existing,
                                    CPDF_Dictionary** after_out, bool* in_array_out,
                                    const CKL_WideString& ftp_password) {
  if (type < kTypeLaunch || type > kTypeJavaScript) return nullptr;
  CPDF_Dictionary* dict =
      Prepare(document, target, key, kCoreTypeNames[type], existing, after_out, in_array_out);
  if (!dict) return nullptr;
  CPDF_Action action(dict);
  CPDF_Document* pdf = PDFDocOf(document);
  switch (type) {
    case kTypeLaunch:
      action.SetFilePath(values.text, false);
      dict->PutBoolean("NewWindow", true);
      break;
    case kTypeURI:
      action.SetURI(values.text.UTF8Encode());
      break;
    case kTypeHide: {
      CReader_FormScope form(document);
      const CKL_WideString name = FullNameOf(form.Get(), values.field);
      if (name.IsEmpty())
        dict->Remove("T");
      else
        dict->PutString("T", TextString(name));
      dict->PutBoolean("H", values.show == 0);
      break;
    }
    case kTypeNamed:
      action.SetNamedAction(values.name);
      break;
    case kTypeSubmit: {
      dict->PutInteger("Flags", Reader_SubmitFlagsOfFormat(values.submit.format));
      action.SetFilePath(Reader_ComposeSubmitURL(values.submit, ftp_password), true);
      CReader_FormScope form(document);
      if (values.submit.all_fields)
        dict->Remove("Fields");
      else
        dict->Put("Fields", FieldNameArray(form.Get(), values.submit.fields));
      break;
    }
    case kTypeReset: {
      CReader_FormScope form(document);
      if (values.all_fields) {
        dict->Remove("Fields");
        dict->Remove("Flags");
      } else {
        dict->PutInteger("Flags", 0);
        dict->Put("Fields", FieldNameArray(form.Get(), values.fields));
      }
      break;
    }
    case kTypeImport:
      action.SetFilePath(values.text, false);
      break;
    case kTypeJavaScript:
      action.SetJavaScript(pdf, values.text);
      break;
    default:
      break;
  }
  if (document) document->SetChangeMark();
  return dict;
}

CPDF_Dictionary* Reader_WriteGoTo(IReader_Document* document, CPDF_Dictionary* target,
                                  const CKL_ByteString& key, const CKL_WideString& path,
                                  CPDF_Array* dest, CPDF_Dictionary* existing,
                                  CPDF_Dictionary** after_out, bool* in_array_out) {
  const bool remote = !path.IsEmpty();
  CPDF_Dictionary* dict =
      Prepare(document, target, key, remote ? "GoToR" : "GoTo", existing, after_out, in_array_out);
  if (!dict) {
    if (dest) dest->Release();
    return nullptr;
  }
  dict->PutName("S", remote ? "GoToR" : "GoTo");
  if (remote) {
    CPDF_Dictionary* spec = CPDF_Dictionary::Create();
    if (spec) {
      spec->PutName("Type", "Filespec");
      spec->PutString("F", CKL_ByteString::FromUnicode(path));
      dict->Put("F", spec);
    }
  } else {
    dict->Remove("F");
  }
  dict->Put("D", dest);
  if (document) document->SetChangeMark();
  return dict;
}

void Reader_ReadFieldList(CPDF_InteractiveForm* form, CPDF_Dictionary* dict, bool submit,
                          int32_t* all_fields, std::vector<CPDF_Dictionary*>* fields) {
  if (!dict || !all_fields || !fields) return;
  fields->clear();
  if (!dict->HasKey("Fields")) {
    *all_fields = 1;
    return;
  }
  *all_fields = 0;
  const bool exclude = (dict->GetInteger("Flags") & kSubmitExclude) != 0;
  const CPDF_Action action(dict);
  CKL_ArrayTemplate<CPDF_Object*> entries;
  CPDF_ActionFields(&action).GetAllFields(entries);
  std::vector<CPDF_Dictionary*> named;
  for (int i = 0; i < entries.GetSize(); ++i) FieldsOfEntry(form, entries[i], &named);
  if (!exclude) {
    *fields = named;
    return;
  }
  if (!form) return;
  const KL_INT32 count = form->CountFields();
  for (KL_INT32 i = 0; i < count; ++i) {
    CPDF_Field* field = form->GetField(i);
    CPDF_Dictionary* field_dict = field ? field->GetFieldDict() : nullptr;
    if (!field_dict || std::find(named.begin(), named.end(), field_dict) != named.end()) continue;
    if (submit && (field->GetFieldType() == CPDF_Field::kTypePushButton ||
                   (field->GetFieldFlags() & CPDF_Field::kFlagNoExport)))
      continue;
    AddUnique(fields, field_dict);
  }
}

CKL_WideString Reader_DecodePercent(const CKL_WideString& text) {
  CKL_WideString out;
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    const char16_t ch = text[i];
    if (ch == u'%' && i + 2 < length) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char16_t>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += ch;
  }
  return out;
}

void Reader_ParseSubmitURL(const CKL_WideString& url, CReader_SubmitFormValues* values) {
  if (!values) return;
  values->kind = 0;
  values->address.Empty();
  values->user.Empty();
  values->password.Empty();
  values->anonymous = 1;
  const CKL_WideString decoded = Reader_DecodePercent(url);
  DWORD service = 0;
  CKL_WideString server, object, user, password;
  INTERNET_PORT port = 0;
  const BOOL parsed = FwParseURL(decoded, service, server, object, port, user, password);
  if (!parsed && service != FW_INET_SERVICE_MAILTO) return;
  switch (service) {
    case FW_INET_SERVICE_FTP:
      values->kind = 1;
      values->address = server + object;
      break;
    case FW_INET_SERVICE_HTTP:
    case FW_INET_SERVICE_HTTPS:
      values->kind = 2;
      values->address = decoded;
      break;
    case FW_INET_SERVICE_FILE:
      values->kind = 3;
      values->address = decoded;
      break;
    default:
      values->address = decoded;
      break;
  }
  values->user = user;
  values->password = password;
  values->anonymous = user.IsEmpty() ? 1 : 0;
}

CKL_WideString Reader_ComposeSubmitURL(const CReader_SubmitFormValues& values,
                                       const CKL_WideString& default_password) {
  CKL_WideString lower = values.address;
  lower.MakeLower();
  const CKL_WideString& address = values.address;
  switch (values.kind) {
    case 1: {
      if (values.anonymous)
        return StartsWith(lower, u"ftp:") ? address : CKL_WideString(u"ftp://") + address;
      CKL_WideString user = values.user;
      CKL_WideString password = values.password;
      user.TrimLeft();
      user.TrimRight();
      password.TrimLeft();
      password.TrimRight();
      if (user.IsEmpty()) user = u"anonymous";
      if (password.IsEmpty()) password = default_password;
      CKL_WideString host = address;
      if (StartsWith(lower, u"ftp://"))
        host = address.Mid(6);
      else if (StartsWith(lower, u"ftp:/"))
        host = address.Mid(5);
      else if (StartsWith(lower, u"ftp:"))
        host = address.Mid(4);
      return CKL_WideString(u"ftp://") + user + u":" + password + u"@" + host;
    }
    case 2:
      // A secure address keeps its scheme rather than gaining a second one.
      return StartsWith(lower, u"http:") || StartsWith(lower, u"https:")
                 ? address
                 : CKL_WideString(u"http://") + address;
    case 3:
      return StartsWith(lower, u"file:") ? address : CKL_WideString(u"file:///") + address;
    default:
      return StartsWith(lower, u"mailto:") ? address : CKL_WideString(u"mailto:") + address;
  }
}

int32_t Reader_SubmitFlagsOfFormat(int32_t format) {
  switch (format) {
    case 3:
      return 32;
    case 5:
      return 4;
    case 6:
      return 256;
    default:
      return 0;
  }
}

int32_t Reader_SubmitFormatOfFlags(int32_t flags) {
  if (flags & 256) return 6;
  if (flags & 32) return 3;
  if (flags & 4) return 5;
  return 0;
}

CKL_WideString Reader_FillText(const CKL_WideString& text,
                               const std::vector<CKL_WideString>& args) {
  CKL_WideString out;
  size_t next = 0;
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    if (text[i] == u'%' && i + 1 < length && (text[i + 1] == u'd' || text[i + 1] == u's')) {
      if (next < args.size()) out += args[next];
      ++next;
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

void Reader_DescribeDest(CPDF_Document* document, CPDF_Array* dest,
                         const CReader_ActionTexts& texts, std::vector<CKL_WideString>* lines) {
  if (!lines || !texts) return;
  const CPDF_Dest view(dest);
  SplitLines(Reader_FillText(texts(kReaderTextGoToHere), {Number(view.GetPageIndex(document) + 1),
                                                          ZoomText(view.GetZoomMode(), texts)}),
             lines);
}

void Reader_DescribeAction(CPDF_Document* document, CPDF_Dictionary* dict,
                           const CReader_ActionTexts& texts, std::vector<CKL_WideString>* lines) {
  if (!dict || !lines || !texts) return;
  const CPDF_Action action(dict);
  switch (action.GetType()) {
    case CPDF_Action::kGoTo:
      Reader_DescribeDest(document, action.GetDest(document), texts, lines);
      break;
    case CPDF_Action::kGoToR: {
      CPDF_Object* d = dict->GetValue("D");
      if (d && (d->IsString() || d->IsName())) {
        SplitLines(
            Reader_FillText(texts(kReaderTextGoToNamed), {action.GetFilePath(), d->GetWideText()}),
            lines);
        break;
      }
      const CPDF_Dest view(d);
      SplitLines(Reader_FillText(texts(kReaderTextGoToOther),
                                 {action.GetFilePath(), Number(view.GetPageIndex(document) + 1),
                                  ZoomText(view.GetZoomMode(), texts)}),
                 lines);
      break;
    }
    case CPDF_Action::kLaunch:
    case CPDF_Action::kImportData:
      SplitLines(Reader_FillText(texts(kReaderTextFile), {action.GetFilePath()}), lines);
      break;
    case CPDF_Action::kURI: {
      const CKL_ByteString uri = action.GetURI(document);
      SplitLines(Reader_FillText(
                     texts(kReaderTextURL),
                     {CKL_WideString::FromUTF8(static_cast<const char*>(uri), uri.GetLength())}),
                 lines);
      break;
    }
    case CPDF_Action::kNamed: {
      CKL_WideString name;
      PDF_TextStringToWide(name, action.GetNamedAction());
      SplitLines(Reader_FillText(texts(kReaderTextMenu), {name}), lines);
      break;
    }
    case CPDF_Action::kHide: {
      CKL_ArrayTemplate<CPDF_Object*> entries;
      CPDF_ActionFields(&action).GetAllFields(entries);
      if (entries.GetSize() != 1) break;
      CPDF_Object* entry = entries[0];
      const CKL_WideString name = entry->AsDictionary()
                                      ? PDF_GetFullFieldName(entry->AsDictionary())
                                      : entry->GetWideText();
      if (name.IsEmpty()) break;
      const bool hide = dict->GetBoolean("H", 1) != 0;
      SplitLines(Reader_FillText(texts(hide ? kReaderTextHideField : kReaderTextShowField), {name}),
                 lines);
      break;
    }
    default:
      break;
  }
}
