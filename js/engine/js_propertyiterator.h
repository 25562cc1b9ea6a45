// The iterator behind `for (key in object)`: the enumerable property names of
// an object and then of each prototype, in insertion order, skipping names
// an object nearer the start already has. It stays valid while the loop body
// adds or deletes properties: the entry the next pass will consider is held,
// so a delete only marks it, and the iterator releases it when it moves on.
#ifndef JS_ENGINE_JS_PROPERTYITERATOR_H_
#define JS_ENGINE_JS_PROPERTYITERATOR_H_

#include "js/engine/js_value.h"

class Dobject;
struct JSProperty;

class PropertyIterator {
 public:
  PropertyIterator() = default;

  // Stands on the object's first entry and holds it.
  void Start(Dobject* object);
  // True when no key is left; otherwise the pending entry is the next key.
  bool Done();
  // The pending entry's key; the iterator moves to its successor and holds
  // it. Call only after Done answered false.
  JSValue Next();
  // Drops the hold on the pending entry, for a loop left early. Safe to call
  // when done.
  void Stop();

 private:
  bool Shadowed(const JSProperty* entry) const;

  JSProperty* pending_ = nullptr;
  Dobject* current_ = nullptr;
  Dobject* start_ = nullptr;
  bool held_ = false;
};

// JSForIn_Start and the values' StartEnumeration.
void JSForIn_Start(PropertyIterator* iterator, Dobject* object);

#endif  // JS_ENGINE_JS_PROPERTYITERATOR_H_
