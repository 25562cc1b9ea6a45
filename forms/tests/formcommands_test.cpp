// The Forms toolbar and menu, the commands behind them and the Forms
// preferences page, over the program's UI manager with a menu bar, the
// undo module, the forms module and a recording "GlobalWnd" dialog service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "annot/actions/creader_dialogservice.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/resources/reader_resources.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/tests/view_test_fakes.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/tests/kl_read_file.h"
#include "dialogs/creader_dlgcalcorder.h"
#include "dialogs/creader_globalwnd.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_formcommands.h"
#include "forms/creader_formhighlight.h"
#include "forms/creader_formspreferencepage.h"
#include "forms/creader_interform.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/framework/fw_app.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace formcommands_test {
namespace {

// The dialog service of the tests: each dialog records that it was asked
// and answers through its function (cancelled without one).
class TestDialogs : public CReader_Module, public CReader_DialogService {
 public:
  void Release() override {}
  CKL_ByteString GetName() override { return "GlobalWnd"; }

  int32_t ChooseEmailFormat(HWND, const std::vector<int32_t>& formats, int32_t* choice) override {
    calls.push_back("ChooseEmailFormat");
    offered_formats = formats;
    initial_choice = *choice;
    if (email_choice < 0) return 0;
    *choice = email_choice;
    return 1;
  }
  int32_t EditCalculationOrder(HWND, std::vector<CPDF_Field*>* fields) override {
    calls.push_back("EditCalculationOrder");
    return reorder ? reorder(fields) : 0;
  }
  int32_t ChooseFormDataFile(HWND, int32_t mode, CKL_WideString* path,
                             int32_t filter_set) override {
    calls.push_back("ChooseFormDataFile " + std::to_string(mode) + " " +
                    std::to_string(filter_set));
    proposed = *path;
    if (file.IsEmpty()) return 0;
    *path = file;
    return 1;
  }
  int32_t PickColor(HWND, const RECT& at, uint32_t current, uint32_t* chosen) override {
    calls.push_back("PickColor");
    picked_at = at;
    picked_current = current;
    if (!color) return 0;
    *chosen = color;
    return 1;
  }

  std::vector<std::string> calls;
  std::vector<int32_t> offered_formats;
  int32_t initial_choice = -2;
  int32_t email_choice = -1;
  std::function<int32_t(std::vector<CPDF_Field*>*)> reorder;
  CKL_WideString proposed;
  CKL_WideString file;
  RECT picked_at{};
  uint32_t picked_current = 0;
  uint32_t color = 0;
};

TestDialogs* g_dialogs = nullptr;
CReader_Module* MakeDialogs(HINSTANCE, CReader_App*) { return g_dialogs; }

// A frame host with a menu bar of five menus, so the Forms menu's place
// shows.
class MenuFrameHost : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  CReader_MenuBar* GetMenuBar() override { return &bar; }
  CReader_MenuBar bar;
};

class PermissionOwner : public view_test::Owner {
 public:
  uint32_t GetPermissions() override { return permissions; }
  uint32_t CheckPermission(uint32_t mask) override { return mask & permissions; }
  CKL_WideString GetPath(int32_t) override { return path; }
  uint32_t permissions = 0xFFFFFFFF;
  CKL_WideString path;
};

