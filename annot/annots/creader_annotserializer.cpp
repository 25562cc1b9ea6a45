#include "annot/annots/creader_annotserializer.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include "annot/annots/reader_base64.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_widestring.h"
#include "base/ckl_xmlelement.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/shell/shell_api.h"

namespace serializer_detail {

constexpr char kHexKeyPrefix[] = "HEX_Quvaro.._";
constexpr int kHexKeyPrefixLength = sizeof(kHexKeyPrefix) - 1;
// Elements are not nested deeper than this below the annotation's own, so
// that the copy, with the root and the elements the handlers wrap it in,
// stays within what the XML reader accepts.
constexpr int32_t kMaxExportDepth = 200;
// One annotation's copy writes an indirect object at most this often; a
// font or form shared by a few appearance states still travels with each.
constexpr int32_t kMaxWritesPerObject = 16;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int32_t TypeOf(const CKL_XMLElement* element) {
  int value = 0;
  return element->GetAttrInteger("Type", value) ? value : 0;
}

// The first child element with the tag, or null.
CKL_XMLElement* FindChild(const CKL_XMLElement* element, const CKL_ByteString& tag) {
  if (!element) return nullptr;
  for (KL_INT32 i = 0; i < element->CountChildren(); ++i) {
    CKL_XMLElement* child = element->GetElement(i);
    if (child && child->GetTagName() == tag) return child;
  }
  return nullptr;
}

CKL_XMLElement* NewElement(const CKL_ByteString& tag, int32_t type) {
  auto* element = new CKL_XMLElement(tag);
  element->SetAttrValue("Type", static_cast<int>(type));
  return element;
}

double ParseNumber(const CKL_WideString& text) {
  const CKL_ByteString utf8 = text.UTF8Encode();
  return strtod(utf8, nullptr);
}

// A page, a node of the page tree or the catalog: the source document's
// own structure, which leads to every page with its contents and
// annotations. A copy has no use for it: the paste has no page of the
// source to point at.
bool IsDocumentStructure(CPDF_Object* object) {
  const CPDF_Dictionary* dict = object->AsDictionary();
  if (!dict) return false;
  const CKL_ByteString type = dict->GetString("Type");
  return type == "Page" || type == "Pages" || type == "Catalog";
}

// RAII level of element nesting; Deep() when it passes the limit.
class Nesting {
 public:
  explicit Nesting(int32_t& depth) : depth_(++depth) {}
  ~Nesting() { --depth_; }
  bool Deep() const { return depth_ > kMaxExportDepth; }

 private:
  int32_t& depth_;
};

// RAII membership of the export path.
class PathGuard {
 public:
  PathGuard(std::unordered_set<const CPDF_Object*>& path, const CPDF_Object* object)
      : path_(path), object_(object), entered_(path.insert(object).second) {}
  ~PathGuard() {
    if (entered_) path_.erase(object_);
  }
  bool Entered() const { return entered_; }

 private:
  std::unordered_set<const CPDF_Object*>& path_;
  const CPDF_Object* object_;
  bool entered_;
};

// Reads stream data a clipboard element names by path. Any program can put
// the format on the clipboard, so only a regular file directly inside the
// user's own stream folder is read, never through a symbolic link, and at
// most the file's size.
std::string ReadStreamFile(const CKL_WideString& path_text, long long size) {
  if (size <= 0) return {};
  const std::string folder = CReader_AnnotSerializer::GetStreamFolder();
  char resolved_folder[PATH_MAX];
  if (folder.empty() || !realpath(folder.c_str(), resolved_folder)) return {};
  const std::string path(static_cast<const char*>(path_text.UTF8Encode()));
  struct stat link_info;
  if (path.empty() || lstat(path.c_str(), &link_info) != 0 || !S_ISREG(link_info.st_mode))
    return {};
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) return {};
  const std::string file(resolved);
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos || file.substr(0, slash) != resolved_folder) return {};
  const int fd = open(resolved, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat info;
  std::string data;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const long long want = std::min<long long>(size, info.st_size);
    data.resize(static_cast<size_t>(want));
    size_t done = 0;
    while (done < data.size()) {
      const ssize_t got = read(fd, data.data() + done, data.size() - done);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    data.resize(done);
  }
  close(fd);
  return data;
}

// The object just made once fill accepted it; released, and null, when it
// could not be made or fill refused it.
template <typename T, typename Fill>
T* Filled(T* made, Fill fill) {
  if (made && !fill(made)) {
    made->Release();
    return nullptr;
  }
  return made;
}

}  // namespace serializer_detail

