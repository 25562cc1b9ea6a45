#include "forms/internal/formdata_formats.h"

#include <memory>
#include <vector>

#include "base/ckl_xmlelement.h"
#include "forms/internal/formdata_common.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace formdata {

namespace formats_detail {

// The first of the separators found in text, in order of preference: tab,
// then "\r", then "\n"; -1 when the text holds none.
int NextSeparator(const CKL_WideString& text) {
  for (char16_t separator : {u'\t', u'\r', u'\n'}) {
    const int at = text.Find(separator);
    if (at >= 0) return at;
  }
  return -1;
}

bool EqualsNoCase(const CKL_ByteString& text, const char* expected) {
  CKL_ByteString lower = text;
  for (int i = 0; i < lower.GetLength(); ++i) {
    const char c = lower[i];
    if (c >= 'A' && c <= 'Z') lower.SetAt(i, static_cast<char>(c + ('a' - 'A')));
  }
  return lower == expected;
}

// The text of the element's first child when that is text, else empty.
CKL_WideString FirstText(const CKL_XMLElement& element) {
  if (element.CountChildren() > 0 && element.GetChildType(0) == CKL_XMLElement::Content)
    return element.GetContent(0);
  return {};
}

void SetNamed(CPDF_InteractiveForm& form, const CKL_WideString& name, const CKL_WideString& value) {
  if (name.IsEmpty()) return;
  if (CPDF_Field* field = FirstFieldNamed(form, name)) field->SetValue(value, true);
}

bool IsMultipleSelection(const CPDF_Field& field) {
  return field.GetType() == CPDF_Field::kListBox &&
         (field.GetFlags() & CPDF_Field::kFlagListMultiSelect);
}

// The texts of a multiple-selection list box's values, in their order.
std::vector<CKL_WideString> SelectedValues(const CPDF_Field& field) {
  std::vector<CKL_WideString> values;
  const CPDF_Object* value = PDF_GetFieldAttr(field.GetFieldDict(), "V");
  if (const CPDF_Array* array = value ? value->AsArray() : nullptr) {
    for (int i = 0; i < array->GetCount(); ++i) {
      const CPDF_Object* element = array->GetValue(i);
      if (element && (element->IsString() || element->IsName()))
        values.push_back(element->GetWideText());
    }
  }
  return values;
}

// A multiple-selection list box takes every value named that an option
// has; other fields take the last value.
void SetNamedValues(CPDF_InteractiveForm& form, const CKL_WideString& name,
                    const std::vector<CKL_WideString>& values) {
  if (name.IsEmpty()) return;
  CPDF_Field* field = FirstFieldNamed(form, name);
  if (!field) return;
  if (values.size() > 1 && IsMultipleSelection(*field) && field->SetSelectedValues(values, true))
    return;
  field->SetValue(values.empty() ? CKL_WideString() : values.back(), true);
}

std::unique_ptr<CKL_XMLElement> ParseXML(const CKL_ByteString& bytes) {
  if (bytes.IsEmpty()) return nullptr;
  return std::unique_ptr<CKL_XMLElement>(CKL_XMLElement::Parse(
      static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()), false));
}

// The element name of a field in the flat XML file.
const char* XMLElementPrefix(int type) {
  switch (type) {
    case CPDF_Field::kRadioButton:
      return "RadioButton";
    case CPDF_Field::kCheckBox:
      return "CheckBox";
    case CPDF_Field::kListBox:
      return "ListBox";
    case CPDF_Field::kComboBox:
      return "ComboBox";
    case CPDF_Field::kSign:
      return "Signature";
    default:
      // Plain and rich text fields alike: every other reader takes both as
      // text fields.
      return "TextField";
  }
}

void DropPasswordValuesIn(CPDF_Array* entries, const CKL_WideString& parent,
                          const CPDF_InteractiveForm& form, int depth) {
  if (!entries || depth > 32) return;
  for (int i = 0; i < entries->GetCount(); ++i) {
    CPDF_Dictionary* entry = entries->GetDict(i);
    if (!entry) continue;
    CKL_WideString name = entry->GetWideText("T");
    if (!parent.IsEmpty()) name = parent + u"." + name;
    if (CPDF_Field* field = FirstFieldNamed(form, name)) {
      if (IsPassword(*field)) entry->Remove("V");
    }
    DropPasswordValuesIn(entry->GetArray("Kids"), name, form, depth + 1);
  }
}

}  // namespace formats_detail

