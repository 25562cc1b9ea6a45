#include "pdf/page/cpdf_image.h"

#include <new>

#include "base/kl_memory.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_dibsource.h"
#include "pdf/page/cpdf_docpagedata.h"

namespace image_detail {

void DestroyImage(void* image) { delete static_cast<CPDF_Image*>(image); }

}  // namespace image_detail

CPDF_Image::~CPDF_Image() {
  if (inline_) ReleaseInline();
}

bool CPDF_Image::BindStream(CPDF_Stream* stream, bool is_inline) {
  stream_ = stream;
  inline_ = is_inline ? 1 : 0;
  const CPDF_Dictionary* dict = stream ? stream->GetDict() : nullptr;
  if (!dict) return true;
  oc_ = dict->GetDict("OC");
  mask_ = dict->HasKey("ColorSpace") ? dict->GetInteger("ImageMask") : 1;
  interpolate_ = dict->GetInteger("Interpolate");
  height_ = dict->GetInteger("Height");
  width_ = dict->GetInteger("Width");
  return true;
}

void CPDF_Image::ReleaseInline() {
  if (stream_) stream_->Release();
  stream_ = nullptr;
  if (inline_dict_) inline_dict_->Release();
  inline_dict_ = nullptr;
}

void CPDF_Image::SetInlineDict(CPDF_Dictionary* dict) {
  if (inline_dict_) inline_dict_->Release();
  inline_dict_ = dict;
}

bool CPDF_Image::IsOwnedByObject() const {
  return inline_ || !stream_ || stream_->GetObjNum() == 0;
}

CPDF_Image* CPDF_Image::Clone() {
  if (!IsOwnedByObject()) return this;
  auto* image = new (std::nothrow) CPDF_Image(document_);
  if (!image) return nullptr;
  CPDF_Stream* stream = nullptr;
  if (stream_) {
    CPDF_Object* copy = stream_->Clone();
    stream = copy ? copy->AsStream() : nullptr;
    if (!stream) {
      if (copy) copy->Release();
      delete image;
      return nullptr;
    }
  }
  // The copy is always the image's own, whatever the source's stream was.
  image->BindStream(stream, true);
  if (inline_dict_) {
    CPDF_Object* dict = inline_dict_->Clone();
    image->inline_dict_ = dict ? dict->AsDictionary() : nullptr;
    if (dict && !image->inline_dict_) dict->Release();
  }
  return image;
}

std::unique_ptr<CPDF_DIBSource> CPDF_Image::CreateBitmapSource(
    std::unique_ptr<CPDF_DIBSource>* mask, KL_UINT32* matte, bool std_cs, KL_INT32 group_family,
    bool load_mask) const {
  if (mask) mask->reset();
  if (matte) *matte = CPDF_DIBSource::kNoMatte;
  if (!stream_) return nullptr;
  auto source = std::unique_ptr<CPDF_DIBSource>(new CPDF_DIBSource);
  if (!source ||
      !source->Load(document_, stream_, mask, matte, nullptr, std_cs, group_family, load_mask))
    return nullptr;
  return source;
}

CPDF_Image* CPDF_Document::GetImage(CPDF_Stream* stream) {
  CPDF_DocPageData* data = GetPageData();
  if (!stream || !data || stream->GetObjNum() == 0) return nullptr;
  KL_ScopedLock lock(GetObjectTable()->GetLock());
  if (void* cached = data->FindImage(stream->GetObjNum())) return static_cast<CPDF_Image*>(cached);
  auto* image = new (std::nothrow) CPDF_Image(this);
  if (!image) return nullptr;
  image->BindStream(stream, false);
  if (!data->AddImage(stream->GetObjNum(), image, image_detail::DestroyImage)) {
    delete image;
    return nullptr;
  }
  return image;
}
