#include "base/ckl_stringdata.h"

#include <algorithm>
#include <cstring>

#include "base/kl_memory.h"

namespace stringdata_detail {

CKL_StringData* CreateBlock(int length, size_t unit) {
  if (length <= 0) return nullptr;
  // Header + characters + terminator must stay within one 0x7fffffff block.
  size_t bytes = sizeof(CKL_StringData) + (static_cast<size_t>(length) + 1) * unit;
  if (bytes > KL_MAX_ALLOC_SIZE) return nullptr;
  auto* data = static_cast<CKL_StringData*>(KL_Alloc(bytes));
  if (!data) return nullptr;
  data->refs = 1;
  data->length = length;
  data->alloc_length = length;
  std::memset(reinterpret_cast<char*>(data + 1) + static_cast<size_t>(length) * unit, 0, unit);
  return data;
}

void ReleaseBlock(CKL_StringData* data) {
  if (!data) return;
  if (data->refs <= 1) {
    KL_Free(data);
    return;
  }
  --data->refs;
}

template <typename CharT>
void Copy(CharT* dst, const CharT* src, int count) {
  if (count > 0) std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(CharT));
}

template <typename CharT>
void Move(CharT* dst, const CharT* src, int count) {
  if (count > 0) std::memmove(dst, src, static_cast<size_t>(count) * sizeof(CharT));
}

template <typename CharT>
bool Contains(CKL_StringViewTemplate<CharT> set, CharT ch) {
  for (int i = 0; i < set.GetLength(); ++i) {
    if (set.GetPtr()[i] == ch) return true;
  }
  return false;
}

template <typename CharT>
int FindIn(const CharT* text, int length, const CharT* needle, int needle_length) {
  if (needle_length <= 0 || needle_length > length) return -1;
  const CharT first = needle[0];
  const int last = length - needle_length;
  for (int i = 0; i <= last; ++i) {
    if (text[i] == first &&
        std::memcmp(text + i, needle, static_cast<size_t>(needle_length) * sizeof(CharT)) == 0) {
      return i;
    }
  }
  return -1;
}

}  // namespace stringdata_detail

CKL_StringData* CKL_StringData::Create(int length) {
  return stringdata_detail::CreateBlock(length, 1);
}

CKL_StringData* CKL_StringData::CreateWide(int length) {
  return stringdata_detail::CreateBlock(length, 2);
}

CKL_StringData* CKL_StringData::CreateWithExtra(const char* bytes, int length, size_t extra_size,
                                                size_t* extra_offset) {
  if (length <= 0) return nullptr;
  constexpr size_t kAlign = alignof(void*);
  const size_t offset =
      (sizeof(CKL_StringData) + static_cast<size_t>(length) + 1 + kAlign - 1) / kAlign * kAlign;
  if (extra_size > KL_MAX_ALLOC_SIZE || offset + extra_size > KL_MAX_ALLOC_SIZE) return nullptr;
  auto* data = static_cast<CKL_StringData*>(KL_Alloc(offset + extra_size));
  if (!data) return nullptr;
  data->refs = 1;
  data->length = length;
  data->alloc_length = length;
  std::memcpy(data->Bytes(), bytes, static_cast<size_t>(length));
  data->Bytes()[length] = 0;
  *extra_offset = offset;
  return data;
}

void CKL_StringData::Release(CKL_StringData* data) { stringdata_detail::ReleaseBlock(data); }

void CKL_StringData::ReleaseWide(CKL_StringData* data) { stringdata_detail::ReleaseBlock(data); }

template <typename CharT>
CharT* CKL_StringCore<CharT>::Chars(CKL_StringData* data) {
  return reinterpret_cast<CharT*>(data + 1);
}

template <typename CharT>
const CharT* CKL_StringCore<CharT>::Chars(const CKL_StringData* data) {
  return reinterpret_cast<const CharT*>(data + 1);
}

template <typename CharT>
CKL_StringData* CKL_StringCore<CharT>::Create(int length) {
  return stringdata_detail::CreateBlock(length, sizeof(CharT));
}

template <typename CharT>
void CKL_StringCore<CharT>::Release(CKL_StringData* data) {
  stringdata_detail::ReleaseBlock(data);
}

template <typename CharT>
CKL_StringData* CKL_StringCore<CharT>::CreateCopy(const CharT* text, int length) {
  if (!text || length <= 0) return nullptr;
  CKL_StringData* data = Create(length);
  if (data) stringdata_detail::Copy(Chars(data), text, length);
  return data;
}