CKL_ByteString BuildText(const std::vector<CPDF_Field*>& fields, bool for_submission) {
  CKL_WideString names, values;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) {
      names += u"\t";
      values += u"\t";
    }
    names += fields[i]->GetFullName();
    values += ValueToWrite(*fields[i], for_submission);
  }
  return CKL_ByteString::FromUnicode(names + u"\r\n" + values);
}

int ImportText(CPDF_InteractiveForm& form, const CKL_ByteString& bytes) {
  using namespace formats_detail;
  if (bytes.IsEmpty()) return 1;
  int line_end = bytes.Find('\n');
  if (line_end < 0) line_end = bytes.Find('\r');
  if (line_end < 0) return 0;
  CKL_WideString names = CKL_WideString::FromLocal(static_cast<const char*>(bytes), line_end);
  CKL_WideString values = CKL_WideString::FromLocal(static_cast<const char*>(bytes) + line_end + 1,
                                                    bytes.GetLength() - line_end - 1);
  for (;;) {
    const int name_end = NextSeparator(names);
    const int value_end = NextSeparator(values);
    const CKL_WideString name = name_end < 0 ? names : names.Left(name_end);
    const CKL_WideString value = value_end < 0 ? values : values.Left(value_end);
    SetNamed(form, name, value);
    if (name_end < 0 || value_end < 0) break;
    names = names.Mid(name_end + 1);
    values = values.Mid(value_end + 1);
  }
  return 1;
}

CKL_ByteString BuildXML(const CPDF_InteractiveForm& form, const std::vector<CPDF_Field*>& list,
                        bool include, bool for_submission) {
  using namespace formats_detail;
  const std::vector<CPDF_Field*> selected = SelectFields(form, list, include);
  CKL_ByteString out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<fields xmlns:xfdf=\"http://ns.adobe.com/xfdf-transition/\">\n";
  size_t next = 0;
  const int count = form.CountFields();
  for (int i = 0; i < count && next < selected.size(); ++i) {
    CPDF_Field* field = form.GetField(i);
    if (field != selected[next]) continue;
    ++next;
    CKL_ByteString element;
    element.Format("%s%d", XMLElementPrefix(field->GetType()), i);
    out += "<" + element + " xfdf:original=\"" + EscapeXML(field->GetFullName(), true) + "\">";
    out += EscapeXML(ValueToWrite(*field, for_submission), false);
    out += "</" + element + ">\n";
  }
  out += "</fields>\n";
  return out;
}

int ImportXML(CPDF_InteractiveForm& form, const CKL_ByteString& bytes) {
  using namespace formats_detail;
  std::unique_ptr<CKL_XMLElement> root = ParseXML(bytes);
  if (!root || !EqualsNoCase(root->GetTagName(), "fields")) return 0;
  for (int i = 0; i < root->CountChildren(); ++i) {
    const CKL_XMLElement* element = root->GetElement(i);
    if (!element) continue;
    const CKL_ByteString tag = element->GetTagName();
    CKL_WideString name = CKL_WideString::FromLocal(static_cast<const char*>(tag), tag.GetLength());
    CKL_WideString original;
    if (element->GetAttrValue("xfdf:original", original) && !original.IsEmpty()) name = original;
    SetNamed(form, name, FirstText(*element));
  }
  return 1;
}

