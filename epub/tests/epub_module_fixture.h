// The EPUB module as the module table makes it, over the scripted engine,
// with books shown in views of a test window: what the module's tests of
// the service, the commands and the status bar start from.
#ifndef EPUB_TESTS_EPUB_MODULE_FIXTURE_H_
#define EPUB_TESTS_EPUB_MODULE_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/objects/application/creader_app.h"
#include "epub/cepub_document.h"
#include "epub/cepub_engine.h"
#include "epub/module/cepub_docmanager.h"
#include "epub/module/cepub_module.h"
#include "epub/tests/epub_fake_engine.h"
#include "epub/view/cepub_view.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/testing/ui_session.h"

namespace epub_module_fixture {

inline std::string Tmp(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  std::string d = dir && *dir ? dir : "/tmp/";
  if (d.back() != '/') d += '/';
  return d + name;
}

class EpubBooks : public ::testing::Test {
 protected:
  EpubBooks() : program_(u"Pagory") { program_.SetRegistryKey(u"Tanvik"); }
  void SetUp() override {
    epub_fake::Reset();
    EPUB_InstallEngine(&epub_fake::Resolve);
    std::ofstream(Tmp("font.ttf"), std::ios::binary) << "not really a font";
    EPUB_SetSharedFontPath(CKL_WideString::FromUTF8(Tmp("font.ttf").c_str()));
  }
  void TearDown() override {
    if (module_) module_->Release();
    if (parent_) ::DestroyWindow(parent_);
    EPUB_CloseSharedFont();
    EPUB_InstallEngine(nullptr);
  }
  // The module as the application's module table makes it.
  void MakeModule() {
    Reader_AddTestModuleFactory(
        [](HINSTANCE instance, CReader_App* app) { return CEPUB_Module::Create(instance, app); });
    app_.InitModules();
    Reader_ClearTestModuleFactories();
    module_ = dynamic_cast<CEPUB_Module*>(app_.GetModuleByName(CEPUB_Module::kName));
    ASSERT_NE(module_, nullptr);
  }
  // A book of the fake engine's pages in a view of width x height.
  EPUB_BookRecord* OpenBook(const char* name, int width, int height) {
    std::ofstream(Tmp(name), std::ios::binary) << "bytes";
    auto record = std::make_unique<EPUB_BookRecord>();
    record->path = CKL_WideString::FromUTF8(Tmp(name).c_str());
    record->document = std::make_unique<CEPUB_Document>();
    if (!record->document->Load(record->path, false)) {
      ADD_FAILURE() << "load";
      return nullptr;
    }
    if (!parent_) parent_ = ui_.CreateTopLevel(u"Books", ::DefWindowProcW, RECT{0, 0, 800, 800});
    record->view = std::make_unique<CEPUB_View>(&app_, record->document.get());
    if (!record->view->CreateView(parent_, RECT{0, 0, width, height})) {
      ADD_FAILURE() << "view " << (parent_ != nullptr);
      return nullptr;
    }
    EPUB_BookRecord* kept = record.get();
    CEPUB_DocManager* books = module_->GetBooks();
    books->Add(reinterpret_cast<HWND>(static_cast<intptr_t>(books->GetCount() + 1)),
               std::move(record));
    return kept;
  }

  plat::test::UiSession ui_;
  FwApp program_;
  CReader_App app_;
  CEPUB_Module* module_ = nullptr;
  HWND parent_ = nullptr;
};

// A command's state as a menu would show it.
class StateProbe : public FwCmdUI {
 public:
  void Enable(BOOL on) override { enabled = on != FALSE; }
  void SetCheck(int value) override { check = value; }
  void SetText(const char16_t* value) override { text = value ? value : u""; }
  bool enabled = true;
  int check = -1;
  std::u16string text;
};

}  // namespace epub_module_fixture

#endif  // EPUB_TESTS_EPUB_MODULE_FIXTURE_H_
