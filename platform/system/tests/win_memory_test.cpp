#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/win_kernel.h"

namespace {

TEST(GlobalMemory, FixedAndMoveableBlocks) {
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 100);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(GlobalLock(fixed), fixed);  // a fixed block is its own address
  EXPECT_EQ(static_cast<char*>(fixed)[99], 0);
  EXPECT_EQ(GlobalSize(fixed), 100u);
  EXPECT_EQ(GlobalHandle(fixed), fixed);
  EXPECT_FALSE(GlobalUnlock(fixed));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

  HGLOBAL movable = GlobalAlloc(GHND, 10);
  ASSERT_NE(movable, nullptr);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(movable));
  ASSERT_NE(bytes, nullptr);
  EXPECT_NE(static_cast<void*>(bytes), movable);
  EXPECT_EQ(GlobalLock(movable), bytes);
  EXPECT_EQ(GlobalFlags(movable) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(GlobalHandle(bytes), movable);
  EXPECT_TRUE(GlobalUnlock(movable));
  EXPECT_FALSE(GlobalUnlock(movable));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_FALSE(GlobalUnlock(movable));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  bytes[0] = 7;
  ASSERT_EQ(GlobalReAlloc(movable, 5000, GMEM_ZEROINIT), movable);
  bytes = static_cast<unsigned char*>(GlobalLock(movable));
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[4999], 0);
  EXPECT_EQ(GlobalSize(movable), 5000u);
  GlobalUnlock(movable);
  EXPECT_EQ(GlobalFree(movable), nullptr);
  EXPECT_EQ(GlobalLock(movable), movable);  // no longer a handle: the address answers
  EXPECT_EQ(GlobalSize(movable), 0u);

  // A fixed block grows in place only when allowed to move.
  EXPECT_EQ(GlobalReAlloc(fixed, 50, 0), fixed);
  EXPECT_EQ(GlobalReAlloc(fixed, 1 << 20, 0), nullptr);
  HGLOBAL moved = GlobalReAlloc(fixed, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(GlobalSize(moved), 1u << 20);
  EXPECT_EQ(GlobalFree(moved), nullptr);
  int local = 0;
  EXPECT_EQ(GlobalLock(&local), &local);  // resource data is locked this way
  EXPECT_EQ(GlobalFree(&local), &local);
}

bool AllZero(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i]) return false;
  }
  return true;
}

