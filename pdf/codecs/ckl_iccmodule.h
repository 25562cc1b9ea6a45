// The colour-management member of the codec module set, over Little CMS 2:
// ICC profiles opened from memory, transforms between them (to sRGB, to
// CMYK, or between any two described profiles with optional soft proofing),
// conversion of single colours and pixel runs, and caches of profiles and
// transforms. The profile-free CMYK-to-RGB conversion through the built-in
// table sits in the graphics layer below (pdf/graphics/kl_cmyk.h); this
// header brings it to the module's callers.
#ifndef PDF_CODECS_CKL_ICCMODULE_H_
#define PDF_CODECS_CKL_ICCMODULE_H_

#include <mutex>

#include "base/ckl_mapbytestringtoptr.h"
#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/graphics/ikl_icctranslator.h"
#include "pdf/graphics/kl_cmyk.h"

// Colour-space index of a profile (GetColorSpaceOfProfile); 0 for any other
// colour space or no profile.
constexpr KL_INT32 KL_ICC_CS_XYZ = 1;
constexpr KL_INT32 KL_ICC_CS_LAB = 2;
constexpr KL_INT32 KL_ICC_CS_LUV = 3;
constexpr KL_INT32 KL_ICC_CS_YCBCR = 4;
constexpr KL_INT32 KL_ICC_CS_YXY = 5;
constexpr KL_INT32 KL_ICC_CS_HSV = 6;
constexpr KL_INT32 KL_ICC_CS_HLS = 7;
constexpr KL_INT32 KL_ICC_CS_GRAY = 8;
constexpr KL_INT32 KL_ICC_CS_RGB = 9;
constexpr KL_INT32 KL_ICC_CS_CMYK = 10;
constexpr KL_INT32 KL_ICC_CS_CMY = 11;

// Format flag: swapped component order (see the transform operations).
constexpr KL_DWORD KL_ICC_SWAP = 0x400;

// Where the profile of a CKL_IccProfileDesc comes from.
constexpr KL_INT32 KL_ICC_SOURCE_NONE = 0;
constexpr KL_INT32 KL_ICC_SOURCE_DATA = 1;      // ICC profile bytes
constexpr KL_INT32 KL_ICC_SOURCE_STANDARD = 2;  // gray of a gamma, or sRGB

// A transform and the shape of its samples.
struct CKL_IccTransform : public CKL_Object {
  void* transform = nullptr;  // the library transform; null when it was refused
  KL_INT32 src_components = 0;
  KL_INT32 dst_components = 0;
  bool lab_input = false;  // source samples are doubles L*, a*, b*
};

// One side of a cached transform.
struct CKL_IccProfileDesc {
  KL_INT32 color_kind = 0;        // standard profiles: KL_ICC_CS_GRAY or KL_ICC_CS_RGB
  KL_INT32 source_kind = 0;       // KL_ICC_SOURCE_*
  KL_DWORD flags = 0;             // KL_ICC_SWAP
  const KL_BYTE* data = nullptr;  // KL_ICC_SOURCE_DATA; borrowed for the call
  KL_UINT32 size = 0;
  double gamma = 0;  // standard gray profiles
};

// It is also the graphics engine's ICC translator (IKL_IccTranslator).
class CKL_IccModule : public CKL_Object, public IKL_IccTranslator {
 public:
  CKL_IccModule();
  // Closes every cached profile and transform.
  virtual ~CKL_IccModule();

  CKL_IccModule(const CKL_IccModule&) = delete;
  CKL_IccModule& operator=(const CKL_IccModule&) = delete;

  // The KL_ICC_CS_* index of the profile read whole from file; 0 without a
  // file, when it cannot be read or holds no profile.
  virtual KL_INT32 GetColorSpaceOfStream(IKL_FileRead* file);
  // The KL_ICC_CS_* index of the profile in data; 0 when it is no profile.
  virtual KL_INT32 GetColorSpaceOfProfile(const KL_BYTE* data, KL_UINT32 size);

