// The file-type registration in the test process over the session's
// in-memory hives: who handles an extension, the kept previous handlers,
// the MIME handler check, the default-reader question, the download flags,
// the environment broadcast and the browser display without its library.
#include "shell/desktop/creader_filetypereg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/chrome/system/reader_registry.h"
#include "platform/controls/win_dialog.h"
#include "platform/settings/reg_api.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "shell/desktop/reader_registration.h"
#include "shell/startup/creaderwinapp.h"

namespace filetypereg_test {
namespace {

using plat::test::UiSession;

constexpr const char* kProgram = "/opt/kelst/kelstreader";

std::u16string Text(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

std::string Narrow(const CKL_WideString& s) {
  const CKL_ByteString bytes = s.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

CKL_WideString Classes(const char16_t* key, const char16_t* name = u"") {
  return Reader_ReadRegistryString(HKEY_CLASSES_ROOT, key, name);
}

CKL_WideString Saved(const char16_t* name) {
  return Reader_ReadRegistryString(HKEY_LOCAL_MACHINE, kReaderAssociationKey, name);
}

bool KeyExists(HKEY root, const CKL_WideString& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

// The test program's own path, as the routines find it.
std::string ThisProgram() {
  char16_t path[300] = {};
  GetModuleFileNameW(nullptr, path, 300);
  return Narrow(CKL_WideString(path));
}

// A ProgID with an open command, as hive text under the user's classes.
std::string Handler(const std::string& prog_id, const std::string& command) {
  return "[Software\\Classes\\" + prog_id + "\\shell\\open\\command]\n@=sz:\"" + command + "\"\n";
}

std::string Extension(const std::string& extension, const std::string& prog_id) {
  return "[Software\\Classes\\" + extension + "]\n@=sz:\"" + prog_id + "\"\n";
}

constexpr const char* kExts =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.pdf";

TEST(ReaderFileTypeReg, TheCurrentHandlerIsFoundInTheShellsOrder) {
  const std::string ours = "\\\"/OPT/KELST/KELSTREADER\\\" \\\"%1\\\"";
  const std::string foreign = "\\\"/usr/bin/foreign\\\" \\\"%1\\\"";
  const std::string exts = std::string("[") + kExts + "]\n";
  const std::string choice = std::string("[") + kExts + "\\UserChoice]\n";
  const struct {
    const char* name;
    std::string hive;
    const char16_t* previous;
    int32_t ours;
  } cases[] = {
      {"a user choice of ours, path in other letter case",
       choice + "\"Progid\"=sz:\"Ours.Doc\"\n" + Handler("Ours.Doc", ours), u"Ours.Doc", 1},
      {"a user choice naming a missing ProgID falls back to the FileExts Progid",
       choice + "\"Progid\"=sz:\"Gone\"\n" + exts + "\"Progid\"=sz:\"Foreign.Document\"\n" +
           Handler("Foreign.Document", foreign),
       u"Foreign.Document", 0},
      {"without a Progid the application is taken, recorded by its bare name",
       choice + "\"Progid\"=sz:\"Gone\"\n" + exts + "\"Application\"=sz:\"viewer\"\n" +
           Handler("Applications\\viewer", "/opt/kelst/kelstreader %1"),
       u"viewer", 1},
      {"a Progid without its key goes to the classes, not to the application",
       exts + "\"Progid\"=sz:\"Gone\"\n\"Application\"=sz:\"viewer\"\n" +
           Handler("Applications\\viewer", ours) + Extension(".pdf", "Foreign.Document") +
           Handler("Foreign.Document", foreign),
       u"Foreign.Document", 0},
      {"no shell choice at all: the classes",
       Extension(".pdf", "Ours.Doc") + Handler("Ours.Doc", ours), u"Ours.Doc", 1},
      {"the classes name a missing ProgID", Extension(".pdf", "Gone"), u"", 0},
      {"a ProgID without an open command is found but not ours",
       Extension(".pdf", "Bare") + "[Software\\Classes\\Bare]\n", u"Bare", 0},
      {"an open command longer than 260 characters cannot be read",
       Extension(".pdf", "Long") + Handler("Long", ours + std::string(260, 'x')), u"Long", 0},
      {"nothing registered", "", u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiSession ui;
    ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser, c.hive));
    CReader_FileTypeReg type(u".pdf", CKL_WideString::FromUTF8(kProgram));
    EXPECT_EQ(type.IsOurs(), c.ours);
    EXPECT_EQ(Text(type.GetPreviousProgId()), c.previous);
  }
  UiSession ui;
  EXPECT_EQ(CReader_FileTypeReg(u"", CKL_WideString::FromUTF8(kProgram)).IsOurs(), 0);
  EXPECT_EQ(CReader_FileTypeReg().IsOurs(), 0);
}

TEST(ReaderFileTypeReg, ThePreviousHandlerIsKeptOnlyWhenItIsAnotherProgram) {
  const struct {
    const char* name;
    std::string hive;
    const char16_t* saved;
  } cases[] = {
      {"foreign", Extension(".pdf", "Foreign.Document") + Handler("Foreign.Document", "foreign"),
       u"Foreign.Document"},
      {"already ours under the same ProgID",
       Extension(".pdf", "KelstReader.Document") + Handler("KelstReader.Document", kProgram), u""},
      {"none", "", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiSession ui;
    ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser, c.hive));
    CReader_FileTypeReg type(u".pdf", CKL_WideString::FromUTF8(kProgram));
    EXPECT_EQ(type.SavePrevious(kReaderAssociationKey), 0) << "nothing registered yet";
    ASSERT_EQ(type.Register(u"KelstReader.Document", u"Kelst Reader PDF Document", 1), 1);
    EXPECT_EQ(type.SavePrevious(kReaderAssociationKey), *c.saved ? 1 : 0);
    EXPECT_EQ(Text(Saved(u"Prev_.pdf")), c.saved);
    EXPECT_EQ(CReader_FileTypeReg(u".pdf", CKL_WideString::FromUTF8(kProgram)).IsOurs(), 1);
  }
}

TEST(ReaderFileTypeReg, RestoringPutsTheKeptHandlersBackAndKeepsThem) {
  UiSession ui;
  ASSERT_TRUE(ui.Settings().Load(
      plat::SettingsRoot::kLocalMachine,
      "[Software\\Tanvik\\Pagory\\FileAssociation]\n\"Prev_.pdf\"=sz:\"Foreign.Document\"\n"
      "\"PrevMIME_application/pdf\"=sz:\"{FOREIGN}\"\n"));
  ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser,
                                 Extension(".pdf", "KelstReader.Document") +
                                     Extension(".fdf", "KelstReader.FDFDoc") + std::string("[") +
                                     kExts + "\\UserChoice]\n\"Progid\"=sz:\"Other\"\n"));
  CReader_FileTypeReg pdf(u".pdf", CKL_WideString::FromUTF8(kProgram));
  CReader_FileTypeReg fdf(u".fdf", CKL_WideString::FromUTF8(kProgram));
  EXPECT_EQ(pdf.RestorePrevious(kReaderAssociationKey), 1);
  EXPECT_EQ(fdf.RestorePrevious(kReaderAssociationKey), 0) << "nothing kept for FDF";
  EXPECT_EQ(Text(Classes(u".pdf")), u"Foreign.Document");
  EXPECT_EQ(Text(Classes(u".fdf")), u"KelstReader.FDFDoc");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, CKL_WideString::FromUTF8(kExts) + u"\\UserChoice"));
  EXPECT_EQ(pdf.RestorePreviousMime(kReaderAssociationKey, u"application/pdf"), 1);
  EXPECT_EQ(fdf.RestorePreviousMime(kReaderAssociationKey, u"application/vnd.fdf"), 0);
  EXPECT_EQ(Text(Classes(u"MIME\\Database\\Content Type\\application/pdf", u"CLSID")),
            u"{FOREIGN}");
  EXPECT_EQ(Text(Saved(u"Prev_.pdf")), u"Foreign.Document");
  EXPECT_EQ(Text(Saved(u"PrevMIME_application/pdf")), u"{FOREIGN}");
}

