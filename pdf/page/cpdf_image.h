// An image XObject or inline image as the page objects hold it: its stream
// and the values of its dictionary that drawing needs first. Document images
// (indirect streams) are made once per stream and kept by the document's
// image cache (CPDF_Document::GetImage); inline images and images of direct
// streams belong to the image object that shows them.
#ifndef PDF_PAGE_CPDF_IMAGE_H_
#define PDF_PAGE_CPDF_IMAGE_H_

#include <memory>

#include "base/fwd.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CKL_DIBSource;
class CPDF_DIBSource;
class CPDF_Page;

class CPDF_Image {
 public:
  // Borrowed: the document outlives the image.
  explicit CPDF_Image(CPDF_Document* document) : document_(document) {}
  // Frees the stream and dictionary of an inline image.
  ~CPDF_Image();
  CPDF_Image(const CPDF_Image&) = delete;
  CPDF_Image& operator=(const CPDF_Image&) = delete;

  // Remembers the stream (owned when inline) and reads OC, the mask flag
  // (no ColorSpace, else ImageMask), Interpolate, Height and Width. Always
  // true.
  bool BindStream(CPDF_Stream* stream, bool is_inline);
  // Frees the stream and the dictionary as written of an inline image.
  void ReleaseInline();
  // This image for a document image; otherwise a new image over a copy of
  // the stream (and of the dictionary as written). Null when memory runs
  // out.
  CPDF_Image* Clone();
  // Whether the image object showing the image owns it: inline images and
  // images of direct streams.
  bool IsOwnedByObject() const;

  // Returns an owned source of the image's rows (see CPDF_DIBSource),
  // loaded without page resources; null when the image cannot be decoded.
  // With mask, *mask receives the owned source of its soft mask or stencil
  // mask (or null); with matte, *matte the soft mask's Matte colour as
  // 0x00RRGGBB, or 0xFFFFFFFF. std_cs, group_family and load_mask are those
  // of CPDF_DIBSource::Load: pass false, 0, false for plain RGB rows. The
  // source reads the stream (and the document's colour spaces) as long as
  // it lives, so it must not outlive the image's document.
  std::unique_ptr<CPDF_DIBSource> CreateBitmapSource(std::unique_ptr<CPDF_DIBSource>* mask,
                                                     KL_UINT32* matte, bool std_cs = false,
                                                     KL_INT32 group_family = 0,
                                                     bool load_mask = false) const;
  // Hands a copy of bitmap to the page's render cache as the decoded image
  // of this image's stream, so later drawing uses it; null leaves the entry
  // without image. Nothing for a page without render cache. Defined with
  // the image drawing in pdf/page/render/.
  void SetCachedBitmap(CPDF_Page* page, const CKL_DIBSource* bitmap) const;

  CPDF_Stream* GetStream() const { return stream_; }
  bool IsInline() const { return inline_ != 0; }
  // Borrowed: an inline image's dictionary as written in the content
  // (abbreviations and all), kept for the content writer; may be null.
  CPDF_Dictionary* GetInlineDict() const { return inline_dict_; }
  // Takes over the dictionary as written (releasing one held before).
  void SetInlineDict(CPDF_Dictionary* dict);
  KL_INT32 GetWidth() const { return width_; }
  KL_INT32 GetHeight() const { return height_; }
  bool IsMask() const { return mask_ != 0; }
  bool IsInterpolate() const { return interpolate_ != 0; }
  CPDF_Document* GetDocument() const { return document_; }

  // Image creation (cpdf_image_create.cpp). A stream made for an image that
  // has none is added to the document's objects (nothing is made without a
  // document).
  // The dictionary of a JPEG image (DCTDecode) from the header of data:
  // owned by the caller; sets width and height and clears the mask flag.
  // Null, with the image unchanged, when no header of 1, 3 or 4 components
  // can be read.
  CPDF_Dictionary* SetJpegDict(const KL_BYTE* data, KL_UINT32 size);
  // SetJpegDict, then the stream holds a copy of the data.
  void SetJpegData(const KL_BYTE* data, KL_UINT32 size);
  // The header is looked for in the first 8192 bytes (then in the whole
  // file); the stream then reads its data from the file, which must outlive
  // it.
  void SetJpegFile(IKL_FileRead* file);
  // The image becomes the bitmap (1, 8, 24 or 32 bits per pixel; see
  // PDF_IMAGE_* in pdf_imagecreate.h). With both file_write and file_stream
  // (one file) the data goes to the file and the stream reads it from there.
  void SetFromBitmap(const CKL_DIBSource* bitmap, KL_INT32 flags,
                     IKL_FileWrite* file_write = nullptr, IKL_FileStream* file_stream = nullptr);
  CPDF_Dictionary* GetOC() const { return oc_; }

 private:
  CPDF_Stream* stream_ = nullptr;
  KL_BOOL inline_ = 0;
  CPDF_Dictionary* inline_dict_ = nullptr;
  KL_INT32 height_ = 0;
  KL_INT32 width_ = 0;
  KL_BOOL mask_ = 0;
  KL_BOOL interpolate_ = 0;
  CPDF_Document* document_;
  CPDF_Dictionary* oc_ = nullptr;
};

#endif  // PDF_PAGE_CPDF_IMAGE_H_
