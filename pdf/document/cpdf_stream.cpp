#include "pdf/document/cpdf_stream.h"

#include <cstring>
#include <limits>

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_streamaccessor.h"

namespace cpdf_stream_detail {

// A new owned buffer of size bytes, copied from data or zero; null when
// memory runs out. A zero size still gives a block, so that an empty memory
// body is distinguishable from a missing one.
KL_BYTE* CopyBody(const KL_BYTE* data, KL_UINT32 size) {
  auto* buffer = static_cast<KL_BYTE*>(KL_Alloc(size ? size : 1));
  if (!buffer) return nullptr;
  if (data)
    memcpy(buffer, data, size);
  else
    memset(buffer, 0, size);
  return buffer;
}

}  // namespace cpdf_stream_detail

CPDF_Stream* CPDF_Stream::Create(KL_BYTE* data, KL_UINT32 size, CPDF_Dictionary* dict) {
  CPDF_Stream* stream = new CPDF_Stream();
  if (!stream) {
    KL_Free(data);
    if (dict) dict->Release();
    return nullptr;
  }
  stream->data_ = data;
  stream->raw_size_ = size;
  stream->SetDictionary(dict);
  return stream;
}

CPDF_Stream::~CPDF_Stream() {
  FreeMemoryBody();
  if (dict_) dict_->Release();
}

void CPDF_Stream::SetDictionary(CPDF_Dictionary* dict) {
  if (dict == dict_) return;
  CPDF_Dictionary* old = dict_;
  dict_ = dict;
  // An appearance entry leading to the stream now finds another dictionary.
  if (GetLinkWatch()) PDF_CountAppearanceLinkEdit();
  // Edits to the dictionary then mark the stream, the object that is saved.
  if (dict_) dict_->SetParent(this);
  if (old) {
    old->Release();
    // An "IRT" naming this stream now leads to the new dictionary.
    PDF_CountIRTEdit();
  }
}

void CPDF_Stream::FreeMemoryBody() {
  if (!file_) KL_Free(data_);
  data_ = nullptr;
}

void CPDF_Stream::SetLength(KL_UINT32 size) {
  if (dict_) dict_->PutInteger("Length", static_cast<KL_INT32>(size));
}

void CPDF_Stream::InitOverFile(IKL_FileRead* file, CPDF_ObjectCipher* cipher, KL_UINT32 file_offset,
                               KL_UINT32 size, CPDF_Dictionary* dict, KL_INT32 generation) {
  FreeMemoryBody();
  file_ = file;
  cipher_ = cipher;
  file_offset_ = file_offset;
  raw_size_ = size;
  generation_ = generation;
  SetDictionary(dict);
  if (dict_ && !dict_->HasKey("Length")) {
    // Filling in a missing Length while loading is not an edit.
    bool modified = IsModified();
    SetLength(size);
    SetModified(modified);
  }
}

void CPDF_Stream::RebindFileData(IKL_FileRead* file, CPDF_ObjectCipher* cipher,
                                 KL_UINT32 file_offset, CPDF_Dictionary* dict) {
  FreeMemoryBody();
  file_ = file;
  cipher_ = cipher;
  file_offset_ = file_offset;
  generation_ = 0;
  SetDictionary(dict);
}

void CPDF_Stream::ResetDict(CPDF_Dictionary* dict) {
  MarkModified();
  if (dict) SetDictionary(dict);
  FreeMemoryBody();
  file_ = nullptr;
  generation_ = 0;
  file_offset_ = 0;
  cipher_ = nullptr;
}

bool CPDF_Stream::ResetWithData(const KL_BYTE* data, KL_UINT32 size, CPDF_Dictionary* dict) {
  ResetDict(dict);
  data_ = cpdf_stream_detail::CopyBody(data, size);
  generation_ = kMemoryGeneration;
  raw_size_ = data_ ? size : 0;
  SetLength(raw_size_);
  return data_ != nullptr;
}

bool CPDF_Stream::ReplaceData(KL_BYTE* data, KL_UINT32 size, bool still_encoded, bool adopt) {
  KL_BYTE* body = adopt && data ? data : cpdf_stream_detail::CopyBody(data, size);
  if (!body) return false;
  if (!dict_) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    if (!dict) {
      KL_Free(body);
      return false;
    }
    SetDictionary(dict);
  }
  MarkModified();
  FreeMemoryBody();
  file_ = nullptr;
  cipher_ = nullptr;
  file_offset_ = 0;
  generation_ = kMemoryGeneration;
  data_ = body;
  raw_size_ = size;
  SetLength(size);
  if (!still_encoded) {
    dict_->Remove("Filter");
    dict_->Remove("DecodeParms");
  }
  return true;
}

void CPDF_Stream::ResetWithFileReader(IKL_FileRead* file, CPDF_Dictionary* dict) {
  ResetDict(dict);
  file_ = file;
  file_offset_ = 0;
  generation_ = 0;
  cipher_ = nullptr;
  KL_FILESIZE size = file ? file->GetSize() : 0;
  raw_size_ = size > 0 ? static_cast<KL_UINT32>(size) : 0;
  SetLength(raw_size_);
}

bool CPDF_Stream::ReadRawBytes(KL_UINT32 offset, KL_BYTE* buffer, KL_UINT32 count) const {
  if (count == 0) return true;
  if (!buffer || static_cast<KL_UINT64>(offset) + count > raw_size_) return false;
  if (file_) {
    KL_UINT64 position = static_cast<KL_UINT64>(file_offset_) + offset;
    if (position + count > static_cast<KL_UINT64>(std::numeric_limits<KL_FILESIZE>::max()))
      return false;
    return file_->ReadBlock(buffer, static_cast<KL_FILESIZE>(position), count) != 0;
  }
  if (!data_) return false;
  memcpy(buffer, data_ + offset, count);
  return true;
}

bool CPDF_Stream::Equals(const CPDF_Stream* other) const {
  if (!other) return false;
  if (this == other) return true;
  if (dict_ ? !dict_->Equals(other->dict_) : other->dict_ != nullptr) return false;
  if (raw_size_ != other->raw_size_) return false;
  // Memory bodies are compared where they lie, as an accessor would hand
  // them over (a body without bytes as an empty one).
  if (IsMemoryBased() && other->IsMemoryBased()) {
    const KL_UINT32 size = data_ ? raw_size_ : 0;
    const KL_UINT32 other_size = other->data_ ? other->raw_size_ : 0;
    return size == other_size && (size == 0 || memcmp(data_, other->data_, size) == 0);
  }
  CPDF_StreamAccessor mine;
  CPDF_StreamAccessor theirs;
  if (!mine.Load(this, true) || !theirs.Load(other, true)) return false;
  if (mine.GetSize() != theirs.GetSize()) return false;
  return mine.GetSize() == 0 || memcmp(mine.GetData(), theirs.GetData(), mine.GetSize()) == 0;
}
