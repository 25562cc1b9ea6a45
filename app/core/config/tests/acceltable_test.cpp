#include "app/core/config/creader_acceltable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/tests/settings_fixture.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_accel.h"

namespace {

using config_test::SettingsTest;

constexpr uint8_t kV = kAccelVirtualKey | kAccelNoHighlight;
constexpr uint8_t kCtrl = kV | kAccelControl;
constexpr uint8_t kAlt = kV | kAccelAlt;
constexpr uint8_t kCtrlShift = kV | kAccelControl | kAccelShift;

struct Row {
  uint16_t command;
  uint8_t flags;
  uint16_t key;
};

// The default shortcuts as the main menu lists them.
constexpr Row kDefaultRows[] = {
    {2226, kCtrl, '1'},     {2227, kCtrl, '2'},      {2228, kCtrl, '3'},
    {2220, kAlt, '3'},      {33239, kCtrl, '4'},     {2222, kAlt, '5'},
    {2229, kCtrl, '6'},     {57642, kCtrl, 'A'},     {33242, kCtrlShift, 'A'},
    {57634, kCtrl, 'C'},    {2212, kCtrl, 'D'},      {2217, kCtrl, 'G'},
    {33265, kCtrl, 'H'},    {2360, kCtrlShift, 'H'}, {2225, kCtrl, 'M'},
    {2356, kCtrl, 'R'},     {57603, kCtrl, 'S'},     {57637, kCtrl, 'V'},
    {2223, kCtrl, 107},     {2266, kCtrlShift, 107}, {2216, kV, VK_END},
    {2219, kV, VK_F11},     {2368, kV, VK_F4},       {2288, kV, VK_F8},
    {2283, kAlt, VK_F8},    {2257, kV, VK_F9},       {2213, kV, VK_HOME},
    {2214, kV, VK_LEFT},    {2300, kAlt, VK_LEFT},   {2215, kV, VK_RIGHT},
    {2301, kAlt, VK_RIGHT}, {2224, kCtrl, 109},      {2269, kCtrlShift, 109},
    {57602, kCtrl, 'W'},    {57635, kCtrl, 'X'},
};

// A fixed menu bar: every default command but "Hide Toolbars" has a name.
class FixedNames : public IReader_AccelCommandNames {
 public:
  FixedNames() {
    for (const Row& row : kDefaultRows) {
      if (row.command != 2288) names_[row.command] = u"cmd" + Digits(row.command);
    }
    names_[57603] = u"Save";
    names_[57634] = u"Copy";
    names_[4000] = u"Extra";
  }
  uint16_t CommandIdOf(const CKL_WideString& name) override {
    for (const auto& [id, text] : names_) {
      if (text == std::u16string_view(name)) return id;
    }
    return 0;
  }
  bool CommandNameOf(uint16_t command, CKL_WideString* name) override {
    const auto it = names_.find(command);
    if (it == names_.end()) return false;
    *name = it->second.c_str();
    return true;
  }

 private:
  static std::u16string Digits(uint16_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  }
  std::map<uint16_t, std::u16string> names_;
};

std::vector<Row> Rows(const CReader_AccelTable& table) {
  std::vector<Row> rows;
  table.ForEach([&](uint16_t command, const CReader_AccelEntry& entry) {
    rows.push_back({command, entry.flags, entry.key});
  });
  return rows;
}

std::string Text(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& r : rows) {
    text += std::to_string(r.command) + ":" + std::to_string(r.flags) + "/" +
            std::to_string(r.key) + " ";
  }
  return text;
}

std::vector<Row> Sorted(std::vector<Row> rows) {
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.command < b.command; });
  return rows;
}

void Fill(CReader_AccelTable& table, const std::vector<Row>& rows) {
  table.Clear();
  for (const Row& r : rows) table.Add({r.flags, r.key}, r.command);
}

class AccelTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    CReader_AccelTable::SetCommandNames(&names_);
    resource_ = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(140));
    ASSERT_NE(resource_, nullptr);
  }
  void TearDown() override {
    DestroyAcceleratorTable(resource_);
    CReader_AccelTable::SetCommandNames(nullptr);
    SettingsTest::TearDown();
  }
  // A manager as the main frame makes it.
  std::unique_ptr<CReader_AccelManager> Manager() {
    auto manager = std::make_unique<CReader_AccelManager>(&store_);
    manager->LoadDefaults(resource_);
    manager->Init();
    return manager;
  }

  FixedNames names_;
  CReader_SettingsStore store_;
  HACCEL resource_ = nullptr;
};

TEST_F(AccelTest, WithoutStoredChangesTheCurrentTableIsTheResource) {
  auto manager = Manager();
  const std::vector<Row> expected(std::begin(kDefaultRows), std::end(kDefaultRows));
  EXPECT_EQ(Text(Rows(manager->Current())), Text(Sorted(expected)));
  EXPECT_EQ(manager->Current().GetCount(), 35);
  EXPECT_FALSE(manager->HasSavedAccelerators());
}

