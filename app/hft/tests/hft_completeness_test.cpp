// Every row the table generates is registered: each non-reserved index of
// a category in the table has an entry once the core families are
// installed, the category table agrees on the counts, and the server keeps
// its edge cases with the generated builders.
#include <gtest/gtest.h>

#include <string>

#include "app/hft/hft_counts.h"
#include "app/hft/hft_table_bytestring.h"
#include "app/hft/tests/hft_test_support.h"

namespace hft_completeness_test {

TEST(HFTCompleteness, EveryGeneratedRowIsRegistered) {
  hft_test::Server();
  const HFT_CategoryRow* rows = HFT_CategoryTable();
  int categories = 0, entries = 0;
  for (const HFT_GeneratedCount& count : kHFTGeneratedCounts) {
    // The application's categories are the application library's to
    // register (its own suite counts them).
    if (std::string(count.library) != "apphft") continue;
    ++categories;
    EXPECT_EQ(rows[count.category].entry_count, count.rows) << count.category;
    // Reserved rows stay empty; every other row has its entry.
    int present = 0;
    for (int32_t index = 0; index < count.rows; ++index)
      present += HFT_Server_GetEntry(count.category, index, nullptr) != nullptr;
    EXPECT_EQ(present, count.rows - count.reserved) << count.category;
    entries += present;
    EXPECT_EQ(HFT_Server_GetEntry(count.category, count.rows, nullptr), nullptr);
  }
  // The categories of this table so far: 0-18, 34, 60-91, 123-126, 142, 143;
  // and 35-51 (244 entries); and rendering to page text: 92-117, 119-122
  // (335 entries); annotations, default appearances and icon fits: 52-54,
  // 58 (55 entries), 59 (54 entries), 57 (61 entries), 55 and 56 (83
  // entries); the file and wrapper writers: 118 and 144 (16 entries).
  EXPECT_EQ(categories, 58 + 17 + 30 + 8 + 2);
  EXPECT_EQ(entries, 913 + 244 + 335 + 55 + 54 + 61 + 83 + 16);
}

TEST(HFTCompleteness, ServerEdgeCasesWithTheGeneratedBuilders) {
  Reader_HFTServer* server = hft_test::Server();
  EXPECT_EQ(server->GetEntry(17, 0, nullptr), reinterpret_cast<void*>(&HFT_ByteString_New));
  EXPECT_EQ(server->GetEntry(17, 49, nullptr), nullptr);
  EXPECT_EQ(server->GetEntry(146, 0, nullptr), nullptr);
  EXPECT_EQ(server->GetEntry(-1, 0, nullptr), nullptr);
  EXPECT_EQ(server->GetEntry(130, 0, nullptr), nullptr);
  // A fixed entry is not replaced; Register still answers 1.
  EXPECT_EQ(server->Register(17, 0, reinterpret_cast<void*>(&HFT_ByteString_GetLength)), 1);
  EXPECT_EQ(server->GetEntry(17, 0, nullptr), reinterpret_cast<void*>(&HFT_ByteString_New));
  EXPECT_EQ(server->Register(17, 0, nullptr), 1);
  EXPECT_EQ(server->Register(200, 0, reinterpret_cast<void*>(&HFT_ByteString_New)), 0);
  // The host's own close question stays at 20/4.
  EXPECT_EQ(server->GetEntry(20, 4, nullptr), reinterpret_cast<void*>(&HFT_HostAllowClose));
}

}  // namespace hft_completeness_test
