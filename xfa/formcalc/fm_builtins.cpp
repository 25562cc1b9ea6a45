#include "xfa/formcalc/fm_builtins.h"

#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/cformcalc_hostobject.h"
#include "xfa/formcalc/fm_builtins_imp.h"

namespace fm_builtins {

constexpr std::array<FM_BuiltinRow, FM_BUILTIN_COUNT> kTable = {{
    {u"abs", FM_Abs, 1, 1},
    {u"avg", FM_Avg, 1, -1},
    {u"ceil", FM_Ceil, 1, 1},
    {u"count", FM_Count, 1, -1},
    {u"floor", FM_Floor, 1, 1},
    {u"max", FM_Max, 1, -1},
    {u"min", FM_Min, 1, -1},
    {u"mod", FM_Mod, 2, 2},
    {u"round", FM_Round, 1, 2},
    {u"sum", FM_Sum, 1, -1},
    {u"date", FM_Date, 0, 0},
    {u"date2num", FM_Date2Num, 1, 3},
    {u"datefmt", FM_DateFmt, 0, 2},
    {u"isodate2num", FM_IsoDate2Num, 1, 1},
    {u"isotime2num", FM_IsoTime2Num, 1, 1},
    {u"localdatefmt", FM_LocalDateFmt, 0, 2},
    {u"localtimefmt", FM_LocalTimeFmt, 0, 2},
    {u"num2date", FM_Num2Date, 1, 3},
    {u"num2gmtime", FM_Num2GMTime, 1, 3},
    {u"num2time", FM_Num2Time, 1, 3},
    {u"time", FM_Time, 0, 0},
    {u"time2num", FM_Time2Num, 1, 3},
    {u"timefmt", FM_TimeFmt, 0, 2},
    {u"apr", FM_Apr, 3, 3},
    {u"cterm", FM_CTerm, 3, 3},
    {u"fv", FM_FV, 3, 3},
    {u"ipmt", FM_IPmt, 5, 5},
    {u"npv", FM_NPV, 2, -1},
    {u"pmt", FM_Pmt, 3, 3},
    {u"ppmt", FM_PPmt, 5, 5},
    {u"pv", FM_PV, 3, 3},
    {u"rate", FM_Rate, 3, 3},
    {u"term", FM_Term, 3, 3},
    {u"choose", FM_Choose, 2, -1},
    {u"exists", FM_Exists, 1, 1},
    {u"hasvalue", FM_HasValue, 1, 1},
    {u"oneof", FM_OneOf, 2, -1},
    {u"within", FM_Within, 3, 3},
    {u"at", FM_At, 2, 2},
    {u"concat", FM_Concat, 1, -1},
    {u"decode", FM_Decode, 1, 2},
    {u"encode", FM_Encode, 1, 2},
    {u"format", FM_Format, 2, -1},
    {u"left", FM_Left, 2, 2},
    {u"len", FM_Len, 1, 1},
    {u"lower", FM_Lower, 1, 2},
    {u"ltrim", FM_Ltrim, 1, 1},
    {u"parse", FM_Parse, 2, 2},
    {u"replace", FM_Replace, 2, 3},
    {u"right", FM_Right, 2, 2},
    {u"rtrim", FM_Rtrim, 1, 1},
    {u"space", FM_Space, 1, 1},
    {u"str", FM_Str, 1, 3},
    {u"stuff", FM_Stuff, 3, 4},
    {u"substr", FM_Substr, 3, 3},
    {u"uuid", FM_Uuid, 0, 1},
    {u"upper", FM_Upper, 1, 2},
    {u"wordnum", FM_WordNum, 1, 3},
    {u"get", FM_Get, 1, 1},
    {u"post", FM_Post, 2, 5},
    {u"put", FM_Put, 2, 3},
    {u"ref", FM_Ref, 1, 1},
    {u"unitvalue", FM_UnitValue, 1, 2},
    {u"unittype", FM_UnitType, 1, 1},
    {u"if", FM_If, 2, 3},
}};

}  // namespace fm_builtins

const std::array<FM_BuiltinRow, FM_BUILTIN_COUNT>& FM_GetBuiltinTable() {
  return fm_builtins::kTable;
}

const FM_BuiltinRow* FM_FindBuiltin(std::u16string_view lower_name) {
  for (const FM_BuiltinRow& row : fm_builtins::kTable) {
    if (lower_name == row.name) return &row;
  }
  return nullptr;
}

void FM_RegisterBuiltins(CFormcalc_Object* scope) {
  for (const FM_BuiltinRow& row : fm_builtins::kTable) {
    scope->Table().InsertOwned(
        row.name,
        std::make_unique<CFormcalc_BuiltinObject>(row.name, row.handler, row.minimum, row.maximum),
        FM_PROP_BUILTIN_FLAGS);
  }
}

std::unique_ptr<CFormcalc_Object> FM_RegisterGlobals(CFormcalc_Context* context, void* host_data) {
  auto scope = std::make_unique<CFormcalc_GlobalScope>(context);
  FM_RegisterBuiltins(scope.get());
  for (int i = 0; i < context->ClassCount(); ++i) {
    const CFormcalc_ClassDef* def = context->GetClass(i);
    if (!def->global) continue;
    // The class's one object: declared properties unset, its methods, and
    // the class's destroy callback when the global scope goes.
    auto singleton = std::make_unique<CFormcalc_ClassSingleton>(context, i);
    CFormcalc_Value unset;
    def->properties.ForEach([&](std::u16string_view name, const CFormcalc_MemberDef&) {
      singleton->Table().Insert(name, unset, 0);
    });
    def->methods.ForEach([&](std::u16string_view name, const CFormcalc_MemberDef& member) {
      singleton->Table().InsertOwned(
          name, std::make_unique<CFormcalc_HostMethodObject>(name, member.method, member.max_args),
          0);
    });
    if (def->construct) def->construct(host_data, singleton.get(), nullptr);
    singleton->destroy = def->destroy;
    singleton->owner = context->Key() ? context->Key()->GetOwnerHandle() : nullptr;
    scope->Table().InsertOwned(def->name.View(), std::move(singleton), FM_PROP_GLOBAL_CLASS_FLAGS);
  }
  return scope;
}