template <typename CharT>
CKL_StringData* CKL_StringCore<CharT>::CreateConcat(View a, View b) {
  int64_t total = int64_t{a.GetLength()} + b.GetLength();
  if (total <= 0 || total > 0x7fffffff) return nullptr;
  CKL_StringData* data = Create(static_cast<int>(total));
  if (!data) return nullptr;
  stringdata_detail::Copy(Chars(data), a.GetPtr(), a.GetLength());
  stringdata_detail::Copy(Chars(data) + a.GetLength(), b.GetPtr(), b.GetLength());
  return data;
}

template <typename CharT>
CKL_StringData* CKL_StringCore<CharT>::Share(CKL_StringData* src) {
  if (!src) return nullptr;
  if (src->IsLocked()) return CreateCopy(Chars(src), src->length);
  ++src->refs;
  return src;
}

template <typename CharT>
void CKL_StringCore<CharT>::Empty(CKL_StringData*& data) {
  Release(data);
  data = nullptr;
}

template <typename CharT>
bool CKL_StringCore<CharT>::AssignCopy(CKL_StringData*& data, int length, const CharT* text) {
  if (length <= 0 || !text) {
    Empty(data);
    return true;
  }
  // The source may lie inside our own buffer (s = s.Mid(...) through a view),
  // so copy before the old buffer can go away.
  if (data && data->IsPrivate() && data->alloc_length >= length) {
    stringdata_detail::Move(Chars(data), text, length);
    data->length = length;
    Chars(data)[length] = 0;
    return true;
  }
  CKL_StringData* fresh = CreateCopy(text, length);
  if (!fresh) return false;
  Release(data);
  data = fresh;
  return true;
}

template <typename CharT>
void CKL_StringCore<CharT>::Assign(CKL_StringData*& data, CKL_StringData* src) {
  if (data == src) return;
  if ((data && data->IsLocked()) || (src && src->IsLocked())) {
    if (!src) {
      Empty(data);
      return;
    }
    AssignCopy(data, src->length, Chars(src));
    return;
  }
  if (src) ++src->refs;
  Release(data);
  data = src;
}

template <typename CharT>
bool CKL_StringCore<CharT>::CopyBeforeWrite(CKL_StringData*& data) {
  if (!data || data->refs <= 1) return true;
  CKL_StringData* fresh = Create(data->length);
  if (!fresh) {
    // A shared buffer of length 0 cannot be copied (no buffer exists for
    // length 0); the empty string is its private form.
    if (data->length == 0) {
      Empty(data);
      return true;
    }
    return false;
  }
  stringdata_detail::Copy(Chars(fresh), Chars(data), data->length);
  Release(data);
  data = fresh;
  return true;
}

template <typename CharT>
bool CKL_StringCore<CharT>::AllocBeforeWrite(CKL_StringData*& data, int length) {
  if (data && data->IsPrivate() && data->alloc_length >= length) return true;
  CKL_StringData* fresh = Create(length);
  if (!fresh && length > 0) return false;
  Release(data);
  data = fresh;
  return true;
}

template <typename CharT>
CharT* CKL_StringCore<CharT>::GetBuffer(CKL_StringData*& data, int min_length) {
  if (!data) {
    if (min_length <= 0) return nullptr;
    CKL_StringData* fresh = Create(min_length);
    if (!fresh) return nullptr;
    fresh->length = 0;
    Chars(fresh)[0] = 0;
    data = fresh;
    return Chars(data);
  }
  if (data->IsPrivate() && data->alloc_length >= min_length) return Chars(data);
  const int old_length = data->length;
  const int new_length = min_length > old_length ? min_length : old_length;
  CKL_StringData* fresh = Create(new_length);
  if (!fresh) {
    if (new_length > 0) return nullptr;
    // A shared empty buffer asked for 0 characters: private form is "none".
    Empty(data);
    return nullptr;
  }
  stringdata_detail::Copy(Chars(fresh), Chars(data), old_length + 1);
  fresh->length = old_length;
  Release(data);
  data = fresh;
  return Chars(data);
}

template <typename CharT>
int CKL_StringCore<CharT>::ReleaseBuffer(CKL_StringData*& data, int new_length) {
  if (!data) return 0;
  if (!CopyBeforeWrite(data)) return data->length;
  if (!data) return 0;
  if (new_length == -1) {
    const CharT* chars = Chars(data);
    int n = 0;
    while (n < data->alloc_length && chars[n]) ++n;
    new_length = n;
  }
  if (new_length == 0) {
    Empty(data);
    return 0;
  }
  if (new_length < 0) new_length = 0;
  if (new_length > data->alloc_length) new_length = data->alloc_length;
  data->length = new_length;
  Chars(data)[new_length] = 0;
  return new_length;
}