TEST(ReaderFileTypeReg, UnregisteringRemovesOnlyTheBrowserControlFromTheMimeType) {
  for (const char16_t* clsid : {kReaderBrowserControlClsid, u"{FOREIGN}"}) {
    UiSession ui;
    const std::string mime = "[Software\\Classes\\MIME\\Database\\Content Type\\application/pdf]\n";
    ASSERT_TRUE(ui.Settings().Load(
        plat::SettingsRoot::kCurrentUser,
        Extension(".pdf", "KelstReader.Document") + Handler("KelstReader.Document", kProgram) +
            "[Software\\Classes\\CLSID\\{14E8BBD8-1D1C-4D56-A4DA-D20B75EB814E}\\LocalServer32]\n" +
            mime + "\"CLSID\"=sz:\"" + Narrow(clsid) + "\"\n\"Extension\"=sz:\".pdf\"\n"));
    CReader_FileTypeReg pdf(u".pdf", CKL_WideString::FromUTF8(kProgram));
    EXPECT_EQ(pdf.Unregister(u"KelstReader.Document", u"", u"application/pdf"), 0);
    EXPECT_EQ(
        pdf.Unregister(u"KelstReader.Document", kReaderPdfType.server_clsid, u"application/pdf"),
        1);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, u"KelstReader.Document"));
    EXPECT_FALSE(
        KeyExists(HKEY_CLASSES_ROOT, CKL_WideString(u"CLSID\\") + kReaderPdfType.server_clsid));
    EXPECT_EQ(Text(Classes(u".pdf")), u"");
    const CKL_WideString left = Classes(u"MIME\\Database\\Content Type\\application/pdf", u"CLSID");
    EXPECT_EQ(Text(left), clsid == kReaderBrowserControlClsid ? u"" : clsid);
    EXPECT_EQ(Text(Classes(u"MIME\\Database\\Content Type\\application/pdf", u"Extension")),
              u".pdf");
  }
}

