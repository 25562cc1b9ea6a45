// libFuzzer target over what WM_COPYDATA brings the main window from other
// processes: the block is read as the receiver reads it, then either split
// as the updater's notice or parsed as a second start's command line.
#include <cstddef>
#include <cstdint>

#include "shell/frame/reader_handover.h"
#include "shell/startup/creader_switchparser.h"

int KL_HandOverFuzzOne(const uint8_t* data, size_t size) {
  const CKL_WideString text =
      Reader_CopyDataText(size ? data : nullptr, static_cast<uint32_t>(size));
  if (Reader_IsUpdaterNotice(text)) {
    for (const CKL_WideString& name : Reader_UpdaterNoticeNames(text))
      (void)CKL_ByteString::FromUnicode(name);
    return 0;
  }
  CReader_SwitchParser parser;
  Reader_ParseHandOverText(text, parser);
  CKL_WideString value;
  for (int i = 0; i < parser.GetValueCount(u"file"); ++i) parser.GetValueAt(u"file", i, value);
  (void)parser.GetValue(u"pwd", 0, CKL_WideString());
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_HandOverFuzzOne(data, size);
}
#endif
