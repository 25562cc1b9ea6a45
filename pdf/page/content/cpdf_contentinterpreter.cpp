#include "pdf/page/content/cpdf_contentinterpreter.h"

#include <cstring>
#include <optional>

#include "base/kl_number.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/page/content/cpdf_contentbudget.h"
#include "pdf/page/content/cpdf_contenttokenizer.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_pageobject.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/cpdf_type3font.h"

namespace contentinterpreter_detail {

constexpr KL_INT32 Pack(const char* op) {
  KL_UINT32 code = 0;
  KL_INT32 i = 0;
  for (; i < 4 && op[i]; ++i)
    code =
        code * 256 + static_cast<KL_UINT32>(static_cast<KL_INT32>(static_cast<signed char>(op[i])));
  for (; i < 4; ++i) code <<= 8;
  return static_cast<KL_INT32>(code);
}

}  // namespace contentinterpreter_detail

using contentinterpreter_detail::Pack;
using CI = CPDF_ContentInterpreter;

constexpr CI::OperatorEntry CI::kOperators[kOperatorCount] = {
    {Pack("\""), &CI::Handle_NextLineShowWithSpacing},
    {Pack("'"), &CI::Handle_NextLineShow},
    {Pack("B"), &CI::Handle_FillStrokeWinding},
    {Pack("B*"), &CI::Handle_FillStrokeEvenOdd},
    {Pack("BDC"), &CI::Handle_BeginMarkedContentDict},
    {Pack("BI"), &CI::Handle_BeginImage},
    {Pack("BMC"), &CI::Handle_BeginMarkedContent},
    {Pack("BT"), &CI::Handle_BeginText},
    {Pack("BX"), &CI::Handle_Discard},
    {Pack("CS"), &CI::Handle_SetStrokeColorSpace},
    {Pack("DP"), &CI::Handle_Discard},
    {Pack("Do"), &CI::Handle_ExecuteXObject},
    {Pack("EI"), &CI::Handle_Discard},
    {Pack("EMC"), &CI::Handle_EndMarkedContent},
    {Pack("ET"), &CI::Handle_EndText},
    {Pack("EX"), &CI::Handle_Discard},
    {Pack("F"), &CI::Handle_FillWinding},
    {Pack("G"), &CI::Handle_SetStrokeGray},
    {Pack("ID"), &CI::Handle_Discard},
    {Pack("J"), &CI::Handle_SetLineCap},
    {Pack("K"), &CI::Handle_SetStrokeCMYK},
    {Pack("M"), &CI::Handle_SetMiterLimit},
    {Pack("MP"), &CI::Handle_Discard},
    {Pack("Q"), &CI::Handle_RestoreState},
    {Pack("RG"), &CI::Handle_SetStrokeRGB},
    {Pack("S"), &CI::Handle_Stroke},
    {Pack("SC"), &CI::Handle_SetStrokeColor},
    {Pack("SCN"), &CI::Handle_SetStrokeColorN},
    {Pack("T*"), &CI::Handle_NextLine},
    {Pack("TD"), &CI::Handle_MoveTextSetLeading},
    {Pack("TJ"), &CI::Handle_ShowTextArray},
    {Pack("TL"), &CI::Handle_SetLeading},
    {Pack("Tc"), &CI::Handle_SetCharSpace},
    {Pack("Td"), &CI::Handle_MoveText},
    {Pack("Tf"), &CI::Handle_SetFont},
    {Pack("Tj"), &CI::Handle_ShowText},
    {Pack("Tm"), &CI::Handle_SetTextMatrix},
    {Pack("Tr"), &CI::Handle_SetRenderMode},
    {Pack("Ts"), &CI::Handle_SetRise},
    {Pack("Tw"), &CI::Handle_SetWordSpace},
    {Pack("Tz"), &CI::Handle_SetHorizontalScale},
    {Pack("W"), &CI::Handle_ClipWinding},
    {Pack("W*"), &CI::Handle_ClipEvenOdd},
    {Pack("b"), &CI::Handle_CloseFillStrokeWinding},
    {Pack("b*"), &CI::Handle_CloseFillStrokeEvenOdd},
    {Pack("c"), &CI::Handle_CurveTo},
    {Pack("cm"), &CI::Handle_ConcatMatrix},
    {Pack("cs"), &CI::Handle_SetFillColorSpace},
    {Pack("d"), &CI::Handle_SetDash},
    {Pack("d0"), &CI::Handle_SetCharWidth},
    {Pack("d1"), &CI::Handle_SetCachedDevice},
    {Pack("f"), &CI::Handle_FillWinding},
    {Pack("f*"), &CI::Handle_FillEvenOdd},
    {Pack("g"), &CI::Handle_SetFillGray},
    {Pack("gs"), &CI::Handle_SetExtGState},
    {Pack("h"), &CI::Handle_ClosePath},
    {Pack("i"), &CI::Handle_SetFlatness},
    {Pack("j"), &CI::Handle_SetLineJoin},
    {Pack("k"), &CI::Handle_SetFillCMYK},
    {Pack("l"), &CI::Handle_LineTo},
    {Pack("m"), &CI::Handle_MoveTo},
    {Pack("n"), &CI::Handle_EndPath},
    {Pack("q"), &CI::Handle_SaveState},
    {Pack("re"), &CI::Handle_Rectangle},
    {Pack("rg"), &CI::Handle_SetFillRGB},
    {Pack("ri"), &CI::Handle_Discard},
    {Pack("s"), &CI::Handle_CloseStroke},
    {Pack("sc"), &CI::Handle_SetFillColor},
    {Pack("scn"), &CI::Handle_SetFillColorN},
    {Pack("sh"), &CI::Handle_ShadeFill},
    {Pack("v"), &CI::Handle_CurveToV},
    {Pack("w"), &CI::Handle_SetLineWidth},
    {Pack("y"), &CI::Handle_CurveToY},
};

