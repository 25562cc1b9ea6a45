// The database classes against the SQLite driver through private sources.
#include "platform/odbc/fw_database.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/odbc/tests/odbc_test_sources.h"

namespace fw_database_test {
namespace {

std::string Utf8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

class FwDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    if (!plat::test::OdbcSources::Available(&missing)) GTEST_SKIP() << missing;
    sources_ = std::make_unique<plat::test::OdbcSources>();
    path_ = sources_->Database(
        "t.db",
        "CREATE TABLE items(id INTEGER PRIMARY KEY, price REAL, name VARCHAR(20), d DATE,"
        " ts TIMESTAMP, b BLOB);"
        "INSERT INTO items VALUES(1, 1.5, 'one', '2020-03-02', '2020-03-02 13:05:09', x'01'),"
        "(2, 2.5, NULL, NULL, NULL, NULL), (3, 3.5, 'three', NULL, NULL, NULL);");
    sources_->AddSource(false, "t", "Test shop", path_);
  }

  // A database connected to "t"; released by the holder.
  CKL_RefPtr<FwDatabase> Connected() {
    auto database = CKL_RefPtr<FwDatabase>::Adopt(FwDatabase::Create());
    EXPECT_TRUE(database->OpenDataSource(u"t", u"", u""));
    return database;
  }

  std::unique_ptr<plat::test::OdbcSources> sources_;
  std::string path_;
};

TEST_F(FwDatabaseTest, ConnectsByNameOrConnectionStringAndRefusesUnknownSources) {
  auto database = Connected();
  EXPECT_TRUE(database->IsOpen());
  database->Close();
  EXPECT_FALSE(database->IsOpen());
  database->Close();
  EXPECT_TRUE(database->OpenEx(u"DSN=t;", FwDatabase::noOdbcDialog));
  EXPECT_TRUE(database->IsOpen());
  auto other = CKL_RefPtr<FwDatabase>::Adopt(FwDatabase::Create());
  try {
    other->OpenDataSource(u"missing", u"", u"");
    ADD_FAILURE() << "an unknown source connected";
  } catch (const FwDBException& error) {
    EXPECT_EQ(error.m_nRetCode, SQL_ERROR);
    EXPECT_NE(Utf8(error.m_strError).find("IM002"), std::string::npos) << Utf8(error.m_strError);
  }
  EXPECT_FALSE(other->IsOpen());
}

TEST_F(FwDatabaseTest, RecordsetWalksRowsAndDescribesColumns) {
  auto database = Connected();
  auto rs = CKL_RefPtr<FwRecordset>::Adopt(FwRecordset::Create(database.Get()));
  ASSERT_TRUE(rs->Open(FwRecordset::dynaset, u"SELECT * FROM items ORDER BY id"));
  EXPECT_EQ(Utf8(rs->GetSQL()), "SELECT * FROM items ORDER BY id");
  ASSERT_EQ(rs->GetODBCFieldCount(), 6);
  const struct {
    const char* name;
    SQLSMALLINT type;
  } kColumns[] = {{"id", SQL_INTEGER},  {"price", SQL_DOUBLE},      {"name", SQL_VARCHAR},
                  {"d", SQL_TYPE_DATE}, {"ts", SQL_TYPE_TIMESTAMP}, {"b", SQL_BINARY}};
  for (int16_t i = 0; i < 6; ++i) {
    FwODBCFieldInfo info;
    ASSERT_TRUE(rs->GetODBCFieldInfo(i, info));
    EXPECT_EQ(Utf8(info.m_strName), kColumns[i].name);
    EXPECT_EQ(info.m_nSQLType, kColumns[i].type) << kColumns[i].name;
  }
  FwODBCFieldInfo none;
  EXPECT_FALSE(rs->GetODBCFieldInfo(6, none));

  std::string seen;
  for (int pass = 0; pass < 2; ++pass) {
    rs->Move(1, SQL_FETCH_FIRST);
    EXPECT_FALSE(rs->IsBOF());
    while (!rs->IsEOF()) {
      CKL_WideString id, name, again;
      EXPECT_TRUE(rs->GetFieldValue(int16_t{0}, id));
      EXPECT_TRUE(rs->GetFieldValue(CKL_WideString(u"name"), name));
      // A second read of a column gives the same text.
      EXPECT_TRUE(rs->GetFieldValue(int16_t{2}, again));
      EXPECT_EQ(Utf8(name), Utf8(again));
      seen += Utf8(id) + "=" + Utf8(name) + ";";
      rs->Move(1, SQL_FETCH_NEXT);
    }
  }
  EXPECT_EQ(seen, "1=one;2=;3=three;1=one;2=;3=three;");
  CKL_WideString outside;
  EXPECT_FALSE(rs->GetFieldValue(int16_t{0}, outside));
  EXPECT_THROW(rs->GetFieldValue(CKL_WideString(u"nope"), outside), FwDBException);

  // The driver's own timestamp record, read on the statement handle.
  rs->Move(1, SQL_FETCH_FIRST);
  SQL_TIMESTAMP_STRUCT stamp{};
  SQLLEN indicator = 0;
  ASSERT_TRUE(
      SQL_SUCCEEDED(SQLGetData(rs->m_hstmt, 5, SQL_C_TIMESTAMP, &stamp, sizeof stamp, &indicator)));
  EXPECT_EQ(stamp.year, 2020);
  EXPECT_EQ(stamp.hour, 13);
  EXPECT_EQ(stamp.second, 9);
}

