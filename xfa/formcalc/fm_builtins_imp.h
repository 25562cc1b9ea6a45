// The handlers of the built-in table, by family, and what they share.
#ifndef XFA_FORMCALC_FM_BUILTINS_IMP_H_
#define XFA_FORMCALC_FM_BUILTINS_IMP_H_

#include <string>
#include <string_view>

#include "xfa/formcalc/cformcalc_object.h"

// The longest text a built-in builds (units); a longer result is an
// allocation failure: a text result without a string.
constexpr size_t FM_MAX_TEXT_UNITS = size_t{1} << 24;

// Sets a text result, or a text without a string past the cap.
void FM_SetTextResult(CFormcalc_Value* result, std::u16string_view text);
// The value's text (absent reads as empty).
std::u16string FM_TextOf(const CFormcalc_Value& value);

#define FM_BUILTIN(name)                                                     \
  int name(CFormcalc_ExecContext* context, CFormcalc_Object* object,         \
           CFormcalc_Object* this_object, CFormcalc_Value* result, int argc, \
           CFormcalc_Value* args)

// Math.
FM_BUILTIN(FM_Abs);
FM_BUILTIN(FM_Avg);
FM_BUILTIN(FM_Ceil);
FM_BUILTIN(FM_Count);
FM_BUILTIN(FM_Floor);
FM_BUILTIN(FM_Max);
FM_BUILTIN(FM_Min);
FM_BUILTIN(FM_Mod);
FM_BUILTIN(FM_Round);
FM_BUILTIN(FM_Sum);
// Logical, reference and unit.
FM_BUILTIN(FM_Choose);
FM_BUILTIN(FM_Exists);
FM_BUILTIN(FM_HasValue);
FM_BUILTIN(FM_OneOf);
FM_BUILTIN(FM_Within);
FM_BUILTIN(FM_If);
FM_BUILTIN(FM_Ref);
FM_BUILTIN(FM_UnitValue);
FM_BUILTIN(FM_UnitType);
// Dates and times.
FM_BUILTIN(FM_Date);
FM_BUILTIN(FM_Date2Num);
FM_BUILTIN(FM_DateFmt);
FM_BUILTIN(FM_IsoDate2Num);
FM_BUILTIN(FM_IsoTime2Num);
FM_BUILTIN(FM_LocalDateFmt);
FM_BUILTIN(FM_LocalTimeFmt);
FM_BUILTIN(FM_Num2Date);
FM_BUILTIN(FM_Num2GMTime);
FM_BUILTIN(FM_Num2Time);
FM_BUILTIN(FM_Time);
FM_BUILTIN(FM_Time2Num);
FM_BUILTIN(FM_TimeFmt);
// Finance.
FM_BUILTIN(FM_Apr);
FM_BUILTIN(FM_CTerm);
FM_BUILTIN(FM_FV);
FM_BUILTIN(FM_IPmt);
FM_BUILTIN(FM_NPV);
FM_BUILTIN(FM_Pmt);
FM_BUILTIN(FM_PPmt);
FM_BUILTIN(FM_PV);
FM_BUILTIN(FM_Rate);
FM_BUILTIN(FM_Term);
// HTTP.
FM_BUILTIN(FM_Get);
FM_BUILTIN(FM_Post);
FM_BUILTIN(FM_Put);
// Strings.
FM_BUILTIN(FM_At);
FM_BUILTIN(FM_Concat);
FM_BUILTIN(FM_Decode);
FM_BUILTIN(FM_Encode);
FM_BUILTIN(FM_Format);
FM_BUILTIN(FM_Left);
FM_BUILTIN(FM_Len);
FM_BUILTIN(FM_Lower);
FM_BUILTIN(FM_Ltrim);
FM_BUILTIN(FM_Parse);
FM_BUILTIN(FM_Replace);
FM_BUILTIN(FM_Right);
FM_BUILTIN(FM_Rtrim);
FM_BUILTIN(FM_Space);
FM_BUILTIN(FM_Str);
FM_BUILTIN(FM_Stuff);
FM_BUILTIN(FM_Substr);
FM_BUILTIN(FM_Uuid);
FM_BUILTIN(FM_Upper);
FM_BUILTIN(FM_WordNum);

#undef FM_BUILTIN

#endif  // XFA_FORMCALC_FM_BUILTINS_IMP_H_
