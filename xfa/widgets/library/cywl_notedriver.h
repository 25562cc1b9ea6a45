// CYWL_NoteDriver: broadcasts notes to the registered targets and keeps a
// bounded queue of posted messages.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_NOTEDRIVER_H_
#define XFA_WIDGETS_LIBRARY_CYWL_NOTEDRIVER_H_

#include <vector>

#include "xfa/widgets/library/cywl_note.h"

class CYWL_App;

class CYWL_NoteDriver : public CYWL_Object {
 public:
  explicit CYWL_NoteDriver(CYWL_App* app) : app_(app) {}
  ~CYWL_NoteDriver() override;

  // Every target gets the note: ProcessEvent for events, ProcessMessage
  // otherwise. 1.
  virtual KL_INT32 SendNote(CYWL_Note* note);
  // Events go out at once; messages are queued (a copy) unless the queue is
  // full, when they are dropped. 1.
  virtual KL_INT32 PostNote(CYWL_Note* note);
  virtual KL_INT32 RegisterTarget(CYWL_Target* target);
  virtual KL_INT32 UnregisterTarget(CYWL_Target* target);
  virtual KL_INT32 GetQueueLimit() const { return limit_; }
  virtual KL_INT32 SetQueueLimit(KL_INT32 limit);
  virtual CYWL_App* GetOwnerApp() const { return app_; }
  virtual KL_INT32 Reserved() { return 0; }
  virtual KL_INT32 PushNoteLoop(void* loop);
  // The last pushed loop, or null.
  virtual void* PopNoteLoop();

  KL_INT32 GetQueueSize() const { return static_cast<KL_INT32>(queue_.size()); }
  const std::vector<CYWL_Target*>& GetTargets() const { return targets_; }

 private:
  std::vector<CYWL_Target*> targets_;  // borrowed
  std::vector<CYWL_Note*> queue_;      // one reference each
  std::vector<void*> loops_;
  KL_INT32 limit_ = 500;
  CYWL_App* app_;
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_NOTEDRIVER_H_
