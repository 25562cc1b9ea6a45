// Private ODBC data sources for tests: a driver list naming the SQLite
// driver as "SQLite3", a system file and a user file of data sources, and
// SQLite databases made and read with the sqlite3 tool, all in temporary
// folders, so that no test depends on the machine's own sources.
//
// The driver manager reads where the files are once per process, at its
// first use: every test of the process shares one folder of them, which
// OdbcSources (or OdbcSystemFolder) points ODBCSYSINI and ODBCINI at before
// anything else uses ODBC; each OdbcSources empties both files. It also
// keeps what it read of a source by name: a test that uses a name again
// must give it the same database path and description (the databases live
// in one folder per process, emptied by each OdbcSources).
#ifndef PLATFORM_ODBC_TESTS_ODBC_TEST_SOURCES_H_
#define PLATFORM_ODBC_TESTS_ODBC_TEST_SOURCES_H_

#include <string>

namespace plat::test {

// The process's folder of system files; made and set on first call.
const std::string& OdbcSystemFolder();

class OdbcSources {
 public:
  // Empty user and system source files and an empty database folder.
  OdbcSources();
  // Removes the folder and empties the system sources.
  ~OdbcSources();
  OdbcSources(const OdbcSources&) = delete;
  OdbcSources& operator=(const OdbcSources&) = delete;

  // Whether the SQLite driver and the sqlite3 tool are installed, and a
  // text saying which is missing.
  static bool Available(std::string* missing = nullptr);

  // The folder of the databases.
  const std::string& Folder() const { return folder_; }
  // Makes the database `name` in the folder from SQL text; its path.
  std::string Database(const std::string& name, const std::string& sql) const;
  // Adds a data source on a database to the user's or the system's file;
  // an empty description writes no Description line.
  void AddSource(bool system, const std::string& name, const std::string& description,
                 const std::string& database) const;
  // Appends raw lines to the user's or the system's file.
  void AppendLines(bool system, const std::string& lines) const;
  // The sqlite3 tool's output of a query (list mode, "|" between columns).
  std::string Query(const std::string& database, const std::string& sql) const;

 private:
  std::string folder_;
  std::string userFile_;
};

}  // namespace plat::test

#endif  // PLATFORM_ODBC_TESTS_ODBC_TEST_SOURCES_H_
