// The XFA entry of a PDF as one byte sequence: the decoded packet streams,
// in order, read as a single file. The packet loader parses it as one XDP
// text.
#ifndef XFA_MODEL_IO_CXFA_PACKETSTREAM_H_
#define XFA_MODEL_IO_CXFA_PACKETSTREAM_H_

#include <cstddef>
#include <vector>

#include "base/kl_stream.h"
#include "base/kl_types.h"

class CPDF_Document;

class CXFA_PacketStream final : public IKL_FileRead {
 public:
  CXFA_PacketStream() = default;
  CXFA_PacketStream(const CXFA_PacketStream&) = delete;
  CXFA_PacketStream& operator=(const CXFA_PacketStream&) = delete;

  // Appends a copy of the bytes; false when the total would pass the
  // largest stream size or memory fails.
  bool AddPiece(const KL_BYTE* data, size_t size);
  KL_INT32 CountPieces() const { return static_cast<KL_INT32>(pieces_.size()); }

  void Release() override { delete this; }
  KL_BOOL IsEOF() override { return 0; }
  KL_FILESIZE GetPosition() override { return 0; }
  size_t ReadBlock(void*, size_t) override { return 0; }
  KL_FILESIZE GetSize() override { return size_; }
  // Copies across pieces; false when the range runs past the end (the
  // bytes that exist are copied).
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override;

 private:
  ~CXFA_PacketStream() = default;

  std::vector<std::vector<KL_BYTE>> pieces_;
  KL_FILESIZE size_ = 0;
};

// The packet streams of the document's XFA entry (the catalog's AcroForm
// dictionary): the streams at the odd positions of the first half of an
// array of names and streams, or the entry itself when it is a stream.
// Null when there is none or none could be read.
CXFA_PacketStream* XFA_LoadPacketStream(CPDF_Document* document);

#endif  // XFA_MODEL_IO_CXFA_PACKETSTREAM_H_