std::string Data(const std::string& name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

struct SessionFirst {
  SessionFirst() {
    program.m_pszRegistryKey = u"TestKey";
    program.m_pszProfileName = u"Reader";
  }
  plat::test::UiSession session;
  plat::test::TestApp program;
};

struct CommandsFixture : SessionFirst, app_test::UiManagerInstalled, app_test::AppFixture {
  explicit CommandsFixture(const std::string& file = "scripts.pdf",
                           const std::string& policy = std::string()) {
    g_dialogs = &dialogs;
    if (!policy.empty()) {
      EXPECT_TRUE(session.Settings().Load(plat::SettingsRoot::kCurrentUser, policy));
    }
    app.SetFrameHost(&menu_frame);
    for (const char* name : {"File", "Edit", "View", "Comments"}) {
      auto* item = new CReader_MenuItem;
      item->SetName(CKL_ByteString(name));
      menu_frame.bar.AddItem(item, -1, 1);
    }
    auto* help = new CReader_MenuItem;
    help->SetName(CKL_ByteString("Help"));
    menu_frame.bar.AddItem(help, -1, 1);
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = Reader_CreateUndoModule;
    table[13] = Reader_CreateBaseFormModule;
    table[14] = MakeDialogs;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    module = dynamic_cast<CReader_BaseFormModule*>(app.GetModuleByName("BaseForm"));
    parser = pdftest::Open(Data(file));
    if (!module || !parser) {
      ADD_FAILURE() << "no module or no document " << file;
      return;
    }
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    app.AddDocument(document.get());
    app.SetActiveDocument(document.get());
    app.FireDocumentOpened(document.get());
  }
  ~CommandsFixture() {
    if (document) app.RemoveDocument(document.get());
    document.reset();
    app.ReleaseModulesAndPlugins();
    g_dialogs = nullptr;
  }

  CReader_UIManager& ui() { return *app.GetUIManager(); }
  CReader_Menu* FormsMenu() {
    CReader_MenuItem* item = menu_frame.bar.FindItem(CKL_ByteString("Forms"), false);
    return item ? item->GetSubMenu() : nullptr;
  }
  CPDF_InteractiveForm* core_form() {
    CReader_InterForm* form = Reader_GetDocumentInterForm(document.get());
    return form ? form->GetCoreForm() : nullptr;
  }
  CPDF_Field* Field(const char16_t* name) {
    CPDF_InteractiveForm* form = core_form();
    return form ? form->GetField(0, CKL_WideString(name)) : nullptr;
  }
  std::string CalcOrder() {
    std::string names;
    CPDF_InteractiveForm* form = core_form();
    for (KL_INT32 i = 0; form && i < form->CountFieldsInCalculationOrder(); ++i) {
      if (!names.empty()) names += " ";
      names += form->GetFieldInCalculationOrder(i)->GetFullName().UTF8Encode();
    }
    return names;
  }
  std::vector<plat::MessageBoxRecord> Boxes() { return plat::test::MessageBoxes(session); }
  void AnswerNextBox(int id) { plat::test::AnswerMessageBox(session, {}, id); }

  MenuFrameHost menu_frame{&app};
  TestDialogs dialogs;
  CReader_BaseFormModule* module = nullptr;
  std::unique_ptr<CPDF_Parser> parser;
  PermissionOwner owner;
  std::unique_ptr<CReader_Document> document;
};

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}
std::string Utf8(const std::u16string& text) { return Utf8(CKL_WideString(text.c_str())); }

TEST(FormCommands, ToolbarAndMenuCarryThePacksTextsInTheirOrder) {
  CommandsFixture f;
  CReader_Toolbar* toolbar = f.ui().FindToolbar(CKL_ByteString("Forms"), nullptr);
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(Utf8(toolbar->GetTitle()), "Forms");
  EXPECT_EQ(Utf8(toolbar->GetDisplayTitle()), "For&ms");
  ASSERT_EQ(toolbar->GetButtonCount(), 3);
  const char* names[] = {"FormOrder", "ResetForm", "ExportAndImport"};
  const char* labels[] = {"Calculation Order", "Reset Form", "Export and import"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::string(toolbar->GetButton(i)->GetName()), names[i]);
    EXPECT_EQ(Utf8(toolbar->GetButton(i)->GetLabel()), labels[i]);
  }
  EXPECT_EQ(Utf8(toolbar->GetButton(0)->GetTooltip()), "Set Calculation Order of form fileds");

  // The menu is the fifth of the bar.
  EXPECT_EQ(f.menu_frame.bar.IndexOfItemByName(CKL_ByteString("Forms")), 4);
  CReader_Menu* menu = f.FormsMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Utf8(menu->GetParentItem()->GetTitleField()), "For&ms");
  struct Row {
    const char* name;
    const char* caption;
    const char* tip;
    int visible;
  } rows[] = {
      {"FormOrder", "&Set Calculation Order...", "Set Calculation Order of form fileds", 1},
      {"", "", "", 1},
      {"ExportForm", "&Export Form Data...", "Export form data to file", 1},
      {"ImportForm", "Import &Form Data...", "Import form data to document", 1},
      {"EmailFDF", "E-&mail Form Data...", "Export form data to Email", 1},
      {"ResetForm", "&Reset Form...", "Reset form", 1},
      {"", "", "", 0},
  };
  ASSERT_EQ(menu->GetItemCount(), 7);
  for (int i = 0; i < 7; ++i) {
    CReader_MenuItem* item = menu->GetItem(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(item->GetName()), rows[i].name);
    EXPECT_EQ(item->IsSeparator(), rows[i].name[0] == '\0');
    EXPECT_EQ(Utf8(item->GetTitleField()), rows[i].caption);
    EXPECT_EQ(Utf8(item->GetTooltip()), rows[i].tip);
    EXPECT_EQ(item->IsVisible(), rows[i].visible);
  }

  // A menus-rebuilt event sets the texts again.
  toolbar->GetButton(1)->SetLabel(CKL_WideString(u"x"));
  menu->GetItem(2)->SetTitle(CKL_WideString(u"y"));
  f.module->GetCommands()->OnUILanguageChanged();
  EXPECT_EQ(Utf8(toolbar->GetButton(1)->GetLabel()), "Reset Form");
  EXPECT_EQ(Utf8(menu->GetItem(2)->GetTitleField()), "&Export Form Data...");
}