CPDF_ContentInterpreter::CPDF_ContentInterpreter() {
  // The binary search needs the table in ascending signed order.
  static_assert([] {
    for (KL_INT32 i = 1; i < kOperatorCount; ++i) {
      if (kOperators[i - 1].code >= kOperators[i].code) return false;
    }
    return true;
  }());
  for (CPDF_ContentOperand& operand : operands_) {
    operand.kind = CPDF_ContentOperand::kObject;
    operand.object = nullptr;
  }
}

CPDF_ContentInterpreter::~CPDF_ContentInterpreter() {
  ClearOperands();
  for (CPDF_TextObject* text : clip_texts_) CPDF_PageObject::Release(text);
}

void CPDF_ContentInterpreter::Initialize(CPDF_Document* document, CPDF_Dictionary* page_resources,
                                         const CKL_Matrix* content_to_user,
                                         CPDF_PageObjectList* object_list,
                                         CPDF_Dictionary* resources, const CKL_FloatRect* bbox,
                                         const CPDF_ContentParseFlags* flags,
                                         const CPDF_AllStates* states, KL_INT32 level) {
  type3_colored_ = 0;
  for (KL_FLOAT& metric : type3_metrics_) metric = 0;
  document_ = document;
  page_resources_ = page_resources;
  object_list_ = object_list;
  if (content_to_user) content_to_user_ = *content_to_user;
  if (bbox) bbox_ = *bbox;
  if (flags) flags_ = *flags;
  level_ = level;
  resources_ = resources ? resources : page_resources;
  states_ = std::make_unique<CPDF_AllStates>();
  if (states) {
    states_->CopyFrom(*states);
  } else {
    states_->general_state_.New();
    states_->graph_state_.New();
    states_->text_state_.New();
    states_->color_state_.New();
  }
}

KL_UINT32 CPDF_ContentInterpreter::Parse(const KL_BYTE* data, KL_UINT32 size,
                                         KL_UINT32 max_objects) {
  if (level_ > kMaxLevel) return size;
  if (!states_)
    Initialize(document_, page_resources_, nullptr, object_list_, resources_, nullptr, nullptr,
               nullptr, level_);
  const KL_INT32 start_count = object_list_ ? object_list_->CountObjects() : 0;
  // Outside a loader's parse this call is a top-level parse of its own.
  std::optional<CPDF_ContentBudget> own_budget;
  CPDF_ContentBudget* budget = CPDF_ContentBudget::Current();
  if (!budget) budget = &own_budget.emplace();
  CPDF_ContentBudget::Scope scope(budget);
  CPDF_ContentTokenizer tokenizer(data, size);
  tokenizer_ = &tokenizer;
  for (;;) {
    if (max_objects && object_list_ &&
        static_cast<KL_UINT32>(object_list_->CountObjects() - start_count) >= max_objects) {
      break;
    }
    const CPDF_ContentTokenizer::ElementType type = tokenizer.NextElement();
    if (type == CPDF_ContentTokenizer::kEndOfData) break;
    if (type == CPDF_ContentTokenizer::kNumber) {
      PushNumber(tokenizer.GetWord());
    } else if (type == CPDF_ContentTokenizer::kName) {
      const CKL_ByteStringView word = tokenizer.GetWord();
      PushName(CKL_ByteStringView(word.GetPtr() + 1, word.GetLength() - 1));
    } else if (type == CPDF_ContentTokenizer::kObject) {
      PushObject(tokenizer.TakeObject());
    } else {
      DispatchOperator(tokenizer.GetWord());
      if (budget->IsExhausted()) aborted_ = 1;
      if (aborted_) break;
      ClearOperands();
    }
  }
  const KL_UINT32 consumed = tokenizer.GetPos();
  tokenizer_ = nullptr;
  return consumed;
}

