#include "pdf/graphics/ckl_fontcache.h"

CKL_FontCache::CKL_FontCache() = default;

CKL_FontCache::~CKL_FontCache() { KL_DeleteCriticalSection(&lock_); }
