// What the document script fuzz targets share: their inputs are lines, each
// line a step whose first two bytes choose what it does and whose rest is
// its value; the steps are joined into document scripts of the fixture's
// document; and the fixture, opened once, serves several inputs in turn
// (base/fuzz/kept_state.h), since opening a document and defining the
// script classes cost more than most inputs.
#ifndef SCRIPTING_FIELDS_FUZZ_DOCUMENT_SCRIPT_FUZZ_H_
#define SCRIPTING_FIELDS_FUZZ_DOCUMENT_SCRIPT_FUZZ_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/ckl_widestring.h"
#include "base/fuzz/fuzz_entry.h"
#include "base/fuzz/kept_state.h"
#include "js/api/fuzz/text_fuzz_common.h"
#include "js/engine/js_engine.h"
#include "scripting/fields/tests/field_setup.h"

namespace script_fuzz {

// The seed tests give every input a fresh fixture.
#ifdef PAGORY_FUZZ_REPLAY
inline constexpr int kInputsPerState = 1;
#else
inline constexpr int kInputsPerState = 8;
#endif

// One line of an input, without its "\n".
class InputLine {
 public:
  InputLine(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The line's i-th byte; 0 past its end.
  uint8_t Byte(size_t i) const { return i < size_ ? data_[i] : 0; }
  // What follows the first two bytes.
  const uint8_t* Body() const { return data_ + Skipped(); }
  size_t BodySize() const { return size_ - Skipped(); }
  // The body read as UTF-8.
  CKL_WideString BodyText() const {
    return CKL_WideString::FromUTF8(reinterpret_cast<const char*>(Body()),
                                    static_cast<int>(BodySize()));
  }

 private:
  size_t Skipped() const { return size_ < 2 ? size_ : 2; }

  const uint8_t* data_;
  size_t size_;
};

// Calls step(line) for each line of data[start, size), at most max_lines
// of them.
template <typename Step>
void ForEachLine(const uint8_t* data, size_t size, size_t start, int max_lines, Step&& step) {
  for (int lines = 0; start < size && lines < max_lines; ++lines) {
    size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    step(InputLine(data + start, end - start));
    start = end + 1;
  }
}

// The step that turns the object's delay on or off.
inline CKL_WideString DelayStep(const char16_t* object, bool on) {
  return CKL_WideString(object) + (on ? u".delay = true;" : u".delay = false;");
}

// Steps joined into document scripts of at most lines_per_script steps. The
// engine collects its whole heap before and after every script, so a
// script per step would spend most of a run there; a step that ends its
// script lets the next script's collections run with that script's context
// gone, which only what a global keeps outlives.
class ScriptBatch {
 public:
  // head goes in front of every script that runs.
  ScriptBatch(CReader_Document* document, int lines_per_script, CKL_WideString head = {})
      : document_(document), lines_per_script_(lines_per_script), head_(std::move(head)) {}

  // Text that opens the next script without counting as a step.
  void Open(const CKL_WideString& text) { script_ += text; }
  // Adds a step; the script runs when it is full or when ends is set.
  void Add(const CKL_WideString& step, bool ends = false) {
    script_ += step;
    if (ends || ++lines_ == lines_per_script_) Run();
  }
  // Runs what was added since the last run, if anything.
  void Run() {
    if (script_.IsEmpty()) return;
    CKL_WideString info;
    field_setup::RunDocumentScript(document_, head_ + script_, info);
    script_ = CKL_WideString();
    lines_ = 0;
  }

 private:
  CReader_Document* document_;
  int lines_per_script_;
  CKL_WideString head_;
  CKL_WideString script_;
  int lines_ = 0;
};

// The fixture with the script classes install() defines (and its pages
// loaded when load_pages); null when the engine or the file cannot be had.
template <typename Setup>
std::unique_ptr<Setup> OpenFixture(const char* file, void (*install)(), bool load_pages = true) {
  if (!text_fuzz::StartEngine()) return nullptr;
  install();
  auto setup = std::make_unique<Setup>(file);
  if (!setup->document) return nullptr;
  if (load_pages) setup->LoadPages();
  return setup;
}

// A fixture kept for kInputsPerState inputs. The objects of an input's
// scripts that no global keeps go at the collection that ends each of its
// scripts (a script context collects the whole heap after each run); the rest go
// with the fixture's runtime, at the collection after its teardown (after
// its last input, or at exit), so that none is left for the leak check at
// exit. A collection of our own after each input found nothing that the
// last script's had not, and took over a quarter of a run.
template <typename Setup>
class KeptFixture {
 public:
  using Make = std::unique_ptr<Setup> (*)();
  using Body = int (*)(Setup&, const uint8_t*, size_t);

  KeptFixture(Make make, Body body)
      : kept_(kInputsPerState, make, [] { JSEngine_CollectGarbage(); }), body_(body) {}

  int Run(const uint8_t* data, size_t size) { return kept_.Run(data, size, body_); }

 private:
  kl_fuzz::KeptState<Setup> kept_;
  Body body_;
};

}  // namespace script_fuzz

// Defines one_input(data, size), a target's step over one input: body
// runs it on the fixture make opened, kept for kInputsPerState inputs (the
// target's own, a static of the step); and, outside the seed tests,
// libFuzzer's entry points calling it.
#define SCRIPT_FUZZ_TARGET(one_input, make, body)     \
  int one_input(const uint8_t* data, size_t size) {   \
    static script_fuzz::KeptFixture kept(make, body); \
    return kept.Run(data, size);                      \
  }                                                   \
  KL_FUZZ_ENTRY_POINTS(one_input)

#endif  // SCRIPTING_FIELDS_FUZZ_DOCUMENT_SCRIPT_FUZZ_H_
