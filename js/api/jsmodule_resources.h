// The JavaScript module's own resource package: its string table (the
// messages every script class shows) and, with later features, its dialog
// templates and images.
#ifndef JS_API_JSMODULE_RESOURCES_H_
#define JS_API_JSMODULE_RESOURCES_H_

#include <cstdint>

namespace plat {
class ResourcePack;
}

// Message ids of the module's string table.
enum JSApi_MessageId : uint32_t {
  kJSMsgAlertTitle = 25613,
  kJSMsgParamCount = 25614,
  kJSMsgInvalidInput = 25615,
  kJSMsgInputError = 25616,
  kJSMsgTooLong = 25617,
  kJSMsgBadDate = 25618,
  kJSMsgRangeBoth = 25619,
  kJSMsgRangeMin = 25620,
  kJSMsgRangeMax = 25621,
  kJSMsgRangeError = 25622,
  kJSMsgOpenFailed = 25623,
  kJSMsgAttention = 25624,
  kJSMsgSubmitOk = 25625,
  kJSMsgSubmitFailed = 25626,
  kJSMsgNotSupported = 25627,
  kJSMsgBusy = 25628,
  kJSMsgEventExists = 25629,
  kJSMsgRunOk = 25630,
  kJSMsgUnhandled = 25631,
  kJSMsgDateConvert = 25632,
  kJSMsgDateInvalid = 25633,
  kJSMsgConnect = 25634,
  kJSMsgBadParameter = 25635,
  kJSMsgSecureReading = 25636,
  kJSMsgConsoleMenu = 25642,
  kJSMsgConsoleTip = 25643,
  kJSMsgConsoleTitle = 25644,
};

// Borrowed: lives for the process.
const plat::ResourcePack& JSModuleResources();

#endif  // JS_API_JSMODULE_RESOURCES_H_
