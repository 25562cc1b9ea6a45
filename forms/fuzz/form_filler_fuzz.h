// The form filler's part of form_fuzzer: the input PDF opened as a reader
// document with the forms module and the form filler running (as the
// filler tests run them), and every widget of its first pages driven as a
// user would: entered, clicked, focused, typed into (Latin, CJK, deletion,
// list arrows), drawn while focused, committed and drawn again.
#ifndef FORMS_FUZZ_FORM_FILLER_FUZZ_H_
#define FORMS_FUZZ_FORM_FILLER_FUZZ_H_

#include <cstddef>
#include <cstdint>
#include <memory>

// One input through the filler alone, parsed here; the seed-corpus test of
// the forms suite calls it directly. Always 0.
int Reader_FormFillerFuzzOne(const uint8_t* data, size_t size);

// form_fuzzer's whole step: the input parsed once, the filler's part on
// the file as it came, then the core's form part (PDF_FormFuzzDocument) on
// the document the filler left, as a reader's own form would find it after
// a user's typing. Always 0.
int Reader_FormFuzzOne(const uint8_t* data, size_t size);

// The running filler's application that documents open in (its modules,
// the annotation router, the action handler). A target keeps one for many
// inputs, as the reader keeps its application while documents open and
// close: each input's document is closed with the close events a reader
// sends, which leave the application as a fresh one.
struct Reader_FormFillerFuzzApp;
struct Reader_FormFillerFuzzAppDeleter {
  void operator()(Reader_FormFillerFuzzApp* app) const;
};
using Reader_FormFillerFuzzAppPtr =
    std::unique_ptr<Reader_FormFillerFuzzApp, Reader_FormFillerFuzzAppDeleter>;

// Returns an owned application with the core modules started; null when
// its form modules do not start.
Reader_FormFillerFuzzAppPtr Reader_FormFillerFuzzMakeApp();

// Reader_FormFuzzOne's step in the given application (null: nothing runs).
// Always 0.
int Reader_FormFuzzOneIn(Reader_FormFillerFuzzApp* app, const uint8_t* data, size_t size);

// What the application still holds once an input's document closed: its
// open documents and the form filler's fillers (both 0 for a clean close).
int32_t Reader_FormFillerFuzzAppHeld(Reader_FormFillerFuzzApp* app);

#endif  // FORMS_FUZZ_FORM_FILLER_FUZZ_H_
