// The 39 numbered FormCalc messages, the host's replacements for their
// texts, the error sink of a run and the error object some built-ins raise.
#ifndef XFA_FORMCALC_FM_MESSAGES_H_
#define XFA_FORMCALC_FM_MESSAGES_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "xfa/formcalc/cformcalc_string.h"

class CFormcalc_Value;

constexpr int FM_MESSAGE_COUNT = 39;
// Index of the message that joins two host texts ("%s : %s").
constexpr int FM_MSG_HOST_PAIR = 38;
// The code a host callback's error value is recorded under.
constexpr int FM_HOST_ERROR_CODE = 38;
// Codes of the engine's own stops, outside the numbered table so that the
// host texts keep their slots.
constexpr int FM_ERROR_CALL_DEPTH = 1100;
constexpr int FM_ERROR_BUDGET = 1101;
constexpr int FM_ERROR_STOPPED = 1102;

// One message argument: a text for "%s", an integer for "%d", a unit for "%c".
class FM_MessageArg {
 public:
  FM_MessageArg(const char16_t* text) : kind_(kText), text_(text ? text : u"") {}  // NOLINT
  FM_MessageArg(std::u16string_view text) : kind_(kText), text_(text) {}           // NOLINT
  FM_MessageArg(const std::u16string& text) : kind_(kText), text_(text) {}         // NOLINT
  FM_MessageArg(int number) : kind_(kNumber), number_(number) {}                   // NOLINT
  FM_MessageArg(char16_t unit) : kind_(kUnit), number_(unit) {}                    // NOLINT

  // The argument as the directive letter ('s', 'd' or 'c') prints it.
  void AppendTo(char16_t directive, std::u16string* out) const;

 private:
  enum Kind { kText, kNumber, kUnit };
  Kind kind_;
  std::u16string_view text_;
  int number_ = 0;
};

using FM_MessageArgs = std::initializer_list<FM_MessageArg>;

// The process-wide table of 39 host texts, null where the default stands.
// The host owns the texts and keeps them alive while the engine runs.
const char16_t** FM_GetMessageTable();
// The host text of the entry when it is set, non-empty and has the same
// "%s", "%d", "%c" conversions in the same order as the default; else the
// default text. Borrowed. Null for an index outside the table.
const char16_t* FM_GetMessageText(int index);
// The built-in English text. Borrowed, static.
const char16_t* FM_GetDefaultMessageText(int index);
int FM_GetErrorCode(int index);
// The entry's text filled with the arguments ("%%" gives "%").
std::u16string FM_FormatMessage(int index, FM_MessageArgs args);

// Collects the errors of one run.
class CFormcalc_ErrorSink {
 public:
  // Appends "<script name or anonymous>(<line>): Error <code>:<message>\n".
  void ReportCompileError(int line, int index, FM_MessageArgs args = {});
  // Appends the bare message.
  void ReportRuntimeError(int line, int index, FM_MessageArgs args = {});
  // A host callback's error value: code 38, the host's text unchanged.
  void ReportHostError(std::u16string_view text);
  // Text that another reporter formatted (the lexer's lines); line and code
  // stay as they were.
  void AppendText(std::u16string_view text) { text_.Append(text); }
  // An engine stop outside the numbered table (call depth, run budget).
  void ReportEngineError(int line, int code, std::u16string_view text);

  bool HasError() const { return code_ != 0; }
  int Code() const { return code_; }
  int Line() const { return line_; }
  const std::u16string& Text() const { return text_.Text(); }
  void SetScriptName(std::u16string_view name) { script_name_.Assign(name); }
  void Clear();

 private:
  CFormcalc_TextBuffer text_;
  int line_ = 0;
  int code_ = 0;
  CFormcalc_String script_name_;
};

// The two report forms as free functions, for the lexer, the parser and the
// generator.
inline void FM_ReportCompileError(CFormcalc_ErrorSink* sink, int line, int index,
                                  FM_MessageArgs args = {}) {
  sink->ReportCompileError(line, index, args);
}
inline void FM_ReportRuntimeError(CFormcalc_ErrorSink* sink, int line, int index,
                                  FM_MessageArgs args = {}) {
  sink->ReportRuntimeError(line, index, args);
}

// Raised by built-in functions; leaves the interpreter and its run.
class CFormcalc_Error {
 public:
  explicit CFormcalc_Error(std::u16string_view text) : text_(text) {}
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
};

// Turns value into the string "first : second" (entry 38) that a host
// leaves in a callback's error value.
void FM_SetErrorValue(CFormcalc_Value* value, std::u16string_view first,
                      std::u16string_view second);

#endif  // XFA_FORMCALC_FM_MESSAGES_H_
