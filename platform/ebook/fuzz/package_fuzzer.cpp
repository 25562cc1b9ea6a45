// libFuzzer target over the package files: the input's parts (split at
// lines "--") become the container, the OPF, the NCX, the nav and a chapter
// of an archive the harness zips, which is then loaded and shown.
#include <zip.h>

#include "platform/ebook/fuzz/fuzz_support.h"

namespace {

std::string Zip(const std::vector<std::string>& parts) {
  static const char* names[] = {"META-INF/container.xml", "OEBPS/content.opf", "OEBPS/toc.ncx",
                                "OEBPS/nav.xhtml", "OEBPS/text/c1.xhtml"};
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(out);
  zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &error);
  std::string bytes;
  if (z) {
    zip_file_add(z, "mimetype", zip_source_buffer(z, "application/epub+zip", 20, 0), 0);
    for (size_t i = 0; i < parts.size() && i < 5; ++i)
      zip_file_add(z, names[i], zip_source_buffer(z, parts[i].data(), parts[i].size(), 0), 0);
    if (zip_close(z) == 0 && zip_source_open(out) == 0) {
      char buffer[65536];
      zip_int64_t n;
      while ((n = zip_source_read(out, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(n));
      zip_source_close(out);
    } else {
      zip_discard(z);
    }
  }
  zip_source_free(out);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace

int LectrixPackageFuzzOne(const uint8_t* data, size_t size) {
  lx_fuzz::EnsurePool();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  size_t at = 0;
  while (parts.size() < 5) {
    const size_t next = input.find("\n--\n", at);
    parts.push_back(input.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) break;
    at = next + 4;
  }
  lx_fuzz::ShowEpub(Zip(parts));
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return LectrixPackageFuzzOne(data, size);
}
#endif