TEST_F(FwDatabaseTest, EmptyResultIsBeforeAndAfterItsRows) {
  auto database = Connected();
  auto rs = CKL_RefPtr<FwRecordset>::Adopt(FwRecordset::Create(database.Get()));
  ASSERT_TRUE(rs->Open(FwRecordset::dynaset, u"SELECT * FROM items WHERE id > 10"));
  EXPECT_TRUE(rs->IsOpen());
  EXPECT_TRUE(rs->IsBOF());
  EXPECT_TRUE(rs->IsEOF());
}

TEST_F(FwDatabaseTest, StatementWithoutColumnsIsRefusedUnrunAndExecutesOnce) {
  auto database = Connected();
  auto rs = CKL_RefPtr<FwRecordset>::Adopt(FwRecordset::Create(database.Get()));
  try {
    rs->Open(FwRecordset::dynaset, u"INSERT INTO items(id, price) VALUES(7, 7.5)");
    ADD_FAILURE() << "an INSERT opened a result";
  } catch (const FwDBException& error) {
    EXPECT_EQ(error.m_nRetCode, kFwSqlErrorNoResultColumns);
  }
  EXPECT_FALSE(rs->IsOpen());
  EXPECT_EQ(sources_->Query(path_, "SELECT count(*) FROM items WHERE id = 7"), "0\n");
  database->ExecuteSQL(u"INSERT INTO items(id, price) VALUES(7, 7.5)");
  EXPECT_EQ(sources_->Query(path_, "SELECT count(*) FROM items WHERE id = 7"), "1\n");
  EXPECT_THROW(database->ExecuteSQL(u"INSERT INTO nowhere VALUES(1)"), FwDBException);
  EXPECT_THROW(rs->Open(FwRecordset::dynaset, u"SELECT * FROM nowhere"), FwDBException);
}

TEST_F(FwDatabaseTest, ClosingTheDatabaseClosesItsResultSets) {
  auto database = Connected();
  auto rs = CKL_RefPtr<FwRecordset>::Adopt(FwRecordset::Create(database.Get()));
  ASSERT_TRUE(rs->Open(FwRecordset::dynaset, u"SELECT id FROM items"));
  database->Close();
  EXPECT_FALSE(rs->IsOpen());
  EXPECT_TRUE(rs->m_hstmt == SQL_NULL_HSTMT);
  EXPECT_THROW(rs->Move(1, SQL_FETCH_FIRST), FwDBException);
  EXPECT_THROW(rs->Open(FwRecordset::dynaset, u"SELECT id FROM items"), FwDBException);
  EXPECT_THROW(database->ExecuteSQL(u"DELETE FROM items"), FwDBException);
  // The result set keeps the database it was made on.
  database.Reset();
  EXPECT_NE(rs->GetDatabase(), nullptr);
  EXPECT_FALSE(rs->GetDatabase()->IsOpen());
}

}  // namespace
}  // namespace fw_database_test
