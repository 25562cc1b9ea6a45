// CReader_FileFilter: one registered file filter ("Description|*.ext"),
// with the extension taken after the bar and an optional private copy of
// the caller's 20-byte description block.
#ifndef APP_OBJECTS_APPLICATION_CREADER_FILEFILTER_H_
#define APP_OBJECTS_APPLICATION_CREADER_FILEFILTER_H_

#include <array>
#include <cstdint>
#include <memory>

#include "base/ckl_widestring.h"

class CReader_FileFilter {
 public:
  static constexpr size_t kBlockSize = 20;

  // `block` may be null; otherwise kBlockSize bytes are read, of which those
  // from the block's own size (its first 32-bit field) on are zeroed.
  CReader_FileFilter(const void* block, const CKL_WideString& filter);

  const CKL_WideString& GetFilter() const { return filter_; }
  // The text after the bar and the character that follows it ("*"):
  // ".pdf" for "PDF Files(*.pdf)|*.pdf"; empty without a bar.
  const CKL_WideString& GetExtension() const { return extension_; }
  // Null when no block was given.
  const uint8_t* GetBlock() const { return block_ ? block_->data() : nullptr; }
  int32_t GetIndex() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }

 private:
  std::unique_ptr<std::array<uint8_t, kBlockSize>> block_;
  CKL_WideString filter_;
  CKL_WideString extension_;
  int32_t index_ = -1;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_FILEFILTER_H_
