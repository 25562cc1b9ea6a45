#include "media/core/media_imageform.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/devices/kl_winbitmap.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_dibsource.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/pdf_imageform.h"

namespace media_imageform {

// Files whose pictures are stored without loss whatever their depth.
constexpr const char16_t* kLosslessExtensions[] = {u"gif", u"png", u"wmf", u"tga", u"ico"};

CKL_WideString LowerExtension(const CKL_WideString& path) {
  int dot = -1;
  for (int i = path.GetLength() - 1; i >= 0; --i) {
    const char16_t c = path[i];
    if (c == u'/' || c == u'\\') break;
    if (c == u'.') {
      dot = i;
      break;
    }
  }
  if (dot < 0) return CKL_WideString();
  CKL_WideString extension = path.Mid(dot + 1);
  extension.MakeLower();
  return extension;
}

bool StoresLossless(const CKL_WideString& extension, const CKL_DIBSource& bitmap) {
  for (const char16_t* lossless : kLosslessExtensions)
    if (extension == lossless) return true;
  const int bpp = bitmap.GetBPP();
  return bpp < 8 || (bpp == 8 && (bitmap.GetFormat() >> 8) != KL_DIB_FLAG_MASK);
}

void StoreJpeg(CPDF_Image& image, const CKL_DIBSource& bitmap) {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CKL_JpegModule* jpeg = registry ? registry->JpegModule() : nullptr;
  if (!jpeg) return;
  KL_BYTE* data = nullptr;
  KL_UINT32 size = 0;
  if (!jpeg->Encode(&bitmap, &data, &size, 75, nullptr, 0, nullptr) || !data) return;
  image.SetJpegData(data, size);
  KL_Free(data);
}

// The picture a form shows: its first XObject, or the stream itself when it
// is no Form or names none. Null for an empty XObject dictionary.
CPDF_Stream* PictureOf(CPDF_Stream* stream) {
  CPDF_Dictionary* dict = stream->GetDict();
  if (!dict || dict->GetString("Subtype") != "Form") return stream;
  CPDF_Dictionary* resources = dict->GetDict("Resources");
  CPDF_Dictionary* xobjects = resources ? resources->GetDict("XObject") : nullptr;
  if (!xobjects) return stream;
  KL_POSITION position = xobjects->FirstPosition();
  if (!position) return nullptr;
  CKL_ByteString key;
  CPDF_Object* first = xobjects->NextEntry(position, key);
  CPDF_Object* resolved = first ? first->Resolve() : nullptr;
  return resolved ? resolved->AsStream() : nullptr;
}

}  // namespace media_imageform

using namespace media_imageform;

CPDF_Stream* Media_CreateImageForm(CPDF_Document* document, const CKL_WideString& path) {
  if (!document || path.IsEmpty()) return nullptr;
  std::unique_ptr<CKL_Bitmap> bitmap = KL_LoadBitmapFile(static_cast<const char16_t*>(path));
  if (!bitmap) return nullptr;
  const int32_t width = bitmap->GetWidth();
  const int32_t height = bitmap->GetHeight();

  CPDF_Image image(document);
  if (StoresLossless(LowerExtension(path), *bitmap))
    image.SetFromBitmap(bitmap.get(), 0);
  else
    StoreJpeg(image, *bitmap);
  bitmap.reset();
  CPDF_Stream* image_stream = image.GetStream();
  if (!image_stream) return nullptr;
  return PDF_CreateCenteredImageForm(document, image_stream, width, height);
}

void Media_DrawFormImage(CPDF_Document* document, CPDF_Stream* stream, HDC dc, int left, int top,
                         int right, int bottom, bool stretch) {
  if (!document || !stream || !dc) return;
  CPDF_Stream* picture = PictureOf(stream);
  if (!picture) return;
  CPDF_Image image(document);
  image.BindStream(picture, false);
  std::unique_ptr<CPDF_DIBSource> mask;
  KL_UINT32 matte = 0;
  std::unique_ptr<CPDF_DIBSource> source = image.CreateBitmapSource(&mask, &matte);
  if (!source) return;
  const int64_t box_width = static_cast<int64_t>(right) - left;
  const int64_t box_height = static_cast<int64_t>(bottom) - top;
  const int64_t image_width = source->GetWidth();
  const int64_t image_height = source->GetHeight();
  if (image_width <= 0 || image_height <= 0) return;
  int64_t width = box_width, height = box_height;
  if (!stretch) {
    height = box_height < image_height ? box_height : image_height;
    width = height * image_width / image_height;
    if (width > box_width) {
      width = box_width;
      height = box_width * image_height / image_width;
    }
  }
  const int x = static_cast<int>(left + (box_width - width) / 2);
  const int y = static_cast<int>(top + (box_height - height) / 2);
  CKL_WindowsDevice device(dc, false);
  if (!mask) {
    device.StretchDIBits(source.get(), x, y, static_cast<int>(width), static_cast<int>(height));
    return;
  }
  std::unique_ptr<CKL_Bitmap> blended = source->CloneConvert(KL_DIB_Argb);
  std::unique_ptr<CKL_Bitmap> coverage = mask->CloneConvert(KL_DIB_8bppMask);
  if (!blended || !coverage || !blended->MultiplyAlphaByMask(coverage.get())) return;
  device.StretchDIBits(blended.get(), x, y, static_cast<int>(width), static_cast<int>(height));
}
