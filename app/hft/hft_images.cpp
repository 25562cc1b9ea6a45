// Categories 113 to 117: images, and the archives that carry PDF objects and
// page objects with their states as bytes. Image handles are the core's
// images; writers are the core's archive savers, readers the core's loaders
// with what a plug-in was handed kept beside them. The page archives' state
// entries are rows of hft_entries.txt calling the steps of
// internal/hft_images.h.
#include <climits>
#include <memory>
#include <new>
#include <vector>

#include "app/hft/hft_table_images.h"
#include "app/hft/internal/hft_images.h"
#include "app/hft/internal/hft_pdf.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/page/cpdf_clippath.h"
#include "pdf/page/cpdf_colorstate.h"
#include "pdf/page/cpdf_dibsource.h"
#include "pdf/page/cpdf_generalstate.h"
#include "pdf/page/cpdf_graphstate.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pageobject.h"
#include "pdf/page/cpdf_pageobjectarchive.h"
#include "pdf/page/cpdf_textstate.h"

using hft_objects::Host;
using hft_objects::ToHandle;

namespace hft_images {

CPDF_Image* ImageOf(HFT_PDFImage image) { return Host<CPDF_Image>(image); }
KL_BOOL Bool(bool value) { return value ? 1 : 0; }

// An object reader hands out the direct objects it reads; they are the
// reader's until it is destroyed, as are the indirect ones its table keeps.
struct ObjectReader {
  ObjectReader(const KL_BYTE* data, KL_INT32 size) : loader(data, size) {}
  ~ObjectReader() {
    for (CPDF_Object* object : direct) object->Release();
  }
  CPDF_ObjectArchiveLoader loader;
  std::vector<CPDF_Object*> direct;
};
ObjectReader* ReaderOf(HFT_ObjectArchiveReader reader) { return Host<ObjectReader>(reader); }
CPDF_ObjectArchiveSaver* WriterOf(HFT_ObjectArchiveWriter writer) {
  return Host<CPDF_ObjectArchiveSaver>(writer);
}

}  // namespace hft_images

namespace him = hft_images;

// Category 113.
HFT_PDFImage HFT_Image_New(HFT_PDFDocument document) {
  return ToHandle<HFT_PDFImage>(new (std::nothrow) CPDF_Image(hft_pdf::Doc(document)));
}
void HFT_Image_Destroy(HFT_PDFImage image) { delete him::ImageOf(image); }
KL_BOOL HFT_Image_LoadStream(HFT_PDFImage image, HFT_PDFStream stream) {
  if (!stream) return 0;
  return him::Bool(him::ImageOf(image)->BindStream(hft_pdf::Strm(stream), false));
}
HFT_PDFImage HFT_Image_Clone(HFT_PDFImage image) {
  return ToHandle<HFT_PDFImage>(him::ImageOf(image)->Clone());
}
HFT_PDFStream HFT_Image_GetStream(HFT_PDFImage image) {
  return hft_pdf::StrmOut(him::ImageOf(image)->GetStream());
}
HFT_PDFDictionary HFT_Image_GetDict(HFT_PDFImage image) {
  const CPDF_Stream* stream = him::ImageOf(image)->GetStream();
  return hft_pdf::DictOut(stream ? stream->GetDict() : nullptr);
}
HFT_PDFDictionary HFT_Image_GetOC(HFT_PDFImage image) {
  return hft_pdf::DictOut(him::ImageOf(image)->GetOC());
}
HFT_PDFDocument HFT_Image_GetDocument(HFT_PDFImage image) {
  return reinterpret_cast<HFT_PDFDocument>(him::ImageOf(image)->GetDocument());
}
int32_t HFT_Image_GetHeight(HFT_PDFImage image) { return him::ImageOf(image)->GetHeight(); }
int32_t HFT_Image_GetWidth(HFT_PDFImage image) { return him::ImageOf(image)->GetWidth(); }
KL_BOOL HFT_Image_IsMask(HFT_PDFImage image) { return him::Bool(him::ImageOf(image)->IsMask()); }
KL_BOOL HFT_Image_IsInterpolate(HFT_PDFImage image) {
  return him::Bool(him::ImageOf(image)->IsInterpolate());
}
HFT_Bitmap HFT_Image_LoadBitmapSource(HFT_PDFImage image, HFT_Bitmap* mask, uint32_t* matte) {
  std::unique_ptr<CPDF_DIBSource> mask_source;
  KL_UINT32 matte_color = 0xFFFFFFFF;
  std::unique_ptr<CPDF_DIBSource> source =
      him::ImageOf(image)->CreateBitmapSource(&mask_source, &matte_color);
  if (matte) *matte = matte_color;
  if (mask) *mask = nullptr;
  if (!source) return nullptr;
  if (mask) *mask = ToHandle<HFT_Bitmap>(static_cast<CKL_DIBSource*>(mask_source.release()));
  return ToHandle<HFT_Bitmap>(static_cast<CKL_DIBSource*>(source.release()));
}
KL_BOOL HFT_Image_SetFromBitmap(HFT_PDFImage image, HFT_Bitmap bitmap, int32_t flags) {
  if (!bitmap) return 0;
  CPDF_Image* target = him::ImageOf(image);
  target->SetFromBitmap(Host<CKL_DIBSource>(bitmap), flags);
  return him::Bool(target->GetStream() != nullptr);
}
void HFT_Image_SetJpegData(HFT_PDFImage image, const void* data, int32_t size) {
  if (!data || size <= 0) return;
  him::ImageOf(image)->SetJpegData(static_cast<const KL_BYTE*>(data), static_cast<KL_UINT32>(size));
}
void HFT_Image_ResetCachedBitmap(HFT_PDFImage image, HFT_PDFPage page, HFT_Bitmap bitmap) {
  if (!page) return;
  him::ImageOf(image)->SetCachedBitmap(Host<CPDF_Page>(page), Host<CKL_DIBSource>(bitmap));
}

