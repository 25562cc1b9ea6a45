// libFuzzer target over form structure editing: the input is a PDF file,
// opened from memory, whose form is edited by a script drawn from a hash of
// the input: fields added (NewField), renamed and deleted by name and by
// field, to names taken from the form's own fields, their prefixes and
// fresh ones. After every step the count and the enumeration of the fields
// must agree, for the whole form and under a name.
// The seed corpus is pdf/interactive/tests/data/form_seeds (shared with
// form_fuzzer); the test suite replays it on every build through
// PDF_FormEditScript.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace form_edit_fuzzer_detail {

constexpr int kSteps = 48;

// A small generator seeded by the input, so every file gets its own script.
class Random {
 public:
  Random(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 0x100000001B3ull;
  }
  uint32_t Next(uint32_t n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return n ? static_cast<uint32_t>(state_ % n) : 0;
  }

 private:
  uint64_t state_ = 0xCBF29CE484222325ull;
};

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

// The disagreements between counting and enumeration under the name
// (the whole form for an empty one).
std::string Check(const CPDF_InteractiveForm& form, const CKL_WideString& name) {
  const KL_INT32 count = form.CountFields(name);
  std::set<CPDF_Field*> seen;
  for (KL_INT32 i = 0; i < count; ++i) {
    CPDF_Field* field = form.GetField(i, name);
    if (!field)
      return "field " + std::to_string(i) + " of " + std::to_string(count) + " under '" +
             Utf8(name) + "' is missing; ";
    if (!seen.insert(field).second) return "a field is enumerated twice; ";
  }
  if (form.GetField(count, name)) {
    return "more fields are enumerated under '" + Utf8(name) + "' than the " +
           std::to_string(count) + " counted; ";
  }
  if (name.IsEmpty()) {
    std::vector<CKL_WideString> names;
    if (form.GetAllFieldNames(names) != count) return "the name list disagrees with the count; ";
    for (CPDF_Field* field : seen) {
      if (!form.HasField(field)) return "an enumerated field is not in the form; ";
    }
  }
  return "";
}

// A name for the next step: an existing one, a prefix of one, one below an
// existing one, or a fresh one.
CKL_WideString PickName(Random& random, const std::vector<CKL_WideString>& names, int step) {
  const uint32_t kind = random.Next(4);
  if (names.empty() || kind == 3) {
    const char* const kFresh[] = {"n", "a.b", "x.y.z", "p", ".lead", "tail.", "a..b", "\xCE\xB1"};
    std::string fresh = kFresh[random.Next(8)];
    if (random.Next(2)) fresh += std::to_string(step);
    return CKL_WideString::FromUTF8(fresh.c_str());
  }
  const CKL_WideString& name = names[random.Next(static_cast<uint32_t>(names.size()))];
  if (kind == 0) return name;
  if (kind == 1) {
    int dot = name.GetLength() - 1;
    while (dot > 0 && name[dot] != u'.') --dot;
    return dot > 0 ? name.Left(dot) : name;
  }
  return name + CKL_WideString(u".k") + CKL_WideString::FromUTF8(std::to_string(step).c_str());
}

void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules())
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
}

}  // namespace form_edit_fuzzer_detail

// Runs the input's script; returns the first disagreement, empty when none.
std::string PDF_FormEditScript(const uint8_t* data, size_t size) {
  using namespace form_edit_fuzzer_detail;
  // The parser takes 32-bit lengths; every size below that is its to refuse.
  if (size > UINT32_MAX) return "";
  EnsureCodecs();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return "";
  CPDF_Document* document = parser.GetDocument();
  const bool update_ap = CPDF_InteractiveForm::IsUpdateAPEnabled();
  CPDF_InteractiveForm::EnableUpdateAP(false);
  std::string problem;
  {
    CPDF_InteractiveForm form(document, false);
    Random random(data, size);
    problem = Check(form, CKL_WideString());
    for (int step = 0; step < kSteps && problem.empty(); ++step) {
      std::vector<CKL_WideString> names;
      form.GetAllFieldNames(names);
      const CKL_WideString target = PickName(random, names, step);
      const CKL_WideString other = PickName(random, names, step);
      switch (random.Next(5)) {
        case 0:
          (void)form.NewField(target, static_cast<KL_INT32>(random.Next(7)) + 1);
          break;
        case 1:
          (void)form.RenameField(target, other);
          break;
        case 2:
          form.DeleteField(target);
          break;
        case 3: {
          CPDF_Field* field = form.GetField(
              static_cast<KL_INT32>(random.Next(static_cast<uint32_t>(names.size()) + 1)));
          if (field) (void)form.RenameField(field, other);
          break;
        }
        default: {
          CPDF_Field* field = form.GetField(
              static_cast<KL_INT32>(random.Next(static_cast<uint32_t>(names.size()) + 1)));
          if (field) form.DeleteField(field);
          break;
        }
      }
      problem = Check(form, CKL_WideString());
      if (problem.empty()) problem = Check(form, target);
      if (problem.empty()) problem = Check(form, other);
      if (!problem.empty()) problem = "step " + std::to_string(step) + ": " + problem;
    }
  }
  CPDF_InteractiveForm::EnableUpdateAP(update_ap);
  return problem;
}

int PDF_FormEditFuzzOne(const uint8_t* data, size_t size) {
  const std::string problem = PDF_FormEditScript(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    __builtin_trap();
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_FormEditFuzzOne(data, size);
}
#endif
