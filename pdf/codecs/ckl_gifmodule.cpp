#include "pdf/codecs/ckl_gifmodule.h"

#include <cstring>

#include "base/ckl_rect.h"
#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/kl_gif_imp.h"

struct KL_GifContext {
  KL_GifDecoder* engine;
  CKL_GifModule* module;
  void* client;
  bool failed;  // a fatal error left the engine unusable
  void* (*alloc_func)(size_t size);
  void (*free_func)(void* block);
};

namespace gif_module_detail {

void* AllocBlock(size_t size) { return KL_Alloc(size); }
void FreeBlock(void* block) { KL_Free(block); }

KL_GifContext* ContextOf(KL_GifDecoder* engine) {
  return static_cast<KL_GifContext*>(engine->context);
}

void ForwardInputPosition(KL_GifDecoder* engine, KL_UINT32* position) {
  KL_GifContext* context = ContextOf(engine);
  if (auto callback = context->module->input_position_callback) callback(context->client, position);
}

KL_BYTE* ForwardPaletteBuffer(KL_GifDecoder* engine, KL_INT32 size) {
  KL_GifContext* context = ContextOf(engine);
  auto callback = context->module->palette_buffer_callback;
  return callback ? callback(context->client, KL_GifFrameCount(engine), size) : nullptr;
}

bool ForwardFrameRecord(KL_GifDecoder* engine, KL_UINT32 position, KL_INT32 left, KL_INT32 top,
                        KL_INT32 width, KL_INT32 height, KL_INT32 palette_count,
                        const KL_BYTE* palette, KL_INT32 delay, KL_INT32 user_input,
                        KL_INT32 transparent_index, KL_INT32 disposal, KL_INT32 interlace) {
  KL_GifContext* context = ContextOf(engine);
  auto callback = context->module->frame_record_callback;
  if (!callback) return false;
  KL_RECT rect;
  rect.left = left;
  rect.top = top;
  rect.right = left + width;
  rect.bottom = top + height;
  return callback(context->client, position, rect, palette_count, palette, delay, user_input,
                  transparent_index, disposal, interlace);
}

void ForwardRow(KL_GifDecoder* engine, KL_INT32 row, const KL_BYTE* bytes) {
  KL_GifContext* context = ContextOf(engine);
  if (auto callback = context->module->row_callback) callback(context->client, row, bytes);
}

using kl_progressive::Guarded;

// The comment may carry an author (length byte n, n bytes) and then a time
// text (the byte 20, 20 bytes). Each is taken only when the comment really
// holds all of its bytes.
void TakeAuthorAndTime(const std::vector<KL_BYTE>& comment, CKL_ImageAttributes* attrs) {
  const size_t size = comment.size();
  if (size <= 21) return;
  const size_t n = comment[0];
  if (1 + n > size) return;
  attrs->author = n ? CKL_ByteString(comment.data() + 1, static_cast<int>(n)) : CKL_ByteString();
  if (1 + n + 1 + 20 > size || comment[1 + n] != 20) return;
  std::memcpy(attrs->time, comment.data() + 2 + n, 20);
}

}  // namespace gif_module_detail

KL_GifContext* CKL_GifModule::Start(void* client) {
  using namespace gif_module_detail;
  auto* context = static_cast<KL_GifContext*>(KL_Alloc(sizeof(KL_GifContext)));
  if (!context) return nullptr;
  *context = KL_GifContext{nullptr, this, client, false, AllocBlock, FreeBlock};
  context->engine = KL_GifCreate();
  if (!context->engine) {
    KL_Free(context);
    return nullptr;
  }
  KL_GifDecoder* engine = context->engine;
  engine->error_text = last_error_;
  engine->error_handler = KL_CodecCopyError;
  engine->hooks.input_position = ForwardInputPosition;
  engine->hooks.palette_buffer = ForwardPaletteBuffer;
  engine->hooks.frame_record = ForwardFrameRecord;
  engine->hooks.row_ready = ForwardRow;
  engine->context = context;
  return context;
}

void CKL_GifModule::Finish(KL_GifContext* context) {
  if (!context) return;
  delete context->engine;
  context->free_func(context);
}

KL_UINT32 CKL_GifModule::GetAvailInput(KL_GifContext* context, const KL_BYTE** avail) {
  return KL_GifGetAvailInput(context->engine, avail);
}

void CKL_GifModule::Input(KL_GifContext* context, const KL_BYTE* data, KL_UINT32 size) {
  KL_GifInput(context->engine, data, size);
}

KL_INT32 CKL_GifModule::ReadHeader(KL_GifContext* context, KL_INT32* width, KL_INT32* height,
                                   KL_INT32* palette_count, const KL_BYTE** palette,
                                   KL_INT32* background_index) {
  KL_GifDecoder* engine = context->engine;
  const KL_INT32 result = gif_module_detail::Guarded(context, last_error_,
                                                     [engine] { return KL_GifReadHeader(engine); });
  if (result != 1) return result;
  *width = engine->width;
  *height = engine->height;
  *palette_count = engine->global_palette_count;
  *palette = engine->global_palette.get();
  *background_index = engine->background_index;
  return 1;
}

KL_INT32 CKL_GifModule::LoadFrameInfo(KL_GifContext* context, KL_INT32* frame_count) {
  KL_GifDecoder* engine = context->engine;
  const KL_INT32 result = gif_module_detail::Guarded(context, last_error_,
                                                     [engine] { return KL_GifScanBlocks(engine); });
  if (result == 1) *frame_count = KL_GifFrameCount(engine);
  return result;
}

KL_INT32 CKL_GifModule::LoadFrame(KL_GifContext* context, KL_INT32 frame,
                                  CKL_ImageAttributes* attrs) {
  KL_GifDecoder* engine = context->engine;
  const KL_INT32 result = gif_module_detail::Guarded(
      context, last_error_, [engine, frame] { return KL_GifLoadFrame(engine, frame); });
  if (result != 1 || !attrs) return result;
  const KL_GifFrame& record = *engine->frames[static_cast<size_t>(frame)];
  attrs->frame_left = record.left;
  attrs->frame_top = record.top;
  attrs->aspect_ratio = engine->aspect;
  gif_module_detail::TakeAuthorAndTime(engine->comment, attrs);
  return 1;
}
