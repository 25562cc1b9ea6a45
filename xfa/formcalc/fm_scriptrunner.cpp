#include "xfa/formcalc/fm_scriptrunner.h"

#include "xfa/formcalc/fm_engine.h"

namespace fm_scriptrunner {

class Key : public CFormcalc_RuntimeKey {
 public:
  void* GetOwnerHandle() override { return nullptr; }
};

}  // namespace fm_scriptrunner

FM_ScriptOutcome FM_RunStandalone(std::u16string_view source, uint32_t timeout_ms) {
  fm_scriptrunner::Key key;
  FM_ScriptOutcome outcome;
  if (!FM_CreateContext(&key)) {
    outcome.status = FM_ScriptOutcome::kRunError;
    outcome.error = u"no engine state for this thread";
    return outcome;
  }
  int context_class = FM_DefineClass(&key, u"fcrun", 0, nullptr, nullptr);
  FM_SetGlobalClass(&key, -1);
  FM_SetContextClass(&key, context_class);
  FM_SetRunBudget(&key, timeout_ms);
  CFormcalc_Value result;
  CFormcalc_String error;
  int host_data = 0;
  if (FM_RunScript(&key, &host_data, source, &result, &error, nullptr) == 0) {
    outcome.result = std::u16string(result.ToStringValue().View());
  } else {
    outcome.error = std::u16string(error.View());
    // Compile errors are whole lines; a run-time message has no line feed.
    bool compile = !outcome.error.empty() && outcome.error.back() == u'\n';
    outcome.status = compile ? FM_ScriptOutcome::kCompileError : FM_ScriptOutcome::kRunError;
  }
  FM_DestroyContext(&key);
  return outcome;
}

std::u16string FM_Utf8ToUtf16(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = text[i];
    uint32_t code = 0xFFFD;
    size_t length = 1;
    if (c < 0x80) {
      code = c;
    } else if (c >= 0xC2 && c < 0xF5) {
      length = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      uint32_t value = c & (0x7F >> length);
      bool ok = i + length <= text.size();
      for (size_t k = 1; ok && k < length; ++k) {
        unsigned char next = text[i + k];
        ok = (next & 0xC0) == 0x80;
        value = (value << 6) | (next & 0x3F);
      }
      if (ok && !(length == 3 && value < 0x800) && !(length == 4 && value < 0x10000) &&
          value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
        code = value;
      } else {
        length = 1;
      }
    }
    if (code >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

std::string FM_Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}