template <typename CharT>
CharT* CKL_StringCore<CharT>::LockBuffer(CKL_StringData*& data) {
  CharT* chars = GetBuffer(data, 0);
  if (chars) data->refs = -1;
  return chars;
}

template <typename CharT>
void CKL_StringCore<CharT>::Reserve(CKL_StringData*& data, int length) {
  if (!data) return;  // nothing to keep; a reservation alone leaves no buffer
  const int keep = data->length;
  if (GetBuffer(data, length)) ReleaseBuffer(data, keep);
}

template <typename CharT>
bool CKL_StringCore<CharT>::ConcatInPlace(CKL_StringData*& data, int length, const CharT* text) {
  if (length <= 0 || !text) return true;
  if (!data) {
    data = CreateCopy(text, length);
    return data != nullptr;
  }
  if (data->IsPrivate() && int64_t{data->length} + length <= data->alloc_length) {
    stringdata_detail::Move(Chars(data) + data->length, text, length);
    data->length += length;
    Chars(data)[data->length] = 0;
    return true;
  }
  const int64_t total = int64_t{data->length} + length;
  if (!data->IsPrivate() || total > 0x7fffffff) {
    return ConcatCopy(data, data->length, Chars(data), length, text);
  }
  // A string grown by repeated appends gets room for half as much again, so
  // n appends copy O(n) characters instead of O(n^2). The limit is the
  // block size Create accepts, not the character count.
  const int64_t limit = 0x7fffffff / static_cast<int64_t>(sizeof(CharT)) - 1;
  const int64_t room = std::min(std::max(total, int64_t{data->alloc_length} * 3 / 2), limit);
  CKL_StringData* fresh = room >= total ? Create(static_cast<int>(room)) : nullptr;
  if (!fresh) fresh = Create(static_cast<int>(total));
  if (!fresh) return false;
  stringdata_detail::Copy(Chars(fresh), Chars(data), data->length);
  stringdata_detail::Copy(Chars(fresh) + data->length, text, length);
  fresh->length = static_cast<int>(total);
  Chars(fresh)[fresh->length] = 0;
  Release(data);
  data = fresh;
  return true;
}

template <typename CharT>
bool CKL_StringCore<CharT>::ConcatCopy(CKL_StringData*& data, int length1, const CharT* text1,
                                       int length2, const CharT* text2) {
  CKL_StringData* fresh =
      CreateConcat(View(text1, length1 > 0 ? length1 : 0), View(text2, length2 > 0 ? length2 : 0));
  if (!fresh && int64_t{length1} + length2 > 0) return false;
  Release(data);
  data = fresh;
  return true;
}

template <typename CharT>
CKL_StringData* CKL_StringCore<CharT>::AllocCopy(const CKL_StringData* src, int copy_length,
                                                 int copy_index, int extra_length) {
  int64_t total = int64_t{copy_length} + extra_length;
  if (total <= 0 || total > 0x7fffffff || copy_length < 0 || copy_index < 0) return nullptr;
  if (copy_length > 0 && (!src || int64_t{copy_index} + copy_length > src->length)) return nullptr;
  CKL_StringData* data = Create(static_cast<int>(total));
  if (!data) return nullptr;
  if (copy_length > 0) stringdata_detail::Copy(Chars(data), Chars(src) + copy_index, copy_length);
  data->length = copy_length;
  Chars(data)[copy_length] = 0;
  return data;
}

template <typename CharT>
CKL_StringData* CKL_StringCore<CharT>::Mid(CKL_StringData* src, int first, int count) {
  if (!src) return nullptr;
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= src->length) return nullptr;
  if (count > src->length - first) count = src->length - first;
  if (first == 0 && count == src->length) return Share(src);
  return CreateCopy(Chars(src) + first, count);
}

template <typename CharT>
int CKL_StringCore<CharT>::Insert(CKL_StringData*& data, int index, CharT ch) {
  const int length = data ? data->length : 0;
  if (index < 0) index = 0;
  if (index > length) index = length;
  if (length == 0x7fffffff) return length;
  if (data && data->IsPrivate() && data->alloc_length > length) {
    CharT* chars = Chars(data);
    stringdata_detail::Move(chars + index + 1, chars + index, length - index + 1);
    chars[index] = ch;
    data->length = length + 1;
    return length + 1;
  }
  // A full (or shared) buffer grows by exactly one character.
  CKL_StringData* fresh = Create(length + 1);
  if (!fresh) return length;
  CharT* chars = Chars(fresh);
  if (data) {
    stringdata_detail::Copy(chars, Chars(data), index);
    stringdata_detail::Copy(chars + index + 1, Chars(data) + index, length - index);
  }
  chars[index] = ch;
  Release(data);
  data = fresh;
  return length + 1;
}

