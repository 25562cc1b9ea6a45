// fcrun [--timeout=SECONDS] [--allow-http] [--locale NAME] FILE...: runs each
// FormCalc file as one script in a context of its own and prints the text of
// its result. The locales are the built-in ones; --locale makes NAME the
// script locale (without it the date and time functions use en_US). get, post and
// put contact nothing unless --allow-http allows every request. A compile error
// prints the error lines to standard error, a run-time error "FILE: MESSAGE";
// both exit 1. A file that cannot be read exits 2. The first failing file
// ends the command.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "xfa/formcalc/cformcalc_httpclient.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/formcalc/fm_scriptrunner.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

int AllowEverything(void*, const char16_t*, const char16_t*) { return 1; }

}  // namespace

int main(int argc, char** argv) {
  uint32_t timeout_ms = 0;
  int first_file = 1;
  CXFA_BuiltinLocaleProvider locales;
  FM_SetLocaleProvider(&locales);
  for (; first_file < argc; ++first_file) {
    const char* arg = argv[first_file];
    if (std::strncmp(arg, "--timeout=", 10) == 0) {
      double seconds = std::atof(arg + 10);
      timeout_ms = seconds > 0 ? static_cast<uint32_t>(seconds * 1000) : 0;
    } else if (std::strcmp(arg, "--locale") == 0 && first_file + 1 < argc) {
      const std::string name = argv[++first_file];
      IXFA_Locale* locale = locales.GetLocaleByName(FM_Utf8ToUtf16(name));
      if (!locale) {
        std::fprintf(stderr, "%s: no such locale\n", name.c_str());
        return 2;
      }
      FM_SetScriptLocale(locale);
    } else if (std::strcmp(arg, "--allow-http") == 0) {
      FM_SetURLConsent(AllowEverything, nullptr);
    } else {
      break;
    }
  }
  if (first_file >= argc) {
    std::fprintf(stderr,
                 "usage: fcrun [--timeout=SECONDS] [--allow-http] [--locale NAME] FILE...\n");
    return 2;
  }
  for (int i = first_file; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read the file\n", argv[i]);
      return 2;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FM_ScriptOutcome outcome = FM_RunStandalone(FM_Utf8ToUtf16(bytes), timeout_ms);
    switch (outcome.status) {
      case FM_ScriptOutcome::kDone:
        std::printf("%s\n", FM_Utf16ToUtf8(outcome.result).c_str());
        break;
      case FM_ScriptOutcome::kCompileError:
        std::fputs(FM_Utf16ToUtf8(outcome.error).c_str(), stderr);
        return 1;
      case FM_ScriptOutcome::kRunError:
        std::fprintf(stderr, "%s: %s\n", argv[i], FM_Utf16ToUtf8(outcome.error).c_str());
        return 1;
    }
  }
  return 0;
}
