#include "pdf/codecs/ckl_iccmodule.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "base/ckl_binarybuf.h"
#include "base/kl_stream.h"
#include "pdf/codecs/kl_md5.h"

namespace icc_detail {

struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ScopedProfile = std::unique_ptr<void, ProfileCloser>;

struct ProfileEntry : public CKL_Object {
  explicit ProfileEntry(cmsHPROFILE p) : profile(p) {}
  ~ProfileEntry() { cmsCloseProfile(profile); }
  cmsHPROFILE profile;
  KL_UINT32 use_count = 1;
};

struct TransformEntry : public CKL_Object {
  explicit TransformEntry(CKL_IccTransform* r) : record(r) {}
  ~TransformEntry() {
    if (record->transform) cmsDeleteTransform(record->transform);
    delete record;
  }
  CKL_IccTransform* record;
  KL_UINT32 use_count = 1;
};

// The library caps a pixel format at 15 channels.
constexpr KL_INT32 kMaxChannels = 15;
// Room for one pixel of any format: up to 15 doubles.
constexpr size_t kPixelBytes = kMaxChannels * sizeof(double);

ScopedProfile OpenProfile(const KL_BYTE* data, KL_UINT32 size) {
  if (!data || !size) return nullptr;
  return ScopedProfile(cmsOpenProfileFromMem(data, size));
}

KL_INT32 ColorSpaceIndex(cmsColorSpaceSignature space) {
  switch (space) {
    case cmsSigXYZData:
      return KL_ICC_CS_XYZ;
    case cmsSigLabData:
      return KL_ICC_CS_LAB;
    case cmsSigLuvData:
      return KL_ICC_CS_LUV;
    case cmsSigYCbCrData:
      return KL_ICC_CS_YCBCR;
    case cmsSigYxyData:
      return KL_ICC_CS_YXY;
    case cmsSigHsvData:
      return KL_ICC_CS_HSV;
    case cmsSigHlsData:
      return KL_ICC_CS_HLS;
    case cmsSigGrayData:
      return KL_ICC_CS_GRAY;
    case cmsSigRgbData:
      return KL_ICC_CS_RGB;
    case cmsSigCmykData:
      return KL_ICC_CS_CMYK;
    case cmsSigCmyData:
      return KL_ICC_CS_CMY;
    default:
      return 0;
  }
}

// Channel count of the n-colour spaces (ICC '5CLR'..'FCLR' and the library's
// 'MCH5'..'MCHF' aliases), 0 for other spaces.
KL_INT32 MultiColorChannels(cmsColorSpaceSignature space) {
  switch (space) {
    case cmsSig5colorData:
    case cmsSigMCH5Data:
      return 5;
    case cmsSig6colorData:
    case cmsSigMCH6Data:
      return 6;
    case cmsSig7colorData:
    case cmsSigMCH7Data:
      return 7;
    case cmsSig8colorData:
    case cmsSigMCH8Data:
      return 8;
    case cmsSig9colorData:
    case cmsSigMCH9Data:
      return 9;
    case cmsSig10colorData:
    case cmsSigMCHAData:
      return 10;
    case cmsSig11colorData:
    case cmsSigMCHBData:
      return 11;
    case cmsSig12colorData:
    case cmsSigMCHCData:
      return 12;
    default:
      return 0;
  }
}

}  // namespace icc_detail

// Whether count samples per pixel suit a profile of this colour space on the
// source or the destination side of a direct transform.
bool KL_IccCheckComponents(cmsColorSpaceSignature space, KL_INT32 count, bool source) {
  if (count <= 0) return false;
  switch (space) {
    case cmsSigCmykData:
      return source || count == 4;
    case cmsSigGrayData:
      return source ? count <= 2 : count == 1;
    case cmsSigLabData:
      return count > 2;
    case cmsSigRgbData:
      return source || count == 3;
    default:
      return count == 3;
  }
}

