// libFuzzer target over the Field properties of form fields: the fixture
// form (tests/data/fields.pdf) opened as a document, and a document script
// made from the input. Each input line is one step: its first byte picks
// the property, its second what to do (read it, set it, set delay on or
// off, or clear the Document's delay), and the rest, cut at "|", gives the
// field name and the value (digits pass as a number, "[a,b]" as an Array
// of texts, anything else as a text). A method step calls a Field method
// (or the Document's addField) with the value as its arguments; the file
// dialogs are left out: there is no dialog service to answer them.
//
// The fixture and its runtime are built once and serve kInputsPerState
// inputs in turn (base/fuzz/kept_state.h): opening the form and defining
// the script classes cost more than most inputs. Each input starts its
// script with its own globals; what it left in the form reaches at most
// the next few inputs. The seed tests give every input a fresh fixture.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "js/api/fuzz/text_fuzz_common.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/fields/fuzz/document_script_fuzz.h"
#include "scripting/fields/tests/field_setup.h"

namespace field_fuzz {

const char16_t* const kProperties[] = {
    u"value",
    u"valueAsString",
    u"defaultValue",
    u"currentValueIndices",
    u"numItems",
    u"calcOrderIndex",
    u"charLimit",
    u"comb",
    u"commitOnSelChange",
    u"doNotScroll",
    u"doNotSpellCheck",
    u"editable",
    u"fileSelect",
    u"multiline",
    u"multipleSelection",
    u"password",
    u"readonly",
    u"required",
    u"richText",
    u"name",
    u"type",
    u"userName",
    u"submitName",
    u"richValue",
    u"defaultStyle",
    u"source",
    u"delay",
    u"doc",
    u"alignment",
    u"borderStyle",
    u"lineWidth",
    u"fillColor",
    u"strokeColor",
    u"textColor",
    u"textFont",
    u"textSize",
    u"highlight",
    u"rotation",
    u"rect",
    u"display",
    u"hidden",
    u"print",
    u"page",
    u"buttonAlignX",
    u"buttonAlignY",
    u"buttonFitBounds",
    u"buttonPosition",
    u"buttonScaleHow",
    u"buttonScaleWhen",
    u"style",
    u"radiosInUnison",
    u"exportValues",
};

const char16_t* const kMethods[] = {
    u"buttonGetCaption", u"buttonGetIcon", u"buttonImportIcon", u"buttonSetCaption",
    u"buttonSetIcon",    u"checkThisBox",  u"clearItems",       u"defaultIsChecked",
    u"deleteItemAt",     u"getArray",      u"getItemAt",        u"getLock",
    u"insertItemAt",     u"isBoxChecked",  u"isDefaultChecked", u"setAction",
    u"setFocus",         u"setItems",      u"setLock",          u"signatureInfo",
};

const char16_t* const kFieldTypes[] = {u"text",     u"checkbox", u"radiobutton", u"listbox",
                                       u"combobox", u"button",   u"signature"};

CKL_WideString Number(int number) {
  return CKL_WideString::FromUTF8(std::to_string(number).c_str());
}

// The fixture with its pages loaded; null when the engine or the file
// cannot be had.
std::unique_ptr<field_setup::FieldSetup> MakeSetup() {
  return script_fuzz::OpenFixture<field_setup::FieldSetup>("fields.pdf",
                                                           [] { JSApi_InstallFieldClasses(); });
}

// One input on the fixture.
int RunInput(field_setup::FieldSetup& setup, const uint8_t* data, size_t size);

}  // namespace field_fuzz

int field_fuzz::RunInput(field_setup::FieldSetup& setup, const uint8_t* data, size_t size) {
  CKL_WideString script(u"var d = this, f = null;\n");
  script_fuzz::ForEachLine(data, size, 0, 64, [&](const script_fuzz::InputLine& line) {
    const auto byte = [&](size_t i) { return line.Byte(i); };
    const CKL_WideString property(
        field_fuzz::kProperties[byte(0) % std::size(field_fuzz::kProperties)]);
    const int op = byte(1) % 7;
    CKL_WideString name, value, whole;
    text_fuzz::Split(line.Body(), line.BodySize(), name, value, whole);
    CKL_WideString step = u"f = d.getField(" + text_fuzz::Literal(name) + u"); if (f) { ";
    switch (op) {
      case 0:
        step += u"String(f." + property + u");";
        break;
      case 1:
        step += u"f." + property + u" = " + text_fuzz::ScriptValue(value) + u";";
        break;
      case 2:
        step += u"f.delay = true;";
        break;
      case 3:
        step += u"f.delay = false;";
        break;
      case 4:
        step += u"d.delay = false;";
        break;
      case 5: {
        // Arguments: the value as one argument, an Array's elements spread.
        const CKL_WideString method(
            field_fuzz::kMethods[byte(0) % std::size(field_fuzz::kMethods)]);
        const CKL_WideString args = text_fuzz::ScriptValue(value);
        if (args.GetLength() >= 2 && args[0] == u'[')
          step += u"f." + method + u".apply(f, " + args + u");";
        else
          step += u"f." + method + u"(" + args + u", f.buttonGetIcon ? 1 : 0);";
        break;
      }
      default: {
        const CKL_WideString type(
            field_fuzz::kFieldTypes[byte(0) % std::size(field_fuzz::kFieldTypes)]);
        step += u"} { d.addField(" + text_fuzz::Literal(name) + u", \"" + type + u"\", " +
                field_fuzz::Number(byte(0) % 3) + u", [" + field_fuzz::Number(byte(0)) +
                u", 300, 20, " + field_fuzz::Number(byte(1)) + u"]);";
        break;
      }
    }
    script += u"try { " + step + u" } } catch (e) { String(e.message); }\n";
  });
  CKL_WideString info;
  field_setup::RunDocumentScript(setup.document.get(), script, info);
  return 0;
}

SCRIPT_FUZZ_TARGET(KL_JSApiFieldFuzzOne, field_fuzz::MakeSetup, field_fuzz::RunInput)
