#include "pdf/interactive/cpdf_apcharacteristics.h"

#include <algorithm>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_textstring.h"

namespace apcharacteristics_detail {

KL_DWORD TruncatedByte(KL_FLOAT v) {
  return static_cast<KL_DWORD>(static_cast<int>(v * 255)) & 0xFF;
}

}  // namespace apcharacteristics_detail

bool CPDF_ApCharacteristics::HasMKEntry(const CKL_ByteString& key) const {
  return dict_ && dict_->HasKey(key);
}

void CPDF_ApCharacteristics::RemoveMKEntry(const CKL_ByteString& key) {
  if (dict_) dict_->Remove(key);
}

KL_INT32 CPDF_ApCharacteristics::GetRotation() const { return dict_ ? dict_->GetInteger("R") : 0; }

void CPDF_ApCharacteristics::SetRotation(KL_INT32 degrees) {
  if (dict_) dict_->PutInteger("R", degrees);
}

KL_DWORD CPDF_ApCharacteristics::GetColor(int& type, const CKL_ByteString& key) const {
  KL_FLOAT v[4];
  GetOriginalColor(type, v, key);
  KL_FLOAT r, g, b;
  switch (type) {
    case kColorGray:
      r = g = b = v[0];
      break;
    case kColorRGB:
      r = v[0], g = v[1], b = v[2];
      break;
    case kColorCMYK:
      r = 1 - std::min(1.0f, v[0] + v[3]);
      g = 1 - std::min(1.0f, v[1] + v[3]);
      b = 1 - std::min(1.0f, v[2] + v[3]);
      break;
    default:
      return 0;
  }
  using apcharacteristics_detail::TruncatedByte;
  return 0xFF000000u + TruncatedByte(r) * 0x10000u + TruncatedByte(g) * 0x100u + TruncatedByte(b);
}

KL_FLOAT CPDF_ApCharacteristics::GetOriginalColorComponent(int index,
                                                           const CKL_ByteString& key) const {
  const CPDF_Array* color = dict_ ? dict_->GetArray(key) : nullptr;
  if (!color || index < 0 || index >= color->GetCount()) return 0;
  return color->GetNumber(index);
}

void CPDF_ApCharacteristics::GetOriginalColor(int& type, KL_FLOAT components[4],
                                              const CKL_ByteString& key) const {
  type = kColorNone;
  for (int i = 0; i < 4; ++i) components[i] = 0;
  const CPDF_Array* color = dict_ ? dict_->GetArray(key) : nullptr;
  if (!color) return;
  const int count = color->GetCount();
  if (count == 1)
    type = kColorGray;
  else if (count == 3)
    type = kColorRGB;
  else if (count == 4)
    type = kColorCMYK;
  else
    return;
  for (int i = 0; i < count; ++i) components[i] = color->GetNumber(i);
}

void CPDF_ApCharacteristics::SetColor(int type, KL_DWORD argb, const CKL_ByteString& key) {
  if (!dict_) return;
  CPDF_Array* color = dict_->GetArray(key);
  if (!color) {
    color = CPDF_Array::Create();
    if (!color) return;
    dict_->Put(key, color);
    color = dict_->GetArray(key);
    if (!color) return;
  }
  for (int i = color->GetCount() - 1; i >= 0; --i) color->RemoveAt(i);
  const KL_FLOAT unit = 1.0f / 255;
  const KL_FLOAT r = ((argb >> 16) & 0xFF) * unit;
  const KL_FLOAT g = ((argb >> 8) & 0xFF) * unit;
  const KL_FLOAT b = (argb & 0xFF) * unit;
  if (type == kColorGray) {
    color->AppendNumber(0.3f * r + 0.59f * g + 0.11f * b);
  } else if (type == kColorRGB) {
    color->AppendNumber(r);
    color->AppendNumber(g);
    color->AppendNumber(b);
  } else if (type == kColorCMYK) {
    // k is taken out of c, m and y, so that a grey comes back as that grey.
    const KL_FLOAT c = 1 - r, m = 1 - g, y = 1 - b;
    const KL_FLOAT k = std::min({c, m, y});
    color->AppendNumber(c - k);
    color->AppendNumber(m - k);
    color->AppendNumber(y - k);
    color->AppendNumber(k);
  }
}

CKL_WideString CPDF_ApCharacteristics::GetCaption(const CKL_ByteString& key) const {
  return dict_ ? dict_->GetWideText(key) : CKL_WideString();
}

void CPDF_ApCharacteristics::SetCaption(const CKL_ByteString& bytes, const CKL_ByteString& key) {
  if (dict_) dict_->PutString(key, bytes);
}

void CPDF_ApCharacteristics::SetCaption(const CKL_WideString& text, const CKL_ByteString& key) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, text, text.GetLength());
  SetCaption(bytes, key);
}

CPDF_Stream* CPDF_ApCharacteristics::GetIcon(const CKL_ByteString& key) const {
  return dict_ ? dict_->GetStream(key) : nullptr;
}

void CPDF_ApCharacteristics::SetIcon(CPDF_Stream* icon, const CKL_ByteString& key,
                                     CPDF_IndirectObjectTable* table) {
  if (!dict_) return;
  if (!icon) {
    dict_->Remove(key);
    return;
  }
  if (!table) return;
  // Never a reference to object 0: a direct stream becomes indirect first.
  if (!icon->IsIndirect() && table->AddObject(icon) == 0) return;
  dict_->PutReference(key, table, icon->GetObjNum());
}

CPDF_Dictionary* CPDF_ApCharacteristics::GetIconFit() const {
  return dict_ ? dict_->GetDict("IF") : nullptr;
}

void CPDF_ApCharacteristics::SetIconFit(CPDF_Dictionary* icon_fit) {
  if (!dict_) return;
  if (!icon_fit) {
    dict_->Remove("IF");
    return;
  }
  if (dict_->GetDict("IF") == icon_fit) return;
  // A direct object has one owner: the caller keeps the dictionary it
  // passed (a handle's own, or one in another widget) and "IF" gets a copy.
  if (CPDF_Object* copy = icon_fit->Clone()) dict_->Put("IF", copy);
}

KL_INT32 CPDF_ApCharacteristics::GetTextPosition() const {
  return dict_ ? dict_->GetInteger("TP") : 0;
}

void CPDF_ApCharacteristics::SetTextPosition(KL_INT32 position) {
  if (!dict_) return;
  if (position == 0)
    dict_->Remove("TP");
  else
    dict_->PutInteger("TP", position);
}
