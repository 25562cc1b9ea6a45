// The module: its Forms menu and items, the enable rule, one module per
// process, the texts put back after the menus are built, and the pages it
// adds to a properties dialog's tab control.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "app/objects/document/creader_pdfdoc.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "platform/controls/controls_api.h"
#include "platform/resources/resource_api.h"
#include "scripting/docprocess/creader_docdescriptionpage.h"
#include "scripting/docprocess/creader_docinitialviewpage.h"
#include "scripting/docprocess/docprocess_resources.h"
#include "scripting/docprocess/tests/docprocess_test_support.h"

namespace docprocess_test {
namespace docprocess_module_test {
namespace {

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

TEST(DocProcessModule, TheTemplatesAreWellFormed) {
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  // The pack under a module handle of its own, for the check only.
  HMODULE pack_module = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7DC0));
  static std::once_flag once;
  std::call_once(once, [&] { plat::RegisterModuleResources(pack_module, DocProcessResources()); });
  for (uint32_t id : {20500u, 20513u, 20704u, 20739u})
    EXPECT_NE(FindResourceW(pack_module, MAKEINTRESOURCEW(id), RT_DIALOG), nullptr) << id;
  EXPECT_EQ(plat::test::CheckDialogTemplates(pack_module), "");
}

TEST(DocProcessModule, MakesAMissingFormsMenuAtPositionTwoWithBothItems) {
  Fixture f(/*forms_menu=*/false);
  ASSERT_TRUE(f.Start());
  ASSERT_EQ(f.frame.menu_bar->GetItemCount(), 3);
  CReader_MenuItem* forms = f.frame.menu_bar->GetItem(2);
  ASSERT_TRUE(forms);
  EXPECT_EQ(std::string(forms->GetName()), "Forms");
  EXPECT_EQ(Utf8(forms->GetTitle()), "Forms");
  CReader_Menu* menu = forms->GetSubMenu();
  ASSERT_TRUE(menu);
  CReader_MenuItem* js = menu->FindItemByName("Document JavaScript");
  CReader_MenuItem* actions = menu->FindItemByName("Document Action");
  ASSERT_TRUE(js && actions);
  EXPECT_EQ(Utf8(js->GetTitle()), "Document &JavaScript...");
  EXPECT_EQ(Utf8(js->GetTooltip()), "Create Document JavaScript");
  EXPECT_EQ(Utf8(actions->GetTitle()), "&Document Actions...");
  EXPECT_EQ(Utf8(actions->GetTooltip()), "Edit document actions");
}

TEST(DocProcessModule, AppendsToAnExistingFormsMenuAndIsOnePerProcess) {
  Fixture f;
  CReader_DocProcessModule* module = f.Start();
  ASSERT_TRUE(module);
  EXPECT_EQ(f.frame.menu_bar->GetItemCount(), 3) << "no second Forms menu";
  EXPECT_EQ(f.app.GetModuleByName("DocProcess"), module);
  EXPECT_EQ(DocProcessModule_Get(&f.app, nullptr), module);
  EXPECT_EQ(DocProcessModule_Get(nullptr, nullptr), module) << "whatever later calls pass";
  EXPECT_TRUE(module->GetDescriptionPage() && module->GetInitialViewPage());
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(module->GetImage(i)) << "image " << i;
    EXPECT_EQ(module->GetImage(i), module->GetImage(i)) << "image " << i << " made once";
  }
  EXPECT_EQ(module->GetImage(3), nullptr);
}

