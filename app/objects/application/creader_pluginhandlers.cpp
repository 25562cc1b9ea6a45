#include "app/objects/application/creader_pluginhandlers.h"

int32_t CReader_ListenerHolder::Add(CReader_AppListener* listener) {
  if (!listener) return 0;
  listeners_.emplace_back(listener);
  return 1;
}

CReader_AppListener* CReader_ListenerHolder::GetAt(int32_t index) const {
  return index >= 0 && index < GetCount() ? listeners_[static_cast<size_t>(index)].get() : nullptr;
}

// By index, reading the length at every step: a listener added during a
// walk is reached, none is read past the end.
void CReader_ListenerHolder::Raise1() {
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->Op1();
}
void CReader_ListenerHolder::Raise2() {
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->Op2();
}
void CReader_ListenerHolder::Raise3() {
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->Op3();
}
void CReader_ListenerHolder::Raise4(intptr_t value) {
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->Op4(value);
}
void CReader_ListenerHolder::Raise5() {
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->Op5();
}
intptr_t CReader_ListenerHolder::Raise6() {
  for (size_t i = 0; i < listeners_.size(); ++i)
    if (const intptr_t answer = listeners_[i]->Op6()) return answer;
  return 0;
}
void CReader_ListenerHolder::Raise7() {
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->Op7();
}
void CReader_ListenerHolder::Raise8(intptr_t first, intptr_t value) {
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->Op8(first, value);
}
intptr_t CReader_ListenerHolder::Raise9(intptr_t value) {
  for (size_t i = 0; i < listeners_.size(); ++i)
    if (const intptr_t answer = listeners_[i]->Op9(value)) return answer;
  return 0;
}
