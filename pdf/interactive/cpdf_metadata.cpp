#include "pdf/interactive/cpdf_metadata.h"

#include "base/ckl_bytestring.h"
#include "base/ckl_xmlelement.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"

const char* const CPDF_Metadata::kInfoKeys[kKeyCount] = {
    "Title",   "Subject",      "Author",  "Keywords",    "Producer",
    "Creator", "CreationDate", "ModDate", "MetadataDate"};
const char* const CPDF_Metadata::kXmpProperties[kKeyCount] = {
    "title",       "description", "creator",    "Keywords",    "Producer",
    "CreatorTool", "CreateDate",  "ModifyDate", "MetadataDate"};

namespace metadata_detail {

// The first content child of an element; false when it has none.
bool FirstContent(const CKL_XMLElement* element, CKL_WideString& text) {
  if (!element) return false;
  for (KL_INT32 i = 0; i < element->CountChildren(); ++i) {
    if (element->GetChildType(i) == CKL_XMLElement::Content) {
      text = element->GetContent(i);
      return true;
    }
  }
  return false;
}

}  // namespace metadata_detail

CPDF_Metadata::CPDF_Metadata() = default;
CPDF_Metadata::~CPDF_Metadata() = default;

void CPDF_Metadata::LoadDoc(CPDF_Document* document) {
  document_ = document;
  root_.reset();
  rdf_ = nullptr;
  const CPDF_Dictionary* catalog = document ? document->GetRoot() : nullptr;
  const CPDF_Stream* stream = catalog ? catalog->GetStream("Metadata") : nullptr;
  if (!stream) return;
  CPDF_StreamAccessor accessor;
  if (!accessor.Load(stream)) return;
  root_.reset(CKL_XMLElement::Parse(accessor.GetData(), accessor.GetSize(), false));
  if (!root_) return;
  if (root_->GetTagName() == CKL_ByteStringView("RDF"))
    rdf_ = root_.get();
  else
    rdf_ = root_->GetElement("", "RDF", 0);
}

KL_INT32 CPDF_Metadata::GetString(const CKL_ByteStringView& key, CKL_WideString& text) const {
  if (!root_) return -1;
  int entry = -1;
  for (int i = 0; i < kKeyCount; ++i) {
    if (key == CKL_ByteStringView(kInfoKeys[i])) entry = i;
  }
  if (entry < 0) return -1;
  text.Empty();
  if (!rdf_) return -1;
  const char* container = entry == 0 || entry == 1 ? "Alt" : entry == 2 ? "Seq" : nullptr;
  for (KL_INT32 i = 0; i < rdf_->CountChildren(); ++i) {
    const CKL_XMLElement* description = rdf_->GetElement("", "Description", i);
    if (!description) continue;
    const CKL_XMLElement* property = description->GetElement("", kXmpProperties[entry], 0);
    if (property && container) {
      const CKL_XMLElement* list = property->GetElement("", container, 0);
      property = list ? list->GetElement("", "li", 0) : nullptr;
    }
    CKL_WideString found;
    if (metadata_detail::FirstContent(property, found)) {
      text = found;
      return text.GetLength();
    }
    // A property may also be written as an attribute of its Description
    // (pdf:Producer="...", and dc:title="..." by writers that flatten the
    // language alternative), the shorter form of the same thing.
    if (!description->GetElement("", kXmpProperties[entry], 0) &&
        description->GetAttrValue("", kXmpProperties[entry], found) && !found.IsEmpty()) {
      text = found;
      return text.GetLength();
    }
  }
  return -1;
}