using namespace serializer_detail;

std::string CReader_AnnotSerializer::GetStreamFolder() {
  WCHAR buffer[4096];
  const DWORD length = GetTempPathW(4096, buffer);
  if (length == 0 || length >= 4096) return {};
  std::string folder(static_cast<const char*>(CKL_WideString(buffer, length).UTF8Encode()));
  if (!folder.empty() && folder.back() != '/') folder += '/';
  folder += "klovn";
  mkdir(folder.c_str(), 0700);
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
    return {};
  return folder;
}

CKL_ByteString CReader_AnnotSerializer::EncodeKeyName(const CKL_ByteString& key) {
  bool plain = !key.IsEmpty() && IsAsciiLetter(key[0]);
  for (int i = 1; plain && i < key.GetLength(); ++i) {
    const char c = key[i];
    plain = IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
  }
  if (plain) return key;
  static const char kDigits[] = "0123456789abcdef";
  std::string tag(kHexKeyPrefix);
  for (int i = 0; i < key.GetLength(); ++i) {
    const auto byte = static_cast<unsigned char>(key[i]);
    tag += kDigits[byte >> 4];
    tag += kDigits[byte & 0x0F];
  }
  return CKL_ByteString(tag.c_str(), static_cast<int>(tag.size()));
}

CKL_ByteString CReader_AnnotSerializer::DecodeKeyName(const CKL_ByteString& tag) {
  const int length = tag.GetLength();
  if (length <= kHexKeyPrefixLength || (length - kHexKeyPrefixLength) % 2 != 0) return tag;
  if (std::string_view(tag, length).substr(0, kHexKeyPrefixLength) != kHexKeyPrefix) return tag;
  std::string key;
  for (int i = kHexKeyPrefixLength; i < length; i += 2) {
    const int high = HexDigit(tag[i]);
    const int low = HexDigit(tag[i + 1]);
    if (high < 0 || low < 0) return tag;
    key += static_cast<char>(high * 16 + low);
  }
  return CKL_ByteString(key.data(), static_cast<int>(key.size()));
}

bool CReader_AnnotSerializer::KeepKeyOnExport(const CKL_ByteString& key, int32_t /*type*/) {
  // Page, dates, appearance, name and relations are the copy's own: the
  // paste makes them anew.
  for (const char* dropped : {"P", "M", "AP", "CreationDate", "NM", "Popup", "Reply"})
    if (key == dropped) return false;
  return true;
}

bool CReader_AnnotSerializer::KeepKeyOnImport(const CKL_ByteString& key, int32_t /*type*/) {
  // The export never writes "P": the pasted annotation keeps the page it
  // was made on.
  for (const char* dropped : {"P", "RT", "IRT", "Popup", "Reply"})
    if (key == dropped) return false;
  return true;
}

void CReader_AnnotSerializer::PutValueAttr(CPDF_Object* object, CKL_XMLElement* element) {
  switch (object->GetType()) {
    case CPDF_Object::kBoolean:
      element->SetAttrValue("Value", static_cast<int>(object->GetInteger() ? 1 : 0));
      break;
    case CPDF_Object::kNumber: {
      char text[64];
      snprintf(text, sizeof(text), "%.6f", static_cast<double>(object->GetNumber()));
      element->SetAttrValue("Value", CKL_WideString::FromUTF8(text));
      break;
    }
    case CPDF_Object::kString: {
      CKL_WideString text;
      PDF_TextStringToWide(text, object->GetString());
      element->SetAttrValue("Value", text);
      break;
    }
    case CPDF_Object::kName:
      element->SetAttrValue("Value", object->GetString().UTF8Decode());
      break;
    default:
      break;
  }
}

bool CReader_AnnotSerializer::ExportAnnotDict(CPDF_Dictionary* dict, CKL_XMLElement* element) {
  if (!dict || !element) return false;
  written_.clear();
  stream_files_.clear();
  PathGuard guard(exporting_, dict);
  element->SetTag("Annot");
  if (dict->GetObjNum()) element->SetAttrValue("ObjNum", static_cast<KL_INT64>(dict->GetObjNum()));
  const CKL_ByteString rt = dict->GetString("RT");
  if (!rt.IsEmpty()) element->SetAttrValue("RT", rt.UTF8Decode());
  if (CPDF_Object* irt = dict->GetRawValue("IRT")) {
    if (CPDF_Reference* reference = irt->AsReference())
      element->SetAttrValue("IRT", static_cast<KL_INT64>(reference->GetRefObjNum()));
  }
  return ExportDict("Annot", dict, element);
}

