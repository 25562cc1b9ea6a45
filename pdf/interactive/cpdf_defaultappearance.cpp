#include "pdf/interactive/cpdf_defaultappearance.h"

#include <algorithm>

#include "base/kl_number.h"
#include "pdf/document/cpdf_wordscanner.h"
#include "pdf/document/pdf_objecttext.h"

namespace defaultappearance_detail {

struct ColorOp {
  const char* fill;
  const char* stroke;
  int operands;
  int type;
};
constexpr ColorOp kColorOps[3] = {{"g", "G", 1, CPDF_DefaultAppearance::kColorGray},
                                  {"rg", "RG", 3, CPDF_DefaultAppearance::kColorRGB},
                                  {"k", "K", 4, CPDF_DefaultAppearance::kColorCMYK}};

// The operand words and the operator word of the first token with n words
// before it, joined by single spaces; empty when there is none.
bool FindOperator(const CKL_ByteString& da, const char* token, int n, CKL_ByteStringView words[7]) {
  // Every word is a run of the string's own bytes: a string without the
  // token's bytes has nothing to scan for.
  if (da.IsEmpty() || da.Find(token) < 0) return false;
  CPDF_WordScanner scanner{CKL_ByteStringView(da)};
  if (!scanner.SeekOperands(token, n)) return false;
  for (int i = 0; i <= n; ++i) words[i] = scanner.NextWord();
  return true;
}

CKL_ByteString JoinWords(const CKL_ByteStringView* words, int count) {
  CKL_ByteString result;
  for (int i = 0; i < count; ++i) {
    if (i) result += ' ';
    result += words[i];
  }
  return result;
}

CKL_ByteString OperatorString(const CKL_ByteString& da, const char* token, int n) {
  CKL_ByteStringView words[7];
  return FindOperator(da, token, n, words) ? JoinWords(words, n + 1) : CKL_ByteString();
}

// The first colour kind of the table the string has: its table entry, or
// null; as FindOperator, each kind at its first occurrence with enough words
// before it. One pass over the string serves all three kinds, which are
// asked for wherever a widget's colour is read or any part of the string is
// rewritten.
const ColorOp* FindColor(const CKL_ByteString& da, bool stroke, CKL_ByteStringView words[7]) {
  constexpr int kKinds = 3;
  constexpr KL_UINT32 kRing = 5;  // the longest operator and its operands
  if (da.IsEmpty()) return nullptr;
  // The first kind whose operator's bytes the string has at all; the kinds
  // before it cannot be found.
  int first_possible = 0;
  while (first_possible < kKinds) {
    const ColorOp& op = kColorOps[first_possible];
    if (da.Find(stroke ? op.stroke : op.fill) >= 0) break;
    ++first_possible;
  }
  if (first_possible == kKinds) return nullptr;
  CPDF_WordScanner scanner{CKL_ByteStringView(da)};
  CKL_ByteStringView ring[kRing];
  CKL_ByteStringView found_words[kKinds][kRing];
  bool found[kKinds] = {};
  for (KL_UINT32 count = 0;; ++count) {
    const CKL_ByteStringView word = scanner.NextWord();
    if (word.IsEmpty()) break;
    ring[count % kRing] = word;
    for (int kind = 0; kind < kKinds; ++kind) {
      const ColorOp& op = kColorOps[kind];
      const KL_UINT32 operands = static_cast<KL_UINT32>(op.operands);
      if (found[kind] || count < operands || word != (stroke ? op.stroke : op.fill)) continue;
      found[kind] = true;
      for (KL_UINT32 i = 0; i <= operands; ++i)
        found_words[kind][i] = ring[(count - operands + i) % kRing];
    }
    // Nothing later in the table can win over the first possible kind.
    if (found[first_possible]) break;
  }
  for (int kind = first_possible; kind < kKinds; ++kind) {
    if (!found[kind]) continue;
    for (int i = 0; i <= kColorOps[kind].operands; ++i) words[i] = found_words[kind][i];
    return &kColorOps[kind];
  }
  return nullptr;
}

KL_BYTE ToByteRounded(KL_FLOAT v) { return static_cast<KL_BYTE>(static_cast<int>(v * 255 + 0.5f)); }

// The number's text (CKL_ByteString::FormatFloat's) appended without a
// string of its own.
void AppendNumber(CKL_ByteString& out, KL_FLOAT value) {
  char text[kKL_FloatTextSize];
  out += CKL_ByteStringView(text, KL_FloatToText(text, value));
}

// Appends " x" for each number, then " " and the operator.
void AppendColor(CKL_ByteString& out, KL_DWORD argb, int type, bool stroke) {
  const KL_FLOAT unit = 1.0f / 255;
  const KL_FLOAT r = ((argb >> 16) & 0xFF) * unit;
  const KL_FLOAT g = ((argb >> 8) & 0xFF) * unit;
  const KL_FLOAT b = (argb & 0xFF) * unit;
  KL_FLOAT values[4];
  int count = 0;
  const char* op = nullptr;
  if (type == CPDF_DefaultAppearance::kColorGray) {
    values[count++] = 0.3f * r + 0.59f * g + 0.11f * b;
    op = stroke ? "G" : "g";
  } else if (type == CPDF_DefaultAppearance::kColorRGB) {
    values[count++] = r;
    values[count++] = g;
    values[count++] = b;
    op = stroke ? "RG" : "rg";
  } else if (type == CPDF_DefaultAppearance::kColorCMYK) {
    // k is taken out of c, m and y, so that a grey comes back as that grey.
    const KL_FLOAT c = 1 - r, m = 1 - g, y = 1 - b;
    const KL_FLOAT k = std::min({c, m, y});
    values[count++] = c - k;
    values[count++] = m - k;
    values[count++] = y - k;
    values[count++] = k;
    op = stroke ? "K" : "k";
  }
  if (!op) return;
  for (int i = 0; i < count; ++i) {
    out += ' ';
    AppendNumber(out, values[i]);
  }
  out += ' ';
  out += op;
}

}  // namespace defaultappearance_detail