TEST(DocProcessModule, CommandsNeedADocumentThatMayBeChangedAndCopiedAndNoDynamicXfa) {
  Fixture f;
  f.Start();
  CReader_Menu* menu = f.FormsMenu();
  ASSERT_TRUE(menu);
  CReader_MenuItem* js = menu->FindItemByName("Document JavaScript");
  CReader_MenuItem* actions = menu->FindItemByName("Document Action");
  ASSERT_TRUE(js && actions);
  EXPECT_FALSE(js->ComputeEnabled()) << "no document";
  EXPECT_FALSE(actions->ComputeEnabled());
  OpenedDocument* opened = f.Open(MakePdf());
  ASSERT_TRUE(opened);
  EXPECT_TRUE(js->ComputeEnabled());
  EXPECT_TRUE(actions->ComputeEnabled());
  struct Case {
    const char* what;
    uint32_t permissions;
    int32_t xfa;
    bool enabled;
  };
  const Case cases[] = {
      {"copying denied, modifying allowed", 0xFFFFFFFF & ~16u, 0, false},
      {"modifying denied", 0xFFFFFFFF & ~8u, 0, false},
      {"accessibility extraction denied", 0xFFFFFFFF & ~512u, 0, false},
      {"dynamic XFA form", 0xFFFFFFFF, 1, false},
      {"static XFA form", 0xFFFFFFFF, 2, true},
  };
  for (const Case& c : cases) {
    opened->owner.permissions = c.permissions;
    opened->owner.xfa_kind = c.xfa;
    EXPECT_EQ(js->ComputeEnabled() != 0, c.enabled) << c.what;
    EXPECT_EQ(actions->ComputeEnabled() != 0, c.enabled) << c.what;
  }
}

TEST(DocProcessModule, CommandsAreDisabledForACopyEncryptedAgainstCopying) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
  Fixture f;
  f.Start();
  // The parser's decoders, as the program installs them.
  const bool made_registry = !CPDF_ModuleRegistry::Instance();
  ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
  CKL_CodecModules* codecs = CKL_CodecModules::New();
  CKL_CodecModules* previous = CPDF_ModuleRegistry::Instance()->GetCodecModules();
  CPDF_ModuleRegistry::Instance()->SetCodecModules(codecs);
  struct Restore {
    ~Restore() {
      CPDF_ModuleRegistry::Instance()->SetCodecModules(previous);
      CKL_CodecModules::Delete(codecs);
      if (made_registry) CPDF_ModuleRegistry::DestroyInstance();
    }
    CKL_CodecModules* previous;
    CKL_CodecModules* codecs;
    bool made_registry;
  } restore{previous, codecs, made_registry};
  const std::string plain = f.Path("plain.pdf");
  const std::string locked = f.Path("locked.pdf");
  std::ofstream(plain, std::ios::binary) << MakePdf();
  ASSERT_EQ(std::system(("qpdf --encrypt \"\" o 256 --extract=n -- " + plain + " " + locked +
                         " >/dev/null 2>&1")
                            .c_str()),
            0);
  CReader_MenuItem* js = f.FormsMenu()->FindItemByName("Document JavaScript");
  CReader_MenuItem* actions = f.FormsMenu()->FindItemByName("Document Action");
  for (const auto& [path, enabled] : {std::pair{plain, true}, std::pair{locked, false}}) {
    CReader_PDFDoc doc;
    const std::u16string wide(path.begin(), path.end());
    ASSERT_EQ(doc.Open(wide.c_str(), 1), 1) << path;
    doc.SetDocumentObject(std::make_unique<CReader_Document>(&doc));
    doc.HandOverToDocumentObject();
    ASSERT_TRUE(doc.GetDocument());
    f.app.AddDocument(doc.GetDocument());
    f.app.SetActiveDocument(doc.GetDocument());
    EXPECT_EQ(js->ComputeEnabled() != 0, enabled) << path;
    EXPECT_EQ(actions->ComputeEnabled() != 0, enabled) << path;
    EXPECT_NE(doc.GetDocument()->CheckPermission(8), 0u) << "modifying stays allowed";
    f.app.SetActiveDocument(nullptr);
  }
}

