// The eight database classes in a runtime, over the SQLite driver.
#include <string>
#include <vector>

#include "js/api/database/cjs_adbc.h"
#include "js/api/database/tests/js_api_database_test_util.h"
#include "platform/settings/reg_api.h"

namespace js_api_database_test {
namespace js_api_database_classes_test {
namespace {

using ClassesTest = DatabaseTest;

TEST_F(ClassesTest, DataSourcesAreListedUserFirstWithEachHivesDescription) {
  const std::string db = MakeShop();
  sources_->AddSource(false, "shared", "User copy", db);
  sources_->AddSource(true, "shared", "System copy", db);
  sources_->AddSource(true, "plain", "", db);
  EXPECT_EQ(Run("var l = ADBC.getDataSourceList(); p(l.length);"
                "for (var i = 0; i < l.length; i++) p(l[i].name + '=' + l[i].description);"),
            "4\nt=The shop\nshared=User copy\nshared=System copy\nplain=\n");
  EXPECT_EQ(Run("ADBC.getDataSourceList(1)"), "ERROR ADBC.getDataSourceList: \n");
  EXPECT_EQ(Run("ADBC.getDataSourceList()[0].name = 'x'"), "ERROR DataSourceInfo.name: \n");
  EXPECT_EQ(Run("p(typeof ADBC.SQLtypes); p(typeof ADBC.JavaScripttypes)"),
            "undefined\nundefined\n");
  EXPECT_EQ(Run("ADBC.SQLtypes = 1"), "ERROR ADBC.SQLtypes: \n");
  EXPECT_EQ(Run("ADBC.JavaScripttypes = 1"), "ERROR ADBC.JavaScripttypes: \n");
}

// Names as the registry holds them, without the data-source view.
TEST(DataSourceNames, BlankNamesAreSkippedOthersTrimmedAndDescribedBySubkey) {
  const plat::OdbcIniProvider provider = plat::GetOdbcIniProvider();
  plat::SetOdbcIniProvider(nullptr);
  auto store = plat::SettingsStore::CreateInMemory();
  plat::SettingsStore::SetCurrent(store.get());
  HKEY key;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\ODBC\\ODBC.INI", &key), ERROR_SUCCESS);
  auto set = [&](HKEY where, const char16_t* name, const std::u16string& data) {
    RegSetValueExW(where, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * 2));
  };
  set(key, u" \t ", u"blank");
  set(key, u"  books\r\n", u"SQLite3");
  set(key, u"plain", u"Other driver");
  HKEY books;
  ASSERT_EQ(RegCreateKeyW(key, u"books", &books), ERROR_SUCCESS);
  set(books, u"Description", u"Book shop");
  RegCloseKey(books);
  RegCloseKey(key);
  std::vector<CKL_WideString> names, data, descriptions;
  CJS_ADBCImpl::ReadDataSourceNames(HKEY_CURRENT_USER, names, data);
  CJS_ADBCImpl::ReadDataSourceDescriptions(HKEY_CURRENT_USER, names, descriptions);
  CJS_ADBCImpl::ReadDataSourceNames(HKEY_LOCAL_MACHINE, names, data);
  plat::SettingsStore::SetCurrent(nullptr);
  plat::SetOdbcIniProvider(provider);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(js_api_test::Narrow(names[0]), "books");
  EXPECT_EQ(js_api_test::Narrow(data[0]), "SQLite3");
  EXPECT_EQ(js_api_test::Narrow(descriptions[0]), "Book shop");
  EXPECT_EQ(js_api_test::Narrow(names[1]), "plain");
  EXPECT_EQ(js_api_test::Narrow(data[1]), "Other driver");
  EXPECT_EQ(js_api_test::Narrow(descriptions[1]), "");
}

TEST_F(ClassesTest, NoSourcesGiveAnEmptyList) {
  EXPECT_EQ(Run("p(ADBC.getDataSourceList().length)"), "0\n");
}

TEST_F(ClassesTest, NewConnectionArgumentsFailuresAndSafeReading) {
  MakeShop();
  EXPECT_EQ(Run("p(typeof ADBC.newConnection('t'))"), "object\n");
  EXPECT_EQ(Run("p(typeof ADBC.newConnection('t', '', ''))"), "object\n");
  EXPECT_EQ(Run("ADBC.newConnection()"), "ERROR ADBC.newConnection: \n");
  EXPECT_EQ(Run("ADBC.newConnection('t', 'a', 'b', 'c')"), "ERROR ADBC.newConnection: \n");
  EXPECT_EQ(Run("ADBC.newConnection('nowhere')"),
            "ERROR ADBC.newConnection: ADBC.newConnection Unknown error is catched!\n");
  // A name cannot carry attributes of a connection string.
  EXPECT_EQ(
      Run("ADBC.newConnection('t;DRIVER=SQLite3;Database=" + sources_->Folder() + "/other.db')"),
      "ERROR ADBC.newConnection: ADBC.newConnection Unknown error is catched!\n");
  host_.secure = true;
  EXPECT_EQ(Run("p(typeof ADBC.newConnection('t'))"), "undefined\n");
}

TEST_F(ClassesTest, ConnectionListsTablesAndColumns) {
  const std::string db = MakeShop();
  const std::string long_name(600, 'n');
  sources_->Query(db, "CREATE TABLE " + long_name + "(x INTEGER)");
  EXPECT_EQ(Run("var c = ADBC.newConnection('t'); var t = c.getTableList();"
                "for (var i = 0; i < t.length; i++) p(t[i].name.length > 40 ? t[i].name.length :"
                " t[i].name + ' ' + t[i].description);"),
            "items TABLE\nother TABLE\n511\n");
  EXPECT_EQ(Run("var l = ADBC.newConnection('t').getColumnList('items');"
                "for (var i = 0; i < l.length; i++)"
                " p(l[i].name + ' ' + l[i].type + ' ' + l[i].typeName + ' ' + l[i].description);"),
            "id 8 INTEGER id\nprice 6 REAL price\nname 18 VARCHAR name\nd 14 DATE d\n"
            "t 14 TIME t\nts 15 TIMESTAMP ts\nb 1 BLOB b\nqty 13 SMALLINT qty\n");
  EXPECT_EQ(Run("p(ADBC.newConnection('t').getColumnList('missing').length)"), "0\n");
  EXPECT_EQ(Run("ADBC.newConnection('t').getColumnList()"), "ERROR Connection.getColumnList: \n");
  EXPECT_EQ(Run("ADBC.newConnection('t').getColumnList('a', 'b')"),
            "ERROR Connection.getColumnList: \n");
  EXPECT_EQ(Run("ADBC.newConnection('t').getTableList()[0].name = 'x'"),
            "ERROR TableInfo.name: \n");
  EXPECT_EQ(
      Run("var c = ADBC.newConnection('t'); c.close(); p(typeof c.close()); c.getTableList()"),
      "undefined\nERROR Connection.getTableList: \n");
  EXPECT_EQ(Run("var c = ADBC.newConnection('t'); c.close(); c.newStatement()"),
            "ERROR Connection.newStatement: \n");
}

TEST_F(ClassesTest, StatementsWalkRowsAndColumns) {
  MakeShop();
  const std::string open =
      "var c = ADBC.newConnection('t'); var s = c.newStatement();"
      "s.execute('SELECT * FROM items ORDER BY id');";
  EXPECT_EQ(Run(open + "p(s.columnCount + ' ' + s.rowCount); p(s.getRow());"
                       "for (var i = 0; i < 5; i++) { s.nextRow(); var r = s.getRow();"
                       " p(r ? r.id.value : r); }"),
            "8 3\nnull\n1\n2\n3\nnull\n1\n");
  EXPECT_EQ(Run(open + "var col = s.getColumn(0, 0); p(col.columnNum + ' ' + col.value.length +"
                       " ' ' + col.value.join(',') + ' ' + col.name + ' ' + col.type + ' ' +"
                       " col.typeName);"
                       "var ts = s.getColumn(5, 0).value; p(ts[0].value + '|' + ts[1].value + '|' +"
                       " ts[2]);"
                       "var b = s.getColumn(6, 0).value; p(b.length + ' ' + (0 in b));"
                       "p(typeof s.getColumn(8, 0)); var n = s.getColumn(2, 0); n.value = 1;"
                       " p(n.value[0]);"),
            "3 3 1,2,3 id 8 INTEGER\n2020-03-02 13:05:09|2020-03-02|undefined\n0 false\n"
            "undefined\napple\n");
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement();"
                "s.execute('SELECT price, ts, b, name FROM items WHERE id = 1');"
                "var a = s.getColumnArray(); p(a.length + ' ' + a[0].value + ' ' + a[1].value.value"
                " + ' ' + typeof a[2].value + ' ' + a[3].value + ' ' + a[3].columnNum);"),
            "4 1.5 2020-03-02 13:05:09 undefined apple 1\n");
  EXPECT_EQ(Run(open + "s.getColumn(0)"), "ERROR StatementObj.getColumn: \n");
  EXPECT_EQ(Run(open + "s.nextRow(1)"), "ERROR StatementObj.nextRow: \n");
  EXPECT_EQ(Run(open + "s.rowCount = 1"), "ERROR StatementObj.rowCount: \n");
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement();"
                "s.execute('SELECT * FROM items WHERE id > 9'); p(s.columnCount); s.nextRow()"),
            "8\nERROR StatementObj.nextRow: \n");
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement(); s.execute('SELECT * FROM nope')"),
            "ERROR StatementObj.execute: StatementObj.execute Unknown error is catched!\n");
  EXPECT_EQ(Run("ADBC.newConnection('t').newStatement().nextRow()"),
            "ERROR StatementObj.nextRow: \n");
}

