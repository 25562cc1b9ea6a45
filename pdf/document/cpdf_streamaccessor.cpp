#include "pdf/document/cpdf_streamaccessor.h"

#include <cstring>
#include <memory>

#include "base/ckl_binarybuf.h"
#include "base/kl_memory.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_decodefilterchain.h"

namespace cpdf_streamaccessor_detail {

// The decoding step of a load: runs the dictionary's filter chain over the
// bytes. True when the chain was applied: decoded is then either the input
// itself (nothing decoded) or a new buffer the caller frees with KL_Free,
// and image_decoder / image_params name a final image filter left undone.
// False when the chain failed, and the caller keeps the undecoded bytes.
bool DecodeStreamData(const KL_BYTE* data, KL_UINT32 size, const CPDF_Dictionary* dict,
                      KL_BYTE*& decoded, KL_UINT32& decoded_size, CKL_ByteString& image_decoder,
                      const CPDF_Dictionary*& image_params, KL_UINT32 estimated_size,
                      bool keep_last_flate) {
  return PDF_DecodeFilterChain(data, size, dict, &decoded, &decoded_size, &image_decoder,
                               &image_params, estimated_size, keep_last_flate);
}

}  // namespace cpdf_streamaccessor_detail

CPDF_StreamAccessor::~CPDF_StreamAccessor() { Clear(); }

void CPDF_StreamAccessor::Clear() {
  if (owned_) KL_Free(data_);
  data_ = nullptr;
  size_ = 0;
  owned_ = false;
  image_decoder_.Empty();
  image_params_ = nullptr;
  stream_ = nullptr;
}

bool CPDF_StreamAccessor::Load(const CPDF_Stream* stream, bool raw_data, KL_UINT32 estimated_size,
                               bool keep_last_flate) {
  return LoadBody(stream, raw_data, estimated_size, keep_last_flate, true);
}

bool CPDF_StreamAccessor::LoadBriefly(const CPDF_Stream* stream, bool raw_data,
                                      KL_UINT32 estimated_size) {
  return LoadBody(stream, raw_data, estimated_size, false, false);
}

bool CPDF_StreamAccessor::LoadBody(const CPDF_Stream* stream, bool raw_data,
                                   KL_UINT32 estimated_size, bool keep_last_flate, bool keep_body) {
  Clear();
  if (!stream || !stream->IsStream()) return false;
  stream_ = stream;
  const CPDF_Dictionary* dict = stream->GetDict();
  bool decode = !raw_data && dict && dict->HasKey("Filter");
  const KL_BYTE* stream_data = stream->GetRawData();

  // A memory body holds plain bytes: without decoding it is used in place.
  if (stream->IsMemoryBased() && !decode) {
    if (keep_body && stream_data) stream->KeepMemoryBody();
    data_ = const_cast<KL_BYTE*>(stream_data);
    size_ = stream_data ? stream->GetRawSize() : 0;
    return true;
  }
  KL_UINT32 raw_size = stream->GetRawSize();
  if (raw_size == 0) return true;

  std::unique_ptr<KL_BYTE, KL_FreeDeleter> temp;
  const KL_BYTE* body = stream_data;
  if (!stream->IsMemoryBased()) {
    temp.reset(static_cast<KL_BYTE*>(KL_Alloc(raw_size)));
    if (!temp || !stream->ReadRawBytes(0, temp.get(), raw_size)) return false;
    body = temp.get();
  } else if (!body) {
    return true;
  }
  KL_UINT32 body_size = raw_size;

  if (CPDF_ObjectCipher* cipher = stream->GetCipher()) {
    CKL_BinaryBuf plain;
    if (!cipher->DecryptData(stream->GetObjNum(), static_cast<KL_UINT32>(stream->GetGeneration()),
                             body, body_size, plain)) {
      return false;
    }
    body_size = static_cast<KL_UINT32>(plain.GetSize());
    temp.reset(plain.GetBuffer());
    plain.DetachBuffer();
    body = temp.get();
    if (body_size == 0) return true;
  }

  if (decode) {
    KL_BYTE* decoded = nullptr;
    KL_UINT32 decoded_size = 0;
    if (cpdf_streamaccessor_detail::DecodeStreamData(body, body_size, dict, decoded, decoded_size,
                                                     image_decoder_, image_params_, estimated_size,
                                                     keep_last_flate)) {
      if (decoded != body) {
        data_ = decoded;
        size_ = decoded_size;
        owned_ = true;
        return true;
      }
    } else {
      image_decoder_.Empty();
      image_params_ = nullptr;
    }
  }
  // The body bytes as they are: the temporary copy is handed over, the
  // stream's own buffer is pointed at.
  size_ = body_size;
  if (temp) {
    data_ = temp.release();
    owned_ = true;
  } else {
    if (keep_body) stream->KeepMemoryBody();
    data_ = const_cast<KL_BYTE*>(body);
  }
  return true;
}

KL_BYTE* CPDF_StreamAccessor::TakeData() {
  if (!data_) return nullptr;
  if (owned_) {
    KL_BYTE* data = data_;
    data_ = nullptr;
    size_ = 0;
    owned_ = false;
    return data;
  }
  auto* copy = static_cast<KL_BYTE*>(KL_Alloc(size_ ? size_ : 1));
  if (copy) memcpy(copy, data_, size_);
  return copy;
}
