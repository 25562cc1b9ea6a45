// Form data exchange with FDF: export of field values into a new FDF
// document and import of an FDF document's values into the form.
#include <algorithm>
#include <new>
#include <vector>

#include "base/ckl_mapptrtoptr.h"
#include "base/kl_encoding.h"
#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_decodefilterchain.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/ipdf_formnotify.h"
#include "pdf/interactive/pdf_formdata.h"

namespace interactiveform_fdf_detail {

// Deeper copies are cut (with the null object) rather than risk the stack.
constexpr int kMaxCopyDepth = 64;
constexpr KL_INT32 kFlagFileSelect = 0x100000;

CPDF_Object* CopyObject(const CPDF_Object* object, std::vector<const CPDF_Object*>& path,
                        int depth) {
  if (!object || depth > kMaxCopyDepth) return CPDF_Null::Create();
  switch (object->GetType()) {
    case CPDF_Object::kReference: {
      const CPDF_Object* target = object->Resolve();
      if (!target || std::find(path.begin(), path.end(), target) != path.end())
        return CPDF_Null::Create();
      path.push_back(target);
      CPDF_Object* copy = CopyObject(target, path, depth + 1);
      path.pop_back();
      return copy;
    }
    case CPDF_Object::kArray: {
      const CPDF_Array* array = object->AsArray();
      CPDF_Array* copy = CPDF_Array::Create();
      if (!copy) return nullptr;
      for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
        if (CPDF_Object* element = CopyObject(array->GetRawValue(i), path, depth + 1))
          copy->Append(element);
      }
      return copy;
    }
    case CPDF_Object::kDictionary: {
      const CPDF_Dictionary* dict = object->AsDictionary();
      CPDF_Dictionary* copy = CPDF_Dictionary::Create();
      if (!copy) return nullptr;
      KL_POSITION position = dict->FirstPosition();
      while (position) {
        CKL_ByteString key;
        const CPDF_Object* value = dict->NextEntry(position, key);
        if (CPDF_Object* element = CopyObject(value, path, depth + 1)) copy->Put(key, element);
      }
      return copy;
    }
    case CPDF_Object::kStream: {
      // A stream cannot stand as a direct value: its decoded bytes do.
      CPDF_StreamAccessor accessor;
      CKL_ByteString bytes;
      if (accessor.Load(static_cast<const CPDF_Stream*>(object), false))
        bytes = CKL_ByteString(reinterpret_cast<const char*>(accessor.GetData()),
                               static_cast<int>(accessor.GetSize()));
      return CPDF_String::Create(bytes);
    }
    default:
      return object->Clone(false);
  }
}

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(const CKL_ByteString& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(bytes));
  const int n = bytes.GetLength();
  for (int i = 0; i < n;) {
    const unsigned char c = p[i];
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra == 1 && c < 0xC2) || i + extra >= n + (extra == 0 ? 1 : 0)) {
      if (extra != 0) return false;
    }
    if (i + extra > n - 1 && extra > 0) return false;
    for (int k = 1; k <= extra; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

CKL_ByteString TextString(const CKL_WideString& text) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, static_cast<const char16_t*>(text), text.GetLength());
  return bytes;
}

// The last path component, trimmed; "Embedded File" when empty.
CKL_WideString EmbeddedName(const CKL_WideString& path) {
  int start = 0;
  for (int i = 0; i < path.GetLength(); ++i)
    if (path[i] == '/' || path[i] == '\\' || path[i] == ':') start = i + 1;
  int end = path.GetLength();
  while (start < end && (path[start] == ' ' || path[start] == '\t')) ++start;
  while (end > start && (path[end - 1] == ' ' || path[end - 1] == '\t')) --end;
  if (start >= end) return CKL_WideString(u"Embedded File");
  return CKL_WideString(static_cast<const char16_t*>(path) + start, end - start);
}

