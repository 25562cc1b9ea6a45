// libFuzzer target over the service's reply reader: the input is the reply
// body as the request layer decodes it; every lookup runs on the result.
#include <cstddef>
#include <cstdint>

#include "bookstore/creader_servicereply.h"

namespace {

void Walk(const CReader_ServiceReply& reply, int depth) {
  reply.IsSuccess();
  reply.GetErrorMessage(ServiceRequestKind::SignIn);
  reply.GetInteger(u"isNew");
  reply.GetLong(u"fileSize");
  reply.GetString(u"url");
  if (depth < 4) {
    for (const char16_t* key : {u"version", u"data", u"a"}) {
      if (const CReader_ServiceReply* nested = reply.GetObject(key)) Walk(*nested, depth + 1);
    }
  }
}

}  // namespace

int KL_ServiceReplyFuzzOne(const uint8_t* data, size_t size) {
  const CKL_WideString text =
      CKL_WideString::FromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));
  CReader_ServiceReply reply(text);
  Walk(reply, 0);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_ServiceReplyFuzzOne(data, size);
}
#endif