TEST(VirtualMemory, ReserveCommitDecommitAtRandom) {
  constexpr size_t kSize = size_t{1} << 30;
  constexpr size_t kRun = 65536;
  auto* base =
      static_cast<unsigned char*>(VirtualAlloc(nullptr, kSize, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % 65536, 0u);
  MEMORY_BASIC_INFORMATION info;
  ASSERT_EQ(VirtualQuery(base + 12345, &info, sizeof(info)), sizeof(info));
  EXPECT_EQ(info.State, MEM_RESERVE);
  EXPECT_EQ(info.AllocationBase, base);
  EXPECT_EQ(info.RegionSize, kSize - 12288);

  std::mt19937 random(3);
  std::vector<bool> committed(kSize / kRun, false);
  for (int i = 0; i < 2000; ++i) {
    const size_t run = random() % committed.size();
    unsigned char* p = base + run * kRun;
    if (!committed[run]) {
      ASSERT_EQ(VirtualAlloc(p, kRun, MEM_COMMIT, PAGE_READWRITE), p);
      ASSERT_TRUE(AllZero(p, kRun)) << run;
      std::memset(p, 0xA5, kRun);
      committed[run] = true;
    } else {
      ASSERT_TRUE(VirtualFree(p, kRun, MEM_DECOMMIT));
      committed[run] = false;
    }
    ASSERT_EQ(VirtualQuery(p + 100, &info, sizeof(info)), sizeof(info));
    EXPECT_EQ(info.State, committed[run] ? MEM_COMMIT : MEM_RESERVE);
    EXPECT_EQ(info.Protect, committed[run] ? PAGE_READWRITE : 0u);
    EXPECT_EQ(info.Type, MEM_PRIVATE);
  }
  unsigned char* p = base + 7 * kRun;
  if (!committed[7]) VirtualAlloc(p, kRun, MEM_COMMIT, PAGE_READWRITE);
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtect(p, 4096, PAGE_READONLY, &old));
  EXPECT_EQ(old, PAGE_READWRITE);
  ASSERT_EQ(VirtualQuery(p, &info, sizeof(info)), sizeof(info));
  EXPECT_EQ(info.Protect, PAGE_READONLY);
  EXPECT_EQ(info.RegionSize, 4096u);

  struct Bad {
    const char* what;
    void* address;
    SIZE_T size;
    DWORD type;
    DWORD error;
  };
  const Bad bad[] = {
      {"release with a size", base, kRun, MEM_RELEASE, ERROR_INVALID_PARAMETER},
      {"release inside", base + kRun, 0, MEM_RELEASE, ERROR_INVALID_ADDRESS},
      {"both at once", base, 0, MEM_RELEASE | MEM_DECOMMIT, ERROR_INVALID_PARAMETER},
      {"decommit outside", reinterpret_cast<void*>(0x1000), 4096, MEM_DECOMMIT,
       ERROR_INVALID_ADDRESS},
  };
  for (const Bad& b : bad) {
    SetLastError(0);
    EXPECT_FALSE(VirtualFree(b.address, b.size, b.type)) << b.what;
    EXPECT_EQ(GetLastError(), b.error) << b.what;
  }
  EXPECT_EQ(VirtualAlloc(reinterpret_cast<void*>(0x1000), 4096, MEM_COMMIT, PAGE_READWRITE),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
  EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
  ASSERT_EQ(VirtualQuery(base, &info, sizeof(info)), sizeof(info));
  EXPECT_NE(info.AllocationBase, base);
}

std::vector<std::string> MapsLines() {
  std::vector<std::string> lines;
  std::ifstream in("/proc/self/maps");
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

TEST(VirtualMemory, QueryAgreesWithTheProcessMaps) {
  void* reserved = VirtualAlloc(nullptr, 1 << 20, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(reserved, nullptr);
  // Allocators may map memory while the test runs (a sanitiser's do), so
  // only regions that read the same before and after the queries count.
  const std::vector<std::string> before = MapsLines();
  std::vector<MEMORY_BASIC_INFORMATION> infos(before.size());
  std::vector<uintptr_t> starts(before.size()), ends(before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    const std::string range = before[i].substr(0, before[i].find(' '));
    starts[i] = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
    ends[i] = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
    if (starts[i] >= 0x7FFFFFFFF000ull) continue;  // the vsyscall page
    ASSERT_EQ(VirtualQuery(reinterpret_cast<void*>(starts[i]), &infos[i], sizeof(infos[i])),
              sizeof(infos[i]))
        << before[i];
  }
  const std::vector<std::string> after = MapsLines();
  int regions = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (starts[i] >= 0x7FFFFFFFF000ull) continue;
    if (std::find(after.begin(), after.end(), before[i]) == after.end()) continue;
    const std::string& line = before[i];
    std::istringstream s(line);
    std::string range, perms, offset, device, inode, path;
    s >> range >> perms >> offset >> device >> inode >> path;
    const MEMORY_BASIC_INFORMATION& info = infos[i];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(info.BaseAddress), starts[i]) << line;
    EXPECT_LE(info.RegionSize, ends[i] - starts[i]) << line;
    EXPECT_NE(info.State, MEM_FREE) << line;
    const bool readable = perms[0] == 'r';
    if (info.State == MEM_COMMIT) {
      EXPECT_EQ(readable, info.Protect == PAGE_READONLY || info.Protect == PAGE_READWRITE ||
                              info.Protect == PAGE_EXECUTE_READ ||
                              info.Protect == PAGE_EXECUTE_READWRITE)
          << line;
    }
    if (path.find(".so") != std::string::npos && inode != "0") {
      EXPECT_EQ(info.Type, MEM_IMAGE) << line;
    }
    ++regions;
  }
  EXPECT_GT(regions, 10);
  // The gap below the first mapping is free.
  MEMORY_BASIC_INFORMATION low;
  ASSERT_EQ(VirtualQuery(reinterpret_cast<void*>(0x10000), &low, sizeof(low)), sizeof(low));
  EXPECT_EQ(low.State, MEM_FREE);
  EXPECT_EQ(VirtualQuery(reinterpret_cast<void*>(0x10000), &low, 4), 0u);
  VirtualFree(reserved, 0, MEM_RELEASE);
}

}  // namespace