// The file-specification reference for an embedded copy of the file at
// path, or null when it cannot be read.
CPDF_Object* EmbedFile(CFDF_Document* fdf, const CKL_WideString& path) {
  IKL_FileRead* file = KL_CreateFileRead(CKL_WideStringView(path));
  if (!file) return nullptr;
  const KL_FILESIZE size = file->GetSize();
  std::vector<KL_BYTE> data(static_cast<size_t>(size > 0 ? size : 0));
  const bool read = size >= 0 && size < 0x7FFFFFFF &&
                    (data.empty() || file->ReadBlock(data.data(), 0, data.size()));
  file->Release();
  if (!read) return nullptr;
  KL_BYTE* encoded = nullptr;
  KL_UINT32 encoded_size = 0;
  if (!PDF_Deflate(data.data(), static_cast<KL_UINT32>(data.size()), &encoded, &encoded_size))
    return nullptr;
  CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
  if (!stream_dict) {
    KL_Free(encoded);
    return nullptr;
  }
  stream_dict->PutInteger("DL", static_cast<KL_INT32>(data.size()));
  stream_dict->PutName("Type", "EmbeddedFile");
  stream_dict->PutName("Filter", "FlateDecode");
  stream_dict->PutInteger("Length", static_cast<KL_INT32>(encoded_size));
  CPDF_Stream* stream = CPDF_Stream::Create(encoded, encoded_size, stream_dict);
  if (!stream) return nullptr;
  fdf->AddObject(stream);
  CPDF_Dictionary* ef = CPDF_Dictionary::Create();
  CPDF_Dictionary* spec = CPDF_Dictionary::Create();
  if (!ef || !spec) {
    if (ef) ef->Release();
    if (spec) spec->Release();
    return nullptr;
  }
  ef->Put("F", stream, fdf);
  spec->Put("EF", ef);
  spec->PutName("Type", "Filespec");
  const CKL_WideString name = EmbeddedName(path);
  spec->PutString("F", CKL_ByteString::FromUnicode(name));
  spec->PutString("UF", TextString(name));
  const KL_UINT32 objnum = fdf->AddObject(spec);
  return objnum ? CPDF_Reference::Create(fdf, objnum) : nullptr;
}

// The bytes decoded in the code page (0: the system's).
CKL_WideString FromCodePage(const CKL_ByteString& bytes, KL_INT32 code_page) {
  const int length = KL_MultiByteToWide(code_page, bytes, nullptr, 0);
  if (length <= 0) return CKL_WideString();
  CKL_WideString text;
  char16_t* buffer = text.GetBuffer(length);
  const int written = KL_MultiByteToWide(code_page, bytes, buffer, length);
  text.ReleaseBuffer(written > 0 ? written : 0);
  return text;
}

CKL_WideString DecodeFDFText(const CKL_ByteString& raw, const CKL_ByteString& encoding) {
  CKL_WideString value;
  KL_INT32 code_page = 0;
  if (encoding == "BigFive")
    code_page = 950;
  else if (encoding == "GBK")
    code_page = 936;
  else if (encoding == "Shift-JIS")
    code_page = 932;
  else if (encoding == "UHC")
    code_page = 949;
  if (code_page) {
    return FromCodePage(raw, code_page);
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(static_cast<const char*>(raw));
  if (raw.GetLength() >= 2 &&
      ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
    PDF_TextStringToWide(value, raw);
    return value;
  }
  // On a UTF-8 system bytes that are not UTF-8 are most likely
  // PDFDocEncoding, as other tools write FDF values.
  if (KL_GetSystemCodePage() == KL_CODEPAGE_UTF8 && !IsUtf8(raw)) {
    PDF_TextStringToWide(value, raw);
    return value;
  }
  return FromCodePage(raw, KL_CODEPAGE_SYSTEM);
}

}  // namespace interactiveform_fdf_detail

bool PDF_IsEmptyFieldValue(const CPDF_Object* value) {
  if (!value) return true;
  if (const CPDF_Array* array = value->AsArray()) return array->GetCount() == 0;
  if (value->IsStream()) return value->GetWideText().IsEmpty();
  return value->GetString().IsEmpty();
}

CPDF_Object* PDF_CopyForOtherDocument(const CPDF_Object* object) {
  if (!object) return nullptr;
  std::vector<const CPDF_Object*> path;
  if (object->GetObjNum() != 0) path.push_back(object);
  return interactiveform_fdf_detail::CopyObject(object, path, 0);
}

void PDF_DecodeFDFFieldValue(const CPDF_Dictionary* fdf_field, CKL_WideString& value,
                             const CKL_ByteString& encoding) {
  value = interactiveform_fdf_detail::DecodeFDFText(
      fdf_field ? fdf_field->GetString("V") : CKL_ByteString(), encoding);
}

std::unique_ptr<CFDF_Document> CPDF_InteractiveForm::ExportToFDF(const CKL_WideString& pdf_path,
                                                                 bool simple) const {
  std::vector<CPDF_Field*> fields;
  for (KL_INT32 i = 0;; ++i) {
    CPDF_Field* field = GetField(i);
    if (!field) break;
    fields.push_back(field);
  }
  return ExportToFDF(pdf_path, fields, true, simple);
}

