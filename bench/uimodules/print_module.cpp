// The print module: a print handler, kept by the application object,
// that stamps a red "STAMP" and a 50 x 50 green image on every printed
// page and refuses to start a job for a file whose name contains
// "refuse". Both stamps sit at page point (100, 100) of a 595 x 842 point
// page fitted to its placement rectangle (the whole-program tests print
// A4 pages); the image is 100 points wide. Its Tools items print the
// active document silently through a job of the document, as a plug-in
// would: "PrintThreeCopies" with 3 copies, "PrintHugeRange" pages 1 to
// 2,000,000,000, "PrintPageList" the page indices 0, 7 and 65535.
#include <memory>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/document/ireader_printjob.h"
#include "app/objects/ui/ireader_printhandler.h"
#include "bench/uimodules/uimodules.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace print_module {

constexpr float kPageWidth = 595, kPageHeight = 842;
constexpr float kStampX = 100, kStampY = 100;

bool IsRefused(IReader_Document* document) {
  if (!document) return false;
  CKL_WideString path;
  document->GetFilePath(path, 0);
  const std::u16string text = static_cast<const char16_t*>(path);
  const size_t slash = text.find_last_of(u"/\\");
  const std::u16string name = slash == std::u16string::npos ? text : text.substr(slash + 1);
  return name.find(u"refuse") != std::u16string::npos;
}

// The device point of the stamp's page point; y grows downwards on the
// device, upwards on the page.
void PlaceAt(int32_t left, int32_t width, int32_t height, CReader_StampPlacement* placement) {
  placement->x = static_cast<float>(left) + width * kStampX / kPageWidth;
  placement->y = static_cast<float>(height) * (kPageHeight - kStampY) / kPageHeight;
}

class StampingPrintHandler : public IReader_PrintHandler {
 public:
  int32_t Accepts(IReader_Document*) override { return 1; }
  int32_t MayStart(IReader_Document* document) override { return IsRefused(document) ? 0 : 1; }
  int32_t CountTextStamps(IReader_Document*, int32_t) override { return 1; }
  int32_t CountImageStamps(IReader_Document*, int32_t) override { return 1; }
  bool GetTextStamp(IReader_Document*, int32_t, int32_t left, int32_t, int32_t width,
                    int32_t height, int32_t, CKL_ByteString* text,
                    CReader_StampPlacement* placement, uint32_t* colour, LOGFONTW*) override {
    *text = "STAMP";
    PlaceAt(left, width, height, placement);
    *colour = 0x0000FF;  // red, as 0x00BBGGRR
    return true;
  }
  bool GetImageStamp(IReader_Document*, int32_t, int32_t left, int32_t, int32_t width,
                     int32_t height, int32_t, CKL_Bitmap** bitmap,
                     CReader_StampPlacement* placement) override {
    if (!green_) {
      auto made = std::make_unique<CKL_Bitmap>();
      if (!made->Create(50, 50, KL_DIB_Rgb32)) return false;
      made->Clear(0xFF00FF00);
      green_ = std::move(made);
    }
    *bitmap = green_.get();
    PlaceAt(left, width, height, placement);
    placement->a = placement->d = 100;  // points
    return true;
  }

 private:
  std::unique_ptr<CKL_Bitmap> green_;
};

CReader_App* g_app = nullptr;

// A silent job of the active document (with no pages yet), set up by
// configure, printed and released.
template <typename Configure>
int PrintActive(Configure configure) {
  IReader_Document* document = g_app ? g_app->GetActiveDocument() : nullptr;
  void* made = document ? document->CreatePrintJob() : nullptr;
  if (!made) return 1;
  auto* job = static_cast<IReader_PrintJob*>(static_cast<CReader_DocService*>(made));
  job->SetSilent(1);
  configure(job);
  job->Print();
  document->ReleaseObject(made);
  return 1;
}

int PrintThreeCopies(void*) {
  return PrintActive([](IReader_PrintJob* job) {
    job->SetPrintRange(0, 0, 0);
    job->SetCopies(3);
  });
}

int PrintHugeRange(void*) {
  return PrintActive([](IReader_PrintJob* job) { job->SetPrintRange(3, 1, 2000000000); });
}

int PrintPageList(void*) {
  return PrintActive([](IReader_PrintJob* job) { job->SetPageList({0, 7, 65535}); });
}

class PrintModule : public CReader_Module {
 public:
  explicit PrintModule(CReader_App* app) {
    g_app = app;
    // The application deletes the handler when it ends.
    app->AddPluginOwnedObject(new StampingPrintHandler());
    UiModules_AddToolsItem(app, "PrintThreeCopies", u"Print Three Copies", PrintThreeCopies);
    UiModules_AddToolsItem(app, "PrintHugeRange", u"Print Pages 1 To 2000000000", PrintHugeRange);
    UiModules_AddToolsItem(app, "PrintPageList", u"Print Pages 0, 7, 65535", PrintPageList);
  }
  void Release() override {
    g_app = nullptr;
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("PrintProbe"); }
};

CReader_Module* MakePrintModule(HINSTANCE, CReader_App* app) { return new PrintModule(app); }

}  // namespace print_module

void UiModules_InstallPrintModule() { Reader_AddTestModuleFactory(print_module::MakePrintModule); }