CPDF_ContentOperand* CPDF_ContentInterpreter::NewOperandSlot() {
  if (operand_count_ < kMaxOperands) {
    return &operands_[(operand_start_ + operand_count_++) % kMaxOperands];
  }
  CPDF_ContentOperand* slot = &operands_[operand_start_];
  if (slot->kind == CPDF_ContentOperand::kObject && slot->object) slot->object->Release();
  operand_start_ = (operand_start_ + 1) % kMaxOperands;
  return slot;
}

void CPDF_ContentInterpreter::PushNumber(const CKL_ByteStringView& text) {
  CPDF_ContentOperand* slot = NewOperandSlot();
  slot->kind = CPDF_ContentOperand::kNumber;
  KL_BOOL is_integer = 1;
  KL_UINT32 bits = 0;
  KL_atonum(text, is_integer, &bits);
  slot->number.is_integer = is_integer;
  slot->number.bits = bits;
}

void CPDF_ContentInterpreter::PushName(const CKL_ByteStringView& text) {
  if (text.GetLength() > CPDF_ContentOperand::kMaxNameLength) {
    PushObject(CPDF_Name::Create(PDF_UnescapeName(text)));
    return;
  }
  CPDF_ContentOperand* slot = NewOperandSlot();
  slot->kind = CPDF_ContentOperand::kName;
  if (text.AsStdView().find('#') != std::string_view::npos) {
    const CKL_ByteString decoded = PDF_UnescapeName(text);
    slot->name.length = std::min(decoded.GetLength(), CPDF_ContentOperand::kMaxNameLength);
    memcpy(slot->name.text, static_cast<const char*>(decoded), slot->name.length);
  } else {
    slot->name.length = text.GetLength();
    if (slot->name.length) memcpy(slot->name.text, text.GetPtr(), slot->name.length);
  }
}

void CPDF_ContentInterpreter::PushObject(CPDF_Object* object) {
  CPDF_ContentOperand* slot = NewOperandSlot();
  slot->kind = CPDF_ContentOperand::kObject;
  slot->object = object;
}

void CPDF_ContentInterpreter::ClearOperands() {
  for (KL_INT32 i = 0; i < operand_count_; ++i) {
    CPDF_ContentOperand& slot = operands_[(operand_start_ + i) % kMaxOperands];
    if (slot.kind == CPDF_ContentOperand::kObject && slot.object) slot.object->Release();
    slot.kind = CPDF_ContentOperand::kObject;
    slot.object = nullptr;
  }
  operand_start_ = 0;
  operand_count_ = 0;
}

CPDF_ContentOperand* CPDF_ContentInterpreter::OperandAt(KL_INT32 index) {
  if (index < 0 || index >= operand_count_) return nullptr;
  return &operands_[(operand_start_ + operand_count_ - 1 - index) % kMaxOperands];
}

const CPDF_ContentOperand* CPDF_ContentInterpreter::OperandAt(KL_INT32 index) const {
  return const_cast<CPDF_ContentInterpreter*>(this)->OperandAt(index);
}

CPDF_Object* CPDF_ContentInterpreter::OperandObject(KL_INT32 index) {
  CPDF_ContentOperand* slot = OperandAt(index);
  if (!slot) return nullptr;
  if (slot->kind == CPDF_ContentOperand::kNumber) {
    CPDF_Number* number = CPDF_Number::Create(0);
    if (number) number->InitFromValue(slot->number.is_integer != 0, slot->number.bits);
    slot->kind = CPDF_ContentOperand::kObject;
    slot->object = number;
  } else if (slot->kind == CPDF_ContentOperand::kName) {
    CPDF_Name* name = CPDF_Name::Create(CKL_ByteString(slot->name.text, slot->name.length));
    slot->kind = CPDF_ContentOperand::kObject;
    slot->object = name;
  }
  return slot->object;
}

CKL_ByteString CPDF_ContentInterpreter::OperandString(KL_INT32 index) const {
  const CPDF_ContentOperand* slot = OperandAt(index);
  if (!slot) return CKL_ByteString();
  if (slot->kind == CPDF_ContentOperand::kName)
    return CKL_ByteString(slot->name.text, slot->name.length);
  if (slot->kind == CPDF_ContentOperand::kObject && slot->object) return slot->object->GetString();
  return CKL_ByteString();
}

