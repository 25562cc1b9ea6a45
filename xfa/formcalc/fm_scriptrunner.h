// Runs one FormCalc text on its own, as the fcrun command and the script
// tests do: a fresh context whose this object's class ("fcrun") has no
// members, no global class.
#ifndef XFA_FORMCALC_FM_SCRIPTRUNNER_H_
#define XFA_FORMCALC_FM_SCRIPTRUNNER_H_

#include <cstdint>
#include <string>
#include <string_view>

struct FM_ScriptOutcome {
  enum Status { kDone = 0, kCompileError = 1, kRunError = 2 };
  Status status = kDone;
  std::u16string result;  // the plain result as text
  std::u16string error;   // compile error lines, or the run-time message
};

// timeout_ms 0: no time limit.
FM_ScriptOutcome FM_RunStandalone(std::u16string_view source, uint32_t timeout_ms);

// UTF-8 (a leading BOM skipped, bad bytes as U+FFFD) to UTF-16 and back.
std::u16string FM_Utf8ToUtf16(std::string_view text);
std::string FM_Utf16ToUtf8(std::u16string_view text);

#endif  // XFA_FORMCALC_FM_SCRIPTRUNNER_H_