bool CReader_AnnotSerializer::ImportAnnotDict(CKL_XMLElement* element, CPDF_Dictionary* dict) {
  return ImportDict("Annot", element, dict);
}

bool CReader_AnnotSerializer::ExportObject(const CKL_ByteString& name, CPDF_Object* object,
                                           int32_t type, bool streams, CKL_XMLElement* element) {
  switch (type) {
    case kClipTypeBoolean:
    case kClipTypeNumber:
    case kClipTypeString:
    case kClipTypeName:
      PutValueAttr(object, element);
      return true;
    case kClipTypeArray:
      return ExportArray(name, object->AsArray(), element);
    case kClipTypeDictionary:
      return ExportDict(name, object->AsDictionary(), element);
    case kClipTypeStream:
      return streams && ExportStream(name, object->AsStream(), element);
    case kClipTypeReference:
      return ExportValue(name, object->Resolve(), element);
    default:
      return false;
  }
}

bool CReader_AnnotSerializer::ExportDict(const CKL_ByteString& /*name*/, CPDF_Dictionary* dict,
                                         CKL_XMLElement* parent) {
  if (!dict || !parent) return false;
  const Nesting nesting(depth_);
  if (nesting.Deep()) return false;
  KL_POSITION position = dict->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = dict->NextEntry(position, key);
    if (!value || key.IsEmpty()) continue;
    const int32_t type = value->GetType();
    if (!KeepKeyOnExport(key, type)) continue;
    const CKL_ByteString tag = EncodeKeyName(key);
    std::unique_ptr<CKL_XMLElement> child(NewElement(tag, type));
    // A stream stands in a dictionary only through a reference.
    if (ExportObject(tag, value, type, false, child.get()))
      parent->AddChildElement(child.release());
  }
  return true;
}

bool CReader_AnnotSerializer::ExportArray(const CKL_ByteString& name, CPDF_Array* array,
                                          CKL_XMLElement* parent) {
  if (!array || !parent) return false;
  const Nesting nesting(depth_);
  if (nesting.Deep()) return false;
  for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
    CPDF_Object* value = array->GetRawValue(i);
    if (!value) continue;
    const int32_t type = value->GetType();
    std::unique_ptr<CKL_XMLElement> item(NewElement("Item", type));
    if (ExportObject(name, value, type, true, item.get())) parent->AddChildElement(item.release());
  }
  return true;
}

bool CReader_AnnotSerializer::ExportStream(const CKL_ByteString& name, CPDF_Stream* stream,
                                           CKL_XMLElement* element) {
  if (!stream || !element) return false;
  const Nesting nesting(depth_);
  if (nesting.Deep()) return false;
  std::unique_ptr<CKL_XMLElement> dict_element(NewElement(name, kClipTypeDictionary));
  const bool dict_ok = ExportDict(name, stream->GetDict(), dict_element.get());
  std::unique_ptr<CKL_XMLElement> data_element(new CKL_XMLElement("Stream"));
  const bool data_ok = ExportStreamData(name, stream, data_element.get());
  if (dict_ok) element->AddChildElement(dict_element.release());
  if (data_ok) element->AddChildElement(data_element.release());
  return dict_ok || data_ok;
}

bool CReader_AnnotSerializer::ExportValue(const CKL_ByteString& name, CPDF_Object* object,
                                          CKL_XMLElement* parent) {
  if (!object || !parent) return false;
  const int32_t type = object->GetType();
  if (type != kClipTypeName && type != kClipTypeArray && type != kClipTypeDictionary &&
      type != kClipTypeStream && type != kClipTypeReference)
    return true;
  if (IsDocumentStructure(object)) return false;
  // A reference back to an object being exported (a field whose "Kids"
  // lead back to the widget) would never end.
  PathGuard guard(exporting_, object);
  if (!guard.Entered()) return false;
  const Nesting nesting(depth_);
  if (nesting.Deep()) return false;
  int32_t& writes = written_[object];
  if (writes >= kMaxWritesPerObject) return false;
  ++writes;
  std::unique_ptr<CKL_XMLElement> target(NewElement(name, type));
  const bool ok = ExportObject(name, object, type, true, target.get());
  if (ok) parent->AddChildElement(target.release());
  return ok;
}

