// Searching with a compiled program, and the replacement texts built from a
// match.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "js/engine/js_regexp_matcher.h"
#include "js/engine/js_regexp_matcher_imp.h"
#include "js/engine/js_scratch.h"
#include "js/engine/js_stack.h"
#include "js/engine/js_string.h"
#include "js/engine/js_trace.h"

namespace js_regexp_run {

using namespace js_regexp;

// Each nested Run may hold a 1 KiB scratch area of saved group records.
constexpr size_t kRunStackReserve = 64 * 1024;

// A code matches a bitmap instruction's set.
bool InBitmap(const uint8_t* p, uint32_t c) {
  uint32_t maxc = Read16(p + 1);
  return c <= maxc && ((p[5 + (c >> 3)] >> (c & 7)) & 1);
}

// Size of an instruction with its fixed operands and inline data (not the
// bodies of constructs).
size_t InstructionSize(const uint8_t* p) {
  switch (p[0]) {
    case OP_CHAR:
    case OP_ICHAR:
    case OP_BACKREF:
      return 2;
    case OP_WCHAR:
    case OP_IWCHAR:
      return 3;
    case OP_STRING:
      return 5 + size_t{Read32(p + 1)} * 2;
    case OP_FILTER:
    case OP_CLASS:
    case OP_NOTCLASS:
      return 5 + size_t{Read16(p + 3)};
    case OP_ALT:
    case OP_JUMP:
      return 5;
    case OP_REPEAT:
    case OP_REPEAT_LAZY:
      return 13;
    case OP_GROUP:
      return 9;
    default:
      return 1;
  }
}

// The unit every match must begin with, when the program fixes one: its
// first character, also inside leading groups and repeats that must run at
// least once (as in /e+/ or /(ab)c/).
bool FixedFirstUnit(const uint8_t* program, char16_t* unit) {
  size_t pc = 0;
  for (int nesting = 0; nesting < 16; ++nesting) {
    const uint8_t* p = program + pc;
    switch (p[0]) {
      case OP_CHAR:
        *unit = p[1];
        return true;
      case OP_WCHAR:
        *unit = Read16(p + 1);
        return true;
      case OP_STRING:
        if (Read32(p + 1) == 0) return false;
        *unit = Read16(p + 5);
        return true;
      case OP_GROUP:
        if (Read32(p + 1) == 0) return false;
        pc += 9;
        break;
      case OP_REPEAT:
      case OP_REPEAT_LAZY:
        if (Read32(p + 1) == 0 || Read32(p + 5) == 0) return false;
        pc += 13;
        break;
      default:
        return false;
    }
  }
  return false;
}

const char16_t* FindUnitFrom(const char16_t* text, uint32_t from, uint32_t length, char16_t unit) {
  for (uint32_t i = from; i < length; ++i)
    if (text[i] == unit) return text + i;
  return nullptr;
}

}  // namespace js_regexp_run

using namespace js_regexp_run;
using namespace js_regexp;

bool RegExpMatcher::Test(const char16_t* subject, int32_t start) {
  uint32_t length = 0;
  if (subject)
    while (subject[length]) ++length;
  return Test(subject, length, start);
}

