#include "xfa/model/document/xfa_decodeimage.h"

#include "base/kl_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "xfa/widgets/graphics/ckl_imagefileloader.h"

namespace xfa_decodeimage {

// Lends the caller's stream to the loader, which releases what it is
// given.
class BorrowedRead final : public IKL_FileRead {
 public:
  explicit BorrowedRead(IKL_FileRead* inner) : inner_(inner) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return inner_->GetSize(); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    return inner_->ReadBlock(buffer, offset, size);
  }
  using IKL_FileRead::ReadBlock;

 private:
  IKL_FileRead* inner_;
};

}  // namespace xfa_decodeimage

CKL_Bitmap* XFA_DecodeImage(IKL_FileRead* stream, KL_INT32 kind) {
  if (!stream) return nullptr;
  xfa_decodeimage::BorrowedRead borrowed(stream);
  CKL_ImageFileLoader loader;
  if (loader.LoadFromStream(&borrowed, kind) != 0) return nullptr;
  return loader.TakeBitmap().release();
}
