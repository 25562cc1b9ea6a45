#include "markup/base/creader_defaultappearance.h"

#include <algorithm>

#include "base/kl_number.h"
#include "pdf/document/cpdf_wordscanner.h"
#include "pdf/document/pdf_objecttext.h"

namespace markupda_detail {

struct ColorOperator {
  const char* fill;
  const char* stroke;
  int32_t operands;
  int32_t kind;
};
// The order GetColor searches in.
constexpr ColorOperator kColorOperators[] = {
    {"g", "G", 1, kDAColorGray},
    {"rg", "RG", 3, kDAColorRGB},
    {"k", "K", 4, kDAColorCMYK},
};
// The most operands any operator of the class takes, plus its own word.
constexpr int32_t kMaxWords = 5;

// Byte offset of a word the scanner returned into the scanned string.
int32_t OffsetOf(const CKL_ByteString& text, const CKL_ByteStringView& word) {
  return static_cast<int32_t>(word.GetRawPtr() -
                              reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(text)));
}

// The operand words of the operator; false when it is absent.
bool FindWords(const CKL_ByteString& text, const char* name, int32_t operands,
               CKL_ByteStringView words[kMaxWords]) {
  if (text.IsEmpty() || operands < 0 || operands >= kMaxWords) return false;
  CPDF_WordScanner scanner{CKL_ByteStringView(text)};
  if (!scanner.SeekOperands(name, operands)) return false;
  for (int32_t i = 0; i <= operands; ++i) words[i] = scanner.NextWord();
  return true;
}