bool RegExpMatcher::Test(const char16_t* subject, uint32_t length, int32_t start) {
  subject_ = subject ? subject : u"";
  subjectLength_ = subject ? length : 0;
  match_ = {-1, -1};
  gaveUp_ = false;
  steps_ = 0;
  const uint64_t units = subjectLength_;
  stepLimit_ = kRegExpStepBudget + kRegExpStepsPerUnit * units +
               std::min(kRegExpStepsPerUnitSquared * units * units, kRegExpSquaredStepCap);
  depth_ = 0;
  // Read once per search: Run asks at every level of its recursion.
  JSStackBounds bounds;
  stackFloor_ = JSStack_GetBounds(&bounds) ? bounds.low + kRunStackReserve : 0;
  if (!program_) return false;
  if (start < 0 || static_cast<uint32_t>(start) > subjectLength_) return false;

  // A fixed first character lets the search skip to its occurrences.
  char16_t first = 0;
  bool has_first = FixedFirstUnit(program_, &first);
  bool line_start_only = program_[0] == OP_BOL || program_[0] == OP_ANYSTAR;

  uint32_t at = static_cast<uint32_t>(start);
  while (at <= subjectLength_) {
    if (has_first && (at == subjectLength_ || subject_[at] != first)) {
      const char16_t* next = FindUnitFrom(subject_, at, subjectLength_, first);
      if (!next) return false;
      at = static_cast<uint32_t>(next - subject_);
    }
    for (uint32_t i = 0; i < groupCount_; ++i) groups_[i] = {-1, -1};
    position_ = at;
    if (Run(0, kNoStop)) {
      match_ = {static_cast<int32_t>(at), static_cast<int32_t>(position_)};
      return true;
    }
    if (gaveUp_) return false;
    if (line_start_only) {
      if (!(flags_ & kRegExpMultiline)) return false;
      const char16_t* feed = FindUnitFrom(subject_, at, subjectLength_, u'\n');
      if (!feed) return false;
      at = static_cast<uint32_t>(feed - subject_) + 1;
      continue;
    }
    ++at;
  }
  return false;
}

bool RegExpMatcher::GiveUp() {
  if (!gaveUp_)
    EngineTrace("regexp: search gave up after %u steps at depth %d\n",
                static_cast<unsigned>(steps_), depth_);
  gaveUp_ = true;
  return false;
}

bool RegExpMatcher::Run(size_t pc, size_t stop) {
  if (gaveUp_) return false;
  if (++steps_ > stepLimit_) return GiveUp();
  if (depth_ >= kRegExpMaxRunDepth ||
      reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < stackFloor_)
    return GiveUp();
  ++depth_;
  uint32_t entry = position_;
  bool matched = RunSteps(pc, stop);
  if (!matched) position_ = entry;
  --depth_;
  return matched && !gaveUp_;
}

