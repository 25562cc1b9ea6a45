// libFuzzer target over addAnnot: property objects built from the input go
// through the property import and the builders on the annotation fixture
// (tests/data/annotation.pdf). Each input line is one step: its first byte
// picks a property key (or a type text), its second what to do (set the key
// to the line's value, pick the type, call addAnnot, start a new object, or
// call addAnnot and read every property of the result), and the rest is the
// value: "n", "i" and "I" give NaN and the infinities, "L" an Array of
// length 4294967295, "[a,b]" a nested Array of such values, "{v}" an object
// holding one, digits a number and anything else a text. The lines run as
// document scripts of up to kLinesPerScript lines each, every line in its
// own try; a line that called addAnnot ends its script when its second
// byte / 5 is even, so that the next script's collections (the engine
// collects its whole heap before and after every script) run with that
// script's context gone, which only the objects it kept outlive. The first
// kEndsPerInput such lines of an input end their script; later ones run on
// in the script they are in. Those collections were still a third of a
// run, at some eleven a run, while a few script ends reach what one does; a
// script per line, and a collection of our own after each such script, had
// been most of it before.
//
// The fixture and its runtime are built once and serve kInputsPerState
// inputs in turn (base/fuzz/kept_state.h): opening the document, loading
// its pages and defining the script classes cost more than most inputs.
// Each input starts with a new property object; the annotations it added
// stay for at most the next few inputs. The seed tests give every input a
// fresh fixture.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "js/api/fuzz/text_fuzz_common.h"
#include "scripting/annotation/fuzz/annot_script_value.h"
#include "scripting/annotation/tests/annotation_setup.h"
#include "scripting/fields/fuzz/document_script_fuzz.h"

namespace addannot_fuzz {

constexpr int kLinesPerScript = 32;
constexpr int kEndsPerInput = 3;

constexpr const char16_t* kKeys[] = {
    u"type",
    u"page",
    u"alignment",
    u"arrowBegin",
    u"arrowEnd",
    u"attachIcon",
    u"author",
    u"borderEffectStyle",
    u"borderEffectIntensity",
    u"caretSymbol",
    u"contents",
    u"dash",
    u"fillColor",
    u"gestures",
    u"hidden",
    u"leaderExtend",
    u"lineEnding",
    u"noteIcon",
    u"name",
    u"opacity",
    u"point",
    u"points",
    u"popupOpen",
    u"popupRect",
    u"print",
    u"quads",
    u"readOnly",
    u"rect",
    u"soundIcon",
    u"strokeColor",
    u"style",
    u"subject",
    u"textFont",
    u"textSize",
    u"width",
    u"vertices",
    u"NM",
};

constexpr const char16_t* kTypes[] = {
    u"Caret", u"Circle",    u"FileAttachment", u"FreeText",  u"Highlight", u"Ink",
    u"Line",  u"Polygon",   u"Polyline",       u"Sound",     u"Square",    u"Squiggly",
    u"Stamp", u"StrikeOut", u"Text",           u"Underline", u"PolyLine",  u"",
};

// The fixture with its pages loaded; null when the engine or the file
// cannot be had.
std::unique_ptr<annotation_setup::AnnotSetup> MakeSetup() {
  return script_fuzz::OpenFixture<annotation_setup::AnnotSetup>(
      "annotation.pdf", annotation_setup::InstallTestClasses);
}

// One input on the fixture.
int RunInput(annotation_setup::AnnotSetup& setup, const uint8_t* data, size_t size);

}  // namespace addannot_fuzz

int addannot_fuzz::RunInput(annotation_setup::AnnotSetup& setup, const uint8_t* data, size_t size) {
  using namespace addannot_fuzz;
  script_fuzz::ScriptBatch batch(setup.document.get(), kLinesPerScript,
                                 u"if (typeof p == 'undefined') p = {};\n");
  // The property object of the last input is not this one's.
  batch.Open(u"p = {};\n");
  int ends = 0;
  script_fuzz::ForEachLine(data, size, 0, 64, [&](const script_fuzz::InputLine& line) {
    const auto byte = [&](size_t i) { return line.Byte(i); };
    const CKL_WideString text = line.BodyText();
    int pos = 0;
    const CKL_WideString value = annot_fuzz::ScriptValue(text, pos, 0);
    const CKL_WideString key(kKeys[byte(0) % std::size(kKeys)]);
    CKL_WideString step;
    switch (byte(1) % 5) {
      case 0:
        step = u"p[" + text_fuzz::Literal(key) + u"] = " + value + u";";
        break;
      case 1:
        step = u"p.type = " + text_fuzz::Literal(kTypes[byte(0) % std::size(kTypes)]) + u";";
        break;
      case 2:
        step = u"this.addAnnot(p);";
        break;
      case 3:
        step = u"p = {};";
        break;
      default:
        step = u"var r = this.addAnnot(p); for (var k in r) { try { String(r[k]); } catch (e) {} }";
        break;
    }
    const bool added = byte(1) % 5 == 2 || byte(1) % 5 == 4;
    const bool ends_script = added && byte(1) / 5 % 2 == 0 && ends < kEndsPerInput;
    if (ends_script) ++ends;
    batch.Add(u"try { " + step + u" } catch (e) {}\n", ends_script);
  });
  batch.Run();
  return 0;
}

SCRIPT_FUZZ_TARGET(KL_JSApiAddAnnotFuzzOne, addannot_fuzz::MakeSetup, addannot_fuzz::RunInput)