CKL_ByteString HexUpper(const CKL_ByteString& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  CKL_ByteString out;
  for (int i = 0; i < bytes.GetLength(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

CKL_ByteString BuildXFDF(const CPDF_InteractiveForm& form, const std::vector<CPDF_Field*>& list,
                         bool include, const CKL_WideString& file_name, const CKL_ByteString& id1,
                         const CKL_ByteString& id2, bool for_submission) {
  CKL_ByteString out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\n";
  out += "<f href=\"" + EscapeXMLBytes(CKL_ByteString::FromUnicode(file_name), true) + "\"/>\n";
  out += "<fields>\n";
  for (CPDF_Field* field : SelectFields(form, list, include)) {
    out += "<field name=\"" + EscapeXML(field->GetFullName(), true) + "\">";
    const std::vector<CKL_WideString> values = formats_detail::IsMultipleSelection(*field)
                                                   ? formats_detail::SelectedValues(*field)
                                                   : std::vector<CKL_WideString>();
    if (values.size() < 2) {
      out += "<value>" + EscapeXML(ValueToWrite(*field, for_submission), false) + "</value>";
    } else {
      for (const CKL_WideString& value : values)
        out += "<value>" + EscapeXML(value, false) + "</value>";
    }
    out += "</field>\n";
  }
  out += "</fields>\n";
  out += "<ids original=\"" + HexUpper(id1) + "\" modified=\"" + HexUpper(id2) + "\"/>\n";
  out += "</xfdf>";
  return out;
}

int ImportXFDF(CPDF_InteractiveForm& form, const CKL_ByteString& bytes) {
  using namespace formats_detail;
  std::unique_ptr<CKL_XMLElement> root = ParseXML(bytes);
  if (!root || !EqualsNoCase(root->GetTagName(), "xfdf")) return 0;
  int result = 0;
  for (int i = 0; i < root->CountChildren(); ++i) {
    const CKL_XMLElement* fields = root->GetElement(i);
    if (!fields || !EqualsNoCase(fields->GetTagName(), "fields")) continue;
    for (int j = 0; j < fields->CountChildren(); ++j) {
      const CKL_XMLElement* field = fields->GetElement(j);
      // The dialect is flat: a field holding fields is a hierarchy's
      // parent, which names no value of its own.
      if (!field || field->GetTagName() != "field" || field->CountElements("", "field") > 0)
        continue;
      const CKL_WideString name = field->GetAttrString("name");
      std::vector<CKL_WideString> values;
      for (int k = 0; k < field->CountChildren(); ++k) {
        const CKL_XMLElement* value = field->GetElement(k);
        if (value && value->GetTagName() == "value") values.push_back(FirstText(*value));
      }
      SetNamedValues(form, name, values);
    }
    result = 1;
  }
  return result;
}

CKL_ByteString BuildMultipart(const CPDF_InteractiveForm& form,
                              const std::vector<CPDF_Field*>& list, bool include,
                              const CKL_ByteString& id1, bool for_submission) {
  CKL_ByteString boundary = "-----------------------------";
  for (int i = 0; i < id1.GetLength(); ++i) {
    CKL_ByteString digits;
    digits.Format("%X", static_cast<unsigned>(static_cast<unsigned char>(id1[i])));
    boundary += digits;
  }
  CKL_ByteString out;
  for (CPDF_Field* field : SelectFields(form, list, include)) {
    out += boundary + "\r\n";
    out += "Content-Disposition: form-data; name=\"" +
           CKL_ByteString::FromUnicode(field->GetFullName()) + "\"\r\n\r\n";
    out += CKL_ByteString::FromUnicode(ValueToWrite(*field, for_submission)) + "\r\n";
  }
  return out;
}

CKL_ByteString PercentEncode(const CKL_ByteString& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  CKL_ByteString out;
  for (int i = 0; i < bytes.GetLength(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
        c == '-' || c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

CKL_ByteString URLEncodeFDFFields(const CFDF_Document& fdf) {
  const CPDF_Dictionary* root = fdf.GetRoot();
  const CPDF_Dictionary* dict = root ? root->GetDict("FDF") : nullptr;
  const CPDF_Array* fields = dict ? dict->GetArray("Fields") : nullptr;
  CKL_ByteString out;
  if (!fields) return out;
  bool first = true;
  for (int i = 0; i < fields->GetCount(); ++i) {
    const CPDF_Dictionary* entry = fields->GetDict(i);
    if (!entry) continue;
    if (!first) out += '&';
    first = false;
    out += PercentEncode(CKL_ByteString::FromUnicode(entry->GetWideText("T")));
    out += '=';
    out += PercentEncode(CKL_ByteString::FromUnicode(entry->GetWideText("V")));
  }
  return out;
}

void DropPasswordValues(CFDF_Document& fdf, const CPDF_InteractiveForm& form) {
  CPDF_Dictionary* root = fdf.GetRoot();
  CPDF_Dictionary* dict = root ? root->GetDict("FDF") : nullptr;
  if (dict) formats_detail::DropPasswordValuesIn(dict->GetArray("Fields"), {}, form, 0);
}

}  // namespace formdata