bool RegExpMatcher::RunSteps(size_t pc, size_t stop) {
  const char16_t* s = subject_;
  const uint32_t length = subjectLength_;
  for (;;) {
    if (pc == stop) return true;
    if (++steps_ > stepLimit_) return GiveUp();
    const uint8_t* p = program_ + pc;
    const bool more = position_ < length;
    const uint32_t c = more ? s[position_] : 0;
    switch (p[0]) {
      case OP_END:
        return true;
      case OP_CHAR:
        if (!more || c != p[1]) return false;
        ++position_;
        break;
      case OP_WCHAR:
        if (!more || c != Read16(p + 1)) return false;
        ++position_;
        break;
      case OP_ICHAR:
      case OP_IWCHAR: {
        uint32_t code = p[0] == OP_ICHAR ? p[1] : Read16(p + 1);
        if (!more || (c != code && UpperCode(c) != code)) return false;
        ++position_;
        break;
      }
      case OP_ANY:
        if (!more || (c == u'\n' && !(flags_ & kRegExpDotAll))) return false;
        ++position_;
        break;
      case OP_ANYSTAR:
        if (!RunAnyStar(pc)) return false;
        break;
      case OP_STRING: {
        uint32_t count = Read32(p + 1);
        if (count > length - position_) return false;
        if constexpr (std::endian::native == std::endian::little) {
          if (std::memcmp(p + 5, s + position_, size_t{count} * 2) != 0) return false;
        } else {
          for (uint32_t i = 0; i < count; ++i)
            if (Read16(p + 5 + 2 * i) != s[position_ + i]) return false;
        }
        position_ += count;
        break;
      }
      case OP_FILTER:
        if (!more || (c <= Read16(p + 1) && !InBitmap(p, c))) return false;
        break;
      case OP_CLASS:
        if (!more || !InBitmap(p, c)) return false;
        ++position_;
        break;
      case OP_NOTCLASS:
        if (!more || InBitmap(p, c)) return false;
        ++position_;
        break;
      case OP_DIGIT:
      case OP_NOTDIGIT:
      case OP_SPACE:
      case OP_NOTSPACE:
      case OP_WORD:
      case OP_NOTWORD: {
        if (!more) return false;
        bool member = p[0] <= OP_NOTDIGIT   ? IsDigitCode(c)
                      : p[0] <= OP_NOTSPACE ? IsSpaceCode(c)
                                            : IsWordCode(c);
        if (member != ((p[0] - OP_DIGIT) % 2 == 0)) return false;
        ++position_;
        break;
      }
      case OP_BOL:
        if (position_ != 0 && !((flags_ & kRegExpMultiline) && s[position_ - 1] == u'\n'))
          return false;
        break;
      case OP_EOL:
        if (more) {
          if (!(flags_ & kRegExpMultiline) || c != u'\n') return false;
          ++position_;
        }
        break;
      case OP_WORDB:
      case OP_NOTWORDB: {
        // Index 0 of the subject counts as a boundary whatever follows.
        const bool boundary =
            position_ == 0 || IsWordCode(s[position_ - 1]) != (more && IsWordCode(c));
        if (boundary != (p[0] == OP_WORDB)) return false;
        break;
      }
      case OP_BACKREF: {
        RegExpRange group = p[1] < groupCount_ ? groups_[p[1]] : RegExpRange{-1, -1};
        if (group.start >= 0 && group.end > group.start) {
          uint32_t count = static_cast<uint32_t>(group.end - group.start);
          if (count > length - position_) return false;
          for (uint32_t i = 0; i < count; ++i) {
            uint32_t a = s[group.start + i];
            uint32_t b = s[position_ + i];
            if (a != b && !((flags_ & kRegExpIgnoreCase) && UpperCode(a) == UpperCode(b)))
              return false;
          }
          position_ += count;
        }
        break;
      }
      case OP_GROUP: {
        size_t body = pc + 9;
        size_t after = body + Read32(p + 1);
        uint32_t number = Read32(p + 5);
        int32_t begin = static_cast<int32_t>(position_);
        if (!Run(body, after)) return false;
        if (number < groupCount_) groups_[number] = {begin, static_cast<int32_t>(position_)};
        pc = after;
        continue;
      }
      case OP_JUMP:
        pc += 5 + size_t{Read32(p + 1)};
        continue;
      case OP_ALT: {
        size_t first = pc + 5;
        size_t second = first + Read32(p + 1);
        uint32_t begin = position_;
        if (!Run(first, stop)) {
          if (gaveUp_) return false;
          pc = second;
          continue;
        }
        if (stop == kNoStop) return true;
        uint32_t end = position_;
        if (RestMatches(stop)) {
          position_ = end;
          return true;
        }
        if (gaveUp_) return false;
        position_ = begin;
        if (RestMatches(second)) {
          position_ = begin;
          pc = second;
          continue;
        }
        if (gaveUp_) return false;
        position_ = end;
        return true;
      }
      case OP_REPEAT:
      case OP_REPEAT_LAZY: {
        size_t next = 0;
        if (!RunRepeat(pc, &next)) return false;
        pc = next;
        continue;
      }
      default:
        // Reserved codes are never produced.
        return GiveUp();
    }
    pc += InstructionSize(p);
  }
}

