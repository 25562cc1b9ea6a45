#include "js/engine/js_propertyiterator.h"

#include "js/engine/js_object.h"
#include "js/engine/js_proptable.h"

void JSForIn_Start(PropertyIterator* iterator, Dobject* object) { iterator->Start(object); }

void PropertyIterator::Start(Dobject* object) {
  start_ = current_ = object;
  pending_ = object ? object->Properties().First() : nullptr;
  held_ = pending_ != nullptr;
  JSPropTable::Hold(pending_);
}

void PropertyIterator::Stop() {
  if (pending_ && held_) JSPropTable::ReleaseHold(&current_->Properties(), pending_);
  held_ = false;
  pending_ = nullptr;
  current_ = nullptr;
}

bool PropertyIterator::Shadowed(const JSProperty* entry) const {
  for (Dobject* object = start_; object && object != current_; object = object->GetPrototype()) {
    if (object->Properties().FindOwn(entry->key, entry->hash)) return true;
  }
  return false;
}

bool PropertyIterator::Done() {
  if (!current_) return true;
  if (pending_ && held_) {
    bool deleted = (pending_->attributes & kJSDeleted) != 0;
    JSProperty* next = JSPropTable::ReleaseHold(&current_->Properties(), pending_);
    if (deleted) pending_ = next;
  }
  held_ = false;
  for (;;) {
    while (!pending_) {
      current_ = current_->GetPrototype();
      if (!current_) return true;
      pending_ = current_->Properties().First();
    }
    // Entries cleared by ClearProperties have no key kind: the table ended.
    if (!pending_->key.kind) {
      pending_ = nullptr;
      continue;
    }
    if ((pending_->attributes & (kJSDontEnum | kJSDeleted)) ||
        (current_ != start_ && Shadowed(pending_))) {
      pending_ = pending_->next;
      continue;
    }
    return false;
  }
}

JSValue PropertyIterator::Next() {
  JSValue key = pending_->key;
  pending_ = pending_->next;
  held_ = pending_ != nullptr;
  JSPropTable::Hold(pending_);
  return key;
}