using defaultappearance_detail::ColorOp;
using defaultappearance_detail::FindColor;
using defaultappearance_detail::FindOperator;
using defaultappearance_detail::JoinWords;
using defaultappearance_detail::OperatorString;

bool CPDF_DefaultAppearance::HasFont() const {
  CKL_ByteStringView words[7];
  return FindOperator(da_, "Tf", 2, words);
}

CKL_ByteString CPDF_DefaultAppearance::GetFontString() const {
  return OperatorString(da_, "Tf", 2);
}

void CPDF_DefaultAppearance::GetFont(CKL_ByteString& name, KL_FLOAT& size) const {
  name.Empty();
  size = 0;
  CKL_ByteStringView words[7];
  if (FindOperator(da_, "Tf", 2, words)) {
    if (words[0].GetLength() > 0)
      name = CKL_ByteString(CKL_ByteStringView(words[0].GetPtr() + 1, words[0].GetLength() - 1));
    size = KL_atof(words[1]);
  }
  name = PDF_UnescapeNameString(name);
}

void CPDF_DefaultAppearance::SetFont(const CKL_ByteString& name, KL_FLOAT size) {
  if (name.IsEmpty()) return;
  CKL_ByteString bare = name;
  if (bare[0] == '/') {
    const char* bytes = name;
    bare = CKL_ByteString(bytes + 1, name.GetLength() - 1);
  }
  CKL_ByteString result = "/" + PDF_EscapeName(bare);
  result += ' ';
  defaultappearance_detail::AppendNumber(result, size);
  result += " Tf";
  for (bool stroke : {true, false}) {
    CKL_ByteStringView words[7];
    if (const ColorOp* op = FindColor(da_, stroke, words)) {
      result += ' ';
      result += JoinWords(words, op->operands + 1);
    }
  }
  CKL_ByteString matrix = GetTextMatrixString();
  if (!matrix.IsEmpty()) {
    result += ' ';
    result += matrix;
  }
  da_ = result;
}

bool CPDF_DefaultAppearance::HasColor(bool stroke) const {
  CKL_ByteStringView words[7];
  return FindColor(da_, stroke, words) != nullptr;
}

CKL_ByteString CPDF_DefaultAppearance::GetColorString(bool stroke) const {
  CKL_ByteStringView words[7];
  const ColorOp* op = FindColor(da_, stroke, words);
  return op ? JoinWords(words, op->operands + 1) : CKL_ByteString();
}

void CPDF_DefaultAppearance::GetColorComponents(int& type, KL_FLOAT components[4],
                                                bool stroke) const {
  type = kColorNone;
  for (int i = 0; i < 4; ++i) components[i] = 0;
  CKL_ByteStringView words[7];
  const ColorOp* op = FindColor(da_, stroke, words);
  if (!op) return;
  type = op->type;
  for (int i = 0; i < op->operands; ++i) components[i] = KL_atof(words[i]);
}

void CPDF_DefaultAppearance::GetColor(KL_DWORD& argb, int& type, bool stroke) const {
  KL_FLOAT v[4];
  GetColorComponents(type, v, stroke);
  argb = 0;
  KL_FLOAT r = 0, g = 0, b = 0;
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
      return;
  }
  using defaultappearance_detail::ToByteRounded;
  argb = 0xFF000000u + ToByteRounded(r) * 0x10000u + ToByteRounded(g) * 0x100u + ToByteRounded(b);
}

void CPDF_DefaultAppearance::SetColor(KL_DWORD argb, int type, bool stroke) {
  CKL_ByteString result = GetFontString();
  CKL_ByteString other = GetColorString(!stroke);
  if (!other.IsEmpty()) {
    result += ' ';
    result += other;
  }
  defaultappearance_detail::AppendColor(result, argb, type, stroke);
  CKL_ByteString matrix = GetTextMatrixString();
  if (!matrix.IsEmpty()) {
    result += ' ';
    result += matrix;
  }
  da_ = result;
}

bool CPDF_DefaultAppearance::HasTextMatrix() const {
  CKL_ByteStringView words[7];
  return FindOperator(da_, "Tm", 6, words);
}

CKL_ByteString CPDF_DefaultAppearance::GetTextMatrixString() const {
  return OperatorString(da_, "Tm", 6);
}

CKL_Matrix CPDF_DefaultAppearance::GetTextMatrix() const {
  CKL_Matrix matrix;
  CKL_ByteStringView words[7];
  if (FindOperator(da_, "Tm", 6, words)) {
    matrix.Set(KL_atof(words[0]), KL_atof(words[1]), KL_atof(words[2]), KL_atof(words[3]),
               KL_atof(words[4]), KL_atof(words[5]));
  }
  return matrix;
}

void CPDF_DefaultAppearance::SetTextMatrix(KL_FLOAT a, KL_FLOAT b, KL_FLOAT c, KL_FLOAT d,
                                           KL_FLOAT e, KL_FLOAT f) {
  CKL_ByteString result = GetFontString();
  for (bool stroke : {true, false}) {
    CKL_ByteString color = GetColorString(stroke);
    if (color.IsEmpty()) continue;
    result += ' ';
    result += color;
  }
  for (KL_FLOAT v : {a, b, c, d, e, f}) {
    result += ' ';
    defaultappearance_detail::AppendNumber(result, v);
  }
  result += " Tm";
  da_ = result;
}
