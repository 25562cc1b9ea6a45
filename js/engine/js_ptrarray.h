// A growable array of pointers whose element block is on the collected heap.
#ifndef JS_ENGINE_JS_PTRARRAY_H_
#define JS_ENGINE_JS_PTRARRAY_H_

#include <cstddef>

#include "js/engine/js_record.h"

class JSPtrArray : public JSRecord {
 public:
  JSPtrArray() = default;
  // Returns the element block to the collected heap at once.
  ~JSPtrArray() override;

  const char* ClassName() const override { return "JSPtrArray"; }

  // Grows the capacity to exactly count + n when it is smaller. False when
  // the heap is exhausted (the array is unchanged).
  [[nodiscard]] bool Reserve(size_t n);
  // Reserves as needed and sets the count; new elements are not cleared.
  [[nodiscard]] bool SetSize(size_t n);
  [[nodiscard]] bool Append(void* item);
  [[nodiscard]] bool AppendAll(const JSPtrArray& other);
  // Returns the element block; count and capacity become 0.
  void Empty();
  // Exchanges the contents of the two arrays (no allocation).
  void Swap(JSPtrArray& other);

  size_t Count() const { return count_; }
  size_t Capacity() const { return capacity_; }
  void** Items() const { return items_; }
  void*& operator[](size_t index) { return items_[index]; }
  void* operator[](size_t index) const { return items_[index]; }

 private:
  size_t count_ = 0;
  size_t capacity_ = 0;
  void** items_ = nullptr;
};

#endif  // JS_ENGINE_JS_PTRARRAY_H_
