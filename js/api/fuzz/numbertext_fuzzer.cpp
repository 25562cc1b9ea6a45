// libFuzzer target over the number text readers and util's text
// formatting: the whole input to the number reader and to the digit reader
// at every start; cut at "|" into a format and three arguments for
// util.printf (as numbers and as texts) and into a mask and a source for
// util.printx.
#include <cstddef>
#include <cstdint>

#include "base/fuzz/fuzz_entry.h"
#include "js/api/fuzz/text_fuzz_common.h"
#include "js/api/jsapi_numbertext.h"

int KL_JSApiNumberTextFuzzOne(const uint8_t* data, size_t size) {
  if (!text_fuzz::StartEngine()) return 0;
  CKL_WideString format, rest, whole;
  text_fuzz::Split(data, size, format, rest, whole);
  bool valid, decimal, negative, exponent;
  JSApi_ParseNumber(whole, valid, decimal, negative, exponent);
  JSApi_Trim(whole);
  const int maximum = size ? data[0] % 16 : 4;
  for (int start = 0; start <= whole.GetLength(); ++start) {
    int count = 0;
    JSApi_ParseDigits(whole, start, count, maximum);
  }
  CKL_WideString arguments[3];
  for (CKL_WideString& argument : arguments) {
    const int bar = rest.Find(u'|');
    argument = bar < 0 ? rest : rest.Left(bar);
    rest = bar < 0 ? CKL_WideString() : rest.Mid(bar + 1);
  }
  const CKL_WideString f = text_fuzz::Literal(format);
  const CKL_WideString a = text_fuzz::Literal(arguments[0]);
  const CKL_WideString b = text_fuzz::Literal(arguments[1]);
  const CKL_WideString c = text_fuzz::Literal(arguments[2]);
  text_fuzz::RunScript(CKL_WideString(u"util.printf(") + f + u", Number(" + a + u"), " + b +
                       u", Number(" + c + u"));" + u"util.printf(" + f + u", " + a + u", Number(" +
                       b + u"), " + c + u");" + u"util.printx(" + f + u", " + a + u");");
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSApiNumberTextFuzzOne)
