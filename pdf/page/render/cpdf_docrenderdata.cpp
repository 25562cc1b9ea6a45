#include "pdf/page/render/cpdf_docrenderdata.h"

#include <new>

#include "base/ckl_rect.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/graphics/ckl_fontcache.h"
#include "pdf/page/functions/cpdf_function.h"
#include "pdf/page/render/cpdf_transferfunc.h"

CPDF_DocRenderData::CPDF_DocRenderData(CPDF_Document* document)
    : document_(document), font_cache_(new CKL_FontCache(true)) {}

CPDF_DocRenderData::~CPDF_DocRenderData() {
  type3_caches_.clear();
  transfer_funcs_.clear();
  font_cache_.reset();
  KL_DeleteCriticalSection(&lock_);
}

CPDF_Type3Cache* CPDF_DocRenderData::GetCachedType3(CPDF_Type3Font* font) {
  if (!font) return nullptr;
  KL_ScopedLock lock(&lock_);
  auto it = type3_caches_.find(font);
  if (it != type3_caches_.end()) return it->second.get();
  std::unique_ptr<CPDF_Type3Cache> cache(new (std::nothrow) CPDF_Type3Cache(font));
  if (!cache) return nullptr;
  CPDF_Type3Cache* result = cache.get();
  try {
    type3_caches_.emplace(font, std::move(cache));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return result;
}

CPDF_TransferFunc* CPDF_DocRenderData::GetTransferFunc(const CPDF_Object* object) {
  if (!object) return nullptr;
  // Pages of one document render on several threads; the map and the
  // building of a table are guarded alike so a table is built once.
  KL_ScopedLock lock(&lock_);
  auto it = transfer_funcs_.find(object);
  if (it != transfer_funcs_.end()) return it->second.get();

  std::unique_ptr<CPDF_Function> funcs[3];
  bool single = false;
  const CPDF_Object* direct = object->Resolve();
  if (const CPDF_Array* array = direct ? direct->AsArray() : nullptr) {
    if (array->GetCount() < 3) return nullptr;
    for (KL_INT32 i = 0; i < 3; ++i) {
      funcs[i] = CPDF_Function::Load(array->GetValue(i));
      if (!funcs[i]) return nullptr;
    }
  } else {
    funcs[0] = CPDF_Function::Load(object);
    if (!funcs[0]) return nullptr;
    single = true;
  }
  std::unique_ptr<CPDF_TransferFunc> table(new (std::nothrow) CPDF_TransferFunc);
  if (!table) return nullptr;
  table->identity_ = 1;
  KL_FLOAT output[16];
  // funcs[0..2] are red, green, blue; the rows are blue, green, red.
  for (KL_INT32 i = 0; i < 256; ++i) {
    for (KL_INT32 channel = 0; channel < 3; ++channel) {
      const CPDF_Function* func = single ? funcs[0].get() : funcs[channel].get();
      KL_INT32 value = i;
      KL_FLOAT input = i / 255.0f;
      KL_INT32 count = 0;
      if (func && func->CountOutputs() <= 16 && func->Call(&input, 1, output, count) && count > 0) {
        value = KL_Round(output[0] * 255);
        if (value < 0) value = 0;
        if (value > 255) value = 255;
      }
      table->samples_[2 - channel][i] = static_cast<KL_BYTE>(value);
      if (value != i) table->identity_ = 0;
    }
  }
  CPDF_TransferFunc* result = table.get();
  try {
    transfer_funcs_.emplace(object, std::move(table));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return result;
}
