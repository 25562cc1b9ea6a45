// The database suites' shared harness: private data sources over the
// SQLite driver, an in-memory registry, a runtime with the database
// classes, and scripts run in it or through the apirun program.
#ifndef JS_API_DATABASE_TESTS_JS_API_DATABASE_TEST_UTIL_H_
#define JS_API_DATABASE_TESTS_JS_API_DATABASE_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/apirun_command.h"
#include "js/api/tests/js_api_test_host.h"
#include "platform/odbc/tests/odbc_test_sources.h"
#include "platform/settings/settings_store.h"

namespace js_api_database_test {

class DatabaseTest : public ::testing::Test {
 protected:
  // Skips when the driver or sqlite3 is missing.
  void SetUp() override;
  void TearDown() override;

  // Runs the script in a new context of the runtime, with p(x) printing a
  // line: the printed lines, then "ERROR <info>" when the run failed.
  std::string Run(const std::string& script);
  // The shop database as the user's source "t": table items of three rows
  // (id, price, name, d DATE, t TIME, ts TIMESTAMP, b BLOB, qty SMALLINT)
  // and table other (k, v). Its path.
  std::string MakeShop();

  std::unique_ptr<plat::test::OdbcSources> sources_;
  std::unique_ptr<plat::SettingsStore> store_;
  js_api_test::TestHost host_;
  std::unique_ptr<CJS_ScriptRuntime> runtime_;
};

using ApirunResult = js_api_test::ApirunResult;

// Runs the apirun program with the arguments (already quoted for the
// shell), under the environment prefix (e.g. "LD_DEBUG=files").
ApirunResult RunApirun(const std::string& arguments, const std::string& environment = "");

// Single-quotes a text for the shell.
std::string ShellQuoted(const std::string& text);

}  // namespace js_api_database_test

#endif  // JS_API_DATABASE_TESTS_JS_API_DATABASE_TEST_UTIL_H_
