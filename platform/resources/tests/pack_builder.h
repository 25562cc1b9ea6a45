// Builds hand-made packs for the tests: entries with zlib or RunLength
// payloads, raw payload bytes, and entries pointing anywhere.
#ifndef PLATFORM_RESOURCES_TESTS_PACK_BUILDER_H_
#define PLATFORM_RESOURCES_TESTS_PACK_BUILDER_H_

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/kl_runlength.h"
#include "platform/resources/resource_pack.h"

namespace plat_test {

class PackBuilder {
 public:
  // An entry whose payload is the bytes packed the way the type asks.
  PackBuilder& Add(uint32_t id, uint32_t type, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> packed;
    if (type == 2) {
      packed.resize(KL_RunLengthEncode(bytes.data(), bytes.size(), nullptr));
      KL_RunLengthEncode(bytes.data(), bytes.size(), packed.data());
    } else {
      uLongf size = compressBound(static_cast<uLong>(bytes.size()));
      packed.resize(size);
      compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()),
                Z_DEFAULT_COMPRESSION);
      packed.resize(size);
    }
    return AddRaw(id, type, packed);
  }
  PackBuilder& AddText(uint32_t id, uint32_t type, const std::string& text) {
    return Add(id, type, std::vector<uint8_t>(text.begin(), text.end()));
  }
  // An entry over raw payload bytes, stored as given.
  PackBuilder& AddRaw(uint32_t id, uint32_t type, const std::vector<uint8_t>& payload) {
    directory_.insert(directory_.end(), {id, type, static_cast<uint32_t>(data_.size()),
                                         static_cast<uint32_t>(payload.size())});
    data_.insert(data_.end(), payload.begin(), payload.end());
    return *this;
  }
  // An entry with any offset and size.
  PackBuilder& AddEntry(uint32_t id, uint32_t type, uint32_t offset, uint32_t size) {
    directory_.insert(directory_.end(), {id, type, offset, size});
    return *this;
  }
  // A string block of counted strings.
  PackBuilder& AddStrings(uint32_t block, const std::vector<std::u16string>& strings) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 16; ++i) {
      const std::u16string s = i < static_cast<int>(strings.size()) ? strings[i] : u"";
      bytes.push_back(static_cast<uint8_t>(s.size()));
      bytes.push_back(static_cast<uint8_t>(s.size() >> 8));
      for (char16_t c : s) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
      }
    }
    return Add(block, 6, bytes);
  }
  std::vector<uint32_t>& directory() { return directory_; }
  std::vector<uint8_t>& data() { return data_; }
  std::unique_ptr<plat::ResourcePack> Build(size_t extra_words = 0) {
    return std::make_unique<plat::ResourcePack>(directory_.data(), directory_.size() + extra_words,
                                                data_.data(), data_.size());
  }

 private:
  std::vector<uint32_t> directory_;
  std::vector<uint8_t> data_;
};

}  // namespace plat_test

#endif  // PLATFORM_RESOURCES_TESTS_PACK_BUILDER_H_