TEST_F(AccelTest, RemovedDefaultIsStoredAsZeroBytesAndStaysRemoved) {
  auto manager = Manager();
  manager->Current().Remove(57603);
  manager->Current().Set({kCtrl, 'K'}, 4000);  // a new key for a named command
  manager->Current().Set({kCtrl, 'J'}, 2288);  // a command without a name
  manager->ComputeUserChanges();
  manager->SaveUserChanges();
  EXPECT_EQ(UserHive(), std::string(config_test::kHivePrefix) +
                            "[Software\\Tanvik\\Pagory\\Accelerator]\n"
                            "\"Extra\"=hex:0b,00,4b,00\n"
                            "\"Save\"=hex:00,00,00,00\n");
  auto restarted = Manager();
  EXPECT_TRUE(restarted->HasSavedAccelerators());
  EXPECT_EQ(restarted->Current().Lookup(57603), nullptr);
  EXPECT_EQ(restarted->Current().FindCommand({kCtrl, 'S'}), 0);
  EXPECT_EQ(restarted->Current().FindCommand({kCtrl, 'K'}), 4000);
  EXPECT_EQ(restarted->Current().Lookup(2288)->key, VK_F8);
  restarted->ResetToDefaults();
  EXPECT_EQ(restarted->UserChanges().GetCount(), 0);
  EXPECT_EQ(restarted->Current().GetCount(), 35);
}

TEST_F(AccelTest, PressedKeysMatchWithoutTheHighlightBit) {
  auto manager = Manager();
  CReader_AccelTable& current = manager->Current();
  const struct {
    uint8_t pressed;
    uint16_t key;
    uint16_t command;
  } cases[] = {
      {0x09, 'C', 57634},                                        // Ctrl+C against the stored 0x0B
      {0x0B, 'C', 57634},    {0x01, 'C', 0},                     // no Ctrl
      {0x0D, 'A', 33242},                                        // Ctrl+Shift+A
      {0x11, VK_LEFT, 2300},                                     // Alt+Left
      {0x01, VK_LEFT, 2214}, {0x09, 107, 2223}, {0x00, 'C', 0},  // a character, not a virtual key
  };
  for (const auto& c : cases) {
    EXPECT_EQ(current.FindCommand({c.pressed, c.key}), c.command) << int(c.pressed) << "/" << c.key;
    EXPECT_EQ(current.HasCommandFor({c.pressed, c.key}), c.command != 0);
  }
  // Two commands on one key: the lower id answers, whatever was set first.
  current.Set({kCtrl, 'C'}, 60000);
  current.Set({kCtrl, 'C'}, 100);
  EXPECT_EQ(current.FindCommand({0x09, 'C'}), 100);
}

TEST_F(AccelTest, ShortStoredValuesAreSkippedAndLongOnesReadFromTheirStart) {
  LoadUserHive(std::string(config_test::kHivePrefix) +
               "[Software\\Tanvik\\Pagory\\Accelerator]\n"
               "\"cmd2226\"=hex:\n"
               "\"cmd2227\"=hex:0b\n"
               "\"cmd2228\"=hex:0b,00\n"
               "\"cmd2220\"=hex:0b,00,4b\n"
               "\"Copy\"=hex:0b,ff,4c,00,99,99\n"
               "\"Unknown\"=hex:0b,00,4d,00\n"
               "\"Save\"=sz:\"A\"\n");
  auto manager = Manager();
  CReader_AccelTable& current = manager->Current();
  EXPECT_EQ(current.Lookup(2226)->key, '1');
  EXPECT_EQ(current.Lookup(2227)->key, '2');
  EXPECT_EQ(current.Lookup(2228)->key, '3');
  EXPECT_EQ(current.Lookup(2220)->key, '3');
  EXPECT_EQ(current.Lookup(57634)->key, 'L');
  EXPECT_EQ(current.Lookup(57634)->flags, kCtrl);
  EXPECT_EQ(current.FindCommand({kCtrl, 'M'}), 2225);  // "Unknown" is ignored
  // Four bytes of text: flags 'A', key 0.
  EXPECT_EQ(current.Lookup(57603)->flags, 'A');
  EXPECT_EQ(current.Lookup(57603)->key, 0);
}

