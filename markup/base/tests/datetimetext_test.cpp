// The date texts of comments in the order of the interface language, and the
// dash pattern value type.
#include "markup/base/reader_datetimetext.h"

#include "app/objects/application/ireader_app.h"
#include "base/ckl_datetime.h"
#include "gtest/gtest.h"
#include "markup/base/creader_dashpattern.h"

namespace {

class LanguageApp : public IReader_App {
 public:
  LanguageApp(int32_t active, int32_t id) : active_(active), id_(id) {}
  void GetUILanguage(int32_t* active, int32_t* id) override {
    *active = active_;
    *id = id_;
  }

 private:
  int32_t active_;
  int32_t id_;
};

std::string Text(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

TEST(DateTimeText, FollowsTheInterfaceLanguage) {
  SYSTEMTIME afternoon{};
  afternoon.wYear = 2026;
  afternoon.wMonth = 5;
  afternoon.wDay = 3;
  afternoon.wHour = 14;
  afternoon.wMinute = 5;
  afternoon.wSecond = 9;
  SYSTEMTIME night = afternoon;
  night.wHour = 0;
  night.wMinute = 30;
  struct Case {
    int32_t active;
    int32_t id;
    const SYSTEMTIME* time;
    const char* text;
  } cases[] = {
      {0, 49016, &afternoon, "5/3/2026 14:05:09"},     // no translation
      {1, 49007, &afternoon, "2026/5/3 02:05:09 pm"},  // Chinese-Simplified
      {1, 49033, &night, "2026/5/3 12:30:09 am"},      // Japanese
      {1, 49019, &afternoon, "2026/5/3 02:05:09 pm"},  // Korean
      {1, 49037, &night, "2026/5/3 12:30:09 am"},      // Hong Kong
      {1, 49016, &afternoon, "3/5/2026 14:05:09"},     // German
      {1, 49014, &afternoon, "3/5/2026 14:05:09"},     // French
      {1, 49010, &afternoon, "5/3/26 14:05:09"},       // any other
  };
  for (const Case& c : cases) {
    LanguageApp app(c.active, c.id);
    EXPECT_EQ(Text(Reader_FormatSystemTime(&app, *c.time)), c.text) << c.id;
  }
  EXPECT_EQ(Text(Reader_FormatSystemTime(nullptr, afternoon)), "5/3/2026 14:05:09");

  LanguageApp plain(0, 0);
  CKL_DateTime west(CKL_ByteString("D:20260503140509-05'00'"));
  const std::string with_zone = Text(Reader_FormatDateTime(&plain, west, true));
  EXPECT_EQ(with_zone.substr(with_zone.size() - 7), " -05:00");
  CKL_DateTime utc(CKL_ByteString("D:20260503140509Z"));
  const std::string zero = Text(Reader_FormatDateTime(&plain, utc, true));
  EXPECT_EQ(zero.substr(zero.size() - 7), " +00:00");
  // The instant in local time: both texts name the same moment.
  SYSTEMTIME a{};
  SYSTEMTIME b{};
  ASSERT_TRUE(Reader_DateTimeToLocal(west, a));
  ASSERT_TRUE(Reader_DateTimeToLocal(CKL_DateTime(CKL_ByteString("D:20260503190509Z")), b));
  EXPECT_EQ(Text(Reader_FormatSystemTime(nullptr, a)), Text(Reader_FormatSystemTime(nullptr, b)));
}

TEST(DashPattern, CountClearAndCopy) {
  CReader_DashPattern pattern;
  EXPECT_EQ(pattern.GetCount(), 0u);
  pattern.SetCount(2);
  pattern.SetPhase(3);
  pattern.GetPair(1) = CReader_DashPair{4, 5};
  CReader_DashPattern copy(pattern);
  EXPECT_EQ(copy.GetCount(), 2u);
  EXPECT_EQ(copy.GetPhase(), 3);
  EXPECT_EQ(copy.GetPair(1).gap, 5);
  EXPECT_EQ(copy.GetPair(0).dash, 0);
  pattern.SetCount(1);  // starts again: zeroed pair, phase 0
  EXPECT_EQ(pattern.GetPhase(), 0);
  EXPECT_EQ(pattern.GetPair(0).dash, 0);
  EXPECT_EQ(copy.GetCount(), 2u);
  copy.Clear();
  EXPECT_EQ(copy.GetCount(), 0u);
  EXPECT_EQ(copy.GetPhase(), 0);
}

}  // namespace
