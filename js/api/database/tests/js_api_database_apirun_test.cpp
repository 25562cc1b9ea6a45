// The database classes from outside, through the apirun program, checked
// against the sqlite3 and odbcinst tools.
#include <set>
#include <sstream>
#include <string>

#include "js/api/database/tests/js_api_database_test_util.h"

namespace js_api_database_test {
namespace js_api_database_apirun_test {
namespace {

class ApirunDatabaseTest : public DatabaseTest {
 protected:
  ApirunResult Script(const std::string& script, const std::string& options = "",
                      const std::string& environment = "") {
    return RunApirun(options + (options.empty() ? "" : " ") + "-e " +
                         ShellQuoted("function p(x) { console.println(String(x)); }\n" + script),
                     environment);
  }
};

std::set<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::set<std::string> words;
  std::string word;
  while (in >> word) words.insert(word);
  return words;
}

TEST_F(ApirunDatabaseTest, SourcesTablesAndColumnsMatchTheTools) {
  const std::string db = MakeShop();
  sources_->AddSource(true, "sys", "System shop", db);
  ApirunResult run = Script(
      "var l = ADBC.getDataSourceList();"
      "for (var i = 0; i < l.length; i++) p(l[i].name + '=' + l[i].description);"
      "var c = ADBC.newConnection('t'); var t = c.getTableList(); var names = [];"
      "for (var i = 0; i < t.length; i++) names.push(t[i].name); p(names.join(' '));"
      "var cl = c.getColumnList('items'); var types = [];"
      "for (var i = 0; i < cl.length; i++) types.push(cl[i].type); p(types.join(','));"
      "p(c.getColumnList('missing').length);");
  ASSERT_EQ(run.exit, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "t=The shop");
  std::getline(lines, line);
  EXPECT_EQ(line, "sys=System shop");
  std::getline(lines, line);
  EXPECT_EQ(Words(line), Words(sources_->Query(db, ".tables")));
  std::getline(lines, line);
  // INTEGER, REAL, VARCHAR, DATE, TIME, TIMESTAMP, BLOB, SMALLINT.
  EXPECT_EQ(line, "8,6,18,14,14,15,1,13");
  std::getline(lines, line);
  EXPECT_EQ(line, "0");
}

TEST_F(ApirunDatabaseTest, ADataSourceNameLoadsNoLibraryItNames) {
  MakeShop();
  const std::string library = sources_->Folder() + "/none.so";
  const ApirunResult run = Script("try { ADBC.newConnection('x;DRIVER=" + library +
                                      "'); p('connected'); }"
                                      " catch (e) { p(e.message); }"
                                      "try { ADBC.newConnection('t;DRIVER=" +
                                      library +
                                      "'); p('connected'); }"
                                      " catch (e) { p(e.message); }",
                                  "", "LD_DEBUG=files");
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out,
            "ADBC.newConnection: ADBC.newConnection Unknown error is catched!\n"
            "ADBC.newConnection: ADBC.newConnection Unknown error is catched!\n");
  EXPECT_EQ(run.err.find("none.so"), std::string::npos);
  // The loader's trace is there: the check above could see a load.
  EXPECT_NE(run.err.find("file="), std::string::npos);
}

TEST_F(ApirunDatabaseTest, StatementsAndWritesAsTheDatabaseSeesThem) {
  const std::string db = MakeShop();
  const ApirunResult run = Script(
      "var s = ADBC.newConnection('t').newStatement();"
      "s.execute('SELECT id, price, ts FROM items ORDER BY id'); var seen = [];"
      "for (var i = 0; i < 4; i++) { s.nextRow(); var r = s.getRow(); seen.push(r ? r.id.value : "
      "0); }"
      "p(seen.join(','));"
      "var ts = s.getColumn(2, 0).value; p(ts[0].value + '|' + ts[1].value);"
      "s.nextRow(); s.getRow().price = 9.5;"
      "s.execute(\"INSERT INTO other VALUES(3, 'z')\");"
      "try { var n = s.columnCount; } catch (e) { p(e.message); }");
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, "1,2,3,0\n2020-03-02 13:05:09|2020-03-02\nStatementObj.columnCount: \n");
  EXPECT_EQ(sources_->Query(db, "SELECT price FROM items WHERE id = 1"), "9.5\n");
  EXPECT_EQ(sources_->Query(db, "SELECT count(*) FROM other WHERE k = 3"), "1\n");
}

TEST_F(ApirunDatabaseTest, WithoutTheDatabaseClassesNoADBC) {
  const ApirunResult run = Script("p(typeof ADBC)", "--no-database");
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, "undefined\n");
  EXPECT_EQ(Script("p(typeof ADBC)").out, "object\n");
}

}  // namespace
}  // namespace js_api_database_apirun_test
}  // namespace js_api_database_test
