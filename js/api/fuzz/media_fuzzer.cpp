// libFuzzer target over openPlayer's parameter object against a fake
// multimedia module. The input is read in byte pairs, each a key and a
// value out of fixed tables; a 0xFF byte moves on from the floating
// object to the settings object and then to the parameter object itself,
// which takes the other two as its settings and floating values when the
// input says so. The values mix every kind: numbers huge and not finite,
// texts, booleans, Arrays long and short, Dates and objects of other
// classes. The player made is then read, hidden and closed.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "base/fuzz/fuzz_entry.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/fuzz/text_fuzz_common.h"
#include "js/api/ijs_scripthost.h"
#include "js/api/tests/media_fake.h"

namespace media_fuzz {

const char* const kKeys[] = {
    "rendition", "annot",     "URL",      "mimeType",  "settings", "windowType",
    "name",      "autoPlay",  "baseURL",  "bgOpacity", "duration", "page",
    "repeat",    "showUI",    "visible",  "volume",    "floating", "align",
    "over",      "canResize", "hasClose", "hasTitle",  "title",    "isOffScreen",
    "rect",      "width",     "height",   "doc",       "players",  "bgColor",
};

const char* const kValues[] = {
    "0",
    "1",
    "-1",
    "2147483648",
    "-2147483649",
    "1e300",
    "-1e300",
    "NaN",
    "Infinity",
    "0.5",
    "true",
    "false",
    "null",
    "undefined",
    "''",
    "'x'",
    "'\\u00e9\\ud800'",
    "[]",
    "[1, 2, 3, 4]",
    "[1e300, -1e300, NaN, 'a', {}, [], 7]",
    "new Array(100000)",
    "{}",
    "{width: 320, height: 240}",
    "[320, 240]",
    "new Date()",
    "app.fs",
    "app.media",
    "app.media.windowType",
    "new String('s')",
    "function () { return 1; }",
    "{valueOf: function () { return 3; }}",
    "{toString: function () { return 'q'; }}",
};

class FuzzHost : public IJS_ScriptHost {
 public:
  CReader_Document* GetActiveDocument() override { return Document(); }
  CReader_PageView* GetCurrentPageView(CReader_Document* document) override {
    return reinterpret_cast<CReader_PageView*>(document);
  }
  CReader_MediaAnnotModule* GetMediaAnnotModule() override { return &module; }
  uint32_t GetRunBudget() override { return 1000; }
  static CReader_Document* Document() { return reinterpret_cast<CReader_Document*>(64); }
  media_fake::FakeMediaModule module;
};

std::string Assignments(const char* object, const uint8_t*& data, const uint8_t* end) {
  std::string out;
  while (data + 1 < end && *data != 0xFF) {
    out += std::string(object) + "['" + kKeys[data[0] % std::size(kKeys)] +
           "'] = " + kValues[data[1] % std::size(kValues)] + ";";
    data += 2;
  }
  if (data < end) ++data;  // the separator
  return out;
}

}  // namespace media_fuzz

int KL_JSApiMediaFuzzOne(const uint8_t* data, size_t size) {
  if (!text_fuzz::StartEngine()) return 0;
  const uint8_t* end = data + size;
  std::string script = "var f = {}; var s = {}; var o = {};";
  script += media_fuzz::Assignments("f", data, end);
  script += media_fuzz::Assignments("s", data, end);
  script += media_fuzz::Assignments("o", data, end);
  if (data < end) {
    if (*data & 1) script += "s.floating = f;";
    if (*data & 2) script += "o.settings = s;";
    if (*data & 4) script += "o = [o];";
  }
  script +=
      "var p = app.media.openPlayer(o);"
      "try { var t = p.settings; app.media.openPlayer({settings: t}); } catch (e) {}"
      "try { p.visible = false; p.visible; p.isOpen; } catch (e) {}"
      "try { p.close(1); p.isOpen; } catch (e) {}";
  media_fuzz::FuzzHost host;
  host.module.documentOf = [](const CReader_MediaOpenParams&) {
    return media_fuzz::FuzzHost::Document();
  };
  {
    CJS_ScriptRuntime runtime(&host, false, nullptr);
    runtime.SetCurrentDocument(media_fuzz::FuzzHost::Document());
    CJS_ScriptContext* context = runtime.NewContext();
    CKL_WideString info;
    context->RunScript(CKL_WideString::FromUTF8(script.data(), static_cast<int>(script.size())),
                       info);
    runtime.ReleaseContext(context);
  }
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSApiMediaFuzzOne)
