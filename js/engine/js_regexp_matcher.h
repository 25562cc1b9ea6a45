// The engine's regular expressions: a pattern (UTF-16) compiled in one pass
// into a compact byte program, and a backtracking matcher over UTF-16
// subjects. Repetitions, alternatives and ".*" do not backtrack fully: each
// step asks whether the rest of the program matches from the new position
// and keeps or drops it on that answer.
//
// Differences from the usual pattern language that scripts rely on: octal
// escapes of at most three digits below 255, "?", "{", "}" and "]" as
// literal atoms, "$" under multiline consuming the line feed, ASCII-only
// classes and case folding.
#ifndef JS_ENGINE_JS_REGEXP_MATCHER_H_
#define JS_ENGINE_JS_REGEXP_MATCHER_H_

#include <cstddef>
#include <cstdint>

#include "js/engine/js_record.h"

struct JSAllocContext;
struct JSString;

// The program's instructions. Operands follow the opcode byte, little-endian
// without padding; offsets count from the end of the fixed operands.
enum RegExpOpcode : uint8_t {
  OP_END = 0,
  OP_CHAR = 1,          // u8 code
  OP_ICHAR = 2,         // u8 upper-case code
  OP_WCHAR = 3,         // u16 code
  OP_IWCHAR = 4,        // u16 upper-case code
  OP_ANY = 5,           //
  OP_ANYSTAR = 6,       //
  OP_STRING = 7,        // u32 count, count units
  OP_FILTER = 8,        // u16 maxc, u16 maxb, maxb bitmap bytes
  OP_CLASS = 9,         // as OP_FILTER
  OP_NOTCLASS = 10,     // as OP_FILTER
  OP_ALT = 13,          // u32 length of the first branch (with its jump)
  OP_REPEAT = 17,       // u32 body length, u32 min, u32 max
  OP_REPEAT_LAZY = 18,  // as OP_REPEAT
  OP_BOL = 19,
  OP_EOL = 20,
  OP_GROUP = 21,  // u32 body length, u32 group number
  OP_JUMP = 22,   // u32 distance
  OP_WORDB = 23,
  OP_NOTWORDB = 24,
  OP_DIGIT = 25,
  OP_NOTDIGIT = 26,
  OP_SPACE = 27,
  OP_NOTSPACE = 28,
  OP_WORD = 29,
  OP_NOTWORD = 30,
  OP_BACKREF = 31,  // u8 group index (0-based)
};

// Flag bits.
constexpr uint32_t kRegExpGlobal = 1;
constexpr uint32_t kRegExpIgnoreCase = 2;
constexpr uint32_t kRegExpMultiline = 4;
// "." and ".*" also take a line feed. No flag letter sets it.
constexpr uint32_t kRegExpDotAll = 8;

// A repetition maximum meaning "no upper bound".
constexpr uint32_t kRegExpUnbounded = 0xFFFFFFFF;

// Compile limits: deeper group nesting or a longer chain of alternatives is
// a compile error, so a hostile pattern cannot exhaust the machine stack.
constexpr int kRegExpMaxNesting = 1000;
constexpr uint32_t kRegExpMaxAlternatives = 10000;

// Match limits per Test call. The look-ahead strategy is exponential on
// patterns like a*a*a*a*c and recurses once per repetition in sequence; a
// search past either limit ends as "no match" with GaveUp() set. The step
// budget grows with the subject so that plain scans of long texts always
// finish, and with its square (up to a cap) so that a search that runs a
// repetition to the end of the text from every start, as a*b does over a
// long run of a's, finishes on texts of a few thousand units. The cap keeps
// a hostile search under a second of matching before it gives up.
constexpr uint64_t kRegExpStepBudget = 1000000;
constexpr uint64_t kRegExpStepsPerUnit = 64;
constexpr uint64_t kRegExpStepsPerUnitSquared = 8;
constexpr uint64_t kRegExpSquaredStepCap = 250000000;
constexpr int kRegExpMaxRunDepth = 3000;

