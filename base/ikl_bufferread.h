// IKL_BufferRead: a source that hands its data out block by block, the input
// of the XML reader (CKL_XMLElement::Parse).
#ifndef BASE_IKL_BUFFERREAD_H_
#define BASE_IKL_BUFFERREAD_H_

#include <cstddef>

#include "base/kl_stream.h"
#include "base/kl_types.h"

class IKL_BufferRead : public IKL_StreamRead {
 public:
  // IKL_StreamRead: Release deletes the source; IsEOF is true when no block
  // follows the current one; GetPosition is the offset just past the
  // current block. Reading into a caller's buffer is not supported.
  size_t ReadBlock(void* buffer, size_t size) override { return 0; }
  // Moves to the next block, or with restart to the first one. False when
  // there is none or it cannot be read; the current block is then unchanged.
  virtual bool ReadNextBlock(bool restart = false) = 0;
  // Borrowed: the current block, valid until the next ReadNextBlock or the
  // release of the source.
  virtual const KL_BYTE* GetBlockBuffer() = 0;
  virtual size_t GetBlockSize() = 0;
  // The offset of the current block's first byte in the whole data.
  virtual size_t GetBlockOffset() = 0;

 protected:
  virtual ~IKL_BufferRead() = default;
};

#endif  // BASE_IKL_BUFFERREAD_H_
