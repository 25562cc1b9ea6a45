// The server record's operations, replacement chains, named tables and the
// order of start-up and shutdown, through the record as plug-ins use it.
#include <gtest/gtest.h>

#include "app/hft/hft_server.h"
#include "app/hft/hft_tables.h"

namespace hft_server_test {

int32_t ByteStringNew() { return 17; }
int32_t Other() { return 99; }
int32_t F1() { return 1001; }
int32_t F2() { return 1002; }
int32_t F3() { return 1003; }

void* Fn(int32_t (*f)()) { return reinterpret_cast<void*>(f); }

void BuildCategory17(CReader_HFTServer* server, int32_t) {
  server->Register(17, 0, Fn(ByteStringNew));
}

TEST(HFTServer, RecordTablesReplacementAndShutdown) {
  CReader_HFTServer* server = HFT_GetServer();
  ASSERT_EQ(server->size, static_cast<int32_t>(sizeof(CReader_HFTServer)));
  EXPECT_EQ(server->IsReady(), 0);

  // The category table: 146 rows with their counts, then the end row.
  const HFT_CategoryRow* rows = HFT_CategoryTable();
  int total = 0;
  for (int i = 0; i < kHFTFixedCategories; ++i) {
    ASSERT_EQ(rows[i].category, i);
    total += rows[i].entry_count;
  }
  EXPECT_EQ(total, 2259);
  EXPECT_EQ(rows[17].entry_count, 49);
  EXPECT_EQ(rows[145].entry_count, 5);
  EXPECT_EQ(rows[146].category, -1);
  EXPECT_EQ(rows[146].entry_count, -1);
  EXPECT_EQ(rows[146].builder, nullptr);

  HFT_SetCategoryBuilder(17, BuildCategory17);
  HFT_BuildTables();
  EXPECT_EQ(server->IsReady(), 1);

  int data = 0;
  const struct {
    int32_t category, index;
    void* expected;
  } lookups[] = {
      {17, 0, Fn(ByteStringNew)},
      {17, 48, nullptr},  // in range, not registered
      {17, 49, nullptr},
      {146, 0, nullptr},
      {-1, 0, nullptr},
      {130, 0, nullptr},  // a reserved category
      {0, 0, reinterpret_cast<void*>(HFT_NamedTable_New)},
      {0, 4, reinterpret_cast<void*>(HFT_NamedTable_GetEntry)},
      {0, 5, nullptr},
  };
  for (const auto& c : lookups)
    EXPECT_EQ(server->GetEntry(c.category, c.index, &data), c.expected)
        << c.category << "/" << c.index;

  // The host's close entry answers 1 until a plug-in takes it over.
  void* host_close = server->GetEntry(20, 4, &data);
  ASSERT_EQ(host_close, reinterpret_cast<void*>(HFT_HostAllowClose));
  EXPECT_EQ(reinterpret_cast<int32_t (*)()>(host_close)(), 1);
  EXPECT_EQ(server->Register(20, 4, Fn(F1)), 1);
  EXPECT_EQ(server->Register(20, 4, Fn(F2)), 1);
  EXPECT_EQ(server->Register(20, 4, Fn(F3)), 1);
  EXPECT_EQ(HFT_GetEntry(20, 4), Fn(F3));
  EXPECT_EQ(server->GetPreviousEntry(20, 4, Fn(F3)), Fn(F2));
  EXPECT_EQ(server->GetPreviousEntry(20, 4, Fn(F2)), Fn(F1));
  EXPECT_EQ(server->GetPreviousEntry(20, 4, Fn(F1)), host_close);
  EXPECT_EQ(server->GetPreviousEntry(20, 4, host_close), nullptr);
  EXPECT_EQ(server->GetPreviousEntry(20, 4, Fn(Other)), nullptr);
  EXPECT_EQ(server->GetPreviousEntry(20, 5, Fn(F1)), nullptr);  // never replaced
  EXPECT_EQ(server->GetPreviousEntry(200, 0, Fn(F1)), nullptr);

  // Refused replacement, null functions and unknown categories.
  EXPECT_EQ(server->Register(17, 0, Fn(Other)), 1);
  EXPECT_EQ(server->GetEntry(17, 0, &data), Fn(ByteStringNew));
  EXPECT_EQ(server->Register(17, 0, nullptr), 1);
  EXPECT_EQ(server->GetEntry(17, 0, &data), Fn(ByteStringNew));
  EXPECT_EQ(server->Register(200, 0, Fn(Other)), 0);
  EXPECT_EQ(server->Register(17, 49, Fn(Other)), 0);
  EXPECT_EQ(server->Register(-1, 0, Fn(Other)), 0);
  EXPECT_TRUE(HFT_CanReplaceEntry(26, 19));
  EXPECT_FALSE(HFT_CanReplaceEntry(26, 18));
  EXPECT_FALSE(HFT_CanReplaceEntry(146, 0));
  EXPECT_TRUE(HFT_CanReplaceEntry(147, 0));

  // Named tables through category 0 as plug-ins call it.
  auto make = reinterpret_cast<HFT_TableHandle (*)(int32_t)>(server->GetEntry(0, 0, &data));
  auto publish = reinterpret_cast<int32_t (*)(const char*, int32_t, HFT_TableHandle)>(
      server->GetEntry(0, 1, &data));
  auto find =
      reinterpret_cast<HFT_TableHandle (*)(const char*, int32_t)>(server->GetEntry(0, 2, &data));
  auto put =
      reinterpret_cast<void (*)(HFT_TableHandle, int32_t, void*)>(server->GetEntry(0, 3, &data));
  auto get = reinterpret_cast<void* (*)(HFT_TableHandle, int32_t)>(server->GetEntry(0, 4, &data));
  HFT_TableHandle first = make(3);
  HFT_TableHandle second = make(3);
  HFT_TableHandle empty = make(0);
  ASSERT_TRUE(first && second && empty);
  EXPECT_EQ(first->GetCategory(), 148);
  EXPECT_EQ(second->GetCategory(), 149);
  EXPECT_EQ(CReader_NamedHFTRegistry::MakeKey("Tools", -2), "Tools_-2");
  EXPECT_EQ(publish("Tools", 2, first), 1);
  EXPECT_EQ(publish("Tools", 2, second), 2);
  EXPECT_EQ(publish("Tools", 2, nullptr), 3);
  EXPECT_EQ(find("Tools", 2), first);
  EXPECT_EQ(find("Tools", 3), nullptr);
  // A published table may be published again under another name or
  // version; the registry still owns it once and frees it once.
  EXPECT_EQ(publish("Tools", 3, first), 1);
  EXPECT_EQ(publish("Toolkit", 2, first), 1);
  EXPECT_EQ(find("Tools", 3), first);
  EXPECT_EQ(find("Toolkit", 2), first);
  put(first, 1, Fn(F1));
  put(first, 1, Fn(F2));  // named tables allow replacement
  put(first, 3, Fn(F3));  // out of range: ignored
  EXPECT_EQ(get(first, 1), Fn(F2));
  EXPECT_EQ(first->GetPreviousEntry(1, Fn(F2)), Fn(F1));
  EXPECT_EQ(get(first, 3), nullptr);
  EXPECT_EQ(get(first, -1), nullptr);
  put(empty, 0, Fn(F1));
  EXPECT_EQ(get(empty, 0), nullptr);
  delete second;  // never published: its creator keeps it
  delete empty;

  HFT_ShutdownTables();
  EXPECT_EQ(server->IsReady(), 1);
  for (int32_t category = -1; category <= 147; ++category)
    EXPECT_EQ(server->GetEntry(category, 0, &data), nullptr) << category;
  EXPECT_EQ(server->GetEntry(20, 4, &data), nullptr);
  EXPECT_EQ(server->Register(17, 0, Fn(Other)), 0);
  EXPECT_EQ(find("Tools", 2), nullptr);
  EXPECT_EQ(find("Toolkit", 2), nullptr);
  HFT_SetCategoryBuilder(17, nullptr);
}

}  // namespace hft_server_test
