#include "js/api/database/tests/js_api_database_test_util.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "js/api/cjs_scriptcontext.h"
#include "js/api/database/cjs_databaseclasses.h"

namespace js_api_database_test {

void DatabaseTest::SetUp() {
  std::string missing;
  if (!plat::test::OdbcSources::Available(&missing)) GTEST_SKIP() << missing;
  sources_ = std::make_unique<plat::test::OdbcSources>();
  store_ = plat::SettingsStore::CreateInMemory();
  plat::SettingsStore::SetCurrent(store_.get());
  static const bool installed = [] {
    JSApi_InstallDatabaseClasses();
    return true;
  }();
  (void)installed;
  runtime_ = std::make_unique<CJS_ScriptRuntime>(&host_, false, nullptr);
}

void DatabaseTest::TearDown() {
  runtime_.reset();
  JSEngine_CollectGarbage();
  if (store_) plat::SettingsStore::SetCurrent(nullptr);
}

std::string DatabaseTest::Run(const std::string& script) {
  host_.console.clear();
  CJS_ScriptContext* context = runtime_->NewContext();
  context->OnConsole_Exec();
  const std::string text = "function p(x) { console.println(String(x)); }\n" + script;
  CKL_WideString info;
  const bool ok = context->RunScript(
      CKL_WideString::FromUTF8(text.c_str(), static_cast<int>(text.size())), info);
  runtime_->ReleaseContext(context);
  std::string out;
  for (const std::string& line : host_.console) out += line + "\n";
  if (!ok) {
    // Past the engine's "[ Line: N { source } ] : " comes the Error's message.
    std::string message = js_api_test::Narrow(info);
    const size_t at = message.find("] : ");
    if (message.rfind("[ Line:", 0) == 0 && at != std::string::npos) message.erase(0, at + 4);
    out += "ERROR " + message + "\n";
  }
  return out;
}

std::string DatabaseTest::MakeShop() {
  const std::string path = sources_->Database(
      "shop.db",
      "CREATE TABLE items(id INTEGER PRIMARY KEY, price REAL, name VARCHAR(40), d DATE,"
      " t TIME, ts TIMESTAMP, b BLOB, qty SMALLINT);"
      "INSERT INTO items VALUES(1, 1.5, 'apple', '2020-03-02', '10:11:12',"
      " '2020-03-02 13:05:09', x'0102', 5);"
      "INSERT INTO items VALUES(2, 2.5, 'pear', '2021-01-01', NULL, '2020-03-02 00:00:00',"
      " NULL, 6);"
      "INSERT INTO items VALUES(3, 3.5, 'plum', NULL, NULL, NULL, NULL, 7);"
      "CREATE TABLE other(k INTEGER, v TEXT); INSERT INTO other VALUES(1, 'x');");
  sources_->AddSource(false, "t", "The shop", path);
  return path;
}

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

ApirunResult RunApirun(const std::string& arguments, const std::string& environment) {
  return js_api_test::RunApirunCommand(arguments, environment, "db_apirun_err_");
}

}  // namespace js_api_database_test