TEST(FormCommands, TheDeploymentPolicyTakesFormOrderAway) {
  for (const char* value : {"00000001", "00000000"}) {
    SCOPED_TRACE(value);
    CommandsFixture f("scripts.pdf",
                      std::string("[Software\\Policies\\Kelst\\Reader\\Menus\\Forms]\n"
                                  "\"DisableFormOrder\"=dword:") +
                          value + "\n");
    const bool disabled = value[7] == '1';
    EXPECT_EQ(f.module->GetCommands()->IsFormOrderDisabled(), disabled);
    CReader_Toolbar* toolbar = f.ui().FindToolbar(CKL_ByteString("Forms"), nullptr);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->GetButtonCount(), disabled ? 2 : 3);
    EXPECT_EQ(toolbar->FindButtonByName(CKL_ByteString("FormOrder")) == nullptr, disabled);
    CReader_MenuItem* item = f.FormsMenu()->FindItemByName(CKL_ByteString("FormOrder"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->IsVisible(), disabled ? 0 : 1);
  }
}

TEST(FormCommands, EnabledTestsFollowControlsAndPermissions) {
  struct Case {
    const char* file;
    uint32_t permissions;
    int order, import, reset, export_, email, either;
  } cases[] = {
      {"scripts.pdf", 0xFFFFFFFF, 1, 1, 1, 1, 1, 1},
      {"scripts.pdf", 0, 0, 0, 0, 0, 0, 0},
      // Filling alone: import, reset and the order, but no export.
      {"scripts.pdf", 256, 1, 1, 1, 0, 0, 1},
      {"scripts.pdf", 32, 1, 1, 1, 0, 0, 1},
      // Extraction alone allows the export.
      {"scripts.pdf", 16, 0, 0, 0, 1, 1, 1},
      {"scripts.pdf", 8 | 32 | 256 | 1024, 1, 1, 1, 1, 1, 1},
      {"scripts.pdf", 8 | 32 | 256, 1, 1, 1, 0, 0, 1},
      // Without controls nothing is enabled.
      {"noacroform.pdf", 0xFFFFFFFF, 0, 0, 0, 0, 0, 0},
      // A form without calculation order has no order to set.
      {"widgets.pdf", 0xFFFFFFFF, 0, 1, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.permissions));
    CommandsFixture f(c.file);
    f.owner.permissions = c.permissions;
    void* app = &f.app;
    EXPECT_EQ(CReader_FormCommands::CanSetCalculationOrder(app), c.order);
    EXPECT_EQ(CReader_FormCommands::CanImportFormData(app), c.import);
    EXPECT_EQ(CReader_FormCommands::CanResetForm(app), c.reset);
    EXPECT_EQ(CReader_FormCommands::CanExportFormData(app), c.export_);
    EXPECT_EQ(CReader_FormCommands::CanEmailFormData(app), c.email);
    EXPECT_EQ(CReader_FormCommands::CanExportOrImport(app), c.either);
  }
  // Without a current document every test answers no.
  CommandsFixture f;
  f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(CReader_FormCommands::CanExportOrImport(&f.app), 0);
  EXPECT_EQ(CReader_FormCommands::OnResetForm(&f.app), 0);
}

