#include "xfa/formcalc/cformcalc_string.h"

#include <algorithm>
#include <new>

CFormcalc_String::CFormcalc_String(const char16_t* text) {
  if (text) {
    text_ = text;
    present_ = true;
  }
}

std::u16string_view CFormcalc_String::View() const {
  std::u16string_view view(text_);
  size_t zero = view.find(u'\0');
  return zero == std::u16string_view::npos ? view : view.substr(0, zero);
}

void CFormcalc_String::Assign(std::u16string_view text) {
  if (present_ && text.data() == text_.data()) return;
  text_.assign(text);
  present_ = true;
}

void CFormcalc_String::AssignChars(const char16_t* text, int count) {
  text_.assign(text, count > 0 ? count : 0);
  present_ = true;
}

void CFormcalc_String::Append(std::u16string_view text) {
  text_.append(text);
  present_ = true;
}

void CFormcalc_String::AppendChar(char16_t unit) {
  text_.push_back(unit);
  present_ = true;
}

char16_t CFormcalc_String::GetAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= text_.size()) return 0;
  return text_[index];
}

CFormcalc_String CFormcalc_String::Mid(int first, int count) const {
  std::u16string_view view = View();
  if (first < 0 || static_cast<size_t>(first) >= view.size()) return CFormcalc_String();
  if (count < 0) count = 0;
  return CFormcalc_String(view.substr(first, count));
}

void CFormcalc_String::MakeLower() {
  for (char16_t& unit : text_) {
    if (unit >= u'A' && unit <= u'Z') unit = unit - u'A' + u'a';
  }
}

int CFormcalc_String::Compare(const CFormcalc_String& other) const {
  int order = View().compare(other.View());
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void CFormcalc_String::Free() {
  text_.clear();
  text_.shrink_to_fit();
  present_ = false;
}

std::u16string FM_LowerAscii(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& unit : lower) {
    if (unit >= u'A' && unit <= u'Z') unit = unit - u'A' + u'a';
  }
  return lower;
}

int CFormcalc_ValueList::Reserve(int n) {
  if (n <= 0 || capacity_ - count_ >= n) return 0;
  int64_t wanted = static_cast<int64_t>(count_) + n;
  if (wanted > INT32_MAX) return 1;
  std::unique_ptr<CFormcalc_Value*[]> items(new (std::nothrow) CFormcalc_Value*[wanted]());
  if (!items) return 1;
  std::copy_n(items_.get(), count_, items.get());
  items_ = std::move(items);
  capacity_ = static_cast<int>(wanted);
  return 0;
}

int CFormcalc_ValueList::Add(CFormcalc_Value* item) {
  if (Reserve(1)) return 1;
  items_[count_++] = item;
  return count_;
}

CFormcalc_Value* CFormcalc_ValueList::Pop() {
  if (count_ == 0) return nullptr;
  CFormcalc_Value* item = items_[--count_];
  items_[count_] = nullptr;
  return item;
}

CFormcalc_Value* CFormcalc_ValueList::GetAt(int index) const {
  if (index < 0 || index >= capacity_) return nullptr;
  return items_[index];
}

void CFormcalc_ValueList::SetAt(int index, CFormcalc_Value* item) {
  if (index < 0 || index >= capacity_) return;
  items_[index] = item;
}

void CFormcalc_ValueList::Free() {
  items_.reset();
  count_ = 0;
  capacity_ = 0;
}

void CFormcalc_TextBuffer::AppendChar(char16_t unit) {
  if (unit == 0) return;
  text_.push_back(unit);
}

void CFormcalc_TextBuffer::AppendChars(const char16_t* text, int count) {
  if (text && count > 0) text_.append(text, count);
}
