// Reads a free-form English date text into calendar fields: weekday and
// month names, numeric dates with "/" or "-", times with ":", a.m./p.m.,
// zone names and numeric offsets, comments in parentheses. The fields are
// turned into a time value by ParseDateText (js_time.h).
#ifndef JS_ENGINE_JS_DATETEXTPARSER_H_
#define JS_ENGINE_JS_DATETEXTPARSER_H_

#include <cstdint>

class JSDateTextParser {
 public:
  // The zone offset when the text gives none.
  static constexpr int32_t kNoZone = -30000;

  // Reads a zero-terminated UTF-16 text. True when the text was read and the
  // fields are valid; the fields are left for the caller either way.
  bool Parse(const char16_t* text);

  int32_t year = -1;  // -1 = not given
  int32_t month = 0;  // 1-12
  int32_t day = 0;    // 1-31
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t milliseconds = 0;  // never set by a text
  int32_t weekday = 0;       // 1 Sunday .. 7 Saturday; not checked
  int32_t ampm = 0;          // 0 none, 1 a.m., 2 p.m.
  // kNoZone, or hours x 100 + minutes west of Greenwich while reading; whole
  // hours after a successful parse (the hours to add to reach UTC).
  int32_t zoneOffset = kNoZone;

 private:
  enum Token {
    kFail = 0,
    kWeekday = 1,
    kMonth = 2,
    kNumber = 3,
    kEnd = 4,
    kColon = 5,
    kMinus = 6,
    kSlash = 7,
    kAmPm = 8,
    kPlus = 9,
    kZone = 10,
    kDst = 11,
    kDaylightZone = 12,
  };

  Token Next();
  Token NextWord();
  bool ParseFields();
  bool ParseTime();
  bool ParseNumericDate(int32_t a);
  bool Check();

  const char16_t* start_ = nullptr;
  const char16_t* cursor_ = nullptr;
  int32_t value_ = 0;
  // A word longer than every table word cannot match, so the buffer only
  // needs to tell such a word apart.
  char word_[12] = {};
  int word_length_ = 0;
  Token token_ = kFail;
};

#endif  // JS_ENGINE_JS_DATETEXTPARSER_H_
