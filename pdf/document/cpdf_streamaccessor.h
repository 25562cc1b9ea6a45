// The one way to a stream's bytes: raw (decrypted, still encoded) or
// decrypted and decoded through the stream's filter chain.
#ifndef PDF_DOCUMENT_CPDF_STREAMACCESSOR_H_
#define PDF_DOCUMENT_CPDF_STREAMACCESSOR_H_

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_StreamAccessor {
 public:
  CPDF_StreamAccessor() = default;
  ~CPDF_StreamAccessor();
  CPDF_StreamAccessor(const CPDF_StreamAccessor&) = delete;
  CPDF_StreamAccessor& operator=(const CPDF_StreamAccessor&) = delete;

  // Loads the stream's bytes, dropping anything loaded before. raw_data
  // asks for the body without decoding. Otherwise, when the dictionary has a
  // Filter, the filter chain decodes it: estimated_size is the size hint for
  // the last decoder, and keep_last_flate leaves a final FlateDecode undone
  // and names it in GetImageDecoder(). A chain stops before an image filter
  // (DCTDecode, JPXDecode ...), which GetImageDecoder() then names; a chain
  // that fails leaves the undecoded bytes. A memory body that needs no
  // decoding is used in place, without a copy.
  // A file body with a cipher is decrypted first, with the stream's object
  // number and generation.
  // False for a null stream (or one that is not a stream) and when the file
  // body cannot be read or decrypted (memory); an empty body loads as null
  // data of size 0.
  // A memory body used in place stays in memory for the stream's life
  // (CPDF_Stream::KeepMemoryBody).
  bool Load(const CPDF_Stream* stream, bool raw_data = false, KL_UINT32 estimated_size = 0,
            bool keep_last_flate = false);
  // Load for a caller that lets the accessor go before the document can hand
  // the stream's body back to the file (a writer within one call, a cache
  // that drops it first, a reader under the document's table lock): a memory
  // body used in place is not kept.
  bool LoadBriefly(const CPDF_Stream* stream, bool raw_data, KL_UINT32 estimated_size = 0);

  // Borrowed: the loaded bytes, valid until the next Load, TakeData or the
  // accessor's destruction (and, when not IsOwned(), until the stream's body
  // changes). Null when nothing is loaded.
  const KL_BYTE* GetData() const { return data_; }
  KL_UINT32 GetSize() const { return size_; }
  // Whether the accessor holds its own copy (else it points into the
  // stream).
  bool IsOwned() const { return owned_; }
  // The name of a final filter left undone for an image decoder, empty when
  // the whole chain was applied.
  const CKL_ByteString& GetImageDecoder() const { return image_decoder_; }
  // Borrowed from the stream dictionary: that filter's DecodeParms, or null.
  const CPDF_Dictionary* GetImageParams() const { return image_params_; }
  // Borrowed: the stream last loaded.
  const CPDF_Stream* GetStream() const { return stream_; }

  // Returns an owned buffer of the GetSize() bytes loaded; release with
  // KL_Free. The accessor's own data is handed over (the accessor then holds
  // nothing and its size is 0);
  // data pointing into the stream is copied. Null when nothing is loaded or
  // memory runs out.
  KL_BYTE* TakeData();

 private:
  void Clear();
  bool LoadBody(const CPDF_Stream* stream, bool raw_data, KL_UINT32 estimated_size,
                bool keep_last_flate, bool keep_body);

  KL_BYTE* data_ = nullptr;
  KL_UINT32 size_ = 0;
  bool owned_ = false;
  CKL_ByteString image_decoder_;
  const CPDF_Dictionary* image_params_ = nullptr;
  const CPDF_Stream* stream_ = nullptr;
};

#endif  // PDF_DOCUMENT_CPDF_STREAMACCESSOR_H_