TEST(ReaderFileTypeReg, TheMimeHandlerIsOursWhenItsServerIsTheLibrary) {
  const std::string library = "/opt/kelst/plugins/KelstReaderBrowserAx.dll";
  const std::string mime =
      "[Software\\Classes\\MIME\\Database\\Content Type\\application/pdf]\n\"CLSID\"=sz:\"{C}\"\n";
  const struct {
    const char* name;
    std::string hive;
    const char16_t* mime_type;
    const char16_t* clsid;
    int32_t ours;
  } cases[] = {
      {"same path in other case",
       mime + "[Software\\Classes\\CLSID\\{C}\\InprocServer32]\n@=sz:\"/OPT/KELST/plugins/"
              "KelstReaderBrowserAx.DLL\"\n",
       u"application/pdf", u"{anything}", 1},
      {"another library",
       mime + "[Software\\Classes\\CLSID\\{C}\\InprocServer32]\n@=sz:\"/usr/lib/other.dll\"\n",
       u"application/pdf", u"{anything}", 0},
      {"a class without its server", mime, u"application/pdf", u"{anything}", 0},
      {"no MIME key", "", u"application/pdf", u"{anything}", 0},
      {"no MIME type", mime, u"", u"{anything}", 0},
      {"no class id", mime, u"application/pdf", u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiSession ui;
    ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser, c.hive));
    CReader_FileTypeReg any;
    EXPECT_EQ(
        any.IsMimeHandlerOurs(c.mime_type, c.clsid, CKL_WideString::FromUTF8(library.c_str())),
        c.ours);
  }
}

TEST(ReaderFileTypeReg, TheProgramIsTheDefaultReaderOnlyWithAllThreeTypes) {
  const std::string ours = "\\\"" + ThisProgram() + "\\\" \\\"%1\\\"";
  const std::string pdf_epub = Extension(".pdf", "P") + Extension(".epub", "E") +
                               Handler("P", ours) + Handler("E", ours) + Handler("F", "foreign");
  const struct {
    const char* name;
    std::string hive;
    int answer;
  } cases[] = {
      {"all three ours (FDF not asked)", pdf_epub + Extension(".txt", "E"), 1},
      {"only TXT foreign", pdf_epub + Extension(".txt", "F"), 0},
      {"TXT without handler", pdf_epub, 0},
      {"PDF foreign",
       Extension(".pdf", "F") + Extension(".epub", "E") + Extension(".txt", "E") +
           Handler("E", ours) + Handler("F", "foreign"),
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiSession ui;
    ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser, c.hive));
    int32_t first = 7, second = 7;
    EXPECT_EQ(Reader_IsDefaultReader(&first, &second), c.answer);
    EXPECT_EQ(first, c.answer ? 7 : 1);
    EXPECT_EQ(second, c.answer ? 7 : 0);
  }
}

TEST(ReaderRegistration, TheDownloadQuestionFlagIsWrittenOnBothProgIds) {
  UiSession ui;
  ASSERT_EQ(Reader_ShowDownloadDialog(), 1);
  for (const char16_t* prog_id : {u"KelstReader.Document", u"KelstReader.FDFDoc"})
    EXPECT_EQ(Reader_ReadRegistryDword(HKEY_CLASSES_ROOT, prog_id, u"EditFlags"), 2u);
  ASSERT_EQ(Reader_HideDownloadDialog(), 1);
  for (const char16_t* prog_id : {u"KelstReader.Document", u"KelstReader.FDFDoc"})
    EXPECT_EQ(Reader_ReadRegistryDword(HKEY_CLASSES_ROOT, prog_id, u"EditFlags"), 65536u);
}

