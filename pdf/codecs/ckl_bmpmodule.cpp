#include "pdf/codecs/ckl_bmpmodule.h"

#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/kl_bmp_imp.h"

struct KL_BmpContext {
  KL_BmpDecoder* engine;
  CKL_BmpModule* module;
  void* client;
  bool failed;  // a fatal error left the engine unusable
  void* (*alloc_func)(size_t size);
  void (*free_func)(void* block);
};

namespace bmp_module_detail {

void* AllocBlock(size_t size) { return KL_Alloc(size); }
void FreeBlock(void* block) { KL_Free(block); }

bool ForwardReposition(KL_BmpDecoder* engine, KL_UINT32 position) {
  auto* context = static_cast<KL_BmpContext*>(engine->context);
  KL_BmpInputWantedFunc callback = context->module->input_wanted_callback;
  return callback && callback(context->client, position);
}

void ForwardRow(KL_BmpDecoder* engine, KL_INT32 row, const KL_BYTE* bytes) {
  auto* context = static_cast<KL_BmpContext*>(engine->context);
  if (KL_BmpRowFunc callback = context->module->row_callback) callback(context->client, row, bytes);
}

using kl_progressive::Guarded;

}  // namespace bmp_module_detail

KL_BmpContext* CKL_BmpModule::Start(void* client) {
  using namespace bmp_module_detail;
  auto* context = static_cast<KL_BmpContext*>(KL_Alloc(sizeof(KL_BmpContext)));
  if (!context) return nullptr;
  *context = KL_BmpContext{nullptr, this, client, false, AllocBlock, FreeBlock};
  context->engine = KL_BmpCreate();
  if (!context->engine) {
    KL_Free(context);
    return nullptr;
  }
  context->engine->error_text = last_error_;
  context->engine->error_handler = KL_CodecCopyError;
  context->engine->reposition = ForwardReposition;
  context->engine->row_ready = ForwardRow;
  context->engine->context = context;
  return context;
}

void CKL_BmpModule::Finish(KL_BmpContext* context) {
  if (!context) return;
  delete context->engine;
  context->free_func(context);
}

KL_UINT32 CKL_BmpModule::GetAvailInput(KL_BmpContext* context, const KL_BYTE** avail) {
  return KL_BmpGetAvailInput(context->engine, avail);
}

void CKL_BmpModule::Input(KL_BmpContext* context, const KL_BYTE* data, KL_UINT32 size) {
  KL_BmpInput(context->engine, data, size);
}

KL_INT32 CKL_BmpModule::ReadHeader(KL_BmpContext* context, KL_INT32* width, KL_INT32* height,
                                   bool* top_down, KL_INT32* components, KL_INT32* palette_count,
                                   const KL_UINT32** palette, CKL_ImageAttributes* attrs) {
  KL_BmpDecoder* engine = context->engine;
  const KL_INT32 result = bmp_module_detail::Guarded(context, last_error_,
                                                     [engine] { return KL_BmpReadHeader(engine); });
  if (result != 1) return result;
  *width = engine->width;
  *height = engine->height;
  *top_down = engine->top_down;
  *components = engine->components;
  *palette_count = engine->palette_count;
  *palette = engine->palette.get();
  if (attrs) {
    attrs->resolution_unit = 3;
    attrs->x_resolution = engine->x_pixels_per_meter;
    attrs->y_resolution = engine->y_pixels_per_meter;
    attrs->bmp_compression = static_cast<KL_INT32>(engine->compression);
  }
  return 1;
}

KL_INT32 CKL_BmpModule::LoadImage(KL_BmpContext* context) {
  KL_BmpDecoder* engine = context->engine;
  return bmp_module_detail::Guarded(context, last_error_,
                                    [engine] { return KL_BmpLoadImage(engine); });
}
