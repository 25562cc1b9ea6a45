// libFuzzer target over the Annotation members: the fixture document
// (tests/data/annotation.pdf) with one annotation of every subtype, and one
// document script per input line. A line's first byte picks the annotation
// (and so the subtype) or the member, its second what to do (bind the
// annotation, read a property, set it, switch the delay, call destroy, or
// read every property at once), and the rest is the value: "n", "i" and "I"
// give NaN and the infinities, "L" an Array of length 4294967295, "[a,b]"
// a nested Array of such values, "{v}" an object holding one, a number and
// anything else a text (annot_script_value.h, shared with the addAnnot
// target). Collection is forced between the lines.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "base/fuzz/fuzz_entry.h"
#include "js/api/fuzz/text_fuzz_common.h"
#include "js/engine/js_engine.h"
#include "scripting/annotation/cjs_annotation.h"
#include "scripting/annotation/fuzz/annot_script_value.h"
#include "scripting/annotation/tests/annotation_setup.h"
#include "scripting/fields/fuzz/document_script_fuzz.h"

namespace annotation_setter_fuzz {

struct Target {
  int page;
  const char16_t* nm;
};
const Target kTargets[] = {
    {0, u"caret"},   {1, u"circle"}, {2, u"attach"},    {3, u"free"},       {4, u"highlight"},
    {5, u"ink"},     {6, u"line"},   {7, u"polygon"},   {8, u"polyline"},   {9, u"sound"},
    {10, u"square"}, {10, u""},      {11, u"squiggly"}, {12, u"stamp"},     {13, u"strikeout"},
    {14, u"note"},   {14, u"reply"}, {14, u"grouped"},  {15, u"underline"}, {16, u"link"},
    {17, u"widget"}, {18, u"lower"},
};

}  // namespace annotation_setter_fuzz

int KL_JSApiAnnotationFuzzOne(const uint8_t* data, size_t size) {
  using namespace annotation_setter_fuzz;
  if (!text_fuzz::StartEngine()) return 0;
  annotation_setup::InstallTestClasses();
  annotation_setup::AnnotSetup setup("annotation.pdf");
  if (!setup.document) return 0;
  setup.LoadPages();
  const auto properties = CJS_AnnotationImpl::GetPropertyTable();
  script_fuzz::ForEachLine(data, size, 0, 64, [&](const script_fuzz::InputLine& line) {
    const auto byte = [&](size_t i) { return line.Byte(i); };
    const CKL_WideString text = line.BodyText();
    int pos = 0;
    const CKL_WideString value = annot_fuzz::ScriptValue(text, pos, 0);
    const CKL_WideString member(properties[byte(0) % properties.size()].name);
    CKL_WideString step;
    switch (byte(1) % 7) {
      case 0: {
        const Target& target = kTargets[byte(0) % std::size(kTargets)];
        step = u"a = this.bindAnnot(" +
               CKL_WideString::FromUTF8(std::to_string(target.page).c_str()) + u", " +
               text_fuzz::Literal(target.nm) + u");";
        break;
      }
      case 1:
        step = u"String(a." + member + u");";
        break;
      case 2:
        step = u"a." + member + u" = " + value + u";";
        break;
      case 3:
        step = script_fuzz::DelayStep(u"a", byte(0) & 1);
        break;
      case 4:
        step = u"a.destroy();";
        break;
      case 5:
        step = u"for (var k in a) { try { String(a[k]); } catch (e) {} }";
        break;
      default:
        step = u"try { a.delay = true; a." + member + u" = " + value +
               u"; } finally { a.delay = false; }";
        break;
    }
    CKL_WideString info;
    field_setup::RunDocumentScript(
        setup.document.get(),
        u"try { if (typeof a != 'undefined' || " +
            CKL_WideString(step.Find(u"bindAnnot") >= 0 ? u"true" : u"false") + u") { " + step +
            u" } } catch (e) {}",
        info);
    JSEngine_CollectGarbage();
  });
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSApiAnnotationFuzzOne)
