#include "js/api/cjs_printparams.h"

#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"

namespace cjs_printparams {

constexpr CJS_PropertySpec kProperties[] = {
    JSAPI_PROPERTY(CJS_PrintParamsImpl, binaryOK),
    JSAPI_PROPERTY(CJS_PrintParamsImpl, interactive),
    JSAPI_PROPERTY(CJS_PrintParamsImpl, constants),
    JSAPI_PROPERTY(CJS_PrintParamsImpl, bitmapDPI),
};

struct Member {
  const char16_t* name;
  int32_t value;
};
struct ConstantSet {
  const char16_t* name;
  std::initializer_list<Member> members;
};

const ConstantSet kConstantSets[] = {
    {u"bookletBindings", {{u"Left", 0}, {u"Right", 1}, {u"LeftTall", 2}, {u"RightTall", 3}}},
    {u"bookletDuplexModes", {{u"BothSides", 0}, {u"FrontSideOnly", 1}, {u"BackSideOnly", 2}}},
    {u"colorOverrides", {{u"auto", 0}, {u"gray", 1}, {u"mono", 2}}},
    {u"fontPolicies", {{u"everyPage", 2}, {u"jobStart", 0}, {u"pageRange", 1}}},
    {u"handling",
     {{u"none", 1},
      {u"fit", 2},
      {u"shrink", 3},
      {u"tileAll", 5},
      {u"tileLarge", 4},
      {u"nUp", 6},
      {u"booklet", 7}}},
    {u"nUpPageOrders", {{u"Horizontal", 0}, {u"HorizontalReversed", 1}, {u"Vertical", 2}}},
    {u"printContents", {{u"doc", 0}, {u"docAndComments", 1}, {u"formFieldsOnly", 2}}},
    {u"flagValues",
     {{u"applyOverPrint", 0x20000},
      {u"applySoftProofSettings", 0x200000},
      {u"applyWorkingColorSpaces", 0x40000},
      {u"emitHalftones", 0x1},
      {u"emitPostScriptXObjects", 0x80000},
      {u"emitFormsAsPSForms", 0x400000},
      {u"maxJP2KRes", 0x800000},
      {u"setPageSize", 0x400},
      {u"suppressBG", 0x10},
      {u"suppressCenter", 0x100},
      {u"suppressCJKFontSubst", 0x40},
      {u"suppressCropClip", 0x4},
      {u"suppressRotate", 0x80},
      {u"suppressTransfer", 0x8},
      {u"suppressUCR", 0x20},
      {u"useTrapAnnots", 0x1000000},
      {u"usePrintersMarks", 0x2000000}}},
    {u"rasterFlagValues",
     {{u"textToOutline", 1},
      {u"strokesToOutline", 2},
      {u"allowComplexClip", 4},
      {u"preserveOverprint", 8}}},
    {u"subsets", {{u"all", -3}, {u"even", -5}, {u"odd", -4}}},
    {u"tileMarks", {{u"none", 0}, {u"west", 1}, {u"east", 2}}},
    {u"usages", {{u"auto", 0}, {u"use", 1}, {u"noUse", 2}}},
    {u"interactionLevel", {{u"full", 0}, {u"automatic", 1}, {u"silent", 2}}},
};

// Every setter stores the assigned value's integer: true 1, false 0.
bool IntegerField(CJS_PropertyValue& value, int32_t& field) {
  if (value.IsGetting())
    value.PutInt(field);
  else
    value.GetInteger(field);
  return true;
}

}  // namespace cjs_printparams

std::span<const CJS_PropertySpec> CJS_PrintParams::GetPropertyTable() {
  return cjs_printparams::kProperties;
}

bool CJS_PrintParamsImpl::binaryOK(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_printparams::IntegerField(value, binary_ok_);
}
bool CJS_PrintParamsImpl::bitmapDPI(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_printparams::IntegerField(value, bitmap_dpi_);
}
bool CJS_PrintParamsImpl::interactive(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_printparams::IntegerField(value, interactive_);
}

bool CJS_PrintParamsImpl::constants(CJS_ContextKey* key, CJS_PropertyValue& value,
                                    CKL_WideString&) {
  if (value.IsSetting()) return false;
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  CJS_ScriptRuntime* runtime = context ? context->GetRuntime() : nullptr;
  if (!runtime) return false;
  Dobject* outer = JSEngine_NewObject(runtime, key, -1);
  if (!outer) return false;
  for (const cjs_printparams::ConstantSet& set : cjs_printparams::kConstantSets) {
    Dobject* inner = JSEngine_NewObject(runtime, key, -1);
    if (!inner) return false;
    for (const cjs_printparams::Member& member : set.members)
      JSEngine_PutPropertyInt(inner, member.name, member.value);
    JSEngine_PutPropertyObject(outer, set.name, inner);
  }
  value.PutHostObject(outer);
  return true;
}
