// The checksum a save stores for the XFA packets: each packet's markup is
// tokenized, re-serialised in a canonical form (empty elements as start and
// end tag, whitespace between tags dropped) and hashed with SHA-1; the
// checksum is the Base64 text of the digest.
#ifndef XFA_MODEL_IO_CXFA_CHECKSUMCONTEXT_H_
#define XFA_MODEL_IO_CXFA_CHECKSUMCONTEXT_H_

#include <memory>

#include "base/ckl_bytestring.h"
#include "base/kl_stream.h"
#include "base/kl_types.h"

class CKL_MarkupTokenizer;
struct PDF_SHA1Context;

class CXFA_ChecksumContext {
 public:
  CXFA_ChecksumContext();
  ~CXFA_ChecksumContext();
  CXFA_ChecksumContext(const CXFA_ChecksumContext&) = delete;
  CXFA_ChecksumContext& operator=(const CXFA_ChecksumContext&) = delete;

  void Release() { delete this; }
  // Closes a computation in progress and starts a new one; false when the
  // tokenizer cannot be made.
  bool StartChecksum();
  // Adds one packet's markup (the whole source); false without a started
  // computation, without a source or when the markup cannot be read.
  bool UpdateChecksum(IKL_FileRead* source);
  // Ends the computation and keeps its checksum text.
  void FinishChecksum();
  void GetChecksum(CKL_ByteString& checksum) const { checksum = checksum_; }

 private:
  CKL_MarkupTokenizer* tokenizer_ = nullptr;
  std::unique_ptr<PDF_SHA1Context> sha1_;
  CKL_ByteString checksum_;
};

// Null when memory fails.
CXFA_ChecksumContext* XFA_CreateChecksumContext();

#endif  // XFA_MODEL_IO_CXFA_CHECKSUMCONTEXT_H_