void CPDF_InteractiveForm::ApproveFileSelectPath(const CPDF_Field* field,
                                                 const CKL_WideString& path) {
  if (field) approved_paths_[field] = path;
}

std::unique_ptr<CFDF_Document> CPDF_InteractiveForm::ExportToFDF(
    const CKL_WideString& pdf_path, const std::vector<CPDF_Field*>& fields, bool include,
    bool simple) const {
  using namespace interactiveform_fdf_detail;
  std::unique_ptr<CFDF_Document> fdf = CFDF_Document::CreateNew();
  CPDF_Dictionary* fdf_dict = fdf && fdf->GetRoot() ? fdf->GetRoot()->GetDict("FDF") : nullptr;
  if (!fdf_dict) return fdf;
  if (!pdf_path.IsEmpty()) {
    // A POSIX path stands as it is; a Windows-form one takes the PDF form.
    const bool windows_form =
        pdf_path.Find(u'\\') >= 0 || (pdf_path.GetLength() >= 2 && pdf_path[1] == u':');
    if (simple) {
      const CKL_WideString name = windows_form ? PDF_EncodeFileName(pdf_path) : pdf_path;
      fdf_dict->PutString("F", CKL_ByteString::FromUnicode(name));
      fdf_dict->PutString("UF", TextString(name));
    } else if (CPDF_Dictionary* spec = CPDF_Dictionary::Create()) {
      spec->PutName("Type", "Filespec");
      fdf_dict->Put("F", spec);
      CPDF_FileSpec(fdf_dict->GetDict("F")).SetFileName(pdf_path, false);
    }
  }
  CPDF_Array* list = CPDF_Array::Create();
  if (!list) return fdf;
  fdf_dict->Put("Fields", list);
  list = fdf_dict->GetArray("Fields");
  for (KL_INT32 i = 0;; ++i) {
    CPDF_Field* field = GetField(i);
    if (!field) break;
    const KL_INT32 type = field->GetType();
    if (type == CPDF_Field::kPushButton) continue;
    const KL_INT32 flags = field->GetFieldFlags();
    if (flags & CPDF_Field::kFlagNoExport) continue;
    const bool listed = std::find(fields.begin(), fields.end(), field) != fields.end();
    if (listed != include) continue;
    CPDF_Dictionary* dict = field->GetFieldDict();
    if ((flags & CPDF_Field::kFlagRequired) && PDF_IsEmptyFieldValue(dict->GetValue("V"))) continue;
    CPDF_Dictionary* entry = CPDF_Dictionary::Create();
    if (!entry) continue;
    entry->PutString("T", TextString(PDF_GetFullFieldName(dict)));
    if (type == CPDF_Field::kRadioButton || type == CPDF_Field::kCheckBox) {
      const CKL_ByteString value = TextString(field->GetCheckValue(false));
      if (PDF_GetFieldAttr(dict, "Opt"))
        entry->PutString("V", value);
      else
        entry->PutName("V", value);
    } else if (flags & kFlagFileSelect) {
      const CKL_WideString value = field->GetValue();
      // Only a file the user picked for this field leaves the machine.
      auto approved = approved_paths_.find(field);
      if (!value.IsEmpty() && approved != approved_paths_.end() && approved->second == value) {
        if (CPDF_Object* spec = EmbedFile(fdf.get(), value)) entry->Put("V", spec);
      }
    } else if (const CPDF_Object* value = PDF_GetFieldAttr(dict, "V")) {
      if (CPDF_Object* copy = PDF_CopyForOtherDocument(value)) entry->Put("V", copy);
    }
    list->Append(entry);
  }
  return fdf;
}

bool CPDF_InteractiveForm::ImportFromFDF(const CFDF_Document* fdf, bool notify) {
  const CPDF_Dictionary* fdf_dict =
      fdf && fdf->GetRoot() ? fdf->GetRoot()->GetDict("FDF") : nullptr;
  const CPDF_Array* fields = fdf_dict ? fdf_dict->GetArray("Fields") : nullptr;
  if (!fields) return false;
  fdf_encoding_ = fdf_dict->GetString("Encoding");
  IPDF_FormNotify* notifier = notify ? notify_ : nullptr;
  if (notifier && notifier->BeforeFormImportData(this) < 0) return false;
  CKL_MapPtrToPtr visited(10);
  for (KL_INT32 i = 0; i < fields->GetCount(); ++i) {
    if (const CPDF_Dictionary* field = fields->GetDict(i))
      ImportFieldOnce(field, CKL_WideString(), notify, 0, visited);
  }
  if (notifier) notifier->AfterFormImportData(this);
  return true;
}