// Start and end index (UTF-16 units) of a match or group; both -1 when the
// group did not take part.
struct RegExpRange {
  int32_t start;
  int32_t end;
};

class RegExpMatcher : public JSRecord {
 public:
  // A matcher on the collected heap, compiled once with the pattern (see
  // Compile). Null only when the heap is exhausted; a pattern that does not
  // compile gives a matcher with ErrorCount() above 0.
  static RegExpMatcher* Make(const char16_t* pattern, uint32_t length, const char16_t* flags,
                             bool reference, JSAllocContext* context = nullptr);

  RegExpMatcher() = default;
  // Returns the owned pattern copy and the group records early.
  void Destroy(bool free_record) override;
  const char* ClassName() const override { return "RegExpMatcher"; }
  // The matcher is allocated scanned: the collector reaches the pattern,
  // the group records, the program, the code buffer and the subject through
  // its fields, so nothing it uses is reclaimed while it lives.
  void Mark() override {}

  // Compiles pattern[0 .. length) with the flag letters g, i, m (flags may
  // be null: none). reference: keep the caller's pattern (it must outlive
  // the matcher or the next Compile); otherwise a copy is taken. A bad or
  // repeated flag letter fails at once and leaves pattern, flags and program
  // as they were. Any other error leaves a matcher that matches nothing.
  // Returns true when ErrorCount() is 0.
  bool Compile(const char16_t* pattern, uint32_t length, const char16_t* flags, bool reference);
  // Zero-terminated pattern.
  bool Compile(const char16_t* pattern, const char16_t* flags, bool reference);

  // Searches subject[0 .. length) for the first match that begins at or
  // after start. On success the whole match and the group records describe
  // it. A start below 0 or beyond length fails. The subject is borrowed: the
  // records refer to it until the next Test or Compile.
  bool Test(const char16_t* subject, uint32_t length, int32_t start);
  // Zero-terminated subject.
  bool Test(const char16_t* subject, int32_t start);

  // The format with "$" references replaced by the match's texts: "$&"
  // whole match, "$`" before it, "$'" after it, "$1".."$99" a group (nothing
  // for a group that did not take part or above group_count), "$0" and
  // "$00" copied as written; "$$" and any other "$x" stay as written, a
  // final "$" is copied. Returns an owned string on the collected heap; null
  // when the heap is exhausted or the text would be too long.
  static JSString* ExpandReplacement(const char16_t* format, uint32_t format_length,
                                     const char16_t* subject, uint32_t subject_length,
                                     RegExpRange match, uint32_t group_count,
                                     const RegExpRange* groups);
  // The same in two steps, for a caller that writes the text in place: its
  // length, then the units written at out (room for that length).
  static uint64_t ExpandedLength(const char16_t* format, uint32_t format_length,
                                 const char16_t* subject, uint32_t subject_length,
                                 RegExpRange match, uint32_t group_count,
                                 const RegExpRange* groups);
  static void ExpandInto(char16_t* out, const char16_t* format, uint32_t format_length,
                         const char16_t* subject, uint32_t subject_length, RegExpRange match,
                         uint32_t group_count, const RegExpRange* groups);
  // The same with this matcher's last subject and records.
  JSString* ExpandReplacement(const char16_t* format, uint32_t format_length) const;
  // subject[0 .. match.start) + replacement + subject[match.end .. length).
  // Null as for ExpandReplacement, and for a range outside the subject.
  static JSString* Splice(const char16_t* subject, uint32_t subject_length, RegExpRange match,
                          const char16_t* replacement, uint32_t replacement_length);

  // Records of the last successful Test.
  RegExpRange Match() const { return match_; }
  uint32_t GroupCount() const { return groupCount_; }
  // Group i (0-based); {-1, -1} beyond the count.
  RegExpRange Group(uint32_t index) const;
  const RegExpRange* Groups() const { return groups_; }
  const char16_t* Subject() const { return subject_; }
  uint32_t SubjectLength() const { return subjectLength_; }

