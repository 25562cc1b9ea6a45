// Pictures drawn from the symbol grammar: whatever the formatter lays out
// in full, the matcher accepts and the reader gives back.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "xfa/formcalc/picture/cxfa_fixeddecimal.h"
#include "xfa/formcalc/picture/tests/picture_test_util.h"
#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/formcalc/picture/xfa_textpicture.h"

namespace {

// One number picture: [literal][sign][$] integer [point fraction] [%]
// [E] [CR|cr|DB|db] [literal]. An implied point "v" has only "9" before it,
// as the reader cannot find an implied point after optional digits.
std::u16string RandomNumberPicture(std::mt19937& random, bool grouping) {
  auto pick = [&](int n) { return static_cast<int>(random() % n); };
  std::u16string p;
  if (pick(5) == 0) p += u"'ab '";
  bool sign_done = false;
  switch (pick(4)) {
    case 0:
      p += u's';
      sign_done = true;
      break;
    case 1:
      p += u'S';
      sign_done = true;
      break;
  }
  if (pick(4) == 0) p += u'$';
  const int point_kind = pick(4);  // 0 none, 1 ".", 2 "v", 3 "V"
  const bool exponent = pick(6) == 0;
  int zs = point_kind == 2 || exponent ? 0 : pick(6);
  int nines = 1 + pick(exponent ? 2 : 4);
  std::u16string integer(zs, u'z');
  integer.append(nines, u'9');
  if (grouping && zs > 0 && nines <= 3 && integer.size() > 3 && pick(2))
    integer.insert(integer.size() - 3, 1, u',');
  p += integer;
  if (point_kind) {
    p += point_kind == 1 ? u'.' : point_kind == 2 ? u'v' : u'V';
    int fraction_nines = pick(3);
    int fraction_zs = pick(3);
    if (point_kind == 2 && fraction_nines + fraction_zs == 0) fraction_nines = 1;
    p.append(fraction_nines, u'9');
    p.append(fraction_zs, u'z');
  }
  if (!exponent && pick(6) == 0) p += u'%';
  if (exponent) p += u'E';
  if (!sign_done) {
    static const char16_t* const kSuffixes[] = {u"CR", u"cr", u"DB", u"db"};
    if (pick(2)) p += kSuffixes[pick(4)];
  }
  if (pick(5) == 0) p += u"' #'";
  return p;
}

// Formats count random values by random pictures in locale; whatever fits
// must match and read back. Returns how many fitted.
int RoundTripNumbers(const IXFA_Locale* locale, std::mt19937& random, int count) {
  // The grouping symbol of a picture is always ",", which a locale with a
  // decimal comma reads as its point.
  const bool grouping = locale->GetNumberSymbol(u"decimal") != u",";
  int fitted = 0;
  for (int i = 0; i < count; ++i) {
    const std::u16string picture = RandomNumberPicture(random, grouping);
    double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-3, 7)(random));
    double value = random() % 2 ? -magnitude : magnitude;
    CXFA_FixedDecimal decimal(value);
    bool fell_back = false;
    const std::u16string text = decimal.FormatWithPicture(u"v", picture, locale, false, &fell_back);
    if (fell_back) continue;
    ++fitted;
    SCOPED_TRACE(U8(picture) + " " + U8(text) + " " + U8(locale->GetName()));
    EXPECT_TRUE(XFA_ParseNumber(text, picture, locale, true));
    CXFA_FixedDecimal read;
    read.ParseWithPicture(text, picture, locale);
    if (read.IsZero()) {
      // Rounded to zero: it formats by the (absent) zero body instead.
      EXPECT_EQ(text.find_first_of(u"123456789"), std::u16string::npos);
    } else {
      EXPECT_EQ(U8(read.FormatWithPicture(u"v", picture, locale, false)), U8(text));
    }
  }
  return fitted;
}

TEST(PictureRoundTrip, NumbersFormatMatchAndReadBack) {
  std::mt19937 random(116);
  int fitted = 0;
  for (int index = 0; index < kXFA_BuiltinLocaleCount; ++index) {
    auto locale = XFA_CreateBuiltinLocale(index);
    ASSERT_TRUE(locale);
    fitted += RoundTripNumbers(locale.get(), random, 10000 / kXFA_BuiltinLocaleCount + 1);
  }
  EXPECT_GT(fitted, 3000);
}

// A form's locale set may leave the number symbols out or empty.
TEST(PictureRoundTrip, NumbersInALocaleWithoutNumberSymbols) {
  std::mt19937 random(118);
  const char* const kLocales[] = {
      R"(<locale name="xx_XX"><numberSymbols><numberSymbol name="decimal"/>)"
      R"(<numberSymbol name="grouping"/><numberSymbol name="percent"/>)"
      R"(<numberSymbol name="minus"/></numberSymbols></locale>)",
      R"(<locale name="yy_YY"/>)",
  };
  for (const char* xml : kLocales) {
    auto locale = XFA_CreateXMLLocale(xml);
    ASSERT_TRUE(locale);
    EXPECT_GT(RoundTripNumbers(locale.get(), random, 1500), 500);
  }
}

TEST(PictureRoundTrip, TextMasks) {
  std::mt19937 random(117);
  auto en = XFA_CreateBuiltinLocale(0);
  const std::u16string letters = u"abcXYZq";
  const std::u16string digits = u"0123456789";
  const std::u16string any = u"a9-' #Z";
  for (int i = 0; i < 10000; ++i) {
    std::u16string mask, value;
    int length = 1 + random() % 8;
    for (int k = 0; k < length; ++k) {
      switch (random() % 7) {
        case 0:
          mask += u'A';
          value += letters[random() % letters.size()];
          break;
        case 1:
          mask += u'X';
          value += any[random() % any.size()];
          break;
        case 2:
        case 3:
          mask += random() % 2 ? u'O' : u'0';
          value += random() % 2 ? letters[random() % letters.size()] : digits[random() % 10];
          break;
        case 4:
          mask += u'9';
          value += digits[random() % 10];
          break;
        case 5:
          mask += random() % 2 ? u'-' : u'/';
          break;
        default:
          mask += u"'id '";
      }
    }
    if (value.empty()) continue;  // an empty value takes the null body
    const std::u16string text = XFA_FormatText(value, mask, nullptr, false);
    SCOPED_TRACE(U8(mask) + " " + U8(value) + " " + U8(text));
    std::u16string read;
    EXPECT_EQ(XFA_ParseTextWithPictureToValue(text, mask, en.get(), read),
              static_cast<int>(text.size()));
    EXPECT_EQ(U8(read), U8(value));
    EXPECT_TRUE(XFA_ParseText(text, mask, en.get(), true));
  }
}

}  // namespace
