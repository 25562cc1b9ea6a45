// libFuzzer target over the date text readers: the input, cut at its first
// "|" into a value and a format, goes to the three passes, to util.scand and
// (the format as a picture) to util.printd; the whole input to the reader of
// the engine's own date texts.
#include <cstddef>
#include <cstdint>

#include "base/fuzz/fuzz_entry.h"
#include "js/api/fuzz/text_fuzz_common.h"
#include "js/api/jsapi_datetext.h"

int KL_JSApiDateTextFuzzOne(const uint8_t* data, size_t size) {
  if (!text_fuzz::StartEngine()) return 0;
  CKL_WideString value, format, whole;
  text_fuzz::Split(data, size, value, format, whole);
  int32_t failed = 0;
  JSApi_ParseDate(value, format, failed);
  JSApi_ParseDateWithFormat(value, format, failed);
  JSApi_ParseDateLoose(value, failed);
  JSApi_ParseEngineDateText(whole);
  const CKL_WideString f = text_fuzz::Literal(format);
  const CKL_WideString v = text_fuzz::Literal(value);
  text_fuzz::RunScript(CKL_WideString(u"var d = util.scand(") + f + u", " + v +
                       u"); if (d) util.printd(" + f + u", d);" + u"util.printd(" + f +
                       u", new Date(2024, 1, 29, 13, 4, 5));" + u"util.printd(" + v +
                       u", new Date(1, 0, 1));");
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSApiDateTextFuzzOne)
