// choose, exists, hasvalue, oneof, within, if, ref, unitvalue, unittype.
#include <string>

#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/fm_builtins_imp.h"
#include "xfa/formcalc/fm_numtext.h"

namespace fm_logic {

const CFormcalc_Value& Follow(const CFormcalc_Value& value) {
  static const CFormcalc_Value* const kNull = [] {
    auto* null = new CFormcalc_Value;
    null->SetNull();
    return null;
  }();
  const CFormcalc_Value* end = value.Dereferenced();
  return end ? *end : *kNull;
}

bool OnlySpaces(std::u16string_view text) {
  return text.find_first_not_of(u' ') == std::u16string_view::npos;
}

struct Measurement {
  std::u16string number;
  std::u16string unit;
};

// Leading white space, the digits and points, white space, the unit word.
Measurement Read(std::u16string_view text) {
  auto blank = [](char16_t unit) { return unit == u' ' || (unit >= 9 && unit <= 13); };
  size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  Measurement measurement;
  while (i < text.size() && ((text[i] >= u'0' && text[i] <= u'9') || text[i] == u'.')) {
    measurement.number.push_back(text[i++]);
  }
  while (i < text.size() && blank(text[i])) ++i;
  while (i < text.size() && text[i] != u' ') measurement.unit.push_back(text[i++]);
  return measurement;
}

// 0 in, 1 mm, 2 cm, 3 pt, 4 mp; -1 for other words.
int UnitIndex(std::u16string_view word) {
  static const char16_t* const kShort[] = {u"in", u"mm", u"cm", u"pt", u"mp"};
  static const char16_t* const kLong[] = {u"inches", u"millimeters", u"centimeters", u"points",
                                          u"millipoints"};
  for (int i = 0; i < 5; ++i) {
    if (word == kShort[i] || word == kLong[i]) return i;
  }
  return -1;
}

constexpr double kFactors[5][5] = {
    {1, 25.4, 2.54, 72, 72000},
    {0.03937007874015748, 1, 0.1, 72 / 25.4, 72000 / 25.4},
    {0.39370078740157477, 10, 1, 72 / 2.54, 72000 / 2.54},
    {0.013888888888888888, 0.35277777777777775, 0.035277777777777776, 1, 1000},
    {1.388888888888889e-05, 0.00035277777777777776, 3.527777777777778e-05, 0.001, 1},
};

}  // namespace fm_logic

int FM_Choose(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
              int argc, CFormcalc_Value* args) {
  if (args[0].IsNull()) {
    result->SetNull();
    return 0;
  }
  int k = FM_ToInt32(args[0].ToNumber());
  if (k >= 1 && k <= argc - 1) {
    result->Assign(args[k]);
  } else {
    result->SetString(u"");
  }
  return 0;
}

int FM_Exists(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
              int, CFormcalc_Value* args) {
  const CFormcalc_Value& v = fm_logic::Follow(args[0]);
  result->SetNumber(v.Type() == FM_VT_OBJECT && v.Object() ? 1 : 0);
  return 0;
}

int FM_HasValue(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                CFormcalc_Value* result, int, CFormcalc_Value* args) {
  const CFormcalc_Value& v = fm_logic::Follow(args[0]);
  int has = 0;
  switch (v.Type()) {
    case FM_VT_NUMBER:
    case FM_VT_DECIMAL:
      has = 1;
      break;
    case FM_VT_STRING:
      has = !fm_logic::OnlySpaces(v.String() ? v.String()->View() : u"");
      break;
    case FM_VT_OBJECT:
      if (v.Object()) {
        CFormcalc_Value value;
        v.Object()->GetValue(&value);
        std::u16string text = FM_TextOf(value);
        has = text != u"null" && !fm_logic::OnlySpaces(text);
      }
      break;
    default:
      break;
  }
  result->SetNumber(has);
  return 0;
}

int FM_OneOf(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int argc, CFormcalc_Value* args) {
  int found = 0;
  for (int i = 1; i < argc && !found; ++i) found = args[0].Compare(args[i]) == 0;
  result->SetNumber(found);
  return 0;
}

int FM_Within(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
              int, CFormcalc_Value* args) {
  const CFormcalc_Value& s = fm_logic::Follow(args[0]);
  const CFormcalc_Value& low = fm_logic::Follow(args[1]);
  const CFormcalc_Value& high = fm_logic::Follow(args[2]);
  if (s.IsNull()) {
    result->SetNull();
    return 0;
  }
  bool inside;
  if (s.Type() == FM_VT_STRING) {
    CFormcalc_String text = s.ToStringValue();
    inside = text.Compare(low.ToStringValue()) > 0 && text.Compare(high.ToStringValue()) < 0;
  } else {
    double n = s.ToNumber();
    inside = low.ToNumber() < n && n < high.ToNumber();
  }
  result->SetNumber(inside ? 1 : 0);
  return 0;
}

int FM_If(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
          int argc, CFormcalc_Value* args) {
  if (fm_logic::Follow(args[0]).ToBoolean()) {
    result->Assign(fm_logic::Follow(args[1]));
  } else if (argc > 2) {
    result->Assign(args[2]);
  } else {
    result->SetNull();
  }
  return 0;
}

// References point at values the run owns, so none outlives what it names.
int FM_Ref(CFormcalc_ExecContext* context, CFormcalc_Object*, CFormcalc_Object*,
           CFormcalc_Value* result, int, CFormcalc_Value* args) {
  const CFormcalc_Value& v = args[0];
  if (v.Type() == FM_VT_NULL) {
    result->SetReference(nullptr);
  } else if (v.Type() == FM_VT_OBJECT) {
    result->SetReference(context ? context->MakeRefTarget(v) : nullptr);
  } else if (v.Type() == FM_VT_ARRAY) {
    const CFormcalc_Value* first = v.ArrayItem(0);
    result->SetReference(first && context ? context->MakeRefTarget(*first) : nullptr);
  } else {
    result->Assign(v);
  }
  return 0;
}

int FM_UnitType(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                CFormcalc_Value* result, int, CFormcalc_Value* args) {
  static const char16_t* const kNames[] = {u"in", u"mm", u"cm", u"pt", u"mp"};
  if (args[0].IsNull()) {
    result->SetString(u"");
    return 0;
  }
  int unit = fm_logic::UnitIndex(fm_logic::Read(FM_TextOf(args[0])).unit);
  result->SetString(unit < 0 ? u"" : kNames[unit]);
  return 0;
}

int FM_UnitValue(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                 CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  fm_logic::Measurement source = fm_logic::Read(FM_TextOf(args[0]));
  double number = FM_ParseNumber(source.number);
  int from = fm_logic::UnitIndex(FM_LowerAscii(source.unit));
  int to = from;
  if (argc > 1) to = fm_logic::UnitIndex(FM_LowerAscii(fm_logic::Read(FM_TextOf(args[1])).unit));
  // An unknown unit on either side leaves the number as it is.
  if (from >= 0 && to >= 0 && from != to) number *= fm_logic::kFactors[from][to];
  result->SetNumber(number);
  return 0;
}
