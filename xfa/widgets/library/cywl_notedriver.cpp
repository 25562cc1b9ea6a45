#include "xfa/widgets/library/cywl_notedriver.h"

#include <algorithm>

CYWL_NoteDriver::~CYWL_NoteDriver() {
  for (CYWL_Note* note : queue_) note->Release();
}

KL_INT32 CYWL_NoteDriver::SendNote(CYWL_Note* note) {
  if (!note) return 0;
  // A target may unregister while it handles the note.
  std::vector<CYWL_Target*> targets = targets_;
  for (CYWL_Target* target : targets) {
    if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) continue;
    if (note->IsEvent())
      target->ProcessEvent(note);
    else
      target->ProcessMessage(note);
  }
  return 1;
}

KL_INT32 CYWL_NoteDriver::PostNote(CYWL_Note* note) {
  if (!note) return 0;
  if (note->IsEvent()) return SendNote(note);
  if (static_cast<KL_INT32>(queue_.size()) >= limit_) return 1;
  // Messages are usually built on the sender's stack, so the queue keeps a
  // copy; a note that cannot be copied must live on the heap.
  CYWL_Note* copy = note->Clone();
  if (!copy) {
    note->AddRef();
    copy = note;
  }
  queue_.push_back(copy);
  return 1;
}

KL_INT32 CYWL_NoteDriver::RegisterTarget(CYWL_Target* target) {
  if (!target) return -1;
  if (std::find(targets_.begin(), targets_.end(), target) == targets_.end())
    targets_.push_back(target);
  return 0;
}

KL_INT32 CYWL_NoteDriver::UnregisterTarget(CYWL_Target* target) {
  auto it = std::find(targets_.begin(), targets_.end(), target);
  if (it == targets_.end()) return -1;
  targets_.erase(it);
  return 0;
}

KL_INT32 CYWL_NoteDriver::SetQueueLimit(KL_INT32 limit) {
  limit_ = limit;
  return 0;
}

KL_INT32 CYWL_NoteDriver::PushNoteLoop(void* loop) {
  loops_.push_back(loop);
  return 0;
}

void* CYWL_NoteDriver::PopNoteLoop() {
  if (loops_.empty()) return nullptr;
  void* loop = loops_.back();
  loops_.pop_back();
  return loop;
}
