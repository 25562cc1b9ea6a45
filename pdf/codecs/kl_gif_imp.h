// Private to the GIF module: the incremental GIF decoding engine. A first
// pass records every frame (image descriptor, local colour table, graphic
// control data, file position of the image data) up to the trailer; each
// frame is then decoded on demand from its data position, rows handed to a
// hook (interlaced frames in interlace order).
#ifndef PDF_CODECS_KL_GIF_IMP_H_
#define PDF_CODECS_KL_GIF_IMP_H_

#include <cstddef>
#include <memory>
#include <vector>

#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/codecs/ckl_giflzwdecoder.h"
#include "pdf/codecs/kl_progressive_imp.h"

// The bytes of a comment that are kept: all that the author and time read
// (a length byte, up to 255 bytes of author, a length byte and 20 bytes of
// time), so a long comment is passed over, not copied.
inline constexpr size_t kGifCommentKept = 1 + 255 + 1 + 20;

struct KL_GifGraphicControl {
  KL_BYTE flags = 0;
  KL_UINT16 delay = 0;
  KL_BYTE transparent_index = 0;
};

struct KL_GifPlainText {
  std::unique_ptr<KL_GifGraphicControl> control;
  KL_BYTE header[13] = {};
  std::vector<KL_BYTE> text;
};

struct KL_GifFrame {
  std::unique_ptr<KL_GifGraphicControl> control;
  // The local colour table (3 bytes per entry) in the buffer the client's
  // palette hook gave; freed with KL_Free. Null when there is none.
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> local_palette;
  KL_INT32 local_palette_count = 0;
  KL_UINT16 left = 0;
  KL_UINT16 top = 0;
  KL_UINT16 width = 0;
  KL_UINT16 height = 0;
  KL_BYTE packed = 0;
  KL_BYTE min_code_size = 0;
  KL_UINT32 data_position = 0;
};

struct KL_GifDecoder;

struct KL_GifHooks {
  // The file offset of the current input block's first byte.
  void (*input_position)(KL_GifDecoder* decoder, KL_UINT32* position) = nullptr;
  // A buffer of size bytes for a local colour table, or null.
  KL_BYTE* (*palette_buffer)(KL_GifDecoder* decoder, KL_INT32 size) = nullptr;
  // Asks the client to deliver the input from the frame's data position
  // (calling KL_GifInput before it returns); false when it cannot.
  bool (*frame_record)(KL_GifDecoder* decoder, KL_UINT32 position, KL_INT32 left, KL_INT32 top,
                       KL_INT32 width, KL_INT32 height, KL_INT32 palette_count,
                       const KL_BYTE* palette, KL_INT32 delay, KL_INT32 user_input,
                       KL_INT32 transparent_index, KL_INT32 disposal, KL_INT32 interlace) = nullptr;
  void (*row_ready)(KL_GifDecoder* decoder, KL_INT32 row, const KL_BYTE* bytes) = nullptr;
};

struct KL_GifDecoder {
  // Set by the module.
  char* error_text = nullptr;
  KL_CodecErrorHandler error_handler = nullptr;
  KL_GifHooks hooks;
  void* context = nullptr;

  // Logical screen.
  KL_UINT16 width = 0;
  KL_UINT16 height = 0;
  KL_INT32 global_palette_count = 0;
  bool sort_flag = false;
  KL_INT32 color_resolution = 0;
  KL_BYTE background_index = 0;
  KL_BYTE aspect = 0;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> global_palette;

  std::unique_ptr<CKL_GifLZWDecoder> lzw;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> row_buffer;
  KL_UINT32 row_pos = 0;  // bytes of the current row decoded
  KL_INT32 pass = 0;
  KL_INT32 current_row = 0;
  KL_INT32 current_frame = -1;
  // Whether the current frame's first data sub-block has been taken.
  bool data_started = false;

  std::vector<std::unique_ptr<KL_GifFrame>> frames;
  std::vector<KL_BYTE> comment;
  std::unique_ptr<KL_GifGraphicControl> pending_control;
  std::vector<std::unique_ptr<KL_GifPlainText>> plain_texts;

  KL_ProgressiveInput input;
  // 1 expect a block, 2 trailer seen / ready, 3 extension label, 5 comment,
  // 6 graphic control, 7 plain text, 8 other extension, 9 image descriptor,
  // 10 image data, 11 plain-text data.
  KL_INT32 state = 1;
};

// Returns an owned engine in state 1; release with delete. Null when memory
// runs out.
KL_GifDecoder* KL_GifCreate();

// These answer 1, 2 (more input needed) or throw KL_CodecAbort after the
// error handler received the text.
KL_INT32 KL_GifReadHeader(KL_GifDecoder* decoder);
// 1 when the trailer is reached.
KL_INT32 KL_GifScanBlocks(KL_GifDecoder* decoder);
KL_INT32 KL_GifFrameCount(const KL_GifDecoder* decoder);
// 1 when the frame is finished; 0 for an index outside the frame list.
KL_INT32 KL_GifLoadFrame(KL_GifDecoder* decoder, KL_INT32 frame);

void KL_GifInput(KL_GifDecoder* decoder, const KL_BYTE* data, KL_UINT32 size);
KL_UINT32 KL_GifGetAvailInput(KL_GifDecoder* decoder, const KL_BYTE** start);

#endif  // PDF_CODECS_KL_GIF_IMP_H_
