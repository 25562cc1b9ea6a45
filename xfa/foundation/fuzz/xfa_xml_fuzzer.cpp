// libFuzzer target over the XML syntax parser, tree parser, handler parser
// and writer: the input is read as a UTF-8 and as a UTF-16LE stream, parsed
// with a pause check driven by its first byte, saved to memory and the
// output parsed again; the same bytes go through the handler parser. The
// seed corpus is xfa/foundation/fuzz/xml_seeds; the test suite replays it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/kl_stream.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/xml/ckl_xmldocument.h"

namespace xml_fuzzer_detail {

class MemoryRead final : public IKL_FileRead {
 public:
  MemoryRead(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(size_); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) > size_ || size > size_ - offset) return false;
    if (size) std::memcpy(buffer, data_ + offset, size);
    return true;
  }
  using IKL_FileRead::ReadBlock;

 private:
  const uint8_t* data_;
  size_t size_;
};

class MemoryWrite final : public IKL_FileWrite {
 public:
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data.size()); }
  KL_BOOL Flush() override { return true; }
  KL_BOOL WriteBlock(const void* bytes, KL_FILESIZE offset, size_t size) override {
    if (data.size() < offset + size) data.resize(offset + size);
    std::memcpy(&data[offset], bytes, size);
    return true;
  }
  using IKL_FileWrite::WriteBlock;
  std::string data;
};

class Pause final : public IKL_PauseCheck {
 public:
  explicit Pause(uint8_t pattern) : pattern_(pattern) {}
  KL_BOOL ShouldPause() override { return (pattern_ >> (calls_++ & 7)) & 1; }

 private:
  uint8_t pattern_;
  unsigned calls_ = 0;
};

void Parse(CKL_XMLDocument* document, IKL_PauseCheck* pause) {
  for (int guard = 0; guard < 100000; ++guard) {
    const KL_INT32 progress = document->DoParse(pause);
    if (progress < 0 || progress >= 100) return;
    // Structure errors stop below 100 without consuming more when the
    // stream has ended; a later call resumes, so keep going a while.
  }
}

void Load(const void* data, size_t size, KL_UINT16 code_page, uint8_t pattern) {
  MemoryRead source(data, size);
  CKL_Stream* stream = KL_CreateStreamFromFileRead(&source, KL_STREAM_READ | KL_STREAM_TEXT);
  CKL_XMLDocument* document = KL_CreateXMLDocument();
  if (!stream || !document) {
    if (stream) stream->Release();
    if (document) document->Release();
    return;
  }
  if (stream->GetByteOrderMark(nullptr) == 0) stream->SetCodePage(code_page);
  Pause pause(pattern);
  if (document->LoadXML(stream, 4096, 128, nullptr)) Parse(document, &pause);
  MemoryWrite sink;
  CKL_Stream* out = KL_CreateStreamFromFileWrite(&sink, KL_STREAM_WRITE | KL_STREAM_TEXT);
  if (out) {
    out->SetCodePage(65001);
    document->SaveXML(out, pattern & 1);
    out->Release();
  }
  document->Release();
  stream->Release();
  // The writer's output loads again.
  MemoryRead again(sink.data.data(), sink.data.size());
  CKL_Stream* second = KL_CreateStreamFromFileRead(&again, KL_STREAM_READ | KL_STREAM_TEXT);
  CKL_XMLDocument* reloaded = KL_CreateXMLDocument();
  if (second && reloaded && reloaded->LoadXML(second, 4096, 128, nullptr)) Parse(reloaded, nullptr);
  if (reloaded) reloaded->Release();
  if (second) second->Release();
}

void HandlerParse(const void* data, size_t size) {
  KL_XMLParserHandler handler{};
  handler.OnTagEnter = [](KL_XMLParserHandler*, KL_INT32, KL_XMLTag* tag) {
    (void)tag->name.GetLength();
  };
  handler.OnData = [](KL_XMLParserHandler*, KL_INT32, const CKL_WideString& text) {
    (void)text.GetLength();
  };
  MemoryRead source(data, size);
  CKL_Stream* stream = KL_CreateStreamFromFileRead(&source, KL_STREAM_READ | KL_STREAM_TEXT);
  CKL_XMLDocument* document = KL_CreateXMLDocument();
  if (stream && document && document->LoadXML(stream, 4096, 128, &handler))
    Parse(document, nullptr);
  if (document) document->Release();
  if (stream) stream->Release();
}

}  // namespace xml_fuzzer_detail

int KL_XFAXmlFuzzOne(const uint8_t* data, size_t size) {
  using namespace xml_fuzzer_detail;
  if (size > (1 << 20)) return 0;
  const uint8_t pattern = size ? data[0] : 0;
  Load(data, size, 65001, pattern);
  // The same bytes as UTF-16LE: each byte becomes one unit.
  std::u16string wide(1, u'\xFEFF');
  for (size_t i = 0; i < size; ++i) wide += static_cast<char16_t>(data[i]);
  std::string bytes;
  for (char16_t c : wide) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  Load(bytes.data(), bytes.size(), 1200, pattern);
  HandlerParse(data, size);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFAXmlFuzzOne(data, size);
}
#endif
