#include "js/engine/js_regexp_matcher.h"

#include <clocale>
#include <cstring>
#include <cwctype>

#include <locale.h>

#include "js/engine/js_alloc.h"
#include "js/engine/js_regexp_matcher_imp.h"
#include "js/engine/js_stack.h"
#include "js/engine/js_string.h"
#include "js/engine/js_textroutines.h"

namespace js_regexp_compile {

using namespace js_regexp;

constexpr size_t kCompileStackReserve = 64 * 1024;
constexpr uint32_t kCountSaturation = 0xFFFFFFFE;
constexpr size_t kBitmapBytes = 8192;  // codes 0 .. 0xFFFF
constexpr size_t kFilterBytes = 16;    // codes 0 .. 127

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsOctal(char16_t c) { return c >= u'0' && c <= u'7'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t Upper(char16_t c) { return static_cast<char16_t>(js_regexp::UpperCode(c)); }

// Whether a literal compiles to a case-insensitive instruction under "i".
// It does not change what matches (the fold is ASCII only), so any fixed
// classification will do; a fixed UTF-8 locale keeps it independent of the
// user's settings.
bool IsAlphabetic(char16_t c) {
  if (c < 128) return IsAsciiLetter(c);
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (!utf8) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return iswalpha_l(static_cast<wint_t>(c), utf8) != 0;
}

void SetBit(uint8_t* set, uint32_t code) {
  set[code >> 3] |= static_cast<uint8_t>(1u << (code & 7));
}
bool HasBit(const uint8_t* set, uint32_t code) { return (set[code >> 3] >> (code & 7)) & 1; }

// Members below 128 of a class escape letter (d D s S w W); the negated
// ones start at code 1 so that they never admit code 0.
void AddEscapeClass(uint8_t* set, char16_t letter) {
  for (uint32_t c = 0; c < 128; ++c) {
    bool member = false;
    switch (letter) {
      case u'd':
        member = IsDigit(static_cast<char16_t>(c));
        break;
      case u'D':
        member = c != 0 && !IsDigit(static_cast<char16_t>(c));
        break;
      case u's':
        member = js_regexp::IsSpaceCode(c);
        break;
      case u'S':
        member = c != 0 && !js_regexp::IsSpaceCode(c);
        break;
      case u'w':
        member = js_regexp::IsWordCode(c);
        break;
      case u'W':
        member = c != 0 && !js_regexp::IsWordCode(c);
        break;
      default:
        break;
    }
    if (member) SetBit(set, c);
  }
}

bool IsClassEscape(char16_t c) {
  return c == u'd' || c == u'D' || c == u's' || c == u'S' || c == u'w' || c == u'W';
}

// Characters that end a literal run.
bool EndsRun(char16_t c) {
  switch (c) {
    case u'$':
    case u'(':
    case u')':
    case u'.':
    case u'[':
    case u'\\':
    case u']':
    case u'^':
    case u'|':
    case u'}':
    case u'*':
    case u'+':
    case u'?':
    case u'{':
      return true;
    default:
      return false;
  }
}

bool IsQuantifier(char16_t c) { return c == u'*' || c == u'+' || c == u'?' || c == u'{'; }

}  // namespace js_regexp_compile

using namespace js_regexp_compile;
using namespace js_regexp;

RegExpMatcher* RegExpMatcher::Make(const char16_t* pattern, uint32_t length, const char16_t* flags,
                                   bool reference, JSAllocContext* context) {
  RegExpMatcher* matcher = new (context) RegExpMatcher;
  if (!matcher) return nullptr;
  matcher->Compile(pattern, length, flags, reference);
  return matcher;
}

void RegExpMatcher::Destroy(bool free_record) {
  if (!patternReferenced_ && pattern_) JSEngine_Free(const_cast<char16_t*>(pattern_));
  pattern_ = nullptr;
  JSEngine_Free(groups_);
  groups_ = nullptr;
  groupCount_ = groupCapacity_ = 0;
  JSEngine_Free(program_);
  program_ = nullptr;
  programSize_ = 0;
  JSRecord::Destroy(free_record);
}

RegExpRange RegExpMatcher::Group(uint32_t index) const {
  if (index >= groupCount_ || !groups_) return {-1, -1};
  return groups_[index];
}

void RegExpMatcher::SetMultiline(bool on) {
  if (on)
    flags_ |= kRegExpMultiline;
  else
    flags_ &= ~kRegExpMultiline;
}

bool RegExpMatcher::Compile(const char16_t* pattern, const char16_t* flags, bool reference) {
  uint32_t length = 0;
  if (pattern)
    while (pattern[length]) ++length;
  return Compile(pattern, length, flags, reference);
}

bool RegExpMatcher::Compile(const char16_t* pattern, uint32_t length, const char16_t* flags,
                            bool reference) {
  uint32_t new_flags = 0;
  char16_t flag_text[4] = {};
  int letters = 0;
  for (const char16_t* f = flags; f && *f; ++f) {
    uint32_t bit = *f == u'g'   ? kRegExpGlobal
                   : *f == u'i' ? kRegExpIgnoreCase
                   : *f == u'm' ? kRegExpMultiline
                                : 0;
    if (bit == 0 || (new_flags & bit)) {
      // The previous program stays usable, so its flags stay with it.
      errorCount_ = 1;
      lastError_ = "bad flag";
      return false;
    }
    new_flags |= bit;
    flag_text[letters++] = *f;
  }
  if (!pattern) length = 0;

  errorCount_ = 0;
  lastError_ = nullptr;
  flags_ = new_flags;
  std::memcpy(flagText_, flag_text, sizeof flagText_);
  match_ = {-1, -1};
  subject_ = nullptr;
  subjectLength_ = 0;
  if (!patternReferenced_ && pattern_) JSEngine_Free(const_cast<char16_t*>(pattern_));
  pattern_ = nullptr;
  patternLength_ = 0;
  patternReferenced_ = reference;
  if (reference) {
    pattern_ = pattern ? pattern : u"";
  } else {
    auto* copy = static_cast<char16_t*>(JSEngine_AllocNoScan((size_t{length} + 1) * 2));
    if (!copy) {
      patternReferenced_ = true;
      pattern_ = u"";
      Error("out of memory");
      return false;
    }
    if (length) std::memcpy(copy, pattern, size_t{length} * 2);
    copy[length] = 0;
    pattern_ = copy;
  }
  patternLength_ = length;
  JSEngine_Free(program_);
  program_ = nullptr;
  programSize_ = 0;

  groupCount_ = 0;
  codeSize_ = 0;
  codeCapacity_ = 0;
  code_ = nullptr;
  size_t reserve = size_t{length} * 8 + 16;
  code_ = static_cast<uint8_t*>(JSEngine_AllocNoScan(reserve));
  if (code_) codeCapacity_ = reserve;

  parse_ = pattern_;
  parseEnd_ = pattern_ + length;
  ParseDisjunction(0);
  if (errorCount_ == 0 && parse_ < parseEnd_) Error("unmatched ')'");
  Emit8(OP_END);
  if (errorCount_ == 0) AddFilter();

  if (errorCount_ == 0 && code_) {
    program_ = code_;
    programSize_ = codeSize_;
  } else {
    JSEngine_Free(code_);
  }
  code_ = nullptr;
  codeSize_ = codeCapacity_ = 0;
  parse_ = parseEnd_ = nullptr;

  if (groupCount_ > groupCapacity_) {
    JSEngine_Free(groups_);
    groups_ =
        static_cast<RegExpRange*>(JSEngine_AllocNoScan(size_t{groupCount_} * sizeof(RegExpRange)));
    groupCapacity_ = groups_ ? groupCount_ : 0;
    if (!groups_) Error("out of memory");
  }
  if (errorCount_ != 0) {
    JSEngine_Free(program_);
    program_ = nullptr;
    programSize_ = 0;
  }
  for (uint32_t i = 0; i < groupCapacity_; ++i) groups_[i] = {-1, -1};
  return errorCount_ == 0;
}

void RegExpMatcher::Error(const char* text) {
  ++errorCount_;
  lastError_ = text;
  parse_ = parseEnd_;
}

bool RegExpMatcher::Emit(const void* bytes, size_t count) {
  if (count > codeCapacity_ - codeSize_) {
    if (codeSize_ > SIZE_MAX / 4 - count) {
      Error("out of memory");
      return false;
    }
    size_t capacity = (codeSize_ + count) * 2;
    auto* grown = static_cast<uint8_t*>(JSEngine_Realloc(code_, capacity));
    if (!grown) {
      Error("out of memory");
      return false;
    }
    code_ = grown;
    codeCapacity_ = capacity;
  }
  std::memcpy(code_ + codeSize_, bytes, count);
  codeSize_ += count;
  return true;
}

bool RegExpMatcher::Emit16(uint16_t value) {
  uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  return Emit(bytes, 2);
}

bool RegExpMatcher::Emit32(uint32_t value) {
  uint8_t bytes[4];
  Write32(bytes, value);
  return Emit(bytes, 4);
}

bool RegExpMatcher::InsertAt(size_t offset, const uint8_t* bytes, size_t count) {
  size_t tail = codeSize_ - offset;
  if (!Emit(bytes, count)) return false;
  std::memmove(code_ + offset + count, code_ + offset, tail);
  std::memcpy(code_ + offset, bytes, count);
  return true;
}

void RegExpMatcher::Patch32(size_t offset, uint32_t value) {
  if (errorCount_ == 0 && offset + 4 <= codeSize_) Write32(code_ + offset, value);
}

// Alternatives are parsed in a loop rather than by recursion on the rest of
// the disjunction; the layout is the same: each branch but the last gets an
// OP_ALT in front and an OP_JUMP behind that lands after the last branch.
void RegExpMatcher::ParseDisjunction(int depth) {
  if (depth > kRegExpMaxNesting || !JSStack_HasRoom(kCompileStackReserve)) {
    Error("nesting too deep");
    return;
  }
  size_t first = codeSize_;
  size_t branch = codeSize_;
  uint32_t alternatives = 0;
  for (;;) {
    while (parse_ < parseEnd_ && *parse_ != u'|' && *parse_ != u')') ParseTerm(depth);
    if (parse_ >= parseEnd_ || *parse_ != u'|') break;
    ++parse_;
    if (++alternatives >= kRegExpMaxAlternatives) {
      Error("too many alternatives");
      return;
    }
    uint8_t jump[5] = {OP_JUMP, 0, 0, 0, 0};
    if (!Emit(jump, 5)) return;
    uint8_t alt[5] = {OP_ALT};
    Write32(alt + 1, static_cast<uint32_t>(codeSize_ - branch));
    if (!InsertAt(branch, alt, 5)) return;
    branch = codeSize_;
  }
  if (errorCount_ != 0) return;
  size_t end = codeSize_;
  size_t at = first;
  for (uint32_t i = 0; i < alternatives; ++i) {
    uint32_t length = Read32(code_ + at + 1);
    size_t jump = at + 5 + length - 5;
    Patch32(jump + 1, static_cast<uint32_t>(end - (jump + 5)));
    at += 5 + length;
  }
}

void RegExpMatcher::ParseTerm(int depth) {
  size_t atom = codeSize_;
  bool single_any = ParseAtom(depth);
  if (errorCount_ != 0 || parse_ >= parseEnd_) return;
  uint32_t min = 0;
  uint32_t max = kRegExpUnbounded;
  char16_t c = *parse_;
  switch (c) {
    case u'*':
      ++parse_;
      break;
    case u'+':
      ++parse_;
      min = 1;
      break;
    case u'?':
      ++parse_;
      max = 1;
      break;
    case u'{':
      if (!ParseCount(&min, &max)) {
        Error("badly formed {n,m}");
        return;
      }
      break;
    default:
      return;
  }
  bool lazy = parse_ < parseEnd_ && *parse_ == u'?';
  if (lazy) ++parse_;
  if (c == u'*' && !lazy && single_any) {
    code_[atom] = OP_ANYSTAR;
    return;
  }
  uint8_t header[13];
  header[0] = lazy ? OP_REPEAT_LAZY : OP_REPEAT;
  Write32(header + 1, static_cast<uint32_t>(codeSize_ - atom));
  Write32(header + 5, min);
  Write32(header + 9, max);
  InsertAt(atom, header, sizeof header);
}

// "{n}", "{n,}" or "{n,m}" at the parse position. Counts saturate at
// 0xFFFFFFFE so that no digit string reads as "no upper bound".
bool RegExpMatcher::ParseCount(uint32_t* min, uint32_t* max) {
  const char16_t* p = parse_ + 1;
  auto number = [&](uint32_t* out) {
    if (p >= parseEnd_ || !IsDigit(*p)) return false;
    uint64_t value = 0;
    while (p < parseEnd_ && IsDigit(*p)) {
      value = value * 10 + static_cast<uint64_t>(*p - u'0');
      if (value > kCountSaturation) value = kCountSaturation;
      ++p;
    }
    *out = static_cast<uint32_t>(value);
    return true;
  };
  if (!number(min)) return false;
  if (p < parseEnd_ && *p == u'}') {
    *max = *min;
  } else if (p < parseEnd_ && *p == u',') {
    ++p;
    if (p < parseEnd_ && *p == u'}') {
      *max = kRegExpUnbounded;
    } else {
      if (!number(max)) return false;
      if (p >= parseEnd_ || *p != u'}') return false;
    }
  } else {
    return false;
  }
  parse_ = p + 1;
  return true;
}

bool RegExpMatcher::ParseAtom(int depth) {
  char16_t c = *parse_;
  switch (c) {
    case u'(': {
      ++parse_;
      size_t group = codeSize_;
      Emit8(OP_GROUP);
      Emit32(0);
      Emit32(groupCount_);
      ++groupCount_;
      ParseDisjunction(depth + 1);
      if (errorCount_ != 0) return false;
      if (parse_ >= parseEnd_ || *parse_ != u')') {
        Error("')' expected");
        return false;
      }
      ++parse_;
      Patch32(group + 1, static_cast<uint32_t>(codeSize_ - (group + 9)));
      return false;
    }
    case u'[':
      ++parse_;
      ParseClass();
      return false;
    case u'.':
      ++parse_;
      Emit8(OP_ANY);
      return true;
    case u'^':
      ++parse_;
      Emit8(OP_BOL);
      return false;
    case u'$':
      ++parse_;
      Emit8(OP_EOL);
      return false;
    case u'*':
    case u'+':
      Error("*+? not allowed in atom");
      return false;
    case u'\\':
      ParseEscape();
      return false;
    default:
      if (c < 256 && !(flags_ & kRegExpIgnoreCase)) {
        ParseLiteralRun();
      } else {
        ++parse_;
        EmitLiteral(c);
      }
      return false;
  }
}

void RegExpMatcher::ParseLiteralRun() {
  const char16_t* start = parse_;
  const char16_t* p = parse_ + 1;
  while (p < parseEnd_ && !EndsRun(*p)) ++p;
  // A quantifier applies to the last character alone.
  if (p < parseEnd_ && IsQuantifier(*p) && p - start >= 2) --p;
  size_t count = static_cast<size_t>(p - start);
  parse_ = p;
  if (count == 1) {
    Emit8(OP_CHAR);
    Emit8(static_cast<uint8_t>(*start));
    return;
  }
  Emit8(OP_STRING);
  Emit32(static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) Emit16(start[i]);
}

void RegExpMatcher::EmitLiteral(char16_t code) {
  if ((flags_ & kRegExpIgnoreCase) && IsAlphabetic(code)) {
    char16_t upper = Upper(code);
    if (upper < 256) {
      Emit8(OP_ICHAR);
      Emit8(static_cast<uint8_t>(upper));
    } else {
      Emit8(OP_IWCHAR);
      Emit16(upper);
    }
  } else if (code < 256) {
    Emit8(OP_CHAR);
    Emit8(static_cast<uint8_t>(code));
  } else {
    Emit8(OP_WCHAR);
    Emit16(code);
  }
}

void RegExpMatcher::ParseEscape() {
  ++parse_;
  if (parse_ >= parseEnd_) {
    Error("no character past '\\'");
    return;
  }
  char16_t c = *parse_;
  uint8_t op = 0;
  switch (c) {
    case u'b':
      op = OP_WORDB;
      break;
    case u'B':
      op = OP_NOTWORDB;
      break;
    case u'd':
      op = OP_DIGIT;
      break;
    case u'D':
      op = OP_NOTDIGIT;
      break;
    case u's':
      op = OP_SPACE;
      break;
    case u'S':
      op = OP_NOTSPACE;
      break;
    case u'w':
      op = OP_WORD;
      break;
    case u'W':
      op = OP_NOTWORD;
      break;
    default:
      break;
  }
  if (op) {
    ++parse_;
    Emit8(op);
    return;
  }
  // A digit is a back reference to a group already opened; otherwise 1-7
  // begin an octal escape and 8, 9 refer to nothing.
  if (c >= u'1' && c <= u'9') {
    uint32_t number = static_cast<uint32_t>(c - u'0');
    if (number <= groupCount_) {
      ++parse_;
      Emit8(OP_BACKREF);
      Emit8(static_cast<uint8_t>(number - 1));
      return;
    }
    if (c >= u'8') {
      Error("no matching back reference");
      return;
    }
  }
  char16_t value = EscapeValue(false);
  if (errorCount_ == 0) EmitLiteral(value);
}

char16_t RegExpMatcher::EscapeValue(bool in_class) {
  char16_t c = *parse_++;
  switch (c) {
    case u'b':
      return in_class ? 8 : c;
    case u'f':
      return 12;
    case u'n':
      return 10;
    case u'r':
      return 13;
    case u't':
      return 9;
    case u'v':
      return 11;
    case u'c':
      if (parse_ < parseEnd_ && IsAsciiLetter(*parse_))
        return static_cast<char16_t>(*parse_++ % 32);
      Error("letter expected following \\c");
      return 0;
    case u'x': {
      int value = 0;
      int digits = 0;
      while (digits < 2 && parse_ < parseEnd_ && JSText_HexDigit(*parse_) >= 0) {
        value = value * 16 + JSText_HexDigit(*parse_++);
        ++digits;
      }
      return digits ? static_cast<char16_t>(value) : c;
    }
    case u'u': {
      if (parseEnd_ - parse_ < 4) return c;
      int value = 0;
      for (int i = 0; i < 4; ++i) {
        int digit = JSText_HexDigit(parse_[i]);
        if (digit < 0) return c;
        value = value * 16 + digit;
      }
      parse_ += 4;
      return static_cast<char16_t>(value);
    }
    default:
      break;
  }
  if (IsOctal(c)) {
    int value = c - u'0';
    for (int digits = 1; digits < 3 && parse_ < parseEnd_ && IsOctal(*parse_); ++digits) {
      int next = value * 8 + (*parse_ - u'0');
      if (next >= 255) break;
      value = next;
      ++parse_;
    }
    return static_cast<char16_t>(value);
  }
  return c;
}

void RegExpMatcher::ParseClass() {
  enum class State { kStart, kPending, kDash };
  uint8_t set[kBitmapBytes] = {};
  uint32_t highest = 0;
  auto add = [&](uint32_t code) {
    SetBit(set, code);
    if (code > highest) highest = code;
  };
  bool negated = parse_ < parseEnd_ && *parse_ == u'^';
  if (negated) {
    ++parse_;
    add(0);
  }
  State state = State::kStart;
  char16_t pending = 0;
  if (parse_ < parseEnd_ && (*parse_ == u']' || *parse_ == u'-')) {
    pending = *parse_++;
    state = State::kPending;
  }
  auto flush = [&]() {
    if (state != State::kStart) add(pending);
    if (state == State::kDash) add(u'-');
    state = State::kStart;
  };
  auto ordinary = [&](char16_t code) {
    switch (state) {
      case State::kStart:
        pending = code;
        state = State::kPending;
        break;
      case State::kPending:
        add(pending);
        pending = code;
        break;
      case State::kDash:
        if (code < pending) {
          Error("inverted range in character class");
          return;
        }
        for (uint32_t c = pending; c <= code; ++c) add(c);
        state = State::kStart;
        break;
    }
  };
  for (;;) {
    if (parse_ >= parseEnd_) {
      Error("']' expected");
      return;
    }
    char16_t c = *parse_++;
    if (c == u']') {
      flush();
      break;
    }
    if (c == u'-') {
      if (state == State::kStart) {
        pending = u'-';
        state = State::kPending;
      } else if (state == State::kPending) {
        state = State::kDash;
      } else {
        flush();
      }
      continue;
    }
    if (c == u'\\') {
      if (parse_ >= parseEnd_) {
        Error("']' expected");
        return;
      }
      if (IsClassEscape(*parse_)) {
        flush();
        AddEscapeClass(set, *parse_++);
        if (highest < 127) highest = 127;
        continue;
      }
      char16_t value = EscapeValue(true);
      if (errorCount_ != 0) return;
      ordinary(value);
    } else {
      ordinary(c);
    }
    if (errorCount_ != 0) return;
  }
  if (flags_ & kRegExpIgnoreCase) {
    for (uint32_t c = u'A'; c <= u'Z'; ++c) {
      if (HasBit(set, c) || HasBit(set, c + 32)) {
        add(c);
        add(c + 32);
      }
    }
  }
  // Escape classes only raise `highest` to 127 as a bound; trim to the real
  // highest member.
  while (highest > 0 && !HasBit(set, highest)) --highest;
  uint32_t bytes = highest / 8 + 1;
  Emit8(negated ? OP_NOTCLASS : OP_CLASS);
  Emit16(static_cast<uint16_t>(highest));
  Emit16(static_cast<uint16_t>(bytes));
  Emit(set, bytes);
}

// After leading OP_BOLs, a program that starts with a construct gets an
// OP_FILTER of the codes below 128 that can begin a match, when they can be
// told; codes from 128 up always pass it.
void RegExpMatcher::AddFilter() {
  size_t at = 0;
  while (at < codeSize_ && code_[at] == OP_BOL) ++at;
  if (at >= codeSize_) return;
  switch (code_[at]) {
    case OP_ALT:
    case OP_REPEAT:
    case OP_REPEAT_LAZY:
    case OP_GROUP:
    case OP_JUMP:
      break;
    default:
      return;
  }
  uint8_t set[kFilterBytes] = {};
  bool passes = false;
  if (!ScanFirst(at, kNoStop, set, &passes, 0) || passes) return;
  uint8_t filter[5 + kFilterBytes] = {OP_FILTER, 127, 0, kFilterBytes, 0};
  std::memcpy(filter + 5, set, kFilterBytes);
  InsertAt(at, filter, sizeof filter);
}

// Adds to `set` the codes below 128 that can come first on the paths from
// pc; a path reaching `end` sets *passes. False when some path can match
// without a character or is not known (anchors, boundaries, references).
bool RegExpMatcher::ScanFirst(size_t pc, size_t end, uint8_t* set, bool* passes, int depth) const {
  if (depth > 2 * kRegExpMaxNesting + 8 || !JSStack_HasRoom(kCompileStackReserve)) return false;
  for (;;) {
    if (pc == end) {
      *passes = true;
      return true;
    }
    if (pc >= codeSize_) return false;
    const uint8_t* p = code_ + pc;
    switch (p[0]) {
      case OP_CHAR:
        if (p[1] < 128) SetBit(set, p[1]);
        return true;
      case OP_ICHAR:
        if (p[1] < 128) {
          SetBit(set, p[1]);
          if (p[1] >= u'A' && p[1] <= u'Z') SetBit(set, p[1] + 32u);
        }
        return true;
      case OP_WCHAR:
      case OP_IWCHAR:
        return true;
      case OP_STRING: {
        uint16_t first = Read16(p + 5);
        if (first < 128) SetBit(set, first);
        return true;
      }
      case OP_CLASS:
      case OP_NOTCLASS: {
        uint32_t maxc = Read16(p + 1);
        const uint8_t* bits = p + 5;
        for (uint32_t c = 0; c < 128; ++c) {
          bool member = c <= maxc && HasBit(bits, c);
          if (member != (p[0] == OP_NOTCLASS)) SetBit(set, c);
        }
        return true;
      }
      case OP_DIGIT:
      case OP_NOTDIGIT:
      case OP_SPACE:
      case OP_NOTSPACE:
      case OP_WORD:
      case OP_NOTWORD:
        for (uint32_t c = 0; c < 128; ++c) {
          bool member = p[0] <= OP_NOTDIGIT   ? IsDigit(static_cast<char16_t>(c))
                        : p[0] <= OP_NOTSPACE ? js_regexp::IsSpaceCode(c)
                                              : js_regexp::IsWordCode(c);
          if (member == ((p[0] - OP_DIGIT) % 2 == 0)) SetBit(set, c);
        }
        return true;
      case OP_ALT: {
        uint32_t length = Read32(p + 1);
        if (!ScanFirst(pc + 5, end, set, passes, depth + 1)) return false;
        pc += 5 + length;
        continue;
      }
      case OP_JUMP:
        pc += 5 + Read32(p + 1);
        continue;
      case OP_REPEAT:
      case OP_REPEAT_LAZY:
      case OP_GROUP: {
        size_t header = p[0] == OP_GROUP ? 9 : 13;
        uint32_t min = p[0] == OP_GROUP ? 1 : Read32(p + 5);
        size_t after = pc + header + Read32(p + 1);
        bool body_passes = false;
        if (!ScanFirst(pc + header, after, set, &body_passes, depth + 1)) return false;
        if (min > 0 && !body_passes) return true;
        pc = after;
        continue;
      }
      default:
        return false;
    }
  }
}
