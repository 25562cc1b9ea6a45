// The TIFF member of the codec module set, over libtiff: multi-frame TIFF
// files read frame by frame into 32-bit bitmaps (CMYK frames converted
// through their embedded ICC profile or the built-in CMYK table), and
// bitmaps written as the frames of a TIFF file.
#ifndef PDF_CODECS_CKL_TIFFMODULE_H_
#define PDF_CODECS_CKL_TIFFMODULE_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_DIBSource;
class CKL_IccModule;
class CKL_ImageAttributes;
class IKL_FileRead;
class IKL_FileStream;
struct KL_TiffContext;

class CKL_TiffModule : public CKL_Object {
 public:
  // icc (borrowed, may be null: CMYK then always goes through the table)
  // must outlive the module.
  explicit CKL_TiffModule(CKL_IccModule* icc = nullptr) : icc_(icc) {}
  virtual ~CKL_TiffModule() = default;

  // Returns an owned reading context over stream (borrowed: it must outlive
  // the context); release with DestroyDecoder. Null when the stream holds no
  // readable TIFF.
  virtual KL_TiffContext* CreateDecoder(IKL_FileRead* stream);
  // The number of frames, also stored in *count when given.
  virtual KL_INT32 GetFrameCount(KL_TiffContext* context, KL_INT32* count);
  // Selects frame `frame` and reports its size, samples per pixel and bits
  // per sample; attrs (when given) receive its resolution and description
  // tags in their Exif information. False when there is no such frame.
  virtual bool LoadFrameInfo(KL_TiffContext* context, KL_INT32 frame, KL_INT32* width,
                             KL_INT32* height, KL_INT32* samples, KL_INT32* bits_per_sample,
                             CKL_ImageAttributes* attrs);
  // Reads the selected frame into bitmap, which must be 32 bits per pixel
  // and exactly the frame's size (else false, bitmap untouched): blue, green,
  // red, alpha. False on a read error.
  virtual bool Decode(KL_TiffContext* context, CKL_DIBSource* bitmap);
  // A null context is ignored.
  virtual void DestroyDecoder(KL_TiffContext* context);

  // Writes count bitmaps as frames (attrs: one per bitmap, or null). True
  // when every frame was written; the file is completed either way.
  virtual bool EncodeFrames(IKL_FileStream* stream, const CKL_DIBSource* const* bitmaps,
                            KL_INT32 count, const CKL_ImageAttributes* const* attrs);
  // Returns an owned writing context for frame_count frames appended to
  // stream (borrowed: it must outlive the context); release with
  // DestroyEncoder. Null when libtiff cannot open the stream.
  virtual KL_TiffContext* CreateEncoder(IKL_FileStream* stream, KL_INT32 frame_count);
  // Writes one frame of a 1-bit or 8-bit (palette when the bitmap has one,
  // else min-is-black), 24-bit (a separate alpha mask is not written),
  // 32-bit or ARGB bitmap; other formats are refused. On failure the context
  // is destroyed (do not use it again) and false returned.
  virtual bool AddFrame(KL_TiffContext* context, const CKL_DIBSource* bitmap,
                        const CKL_ImageAttributes* attrs);
  // Completes the file and destroys the context. A null context is ignored.
  virtual void DestroyEncoder(KL_TiffContext* context);

 private:
  CKL_IccModule* icc_;
};

#endif  // PDF_CODECS_CKL_TIFFMODULE_H_