template <typename CharT>
int CKL_StringCore<CharT>::Delete(CKL_StringData*& data, int index, int count) {
  if (!data) return 0;
  const int length = data->length;
  if (index < 0) index = 0;
  if (count <= 0 || index >= length) return length;
  if (!CopyBeforeWrite(data)) return length;
  if (!data) return 0;
  if (count > length - index) count = length - index;
  CharT* chars = Chars(data);
  stringdata_detail::Move(chars + index, chars + index + count, length - index - count + 1);
  data->length = length - count;
  return data->length;
}

template <typename CharT>
int CKL_StringCore<CharT>::Remove(CKL_StringData*& data, CharT ch) {
  if (!data || data->length == 0) return 0;
  const CharT* begin = Chars(data);
  int first = 0;
  while (first < data->length && begin[first] != ch) ++first;
  if (first == data->length) return 0;
  if (!CopyBeforeWrite(data)) return 0;
  CharT* chars = Chars(data);
  int out = first;
  for (int i = first; i < data->length; ++i) {
    if (chars[i] != ch) chars[out++] = chars[i];
  }
  const int removed = data->length - out;
  data->length = out;
  chars[out] = 0;
  return removed;
}

template <typename CharT>
void CKL_StringCore<CharT>::TrimRight(CKL_StringData*& data, View set) {
  if (!data || data->length == 0 || set.IsEmpty()) return;
  const CharT* chars = Chars(data);
  int end = data->length;
  while (end > 0 && stringdata_detail::Contains(set, chars[end - 1])) --end;
  if (end == data->length) return;
  if (!CopyBeforeWrite(data) || !data) return;
  data->length = end;
  Chars(data)[end] = 0;
}

template <typename CharT>
void CKL_StringCore<CharT>::TrimLeft(CKL_StringData*& data, View set) {
  if (!data || data->length == 0 || set.IsEmpty()) return;
  const CharT* chars = Chars(data);
  int start = 0;
  while (start < data->length && stringdata_detail::Contains(set, chars[start])) ++start;
  if (start == 0) return;
  if (!CopyBeforeWrite(data) || !data) return;
  const int rest = data->length - start;
  stringdata_detail::Move(Chars(data), Chars(data) + start, rest + 1);
  data->length = rest;
}

template <typename CharT>
int CKL_StringCore<CharT>::Replace(CKL_StringData*& data, View from, View to, bool stop_at_zero) {
  if (!data || data->length == 0 || from.IsEmpty()) return 0;
  const CharT* chars = Chars(data);
  int searched = data->length;
  if (stop_at_zero) {
    int n = 0;
    while (n < searched && chars[n]) ++n;
    searched = n;
  }
  const int from_length = from.GetLength();
  int count = 0;
  for (int pos = 0;;) {
    int hit = stringdata_detail::FindIn(chars + pos, searched - pos, from.GetPtr(), from_length);
    if (hit < 0) break;
    ++count;
    pos += hit + from_length;
  }
  if (count == 0) return 0;
  const int64_t new_length =
      int64_t{data->length} + int64_t{count} * (int64_t{to.GetLength()} - from_length);
  if (new_length > 0x7fffffff) return 0;
  if (new_length == 0) {
    Empty(data);
    return count;
  }
  // Built in one pass into a buffer of exactly the new length; `to` may point
  // into the old buffer, which stays alive until the copy is done.
  CKL_StringData* fresh = Create(static_cast<int>(new_length));
  if (!fresh) return 0;
  CharT* out = Chars(fresh);
  int pos = 0;
  for (int i = 0; i < count; ++i) {
    int hit = stringdata_detail::FindIn(chars + pos, searched - pos, from.GetPtr(), from_length);
    stringdata_detail::Copy(out, chars + pos, hit);
    out += hit;
    stringdata_detail::Copy(out, to.GetPtr(), to.GetLength());
    out += to.GetLength();
    pos += hit + from_length;
  }
  stringdata_detail::Copy(out, chars + pos, data->length - pos);
  Release(data);
  data = fresh;
  return count;
}

template <typename CharT>
int CKL_StringCore<CharT>::Compare(View a, View b) {
  using U = typename View::UnsignedT;
  const int common = a.GetLength() < b.GetLength() ? a.GetLength() : b.GetLength();
  for (int i = 0; i < common; ++i) {
    U x = a.GetAt(i);
    U y = b.GetAt(i);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.GetLength() == b.GetLength()) return 0;
  return a.GetLength() < b.GetLength() ? -1 : 1;
}

template struct CKL_StringCore<char>;
template struct CKL_StringCore<char16_t>;