// A repetition: the minimum in a row, then further iterations kept or
// dropped by whether the rest of the program matches after them.
bool RegExpMatcher::RunRepeat(size_t pc, size_t* next) {
  const uint8_t* p = program_ + pc;
  const bool lazy = p[0] == OP_REPEAT_LAZY;
  const size_t body = pc + 13;
  const size_t after = body + Read32(p + 1);
  const uint32_t min = Read32(p + 5);
  const uint32_t max = Read32(p + 9);
  *next = after;
  for (uint32_t count = 0; count < min; ++count)
    if (!Run(body, after)) return false;

  JSScratch scratch;
  RegExpRange* saved = nullptr;
  const size_t record_bytes = size_t{groupCount_} * sizeof(RegExpRange);
  if (groupCount_) {
    saved = static_cast<RegExpRange*>(scratch.Get(record_bytes));
    if (!saved) return GiveUp();
  }
  auto save = [&]() {
    if (saved) std::memcpy(saved, groups_, record_bytes);
  };
  auto restore = [&]() {
    if (saved) std::memcpy(groups_, saved, record_bytes);
  };

  for (uint32_t count = min; max == kRegExpUnbounded || count < max;) {
    save();
    const uint32_t from = position_;
    if (lazy) {
      if (RestMatches(after)) {
        position_ = from;
        restore();
        break;
      }
      if (gaveUp_) return false;
      if (!Run(body, after)) {
        if (gaveUp_) return false;
        break;
      }
      if (position_ == from) break;
      ++count;
      continue;
    }
    if (!Run(body, after)) {
      if (gaveUp_) return false;
      break;
    }
    ++count;
    if (position_ == from) break;
    const uint32_t to = position_;
    if (RestMatches(after)) {
      position_ = to;
      continue;
    }
    if (gaveUp_) return false;
    position_ = from;
    if (RestMatches(after)) {
      position_ = from;
      restore();
      break;
    }
    if (gaveUp_) return false;
    position_ = to;
  }
  return true;
}

// The look-ahead runs only choose how far a construct reaches; the rest of
// the program then runs for real and writes its own records. Records left by
// a look-ahead would otherwise outlive it: in (\d{1,3})(\d{3})? on 12345 the
// second group would report 345 beside a whole match of 123.
bool RegExpMatcher::RestMatches(size_t pc) {
  if (!groupCount_) return Run(pc, kNoStop);
  // Look-aheads nest as deep as the program does, so the copy stays small
  // on the stack and goes to the heap only for many groups.
  constexpr uint32_t kInlineRecords = 16;
  RegExpRange inline_records[kInlineRecords];
  std::unique_ptr<RegExpRange[]> heap_records;
  RegExpRange* saved = inline_records;
  if (groupCount_ > kInlineRecords) {
    heap_records.reset(new (std::nothrow) RegExpRange[groupCount_]);
    if (!heap_records) return GiveUp();
    saved = heap_records.get();
  }
  const size_t record_bytes = size_t{groupCount_} * sizeof(RegExpRange);
  std::memcpy(saved, groups_, record_bytes);
  const bool matched = Run(pc, kNoStop);
  std::memcpy(groups_, saved, record_bytes);
  return matched;
}

// ".*": step forward while the rest of the program matches one further on;
// stop where it matches only here, or at a line feed.
bool RegExpMatcher::RunAnyStar(size_t pc) {
  const size_t next = pc + 1;
  uint32_t at = position_;
  if (at < subjectLength_) {
    for (;;) {
      if (subject_[at] == u'\n' && !(flags_ & kRegExpDotAll)) break;
      position_ = at + 1;
      if (RestMatches(next)) {
        if (++at >= subjectLength_) break;
        continue;
      }
      if (gaveUp_) return false;
      position_ = at;
      if (RestMatches(next)) break;
      if (gaveUp_) return false;
      if (++at >= subjectLength_) break;
    }
  }
  position_ = at;
  return true;
}

namespace js_regexp_run {

using namespace js_regexp;

// Appends units to the output, or only counts them when out is null.
struct Output {
  char16_t* out;
  uint64_t size;

