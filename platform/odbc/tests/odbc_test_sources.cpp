#include "platform/odbc/tests/odbc_test_sources.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace plat::test {
namespace odbc_test_sources {

std::string MakeFolder(const char* stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / stem).string() + "XXXXXX";
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

void Write(const std::string& path, const std::string& text, bool append) {
  std::ofstream out(path, append ? std::ios::app : std::ios::trunc);
  out << text;
}

std::string Run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    pclose(pipe);
  }
  return output;
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

}  // namespace odbc_test_sources

const std::string& OdbcSystemFolder() {
  static const std::string folder = [] {
    std::string made = odbc_test_sources::MakeFolder("pagory-odbc-system-");
    odbc_test_sources::Write(made + "/odbcinst.ini",
                             "[SQLite3]\nDescription=SQLite 3 driver\nDriver=" +
                                 std::string(PAGORY_SQLITE_ODBC_DRIVER) + "\n",
                             false);
    odbc_test_sources::Write(made + "/odbc.ini", "", false);
    setenv("ODBCSYSINI", made.c_str(), 1);
    return made;
  }();
  return folder;
}

OdbcSources::OdbcSources() {
  const std::string& system = OdbcSystemFolder();
  odbc_test_sources::Write(system + "/odbc.ini", "", false);
  // The driver manager also keeps what it read of a source by name, so a
  // name used again must find its database at the same path.
  folder_ = system + "/data";
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
  std::filesystem::create_directory(folder_, error);
  // The driver manager keeps the user file's path too once it has read it.
  userFile_ = system + "/user-odbc.ini";
  odbc_test_sources::Write(userFile_, "", false);
  setenv("ODBCINI", userFile_.c_str(), 1);
}

OdbcSources::~OdbcSources() {
  odbc_test_sources::Write(OdbcSystemFolder() + "/odbc.ini", "", false);
  odbc_test_sources::Write(userFile_, "", false);
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
}

bool OdbcSources::Available(std::string* missing) {
  std::string what;
  if (access(PAGORY_SQLITE_ODBC_DRIVER, R_OK) != 0)
    what = "the SQLite ODBC driver (" PAGORY_SQLITE_ODBC_DRIVER ") is not installed";
  else if (system("command -v sqlite3 >/dev/null 2>&1") != 0)
    what = "the sqlite3 tool is not installed";
  if (missing) *missing = what;
  return what.empty();
}

std::string OdbcSources::Database(const std::string& name, const std::string& sql) const {
  const std::string path = folder_ + "/" + name;
  const std::string script = path + ".sql";
  std::error_code error;
  std::filesystem::remove(path, error);
  odbc_test_sources::Write(script, sql, false);
  odbc_test_sources::Run("sqlite3 " + odbc_test_sources::Quoted(path) + " < " +
                         odbc_test_sources::Quoted(script) + " 2>&1");
  return path;
}

void OdbcSources::AddSource(bool system, const std::string& name, const std::string& description,
                            const std::string& database) const {
  std::string lines = "[" + name + "]\n";
  if (!description.empty()) lines += "Description=" + description + "\n";
  lines += "Driver=SQLite3\nDatabase=" + database + "\n";
  AppendLines(system, lines);
}

void OdbcSources::AppendLines(bool system, const std::string& lines) const {
  odbc_test_sources::Write(system ? OdbcSystemFolder() + "/odbc.ini" : userFile_, lines, true);
}

std::string OdbcSources::Query(const std::string& database, const std::string& sql) const {
  return odbc_test_sources::Run("sqlite3 " + odbc_test_sources::Quoted(database) + " " +
                                odbc_test_sources::Quoted(sql) + " 2>&1");
}

}  // namespace plat::test
