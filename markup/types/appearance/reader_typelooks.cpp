#include "markup/types/appearance/reader_typelooks.h"

#include <memory>

#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/note/creader_textannot.h"
#include "markup/types/textmarkup/creader_textmarkupannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/ipdf_annotappearancemaker.h"

namespace reader_typelooks {

constexpr const char* kTextMarkups[] = {"Highlight", "Underline", "Squiggly", "StrikeOut", "Caret"};
constexpr const char* kOthers[] = {"Text", "FreeText"};

class TypeLooks final : public IPDF_AnnotAppearanceMaker {
 public:
  bool MakeAppearance(CPDF_Document* scratch, CPDF_Dictionary* annot) override {
    CPDF_Annotation core(annot);
    const CKL_ByteString subtype = core.GetSubtype();
    std::unique_ptr<CReader_MarkupAnnot> object;
    if (subtype == "Text")
      object = std::make_unique<CReader_TextAnnot>(&core, nullptr);
    else if (subtype == "FreeText")
      object = std::make_unique<CReader_FreeTextAnnot>(&core, nullptr);
    else
      object = std::make_unique<CReader_TextMarkupAnnot>(&core, nullptr);
    object->SetDetachedDocument(scratch);
    object->ResetAppearance();
    return CPDF_Annotation::GetAnnotAP(annot, CPDF_Annotation::kNormal) != nullptr;
  }
};

TypeLooks& Looks() {
  static TypeLooks looks;
  return looks;
}

void SetAll(IPDF_AnnotAppearanceMaker* maker) {
  for (const char* subtype : kTextMarkups) PDF_SetAnnotAppearanceMaker(subtype, maker);
  for (const char* subtype : kOthers) PDF_SetAnnotAppearanceMaker(subtype, maker);
}

}  // namespace reader_typelooks

void Reader_InstallTypeLooks() { reader_typelooks::SetAll(&reader_typelooks::Looks()); }

void Reader_RemoveTypeLooks() { reader_typelooks::SetAll(nullptr); }