TEST(FormCommands, CalculationOrderChangesAndItsUndoAndRedo) {
  CommandsFixture f;
  ASSERT_EQ(f.CalcOrder(), "c3 c1 list c2 combo");
  // The user moves the second field up.
  f.dialogs.reorder = [](std::vector<CPDF_Field*>* fields) {
    std::swap((*fields)[0], (*fields)[1]);
    return 1;
  };
  EXPECT_EQ(CReader_FormCommands::OnSetCalculationOrder(&f.app), 1);
  EXPECT_EQ(f.CalcOrder(), "c1 c3 list c2 combo");
  EXPECT_TRUE(f.document->IsModified());
  CReader_UndoManager* undo = Reader_GetUndoManager(&f.app);
  ASSERT_NE(undo, nullptr);
  ASSERT_TRUE(undo->CanUndo(f.document.get()));
  undo->Undo(f.document.get());
  EXPECT_EQ(f.CalcOrder(), "c3 c1 list c2 combo");
  undo->Redo(f.document.get());
  EXPECT_EQ(f.CalcOrder(), "c1 c3 list c2 combo");

  // A whole new order, and a cancelled dialog that changes nothing.
  f.dialogs.reorder = [](std::vector<CPDF_Field*>* fields) {
    std::reverse(fields->begin(), fields->end());
    return 1;
  };
  CReader_FormCommands::OnSetCalculationOrder(&f.app);
  EXPECT_EQ(f.CalcOrder(), "combo c2 list c3 c1");
  f.dialogs.reorder = nullptr;
  EXPECT_EQ(CReader_FormCommands::OnSetCalculationOrder(&f.app), 0);
  EXPECT_EQ(f.CalcOrder(), "combo c2 list c3 c1");
  undo->Undo(f.document.get());
  EXPECT_EQ(f.CalcOrder(), "c1 c3 list c2 combo");
}

TEST(FormCommands, ExportProposesTheDocumentNameWithTheDataExtension) {
  struct Case {
    const char16_t* path;
    bool xml;
    const char* proposed;
  } cases[] = {
      {u"/data/forms/a.pdf", false, "/data/forms/a.fdf"},
      {u"/data/forms/a.pdf", true, "/data/forms/a.xml"},
      {u"/data/forms/A.PDF", false, "/data/forms/A.fdf"},
      {u"/data/forms/form", false, "/data/forms/form.fdf"},
      {u"/data/forms.v2/form", true, "/data/forms.v2/form.xml"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(CReader_FormCommands::DefaultExportPath(CKL_WideString(c.path), c.xml)),
              c.proposed);
  }
  // A document from the web is proposed in the documents folder.
  const std::string from_url = Utf8(CReader_FormCommands::DefaultExportPath(
      CKL_WideString(u"http://example.org/files/report.pdf?x=1"), false));
  EXPECT_NE(from_url.find("/report.fdf"), std::string::npos) << from_url;
  EXPECT_EQ(from_url.find("http"), std::string::npos) << from_url;
}

class TempFolder {
 public:
  TempFolder() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("formcommands_" + std::to_string(::getpid()) + "_" + std::to_string(serial++)) /
            "Forms";
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_.parent_path()); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

using kl_test::ReadFile;

