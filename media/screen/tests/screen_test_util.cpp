#include "media/screen/tests/screen_test_util.h"

#include <cstdio>
#include <fstream>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/media_strings.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/creader_soundannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"

namespace screentest {

std::string MakePdf(const std::vector<std::string>& objects) {
  return pdf_fuzz::PdfFromObjects(objects);
}

std::string MakeFile(const FileSpec& spec) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  const int pages = static_cast<int>(spec.pages.size());
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(3 + i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " " +
                    spec.pages_extra + " >>");
  std::string refs;
  for (size_t i = 0; i < spec.annots.size(); ++i)
    refs += std::to_string(3 + pages + static_cast<int>(i)) + " 0 R ";
  for (int i = 0; i < pages; ++i) {
    std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + spec.pages[i];
    if (i == 0 && !spec.annots.empty()) page += " /Annots [" + refs + "]";
    objects.push_back(page + " >>");
  }
  for (const std::string& annot : spec.annots) objects.push_back(annot);
  for (const std::string& object : spec.extra) objects.push_back(object);
  return MakePdf(objects);
}

FileSpec WithAnnots(std::vector<std::string> annots, std::vector<std::string> extra) {
  FileSpec spec;
  spec.annots = std::move(annots);
  spec.extra = std::move(extra);
  return spec;
}

CReader_Annot* MediaTestHandler::NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
  if (!core) return nullptr;
  ++made;
  if (type_ == "Sound") return new CReader_SoundAnnot(core, page);
  return new CReader_ScreenAnnot(core, page);
}

ScreenSetup::ScreenSetup(const FileSpec& spec) {
  app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
  app.RegisterSelectionHandler(&router);
  router.RegisterHandler(&screen_handler);
  router.RegisterHandler(&sound_handler);
  owner.path = dir.Path("doc.pdf");
  std::ofstream(owner.path, std::ios::binary) << MakeFile(spec);
  parser = pdftest::Open(owner.path);
  EXPECT_TRUE(parser);
  if (!parser) return;
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser->GetDocument());
  first = std::make_unique<router_test::TestView>(document.get());
  second = std::make_unique<router_test::TestView>(document.get());
  document->AddView(&first->view);
  document->AddView(&second->view);
  document->SetCurrentView(&first->view);
  for (int i = 0; i < static_cast<int>(spec.pages.size()); ++i) {
    CReader_Page* page = document->GetPage(i);
    page->GetCorePage();
    page->AddPageView(first->window.Place(i, 0, 1000 * i, 1.0, &first->view));
    page->AddPageView(second->window.Place(i, 0, 1000 * i, 1.0, &second->view));
    page->LoadAnnots();
  }
}

ScreenSetup::~ScreenSetup() {
  if (document) {
    for (int i = 0; i < document->GetPageCount(); ++i) {
      CReader_Page* page = document->GetPage(i);
      while (page->CountPageViews()) page->RemovePageView(page->GetPageView(0));
    }
    document->RemoveView(&second->view);
    document->RemoveView(&first->view);
  }
  second.reset();
  first.reset();
  document.reset();
  app.SetAnnotEventRouter(nullptr);
  app.UnregisterSelectionHandler(&router);
  // A module the media dialogs made for their availability cache.
  if (CReader_MediaModule* module = Media_FindMediaModule(&app)) module->Release();
}

CReader_Page* ScreenSetup::Page(int index) { return document ? document->GetPage(index) : nullptr; }

CReader_ScreenAnnot* ScreenSetup::Screen(int page) {
  CReader_Page* p = Page(page);
  for (CReader_Annot* annot : p ? p->GetAnnotObjects() : std::vector<CReader_Annot*>())
    if (CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot)) return screen;
  return nullptr;
}

CReader_SoundAnnot* ScreenSetup::Sound(int page) {
  CReader_Page* p = Page(page);
  for (CReader_Annot* annot : p ? p->GetAnnotObjects() : std::vector<CReader_Annot*>())
    if (CReader_SoundAnnot* sound = Media_AsSoundAnnot(annot)) return sound;
  return nullptr;
}

std::string ScreenSetup::Save(const std::string& name) {
  const std::string path = dir.Path(name);
  EXPECT_TRUE(pdftest::Save(document->GetPDFDocument(), path));
  EXPECT_TRUE(pdftest::QpdfCheck(path)) << path;
  return path;
}

CKL_WideString ScreenSetup::Caption(uint32_t id) { return Media_LoadString(&app, id); }

std::string ScreenSetup::Json(const std::string& path, const CPDF_Dictionary* dict) {
  const std::string object = std::to_string(dict ? dict->GetObjNum() : 0);
  const std::string json = pdftest::Shell("qpdf --json=2 --json-key=qpdf --json-object=" + object +
                                          " " + pdftest::Quote(path) + " 2>/dev/null");
  // qpdf writes keys sorted: the text from the object's entry on is its
  // value, blanks squeezed.
  const size_t entry = json.find("\"obj:" + object + " 0 R\": {");
  const size_t start = entry == std::string::npos ? entry : json.find("\"value\": ", entry);
  if (start == std::string::npos) return "";
  std::string out;
  for (size_t i = start + 9; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '\n') continue;
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  // Drop the closing brackets of the entry, its array element, the array and the output.
  for (int closers = 0; closers < 4 && !out.empty();) {
    if (out.back() != ' ') ++closers;
    out.pop_back();
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace screentest
