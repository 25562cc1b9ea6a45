#include "js/engine/js_datetextparser.h"

#include <cstring>

namespace js_datetextparser_detail {

// The text is held in the row rather than pointed to, so that the table
// holds no addresses and the loader need not write it at start.
struct Word {
  char text[10];
  int kind;
  int32_t value;
};

// Matched whole, in lower case. zp4, zp5 and zp6 hold digits and so are
// never read as words.
constexpr Word kWords[] = {
    {"sunday", 1, 1},    {"sun", 1, 1},       {"monday", 1, 2},    {"mon", 1, 2},
    {"tuesday", 1, 3},   {"tues", 1, 3},      {"tue", 1, 3},       {"wednesday", 1, 4},
    {"wednes", 1, 4},    {"wed", 1, 4},       {"thursday", 1, 5},  {"thur", 1, 5},
    {"thurs", 1, 5},     {"thu", 1, 5},       {"friday", 1, 6},    {"fri", 1, 6},
    {"saturday", 1, 7},  {"sat", 1, 7},       {"january", 2, 1},   {"jan", 2, 1},
    {"february", 2, 2},  {"feb", 2, 2},       {"march", 2, 3},     {"mar", 2, 3},
    {"april", 2, 4},     {"apr", 2, 4},       {"may", 2, 5},       {"june", 2, 6},
    {"jun", 2, 6},       {"july", 2, 7},      {"jul", 2, 7},       {"august", 2, 8},
    {"aug", 2, 8},       {"september", 2, 9}, {"sep", 2, 9},       {"sept", 2, 9},
    {"october", 2, 10},  {"oct", 2, 10},      {"november", 2, 11}, {"nov", 2, 11},
    {"december", 2, 12}, {"dec", 2, 12},      {"am", 8, 1},        {"pm", 8, 2},
    {"gmt", 10, 0},      {"ut", 10, 0},       {"utc", 10, 0},      {"wet", 10, 0},
    {"z", 10, 0},        {"wat", 10, 100},    {"a", 10, 100},      {"at", 10, 200},
    {"b", 10, 200},      {"c", 10, 300},      {"ast", 10, 400},    {"d", 10, 400},
    {"est", 10, 500},    {"e", 10, 500},      {"cst", 10, 600},    {"f", 10, 600},
    {"mst", 10, 700},    {"g", 10, 700},      {"pst", 10, 800},    {"h", 10, 800},
    {"yst", 10, 900},    {"i", 10, 900},      {"ahst", 10, 1000},  {"cat", 10, 1000},
    {"hst", 10, 1000},   {"k", 10, 1000},     {"nt", 10, 1100},    {"l", 10, 1100},
    {"idlw", 10, 1200},  {"m", 10, 1200},     {"cet", 10, -100},   {"fwt", 10, -100},
    {"met", 10, -100},   {"mewt", 10, -100},  {"swt", 10, -100},   {"n", 10, -100},
    {"eet", 10, -200},   {"o", 10, -200},     {"bt", 10, -300},    {"p", 10, -300},
    {"zp4", 10, -400},   {"q", 10, -400},     {"zp5", 10, -500},   {"r", 10, -500},
    {"zp6", 10, -600},   {"s", 10, -600},     {"wast", 10, -700},  {"t", 10, -700},
    {"cct", 10, -800},   {"u", 10, -800},     {"jst", 10, -900},   {"v", 10, -900},
    {"east", 10, -1000}, {"gst", 10, -1000},  {"w", 10, -1000},    {"x", 10, -1100},
    {"idle", 10, -1200}, {"nzst", 10, -1200}, {"nzt", 10, -1200},  {"y", 10, -1200},
    {"dst", 11, 0},      {"bst", 12, 0},      {"adt", 12, 400},    {"edt", 12, 500},
    {"cdt", 12, 600},    {"mdt", 12, 700},    {"pdt", 12, 800},    {"ydt", 12, 900},
    {"hdt", 12, 1000},   {"mest", 12, -100},  {"mesz", 12, -100},  {"sst", 12, -100},
    {"fst", 12, -100},   {"wadt", 12, -700},  {"eadt", 12, -1000}, {"nzdt", 12, -1200},
};
static_assert(sizeof(kWords) / sizeof(kWords[0]) == 120);

// Daylight time in zone-offset units (hours x 100, west positive).
constexpr int32_t kDaylightShift = 100;

// Numbers of more than nine digits are refused, so a value never overflows.
constexpr int kMaxDigits = 9;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace js_datetextparser_detail

JSDateTextParser::Token JSDateTextParser::NextWord() {
  using js_datetextparser_detail::IsLetter;
  word_length_ = 0;
  bool too_long = false;
  while (IsLetter(*cursor_) || *cursor_ == u'.') {
    char16_t c = *cursor_++;
    if (c == u'.') continue;  // a.m. reads as am
    if (word_length_ + 1 < static_cast<int>(sizeof(word_))) {
      word_[word_length_++] = static_cast<char>(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
    } else {
      too_long = true;
    }
  }
  word_[word_length_] = 0;
  if (too_long) return kFail;
  for (const auto& word : js_datetextparser_detail::kWords) {
    if (std::strcmp(word.text, word_) == 0) {
      value_ = word.value;
      return static_cast<Token>(word.kind);
    }
  }
  return kFail;
}

JSDateTextParser::Token JSDateTextParser::Next() {
  for (;;) {
    char16_t c = *cursor_;
    if (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == u',' || c == u'.') {
      ++cursor_;
      continue;
    }
    if (c == u'(') {
      int depth = 0;
      do {
        c = *cursor_++;
        if (c == 0) return token_ = kFail;
        if (c == u'(') ++depth;
        if (c == u')') --depth;
      } while (depth > 0);
      continue;
    }
    break;
  }
  char16_t c = *cursor_;
  switch (c) {
    case 0:
      return token_ = kEnd;
    case u'+':
      ++cursor_;
      return token_ = kPlus;
    case u'-':
      ++cursor_;
      return token_ = kMinus;
    case u'/':
      ++cursor_;
      return token_ = kSlash;
    case u':':
      ++cursor_;
      return token_ = kColon;
    default:
      break;
  }
  if (js_datetextparser_detail::IsDigit(c)) {
    int32_t value = 0;
    int digits = 0;
    while (js_datetextparser_detail::IsDigit(*cursor_)) {
      if (++digits > js_datetextparser_detail::kMaxDigits) return token_ = kFail;
      value = value * 10 + (*cursor_++ - u'0');
    }
    value_ = value;
    return token_ = kNumber;
  }
  if (js_datetextparser_detail::IsLetter(c)) return token_ = NextWord();
  return token_ = kFail;
}

bool JSDateTextParser::Parse(const char16_t* text) {
  year = -1;
  month = day = hour = minute = second = milliseconds = weekday = ampm = 0;
  zoneOffset = kNoZone;
  start_ = cursor_ = text ? text : u"";
  if (!ParseFields() || !Check()) return false;
  if (ampm) {
    if (hour > 12) return false;
    if (hour == 12 && ampm == 1) hour = 0;
    if (hour < 12 && ampm == 2) hour += 12;
  }
  if (zoneOffset != kNoZone) zoneOffset /= 100;
  if (year >= 0 && year <= 99) year += 1900;
  return true;
}

bool JSDateTextParser::ParseFields() {
  Next();
  for (;;) {
    switch (token_) {
      case kWeekday:
        weekday = value_;
        Next();
        break;
      case kMonth:
        month = value_;
        if (Next() == kNumber) {
          day = value_;
          const char16_t* before_second = cursor_;
          if (Next() == kNumber) {
            int32_t second_number = value_;
            if (Next() == kColon) {
              // The second number starts the time.
              cursor_ = before_second;
              Next();
            } else {
              year = second_number;
            }
          }
        }
        break;
      case kNumber: {
        int32_t a = value_;
        switch (Next()) {
          case kMonth:
            day = a;
            month = value_;
            if (Next() == kNumber) {
              year = value_;
              Next();
            }
            break;
          case kColon:
            hour = a;
            if (!ParseTime()) return false;
            break;
          case kMinus:
          case kSlash:
            if (!ParseNumericDate(a)) return false;
            break;
          case kAmPm:
            hour = a;
            minute = second = 0;
            ampm = value_;
            Next();
            break;
          default:
            year = a;
            break;
        }
        break;
      }
      case kEnd:
        return true;
      case kMinus:
        Next();
        break;
      default:
        return false;
    }
  }
}

// After "<hour>:"; leaves the token that follows the time in token_.
bool JSDateTextParser::ParseTime() {
  if (Next() != kNumber) return false;
  minute = value_;
  second = 0;
  if (Next() == kColon) {
    if (Next() != kNumber) return false;
    second = value_;
    Next();
  }
  auto signed_offset = [this](Token sign) {
    if (Next() != kNumber) return false;
    zoneOffset = sign == kPlus ? -value_ : value_;
    Next();
    return true;
  };
  switch (token_) {
    case kAmPm:
      ampm = value_;
      Next();
      return true;
    case kPlus:
    case kMinus:
      return signed_offset(token_);
    case kZone: {
      zoneOffset = value_;
      Token after = Next();
      if (zoneOffset == 0 && (after == kPlus || after == kMinus)) return signed_offset(after);
      if (after == kDst) {
        // Daylight time is one hour further east.
        zoneOffset -= js_datetextparser_detail::kDaylightShift;
        Next();
      }
      return true;
    }
    case kDaylightZone:
      // The table holds the zone's standard offset.
      zoneOffset = value_ - js_datetextparser_detail::kDaylightShift;
      Next();
      return true;
    default:
      return true;
  }
}

// After "<a>-" or "<a>/"; leaves the following token in token_.
bool JSDateTextParser::ParseNumericDate(int32_t a) {
  Token token = Next();
  if (token == kMonth) {
    month = value_;
    day = a;
    token = Next();
    if (token == kMinus || token == kSlash) token = Next();
    if (token != kNumber) return false;
    year = value_;
    Next();
    return true;
  }
  if (token != kNumber) return false;
  int32_t b = value_;
  token = Next();
  if (token != kMinus && token != kSlash) {
    month = a;
    day = b;
    return true;
  }
  if (Next() != kNumber) return false;
  int32_t c = value_;
  bool year_first = a > 12 || (b >= 1 && b <= 12 && c >= 1 && c <= 31);
  bool month_first = (a >= 1 && a <= 12 && b >= 1 && b <= 31) || c > 31;
  if (year_first == month_first) return false;
  if (year_first) {
    year = a;
    month = b;
    day = c;
  } else {
    month = a;
    day = b;
    year = c;
  }
  Next();
  return true;
}

bool JSDateTextParser::Check() {
  if (year == -1) return false;
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  if (zoneOffset != kNoZone && (zoneOffset < -1200 || zoneOffset > 1200 || zoneOffset % 100 != 0)) {
    return false;
  }
  return true;
}
