// Text mode over a whole document as one process: a headless session, the
// text viewer of a document window switched to text mode (its page cache
// dropped), then every page shown in turn as Page Down would show it:
// extraction, measuring, layout, the edit's text and the painting.
// With --no-paint the pages are laid out without being painted one by one
// (extraction, measuring, layout and the edit's text only). Prints the
// number of characters shown so the work cannot be skipped.
//
//   textviewrun [--no-paint] FILE.pdf
//
// bench/textviewer_bench.sh compares it with `pdftotext -layout` of the
// same file.
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/core/config/creader_runtimestate.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "shell/view/creader_textviewer.h"

int main(int argc, char** argv) {
  const bool paint = !(argc == 3 && std::strcmp(argv[1], "--no-paint") == 0);
  if (argc != (paint ? 2 : 3)) {
    std::fputs("usage: textviewrun [--no-paint] FILE.pdf\n", stderr);
    return 2;
  }
  const char* path = argv[argc - 1];
  Reader_GetRuntimeState();
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  KL_InitWindowsDevices(false);
  if (!CPDF_ModuleRegistry::CreateInstance()) return 1;
  CKL_CodecModules* codecs = CKL_CodecModules::New();
  CPDF_ModuleRegistry::Instance()->SetCodecModules(codecs);
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  if (!KL_GetGraphicsModule() && !KL_InitGraphicsEngine()) return 1;

  int status = 0;
  {
    CPDF_Parser parser;
    if (parser.OpenFile(CKL_ByteStringView(path), false) != CPDF_Parser::kSuccess) {
      std::fprintf(stderr, "textviewrun: cannot open %s\n", path);
      return 1;
    }
    CPDF_Document* document = parser.GetDocument();
    HWND top = ui.CreateTopLevel(u"Text mode", DefWindowProcW, RECT{0, 0, 1000, 800});
    CReader_TextViewer viewer;
    viewer.SetView(nullptr, document);
    if (!viewer.CreateViewer(FwWnd::FromHandle(top), RECT{0, 0, 980, 760}, 1011,
                             WS_CHILD | WS_VISIBLE)) {
      return 1;
    }
    viewer.ClearPages();
    long shown = 0;
    const int count = document->PageCount();
    for (int page = 0; page < count; ++page) {
      viewer.GoToPage(page);
      if (paint) ui.RunUntilIdle();
      shown += viewer.GetText().GetLength();
    }
    std::printf("%d pages, %ld characters\n", count, shown);
    if (count == 0) status = 1;
    viewer.DestroyWindow();
    DestroyWindow(top);
    ui.RunUntilIdle();
  }
  CPDF_ModuleRegistry::DestroyInstance();
  CKL_CodecModules::Delete(codecs);
  return status;
}
