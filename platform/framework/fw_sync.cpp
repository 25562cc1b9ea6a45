#include "platform/framework/fw_sync.h"

#include <algorithm>

#include "platform/win/win_message.h"

FwSyncObject::~FwSyncObject() {
  if (m_hObject) CloseHandle(m_hObject);
}

BOOL FwSyncObject::Lock(DWORD timeout_ms) {
  return m_hObject && WaitForSingleObject(m_hObject, timeout_ms) == WAIT_OBJECT_0;
}

FwCriticalSection::FwCriticalSection() : FwSyncObject(nullptr) {
  InitializeCriticalSection(&m_sect);
}
FwCriticalSection::~FwCriticalSection() { DeleteCriticalSection(&m_sect); }
BOOL FwCriticalSection::Lock(DWORD) {
  EnterCriticalSection(&m_sect);
  return TRUE;
}
BOOL FwCriticalSection::Unlock() {
  LeaveCriticalSection(&m_sect);
  return TRUE;
}

FwMutex::FwMutex(BOOL initially_owned, LPCWSTR name) : FwSyncObject(name) {
  m_hObject = CreateMutexW(nullptr, initially_owned, name);
}
BOOL FwMutex::Unlock() { return m_hObject && ReleaseMutex(m_hObject); }

FwEvent::FwEvent(BOOL initially_set, BOOL manual_reset, LPCWSTR name) : FwSyncObject(name) {
  m_hObject = CreateEventW(nullptr, manual_reset, initially_set, name);
}
BOOL FwEvent::SetEvent() { return m_hObject && ::SetEvent(m_hObject); }
BOOL FwEvent::ResetEvent() { return m_hObject && ::ResetEvent(m_hObject); }
BOOL FwEvent::PulseEvent() { return SetEvent() && ResetEvent(); }

FwSemaphore::FwSemaphore(LONG initial, LONG maximum, LPCWSTR name) : FwSyncObject(name) {
  m_hObject = CreateSemaphoreW(nullptr, initial, maximum, name);
}
BOOL FwSemaphore::Unlock(LONG count, LONG* previous_count) {
  return m_hObject && ReleaseSemaphore(m_hObject, count, previous_count);
}

FwSingleLock::FwSingleLock(FwSyncObject* object, BOOL lock_now) : object_(object) {
  if (lock_now) Lock();
}

BOOL FwSingleLock::Lock(DWORD timeout_ms) {
  if (!object_ || locked_) return locked_;
  locked_ = object_->Lock(timeout_ms);
  return locked_;
}

BOOL FwSingleLock::Unlock() {
  if (!object_ || !locked_) return TRUE;
  locked_ = !object_->Unlock();
  return !locked_;
}

FwMultiLock::FwMultiLock(FwSyncObject* const* objects, DWORD count, BOOL lock_now)
    : count_(std::min(count, kMax)) {
  for (DWORD i = 0; i < count_; ++i) {
    objects_[i] = objects ? objects[i] : nullptr;
    handles_[i] = objects_[i] ? objects_[i]->m_hObject : nullptr;
  }
  if (lock_now) Lock();
}

DWORD FwMultiLock::Lock(DWORD timeout_ms, BOOL wait_for_all, DWORD wake_mask) {
  if (count_ == 0) return WAIT_FAILED;
  for (DWORD i = 0; i < count_; ++i)
    if (!handles_[i]) return WAIT_FAILED;
  const DWORD result =
      wake_mask ? MsgWaitForMultipleObjects(count_, handles_, wait_for_all, timeout_ms, wake_mask)
                : WaitForMultipleObjects(count_, handles_, wait_for_all, timeout_ms);
  if (result < WAIT_OBJECT_0 + count_) {
    if (wait_for_all)
      std::fill(locked_, locked_ + count_, TRUE);
    else
      locked_[result - WAIT_OBJECT_0] = TRUE;
  }
  return result;
}

BOOL FwMultiLock::Unlock() {
  for (DWORD i = 0; i < count_; ++i) {
    if (locked_[i] && objects_[i] && objects_[i]->Unlock()) locked_[i] = FALSE;
  }
  return TRUE;
}

BOOL FwMultiLock::IsLocked(DWORD index) const { return index < count_ && locked_[index]; }