  const char16_t* Pattern() const { return pattern_; }
  uint32_t PatternLength() const { return patternLength_; }
  // The flag letters in the order given, zero-terminated.
  const char16_t* FlagText() const { return flagText_; }
  uint32_t Flags() const { return flags_; }
  // The object layer refreshes the multiline bit before each search.
  void SetMultiline(bool on);
  uint32_t ErrorCount() const { return errorCount_; }
  // The condition text of the last compile error (static text), or null.
  const char* LastError() const { return lastError_; }
  // True when the last Test gave up on the step budget, the depth bound or
  // memory; it then failed.
  bool GaveUp() const { return gaveUp_; }
  // Steps the last Test took.
  uint64_t Steps() const { return steps_; }

  const uint8_t* Program() const { return program_; }
  size_t ProgramSize() const { return programSize_; }

 private:
  static constexpr size_t kNoStop = SIZE_MAX;

  // Compiling (js_regexp_matcher.cpp).
  void Error(const char* text);
  bool Emit(const void* bytes, size_t count);
  bool Emit8(uint8_t value) { return Emit(&value, 1); }
  bool Emit16(uint16_t value);
  bool Emit32(uint32_t value);
  bool InsertAt(size_t offset, const uint8_t* bytes, size_t count);
  void Patch32(size_t offset, uint32_t value);
  void ParseDisjunction(int depth);
  void ParseTerm(int depth);
  // Emits one atom; answers true when it is a single OP_ANY.
  bool ParseAtom(int depth);
  void ParseClass();
  void ParseEscape();
  void ParseLiteralRun();
  bool ParseCount(uint32_t* min, uint32_t* max);
  // The value of a value escape at the parse position (after the "\").
  char16_t EscapeValue(bool in_class);
  void EmitLiteral(char16_t code);
  void AddFilter();
  bool ScanFirst(size_t pc, size_t end, uint8_t* set, bool* passes, int depth) const;

  // Matching (js_regexp_matcher_run.cpp).
  bool Run(size_t pc, size_t stop);
  bool RunSteps(size_t pc, size_t stop);
  bool RunRepeat(size_t pc, size_t* next);
  bool RunAnyStar(size_t pc);
  // Whether the rest of the program from pc matches at the current position,
  // keeping none of the group records that run wrote.
  bool RestMatches(size_t pc);
  bool GiveUp();

  RegExpRange match_ = {-1, -1};
  uint32_t groupCount_ = 0;
  uint32_t groupCapacity_ = 0;
  RegExpRange* groups_ = nullptr;
  const char16_t* subject_ = nullptr;
  uint32_t subjectLength_ = 0;
  bool patternReferenced_ = false;
  const char16_t* pattern_ = nullptr;
  uint32_t patternLength_ = 0;
  char16_t flagText_[4] = {};
  uint32_t errorCount_ = 0;
  const char* lastError_ = nullptr;
  uint32_t flags_ = 0;
  // Matcher state.
  uint32_t position_ = 0;
  uint64_t steps_ = 0;
  uint64_t stepLimit_ = kRegExpStepBudget;
  int depth_ = 0;
  // Run gives up below this address of the machine stack (0: unknown).
  uintptr_t stackFloor_ = 0;
  bool gaveUp_ = false;
  // Compiler state.
  const char16_t* parse_ = nullptr;
  const char16_t* parseEnd_ = nullptr;
  uint32_t parseGroups_ = 0;
  uint8_t* program_ = nullptr;
  size_t programSize_ = 0;
  uint8_t* code_ = nullptr;
  size_t codeSize_ = 0;
  size_t codeCapacity_ = 0;
};

#endif  // JS_ENGINE_JS_REGEXP_MATCHER_H_