// The sample layout of a cached transform's side; 0 when the colour space
// has none.
cmsUInt32Number KL_IccPixelFormat(cmsHPROFILE profile, KL_DWORD flags) {
  const bool swap = flags & KL_ICC_SWAP;
  const cmsColorSpaceSignature space = cmsGetColorSpace(profile);
  switch (space) {
    case cmsSigCmyData:
      return TYPE_CMY_8;
    case cmsSigCmykData:
      return swap ? TYPE_KYMC_8 : TYPE_CMYK_8;
    case cmsSigGrayData:
      return TYPE_GRAY_8;
    case cmsSigHlsData:
      return TYPE_HLS_8;
    case cmsSigHsvData:
      return TYPE_HSV_8;
    case cmsSigLabData:
      return TYPE_Lab_DBL;
    case cmsSigLuvData:
      return TYPE_YUV_8;
    case cmsSigRgbData:
      return swap ? TYPE_RGB_8 : TYPE_BGR_8;
    case cmsSigXYZData:
      return TYPE_XYZ_16;
    case cmsSigYxyData:
      return TYPE_Yxy_16;
    case cmsSigYCbCrData:
      return TYPE_YCbCr_8;
    default:
      break;
  }
  const KL_INT32 channels = icc_detail::MultiColorChannels(space);
  if (!channels) return 0;
  const cmsUInt32Number format =
      COLORSPACE_SH(_cmsLCMScolorSpace(space)) | CHANNELS_SH(channels) | BYTES_SH(1);
  return channels == 6 ? format : format | DOSWAP_SH(swap ? 1 : 0);
}

// The transform behind CreateTransform_sRGB and CreateTransform_CMYK.
CKL_IccTransform* KL_IccCreateTransform(const KL_BYTE* src_data, KL_UINT32 src_size,
                                        KL_INT32 src_components, const KL_BYTE* dst_data,
                                        KL_UINT32 dst_size, KL_INT32 dst_components,
                                        KL_INT32 intent, KL_DWORD src_flags, KL_DWORD dst_flags) {
  using icc_detail::ScopedProfile;
  ScopedProfile src = icc_detail::OpenProfile(src_data, src_size);
  if (!src) return nullptr;
  ScopedProfile dst;
  if (dst_data || dst_size || dst_components != 3)
    dst = icc_detail::OpenProfile(dst_data, dst_size);
  else
    dst.reset(cmsCreate_sRGBProfile());
  if (!dst) return nullptr;

  // Counts beyond the library's 15 channels would spill into the other
  // fields of the format word.
  const cmsColorSpaceSignature src_space = cmsGetColorSpace(src.get());
  if (!KL_IccCheckComponents(src_space, src_components, true) ||
      src_components > icc_detail::kMaxChannels)
    return nullptr;
  const bool lab_input = src_space == cmsSigLabData;
  cmsUInt32Number src_format;
  if (lab_input) {
    src_format = COLORSPACE_SH(PT_Lab) | CHANNELS_SH(src_components) | BYTES_SH(0) | FLOAT_SH(1);
  } else {
    const bool swap = src_space == cmsSigRgbData && (src_flags & KL_ICC_SWAP);
    src_format =
        COLORSPACE_SH(PT_ANY) | CHANNELS_SH(src_components) | BYTES_SH(1) | DOSWAP_SH(swap ? 1 : 0);
  }

  const cmsColorSpaceSignature dst_space = cmsGetColorSpace(dst.get());
  if (!KL_IccCheckComponents(dst_space, dst_components, false)) return nullptr;
  cmsUInt32Number dst_format;
  switch (dst_space) {
    case cmsSigCmykData:
      dst_format = (dst_flags & KL_ICC_SWAP) ? TYPE_KYMC_8 : TYPE_CMYK_8;
      break;
    case cmsSigGrayData:
      dst_format = TYPE_GRAY_8;
      break;
    case cmsSigRgbData:
      dst_format = TYPE_BGR_8;
      break;
    default:
      return nullptr;
  }

  cmsHTRANSFORM transform =
      cmsCreateTransform(src.get(), src_format, dst.get(), dst_format, intent, 0);
  if (!transform) return nullptr;
  auto* record = new CKL_IccTransform;
  if (!record) {
    cmsDeleteTransform(transform);
    return nullptr;
  }
  record->transform = transform;
  record->src_components = src_components;
  record->dst_components = dst_components;
  record->lab_input = lab_input;
  return record;
}

CKL_IccModule::CKL_IccModule() = default;

CKL_IccModule::~CKL_IccModule() {
  CKL_ByteString key;
  void* value = nullptr;
  for (KL_POSITION pos = transform_cache_.GetStartPosition(); pos;) {
    transform_cache_.GetNextAssoc(pos, key, value);
    delete static_cast<icc_detail::TransformEntry*>(value);
  }
  for (KL_POSITION pos = profile_cache_.GetStartPosition(); pos;) {
    profile_cache_.GetNextAssoc(pos, key, value);
    delete static_cast<icc_detail::ProfileEntry*>(value);
  }
}