TEST(AccelTable, DifferenceAndMerge) {
  const std::vector<Row> a = {{1, kCtrl, 'A'}, {2, kCtrl, 'B'}, {3, kAlt, 'C'}};
  const struct {
    const char* what;
    std::vector<Row> b;
    std::string difference;  // of a and b
  } differences[] = {
      {"empty b", {}, "1:11/65 2:11/66 3:19/67 "},
      {"same", {{1, kCtrl, 'A'}, {2, kCtrl, 'B'}, {3, kAlt, 'C'}}, ""},
      {"other key and flags",
       {{1, kCtrl, 'Z'}, {2, kAlt, 'B'}, {3, kAlt, 'C'}},
       "1:11/65 2:11/66 "},
      {"other commands", {{7, kCtrl, 'A'}}, "1:11/65 2:11/66 3:19/67 "},
  };
  CReader_AccelTable ta, tb;
  Fill(ta, a);
  for (const auto& c : differences) {
    Fill(tb, c.b);
    CReader_AccelTable out;
    out.Difference(ta, tb);
    EXPECT_EQ(Text(Rows(out)), c.difference) << c.what;
  }

  const struct {
    const char* what;
    std::vector<Row> overlay;
    bool clear;
    std::string merged;  // of a and the overlay
  } merges[] = {
      {"set over", {{2, kAlt, 'X'}, {9, kCtrl, 'Y'}}, false, "1:11/65 2:19/88 3:19/67 9:11/89 "},
      {"zero entry kept", {{2, 0, 0}}, false, "1:11/65 2:0/0 3:19/67 "},
      {"zero entry removes", {{2, 0, 0}, {3, kCtrl, 'Q'}}, true, "1:11/65 3:11/81 "},
      {"zero for a missing command", {{9, 0, 0}}, true, "1:11/65 2:11/66 3:19/67 "},
  };
  for (const auto& c : merges) {
    Fill(tb, c.overlay);
    CReader_AccelTable out;
    out.Add({kCtrl, 'Z'}, 50);  // replaced by the copy of the base
    out.Merge(ta, tb, c.clear);
    EXPECT_EQ(Text(Rows(out)), c.merged) << c.what;
  }
}

TEST_F(AccelTest, UserChangesAreTheDifferencesFromTheDefaults) {
  const struct {
    const char* what;
    std::vector<Row> edits;  // flags 0 and key 0: remove the command
    std::string changes;
  } cases[] = {
      {"nothing", {}, ""},
      {"removed", {{57603, 0, 0}}, "57603:0/0 "},
      {"moved", {{57603, kCtrl, 'K'}}, "57603:11/75 "},
      {"added", {{4000, kAlt, 'Q'}}, "4000:19/81 "},
      {"back to the default", {{57603, kCtrl, 'K'}, {57603, kCtrl, 'S'}}, ""},
  };
  for (const auto& c : cases) {
    auto manager = Manager();
    for (const Row& r : c.edits) {
      if (r.flags == 0 && r.key == 0) {
        manager->Current().Remove(r.command);
      } else {
        manager->Current().Set({r.flags, r.key}, r.command);
      }
    }
    manager->ComputeUserChanges();
    EXPECT_EQ(Text(Rows(manager->UserChanges())), c.changes) << c.what;
  }
}

TEST(AccelTable, EntriesOneCommandAtATime) {
  CReader_AccelTable table;
  EXPECT_FALSE(table.Set({kCtrl, 'A'}, 0));
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_FALSE(table.Set({kCtrl, 'A'}, 5));
  EXPECT_TRUE(table.Set({kCtrl, 'B'}, 5));
  EXPECT_EQ(table.Lookup(5)->key, 'B');
  table.ClearKeys();
  EXPECT_EQ(table.Lookup(5)->flags, 0);
  table.CopyFrom(table);
  EXPECT_EQ(table.GetCount(), 1);
  table.Remove(5);
  EXPECT_EQ(table.Lookup(5), nullptr);

  ACCEL rows[] = {{kCtrl, 'A', 7}, {kCtrl, 'B', 7}, {kAlt, 'C', 8}};
  HACCEL handle = CreateAcceleratorTableW(rows, 3);
  table.Add({kCtrl, 'Z'}, 99);
  table.LoadFromHandle(handle);
  DestroyAcceleratorTable(handle);
  EXPECT_EQ(Text(Rows(table)), "7:11/65 8:19/67 ");
  CReader_AccelManager manager(nullptr);
  for (uint16_t command : {2213, 2214, 2215, 2216, 2300, 2301}) {
    EXPECT_TRUE(manager.IsNavigationCommand(command));
  }
  EXPECT_FALSE(manager.IsNavigationCommand(2217));
  EXPECT_FALSE(manager.HasSavedAccelerators());
}

TEST_F(AccelTest, NamesResolveThroughTheMenuBar) {
  auto manager = Manager();
  EXPECT_EQ(manager->Current().LookupByName(u"Save")->key, 'S');
  EXPECT_EQ(manager->Current().LookupByName(u"NoSuchCommand"), nullptr);
}

}  // namespace
