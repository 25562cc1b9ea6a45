// A test of the bookstore client as the program runs it: the program's
// resources, a fresh data folder and log, the loopback recorder answering
// from the committed replies, the client installed with the store's
// message boxes on, and all of it undone at the end.
#ifndef BOOKSTORE_TESTS_CLIENT_TEST_H_
#define BOOKSTORE_TESTS_CLIENT_TEST_H_

#include <gtest/gtest.h>

#include <string>

#include "app/chrome/reader_messagebox.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/resources/reader_resources.h"
#include "bookstore/creader_bookstoreclient.h"
#include "bookstore/tests/bookstore_test_env.h"
#include "bookstore/tests/bookstore_ui.h"
#include "platform/testing/script_server.h"

namespace bookstore_test {

class ClientTest : public ::testing::Test {
 protected:
  // The run-time state keeps a font for the run from its first use (the
  // store edits take their brush from it).
  static void SetUpTestSuite() { (void)Reader_GetRuntimeState(); }
  void SetUp() override {
    Reader_RegisterProgramResources();
    ASSERT_TRUE(recorder_.Start());
    NewLogText();
    BeforeInstall();
    Reader_InstallBookstoreClient();
    // The boxes in the store's look, as the program shows them.
    Reader_SetStoreMessageBoxes(1);
  }
  void TearDown() override {
    Reader_SetStoreMessageBoxes(0);
    Reader_UninstallBookstoreClient();
    AfterUninstall();
    recorder_.Stop();
  }
  // What a fixture sets up before the client is installed, and undoes once
  // it is gone.
  virtual void BeforeInstall() {}
  virtual void AfterUninstall() {}
  // The recorder's address of path ("/reply/NAME" answers with that reply).
  std::string RecorderUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(recorder_.port()) + path;
  }

  StoreFolder folder_;
  BookstoreUi ui_;
  std::string log_ = folder_.data() + "-recorder.log";
  // Created by a test to let the recorder answer its "/held/" requests.
  std::string release_ = folder_.data() + "-recorder.release";
  plat::test::ScriptServer recorder_{
      "http_recorder.py",
      {"--log", log_, "--replies", std::string(PAGORY_TEST_DATA) + "/replies", "--release",
       release_}};
};

}  // namespace bookstore_test

#endif  // BOOKSTORE_TESTS_CLIENT_TEST_H_
