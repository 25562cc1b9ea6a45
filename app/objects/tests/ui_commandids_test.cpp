// The dynamic command identifiers and the bit array under them.
#include <gtest/gtest.h>

#include "app/chrome/creader_bitset.h"
#include "app/objects/ui/reader_commandids.h"

namespace {

struct CommandIdsReset {
  CommandIdsReset() { Reader_ResetCommandIds(); }
  ~CommandIdsReset() { Reader_ResetCommandIds(); }
};

TEST(ReaderBitSet, BitsCountFromTheTopOfEachWordAndGrowTwoWordsAtATime) {
  CReader_BitSet bits;
  EXPECT_EQ(bits.FindFirstClear(), 0);
  bits.SetGrow(0, 1);
  bits.SetGrow(33, 1);
  EXPECT_EQ(bits.GetCount(), 34);
  EXPECT_EQ(bits.GetCapacityWords(), 2);
  bits.SetGrow(64, 1);  // word 2: one more step of two words
  EXPECT_EQ(bits.GetCapacityWords(), 4);
  EXPECT_TRUE(bits.Get(0));
  EXPECT_TRUE(bits.Get(33));
  EXPECT_FALSE(bits.Get(32));
  EXPECT_FALSE(bits.Get(1000));
  EXPECT_EQ(bits.FindFirstClear(), 1);
  bits.SetGrow(-1, 1);  // ignored
  EXPECT_EQ(bits.GetCount(), 65);
}

TEST(ReaderCommandIds, LowestFreeFirstInsideTheDynamicRangeOnly) {
  CommandIdsReset reset;
  const int n = 40;  // more than one word
  for (int i = 0; i < n; ++i) EXPECT_EQ(Reader_AllocCommandId(), 46000 + i);
  EXPECT_EQ(Reader_AllocCommandId(), 46000 + n);
  Reader_ReleaseCommandId(46003);
  EXPECT_EQ(Reader_AllocCommandId(), 46003);
  EXPECT_EQ(Reader_AllocCommandId(), 46000 + n + 1);

  // Values outside 46000..49000 are neither marked nor freed.
  Reader_MarkCommandId(49001);
  Reader_MarkCommandId(45999);
  Reader_ReleaseCommandId(46001 - 2);
  EXPECT_EQ(Reader_AllocCommandId(), 46000 + n + 2);
  Reader_ReleaseCommandId(46000);
  Reader_MarkCommandId(46000);
  EXPECT_EQ(Reader_AllocCommandId(), 46000 + n + 3);
}

TEST(ReaderCommandIds, WithTheWholeRangeInUseThePastTheEndValueComesBack) {
  CommandIdsReset reset;
  for (int id = 46000; id <= 49000; ++id) Reader_MarkCommandId(id);
  EXPECT_EQ(Reader_AllocCommandId(), 49001);
  EXPECT_EQ(Reader_AllocCommandId(), 49001);
  Reader_ReleaseCommandId(47000);
  EXPECT_EQ(Reader_AllocCommandId(), 47000);
}

}  // namespace

namespace ui_commandids_test {

// Freeing an id that was never handed out (a plug-in's own id, say) must
// not write past the words or raise the count over unwritten bits.
TEST(ReaderCommandIds, FreeingAnIdNeverHandedOutWritesNothing) {
  CommandIdsReset reset;
  EXPECT_EQ(Reader_AllocCommandId(), 46000);
  EXPECT_EQ(Reader_AllocCommandId(), 46001);
  EXPECT_EQ(Reader_GetCommandIdSet().GetCapacityWords(), 2);
  Reader_FreeCommandId(48900);
  EXPECT_EQ(Reader_GetCommandIdSet().GetCount(), 2);
  EXPECT_EQ(Reader_GetCommandIdSet().GetCapacityWords(), 2);
  EXPECT_EQ(Reader_FindFreeCommandId(), 46002);
  Reader_FreeCommandId(46000);
  EXPECT_EQ(Reader_AllocCommandId(), 46000);
  Reader_MarkCommandIdUsed(46100);  // far past the count: the gap stays free
  EXPECT_EQ(Reader_AllocCommandId(), 46002);
}

}  // namespace ui_commandids_test
