#include "pdf/codecs/ckl_jbig2module.h"

#include <cstring>

#include "base/kl_stream.h"
#include "pdf/codecs/ckl_jbig2context.h"
#include "pdf/codecs/ckl_jbig2image.h"

CKL_JBig2Module::~CKL_JBig2Module() = default;

void* CKL_JBig2Module::Alloc(size_t size) { return KL_AllocArray(size, 1, 0); }

void* CKL_JBig2Module::Realloc(void* block, size_t size) {
  return KL_ReallocArray(block, size, 1, 0);
}

void CKL_JBig2Module::Free(void* block) { KL_Free(block); }

bool CKL_JBig2Module::DecodeFile(IKL_FileRead* file, KL_INT32* width, KL_INT32* height,
                                 KL_INT32* pitch, KL_BYTE** buffer, IKL_PauseCheck*) {
  if (!file) return false;
  const KL_FILESIZE size = file->GetSize();
  if (size <= 0) return false;
  KL_JBig2Array<KL_BYTE> data(static_cast<KL_BYTE*>(Alloc(static_cast<size_t>(size))),
                              KL_JBig2BlockFree{this});
  if (!data || !file->ReadBlock(data.get(), 0, static_cast<size_t>(size))) return false;
  CKL_JBig2Context* context = CKL_JBig2Context::Create(
      this, nullptr, 0, data.get(), static_cast<KL_UINT32>(size), CKL_JBig2Context::kFile);
  if (!context) return false;
  KL_JBig2Ptr<CKL_JBig2Image> page;
  const KL_INT32 code = context->DecodePage(&page);
  CKL_JBig2Context::Destroy(context);
  if (code != KL_JBIG2_SUCCESS || !page || !page->GetData()) return false;
  *width = page->GetWidth();
  *height = page->GetHeight();
  *pitch = page->GetStride();
  *buffer = page->DetachData();
  return true;
}

bool CKL_JBig2Module::Decode(KL_INT32 width, KL_INT32 height, const KL_BYTE* src,
                             KL_UINT32 src_size, const KL_BYTE* global_data, KL_UINT32 global_size,
                             KL_BYTE* dest, KL_INT32 dest_pitch, IKL_PauseCheck*) {
  if (!dest || width <= 0 || height <= 0 || dest_pitch < (width + 7LL) / 8) return false;
  const size_t bytes = static_cast<size_t>(height) * static_cast<size_t>(dest_pitch);
  memset(dest, 0, bytes);
  CKL_JBig2Context* context = CKL_JBig2Context::Create(
      this, global_data, global_data ? global_size : 0, src, src_size, CKL_JBig2Context::kEmbedded);
  if (!context) return false;
  const KL_INT32 code = context->DecodeIntoBuffer(dest, width, height, dest_pitch);
  CKL_JBig2Context::Destroy(context);
  if (code != KL_JBIG2_SUCCESS) return false;
  // The callers' 1-bit images are 0 for black. Pages may be 512 MiB:
  // inverted a word at a time.
  size_t i = 0;
  for (; i + sizeof(KL_UINT64) <= bytes; i += sizeof(KL_UINT64)) {
    KL_UINT64 word;
    memcpy(&word, dest + i, sizeof(word));
    word = ~word;
    memcpy(dest + i, &word, sizeof(word));
  }
  for (; i < bytes; ++i) dest[i] = static_cast<KL_BYTE>(~dest[i]);
  return true;
}