  // Borrowed: a cached transform between two described profiles, soft-
  // proofed through proof when that is given (may be null); valid until the
  // module is destroyed; never pass it to DestroyTransform. Samples are laid
  // out by profile colour space: 8-bit (RGB in blue, green, red order, red
  // first with KL_ICC_SWAP; CMYK black first with KL_ICC_SWAP; the 5- and
  // 7- to 12-colour spaces reversed with KL_ICC_SWAP), 16-bit for XYZ and
  // Yxy, doubles for Lab. Equal descriptors, intents and flags give the same
  // record. Null when a profile is missing or unreadable or its colour space
  // has no sample layout. When the library refuses the transform, the record
  // has a null transform and converts nothing.
  virtual CKL_IccTransform* CreateTransform(const CKL_IccProfileDesc* src,
                                            const CKL_IccProfileDesc* dst,
                                            const CKL_IccProfileDesc* proof, KL_INT32 intent,
                                            KL_DWORD flags, KL_INT32 proof_intent,
                                            KL_DWORD proof_flags);
  // Returns an owned transform from the profile in src_data (src_components
  // samples per pixel) to sRGB, 3 bytes per pixel in blue, green, red order;
  // release with DestroyTransform. Source samples are doubles for a Lab
  // profile, else bytes (RGB in blue, green, red order when src_flags has
  // KL_ICC_SWAP). Null when the profile is unreadable, the component count
  // does not fit its colour space, or the library refuses the transform.
  virtual CKL_IccTransform* CreateTransform_sRGB(const KL_BYTE* src_data, KL_UINT32 src_size,
                                                 KL_INT32 src_components, KL_INT32 intent,
                                                 KL_DWORD src_flags);
  // As CreateTransform_sRGB, to the CMYK profile in dst_data: 4 bytes per
  // pixel, cyan first, or black first when dst_flags has KL_ICC_SWAP. Null
  // also when the destination is no CMYK profile.
  virtual CKL_IccTransform* CreateTransform_CMYK(const KL_BYTE* src_data, KL_UINT32 src_size,
                                                 KL_INT32 src_components, const KL_BYTE* dst_data,
                                                 KL_UINT32 dst_size, KL_INT32 intent,
                                                 KL_DWORD src_flags, KL_DWORD dst_flags);
  // Releases a transform of CreateTransform_sRGB or CreateTransform_CMYK. A
  // null transform is ignored.
  virtual void DestroyTransform(CKL_IccTransform* transform);

  // Converts one colour: src holds src_components values, L*, a*, b* for
  // Lab input, else in 0..1 (clamped, then x 255 truncated to a byte). dst
  // receives the destination bytes / 255: 1 as it is, 3 in reverse order
  // (red, green, blue from the blue-first layouts), 4 in order; other counts
  // write nothing. Nothing happens for a null transform.
  virtual void TranslateColor(CKL_IccTransform* transform, const KL_FLOAT* src, KL_FLOAT* dst);
  // Converts pixels from src to dest in the transform's sample layouts.
  // Nothing happens for a null transform.
  void TranslateScanline(CKL_IccTransform* transform, KL_BYTE* dest, const KL_BYTE* src,
                         KL_INT32 pixels) override;

 private:
  // The cached library profile of a descriptor; appends the descriptor's key
  // (colour kind, role x 256 + source kind, MD5 digest) to key. Null for
  // KL_ICC_SOURCE_NONE and for a profile that cannot be made.
  void* GetProfile(const CKL_IccProfileDesc* desc, KL_INT32 role, CKL_BinaryBuf& key);

  // The render threads share one module; the caches are filled under this.
  std::mutex cache_lock_;
  CKL_MapByteStringToPtr profile_cache_{10};
  CKL_MapByteStringToPtr transform_cache_{10};
};

#endif  // PDF_CODECS_CKL_ICCMODULE_H_
