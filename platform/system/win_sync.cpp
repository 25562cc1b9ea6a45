// Events, mutexes, semaphores, the Win32 waits and Sleep, critical sections
// and thread-local slots.
#include <time.h>

#include <map>
#include <string>

#include "base/kl_memory.h"
#include "platform/system/clock.h"
#include "platform/system/internal/named_objects.h"
#include "platform/system/internal/sync_objects.h"

namespace plat {
namespace thread_detail {

bool MutexObject::Acquire(DWORD tid) {
  if (owner == tid) {
    ++recursion;
    return false;
  }
  owner = tid;
  recursion = 1;
  CurrentThreadState().owned_mutexes.push_back(weak_from_this());
  const bool was_abandoned = abandoned;
  abandoned = false;
  return was_abandoned;
}

bool MutexObject::Release(DWORD tid) {
  if (owner != tid || recursion == 0) return false;
  if (--recursion == 0) owner = 0;
  return true;
}

void MutexObject::Abandon(DWORD tid) {
  if (owner != tid) return;
  owner = 0;
  recursion = 0;
  abandoned = true;
}

}  // namespace thread_detail

namespace sync_detail {

using namespace thread_detail;

// Objects named within this process, by kind and name.
struct NameTable {
  std::mutex mutex;
  std::map<std::u16string, std::pair<HandleKind, std::weak_ptr<Waitable>>> objects;
};

NameTable& Names() {
  static NameTable* table = new NameTable();
  return *table;
}

// Creates or opens a named object of a kind. *existed tells whether it was
// there; a name held by another kind fails with ERROR_INVALID_HANDLE.
template <typename T, typename Make>
std::shared_ptr<T> CreateNamed(const char16_t* name, HandleKind kind, Make make, bool* existed) {
  NameTable& names = Names();
  std::lock_guard<std::mutex> lock(names.mutex);
  auto it = names.objects.find(name);
  if (it != names.objects.end()) {
    if (auto object = it->second.second.lock()) {
      if (it->second.first != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      *existed = true;
      return std::static_pointer_cast<T>(object);
    }
  }
  std::shared_ptr<T> object = make();
  if (!object) return nullptr;
  names.objects[name] = {kind, object};
  *existed = false;
  return object;
}

// The waitable of a handle, for the wait calls.
std::shared_ptr<Waitable> WaitableOf(HANDLE handle) {
  const auto value = reinterpret_cast<intptr_t>(handle);
  if (value == -2) {
    if (auto self = CurrentThreadState().self) return self;
  }
  HandleKind kind;
  std::shared_ptr<HandleObject> object = LookupAnyHandle(HandleValue(handle), &kind);
  if (!object) return nullptr;
  switch (kind) {
    case HandleKind::kEvent:
    case HandleKind::kMutex:
    case HandleKind::kSemaphore:
    case HandleKind::kThread:
    case HandleKind::kProcess:
      return std::static_pointer_cast<Waitable>(object);
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
  }
}

DWORD SleepFor(DWORD ms) {
  // Drawing done so far is shown before the thread sleeps.
  RunBeforeBlockHook();
  Clock& clock = CurrentClock();
  if (auto* virtual_clock = dynamic_cast<VirtualClock*>(&clock)) {
    if (GetCurrentThreadId() == ClockOwnerThread()) {
      // The owner's sleep is the clock's movement.
      if (ms != INFINITE) virtual_clock->Advance(ms);
      return 0;
    }
    WaitForWaitables({}, false, ms);
    return 0;
  }
  if (ms == 0) {
    sched_yield();
    return 0;
  }
  WaitForWaitables({}, false, ms);
  return 0;
}

// Thread-local slots.
constexpr DWORD kTlsSlots = 1088;
struct TlsTable {
  std::mutex mutex;
  bool used[kTlsSlots] = {};
};
TlsTable& Tls() {
  static TlsTable* table = new TlsTable();
  return *table;
}

}  // namespace sync_detail
}  // namespace plat

using namespace plat::thread_detail;
using namespace plat::sync_detail;

extern "C" {

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCWSTR name) {
  auto make = [&] { return std::make_shared<EventObject>(manual_reset, initial_state); };
  if (!name || !*name) return EnterHandle(plat::HandleKind::kEvent, make(), false);
  return plat::CreateSharedEvent(manual_reset, initial_state, name);
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return plat::OpenSharedObject(plat::HandleKind::kEvent, name);
}

BOOL SetEvent(HANDLE handle) {
  auto event =
      plat::LookupHandleAs<EventObject>(plat::HandleValue(handle), plat::HandleKind::kEvent);
  if (!event) return FALSE;
  bool ok = false;
  plat::ChangeWaitState([&] { ok = event->Set(true); });
  return ok ? TRUE : FALSE;
}

BOOL ResetEvent(HANDLE handle) {
  auto event =
      plat::LookupHandleAs<EventObject>(plat::HandleValue(handle), plat::HandleKind::kEvent);
  if (!event) return FALSE;
  bool ok = false;
  plat::ChangeWaitState([&] { ok = event->Set(false); });
  return ok ? TRUE : FALSE;
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initial_owner, LPCWSTR name) {
  if (name && *name) return plat::CreateSharedMutex(initial_owner, name);
  auto mutex = std::make_shared<MutexObject>();
  if (initial_owner) {
    const DWORD tid = GetCurrentThreadId();
    plat::ChangeWaitState([&] { mutex->Acquire(tid); });
  }
  return EnterHandle(plat::HandleKind::kMutex, mutex, false);
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return plat::OpenSharedObject(plat::HandleKind::kMutex, name);
}

BOOL ReleaseMutex(HANDLE handle) {
  auto mutex =
      plat::LookupHandleAs<MutexObject>(plat::HandleValue(handle), plat::HandleKind::kMutex);
  if (!mutex) return FALSE;
  const DWORD tid = GetCurrentThreadId();
  bool ok = false;
  plat::ChangeWaitState([&] { ok = mutex->Release(tid); });
  if (!ok) SetLastError(ERROR_NOT_OWNER);
  return ok ? TRUE : FALSE;
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initial_count, LONG maximum_count,
                        LPCWSTR name) {
  if (maximum_count <= 0 || initial_count < 0 || initial_count > maximum_count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto make = [&] { return std::make_shared<SemaphoreObject>(initial_count, maximum_count); };
  if (!name || !*name) return EnterHandle(plat::HandleKind::kSemaphore, make(), false);
  bool existed = false;
  auto semaphore = CreateNamed<SemaphoreObject>(name, plat::HandleKind::kSemaphore, make, &existed);
  return semaphore ? EnterHandle(plat::HandleKind::kSemaphore, semaphore, existed) : nullptr;
}

BOOL ReleaseSemaphore(HANDLE handle, LONG release_count, LPLONG previous_count) {
  auto semaphore = plat::LookupHandleAs<SemaphoreObject>(plat::HandleValue(handle),
                                                         plat::HandleKind::kSemaphore);
  if (!semaphore) return FALSE;
  if (release_count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool ok = false;
  LONG previous = 0;
  plat::ChangeWaitState([&] {
    previous = semaphore->count;
    if (release_count <= semaphore->maximum - semaphore->count) {
      semaphore->count += release_count;
      ok = true;
    }
  });
  if (!ok) {
    SetLastError(ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  if (previous_count) *previous_count = previous;
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeout_ms) {
  return WaitForMultipleObjects(1, &handle, FALSE, timeout_ms);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::shared_ptr<plat::Waitable> held[MAXIMUM_WAIT_OBJECTS];
  plat::Waitable* objects[MAXIMUM_WAIT_OBJECTS];
  for (DWORD i = 0; i < count; ++i) {
    held[i] = WaitableOf(handles[i]);
    if (!held[i]) return WAIT_FAILED;
    objects[i] = held[i].get();
    if (wait_all) {
      for (DWORD k = 0; k < i; ++k) {
        if (objects[k] == objects[i]) {  // one object twice in a wait-all
          SetLastError(ERROR_INVALID_PARAMETER);
          return WAIT_FAILED;
        }
      }
    }
  }
  return plat::WaitForWaitables(std::span<plat::Waitable* const>(objects, count), wait_all,
                                timeout_ms);
}

void Sleep(DWORD ms) { SleepFor(ms); }

DWORD SleepEx(DWORD ms, BOOL) { return SleepFor(ms); }

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  section->impl = new CKL_CriticalSection();
  section->RecursionCount = 0;
  section->OwningThread = 0;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  InitializeCriticalSection(section);
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  section->impl->Enter();
  section->OwningThread = GetCurrentThreadId();
  ++section->RecursionCount;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  if (!section->impl->TryEnter()) return FALSE;
  section->OwningThread = GetCurrentThreadId();
  ++section->RecursionCount;
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  if (--section->RecursionCount == 0) section->OwningThread = 0;
  section->impl->Leave();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  KL_DeleteCriticalSection(section->impl);
  delete section->impl;
  section->impl = nullptr;
}

DWORD TlsAlloc() {
  TlsTable& table = Tls();
  std::lock_guard<std::mutex> lock(table.mutex);
  for (DWORD i = 0; i < kTlsSlots; ++i) {
    if (!table.used[i]) {
      table.used[i] = true;
      return i;
    }
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

BOOL TlsFree(DWORD index) {
  TlsTable& table = Tls();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (index >= kTlsSlots || !table.used[index]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  table.used[index] = false;
  return TRUE;
}

LPVOID TlsGetValue(DWORD index) {
  if (index >= kTlsSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  const auto& values = CurrentThreadState().tls_values;
  return index < values.size() ? values[index] : nullptr;
}

BOOL TlsSetValue(DWORD index, LPVOID value) {
  if (index >= kTlsSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& values = CurrentThreadState().tls_values;
  if (index >= values.size()) values.resize(index + 1, nullptr);
  values[index] = value;
  return TRUE;
}

}  // extern "C"
