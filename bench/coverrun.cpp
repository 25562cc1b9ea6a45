// Book covers as one process: a headless session with the page and render
// modules running, then each file's first page written as a 110 x 150 JPEG
// cover by a temporary document (the reader's cover request). Prints how
// many covers were written so the work cannot be skipped.
//
//   coverrun OUT_FOLDER FILE.pdf ...
//
// bench/cover_bench.sh compares it with pdftoppm writing the same JPEGs.
#include <cstdio>
#include <memory>
#include <string>

#include "app/core/config/creader_runtimestate.h"
#include "app/core/resources/reader_resources.h"
#include "platform/testing/ui_session.h"
#include "shell/document/cpdfdoc.h"
#include "shell/startup/reader_coremodules.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: coverrun OUT_FOLDER FILE.pdf ...\n", stderr);
    return 2;
  }
  Reader_GetRuntimeState();
  plat::test::UiSession ui;
  Reader_RegisterProgramResources();
  CReader_CoreModules modules;
  if (!modules.Start()) return 1;
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string out = std::string(argv[1]) + "/cover" + std::to_string(i - 1) + ".jpg";
    auto doc = std::make_unique<CPDFDoc>();
    written += doc->RenderCoverImage(CKL_WideString::FromUTF8(argv[i]),
                                     CKL_WideString::FromUTF8(out.c_str()));
  }
  modules.Stop();
  std::printf("covers: %d\n", written);
  return written == argc - 2 ? 0 : 1;
}
