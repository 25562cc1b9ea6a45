#include "shell/view/tests/view_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_bytestring.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_action.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win_window.h"

namespace view_test {

namespace {

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CPDF_TVPreview::kMsgCurrentPage || message == WM_COMMAND) {
    OwnerMessages().emplace_back(message, wParam);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

std::vector<std::pair<UINT, WPARAM>>& OwnerMessages() {
  static std::vector<std::pair<UINT, WPARAM>> messages;
  return messages;
}

std::string TempPath(const std::string& name) {
  static const std::filesystem::path dir = [] {
    std::filesystem::path d =
        std::filesystem::temp_directory_path() / ("pagewindow_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return (dir / name).string();
}

std::vector<PageDesc> Pages(int count, const PageDesc& desc) {
  return std::vector<PageDesc>(static_cast<size_t>(count), desc);
}

void WritePdf(const std::string& path, const std::vector<PageDesc>& pages) {
  static const std::string kLayerRef = "@layer@";
  // Objects: 1 catalog, 2 page tree, then per page its page, its content
  // and for each annotation the annotation and its appearance.
  std::vector<std::string> objects(2);
  std::string kids;
  for (const PageDesc& page : pages) {
    int page_number = static_cast<int>(objects.size()) + 1;
    int content_number = page_number + 1;
    objects.emplace_back();
    std::string content;
    if (page.square_size > 0) {
      content = "0 g " + Number(page.square_x) + " " + Number(page.square_y) + " " +
                Number(page.square_size) + " " + Number(page.square_size) + " re f";
    }
    for (const TextDesc& text : page.texts) {
      content += "\nBT /F1 " + Number(text.size) + " Tf " + Number(text.x) + " " + Number(text.y) +
                 " Td (" + text.text + ") Tj ET";
    }
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "\nendstream");
    std::string annots;
    for (const AnnotDesc& annot : page.annots) {
      int annot_number = static_cast<int>(objects.size()) + 1;
      std::string box = Number(annot.left) + " " + Number(annot.bottom) + " " +
                        Number(annot.right) + " " + Number(annot.top);
      std::string dict = "<< /Type /Annot /Subtype /" + std::string(annot.subtype) + " /Rect [" +
                         box + "] /F " + std::to_string(annot.flags) +
                         " /C [0 0 1] /Border [0 0 2]";
      if (annot.appearance) dict += " /AP << /N " + std::to_string(annot_number + 1) + " 0 R >>";
      if (annot.off_layer) dict += " /OC " + kLayerRef;
      objects.push_back(dict + " >>");
      std::string ap = "0 g 0 0 " + Number(annot.right - annot.left) + " " +
                       Number(annot.top - annot.bottom) + " re f";
      objects.push_back("<< /Type /XObject /Subtype /Form /BBox [0 0 " +
                        Number(annot.right - annot.left) + " " + Number(annot.top - annot.bottom) +
                        "] /Length " + std::to_string(ap.size()) + " >>\nstream\n" + ap +
                        "\nendstream");
      annots += std::to_string(annot_number) + " 0 R ";
    }
    std::string dict = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(page.width) + " " +
                       Number(page.height) + "] /Contents " + std::to_string(content_number) +
                       " 0 R";
    if (page.rotate) dict += " /Rotate " + std::to_string(page.rotate);
    if (!page.texts.empty()) {
      dict +=
          " /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica"
          " >> >> >>";
    }
    if (!annots.empty()) dict += " /Annots [" + annots + "]";
    if (!page.actions.empty()) {
      dict += " /AA <<";
      for (const auto& [trigger, script] : page.actions) {
        dict += " /" + trigger + " << /S /JavaScript /JS (" + script + ") >>";
      }
      dict += " >>";
    }
    objects[page_number - 1] = dict + " >>";
    kids += std::to_string(page_number) + " 0 R ";
  }
  objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
  // The one layer is the last object; the annotations name it by a
  // placeholder until its number is known.
  const bool layer = std::any_of(objects.begin(), objects.end(), [&](const std::string& object) {
    return object.find(kLayerRef) != std::string::npos;
  });
  if (layer) {
    objects.push_back("<< /Type /OCG /Name (Off) >>");
    const std::string ref = std::to_string(objects.size()) + " 0 R";
    for (std::string& object : objects) {
      for (size_t at = object.find(kLayerRef); at != std::string::npos;
           at = object.find(kLayerRef, at))
        object.replace(at, kLayerRef.size(), ref);
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [" + ref +
                 "] /D << /OFF [" + ref + "] >> >> >>";
  }
  objects[1] =
      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
  std::string out = "%PDF-1.7\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  std::ofstream(path, std::ios::binary) << out;
}

int32_t RecordingActionHandler::DoDocumentAction(const CPDF_Action& action, int32_t trigger,
                                                 CReader_Document*, CReader_DocView*) {
  static const std::map<int32_t, std::string> kNames = {{8, "PV"}, {9, "PI"}, {10, "O"}, {11, "C"}};
  auto name = kNames.find(trigger);
  CPDF_Dictionary* dict = action.GetDict();
  std::string script = dict ? std::string(static_cast<const char*>(dict->GetString("JS"))) : "";
  runs.push_back((name == kNames.end() ? std::to_string(trigger) : name->second) + ":" + script);
  return 1;
}

PageWindowFixture::PageWindowFixture() {
  OwnerMessages().clear();
  ui_ = std::make_unique<plat::test::UiSession>();
  plat::RegisterSystemControls();
  KL_InitWindowsDevices(false);
  fw_app_ = std::make_unique<plat::test::TestApp>();
  Reader_SetApp(&app_);
}

PageWindowFixture::~PageWindowFixture() {
  Close();
  Reader_SetApp(nullptr);
  ui_->RunUntilIdle();
  fw_app_.reset();
  ui_.reset();
}

bool PageWindowFixture::Open(const std::string& path, int width, int height) {
  parser_ = std::make_unique<CPDF_Parser>();
  if (parser_->OpenFile(CKL_ByteStringView(path.c_str()), false) != CPDF_Parser::kSuccess) {
    return false;
  }
  document_ = std::make_unique<CReader_Document>(doc_owner_);
  document_->Initialize(parser_->GetDocument());
  doc_view_ = std::make_unique<CReader_DocView>(&host_);
  document_->AddView(doc_view_.get());
  document_->SetCurrentView(doc_view_.get());
  app_.AddDocument(document_.get());
  top_ = ui_->CreateTopLevel(u"Owner", OwnerProc, RECT{0, 0, width + 100, height + 100});
  owner_.window = top_;
  owner_.document = document_.get();
  owner_.doc_view = doc_view_.get();
  window_ = std::make_unique<CPDF_TVPreview>();
  host_.window = window_.get();
  window_->AttachView(&owner_);
  if (!window_->CreatePageWindow(FwWnd::FromHandle(top_), RECT{0, 0, width, height}, 1012)) {
    return false;
  }
  ui_->RunUntilIdle();
  return window_->GetEngine() != nullptr;
}

void PageWindowFixture::Close() {
  if (window_) {
    if (window_->GetSafeHwnd()) window_->DestroyWindow();
    window_.reset();
    host_.window = nullptr;
  }
  if (top_) {
    DestroyWindow(top_);
    top_ = nullptr;
  }
  if (document_) {
    app_.RemoveDocument(document_.get());
    if (doc_view_) document_->RemoveView(doc_view_.get());
  }
  doc_view_.reset();
  document_.reset();
  parser_.reset();
}

void PageWindowFixture::ShowFirstPage() {
  window_->SetPageAndScroll(0, 1);
  ui_->Settle();
}

}  // namespace view_test
