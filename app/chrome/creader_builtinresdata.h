// Resource data a provider opens: a directory of 32-bit words, four per
// entry {id, type, offset, size}, over a block of packed payloads (zlib
// streams, RunLength for bitmaps). The arrays are borrowed from the module
// that carries them and stay valid as long as it is loaded.
#ifndef APP_CHROME_CREADER_BUILTINRESDATA_H_
#define APP_CHROME_CREADER_BUILTINRESDATA_H_

#include <cstdint>

namespace plat {
class ResourcePack;
}

// The data source of a resource package; it holds no state the provider
// keeps (the provider copies the four values when it is opened).
class IReader_ResourceData {
 public:
  virtual ~IReader_ResourceData() = default;
  // Borrowed: the directory words.
  virtual const uint32_t* GetDirectory() = 0;
  // In 32-bit words (four per entry).
  virtual uint32_t GetDirectoryLength() = 0;
  // Borrowed: the payload block.
  virtual const uint8_t* GetData() = 0;
  virtual uint32_t GetDataSize() = 0;
};

// The data of a pack compiled by rescomp: its directory and payload block
// are the constant arrays of the module, used in place, so a provider over
// them may outlive this object. The pack is borrowed.
class CReader_CompiledResData : public IReader_ResourceData {
 public:
  explicit CReader_CompiledResData(const plat::ResourcePack& pack);
  const uint32_t* GetDirectory() override { return directory_; }
  uint32_t GetDirectoryLength() override { return directory_length_; }
  const uint8_t* GetData() override { return data_; }
  uint32_t GetDataSize() override { return data_size_; }
  // Borrowed: the compiled pack itself, which lives as long as the
  // program and keeps what it has unpacked, so providers opened over it
  // again share its index and payloads.
  const plat::ResourcePack* GetCompiledPack() const { return compiled_; }

 private:
  const plat::ResourcePack* compiled_;
  const uint32_t* directory_;
  uint32_t directory_length_;
  const uint8_t* data_;
  uint32_t data_size_;
};

// The program's own pictures: the toolbar, menu, status-bar, message-bar
// and look images (type 10, PNG) and the version block (id 1, type 16).
class CReader_BuiltinResData : public CReader_CompiledResData {
 public:
  CReader_BuiltinResData();
};

#endif  // APP_CHROME_CREADER_BUILTINRESDATA_H_
