#include "xfa/formcalc/fm_builtins.h"

#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/cformcalc_hostobject.h"

namespace fm_builtins {

// Stands in for a family of functions not built yet: the result is null.
int Pending(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
            int, CFormcalc_Value*) {
  result->SetNull();
  return 0;
}

constexpr std::array<FM_BuiltinRow, FM_BUILTIN_COUNT> kTable = {{
    {u"abs", Pending, 1, 1},          {u"avg", Pending, 1, -1},
    {u"ceil", Pending, 1, 1},         {u"count", Pending, 1, -1},
    {u"floor", Pending, 1, 1},        {u"max", Pending, 1, -1},
    {u"min", Pending, 1, -1},         {u"mod", Pending, 2, 2},
    {u"round", Pending, 1, 2},        {u"sum", Pending, 1, -1},
    {u"date", Pending, 0, 0},         {u"date2num", Pending, 1, 3},
    {u"datefmt", Pending, 0, 2},      {u"isodate2num", Pending, 1, 1},
    {u"isotime2num", Pending, 1, 1},  {u"localdatefmt", Pending, 0, 2},
    {u"localtimefmt", Pending, 0, 2}, {u"num2date", Pending, 1, 3},
    {u"num2gmtime", Pending, 1, 3},   {u"num2time", Pending, 1, 3},
    {u"time", Pending, 0, 0},         {u"time2num", Pending, 1, 3},
    {u"timefmt", Pending, 0, 2},      {u"apr", Pending, 3, 3},
    {u"cterm", Pending, 3, 3},        {u"fv", Pending, 3, 3},
    {u"ipmt", Pending, 5, 5},         {u"npv", Pending, 2, -1},
    {u"pmt", Pending, 3, 3},          {u"ppmt", Pending, 5, 5},
    {u"pv", Pending, 3, 3},           {u"rate", Pending, 3, 3},
    {u"term", Pending, 3, 3},         {u"choose", Pending, 2, -1},
    {u"exists", Pending, 1, 1},       {u"hasvalue", Pending, 1, 1},
    {u"oneof", Pending, 2, -1},       {u"within", Pending, 3, 3},
    {u"at", Pending, 2, 2},           {u"concat", Pending, 1, -1},
    {u"decode", Pending, 1, 2},       {u"encode", Pending, 1, 2},
    {u"format", Pending, 2, -1},      {u"left", Pending, 2, 2},
    {u"len", Pending, 1, 1},          {u"lower", Pending, 1, 2},
    {u"ltrim", Pending, 1, 1},        {u"parse", Pending, 2, 2},
    {u"replace", Pending, 2, 3},      {u"right", Pending, 2, 2},
    {u"rtrim", Pending, 1, 1},        {u"space", Pending, 1, 1},
    {u"str", Pending, 1, 3},          {u"stuff", Pending, 3, 4},
    {u"substr", Pending, 3, 3},       {u"uuid", Pending, 0, 1},
    {u"upper", Pending, 1, 2},        {u"wordnum", Pending, 1, 3},
    {u"get", Pending, 1, 1},          {u"post", Pending, 2, 5},
    {u"put", Pending, 2, 3},          {u"ref", Pending, 1, 1},
    {u"unitvalue", Pending, 1, 2},    {u"unittype", Pending, 1, 1},
    {u"if", Pending, 2, 3},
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
    CFormcalc_ClassDef* def = context->GetClass(i);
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
    def->singleton = singleton.get();
    scope->Table().InsertOwned(def->name.View(), std::move(singleton), FM_PROP_GLOBAL_CLASS_FLAGS);
  }
  return scope;
}
