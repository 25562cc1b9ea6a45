// A module's built-in resource data: a directory of 32-bit words, four per
// entry {id, type, offset, size}, over a block of zlib-compressed payloads
// (RunLength for bitmaps). The arrays are borrowed from the module and stay
// valid as long as the object.
#ifndef APP_CHROME_CREADER_BUILTINRESDATA_H_
#define APP_CHROME_CREADER_BUILTINRESDATA_H_

#include <cstdint>
#include <vector>

namespace plat {
class ResourcePack;
}

class CReader_BuiltinResData {
 public:
  virtual ~CReader_BuiltinResData() = default;
  virtual const uint32_t* GetDirectory() = 0;
  // In 32-bit words.
  virtual uint32_t GetDirectoryLength() = 0;
  virtual const uint8_t* GetData() = 0;
  virtual uint32_t GetDataSize() = 0;
};

// The built-in data of a pack compiled by rescomp: its arrays are used in
// place, so the entries give back the directory and the payload block.
// The pack is borrowed and must outlive this object.
class CReader_CompiledResData : public CReader_BuiltinResData {
 public:
  explicit CReader_CompiledResData(const plat::ResourcePack& pack);
  const uint32_t* GetDirectory() override { return directory_.data(); }
  uint32_t GetDirectoryLength() override { return static_cast<uint32_t>(directory_.size()); }
  const uint8_t* GetData() override { return data_; }
  uint32_t GetDataSize() override { return data_size_; }

 private:
  std::vector<uint32_t> directory_;
  const uint8_t* data_ = nullptr;
  uint32_t data_size_ = 0;
};

#endif  // APP_CHROME_CREADER_BUILTINRESDATA_H_
