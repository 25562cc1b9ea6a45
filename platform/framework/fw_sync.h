// Synchronisation wrappers over the system services' objects and waits
// (which run on the session's virtual clock). Named mutexes and events are
// shared between processes; a named semaphore within the process only.
#ifndef PLATFORM_FRAMEWORK_FW_SYNC_H_
#define PLATFORM_FRAMEWORK_FW_SYNC_H_

#include "platform/framework/fw_object.h"
#include "platform/system/win_kernel.h"

class FwSyncObject : public FwObject {
 public:
  explicit FwSyncObject(LPCWSTR name) { (void)name; }
  ~FwSyncObject() override;
  FwSyncObject(const FwSyncObject&) = delete;
  FwSyncObject& operator=(const FwSyncObject&) = delete;

  // TRUE when the object was acquired within timeout_ms.
  virtual BOOL Lock(DWORD timeout_ms = INFINITE);
  virtual BOOL Unlock() = 0;
  virtual BOOL Unlock(LONG count, LONG* previous_count = nullptr) {
    (void)count;
    (void)previous_count;
    return Unlock();
  }
  HANDLE m_hObject = nullptr;                    // owned; null for a critical section
  operator HANDLE() const { return m_hObject; }  // NOLINT: handle conversion by design
};

class FwCriticalSection : public FwSyncObject {
 public:
  FwCriticalSection();
  ~FwCriticalSection() override;
  // A critical section has no time-out: it waits until entered.
  BOOL Lock(DWORD timeout_ms = INFINITE) override;
  BOOL Unlock() override;
  CRITICAL_SECTION m_sect{};
};

class FwMutex : public FwSyncObject {
 public:
  explicit FwMutex(BOOL initially_owned = FALSE, LPCWSTR name = nullptr);
  BOOL Unlock() override;
};

class FwEvent : public FwSyncObject {
 public:
  explicit FwEvent(BOOL initially_set = FALSE, BOOL manual_reset = FALSE, LPCWSTR name = nullptr);
  BOOL SetEvent();
  BOOL ResetEvent();
  // Sets and resets at once: only waiters already waiting may wake.
  BOOL PulseEvent();
  BOOL Unlock() override { return TRUE; }
};

class FwSemaphore : public FwSyncObject {
 public:
  explicit FwSemaphore(LONG initial = 1, LONG maximum = 1, LPCWSTR name = nullptr);
  BOOL Unlock() override { return Unlock(1, nullptr); }
  BOOL Unlock(LONG count, LONG* previous_count = nullptr) override;
};

// Locks one object for a scope.
class FwSingleLock {
 public:
  explicit FwSingleLock(FwSyncObject* object, BOOL lock_now = FALSE);
  ~FwSingleLock() { Unlock(); }
  FwSingleLock(const FwSingleLock&) = delete;
  FwSingleLock& operator=(const FwSingleLock&) = delete;
  BOOL Lock(DWORD timeout_ms = INFINITE);
  BOOL Unlock();
  BOOL IsLocked() const { return locked_; }

 private:
  FwSyncObject* object_;
  BOOL locked_ = FALSE;
};

// Waits for any or all of up to 64 objects (critical sections excluded).
class FwMultiLock {
 public:
  FwMultiLock(FwSyncObject* const* objects, DWORD count, BOOL lock_now = FALSE);
  ~FwMultiLock() { Unlock(); }
  FwMultiLock(const FwMultiLock&) = delete;
  FwMultiLock& operator=(const FwMultiLock&) = delete;
  // The wait's answer (WAIT_OBJECT_0 + index, WAIT_OBJECT_0 + count for a
  // message with a wake mask, WAIT_TIMEOUT, WAIT_FAILED). With a wake mask
  // the thread keeps receiving sent messages while it waits.
  DWORD Lock(DWORD timeout_ms = INFINITE, BOOL wait_for_all = TRUE, DWORD wake_mask = 0);
  BOOL Unlock();
  BOOL IsLocked(DWORD index) const;

 private:
  static constexpr DWORD kMax = 64;
  FwSyncObject* objects_[kMax] = {};
  HANDLE handles_[kMax] = {};
  BOOL locked_[kMax] = {};
  DWORD count_ = 0;
};

#endif  // PLATFORM_FRAMEWORK_FW_SYNC_H_
