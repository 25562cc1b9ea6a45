// A push button's icon made from a bitmap file: an image XObject inside a
// form XObject centred on the origin, ready to be an "MK" icon.
#include <cstdio>
#include <memory>

#include "app/objects/document/creader_document.h"
#include "forms/creader_interform.h"
#include "pdf/devices/kl_winbitmap.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/pdf_imageform.h"

CPDF_Stream* CReader_InterForm::ImportButtonIcon(const CKL_WideString& path) {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (!core) return nullptr;
  std::unique_ptr<CKL_Bitmap> bitmap = KL_LoadBitmapFile(static_cast<const char16_t*>(path));
  if (!bitmap) return nullptr;
  const int32_t width = bitmap->GetWidth();
  const int32_t height = bitmap->GetHeight();

  CPDF_Image image(core);
  image.SetFromBitmap(bitmap.get(), 0);
  CPDF_Stream* image_stream = image.GetStream();
  if (!image_stream) return nullptr;
  return PDF_CreateCenteredImageForm(core, image_stream, width, height);
}
