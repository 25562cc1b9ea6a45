// The base of the engine's internal records (arrays, lists, maps, buffers,
// class and runtime records, member entries). Records live on the collected
// heap: they are made with `new (context) T(...)`, which answers null when
// the heap is exhausted, and are never deleted; Destroy runs the record's
// clean-up and may return its memory early. The collector never runs C++
// destructors, so a record may own collected memory only.
#ifndef JS_ENGINE_JS_RECORD_H_
#define JS_ENGINE_JS_RECORD_H_

#include <cstddef>
#include <cstdint>

struct JSAllocContext;
class JSOutBuffer;

class JSRecord {
 public:
  // Collected-heap allocation; a null context is the calling thread's
  // collector. Null when the heap is exhausted (the constructor then does
  // not run).
  static void* operator new(size_t size, JSAllocContext* context) noexcept;
  static void operator delete(void*, JSAllocContext*) noexcept {}
  // Records are never deleted; Destroy is the way out.
  static void operator delete(void*) noexcept {}

  JSRecord() = default;
  JSRecord(const JSRecord&) = delete;
  JSRecord& operator=(const JSRecord&) = delete;
  virtual ~JSRecord() = default;

  // Runs the record's clean-up and, when free_record is set, returns its
  // memory at once.
  virtual void Destroy(bool free_record);
  // Identity.
  virtual bool Equals(const JSRecord* other) const { return this == other; }
  // The record's address.
  virtual uintptr_t Hash() const { return reinterpret_cast<uintptr_t>(this); }
  // (this - other) / 4.
  virtual intptr_t Compare(const JSRecord* other) const;
  // "<class name> <address>\n" to the diagnostic output.
  virtual void Print() const;
  virtual const char* ClassName() const { return "Object"; }
  // The class name as a zero-terminated wide text on the collected heap, or
  // null when the heap is exhausted.
  virtual const char16_t* ClassNameWide() const;
  virtual void AppendClassName(JSOutBuffer* buffer) const;
  virtual void Mark() {}
  virtual void Invariant() const {}
};

#endif  // JS_ENGINE_JS_RECORD_H_
