#include "platform/system/handle_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/system/win_kernel.h"

namespace {

class Probe : public plat::HandleObject {
 public:
  explicit Probe(std::atomic<int>* alive) : alive_(alive) { ++*alive_; }
  ~Probe() override { --*alive_; }

 private:
  std::atomic<int>* alive_;
};

TEST(HandleTable, ValuesAreTaggedAndClearOfWin32FixedValues) {
  std::atomic<int> alive{0};
  const uintptr_t h =
      plat::AllocateHandle(plat::HandleKind::kEvent, std::make_shared<Probe>(&alive));
  ASSERT_NE(h, 0u);
  EXPECT_GT(h, 0xFFFFu);
  EXPECT_LE(h, 0x7FFFFFFFu);
  // Survives a 32-bit field and sign extension.
  const auto narrowed = static_cast<uintptr_t>(static_cast<intptr_t>(static_cast<int32_t>(h)));
  EXPECT_EQ(narrowed, h);
  EXPECT_EQ(plat::KindOfHandleValue(h), plat::HandleKind::kEvent);
  EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(h)));
  EXPECT_EQ(alive.load(), 0);
}

TEST(HandleTable, RefusesStaleWrongKindNullPseudoAndRootValues) {
  std::atomic<int> alive{0};
  const uintptr_t event =
      plat::AllocateHandle(plat::HandleKind::kEvent, std::make_shared<Probe>(&alive));
  const uintptr_t module =
      plat::AllocateHandle(plat::HandleKind::kModule, std::make_shared<Probe>(&alive));
  const uintptr_t closed =
      plat::AllocateHandle(plat::HandleKind::kMutex, std::make_shared<Probe>(&alive));
  ASSERT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(closed)));

  struct Case {
    const char* what;
    uintptr_t value;
    plat::HandleKind kind;
    bool found;
  };
  const Case cases[] = {
      {"live, right kind", event, plat::HandleKind::kEvent, true},
      {"live, wrong kind", event, plat::HandleKind::kMutex, false},
      {"closed", closed, plat::HandleKind::kMutex, false},
      {"null", 0, plat::HandleKind::kEvent, false},
      {"INVALID_HANDLE_VALUE", static_cast<uintptr_t>(-1), plat::HandleKind::kEvent, false},
      {"current thread", static_cast<uintptr_t>(-2), plat::HandleKind::kThread, false},
      {"HKEY_CURRENT_USER", reinterpret_cast<uintptr_t>(HKEY_CURRENT_USER), plat::HandleKind::kKey,
       false},
      {"HKEY_CLASSES_ROOT", reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT), plat::HandleKind::kKey,
       false},
      {"small integer", 0x1234, plat::HandleKind::kEvent, false},
      {"other generation", event ^ (1u << 16), plat::HandleKind::kEvent, false},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    const bool found = plat::LookupHandle(c.value, c.kind) != nullptr;
    EXPECT_EQ(found, c.found) << c.what;
    if (!c.found) {
      EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << c.what;
    }
  }
  // All of them at once answer each as alone, and set no error.
  std::vector<uintptr_t> values;
  std::vector<plat::HandleKind> kinds;
  for (const Case& c : cases) {
    values.push_back(c.value);
    kinds.push_back(c.kind);
  }
  std::vector<std::shared_ptr<plat::HandleObject>> objects(values.size());
  SetLastError(0);
  plat::LookupHandles(values, kinds, objects);
  EXPECT_EQ(GetLastError(), 0u);
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(objects[i], plat::LookupHandle(values[i], kinds[i])) << cases[i].what;
  }
  objects.clear();

  struct CloseCase {
    const char* what;
    uintptr_t value;
    BOOL result;
  };
  const CloseCase closes[] = {
      {"null", 0, FALSE},
      {"closed", closed, FALSE},
      {"module (closed by FreeLibrary)", module, FALSE},
      {"HKEY_LOCAL_MACHINE", reinterpret_cast<uintptr_t>(HKEY_LOCAL_MACHINE), FALSE},
      {"current process", static_cast<uintptr_t>(-1), TRUE},
      {"current thread", static_cast<uintptr_t>(-2), TRUE},
      {"event", event, TRUE},
      {"event again", event, FALSE},
  };
  for (const CloseCase& c : closes) {
    SetLastError(0);
    EXPECT_EQ(CloseHandle(reinterpret_cast<HANDLE>(c.value)), c.result) << c.what;
    if (!c.result) {
      EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << c.what;
    }
  }
  EXPECT_TRUE(plat::ReleaseHandle(module, plat::HandleKind::kModule));
  EXPECT_EQ(alive.load(), 0);
}

TEST(HandleTable, ReusedSlotRefusesTheOldValue) {
  std::atomic<int> alive{0};
  const uintptr_t first =
      plat::AllocateHandle(plat::HandleKind::kEvent, std::make_shared<Probe>(&alive));
  ASSERT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(first)));
  // Cycle until the slot comes back with a newer generation.
  uintptr_t again = 0;
  for (size_t i = 0; i < plat::HandleTableCapacity() + 1 && !again; ++i) {
    const uintptr_t h =
        plat::AllocateHandle(plat::HandleKind::kEvent, std::make_shared<Probe>(&alive));
    if ((h & 0xFFFF) == (first & 0xFFFF)) {
      again = h;
    } else {
      CloseHandle(reinterpret_cast<HANDLE>(h));
    }
  }
  ASSERT_NE(again, 0u);
  EXPECT_NE(again, first);
  EXPECT_EQ(plat::LookupHandle(first, plat::HandleKind::kEvent), nullptr);
  EXPECT_NE(plat::LookupHandle(again, plat::HandleKind::kEvent), nullptr);
  CloseHandle(reinterpret_cast<HANDLE>(again));
  EXPECT_EQ(alive.load(), 0);
}

TEST(HandleTable, MillionCyclesOnEightThreadsKeepTheTableSize) {
  std::atomic<int> alive{0};
  const size_t live_before = plat::LiveHandleCount();
  // Warm up so the table has the slots eight threads need at once.
  std::vector<uintptr_t> warm;
  for (int i = 0; i < 64; ++i) {
    warm.push_back(
        plat::AllocateHandle(plat::HandleKind::kSemaphore, std::make_shared<Probe>(&alive)));
  }
  for (uintptr_t h : warm) CloseHandle(reinterpret_cast<HANDLE>(h));
  const size_t capacity = plat::HandleTableCapacity();
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 125'000; ++i) {
        const uintptr_t h =
            plat::AllocateHandle(plat::HandleKind::kEvent, std::make_shared<Probe>(&alive));
        if (!h || !plat::LookupHandle(h, plat::HandleKind::kEvent) ||
            !CloseHandle(reinterpret_cast<HANDLE>(h)) ||
            plat::LookupHandle(h, plat::HandleKind::kEvent)) {
          ++failures;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(plat::HandleTableCapacity(), capacity);
  EXPECT_EQ(plat::LiveHandleCount(), live_before);
  EXPECT_EQ(alive.load(), 0);
}

}  // namespace
