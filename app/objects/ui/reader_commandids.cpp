#include "app/objects/ui/reader_commandids.h"

#include "app/chrome/creader_bitset.h"

namespace {

CReader_BitSet& CommandIds() { return Reader_GetCommandIdSet(); }

bool InDynamicRange(int32_t id) {
  return id >= kReaderFirstDynamicCommand && id <= kReaderLastDynamicCommand;
}

}  // namespace

int32_t Reader_FindFreeCommandId() {
  return kReaderFirstDynamicCommand + CommandIds().FindFirstClear();
}

int32_t Reader_AllocCommandId() {
  const int32_t id = Reader_FindFreeCommandId();
  Reader_MarkCommandId(id);
  return id;
}

void Reader_MarkCommandId(int32_t id) {
  if (InDynamicRange(id)) CommandIds().SetGrow(id - kReaderFirstDynamicCommand, 1);
}

void Reader_ReleaseCommandId(int32_t id) {
  if (InDynamicRange(id)) CommandIds().Set(id - kReaderFirstDynamicCommand, 0);
}

void Reader_ResetCommandIds() { CommandIds() = CReader_BitSet(); }