// Category 114.
HFT_ObjectArchiveWriter HFT_ObjectArchiveWriter_New(void) {
  return ToHandle<HFT_ObjectArchiveWriter>(new (std::nothrow) CPDF_ObjectArchiveSaver());
}
void HFT_ObjectArchiveWriter_Destroy(HFT_ObjectArchiveWriter writer) {
  delete him::WriterOf(writer);
}
HFT_ObjectArchiveWriter HFT_ObjectArchiveWriter_WriteObject(HFT_ObjectArchiveWriter writer,
                                                            HFT_PDFObject object) {
  PDF_ArchiveSaveObject(*him::WriterOf(writer), hft_pdf::Obj(object));
  return writer;
}
int32_t HFT_ObjectArchiveWriter_GetSize(HFT_ObjectArchiveWriter writer) {
  return him::WriterOf(writer)->GetSize();
}
const uint8_t* HFT_ObjectArchiveWriter_GetData(HFT_ObjectArchiveWriter writer) {
  return him::WriterOf(writer)->GetData();
}

// Category 115.
HFT_ObjectArchiveReader HFT_ObjectArchiveReader_New(const void* data, int32_t size) {
  if (!data || size < 0) size = 0;
  return ToHandle<HFT_ObjectArchiveReader>(
      new (std::nothrow) him::ObjectReader(static_cast<const KL_BYTE*>(data), size));
}
void HFT_ObjectArchiveReader_Destroy(HFT_ObjectArchiveReader reader) {
  delete him::ReaderOf(reader);
}
HFT_ObjectArchiveReader HFT_ObjectArchiveReader_ReadObject(HFT_ObjectArchiveReader reader,
                                                           HFT_PDFObject* object) {
  him::ObjectReader* read = him::ReaderOf(reader);
  CPDF_Object* out = nullptr;
  PDF_ArchiveLoadObject(read->loader, out);
  if (out && out->GetObjNum() == 0) read->direct.push_back(out);
  if (object) *object = hft_pdf::ObjOut(out);
  return reader;
}
KL_BOOL HFT_ObjectArchiveReader_IsEOF(HFT_ObjectArchiveReader reader) {
  return him::Bool(him::ReaderOf(reader)->loader.IsEOF());
}
KL_BOOL HFT_ObjectArchiveReader_Read(HFT_ObjectArchiveReader reader, void* dest, uint32_t size) {
  if (!dest || size > static_cast<uint32_t>(INT_MAX)) return 0;
  return him::Bool(him::ReaderOf(reader)->loader.archive_.Read(dest, static_cast<int>(size)));
}

// Category 116. The archive needs no document of its own: objects are
// written by value, and indirect ones by their numbers.
HFT_PageArchiveWriter HFT_PageArchiveWriter_New(HFT_PDFDocument) {
  return ToHandle<HFT_PageArchiveWriter>(new (std::nothrow) CPDF_PageObjectArchiveSaver());
}
void HFT_PageArchiveWriter_Destroy(HFT_PageArchiveWriter writer) {
  delete him::PageWriterOf(writer);
}
HFT_PageArchiveWriter HFT_PageArchiveWriter_WritePageObject(HFT_PageArchiveWriter writer,
                                                            HFT_PDFPageObject object) {
  if (object) PDF_ArchiveSavePageObject(*him::PageWriterOf(writer), Host<CPDF_PageObject>(object));
  return writer;
}

// Category 117.
HFT_PageArchiveReader HFT_PageArchiveReader_New(HFT_PDFPage page, const void* data, int32_t size) {
  if (!page) return nullptr;
  if (!data || size < 0) size = 0;
  return ToHandle<HFT_PageArchiveReader>(new (std::nothrow) CPDF_PageObjectArchiveLoader(
      static_cast<const KL_BYTE*>(data), size, Host<CPDF_Page>(page)));
}
void HFT_PageArchiveReader_Destroy(HFT_PageArchiveReader reader) {
  delete him::PageReaderOf(reader);
}
HFT_PageArchiveReader HFT_PageArchiveReader_ReadPageObject(HFT_PageArchiveReader reader,
                                                           HFT_PDFPageObject* object) {
  CPDF_PageObject* out = nullptr;
  PDF_ArchiveLoadPageObject(*him::PageReaderOf(reader), out);
  if (object) {
    *object = ToHandle<HFT_PDFPageObject>(out);
  } else {
    CPDF_PageObject::Release(out);
  }
  return reader;
}
