#include "app/objects/document/creader_xfahostexport.h"

#include "pdf/graphics/ckl_bitmap.h"

int32_t CReader_XFAHostExport::Submit(CReader_Document* /*document*/, CXFA_SubmitData* /*submit*/) {
  return 0;
}

std::unique_ptr<CKL_Bitmap> CReader_XFAHostExport::GetImage(CReader_Document* /*document*/,
                                                            const CKL_WideString& /*name*/) {
  return nullptr;
}
