// Private to the BMP module: the incremental BMP decoding engine. It reads a
// Windows bitmap file from blocks its client gives it, asks to be
// repositioned at the pixel data and hands every row to a hook.
//
// Rows handed out: 1-, 4- and 8-bit images one palette index byte per pixel;
// 16-bit images blue, green, red; 24- and 32-bit images the stored row (32-bit
// bit-field masks are not applied). Row numbers count from the top.
#ifndef PDF_CODECS_KL_BMP_IMP_H_
#define PDF_CODECS_KL_BMP_IMP_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/codecs/kl_progressive_imp.h"

struct KL_BmpDecoder {
  // Set by the module.
  char* error_text = nullptr;
  KL_CodecErrorHandler error_handler = nullptr;
  // Asks the client to deliver the input from file offset position on (it
  // calls KL_BmpInput before answering); false when it cannot.
  bool (*reposition)(KL_BmpDecoder* decoder, KL_UINT32 position) = nullptr;
  void (*row_ready)(KL_BmpDecoder* decoder, KL_INT32 row, const KL_BYTE* bytes) = nullptr;
  void* context = nullptr;  // the module's context

  // File header.
  KL_UINT16 type = 0;
  KL_UINT32 file_size = 0;
  KL_UINT32 data_offset = 0;

  // Image values.
  KL_INT32 width = 0;
  KL_INT32 height = 0;
  KL_UINT32 compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
  KL_INT32 components = 0;
  KL_UINT32 src_row_bytes = 0;
  KL_UINT32 out_row_bytes = 0;
  KL_UINT16 bit_count = 0;
  KL_UINT32 colors_used = 0;
  bool top_down = false;
  KL_INT32 palette_count = 0;
  bool core_header = false;
  KL_UINT32 info_size = 0;
  KL_INT32 x_pixels_per_meter = 0;
  KL_INT32 y_pixels_per_meter = 0;
  KL_UINT32 red_mask = 0;
  KL_UINT32 green_mask = 0;
  KL_UINT32 blue_mask = 0;

  std::unique_ptr<KL_UINT32, KL_FreeDeleter> palette;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> line;  // out_row_bytes
  KL_INT32 rows_done = 0;
  // Where a run-length row resumes: 0, or the column a delta moved to.
  KL_UINT32 line_pos = 0;

  KL_ProgressiveInput input;
  // 1 header, 2 masks or palette, 3 reposition, 4 rows, 0 finished.
  KL_INT32 state = 1;
};

// Returns an owned engine in state 1; release with delete. Null when memory
// runs out.
KL_BmpDecoder* KL_BmpCreate();

// These answer 1 (done), 2 (more input needed) or throw KL_CodecAbort after
// the error handler received the text.
// Header, masks and palette: state 1 to state 3.
KL_INT32 KL_BmpReadHeader(KL_BmpDecoder* decoder);
// Repositioning and rows: state 3 to state 0.
KL_INT32 KL_BmpLoadImage(KL_BmpDecoder* decoder);

// Installs a new input block (borrowed until the next KL_BmpInput).
void KL_BmpInput(KL_BmpDecoder* decoder, const KL_BYTE* data, KL_UINT32 size);
// Uncommitted bytes of the block; *start (when given) their first, or null.
KL_UINT32 KL_BmpGetAvailInput(KL_BmpDecoder* decoder, const KL_BYTE** start);

#endif  // PDF_CODECS_KL_BMP_IMP_H_