TEST(FormCommands, ExportWritesTheFormatOfTheExtensionAndImportReadsItBack) {
  TempFolder folder;
  struct Case {
    const char* name;
    const char* marker;
  } cases[] = {
      {"data.fdf", "%FDF-"},
      {"data.xfdf", "<xfdf"},
      {"data.xml", "<?xml"},
      {"data.txt", "c1\t"},
      // Capitals in the extension still choose the XFDF reader and writer.
      {"Data.XFDF", "<xfdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(c.name);
    {
      CommandsFixture f;
      f.owner.path = CKL_WideString(u"/docs/scripts.pdf");
      ASSERT_NE(f.Field(u"c1"), nullptr);
      f.Field(u"c1")->SetValue(CKL_WideString(u"exported"));
      f.dialogs.file = CKL_WideString::FromUTF8(path.c_str());
      f.AnswerNextBox(IDOK);
      EXPECT_EQ(CReader_FormCommands::OnExportFormData(&f.app), 1);
      EXPECT_EQ(Utf8(f.dialogs.proposed), "/docs/scripts.fdf");
      EXPECT_EQ(f.dialogs.calls.back(), "ChooseFormDataFile 0 1");
      EXPECT_NE(ReadFile(path).find(c.marker), std::string::npos) << ReadFile(path);
      ASSERT_EQ(f.Boxes().size(), 1u);
      EXPECT_EQ(Utf8(f.Boxes()[0].text),
                "Export the form data to the following file:\n\n" + path + "\n\nsuccessfully!");
    }
    {
      CommandsFixture f;
      f.Field(u"c1")->SetValue(CKL_WideString(u"cleared"));
      f.dialogs.reorder = [](std::vector<CPDF_Field*>*) { return 1; };
      CReader_FormCommands::OnSetCalculationOrder(&f.app);  // something to undo
      f.document->ClearModified();
      f.dialogs.file = CKL_WideString::FromUTF8(path.c_str());
      f.AnswerNextBox(IDOK);
      EXPECT_EQ(CReader_FormCommands::OnImportFormData(&f.app), 1);
      EXPECT_EQ(f.dialogs.calls.back(), "ChooseFormDataFile 1 1");
      EXPECT_EQ(Utf8(f.Field(u"c1")->GetValue()), "exported");
      EXPECT_TRUE(f.document->IsModified());
      EXPECT_FALSE(Reader_GetUndoManager(&f.app)->CanUndo(f.document.get()));
      ASSERT_EQ(f.Boxes().size(), 1u);
      EXPECT_EQ(Utf8(f.Boxes()[0].text),
                "Import the form data from the following file:\n\n" + path + "\n\nsuccessfully!");
    }
  }
}

TEST(FormCommands, ImportOfAMissingFileWarnsAndChangesNothing) {
  TempFolder folder;
  CommandsFixture f;
  f.Field(u"c1")->SetValue(CKL_WideString(u"kept"));
  f.document->ClearModified();
  f.dialogs.file = CKL_WideString::FromUTF8(folder.File("missing.xfdf").c_str());
  f.AnswerNextBox(IDOK);
  EXPECT_EQ(CReader_FormCommands::OnImportFormData(&f.app), 0);
  EXPECT_EQ(Utf8(f.Field(u"c1")->GetValue()), "kept");
  EXPECT_FALSE(f.document->IsModified());
  ASSERT_EQ(f.Boxes().size(), 1u);
  EXPECT_EQ(Utf8(f.Boxes()[0].text), "Cannot open the form data file or file not found. ");
  // A cancelled file dialog shows nothing.
  f.dialogs.file = CKL_WideString();
  EXPECT_EQ(CReader_FormCommands::OnImportFormData(&f.app), 0);
  EXPECT_EQ(CReader_FormCommands::OnExportFormData(&f.app), 0);
  EXPECT_EQ(f.Boxes().size(), 1u);
}

TEST(FormCommands, ExportFailureShowsNothing) {
  CommandsFixture f;
  f.dialogs.file = CKL_WideString(u"/nonexistent-folder/sub/data.fdf");
  EXPECT_EQ(CReader_FormCommands::OnExportFormData(&f.app), 0);
  EXPECT_TRUE(f.Boxes().empty());
}

TEST(FormCommands, EmailOffersTheFormatsAndKeepsTheChoice) {
  CommandsFixture f;
  CReader_SettingsStore* settings = f.app.GetSettingsStore();
  ASSERT_NE(settings, nullptr);
  settings->DeleteValue(u"GlobalData\\Widget", u"EmailFormat");
  // Cancelled: nothing stored.
  EXPECT_EQ(CReader_FormCommands::OnEmailFormData(&f.app), 0);
  EXPECT_EQ(f.dialogs.initial_choice, -1);
  EXPECT_EQ(f.dialogs.offered_formats, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(settings->ReadInt(u"GlobalData\\Widget", u"EmailFormat", 77), 77u);
  f.dialogs.email_choice = 3;
  EXPECT_EQ(CReader_FormCommands::OnEmailFormData(&f.app), 1);
  EXPECT_EQ(settings->ReadInt(u"GlobalData\\Widget", u"EmailFormat", 77), 3u);
  EXPECT_TRUE(f.Boxes().empty());
  // The next time starts from the stored choice.
  CReader_FormCommands::OnEmailFormData(&f.app);
  EXPECT_EQ(f.dialogs.initial_choice, 3);
}

TEST(FormCommands, ResetAsksFirstAndOnlyYesResets) {
  CommandsFixture f;
  CPDF_Field* field = f.Field(u"r0");
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(Utf8(field->GetValue()), "set");
  f.dialogs.reorder = [](std::vector<CPDF_Field*>*) { return 1; };
  CReader_FormCommands::OnSetCalculationOrder(&f.app);
  f.document->ClearModified();

  f.AnswerNextBox(IDNO);
  EXPECT_EQ(CReader_FormCommands::OnResetForm(&f.app), 0);
  EXPECT_EQ(Utf8(field->GetValue()), "set");
  EXPECT_FALSE(f.document->IsModified());
  ASSERT_EQ(f.Boxes().size(), 1u);
  EXPECT_EQ(f.Boxes()[0].style & 0xFF, 36u);
  EXPECT_NE(Utf8(f.Boxes()[0].text).find("reset all the form fields"), std::string::npos);

  f.AnswerNextBox(IDYES);
  EXPECT_EQ(CReader_FormCommands::OnResetForm(&f.app), 1);
  EXPECT_EQ(Utf8(field->GetValue()), "d");
  EXPECT_TRUE(f.document->IsModified());
  EXPECT_FALSE(Reader_GetUndoManager(&f.app)->CanUndo(f.document.get()));
}

TEST(FormCommands, MessageBarItemOnlyForFormsAndFullScreenHidesTheBars) {
  {
    CommandsFixture f("noacroform.pdf");
    CReader_Menu menu;
    CReader_FormCommands::BuildMessageBarMenu(f.module->GetCommands(), &menu);
    EXPECT_EQ(menu.GetItemCount(), 0);
  }
  CommandsFixture f;
  CReader_FormHighlight* highlight = f.module->GetHighlight();
  // The document's frame has no bar here, so the item offers to show it.
  CReader_Menu menu;
  CReader_FormCommands::BuildMessageBarMenu(f.module->GetCommands(), &menu);
  ASSERT_EQ(menu.GetItemCount(), 2);
  EXPECT_TRUE(menu.GetItem(0)->IsSeparator());
  CReader_MenuItem* item = menu.GetItem(1);
  EXPECT_EQ(std::string(item->GetName()), "ShowHighlight");
  EXPECT_EQ(Utf8(item->GetTitleField()), "Show &Message Bar");
  EXPECT_EQ(item->Execute(), 1);

  // Full screen switches the bars off and leaving it restores the switch
  // as it was.
  for (bool shown : {true, false}) {
    highlight->SetShowMessageBar(shown);
    f.app.FireEnterFullScreen();
    EXPECT_FALSE(highlight->GetShowMessageBar());
    f.app.FireExitFullScreen();
    EXPECT_EQ(highlight->GetShowMessageBar(), shown);
  }
}

// A visible top-level window of its own plain class, destroyed with the
// guard (null when it could not be made).
using WindowGuard = std::unique_ptr<std::remove_pointer_t<HWND>, BOOL (*)(HWND)>;
WindowGuard TopWindow(const char16_t* class_name, int width, int height) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.lpszClassName = reinterpret_cast<LPCWSTR>(class_name);
  ::RegisterClassW(&wc);
  return WindowGuard(
      ::CreateWindowExW(0, wc.lpszClassName, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width,
                        height, nullptr, nullptr, nullptr, nullptr),
      ::DestroyWindow);
}

TEST(FormCommands, TheDataDropDownRunsTheChosenCommand) {
  CommandsFixture f;
  // The popup needs an owner window: the main frame's.
  const WindowGuard frame_guard = TopWindow(u"FormsDropDownTestFrame", 400, 300);
  HWND frame = frame_guard.get();
  ASSERT_NE(frame, nullptr);
  f.menu_frame.main_window = frame;
  struct Case {
    int32_t item;
    const char* call;
  } cases[] = {{kFormMenuExport, "ChooseFormDataFile 0 1"},
               {kFormMenuImport, "ChooseFormDataFile 1 1"},
               {kFormMenuEmail, "ChooseEmailFormat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    f.dialogs.calls.clear();
    f.session.AnswerMenu(static_cast<UINT>(c.item));
    CReader_FormCommands::OnExportAndImportMenu(&f.app, 10, 10, 50, 30);
    ASSERT_EQ(f.dialogs.calls.size(), 1u);
    EXPECT_EQ(f.dialogs.calls[0], c.call);
  }
  // The toolbar's drop-down of the button runs it too.
  CReader_Toolbar* toolbar = f.ui().FindToolbar(CKL_ByteString("Forms"), nullptr);
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->GetHandler(), f.module->GetCommands()->GetDropDownHandler());
  CReader_ToolButton* button = toolbar->FindButtonByName(CKL_ByteString("ExportAndImport"));
  ASSERT_NE(button, nullptr);
  f.dialogs.calls.clear();
  f.session.AnswerMenu(static_cast<UINT>(kFormMenuImport));
  toolbar->GetHandler()->OnDropDown(button->GetButtonId(), button->GetButtonId(), 10, 10, 50, 30);
  EXPECT_EQ(f.dialogs.calls, (std::vector<std::string>{"ChooseFormDataFile 1 1"}));
  // Dismissed: nothing runs.
  f.dialogs.calls.clear();
  f.session.AnswerMenuCancel();
  EXPECT_EQ(CReader_FormCommands::OnExportAndImportMenu(&f.app, 10, 10, 50, 30), 0);
  EXPECT_TRUE(f.dialogs.calls.empty());
}

TEST(FormsPreferencePage, ShowsAppliesAndKeepsEnterAndEscape) {
  CommandsFixture f;
  CReader_SettingsStore* settings = f.app.GetSettingsStore();
  settings->WriteString(u"GlobalData\\Widget", u"DefaultTitle", u"Subject line");
  settings->WriteString(u"GlobalData\\Widget", u"DefaultContents", u"");
  CReader_FormHighlight* highlight = f.module->GetHighlight();
  highlight->SetShowMessageBar(false);
  highlight->SetHighlight(true);
  highlight->SetHighlightColor(0x00010203);
  highlight->SetRequiredColor(0x00040506);
  CReader_FormsPreferenceProvider* provider = f.module->GetPreferenceProvider();
  ASSERT_NE(provider, nullptr);
  ASSERT_EQ(f.app.GetPreferencePages().size(), 1u);
  EXPECT_EQ(f.app.GetPreferencePages()[0], provider);

  const WindowGuard parent_guard = TopWindow(u"FormsPageTestParent", 500, 500);
  HWND parent = parent_guard.get();
  ASSERT_NE(parent, nullptr);
  provider->CreatePage(parent);
  CReader_FormsPreferencePage* page = provider->GetPage();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->m_hWnd, nullptr);
  HWND dialog = page->m_hWnd;
  EXPECT_EQ(::GetParent(dialog), parent);
  auto item = [&](int id) { return ::GetDlgItem(dialog, id); };
  EXPECT_EQ(page->IsDlgButtonChecked(kFormPageHideBarCheck), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(page->IsDlgButtonChecked(kFormPageHighlightCheck), static_cast<UINT>(BST_CHECKED));
  CKL_WideString subject;
  page->GetDlgItemText(kFormPageSubject, subject);
  EXPECT_EQ(Utf8(subject), "Subject line");

  // Unchecking the highlight greys both buttons and their labels at once;
  // checking it again brings them back.
  const int dependents[] = {kFormPageHighlightColor, kFormPageRequiredColor,
                            kFormPageHighlightLabel, kFormPageRequiredLabel};
  for (int id : dependents) EXPECT_TRUE(::IsWindowEnabled(item(id))) << id;
  page->CheckDlgButton(kFormPageHighlightCheck, BST_UNCHECKED);
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFormPageHighlightCheck, BN_CLICKED),
                 reinterpret_cast<LPARAM>(item(kFormPageHighlightCheck)));
  for (int id : dependents) EXPECT_FALSE(::IsWindowEnabled(item(id))) << id;
  page->CheckDlgButton(kFormPageHighlightCheck, BST_CHECKED);
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFormPageHighlightCheck, BN_CLICKED),
                 reinterpret_cast<LPARAM>(item(kFormPageHighlightCheck)));
  for (int id : dependents) EXPECT_TRUE(::IsWindowEnabled(item(id))) << id;

  // A colour picked for the highlight button shows in it; a cancelled
  // picker leaves the required colour as it was.
  f.dialogs.color = 0x00336699;
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFormPageHighlightColor, BN_CLICKED),
                 reinterpret_cast<LPARAM>(item(kFormPageHighlightColor)));
  EXPECT_EQ(f.dialogs.picked_current, 0x00010203u);
  RECT button{};
  ::GetWindowRect(item(kFormPageHighlightColor), &button);
  EXPECT_EQ(f.dialogs.picked_at.left, button.left);
  EXPECT_EQ(f.dialogs.picked_at.bottom, button.bottom);
  f.dialogs.color = 0;
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFormPageRequiredColor, BN_CLICKED),
                 reinterpret_cast<LPARAM>(item(kFormPageRequiredColor)));

  // OK, Cancel and Enter in the subject leave the page open.
  ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  ::SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  MSG enter{};
  enter.hwnd = item(kFormPageSubject);
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  EXPECT_TRUE(page->PreTranslateMessage(&enter));
  EXPECT_TRUE(::IsWindow(dialog));

  page->CheckDlgButton(kFormPageHideBarCheck, BST_UNCHECKED);
  page->SetDlgItemText(kFormPageSubject, u"");
  page->SetDlgItemText(kFormPageBody, u"Body text");
  provider->ApplyPage();
  EXPECT_TRUE(highlight->GetShowMessageBar());
  EXPECT_TRUE(highlight->GetHighlight());
  EXPECT_EQ(highlight->GetHighlightColor(), 0x00336699u);
  EXPECT_EQ(highlight->GetRequiredColor(), 0x00040506u);
  EXPECT_EQ(settings->ReadInt(u"GlobalData\\Widget", u"HighLightBar", 7), 1u);
  EXPECT_EQ(settings->ReadInt(u"GlobalData\\Widget", u"HighLight", 7), 1u);
  EXPECT_EQ(settings->ReadInt(u"GlobalData\\Widget", u"HighLightColor", 7), 0x00336699u);
  EXPECT_EQ(settings->ReadInt(u"GlobalData\\Widget", u"ReqiredColor", 7), 0x00040506u);
  EXPECT_EQ(Utf8(settings->ReadString(u"GlobalData\\Widget", u"DefaultTitle", u"absent")), "");
  EXPECT_EQ(Utf8(settings->ReadString(u"GlobalData\\Widget", u"DefaultContents", u"absent")),
            "Body text");
  provider->DestroyPage();
  EXPECT_EQ(provider->GetPage(), nullptr);
  EXPECT_FALSE(::IsWindow(dialog));
}

