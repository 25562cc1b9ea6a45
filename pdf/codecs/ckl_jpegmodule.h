// The JPEG member of the codec module set: scanline decoders for DCTDecode
// images, header reads, encoding of bitmaps, and an incremental decoding
// context fed block by block.
#ifndef PDF_CODECS_CKL_JPEGMODULE_H_
#define PDF_CODECS_CKL_JPEGMODULE_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_DIBSource;
class CKL_ImageAttributes;
class CKL_ScanlineReader;
struct KL_JpegContext;

class CKL_JpegModule : public CKL_Object {
 public:
  virtual ~CKL_JpegModule();

  // Returns an owned decoder (a CKL_JpegScanlineDecoder) over src, which is
  // borrowed, never written, and must outlive it. ColorTransform is the
  // DCTDecode parameter: 0 hands three components out as coded unless the
  // file has an Adobe marker. Null for a null source, an unreadable header,
  // an image with fewer components than `components` or narrower than
  // `width`, or when memory runs out.
  virtual std::unique_ptr<CKL_ScanlineReader> CreateDecoder(const KL_BYTE* src, KL_UINT32 src_size,
                                                            KL_INT32 width, KL_INT32 height,
                                                            KL_INT32 components,
                                                            KL_BOOL ColorTransform);

  // Reads the header of a whole JPEG buffer (bytes before the first FF D8
  // are skipped): size, component count, precision, and whether the data is
  // colour-transformed (YCbCr or YCCK). With icc and icc_size both given,
  // *icc receives the embedded ICC profile as an owned buffer of *icc_size
  // bytes (release with KL_Free), or null when there is none or its chunks
  // are broken. With attrs, the JFIF density and unit, the Exif block (all
  // Exif APP1 pieces joined) and the author and time text are stored there.
  // False, with the outputs unspecified, when no complete header can be read.
  virtual KL_BOOL LoadInfo(const KL_BYTE* src, KL_UINT32 src_size, KL_INT32* width,
                           KL_INT32* height, KL_INT32* components, KL_INT32* bits_per_component,
                           KL_BOOL* color_transform, KL_BYTE** icc, KL_UINT32* icc_size,
                           CKL_ImageAttributes* attrs);

  // Compresses a bitmap of 8, 24 or 32 bits per pixel without palette: gray
  // (fewer than three bytes per pixel), CMYK (stored inverted with an Adobe
  // marker) or RGB. quality is 0-100; 75 keeps the library's default tables.
  // The ICC profile (may be null), the Exif block of attrs and their author
  // and time text (when attrs is given) are written as markers. On success
  // *dest is an owned buffer of *dest_size bytes; release with KL_Free.
  // False, with *dest null, for other bitmaps, a library error or when
  // memory runs out.
  virtual KL_BOOL Encode(const CKL_DIBSource* source, KL_BYTE** dest, KL_UINT32* dest_size,
                         KL_INT32 quality, const KL_BYTE* icc, KL_UINT32 icc_size,
                         const CKL_ImageAttributes* attrs);

  // Incremental decoding. Returns an owned context; release with Finish.
  // Null when memory runs out.
  virtual KL_JpegContext* Start();
  // Destroys the context. A null context is ignored.
  virtual void Finish(KL_JpegContext* context);
  // Gives the next block of input (borrowed: must stay valid until the next
  // Input or until GetAvailInput reports it used up). A marker skip that ran
  // past the previous block is taken from this one first.
  virtual void Input(KL_JpegContext* context, const KL_BYTE* data, KL_UINT32 size);
  // 0 when the header was read (size and component count stored; with
  // attrs, their density and unit), 2 when more input is needed, 1 on an
  // error or a stream without an image.
  virtual KL_INT32 ReadHeader(KL_JpegContext* context, KL_INT32* width, KL_INT32* height,
                              KL_INT32* components, CKL_ImageAttributes* attrs);
  // Starts decompression scaled by 1 / down_scale (1, 2, 4 or 8). False
  // while more input is needed (call again after Input) or on an error.
  virtual KL_BOOL StartScanline(KL_JpegContext* context, KL_INT32 down_scale);
  // Decodes the next row into row, which must hold one output row. False
  // while more input is needed, at the end of the image, or on an error.
  virtual KL_BOOL ReadScanline(KL_JpegContext* context, KL_BYTE* row);
  // Bytes of the last block not yet read; *avail (when not null) receives
  // their start, or null when none are left.
  virtual KL_UINT32 GetAvailInput(KL_JpegContext* context, const KL_BYTE** avail);
};

#endif  // PDF_CODECS_CKL_JPEGMODULE_H_