KL_FLOAT CPDF_ContentInterpreter::OperandNumber(KL_INT32 index) const {
  const CPDF_ContentOperand* slot = OperandAt(index);
  if (!slot) return 0;
  if (slot->kind == CPDF_ContentOperand::kNumber) {
    if (slot->number.is_integer)
      return static_cast<KL_FLOAT>(static_cast<KL_INT32>(slot->number.bits));
    KL_FLOAT value;
    memcpy(&value, &slot->number.bits, sizeof(value));
    return value;
  }
  if (slot->kind == CPDF_ContentOperand::kObject && slot->object) return slot->object->GetNumber();
  return 0;
}

KL_INT32 CPDF_ContentInterpreter::PackKeyword(const CKL_ByteStringView& keyword) {
  KL_UINT32 code = 0;
  KL_INT32 i = 0;
  const KL_INT32 length = keyword.GetLength();
  // Each character is taken as a signed byte, so a byte above 0x7F spills
  // into the higher bytes as the table's codes were made.
  for (; i < 4 && i < length; ++i) {
    code = code * 256 + static_cast<KL_UINT32>(
                            static_cast<KL_INT32>(static_cast<signed char>(keyword.GetAt(i))));
  }
  for (; i < 4; ++i) code <<= 8;
  return static_cast<KL_INT32>(code);
}

void CPDF_ContentInterpreter::DispatchOperator(const CKL_ByteStringView& keyword) {
  const KL_INT32 code = PackKeyword(keyword);
  KL_INT32 low = 0;
  KL_INT32 high = kOperatorCount - 1;
  while (low <= high) {
    const KL_INT32 middle = (low + high) / 2;
    const KL_INT32 entry = kOperators[middle].code;
    if (entry == code) {
      (this->*kOperators[middle].handler)();
      return;
    }
    if (entry < code) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
}

void CPDF_ContentInterpreter::Handle_Discard() {}

CPDF_Object* CPDF_ContentInterpreter::FindResource(const CKL_ByteStringView& category,
                                                   const CKL_ByteStringView& name) {
  if (!resources_) return nullptr;
  if (!unloadable_resources_.empty() && unloadable_edits_ != PDF_EditCount())
    unloadable_resources_.clear();
  // The category alone for its own entry, else the category, a zero byte
  // and the name.
  auto key = [&](const CKL_ByteStringView* entry) {
    std::string text(reinterpret_cast<const char*>(category.GetRawPtr()), category.GetLength());
    if (entry) {
      text.push_back('\0');
      text.append(reinterpret_cast<const char*>(entry->GetRawPtr()), entry->GetLength());
    }
    return text;
  };
  auto unloadable = [&](const CKL_ByteStringView* entry) {
    return !unloadable_resources_.empty() && unloadable_resources_.count(key(entry)) > 0;
  };
  auto remember = [&](const CKL_ByteStringView* entry) {
    if (unloadable_resources_.empty()) unloadable_edits_ = PDF_EditCount();
    unloadable_resources_.insert(key(entry));
  };
  if (unloadable(nullptr) || unloadable(&name)) return nullptr;
  CPDF_Dictionary* dict = resources_->GetDict(category);
  if (!dict) {
    if (resources_->GetRawValue(category)) remember(nullptr);
    return nullptr;
  }
  CPDF_Object* object = dict->GetValue(name);
  if (!object && dict->GetRawValue(name)) remember(&name);
  return object;
}

void CPDF_ContentInterpreter::ApplyStates(CPDF_PageObject* object, bool with_color, bool with_text,
                                          bool with_graph) {
  object->general_state_ = states_->general_state_;
  object->clip_path_ = states_->clip_path_;
  object->content_mark_ = content_mark_;
  if (with_color) object->color_state_ = states_->color_state_;
  if (with_text) object->text_state_ = states_->text_state_;
  if (with_graph) object->graph_state_ = states_->graph_state_;
}

CKL_Matrix CPDF_ContentInterpreter::ObjectMatrix() const {
  CKL_Matrix matrix = states_->ctm_;
  matrix.Concat(content_to_user_);
  return matrix;
}

CPDF_FontHolder CPDF_ContentInterpreter::FindFontForDict(CPDF_Dictionary* font_dict) {
  if (!font_dict || !document_) return CPDF_FontHolder();
  return PDF_GetContentFont(document_, font_dict);
}

CPDF_FontHolder CPDF_ContentInterpreter::LookupFont(const CKL_ByteStringView& name) {
  CPDF_Object* resource = FindResource("Font", name);
  if (CPDF_Dictionary* dict = resource ? resource->AsDictionary() : nullptr) {
    CPDF_FontHolder font = FindFontForDict(dict);
    // Glyph procedures without resources of their own use the ones of the
    // content showing them.
    if (auto* type3 = dynamic_cast<CPDF_Type3Font*>(font.Get())) {
      type3->SetPageResources(resources_);
    }
    return font;
  }
  resource_missing_ = 1;
  return CPDF_Font::GetStockFont("Helvetica");
}
