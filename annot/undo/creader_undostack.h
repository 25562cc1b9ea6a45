// One history of undo items: items below the position are done and can be
// undone, items from the position up were undone and can be redone.
#ifndef ANNOT_UNDO_CREADER_UNDOSTACK_H_
#define ANNOT_UNDO_CREADER_UNDOSTACK_H_

#include <cstdint>
#include <vector>

class CReader_UndoItem;

class CReader_UndoStack {
 public:
  static constexpr int32_t kDefaultCapacity = 10000;

  explicit CReader_UndoStack(int32_t capacity = kDefaultCapacity) : capacity_(capacity) {}
  // Releases every item.
  virtual ~CReader_UndoStack();
  CReader_UndoStack(const CReader_UndoStack&) = delete;
  CReader_UndoStack& operator=(const CReader_UndoStack&) = delete;

  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < GetCount(); }
  // Takes the item: drops the undone items, then the oldest one when the
  // stack is full, and appends it as done.
  void Push(CReader_UndoItem* item);
  void Undo();
  void Redo();
  // Releases every item, first to last.
  void Clear();

  int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
  int32_t GetPosition() const { return position_; }
  int32_t GetCapacity() const { return capacity_; }
  bool IsReplaying() const { return replaying_; }
  // Borrowed; null outside 0 .. count - 1.
  CReader_UndoItem* GetItem(int32_t index) const;

 private:
  void DropAbove();
  void DropOldest();

  std::vector<CReader_UndoItem*> items_;
  int32_t position_ = 0;
  int32_t capacity_;
  bool replaying_ = false;
};

#endif  // ANNOT_UNDO_CREADER_UNDOSTACK_H_
