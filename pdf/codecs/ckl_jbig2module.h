// The JBIG2 member of the codec module set: decodes bilevel images coded as
// ITU-T T.88 (JBIG2), either an embedded stream of a PDF JBIG2Decode image
// (with its optional JBIG2Globals data) into the caller's 1-bit buffer, or a
// stand-alone JBIG2 file into a new buffer. It is also the allocator every
// JBIG2 object of its decodings is made through.
#ifndef PDF_CODECS_CKL_JBIG2MODULE_H_
#define PDF_CODECS_CKL_JBIG2MODULE_H_

#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2Module : public CKL_Object, public IKL_JBig2Allocator {
 public:
  CKL_JBig2Module() = default;
  virtual ~CKL_JBig2Module();

  // Decodes the first page of the JBIG2 file the reader holds. On true
  // *buffer is an owned pixel buffer of *pitch x *height bytes (1 = black,
  // rows padded to 32-bit words); release with KL_Free. False when the file
  // cannot be read, is not JBIG2, holds no page, or fails to decode. The
  // pause check is not asked: decoding runs to completion in one call.
  virtual bool DecodeFile(IKL_FileRead* file, KL_INT32* width, KL_INT32* height, KL_INT32* pitch,
                          KL_BYTE** buffer, IKL_PauseCheck* pause);

  // Decodes an embedded stream (src, with the globals data when global_data
  // is given with a nonzero size) into dest, width x height pixels in rows
  // of dest_pitch bytes (at least (width + 7) / 8), with 0 for black and 1
  // for white. dest is cleared first. False on bad arguments or when the
  // data fails to decode; dest may then hold a partly decoded page (not
  // inverted). The pause check is not asked.
  virtual bool Decode(KL_INT32 width, KL_INT32 height, const KL_BYTE* src, KL_UINT32 src_size,
                      const KL_BYTE* global_data, KL_UINT32 global_size, KL_BYTE* dest,
                      KL_INT32 dest_pitch, IKL_PauseCheck* pause);

  // IKL_JBig2Allocator over the base library's memory manager. The reports
  // are discarded.
  void* Alloc(size_t size) override;
  void* Realloc(void* block, size_t size) override;
  void Free(void* block) override;
  void ReportCheck(const char* text) override {}
  void ReportError(const char* format, ...) override {}
  void ReportWarning(const char* format, ...) override {}
  void ReportTrace(const char* format, ...) override {}
};

#endif  // PDF_CODECS_CKL_JBIG2MODULE_H_
