// libFuzzer target over the parsers a submission's target address goes
// through: the input, read as UTF-8, is split as a URL and as a "mailto:"
// address. Seeds: app/objects/tests/data/submit_url (the suite replays them
// through Reader_SubmitUrlFuzzOne).
#include <cstddef>
#include <cstdint>

#include "app/objects/application/reader_mailto.h"
#include "base/fuzz/fuzz_entry.h"
#include "platform/net/fw_parseurl.h"

int Reader_SubmitUrlFuzzOne(const uint8_t* data, size_t size) {
  if (!data) size = 0;
  const CKL_WideString url =
      CKL_WideString::FromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));
  DWORD service = 0;
  CKL_WideString server, object, user, password;
  INTERNET_PORT port = 0;
  if (FwParseURL(url, service, server, object, port, user, password)) {
    // What the parser hands on is what the transports read.
    (void)server.GetLength();
    (void)object.GetLength();
  }
  Reader_MailtoFields fields;
  (void)ParseMailtoURL(url, &fields, u"body");
  return 0;
}

// The test suite, which has its own entry point, replays the seeds through
// Reader_SubmitUrlFuzzOne instead.
KL_FUZZ_TEST_ONE_INPUT(Reader_SubmitUrlFuzzOne)