TEST_F(ClassesTest, StatementWithoutResultRunsOnce) {
  const std::string db = MakeShop();
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement();"
                "s.execute(\"INSERT INTO other VALUES(2, 'y')\"); p(s.getRow());"
                "try { var n = s.columnCount; } catch (e) { p(e.message); }"
                "try { var n = s.rowCount; } catch (e) { p(e.message); } s.nextRow();"),
            "null\nStatementObj.columnCount: \nStatementObj.rowCount: \n"
            "ERROR StatementObj.nextRow: \n");
  EXPECT_EQ(sources_->Query(db, "SELECT k, v FROM other ORDER BY k"), "1|x\n2|y\n");
}

TEST_F(ClassesTest, RowsReadColumnsAsObjects) {
  MakeShop();
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement();"
                "s.execute('SELECT * FROM items ORDER BY id'); s.nextRow(); var r = s.getRow();"
                "p(typeof r.id.value + ' ' + r.id.value + ' ' + r.price.value + ' ' + r.name.value"
                " + ' ' + r.d.value + ' ' + r.t.value + ' ' + r.ts.value + ' ' + ('value' in r.b)"
                " + ' ' + r.qty.value);"
                "s.nextRow(); p(('value' in s.getRow().t) + ' ' + s.getRow().ts.value);"
                "var o = ADBC.newConnection('t').newStatement(); o.execute('SELECT k FROM other');"
                "o.nextRow(); var q = o.getRow(); p(q.k.value + ' ' + q.price + ' ' + r.k);"
                "p(typeof r.columnproperties); var a = r.columnArray; p(a.length + ' ' +"
                " a[1].value.join(','));"),
            "number 1 1.5 apple 2020-03-02 10:11:12 2020-03-02 13:05:09 false 5\n"
            "false 2020-03-02\n1 null null\nundefined\n8 1.5,2.5,3.5\n");
  // A column named like a member of the class leaves the member as it is.
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement();"
                "s.execute('SELECT id AS columnArray FROM items'); s.nextRow();"
                "p(s.getRow().columnArray.length)"),
            "1\n");
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement(); s.execute('SELECT id FROM items');"
                "s.nextRow(); s.getRow().columnproperties = 1"),
            "ERROR Row.columnproperties: \n");
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement(); s.execute('SELECT id FROM items');"
                "s.nextRow(); s.getRow().columnArray = 1"),
            "ERROR Row.columnArray: \n");
}

TEST_F(ClassesTest, WritesGoBackIntoTheRowAndKeepTheOtherColumns) {
  const std::string db = MakeShop();
  EXPECT_EQ(
      Run("var s = ADBC.newConnection('t').newStatement();"
          "s.execute('SELECT * FROM items ORDER BY id'); s.nextRow(); s.nextRow();"
          "var r = s.getRow(); r.price = 9.5; r.qty = 70000; r.name = 'quince';"
          " r.ts = '2021-12-31 10:11:12'; r.b = 'hi'; p(r.price.value + ' ' + r.name.value);"),
      "2.5 pear\n");
  // (The driver stores a timestamp's seconds as it sees fit.)
  EXPECT_EQ(
      sources_->Query(db, "SELECT id, price, name, d, substr(ts, 1, 16), hex(b), qty FROM items"),
      "1|1.5|apple|2020-03-02|2020-03-02 13:05|0102|5\n"
      "2|9.5|quince|2021-01-01|2021-12-31 10:11|6869|4464\n"
      "3|3.5|plum||||7\n");
  // A timestamp text without a blank writes every field 0.
  Run("var s = ADBC.newConnection('t').newStatement(); s.execute('SELECT id, ts FROM items');"
      "s.nextRow(); s.getRow().ts = '20211231';");
  EXPECT_EQ(sources_->Query(db, "SELECT ts FROM items WHERE id = 1"), "0000-00-00 00:00:00.000\n");
}