  void Put(const char16_t* units, uint64_t count) {
    if (out && count) std::memcpy(out + size, units, count * 2);
    size += count;
  }
  void PutRange(const char16_t* subject, uint32_t subject_length, int32_t start, int32_t end) {
    if (start < 0 || end < start || static_cast<uint32_t>(end) > subject_length) return;
    Put(subject + start, static_cast<uint64_t>(end - start));
  }
};

void Expand(Output* output, const char16_t* format, uint32_t format_length, const char16_t* subject,
            uint32_t subject_length, RegExpRange match, uint32_t group_count,
            const RegExpRange* groups) {
  uint32_t i = 0;
  while (i < format_length) {
    char16_t c = format[i];
    if (c != u'$' || i + 1 == format_length) {
      output->Put(format + i, 1);
      ++i;
      continue;
    }
    char16_t n = format[i + 1];
    if (n == u'&') {
      output->PutRange(subject, subject_length, match.start, match.end);
      i += 2;
    } else if (n == u'`') {
      output->PutRange(subject, subject_length, 0, match.start);
      i += 2;
    } else if (n == u'\'') {
      if (match.end >= 0)
        output->PutRange(subject, subject_length, match.end, static_cast<int32_t>(subject_length));
      i += 2;
    } else if (IsDigitCode(n)) {
      uint32_t number = n - u'0';
      uint32_t j = i + 2;
      if (j < format_length && IsDigitCode(format[j])) number = number * 10 + (format[j++] - u'0');
      if (number == 0) {
        output->Put(format + i, j - i);
      } else if (number <= group_count && groups) {
        RegExpRange group = groups[number - 1];
        output->PutRange(subject, subject_length, group.start, group.end);
      }
      i = j;
    } else {
      output->Put(format + i, 2);
      i += 2;
    }
  }
}

JSString* MakeString(uint64_t length) {
  if (length > JSString::kMaxLength) return nullptr;
  return JSString::Alloc(static_cast<uint32_t>(length));
}

}  // namespace js_regexp_run

JSString* RegExpMatcher::ExpandReplacement(const char16_t* format, uint32_t format_length,
                                           const char16_t* subject, uint32_t subject_length,
                                           RegExpRange match, uint32_t group_count,
                                           const RegExpRange* groups) {
  Output counter{nullptr, 0};
  Expand(&counter, format, format_length, subject, subject_length, match, group_count, groups);
  JSString* text = MakeString(counter.size);
  if (!text) return nullptr;
  Output writer{text->units, 0};
  Expand(&writer, format, format_length, subject, subject_length, match, group_count, groups);
  return text;
}

uint64_t RegExpMatcher::ExpandedLength(const char16_t* format, uint32_t format_length,
                                       const char16_t* subject, uint32_t subject_length,
                                       RegExpRange match, uint32_t group_count,
                                       const RegExpRange* groups) {
  Output counter{nullptr, 0};
  Expand(&counter, format, format_length, subject, subject_length, match, group_count, groups);
  return counter.size;
}

void RegExpMatcher::ExpandInto(char16_t* out, const char16_t* format, uint32_t format_length,
                               const char16_t* subject, uint32_t subject_length, RegExpRange match,
                               uint32_t group_count, const RegExpRange* groups) {
  Output writer{out, 0};
  Expand(&writer, format, format_length, subject, subject_length, match, group_count, groups);
}

JSString* RegExpMatcher::ExpandReplacement(const char16_t* format, uint32_t format_length) const {
  return ExpandReplacement(format, format_length, subject_, subjectLength_, match_, groupCount_,
                           groups_);
}

JSString* RegExpMatcher::Splice(const char16_t* subject, uint32_t subject_length, RegExpRange match,
                                const char16_t* replacement, uint32_t replacement_length) {
  if (match.start < 0 || match.end < match.start ||
      static_cast<uint32_t>(match.end) > subject_length)
    return nullptr;
  uint64_t length = uint64_t{subject_length} - static_cast<uint32_t>(match.end - match.start) +
                    replacement_length;
  JSString* text = MakeString(length);
  if (!text) return nullptr;
  Output writer{text->units, 0};
  writer.Put(subject, static_cast<uint32_t>(match.start));
  writer.Put(replacement, replacement_length);
  writer.Put(subject + match.end, subject_length - static_cast<uint32_t>(match.end));
  return text;
}
