// The images an XFA form names: found in the document's "XFAImages" name
// tree and decoded once per name, as a PDF image or as an image file.
#include <memory>

#include "app/core/images/reader_images.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_xfahostexport.h"
#include "base/kl_number.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_imagefiledecoder.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/interactive/cpdf_nametree.h"
#include "pdf/page/cpdf_dibsource.h"
#include "pdf/page/cpdf_image.h"

namespace xfaimages_detail {

constexpr KL_INT32 kRgbFormat = 24;
constexpr KL_UINT32 kWhite = 0xFFFFFFFF;

struct ReaderRelease {
  void operator()(IKL_MemoryStream* stream) const { stream->Release(); }
};

// The name's value in the tree: by key, else the first entry whose decoded
// key equals the name (a tree with unsorted keys defeats the lookup).
CPDF_Object* FindImage(CPDF_Document* core, const CKL_WideString& name) {
  CPDF_NameTree tree(core, "XFAImages");
  if (!tree.GetRoot()) return nullptr;
  if (CPDF_Object* value = tree.LookupValue(name)) return value;
  const int count = tree.GetCount();
  for (int i = 0; i < count; ++i) {
    CKL_WideString key;
    CPDF_Object* value = tree.LookupValueByIndex(i, key);
    if (value && key == name) return value;
  }
  return nullptr;
}

std::unique_ptr<CKL_Bitmap> DecodePDFImage(CPDF_Document* core, CPDF_Stream* stream) {
  CPDF_Image image(core);
  image.BindStream(stream, false);
  std::unique_ptr<CPDF_DIBSource> source = image.CreateBitmapSource(nullptr, nullptr);
  return source ? source->Clone() : nullptr;
}

CKL_CodecModules* CodecModules() {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CKL_CodecModules* modules = registry ? registry->GetCodecModules() : nullptr;
  return modules ? modules : Reader_GetCodecModules();
}

// The stream's data as an image file of any type the codecs read, drawn
// whole onto white.
std::unique_ptr<CKL_Bitmap> DecodeImageFile(CPDF_Stream* stream) {
  CKL_CodecModules* modules = CodecModules();
  CPDF_StreamAccessor data;
  if (!modules || !data.Load(stream) || data.GetSize() == 0) return nullptr;
  std::unique_ptr<IKL_MemoryStream, ReaderRelease> file(
      KL_CreateMemoryStream(const_cast<KL_BYTE*>(data.GetData()), data.GetSize(), false));
  std::unique_ptr<CKL_ImageFileDecoder> decoder(modules->NewImageFileDecoder());
  if (!file || !decoder ||
      decoder->ReadImageInfo(file.get(), CKL_ImageFileDecoder::kTypeUnknown, nullptr) !=
          CKL_ImageFileDecoder::kHeaderRead)
    return nullptr;
  const KL_INT32 width = decoder->Width();
  const KL_INT32 height = decoder->Height();
  if (width <= 0 || height <= 0) return nullptr;
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(width, height, kRgbFormat)) return nullptr;
  bitmap->Clear(kWhite);
  KL_INT32 frames = 0;
  decoder->CountFrames(&frames, nullptr);
  if (frames >= 1 && decoder->BeginDecode(bitmap.get(), 0, 0, width, height, 0, false) ==
                         CKL_ImageFileDecoder::kDecoding) {
    while (decoder->ResumeDecode(nullptr) == CKL_ImageFileDecoder::kDecoding) {
    }
  }
  return bitmap;
}

std::unique_ptr<CKL_Bitmap> LoadImage(CReader_Document* document, const CKL_WideString& name) {
  CPDF_Document* core = document->GetPDFDocument();
  CPDF_Object* value = core ? FindImage(core, name) : nullptr;
  CPDF_Stream* stream = value ? value->AsStream() : nullptr;
  if (!stream) return nullptr;
  if (std::unique_ptr<CKL_Bitmap> image = DecodePDFImage(core, stream)) return image;
  return DecodeImageFile(stream);
}

}  // namespace xfaimages_detail

CKL_Bitmap* CReader_XFAHostExport::GetImage(CReader_Document* document,
                                            CReader_XFAImageCache& cache,
                                            const CKL_WideString& name) {
  if (!document) return nullptr;
  const uint32_t key = KL_HashCodeW(name, name.GetLength(), false);
  if (auto found = cache.find(key); found != cache.end()) return found->second.get();
  // The entry is made before the lookup, so a name without an image is not
  // looked up again.
  std::unique_ptr<CKL_Bitmap>& entry = cache[key];
  entry = xfaimages_detail::LoadImage(document, name);
  return entry.get();
}