KL_INT32 CKL_IccModule::GetColorSpaceOfStream(IKL_FileRead* file) {
  if (!file) return 0;
  const KL_FILESIZE size = file->GetSize();
  if (size <= 0) return 0;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> data(static_cast<KL_BYTE*>(KL_Alloc(size)));
  if (!data || !file->ReadBlock(data.get(), 0, static_cast<size_t>(size))) return 0;
  return GetColorSpaceOfProfile(data.get(), static_cast<KL_UINT32>(size));
}

KL_INT32 CKL_IccModule::GetColorSpaceOfProfile(const KL_BYTE* data, KL_UINT32 size) {
  icc_detail::ScopedProfile profile = icc_detail::OpenProfile(data, size);
  return profile ? icc_detail::ColorSpaceIndex(cmsGetColorSpace(profile.get())) : 0;
}

void* CKL_IccModule::GetProfile(const CKL_IccProfileDesc* desc, KL_INT32 role, CKL_BinaryBuf& key) {
  struct {
    KL_INT32 color_kind;
    KL_INT32 kind_and_role;
    KL_BYTE digest[16];
  } part = {desc->color_kind, role * 256 + desc->source_kind, {}};
  KL_BYTE* digest = part.digest;
  const bool standard_gray =
      desc->source_kind == KL_ICC_SOURCE_STANDARD && desc->color_kind == KL_ICC_CS_GRAY;
  if (desc->source_kind == KL_ICC_SOURCE_DATA) {
    PDF_MD5Context md5;
    PDF_MD5Start(&md5);
    for (KL_UINT32 done = 0; done < desc->size;) {
      const KL_UINT32 chunk = std::min<KL_UINT32>(desc->size - done, 0x40000000);
      PDF_MD5Update(&md5, desc->data + done, static_cast<KL_INT32>(chunk));
      done += chunk;
    }
    PDF_MD5Finish(&md5, digest);
  } else if (standard_gray) {
    char text[512];
    const int length = std::snprintf(text, sizeof(text), "%lf", desc->gamma);
    PDF_MD5Digest(text, std::clamp(length, 0, static_cast<int>(sizeof(text)) - 1), digest);
  }
  if (!key.AppendBlock(&part, sizeof(part))) return nullptr;
  if (desc->source_kind == KL_ICC_SOURCE_NONE) return nullptr;

  const CKL_ByteStringView key_view(key.GetBuffer(), key.GetSize());
  void* cached = nullptr;
  if (profile_cache_.Lookup(key_view, cached)) {
    auto* entry = static_cast<icc_detail::ProfileEntry*>(cached);
    ++entry->use_count;
    return entry->profile;
  }

  cmsHPROFILE profile = nullptr;
  if (desc->source_kind == KL_ICC_SOURCE_DATA) {
    profile = icc_detail::OpenProfile(desc->data, desc->size).release();
  } else if (standard_gray) {
    cmsCIExyY white_point;
    cmsWhitePointFromTemp(&white_point, 6504);
    cmsToneCurve* curve = cmsBuildGamma(nullptr, desc->gamma);
    if (curve) {
      profile = cmsCreateGrayProfile(&white_point, curve);
      cmsFreeToneCurve(curve);
    }
  } else if (desc->source_kind == KL_ICC_SOURCE_STANDARD && desc->color_kind == KL_ICC_CS_RGB) {
    profile = cmsCreate_sRGBProfile();
  }
  if (!profile) return nullptr;
  auto* entry = new icc_detail::ProfileEntry(profile);
  if (!entry) {
    cmsCloseProfile(profile);
    return nullptr;
  }
  if (!profile_cache_.SetAt(key_view, entry)) {
    delete entry;
    return nullptr;
  }
  return profile;
}

