#include "xfa/script/methods/xfa_somargs.h"

#include <limits>

#include "xfa/model/script/cxfa_scriptruntime.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_somargs {

bool Mismatch(CXFA_ScriptRunner* runner, CKL_WideString& error) {
  XFA_GetScriptErrorText(runner, XFA_SCRIPTTEXT_ArgumentMismatch, error);
  return false;
}

}  // namespace xfa_somargs

bool XFA_ParseScriptIntegerText(std::u16string_view text, int32_t& out) {
  size_t at = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
    negative = text[0] == u'-';
    at = 1;
  }
  // Accumulated as a negative number so that the lowest value fits too.
  constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (c < u'0' || c > u'9') return false;
    if (value > kLowest - 1) value = value * 10 - (c - u'0');
  }
  if (value < kLowest) value = kLowest;
  if (!negative) value = value == kLowest ? std::numeric_limits<int32_t>::max() : -value;
  out = static_cast<int32_t>(value);
  return true;
}

bool XFA_IsJavaScriptRun(CXFA_ScriptRunner* runner) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  return runtime && runtime->GetLanguage() == XFA_SCRIPTLANG_JavaScript;
}

bool XFA_CheckScriptArgCount(CXFA_ScriptRunner* runner, const CXFA_ScriptArgList& args, int32_t min,
                             int32_t max, const char16_t* method, CKL_WideString& error) {
  const int32_t count = args.Count();
  if (count >= min && count <= max) return true;
  XFA_FormatScriptErrorText(runner, XFA_SCRIPTTEXT_ParameterCount, CKL_WideString(method), error);
  return false;
}

bool XFA_ReadScriptTextArg(CXFA_ScriptRunner* runner, const CXFA_ScriptArg& arg,
                           CKL_WideString& out, CKL_WideString& error) {
  if (XFA_IsJavaScriptRun(runner) && arg.GetType() != XFA_SCRIPTVALUE_String)
    return xfa_somargs::Mismatch(runner, error);
  out = arg.ToString();
  return true;
}

bool XFA_ReadScriptIntegerArg(CXFA_ScriptRunner* runner, const CXFA_ScriptArg& arg, int32_t& out,
                              CKL_WideString& error) {
  if (!XFA_IsJavaScriptRun(runner)) {
    out = arg.ToInteger();
    return true;
  }
  switch (arg.GetType()) {
    case XFA_SCRIPTVALUE_String: {
      const CKL_WideString text = arg.ToString();
      const std::u16string_view view(static_cast<const char16_t*>(text),
                                     static_cast<size_t>(text.GetLength()));
      if (!XFA_ParseScriptIntegerText(view, out)) return xfa_somargs::Mismatch(runner, error);
      return true;
    }
    case XFA_SCRIPTVALUE_Number:
      out = arg.ToInteger();
      return true;
    default:
      return xfa_somargs::Mismatch(runner, error);
  }
}

bool XFA_ReadScriptSwitchArg(CXFA_ScriptRunner* runner, const CXFA_ScriptArg& arg, bool& out,
                             CKL_WideString& error) {
  if (XFA_IsJavaScriptRun(runner) && arg.GetType() == XFA_SCRIPTVALUE_Null)
    return xfa_somargs::Mismatch(runner, error);
  out = arg.ToInteger() != 0;
  return true;
}

bool CXFA_SOMArgReader::CheckCount(int32_t min, int32_t max, const char16_t* method) {
  if (failed_) return false;
  failed_ = !XFA_CheckScriptArgCount(runner_, args_, min, max, method, error_);
  return !failed_;
}

int32_t CXFA_SOMArgReader::Count() const { return args_.Count(); }

bool CXFA_SOMArgReader::Text(int32_t index, CKL_WideString& out) {
  if (failed_) return false;
  if (!Has(index)) return true;
  failed_ = !XFA_ReadScriptTextArg(runner_, args_.GetAt(index), out, error_);
  return !failed_;
}

bool CXFA_SOMArgReader::Integer(int32_t index, int32_t& out) {
  if (failed_) return false;
  if (!Has(index)) return true;
  failed_ = !XFA_ReadScriptIntegerArg(runner_, args_.GetAt(index), out, error_);
  return !failed_;
}

bool CXFA_SOMArgReader::Switch(int32_t index, bool& out) {
  if (failed_) return false;
  if (!Has(index)) return true;
  failed_ = !XFA_ReadScriptSwitchArg(runner_, args_.GetAt(index), out, error_);
  return !failed_;
}
