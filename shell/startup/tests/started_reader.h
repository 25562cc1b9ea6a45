// A reader started in process inside the headless test session, with a
// private program folder (for LocalConfig.xml and lang/), ended when the
// test ends.
#ifndef SHELL_STARTUP_TESTS_STARTED_READER_H_
#define SHELL_STARTUP_TESTS_STARTED_READER_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

namespace started_reader {

class StartedReader : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("startedreader_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(folder_ / "lang");
    Reader_SetProgramFolder(CKL_WideString::FromUTF8(folder_.string().c_str()));
    // The run-time block (made once per process, with its font) is not a
    // leak of whichever test first reads it.
    Reader_GetRuntimeState();
    ui_ = std::make_unique<plat::test::UiSession>();
    plat::RegisterSystemControls();
  }
  void TearDown() override {
    if (Frame() && IsWindow(Frame()->m_hWnd)) DestroyWindow(Frame()->m_hWnd);
    if (app_) app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
    Reader_SelectLanguage(kReaderBuiltinLanguage);
    Reader_SetLanguageFileRequestHook(nullptr);
    Reader_SetProgramFolder({});
    std::filesystem::remove_all(folder_);
  }

  // Starts the reader as `kelstreader` without arguments; false when it
  // made no main frame.
  bool Start() {
    if (!Launch()) return false;
    ui_->Settle();
    return true;
  }
  // Runs the start-up as `kelstreader [FILE]` and leaves what it posted
  // and set timers for unrun; false when it made no main frame.
  bool Launch(const char* file = nullptr) {
    const char* argv[] = {"kelstreader", file};
    plat::SetCommandLineArguments(file ? 2 : 1, argv);
    app_ = std::make_unique<CReaderWinApp>();
    return app_->InitInstance() && Frame();
  }
  CMainFrame* Frame() const { return app_ ? app_->GetMainFrame() : nullptr; }

  // The interface language the next start selects.
  void ConfigureLanguage(const std::string& id) {
    std::ofstream(folder_ / "LocalConfig.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><LangId value=\"" << id
        << "\"/><KeyLang value=\"k\"/></Config>\n";
  }
  void WriteLanguageFile(const std::string& name, const std::string& xml) {
    std::ofstream(folder_ / "lang" / name) << xml;
  }

  std::filesystem::path folder_;
  std::unique_ptr<plat::test::UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
};

}  // namespace started_reader

#endif  // SHELL_STARTUP_TESTS_STARTED_READER_H_
