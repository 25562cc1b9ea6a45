// CPDF_Metadata: the document's XMP packet (the catalog's "Metadata"
// stream) read by Info key: the text of the matching XMP property.
#ifndef PDF_INTERACTIVE_CPDF_METADATA_H_
#define PDF_INTERACTIVE_CPDF_METADATA_H_

#include <memory>

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CKL_XMLElement;

class CPDF_Metadata {
 public:
  // The Info keys answered, in table order, and their XMP properties.
  static constexpr int kKeyCount = 9;
  static const char* const kInfoKeys[kKeyCount];
  static const char* const kXmpProperties[kKeyCount];

  CPDF_Metadata();
  ~CPDF_Metadata();
  CPDF_Metadata(const CPDF_Metadata&) = delete;
  CPDF_Metadata& operator=(const CPDF_Metadata&) = delete;

  // Parses the document's metadata stream (all filters applied), without
  // white space; the RDF element is the root or the root's first child
  // named "RDF". Borrowed: the document.
  void LoadDoc(CPDF_Document* document);
  // The text of the property of an Info key, from the first "Description"
  // that gives one ("Title" and "Subject" through Alt/li, "Author" through
  // Seq/li), and its length in characters. -1, with text unchanged, without
  // a parsed packet or for a key outside the table; -1 with text empty when
  // nothing is found.
  KL_INT32 GetString(const CKL_ByteStringView& key, CKL_WideString& text) const;

 private:
  CPDF_Document* document_ = nullptr;
  std::unique_ptr<CKL_XMLElement> root_;
  CKL_XMLElement* rdf_ = nullptr;
};

#endif  // PDF_INTERACTIVE_CPDF_METADATA_H_
