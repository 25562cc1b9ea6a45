// The clipboard serializers of markup annotations: which keys travel with a
// copied annotation, its popup annotation and its replies.
#ifndef MARKUP_BASE_CREADER_MARKUPSERIALIZER_H_
#define MARKUP_BASE_CREADER_MARKUPSERIALIZER_H_

#include "annot/annots/creader_annotserializer.h"

// The annotation itself: a free text copy keeps its "AP" (its look is the
// user's layout), every other type gets a new appearance on paste.
class CReader_MarkupSerializer : public CReader_AnnotSerializer {
 public:
  CReader_MarkupSerializer(CPDF_Document* document, const CKL_ByteString& subtype)
      : CReader_AnnotSerializer(document), subtype_(subtype) {}
  ~CReader_MarkupSerializer() override = default;
  bool KeepKeyOnExport(const CKL_ByteString& key, int32_t type) override;

 private:
  CKL_ByteString subtype_;
};

// The popup annotation, as a "Popup" element without its page and parent.
class CReader_PopupSerializer : public CReader_AnnotSerializer {
 public:
  using CReader_AnnotSerializer::CReader_AnnotSerializer;
  ~CReader_PopupSerializer() override = default;
  bool ExportAnnotDict(CPDF_Dictionary* dict, CKL_XMLElement* element) override;
  bool ImportAnnotDict(CKL_XMLElement* element, CPDF_Dictionary* dict) override;
  bool KeepKeyOnExport(const CKL_ByteString& key, int32_t type) override;
};

// One reply, as a "Reply" element; the paste rebuilds its relations and
// keeps the reply's fresh "NM".
class CReader_ReplySerializer : public CReader_AnnotSerializer {
 public:
  using CReader_AnnotSerializer::CReader_AnnotSerializer;
  ~CReader_ReplySerializer() override = default;
  bool ExportAnnotDict(CPDF_Dictionary* dict, CKL_XMLElement* element) override;
  bool ImportAnnotDict(CKL_XMLElement* element, CPDF_Dictionary* dict) override;
  bool KeepKeyOnExport(const CKL_ByteString& key, int32_t type) override;
  bool KeepKeyOnImport(const CKL_ByteString& key, int32_t type) override;
};

#endif  // MARKUP_BASE_CREADER_MARKUPSERIALIZER_H_