// Records the WM_SETTINGCHANGE texts that reach the window.
std::u16string* g_setting_changes = nullptr;

LRESULT SettingChangeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTINGCHANGE && g_setting_changes && lParam) {
    *g_setting_changes += reinterpret_cast<const char16_t*>(lParam);
    *g_setting_changes += u";";
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(ReaderRegistration, RestoringBroadcastsTheEnvironmentChange) {
  UiSession ui;
  const std::string plugin =
      Narrow(CKL_WideString(u"SOFTWARE\\MozillaPlugins\\") + Reader_GetBrowserPluginId());
  ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kLocalMachine,
                                 "[" + plugin + "\\MimeTypes\\application/pdf]\n[" + plugin +
                                     "]\n\"Path\"=sz:\"/opt/kelst/plugins/x\"\n"));
  ASSERT_TRUE(
      ui.Settings().Load(plat::SettingsRoot::kCurrentUser,
                         "[Environment]\n\"MOZ_PLUGIN_PATH\"=sz:\"/opt/kelst/plugins/\"\n"));
  std::u16string changes;
  g_setting_changes = &changes;
  HWND window = ui.CreateTopLevel(u"Listener", SettingChangeProc, {0, 0, 100, 100});
  Reader_RestoreAssociations();
  ui.RunUntilIdle();
  g_setting_changes = nullptr;
  DestroyWindow(window);
  EXPECT_EQ(changes, u"Environment;");
  EXPECT_EQ(Reader_RegistryValueExists(HKEY_CURRENT_USER, u"Environment", u"MOZ_PLUGIN_PATH"), 1);
  EXPECT_EQ(Text(Reader_ReadRegistryString(HKEY_CURRENT_USER, u"Environment", u"MOZ_PLUGIN_PATH")),
            u"");
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, CKL_WideString::FromUTF8(plugin.c_str())));
}

TEST(ReaderRegistration, BrowserDisplayWithoutTheControlLibraryOnlyKeepsThePreviousHandler) {
  const std::filesystem::path library =
      std::filesystem::path(ThisProgram()).parent_path() / "plugins" / "KelstReaderBrowserAx.so";
  if (std::filesystem::exists(library)) GTEST_SKIP() << library << " is present";
  UiSession ui;
  const std::string mime = "[Software\\Classes\\MIME\\Database\\Content Type\\";
  ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser,
                                 mime + "application/pdf]\n\"CLSID\"=sz:\"{FOREIGN}\"\n" + mime +
                                     "application/vnd.fdf]\n\"CLSID\"=sz:\"" +
                                     Narrow(kReaderFdfType.server_clsid) + "\"\n"));
  const std::string before = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
  std::u16string shown;
  int boxes = 0;
  ui.OnModal({.class_name = u"#32770"}, [&](UiSession& s, HWND box) {
    shown = plat::test::MessageBoxMessage(box);
    ++boxes;
    plat::test::PressButton(IDOK)(s, box);
  });
  EXPECT_EQ(Reader_DisplayInBrowser(), 0);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(shown, u"KelstReaderBrowserAx.dll failed to load!");
  // The document server's own class is no previous handler.
  EXPECT_EQ(Text(Saved(u"PrevMIME_application/pdf")), u"{FOREIGN}");
  EXPECT_EQ(Reader_RegistryValueExists(HKEY_LOCAL_MACHINE, kReaderAssociationKey,
                                       u"PrevMIME_application/vnd.fdf"),
            0);
  EXPECT_EQ(ui.Settings().Dump(plat::SettingsRoot::kCurrentUser), before);
}

TEST(ReaderRegistration, TheHostRegistersPluginFileTypesThroughTheRegistrationObject) {
  UiSession ui;
  CReaderWinApp app;
  EXPECT_EQ(app.IsFileTypeRegistered(u"xyz", u"Plug.Xyz"), 0);
  app.WriteFileTypeEntries(u"xyz", u"Plug.Xyz", u"Xyz Files", u"/opt/icons/xyz.ico", 4);
  EXPECT_EQ(Text(Classes(u".xyz")), u"Plug.Xyz");
  EXPECT_EQ(Text(Classes(u"Plug.Xyz")), u"Xyz Files");
  EXPECT_EQ(Text(Classes(u"Plug.Xyz\\DefaultIcon")), u"/opt/icons/xyz.ico,4");
  EXPECT_EQ(app.IsFileTypeRegistered(u"xyz", u"Plug.Xyz"), 1);
  EXPECT_EQ(app.IsFileTypeRegistered(u"xyz", u"Other.Xyz"), 0);
}

}  // namespace
}  // namespace filetypereg_test
