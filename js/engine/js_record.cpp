#include "js/engine/js_record.h"

#include "js/engine/js_alloc.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_string.h"
#include "js/engine/js_trace.h"

void* JSRecord::operator new(size_t size, JSAllocContext* context) noexcept {
  return JSEngine_Allocate(context, size);
}

void JSRecord::Destroy(bool free_record) {
  this->~JSRecord();
  if (free_record) JSEngine_Free(this);
}

intptr_t JSRecord::Compare(const JSRecord* other) const {
  return (reinterpret_cast<intptr_t>(this) - reinterpret_cast<intptr_t>(other)) / 4;
}

void JSRecord::Print() const {
  EngineTrace("%s %p\n", ClassName(), static_cast<const void*>(this));
}

const char16_t* JSRecord::ClassNameWide() const {
  JSString* text = JSString::Widen(ClassName());
  return text ? text->Data() : nullptr;
}

void JSRecord::AppendClassName(JSOutBuffer* buffer) const { buffer->AppendText(ClassName()); }
