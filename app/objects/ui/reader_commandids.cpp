#include "app/objects/ui/reader_commandids.h"

#include "app/chrome/creader_bitset.h"

namespace {

CReader_BitSet& CommandIds() {
  static CReader_BitSet bits;
  return bits;
}

bool InDynamicRange(int32_t id) {
  return id >= kReaderFirstDynamicCommand && id <= kReaderLastDynamicCommand;
}

}  // namespace

int32_t Reader_AllocCommandId() {
  int32_t id = kReaderFirstDynamicCommand + CommandIds().FindFirstClear();
  Reader_MarkCommandId(id);
  return id;
}

void Reader_MarkCommandId(int32_t id) {
  if (InDynamicRange(id)) CommandIds().Set(id - kReaderFirstDynamicCommand, true);
}

void Reader_ReleaseCommandId(int32_t id) {
  if (InDynamicRange(id)) CommandIds().Set(id - kReaderFirstDynamicCommand, false);
}

void Reader_ResetCommandIds() { CommandIds() = CReader_BitSet(); }