bool CReader_AnnotSerializer::ExportStreamData(const CKL_ByteString& name, CPDF_Stream* stream,
                                               CKL_XMLElement* element) {
  if (!stream || !element) return false;
  if (const auto kept = stream_files_.find(stream); kept != stream_files_.end()) {
    element->SetTag("Stream");
    element->SetAttrValue("Type", static_cast<int>(kClipTypeFile));
    element->SetAttrValue("Size", kept->second.second);
    element->SetAttrValue("Value", kept->second.first);
    return true;
  }
  CPDF_StreamAccessor accessor;
  if (!accessor.Load(stream, true)) return false;
  if (accessor.GetSize() > kClipInlineStreamLimit) {
    if (!ExportStreamToFile(name, stream, element)) return false;
    KL_INT64 size = 0;
    if (TypeOf(element) == kClipTypeFile && element->GetAttrInteger64("Size", size))
      stream_files_[stream] = {element->GetAttrString("Value"), size};
    return true;
  }
  const std::string text = Base64Encode(
      std::string_view(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize()));
  element->SetTag("Stream");
  element->SetAttrValue("Type", static_cast<int>(kClipTypeStream));
  element->SetAttrValue("Size", static_cast<KL_INT64>(text.size()));
  element->SetAttrValue("Value", CKL_WideString::FromUTF8(text.c_str(), text.size()));
  return true;
}