uint8_t ToByte(float component) {
  return static_cast<uint8_t>(static_cast<int32_t>(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

uint32_t PackColor(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
         (static_cast<uint32_t>(b) << 16);
}

const ColorOperator* FindColorOperator(const CKL_ByteString& text, bool stroke,
                                       CKL_ByteStringView words[kMaxWords]) {
  for (const ColorOperator& op : kColorOperators)
    if (FindWords(text, stroke ? op.stroke : op.fill, op.operands, words)) return &op;
  return nullptr;
}

}  // namespace markupda_detail

using namespace markupda_detail;

bool CReader_DefaultAppearance::FindOperatorText(const char* name, int32_t operands, int32_t& start,
                                                 int32_t& end) const {
  CKL_ByteStringView words[kMaxWords];
  if (!FindWords(text_, name, operands, words)) return false;
  start = OffsetOf(text_, words[0]);
  end = OffsetOf(text_, words[operands]) + words[operands].GetLength();
  return true;
}

bool CReader_DefaultAppearance::HasOperator(const char* name, int32_t operands) const {
  CKL_ByteStringView words[kMaxWords];
  return FindWords(text_, name, operands, words);
}

CKL_ByteString CReader_DefaultAppearance::GetOperand(const char* name, int32_t operands,
                                                     int32_t index) const {
  CKL_ByteStringView words[kMaxWords];
  if (index < 0 || index >= operands || !FindWords(text_, name, operands, words)) return {};
  return CKL_ByteString(words[index]);
}

CKL_ByteString CReader_DefaultAppearance::GetOperatorText(const char* name,
                                                          int32_t operands) const {
  int32_t start = 0;
  int32_t end = 0;
  if (!FindOperatorText(name, operands, start, end)) return {};
  return text_.Mid(start, end - start);
}

void CReader_DefaultAppearance::GetFont(CKL_ByteString& name, float& size) const {
  name = CKL_ByteString();
  size = 0;
  CKL_ByteStringView words[kMaxWords];
  if (!FindWords(text_, "Tf", 2, words)) return;
  const CKL_ByteString font(words[0]);
  name = font.IsEmpty() ? font : font.Mid(1);
  size = KL_atof(words[1]);
}

void CReader_DefaultAppearance::SetFont(const CKL_ByteString& name, float size) {
  if (name.IsEmpty()) return;
  const bool has_slash = name[0] == '/';
  CKL_ByteString text = "/";
  text += PDF_EscapeName(has_slash ? name.Mid(1) : name);
  text += ' ';
  text += CKL_ByteString::FormatFloat(size);
  text += " Tf";
  int32_t start = 0;
  int32_t end = 0;
  if (FindOperatorText("Tf", 2, start, end)) {
    // The old text is replaced from its font name's slash on.
    const int32_t slash = text_.Mid(start, end - start).Find('/');
    if (slash >= 0) start += slash;
    text_ = text_.Left(start) + text + text_.Mid(end);
  } else {
    text_ += text;
  }
}

bool CReader_DefaultAppearance::HasColor(bool stroke) const {
  CKL_ByteStringView words[kMaxWords];
  return FindColorOperator(text_, stroke, words) != nullptr;
}

CKL_ByteString CReader_DefaultAppearance::GetColorText(bool stroke) const {
  CKL_ByteStringView words[kMaxWords];
  const ColorOperator* op = FindColorOperator(text_, stroke, words);
  if (!op) return {};
  CKL_ByteString text;
  for (int32_t i = 0; i <= op->operands; ++i) {
    if (i) text += ' ';
    text += CKL_ByteString(words[i]);
  }
  return text;
}

void CReader_DefaultAppearance::GetColor(uint32_t& color, int32_t& kind, bool stroke) const {
  CKL_ByteStringView words[kMaxWords];
  const ColorOperator* op = FindColorOperator(text_, stroke, words);
  if (!op) return;
  float v[4] = {};
  for (int32_t i = 0; i < op->operands; ++i) v[i] = KL_atof(words[i]);
  kind = op->kind;
  if (op->kind == kDAColorGray) {
    const uint8_t gray = ToByte(v[0]);
    color = PackColor(gray, gray, gray);
  } else if (op->kind == kDAColorRGB) {
    color = PackColor(ToByte(v[0]), ToByte(v[1]), ToByte(v[2]));
  } else {
    color =
        PackColor(ToByte(1 - std::min(1.0f, v[0] + v[3])), ToByte(1 - std::min(1.0f, v[1] + v[3])),
                  ToByte(1 - std::min(1.0f, v[2] + v[3])));
  }
}

void CReader_DefaultAppearance::SetColor(uint32_t color, int32_t kind, bool stroke) {
  const float red = static_cast<float>(color & 0xFF) / 255.0f;
  const float green = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
  const float blue = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
  float operands[4] = {};
  int32_t count = 0;
  const char* name = nullptr;
  if (kind == kDAColorGray) {
    operands[count++] = 0.3f * red + 0.59f * green + 0.11f * blue;
    name = stroke ? "G" : "g";
  } else if (kind == kDAColorCMYK) {
    operands[count++] = 1 - red;
    operands[count++] = 1 - green;
    operands[count++] = 1 - blue;
    operands[count++] = std::min({operands[0], operands[1], operands[2]});
    name = stroke ? "K" : "k";
  } else {
    operands[count++] = red;
    operands[count++] = green;
    operands[count++] = blue;
    name = stroke ? "RG" : "rg";
  }
  CKL_ByteString text;
  for (int32_t i = 0; i < count; ++i) {
    text += ' ';
    text += CKL_ByteString::FormatFloat(operands[i]);
  }
  text += ' ';
  text += name;
  // The old operator text is replaced as it stands, so operands separated
  // by several blanks or line breaks are still found and replaced.
  CKL_ByteStringView words[kMaxWords];
  const ColorOperator* op = FindColorOperator(text_, stroke, words);
  if (op)
    ReplaceOrAppend(stroke ? op->stroke : op->fill, op->operands, text);
  else
    text_ += text;
}

void CReader_DefaultAppearance::ReplaceOrAppend(const char* name, int32_t operands,
                                                const CKL_ByteString& text) {
  int32_t start = 0;
  int32_t end = 0;
  if (FindOperatorText(name, operands, start, end))
    text_ = text_.Left(start) + text + text_.Mid(end);
  else
    text_ += text;
}

void CReader_DefaultAppearance::GetNumber(const char* name, float default_value,
                                          float& value) const {
  if (text_.IsEmpty()) return;
  CKL_ByteStringView words[kMaxWords];
  value = FindWords(text_, name, 1, words) ? KL_atof(words[0]) : default_value;
}

void CReader_DefaultAppearance::SetNumber(const char* name, float value) {
  CKL_ByteString text = " ";
  text += CKL_ByteString::FormatFloat(value);
  text += ' ';
  text += name;
  ReplaceOrAppend(name, 1, text);
}

void CReader_DefaultAppearance::GetHorzScale(float& value) const { GetNumber("Tz", 100, value); }
void CReader_DefaultAppearance::SetHorzScale(float value) { SetNumber("Tz", value); }
void CReader_DefaultAppearance::GetCharSpace(float& value) const { GetNumber("Tc", 0, value); }

void CReader_DefaultAppearance::SetCharSpace(float value) {
  SetNumber("Tc", value);
  text_.Replace("  ", " ");
}

void CReader_DefaultAppearance::GetLineLeading(float& value) const { GetNumber("Tl", 0, value); }
void CReader_DefaultAppearance::SetLineLeading(float value) { SetNumber("Tl", value); }