CKL_IccTransform* CKL_IccModule::CreateTransform(const CKL_IccProfileDesc* src,
                                                 const CKL_IccProfileDesc* dst,
                                                 const CKL_IccProfileDesc* proof, KL_INT32 intent,
                                                 KL_DWORD flags, KL_INT32 proof_intent,
                                                 KL_DWORD proof_flags) {
  if (!src || !dst) return nullptr;
  std::lock_guard<std::mutex> lock(cache_lock_);
  CKL_BinaryBuf key;
  cmsHPROFILE src_profile = GetProfile(src, 0, key);
  if (!src_profile) return nullptr;
  cmsHPROFILE dst_profile = GetProfile(dst, 1, key);
  if (!dst_profile) return nullptr;
  const cmsUInt32Number src_format = KL_IccPixelFormat(src_profile, src->flags);
  const cmsUInt32Number dst_format = KL_IccPixelFormat(dst_profile, dst->flags);
  if (!src_format || !dst_format) return nullptr;
  cmsHPROFILE proof_profile = proof ? GetProfile(proof, 2, key) : nullptr;

  const KL_UINT32 tail[7] = {src_format,
                             dst_format,
                             static_cast<KL_UINT32>(intent),
                             flags,
                             proof_profile ? 1u : 0u,
                             static_cast<KL_UINT32>(proof_intent),
                             proof_flags};
  if (!key.AppendBlock(tail, sizeof(tail))) return nullptr;
  const CKL_ByteStringView key_view(key.GetBuffer(), key.GetSize());
  void* cached = nullptr;
  if (transform_cache_.Lookup(key_view, cached)) {
    auto* entry = static_cast<icc_detail::TransformEntry*>(cached);
    ++entry->use_count;
    return entry->record;
  }

  auto* record = new CKL_IccTransform;
  if (!record) return nullptr;
  record->src_components = T_CHANNELS(src_format);
  record->dst_components = T_CHANNELS(dst_format);
  record->lab_input = T_COLORSPACE(src_format) == PT_Lab;
  record->transform =
      proof_profile
          ? cmsCreateProofingTransform(src_profile, src_format, dst_profile, dst_format,
                                       proof_profile, intent, proof_intent, proof_flags)
          : cmsCreateTransform(src_profile, src_format, dst_profile, dst_format, intent, flags);
  auto* entry = new icc_detail::TransformEntry(record);
  if (!entry) {
    if (record->transform) cmsDeleteTransform(record->transform);
    delete record;
    return nullptr;
  }
  if (!transform_cache_.SetAt(key_view, entry)) {
    delete entry;
    return nullptr;
  }
  return record;
}

CKL_IccTransform* CKL_IccModule::CreateTransform_sRGB(const KL_BYTE* src_data, KL_UINT32 src_size,
                                                      KL_INT32 src_components, KL_INT32 intent,
                                                      KL_DWORD src_flags) {
  return KL_IccCreateTransform(src_data, src_size, src_components, nullptr, 0, 3, intent, src_flags,
                               0);
}

CKL_IccTransform* CKL_IccModule::CreateTransform_CMYK(const KL_BYTE* src_data, KL_UINT32 src_size,
                                                      KL_INT32 src_components,
                                                      const KL_BYTE* dst_data, KL_UINT32 dst_size,
                                                      KL_INT32 intent, KL_DWORD src_flags,
                                                      KL_DWORD dst_flags) {
  return KL_IccCreateTransform(src_data, src_size, src_components, dst_data, dst_size, 4, intent,
                               src_flags, dst_flags);
}

void CKL_IccModule::DestroyTransform(CKL_IccTransform* transform) {
  if (!transform) return;
  if (transform->transform) cmsDeleteTransform(transform->transform);
  delete transform;
}

void CKL_IccModule::TranslateColor(CKL_IccTransform* transform, const KL_FLOAT* src,
                                   KL_FLOAT* dst) {
  if (!transform || !transform->transform) return;
  // Both buffers hold one pixel of the widest format, so a cached transform
  // with 16-bit or double samples never reads or writes past them.
  alignas(double) KL_BYTE input[icc_detail::kPixelBytes] = {};
  alignas(double) KL_BYTE output[icc_detail::kPixelBytes] = {};
  const KL_INT32 count = std::min(transform->src_components, icc_detail::kMaxChannels);
  if (transform->lab_input) {
    auto* values = reinterpret_cast<double*>(input);
    for (KL_INT32 i = 0; i < count; ++i) values[i] = src[i];
  } else {
    for (KL_INT32 i = 0; i < count; ++i) {
      const KL_FLOAT v = src[i];
      input[i] = v > 1 ? 255 : v >= 0 ? static_cast<KL_BYTE>(v * 255) : 0;
    }
  }
  cmsDoTransform(transform->transform, input, output, 1);
  switch (transform->dst_components) {
    case 1:
      dst[0] = output[0] / 255.0f;
      break;
    case 3:
      dst[0] = output[2] / 255.0f;
      dst[1] = output[1] / 255.0f;
      dst[2] = output[0] / 255.0f;
      break;
    case 4:
      for (int i = 0; i < 4; ++i) dst[i] = output[i] / 255.0f;
      break;
    default:
      break;
  }
}

void CKL_IccModule::TranslateScanline(CKL_IccTransform* transform, KL_BYTE* dest,
                                      const KL_BYTE* src, KL_INT32 pixels) {
  if (!transform || !transform->transform || pixels <= 0) return;
  cmsDoTransform(transform->transform, src, dest, static_cast<cmsUInt32Number>(pixels));
}