bool CReader_AnnotSerializer::ExportStreamToFile(const CKL_ByteString& /*name*/,
                                                 CPDF_Stream* stream, CKL_XMLElement* element) {
  if (!stream || !element) return false;
  CPDF_StreamAccessor accessor;
  if (!accessor.Load(stream, true)) return false;
  const std::string folder = GetStreamFolder();
  if (folder.empty()) return false;
  CKL_WideString wide_folder = CKL_WideString::FromUTF8(folder.c_str()) + u"/";
  WCHAR file_name[4096];
  if (!GetTempFileNameW(wide_folder, u"klovn", 0, file_name)) return false;
  const CKL_WideString wide_path(file_name);
  const CKL_ByteString path = wide_path.UTF8Encode();
  // The name was made for us just now (exclusively, private); write into
  // it without following a link someone could have put in its place.
  const int fd = open(path, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const KL_BYTE* data = accessor.GetData();
  size_t done = 0;
  const size_t size = accessor.GetSize();
  while (done < size) {
    const ssize_t wrote = write(fd, data + done, size - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  close(fd);
  if (done != size) {
    unlink(path);
    return false;
  }
  element->SetTag("Stream");
  element->SetAttrValue("Type", static_cast<int>(kClipTypeFile));
  element->SetAttrValue("Size", static_cast<KL_INT64>(size));
  element->SetAttrValue("Value", wide_path);
  return true;
}

CPDF_Object* CReader_AnnotSerializer::ImportSimple(int32_t type, CKL_XMLElement* element) {
  const CKL_WideString value = element->GetAttrString("Value");
  switch (type) {
    case kClipTypeBoolean: {
      int flag = 0;
      element->GetAttrInteger("Value", flag);
      return CPDF_Boolean::Create(flag != 0);
    }
    case kClipTypeNumber:
      return CPDF_Number::CreateFloat(static_cast<KL_FLOAT>(ParseNumber(value)));
    case kClipTypeString: {
      CKL_ByteString bytes;
      PDF_WideToTextString(bytes, value, value.GetLength());
      return CPDF_String::Create(bytes);
    }
    case kClipTypeName:
      return CPDF_Name::Create(value.UTF8Encode());
    default:
      return nullptr;
  }
}

CPDF_Object* CReader_AnnotSerializer::ImportTarget(const CKL_ByteString& name,
                                                   CKL_XMLElement* target) {
  if (!target || !document_) return nullptr;
  CPDF_Object* object = nullptr;
  switch (TypeOf(target)) {
    case kClipTypeName:
      object = ImportSimple(kClipTypeName, target);
      break;
    case kClipTypeArray:
      object = Filled(CPDF_Array::Create(),
                      [&](CPDF_Array* array) { return ImportArray(name, target, array); });
      break;
    case kClipTypeDictionary:
      object = Filled(CPDF_Dictionary::Create(),
                      [&](CPDF_Dictionary* dict) { return ImportDict(name, target, dict); });
      break;
    case kClipTypeStream:
      object = Filled(CPDF_Stream::Create(nullptr, 0, nullptr),
                      [&](CPDF_Stream* stream) { return ImportStream(name, target, stream); });
      break;
    default:
      return nullptr;
  }
  if (!object) return nullptr;
  if (!document_->GetObjectTable()->AddObject(object)) {
    object->Release();
    return nullptr;
  }
  return object;
}

CPDF_Object* CReader_AnnotSerializer::ImportIndirect(const CKL_ByteString& name,
                                                     CKL_XMLElement* element) {
  return ImportTarget(name, FindChild(element, name));
}

bool CReader_AnnotSerializer::ImportDict(const CKL_ByteString& /*name*/, CKL_XMLElement* element,
                                         CPDF_Dictionary* dict) {
  if (!element || !dict) return false;
  for (KL_INT32 i = 0; i < element->CountChildren(); ++i) {
    CKL_XMLElement* child = element->GetElement(i);
    if (!child) continue;
    const CKL_ByteString tag = child->GetTagName();
    const int32_t type = TypeOf(child);
    if (!KeepKeyOnImport(tag, type)) continue;
    const CKL_ByteString key = DecodeKeyName(tag);
    switch (type) {
      case kClipTypeBoolean:
      case kClipTypeNumber:
      case kClipTypeString:
      case kClipTypeName:
        if (CPDF_Object* value = ImportSimple(type, child)) dict->Put(key, value);
        break;
      case kClipTypeArray: {
        // Only a container the dictionary holds itself is filled: one it
        // refers to belongs to the document (a page, an object other
        // annotations share) and is replaced instead.
        CPDF_Object* held = dict->GetRawValue(key);
        CPDF_Array* array = held ? held->AsArray() : nullptr;
        const bool fresh = !array;
        if (fresh) array = CPDF_Array::Create();
        if (!array) break;
        if (ImportArray(tag, child, array)) {
          if (fresh) dict->Put(key, array);
        } else if (fresh) {
          array->Release();
        }
        break;
      }
      case kClipTypeDictionary: {
        CPDF_Object* held = dict->GetRawValue(key);
        CPDF_Dictionary* inner = held ? held->AsDictionary() : nullptr;
        const bool fresh = !inner;
        if (fresh) inner = CPDF_Dictionary::Create();
        if (!inner) break;
        if (ImportDict(tag, child, inner)) {
          if (fresh) dict->Put(key, inner);
        } else if (fresh) {
          inner->Release();
        }
        break;
      }
      case kClipTypeReference:
        if (CPDF_Object* target = ImportTarget(tag, FindChild(child, tag)))
          dict->PutReference(key, document_->GetObjectTable(), target->GetObjNum());
        break;
      default:
        break;
    }
  }
  return true;
}

bool CReader_AnnotSerializer::ImportArray(const CKL_ByteString& name, CKL_XMLElement* element,
                                          CPDF_Array* array) {
  if (!element || !array) return false;
  while (array->GetCount() > 0) array->RemoveAt(array->GetCount() - 1);
  for (KL_INT32 i = 0; i < element->CountChildren(); ++i) {
    CKL_XMLElement* child = element->GetElement(i);
    if (!child) continue;
    const int32_t type = TypeOf(child);
    switch (type) {
      case kClipTypeBoolean:
      case kClipTypeNumber:
      case kClipTypeString:
      case kClipTypeName:
        if (CPDF_Object* value = ImportSimple(type, child)) array->Append(value);
        break;
      case kClipTypeArray:
        if (CPDF_Array* inner = Filled(CPDF_Array::Create(), [&](CPDF_Array* made) {
              return ImportArray(name, child, made);
            }))
          array->Append(inner);
        break;
      case kClipTypeDictionary:
        if (CPDF_Dictionary* inner = Filled(CPDF_Dictionary::Create(), [&](CPDF_Dictionary* made) {
              return ImportDict(name, child, made);
            }))
          array->Append(inner);
        break;
      case kClipTypeStream:
        if (CPDF_Object* stream = ImportTarget(name, child))
          array->AppendReference(document_->GetObjectTable(), stream->GetObjNum());
        break;
      case kClipTypeReference:
        if (CPDF_Object* target = ImportIndirect(name, child))
          array->AppendReference(document_->GetObjectTable(), target->GetObjNum());
        break;
      default:
        break;
    }
  }
  return true;
}

bool CReader_AnnotSerializer::ImportStream(const CKL_ByteString& name, CKL_XMLElement* element,
                                           CPDF_Stream* stream) {
  if (!element || !stream || !document_) return false;
  CPDF_Dictionary* dict = nullptr;
  std::string data;
  for (KL_INT32 i = 0; i < element->CountChildren(); ++i) {
    CKL_XMLElement* child = element->GetElement(i);
    if (!child) continue;
    switch (TypeOf(child)) {
      case kClipTypeDictionary:
        if (CPDF_Dictionary* made = Filled(CPDF_Dictionary::Create(), [&](CPDF_Dictionary* inner) {
              return ImportDict(name, child, inner);
            })) {
          if (dict) dict->Release();
          dict = made;
        }
        break;
      case kClipTypeStream: {
        std::string text(static_cast<const char*>(child->GetAttrString("Value").UTF8Encode()));
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == ' '; });
        data = Base64Decode(text);
        break;
      }
      case kClipTypeFile: {
        KL_INT64 size = 0;
        child->GetAttrInteger64("Size", size);
        data = ReadStreamFile(child->GetAttrString("Value"), size);
        break;
      }
      default:
        break;
    }
  }
  if (!dict) return false;
  // The data stay encoded: "Filter" and "DecodeParms" keep describing them.
  if (!stream->ResetWithData(reinterpret_cast<const KL_BYTE*>(data.data()),
                             static_cast<KL_UINT32>(data.size()), dict))
    return false;
  return document_->GetObjectTable()->AddObject(stream) != 0;
}

int32_t CReader_AnnotSerializer::ExportAnnot(CReader_Annot* annot,
                                             CReader_AnnotSerializer* serializer,
                                             CKL_XMLElement* element) {
  if (!annot || !serializer || !element || !annot->GetCoreAnnot()) return 0;
  return serializer->ExportAnnotDict(annot->GetCoreAnnot()->GetAnnotDict(), element) ? 1 : 0;
}

int32_t CReader_AnnotSerializer::ImportAnnot(CKL_XMLElement* element,
                                             CReader_AnnotSerializer* serializer,
                                             CReader_Annot* annot) {
  if (!annot || !serializer || !element || !annot->GetCoreAnnot()) return 0;
  CPDF_Dictionary* dict = annot->GetCoreAnnot()->GetAnnotDict();
  if (!dict) return 0;
  return serializer->ImportAnnotDict(element, dict) ? 1 : 0;
}

CKL_ByteString CReader_AnnotSerializer::GetSubtype(CKL_XMLElement* element) {
  CKL_XMLElement* child = FindChild(element, "Subtype");
  return child ? child->GetAttrString("Value").UTF8Encode() : CKL_ByteString();
}

CKL_ByteString CReader_AnnotSerializer::GetTypeName(CKL_XMLElement* element) {
  CKL_XMLElement* child = FindChild(element, GetSubtype(element) == "Widget" ? "FT" : "IT");
  if (!child) return {};
  CKL_ByteString name = child->GetAttrString("Value").UTF8Encode();
  return name == "Sig" ? CKL_ByteString("Signature") : name;
}

CReader_Annot* CReader_AnnotSerializer::AddPastedAnnot(CKL_XMLElement* element,
                                                       CReader_Page* page) {
  if (!element || !page) return nullptr;
  const CKL_ByteString subtype = GetSubtype(element);
  const CKL_ByteString intent = GetTypeName(element);
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  dict->PutName("Type", "Annot");
  if (!subtype.IsEmpty()) dict->PutName("Subtype", subtype);
  if (!intent.IsEmpty()) dict->PutName("IT", intent);
  CReader_Annot* annot = page->AddAnnotFromDict(dict, -1);
  if (!annot && !dict->GetObjNum()) dict->Release();
  return annot;
}

CKL_FloatRect CReader_AnnotSerializer::GetRect(CKL_XMLElement* element) {
  float values[4] = {0, 0, 0, 0};
  CKL_XMLElement* rect = FindChild(element, "Rect");
  int found = 0;
  for (KL_INT32 i = 0; rect && i < rect->CountChildren() && found < 4; ++i) {
    CKL_XMLElement* item = rect->GetElement(i);
    if (!item) continue;
    values[found++] = static_cast<float>(ParseNumber(item->GetAttrString("Value")));
  }
  return CKL_FloatRect(values[0], values[2], values[1], values[3]);
}