TEST_F(ClassesTest, DateAndTimeTextsWrittenToTheirColumns) {
  const std::string db = MakeShop();
  const std::string year = sources_->Query(db, "SELECT strftime('%Y', 'now', 'localtime')");
  const struct {
    const char* column;
    const char* text;
    std::string stored;
  } kCases[] = {
      {"d", "12/31", year.substr(0, 4) + "-12-31"},
      {"d", "31/12/2021", "2021-12-31"},
      {"d", "2021-12-31", "2021-12-31"},
      // Unreadable: nothing is written, and the write reports success.
      {"d", "13/13", "2020-03-02"},
      {"t", "25:30", "25:30:00"},
      {"t", "10:75", "10:11:12"},
  };
  for (const auto& c : kCases) {
    sources_->Query(db, "UPDATE items SET d = '2020-03-02', t = '10:11:12' WHERE id = 1");
    EXPECT_EQ(Run(std::string("var s = ADBC.newConnection('t').newStatement();"
                              "s.execute('SELECT id, d, t FROM items ORDER BY id'); s.nextRow();"
                              "s.getRow().") +
                  c.column + " = '" + c.text + "'; p('ok');"),
              "ok\n")
        << c.text;
    EXPECT_EQ(sources_->Query(db, std::string("SELECT ") + c.column + " FROM items WHERE id = 1"),
              c.stored + "\n")
        << c.text;
  }
}

TEST_F(ClassesTest, RefusedWritesRaiseAndChangeNothing) {
  const std::string db = MakeShop();
  const std::string before = sources_->Query(db, "SELECT * FROM items");
  // The driver cannot update a row of a join.
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement();"
                "s.execute('SELECT items.id, price, v FROM items, other'); s.nextRow();"
                "s.getRow().price = 1"),
            "ERROR Row.price: \n");
  std::string long_text(2000, 'x');
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement();"
                "s.execute('SELECT * FROM items'); s.nextRow(); s.getRow().name = '" +
                long_text + "'"),
            "ERROR Row.name: \n");
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement();"
                "s.execute('SELECT * FROM items'); s.nextRow(); s.getRow().b = '" +
                std::string(1025, 'y') + "'"),
            "ERROR Row.b: \n");
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement();"
                "s.execute('SELECT id, name FROM items'); s.nextRow(); var r = s.getRow();"
                "s.execute('SELECT id FROM items WHERE id > 9'); r.name = 'z'"),
            "ERROR Row.name: \n");
  EXPECT_EQ(sources_->Query(db, "SELECT * FROM items"), before);
}

TEST_F(ClassesTest, MembersOfAClosedConnectionFail) {
  const std::string db = MakeShop();
  const std::string before = sources_->Query(db, "SELECT * FROM items");
  EXPECT_EQ(Run("var c = ADBC.newConnection('t'); var s = c.newStatement();"
                "s.execute('SELECT id, price FROM items'); s.nextRow(); var r = s.getRow();"
                "c.close();"
                "try { r.price = 3; } catch (e) { p(e.message); }"
                "try { var a = r.columnArray; } catch (e) { p(e.message); }"
                "p(typeof r.price);"
                "try { s.nextRow(); } catch (e) { p(e.message); }"
                "try { s.getRow(); } catch (e) { p(e.message); }"
                "try { s.getColumnArray(); } catch (e) { p(e.message); }"
                "try { var n = s.columnCount; } catch (e) { p(e.message); }"
                "try { s.getColumn(0, 0); } catch (e) { p(e.message); }"
                "try { s.execute('SELECT 1'); } catch (e) { p(e.message); }"),
            "Row.price: \nRow.columnArray: \nundefined\nStatementObj.nextRow: \n"
            "StatementObj.getRow: StatementObj.getRow Unknown error is catched!\n"
            "StatementObj.getColumnArray: StatementObj.getColumnArray Unknown error is catched!\n"
            "StatementObj.columnCount: \nStatementObj.getColumn: \n"
            "StatementObj.execute: StatementObj.execute Unknown error is catched!\n");
  // The objects outlive their connection's script object too.
  EXPECT_EQ(Run("var s = ADBC.newConnection('t').newStatement();"
                "s.execute('SELECT id, price FROM items'); s.nextRow(); var r = s.getRow();"
                "r.price = 4; p(r.price.value)"),
            "1.5\n");
  runtime_.reset();
  JSEngine_CollectGarbage();
  EXPECT_NE(sources_->Query(db, "SELECT * FROM items"), before);
}

TEST_F(ClassesTest, ADatabaseOffRuntimeHasNoDatabaseClasses) {
  MakeShop();
  runtime_ = std::make_unique<CJS_ScriptRuntime>(&host_, true, nullptr);
  EXPECT_EQ(Run("p(typeof ADBC)"), "undefined\n");
}

}  // namespace
}  // namespace js_api_database_classes_test
}  // namespace js_api_database_test