TEST(DocProcessModule, MenusBuiltNoticePutsBackTheTextsOfItemsThatExist) {
  Fixture f;
  f.Start();
  CReader_Menu* forms = f.FormsMenu();
  CReader_MenuItem* js = forms->FindItemByName("Document JavaScript");
  js->SetTitle(u"changed");
  js->SetTooltip(u"changed");
  // Items made by others get their texts too; a missing one is skipped.
  CReader_Menu* edit = f.frame.menu_bar->FindItem("Edit", false)->GetSubMenu();
  CReader_CommandDesc desc;
  desc.name = "Transition";
  desc.caption = u"x";
  CReader_MenuItem* transition = f.app.GetUIManager()->NewMenuItem(desc, nullptr, 1);
  ASSERT_TRUE(edit->AddItem(transition, -1, 1));
  f.app.FireUILanguageChanged();
  EXPECT_EQ(Utf8(js->GetTitle()), "Document &JavaScript...");
  EXPECT_EQ(Utf8(js->GetTooltip()), "Create Document JavaScript");
  EXPECT_EQ(Utf8(transition->GetTitle()), "P&age Transitions...");
  EXPECT_EQ(Utf8(transition->GetTooltip()), "Set page transitions for Full Screen mode");
}

TEST(DocProcessModule, MenusBuiltNoticeWithAnotherLanguageFileGivesItsTexts) {
  Fixture f;
  f.Start();
  CReader_MenuItem* js = f.FormsMenu()->FindItemByName("Document JavaScript");
  CReader_MenuItem* actions = f.FormsMenu()->FindItemByName("Document Action");
  {
    ActiveLanguage german(49016,
                          "<S id=\"20512\" text=\"Dokument-&amp;JavaScript...\"/>"
                          "<S id=\"20745\" text=\"Dokumentaktionen bearbeiten\"/>");
    f.app.FireUILanguageChanged();
    EXPECT_EQ(Utf8(js->GetTitle()), "Dokument-&JavaScript...");
    EXPECT_EQ(Utf8(actions->GetTooltip()), "Dokumentaktionen bearbeiten");
    EXPECT_EQ(Utf8(actions->GetTitle()), "&Document Actions...") << "untranslated: the pack's";
  }
  f.app.FireUILanguageChanged();
  EXPECT_EQ(Utf8(js->GetTitle()), "Document &JavaScript...");
}

TEST(DocProcessModule, EndingTheModuleStopsItsListeners) {
  Fixture f;
  const int32_t before = f.app.GetPropertiesListenerCount();
  f.Start();
  EXPECT_EQ(f.app.GetPropertiesListenerCount(), before + 1);
  f.app.ReleaseModulesAndPlugins();
  f.started = false;
  EXPECT_EQ(f.app.GetPropertiesListenerCount(), before);
  EXPECT_EQ(CReader_DocProcessModule::Get(), nullptr);
  // Nothing is called after the end.
  f.app.FirePropertiesOK();
  f.app.FireUILanguageChanged();
}

TEST(DocProcessModule, PropertiesDialogGetsBothPagesAsTabsAndTheirApplyOnOK) {
  Fixture f;
  CReader_DocProcessModule* module = f.Start();
  OpenedDocument* opened = f.Open(MakePdf());
  ASSERT_TRUE(opened);
  InitCommonControls();
  HWND dialog = f.ui.CreateTopLevel(u"Document Properties", DefWindowProcW, RECT{0, 0, 700, 600});
  HWND tab = CreateWindowExW(0, u"SysTabControl32", u"", WS_CHILD | WS_VISIBLE, 5, 5, 680, 560,
                             dialog, nullptr, nullptr, nullptr);
  if (!tab) DestroyWindow(dialog);
  ASSERT_TRUE(tab);
  f.app.FirePropertiesOpened(tab);
  EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 2);
  CReader_DocDescriptionPage* description = module->GetDescriptionPage();
  ASSERT_TRUE(description->m_hWnd);
  ASSERT_TRUE(module->GetInitialViewPage()->m_hWnd);
  SetDlgItemTextW(description->m_hWnd, kDescriptionTitle, u"From the properties");
  f.app.FirePropertiesOK();
  EXPECT_EQ(Utf8(opened->parser->GetDocument()->GetInfo()->GetWideText("Title")),
            "From the properties");
  f.app.FirePropertiesDestroyed();
  EXPECT_FALSE(description->m_hWnd);
  EXPECT_FALSE(module->GetInitialViewPage()->m_hWnd);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace docprocess_module_test
}  // namespace docprocess_test