TEST(FormCommands, CalculationOrderDialogMovesTheSelectedFieldUpAndDown) {
  Reader_RegisterProgramResources();
  CommandsFixture f;
  CReader_GlobalWndModule service(&f.app);
  std::vector<CPDF_Field*> fields;
  for (KL_INT32 i = 0; i < f.core_form()->CountFieldsInCalculationOrder(); ++i)
    fields.push_back(f.core_form()->GetFieldInCalculationOrder(i));
  std::vector<std::string> shown;
  f.session.OnModal(
      plat::test::FromTemplate(kGlobalWndCalcOrderDialog),
      [&](plat::test::UiSession& session, HWND dialog) {
        const int count = static_cast<int>(
            ::SendDlgItemMessageW(dialog, kGlobalWndCalcOrderList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
          char16_t text[64] = {};
          ::SendDlgItemMessageW(dialog, kGlobalWndCalcOrderList, LB_GETTEXT, static_cast<WPARAM>(i),
                                reinterpret_cast<LPARAM>(text));
          shown.push_back(Utf8(std::u16string(text)));
        }
        // The first field is selected: it cannot go up, and nothing has
        // moved yet.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, kGlobalWndCalcOrderUp)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDOK)));
        // The fourth field goes up twice and down once.
        HWND list = ::GetDlgItem(dialog, kGlobalWndCalcOrderList);
        ::SendMessageW(list, LB_SETCURSEL, 3, 0);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kGlobalWndCalcOrderList, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list));
        for (int id : {kGlobalWndCalcOrderUp, kGlobalWndCalcOrderUp, kGlobalWndCalcOrderDown})
          plat::test::PressButton(id)(session, dialog);
        plat::test::PressButton(IDOK)(session, dialog);
      });
  ASSERT_EQ(service.EditCalculationOrder(nullptr, &fields), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"c3", "c1", "list", "c2", "combo"}));
  std::string order;
  for (CPDF_Field* field : fields) order += Utf8(field->GetFullName()) + " ";
  EXPECT_EQ(order, "c3 c1 c2 list combo ");

  f.session.OnModal(plat::test::FromTemplate(kGlobalWndCalcOrderDialog),
                    plat::test::PressButton(IDCANCEL));
  EXPECT_EQ(service.EditCalculationOrder(nullptr, &fields), 0);
  EXPECT_EQ(Utf8(fields[2]->GetFullName()), "c2");
}

}  // namespace
}  // namespace formcommands_test