void CPDF_InteractiveForm::ImportFieldFromFDF(const CPDF_Dictionary* fdf_field,
                                              const CKL_WideString& parent_name, bool notify,
                                              int depth) {
  CKL_MapPtrToPtr visited(10);
  ImportFieldOnce(fdf_field, parent_name, notify, depth, visited);
}

void CPDF_InteractiveForm::ImportFieldOnce(const CPDF_Dictionary* fdf_field,
                                           const CKL_WideString& parent_name, bool notify,
                                           int depth, CKL_MapPtrToPtr& visited) {
  if (!fdf_field) return;
  // Each FDF dictionary is imported once, however often Kids list it.
  void* key = const_cast<CPDF_Dictionary*>(fdf_field);
  void* seen = nullptr;
  if (visited.Lookup(key, seen)) return;
  visited.SetAt(key, key);
  CKL_WideString name = fdf_field->GetWideText("T");
  if (!parent_name.IsEmpty()) name = CKL_WideString(parent_name, CKL_WideString(u".") + name);
  if (fdf_field->HasKey("Kids")) {
    const CPDF_Array* kids = fdf_field->GetArray("Kids");
    if (!kids || kids->GetCount() == 0 || depth > kMaxDepth) return;
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
      if (const CPDF_Dictionary* kid = kids->GetDict(i))
        ImportFieldOnce(kid, name, notify, depth + 1, visited);
    }
    return;
  }
  if (!fdf_field->HasKey("V")) return;
  CPDF_Field* field = GetField(0, name);
  if (!field || !(field->GetFullName() == name)) return;
  CKL_WideString value;
  PDF_DecodeFDFFieldValue(fdf_field, value, fdf_encoding_);
  const KL_INT32 type = field->GetFieldType();
  IPDF_FormNotify* notifier = notify ? notify_ : nullptr;
  if (notifier) {
    KL_INT32 answer = 0;
    if (type == CPDF_Field::kTypeText || type == CPDF_Field::kTypeComboBox)
      answer = notifier->BeforeValueChange(field, value);
    else if (type == CPDF_Field::kTypeListBox)
      answer = notifier->BeforeSelectionChange(field, value);
    if (answer < 0) return;
  }
  std::vector<KL_BYTE> states;
  if (type == CPDF_Field::kTypeCheckBox || type == CPDF_Field::kTypeRadioButton)
    field->SaveCheckedFieldStatus(states);
  const CPDF_Object* raw_value = fdf_field->GetValue("V");
  const CPDF_Array* selections = raw_value ? raw_value->AsArray() : nullptr;
  if (type == CPDF_Field::kTypeListBox && selections) {
    // A multiple selection: every listed option is selected, in one step
    // however many there are. A list of one selection keeps the last.
    std::vector<CKL_WideString> values;
    try {
      for (KL_INT32 i = 0; i < selections->GetCount(); ++i) {
        values.push_back(
            interactiveform_fdf_detail::DecodeFDFText(selections->GetString(i), fdf_encoding_));
      }
    } catch (const std::bad_alloc&) {
      values.clear();
    }
    if (!(field->GetFlags() & CPDF_Field::kFlagListMultiSelect))
      std::reverse(values.begin(), values.end());
    if (!field->SetSelectedValues(values, false)) field->ClearSelection(false);
  } else {
    field->SetValue(value, false);
  }
  const KL_INT32 internal = field->GetType();
  if ((internal == CPDF_Field::kListBox || internal == CPDF_Field::kComboBox) &&
      fdf_field->HasKey("Opt")) {
    if (CPDF_Object* opt = PDF_CopyForOtherDocument(fdf_field->GetRawValue("Opt")))
      field->GetFieldDict()->Put("Opt", opt);
  }
  if (notifier) {
    if (type == CPDF_Field::kTypeCheckBox || type == CPDF_Field::kTypeRadioButton)
      notifier->AfterCheckedStatusChange(field, states);
    else if (type == CPDF_Field::kTypeText || type == CPDF_Field::kTypeComboBox)
      notifier->AfterValueChange(field);
    else if (type == CPDF_Field::kTypeListBox)
      notifier->AfterSelectionChange(field);
  }
  if (IsUpdateAPEnabled()) field->UpdateAppearance();
}
