// The JPEG 2000 member of the codec module set: decodes JPXDecode image data
// held in memory, a JP2/JPX file (boxes) or a raw ISO/IEC 15444-1
// codestream, at full resolution with all quality layers, into 8-bit
// samples interleaved at the caller's byte offsets.
#ifndef PDF_CODECS_CKL_JPXMODULE_H_
#define PDF_CODECS_CKL_JPXMODULE_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_ImageAttributes;
struct KL_JpxContext;

class CKL_JpxModule : public CKL_Object {
 public:
  virtual ~CKL_JpxModule();

  // Returns an owned context over data, which is borrowed and must outlive
  // it; release with DestroyDecoder. Data starting with the JP2 signature
  // box is read as a JP2/JPX file, anything else as a raw codestream. Null
  // for 11 bytes or fewer, when the file's header boxes or the codestream's
  // main header cannot be read, or when the codestream declares more than
  // real images have (over 2^30 pixels, over 64 components, more tiles than
  // its data can hold, or so many tiles that setting them up alone would
  // take more memory than the decoded image, and over 128 MB); such data
  // is refused before any of that work.
  virtual KL_JpxContext* CreateDecoder(const KL_BYTE* data, KL_UINT32 size);

  // The image size on the reference grid (sub-sampled components are
  // brought to it when decoding; when every component is sub-sampled by the
  // same factors, the components' size), the codestream's component count,
  // and the number of colour channels the JP2 colour description names
  // (1 gray, 3 RGB and other three-colour spaces, 4 CMYK; 0 for a raw
  // codestream or a description not understood). For a JP2 file, attributes (may be null)
  // receive the display aspect ratio (vertical over horizontal resolution;
  // 1 without a resolution box).
  virtual void GetImageInfo(KL_JpxContext* context, KL_UINT32* width, KL_UINT32* height,
                            KL_UINT32* components, KL_UINT32* color_channels,
                            CKL_ImageAttributes* attributes);

  // Decodes the whole image into dest: GetImageInfo's height rows of pitch
  // bytes, each row width pixels of n interleaved channel bytes, channel i
  // at byte offsets[i] of each pixel. With use_file_channels the channels
  // are the file's colour channels (palette and channel definitions
  // applied, opacity dropped), n being the colour-channel count (the
  // component count when that is 0); otherwise channel i is component i and
  // n is the component count. offsets holds n entries, each below n. Samples
  // of more than 8 bits are rounded to 8, fewer are shifted up. False, with
  // dest possibly partly written, for a raw codestream with
  // use_file_channels, a pitch shorter than a row, a bad offset, too few
  // channels, or data that fails to decode.
  [[nodiscard]] virtual bool Decode(KL_JpxContext* context, KL_BYTE* dest, KL_INT32 pitch,
                                    bool use_file_channels, const KL_INT32* offsets);

  // Releases a context of CreateDecoder. A null context is ignored.
  virtual void DestroyDecoder(KL_JpxContext* context);
};

#endif  // PDF_CODECS_CKL_JPXMODULE_H_
