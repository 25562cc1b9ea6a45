// libFuzzer target over the Document members: the fixture document
// (tests/data/document.pdf) opened with its form, and one document script
// per input line. A line's first byte picks the member, its second what to
// do (read a property, set it, call a method, toggle delay, or take a Field
// and keep it in a global), and the rest is the value or the arguments
// (digits pass as a number, "[a,b]" as an Array of texts, anything else as
// a text). The lines run as document scripts of up to kLinesPerScript
// lines, each line in its own try. A line that took a Field into the global
// ends its script, so that the next script's collections (the engine
// collects its whole heap before and after every script) run with that
// script's context gone, and objects only a global keeps outlive the
// Document objects that made them. A script per line spent most of a run's
// time in those collections; so did a collection of our own after each
// such script, which found what the next script's first one finds.
//
// The fixture and its runtime are built once and serve kInputsPerState
// inputs in turn (base/fuzz/kept_state.h): opening the document and
// defining the script classes cost more than most inputs. Each input
// starts with its global cleared; what it left in the document reaches at
// most the next few inputs. The seed tests give every input a fresh one.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "js/api/fuzz/text_fuzz_common.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/fields/fuzz/document_script_fuzz.h"
#include "scripting/fields/tests/field_setup.h"

namespace document_fuzz {

constexpr int kLinesPerScript = 16;

const char16_t* const kMembers[] = {
    u"ADBE",      u"author",         u"baseURL",
    u"calculate", u"creationDate",   u"creator",
    u"delay",     u"dirty",          u"documentFileName",
    u"filesize",  u"info",           u"keywords",
    u"layout",    u"modDate",        u"mouseX",
    u"mouseY",    u"numFields",      u"numPages",
    u"pageNum",   u"pageWindowRect", u"path",
    u"producer",  u"subject",        u"title",
    u"zoom",      u"zoomType",       u"bookmarkRoot",
    u"icons",     u"media",          u"Collab",
};

const char16_t* const kMethods[] = {
    u"getField",  u"addField",     u"getNthFieldName", u"removeField",
    u"resetForm", u"calculateNow", u"getPageBox",      u"submitForm",
};

// The fixture with its pages loaded; null when the engine or the file
// cannot be had.
std::unique_ptr<field_setup::FieldSetup> MakeSetup() {
  return script_fuzz::OpenFixture<field_setup::FieldSetup>("document.pdf", [] {
    JSApi_InstallFieldClasses();
    JSApi_InstallDocumentClasses();
  });
}

// One input on the fixture.
int RunInput(field_setup::FieldSetup& setup, const uint8_t* data, size_t size);

}  // namespace document_fuzz

int document_fuzz::RunInput(field_setup::FieldSetup& setup, const uint8_t* data, size_t size) {
  script_fuzz::ScriptBatch batch(setup.document.get(), document_fuzz::kLinesPerScript);
  // A Field the last input kept is not this one's.
  batch.Open(u"try { kept = null; } catch (e) {}\n");
  script_fuzz::ForEachLine(data, size, 0, 64, [&](const script_fuzz::InputLine& line) {
    const auto byte = [&](size_t i) { return line.Byte(i); };
    CKL_WideString name, value, whole;
    text_fuzz::Split(line.Body(), line.BodySize(), name, value, whole);
    const CKL_WideString argument = text_fuzz::ScriptValue(whole);
    CKL_WideString step;
    switch (byte(1) % 6) {
      case 0:
        step =
            u"String(this." +
            CKL_WideString(document_fuzz::kMembers[byte(0) % std::size(document_fuzz::kMembers)]) +
            u");";
        break;
      case 1:
        step =
            u"this." +
            CKL_WideString(document_fuzz::kMembers[byte(0) % std::size(document_fuzz::kMembers)]) +
            u" = " + argument + u";";
        break;
      case 2: {
        const CKL_WideString method(
            document_fuzz::kMethods[byte(0) % std::size(document_fuzz::kMethods)]);
        if (argument.GetLength() >= 2 && argument[0] == u'[')
          step = u"this." + method + u".apply(this, " + argument + u");";
        else
          step = u"this." + method + u"(" + argument + u");";
        break;
      }
      case 3:
        step = script_fuzz::DelayStep(u"this", byte(0) & 1);
        break;
      case 4:
        // A Field kept by a global, made through a Document object nothing
        // else keeps.
        step = u"kept = event.target.getField(" + text_fuzz::Literal(name) +
               u"); if (kept) { kept.delay = true; kept.value = " + text_fuzz::ScriptValue(value) +
               u"; }";
        break;
      default:
        step = u"if (typeof kept == 'object' && kept) { kept.delay = false; String(kept.value); }";
        break;
    }
    batch.Add(u"try { " + step + u" } catch (e) {}\n", /*ends=*/byte(1) % 6 == 4);
  });
  batch.Run();
  return 0;
}

// The Fields a global kept go at the collection after the next input
// (which clears the global) or with the fixture's runtime.
SCRIPT_FUZZ_TARGET(KL_JSApiDocumentFuzzOne, document_fuzz::MakeSetup, document_fuzz::RunInput)
