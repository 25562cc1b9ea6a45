// The text, list and text-building types every FormCalc value is made of.
//
// A CFormcalc_String may be absent (no buffer), which every reader treats as
// the empty text; readers stop at the first zero unit.
#ifndef XFA_FORMCALC_CFORMCALC_STRING_H_
#define XFA_FORMCALC_CFORMCALC_STRING_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CFormcalc_Value;

class CFormcalc_String {
 public:
  CFormcalc_String() = default;
  // Copies the text up to its zero; a null text gives an absent string.
  explicit CFormcalc_String(const char16_t* text);
  explicit CFormcalc_String(std::u16string_view text) : text_(text), present_(true) {}
  CFormcalc_String(const CFormcalc_String&) = default;
  CFormcalc_String(CFormcalc_String&&) noexcept = default;
  CFormcalc_String& operator=(const CFormcalc_String&) = default;
  CFormcalc_String& operator=(CFormcalc_String&&) noexcept = default;

  bool IsAbsent() const { return !present_; }
  // The text up to the first zero unit; empty when absent.
  std::u16string_view View() const;
  // Zero-terminated; "" when absent. Borrowed: valid until the next change.
  const char16_t* c_str() const { return text_.c_str(); }

  void Assign(std::u16string_view text);
  void AssignChars(const char16_t* text, int count);
  void Append(std::u16string_view text);
  void AppendChar(char16_t unit);
  // The unit at index, 0 outside the text.
  char16_t GetAt(int index) const;
  // At most count units from first; absent when first is not inside the text.
  CFormcalc_String Mid(int first, int count) const;
  // ASCII A-Z to a-z only.
  void MakeLower();
  // Unit order; an absent text is the empty text.
  int Compare(const CFormcalc_String& other) const;
  void Free();

 private:
  std::u16string text_;
  bool present_ = false;
};

// Lower-cases ASCII A-Z only, as the engine's name matching does.
std::u16string FM_LowerAscii(std::u16string_view text);

// A list of borrowed value pointers that grows by exactly what it needs (no
// doubling). Arrays own their items through CFormcalc_Value; the list itself
// never frees an item.
class CFormcalc_ValueList {
 public:
  CFormcalc_ValueList() = default;
  ~CFormcalc_ValueList() = default;
  CFormcalc_ValueList(const CFormcalc_ValueList&) = delete;
  CFormcalc_ValueList& operator=(const CFormcalc_ValueList&) = delete;

  // Makes room for n more items. 1 when memory runs out, else 0.
  int Reserve(int n);
  // Appends; the new count, or 1 (nothing added) when memory runs out.
  int Add(CFormcalc_Value* item);
  // Removes and returns the last item; null when empty.
  CFormcalc_Value* Pop();
  // Bounded by the capacity, not the count; null / no effect outside it.
  CFormcalc_Value* GetAt(int index) const;
  void SetAt(int index, CFormcalc_Value* item);
  int GetCount() const { return count_; }
  int GetCapacity() const { return capacity_; }
  void Clear() { count_ = 0; }
  void Free();

 private:
  std::unique_ptr<CFormcalc_Value*[]> items_;
  int count_ = 0;
  int capacity_ = 0;
};

// Growable UTF-16 text for messages and SOM path texts.
class CFormcalc_TextBuffer {
 public:
  void Append(std::u16string_view text) { text_.append(text); }
  // Appending 0 ends the text where it stands (nothing counted).
  void AppendChar(char16_t unit);
  void AppendChars(const char16_t* text, int count);
  const std::u16string& Text() const { return text_; }
  bool IsEmpty() const { return text_.empty(); }
  void Free() { text_.clear(); }

 private:
  std::u16string text_;
};

#endif  // XFA_FORMCALC_CFORMCALC_STRING_H_
