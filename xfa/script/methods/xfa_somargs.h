// How native methods read their arguments. Every native method checks its
// argument count first, then reads its arguments in order by one of three
// rules, stopping at the first that fails:
//
//   text     FormCalc converts the value to a string; JavaScript requires
//            a string.
//   integer  FormCalc converts the value to an integer; JavaScript takes a
//            number (converted) or an integer text (an optional "+" or "-"
//            and decimal digits only; the empty text and a lone sign read
//            0); any other value is a mismatch.
//   switch   FormCalc converts the value to an integer; JavaScript refuses
//            null and converts any other value. Non-zero means on.
//
// A wrong count fails with host text 65 formatted with the method's name
// (an empty host text gives an empty error), a mismatch with host text 66.
// A runner without a runtime reads by the FormCalc rules.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMARGS_H_
#define XFA_SCRIPT_METHODS_XFA_SOMARGS_H_

#include <cstdint>
#include <string_view>

#include "base/ckl_widestring.h"

class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

// The JavaScript integer-text rule: true with the value for an integer
// text, false (out unchanged) for any other text. A value beyond the
// 32-bit range is held at the nearest bound.
bool XFA_ParseScriptIntegerText(std::u16string_view text, int32_t& out);

// True when the runner's runtime is the JavaScript one.
bool XFA_IsJavaScriptRun(CXFA_ScriptRunner* runner);

// True when the count lies in [min, max]; else false with text 65
// formatted with the method's name in error.
bool XFA_CheckScriptArgCount(CXFA_ScriptRunner* runner, const CXFA_ScriptArgList& args, int32_t min,
                             int32_t max, const char16_t* method, CKL_WideString& error);

// Each reads one argument by its rule: true with out set, else false with
// text 66 in error and out unchanged.
bool XFA_ReadScriptTextArg(CXFA_ScriptRunner* runner, const CXFA_ScriptArg& arg,
                           CKL_WideString& out, CKL_WideString& error);
bool XFA_ReadScriptIntegerArg(CXFA_ScriptRunner* runner, const CXFA_ScriptArg& arg, int32_t& out,
                              CKL_WideString& error);
bool XFA_ReadScriptSwitchArg(CXFA_ScriptRunner* runner, const CXFA_ScriptArg& arg, bool& out,
                             CKL_WideString& error);

// A method's arguments read in order. Each read of an argument that is
// present applies its rule; an absent one (index at or past the count)
// leaves out at the caller's default and succeeds. After the first
// failure every read answers false and the error stays that failure's.
//
//   CXFA_SOMArgReader in(runner, args, error);
//   if (!in.CheckCount(1, 4, u"messageBox")) return false;
//   CKL_WideString message, title;
//   int32_t icon = 0;
//   if (!in.Text(0, message) || !in.Text(1, title) || !in.Integer(2, icon)) return false;
class CXFA_SOMArgReader {
 public:
  // All three are borrowed for the reader's life.
  CXFA_SOMArgReader(CXFA_ScriptRunner* runner, const CXFA_ScriptArgList& args,
                    CKL_WideString& error)
      : runner_(runner), args_(args), error_(error) {}

  bool CheckCount(int32_t min, int32_t max, const char16_t* method);
  int32_t Count() const;
  bool Has(int32_t index) const { return index >= 0 && index < Count(); }
  bool Text(int32_t index, CKL_WideString& out);
  bool Integer(int32_t index, int32_t& out);
  bool Switch(int32_t index, bool& out);
  bool Failed() const { return failed_; }

 private:
  CXFA_ScriptRunner* runner_;
  const CXFA_ScriptArgList& args_;
  CKL_WideString& error_;
  bool failed_ = false;
};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMARGS_H_
