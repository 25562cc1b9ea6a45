// The PDF stream object (type 7): a dictionary plus a body of bytes. A body
// read from a file stays in the file (reader, offset, object cipher) until
// someone asks for it; a body made or edited in memory is an owned buffer of
// plain bytes. The bytes are read through CPDF_StreamAccessor.
#ifndef PDF_DOCUMENT_CPDF_STREAM_H_
#define PDF_DOCUMENT_CPDF_STREAM_H_

#include <atomic>
#include <memory>

#include "base/fwd.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_object.h"

class CPDF_StreamBlockReader;

// Invariants: a memory body has no cipher; every operation that changes the
// body keeps the dictionary's Length equal to the raw size, except Create,
// which stores the dictionary as given.
class CPDF_Stream final : public CPDF_Object {
 public:
  // The generation of a memory body.
  static constexpr KL_INT32 kMemoryGeneration = -1;

  // Returns an owned stream over a memory body; release with Release(). The
  // data (from KL_Alloc, may be null when size is 0) and the dictionary (may
  // be null) are taken over; the dictionary's parent becomes the stream and
  // its Length is not written. Null when memory runs out; the data and the
  // dictionary are then freed.
  static CPDF_Stream* Create(KL_BYTE* data, KL_UINT32 size, CPDF_Dictionary* dict);

  // Makes the body size bytes at file_offset of the reader, decrypted with
  // the cipher (null: not encrypted) under the generation. Borrowed: the
  // reader and the cipher must outlive the stream. The dictionary (may be
  // null) is taken over and replaces the current one (the stream's own
  // dictionary stays as it is); when it has no Length, Length = size is
  // written into it. A previous memory body is freed.
  void InitOverFile(IKL_FileRead* file, CPDF_ObjectCipher* cipher, KL_UINT32 file_offset,
                    KL_UINT32 size, CPDF_Dictionary* dict, KL_INT32 generation);
  // Re-points the stream at file data (after a saved file is reopened):
  // generation 0, the dictionary taken over in place of the old one, the raw
  // size kept. Borrowed: as InitOverFile.
  void RebindFileData(IKL_FileRead* file, CPDF_ObjectCipher* cipher, KL_UINT32 file_offset,
                      CPDF_Dictionary* dict);

  // Borrowed: the stream dictionary, may be null.
  CPDF_Dictionary* GetDict() const { return dict_; }
  // Body bytes as stored (encoded and, in a file, encrypted).
  KL_UINT32 GetRawSize() const { return raw_size_; }
  // kMemoryGeneration for a memory body; for a file body the generation used
  // to decrypt it.
  KL_INT32 GetGeneration() const { return generation_; }
  bool IsMemoryBased() const { return file_ == nullptr; }
  // Borrowed: the memory body (null for a file body or no body); valid until
  // the body changes.
  const KL_BYTE* GetRawData() const { return file_ ? nullptr : data_; }
  // Borrowed: the file body's reader, offset and cipher (null/0 for a
  // memory body).
  IKL_FileRead* GetFileReader() const { return file_; }
  KL_UINT32 GetFileOffset() const { return file_offset_; }
  CPDF_ObjectCipher* GetCipher() const { return cipher_; }
  // Someone holds a pointer into the memory body that outlives its call (an
  // accessor that used the body in place): the body stays in memory for the
  // stream's life, even where the document could read it from the file.
  void KeepMemoryBody() const { body_kept_.store(true, std::memory_order_relaxed); }
  bool IsMemoryBodyKept() const { return body_kept_.load(std::memory_order_relaxed); }

  // Marks the stream modified. A given dictionary is taken over in place of
  // the old one (null keeps the old one). The body is dropped (an owned
  // buffer freed); generation, file offset and cipher become 0; the raw size
  // is kept.
  void ResetDict(CPDF_Dictionary* dict);
  // ResetDict(dict), then a new owned body of size bytes copied from data
  // (zero bytes when data is null) with Length = size. False when memory
  // runs out (the stream then has no body and raw size 0).
  bool ResetWithData(const KL_BYTE* data, KL_UINT32 size, CPDF_Dictionary* dict);
  // Marks modified and replaces the body with size bytes: the caller's buffer
  // itself when adopt is set (taken over; from KL_Alloc), else an owned copy
  // (zero bytes when data is null). A stream without dictionary gets an empty
  // one; Length = size; unless still_encoded, Filter and DecodeParms are
  // removed. A file body's cipher is dropped. False, with the stream
  // unchanged, when memory runs out (an adopted buffer is then freed).
  bool ReplaceData(KL_BYTE* data, KL_UINT32 size, bool still_encoded, bool adopt);
  // ResetDict(dict), then the body is the whole of the reader (offset 0,
  // generation 0, no cipher) with Length = its size. Borrowed: the reader
  // must outlive the stream.
  void ResetWithFileReader(IKL_FileRead* file, CPDF_Dictionary* dict);

  // Copies count raw bytes starting offset bytes into the body. False when
  // the range lies outside the body or the file read fails.
  bool ReadRawBytes(KL_UINT32 offset, KL_BYTE* buffer, KL_UINT32 count) const;

  // Returns an owned reader of the body block by block: decrypted with the
  // cipher, then, unless raw_only, decoded through the dictionary's filters
  // (cpdf_streamblockreader.h). Borrowed: the stream must outlive the
  // reader. Null when memory runs out. Defined with the block reader.
  std::unique_ptr<CPDF_StreamBlockReader> OpenBlockReader(bool raw_only) const;

  using CPDF_Object::Equals;
  // Equal dictionaries, equal raw sizes and equal raw bodies (decrypted, not
  // decoded; a body that cannot be read makes the streams unequal). other
  // may be null (then not equal).
  bool Equals(const CPDF_Stream* other) const;

 private:
  friend class CPDF_Object;
  CPDF_Stream() : CPDF_Object(kStream) {}
  ~CPDF_Stream();

  void SetDictionary(CPDF_Dictionary* dict);
  void FreeMemoryBody();
  void SetLength(KL_UINT32 size);

  CPDF_Dictionary* dict_ = nullptr;
  KL_UINT32 raw_size_ = 0;
  KL_INT32 generation_ = kMemoryGeneration;
  KL_BYTE* data_ = nullptr;       // the owned memory body
  IKL_FileRead* file_ = nullptr;  // the file body's reader, not owned
  KL_UINT32 file_offset_ = 0;
  mutable std::atomic<bool> body_kept_{false};
  CPDF_ObjectCipher* cipher_ = nullptr;  // not owned
};

#endif  // PDF_DOCUMENT_CPDF_STREAM_H_
