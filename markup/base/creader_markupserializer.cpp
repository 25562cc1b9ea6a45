#include "markup/base/creader_markupserializer.h"

#include "base/ckl_xmlelement.h"

namespace markup_serializer {

bool IsOneOf(const CKL_ByteString& key, std::initializer_list<const char*> keys) {
  for (const char* each : keys)
    if (key == each) return true;
  return false;
}

}  // namespace markup_serializer

using markup_serializer::IsOneOf;

bool CReader_MarkupSerializer::KeepKeyOnExport(const CKL_ByteString& key, int32_t type) {
  if (subtype_ == "FreeText")
    return !IsOneOf(key, {"P", "M", "CreationDate", "NM", "Popup", "Reply"});
  return CReader_AnnotSerializer::KeepKeyOnExport(key, type);
}

bool CReader_PopupSerializer::ExportAnnotDict(CPDF_Dictionary* dict, CKL_XMLElement* element) {
  // The base export names the element after the annotation; the tag
  // tells the paste which part this is.
  const bool done = CReader_AnnotSerializer::ExportAnnotDict(dict, element);
  if (element) element->SetTag("Popup");
  return done;
}

bool CReader_PopupSerializer::ImportAnnotDict(CKL_XMLElement* element, CPDF_Dictionary* dict) {
  return CReader_AnnotSerializer::ImportAnnotDict(element, dict);
}

bool CReader_PopupSerializer::KeepKeyOnExport(const CKL_ByteString& key, int32_t /*type*/) {
  return !IsOneOf(key, {"P", "Parent"});
}

bool CReader_ReplySerializer::ExportAnnotDict(CPDF_Dictionary* dict, CKL_XMLElement* element) {
  // The base export names the element after the annotation; the tag
  // tells the paste which part this is.
  const bool done = CReader_AnnotSerializer::ExportAnnotDict(dict, element);
  if (element) element->SetTag("Reply");
  return done;
}

bool CReader_ReplySerializer::ImportAnnotDict(CKL_XMLElement* element, CPDF_Dictionary* dict) {
  return CReader_AnnotSerializer::ImportAnnotDict(element, dict);
}

bool CReader_ReplySerializer::KeepKeyOnExport(const CKL_ByteString& key, int32_t /*type*/) {
  return !IsOneOf(key, {"P", "Parent", "IRT"});
}

bool CReader_ReplySerializer::KeepKeyOnImport(const CKL_ByteString& key, int32_t /*type*/) {
  return !IsOneOf(key, {"P", "Parent", "NM"});
}
