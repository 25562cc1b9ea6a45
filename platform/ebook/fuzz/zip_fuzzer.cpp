// libFuzzer target over the archive reader: the input as a book's archive,
// its container and every entry a package names read through the limits.
#include "platform/ebook/fuzz/fuzz_support.h"
#include "platform/ebook/lx_zip.h"

int LectrixZipFuzzOne(const uint8_t* data, size_t size) {
  lx_fuzz::EnsurePool();
  lx_fuzz::Bytes file(std::string(reinterpret_cast<const char*>(data), size));
  try {
    lx::Archive archive;
    if (archive.Open(&file.record) != LX_OK) return 0;
    lx::Vector<uint8_t> bytes;
    for (const char* name : {"mimetype", "META-INF/container.xml", "META-INF/encryption.xml",
                             "OEBPS/content.opf", "content.opf", "a.xhtml"})
      archive.Read(lx::String(name), &bytes);
  } catch (const std::bad_alloc&) {
  }
  lx_fuzz::ShowEpub(file.data);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return LectrixZipFuzzOne(data, size);
}
#endif
