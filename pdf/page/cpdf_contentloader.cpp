#include "pdf/page/cpdf_contentloader.h"

#include "pdf/page/cpdf_formxobject.h"

CPDF_ContentLoader::~CPDF_ContentLoader() = default;

void CPDF_ContentLoader::Start(CPDF_PageObjectList* list, const CPDF_ContentParseFlags* /*flags*/) {
  list_ = list;
  // Until the content interpreter parses content, a parse ends at once.
  status_ = kDone;
}

void CPDF_ContentLoader::Start(CPDF_FormXObject* form, CPDF_AllStates* /*states*/,
                               const CKL_Matrix* /*parent_matrix*/, CPDF_Type3Char* /*type3_char*/,
                               const CPDF_ContentParseFlags* flags, KL_INT32 /*level*/) {
  Start(static_cast<CPDF_PageObjectList*>(form), flags);
}

void CPDF_ContentLoader::Continue(IKL_PauseCheck* /*pause*/) {}
