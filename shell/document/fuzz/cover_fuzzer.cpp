// libFuzzer target of the cover image: the input is the bytes of a PDF
// file, written to a temporary file and drawn as a cover by a temporary
// document into another temporary file. The page and render modules must
// run (the fuzzer starts them once; the replay test around its calls).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/core/resources/reader_resources.h"
#include "shell/document/cpdfdoc.h"
#include "shell/startup/reader_coremodules.h"

int KL_CoverFuzzOne(const uint8_t* data, size_t size) {
  char folder[] = "/tmp/cover_fuzz_XXXXXX";
  if (!mkdtemp(folder)) return 0;
  const std::string source = std::string(folder) + "/in.pdf";
  const std::string image = std::string(folder) + "/out.jpg";
  if (FILE* file = std::fopen(source.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    auto doc = std::make_unique<CPDFDoc>();
    doc->RenderCoverImage(CKL_WideString::FromUTF8(source.c_str()),
                          CKL_WideString::FromUTF8(image.c_str()));
  }
  std::remove(image.c_str());
  std::remove(source.c_str());
  rmdir(folder);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CReader_CoreModules* modules = [] {
    Reader_RegisterProgramResources();
    auto* started = new CReader_CoreModules();
    started->Start();
    return started;
  }();
  (void)modules;
  return KL_CoverFuzzOne(data, size);
}
#endif
