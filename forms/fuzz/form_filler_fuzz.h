// The form filler's part of form_fuzzer: the input PDF opened as a reader
// document with the forms module and the form filler running (as the
// filler tests run them), and every widget of its first pages driven as a
// user would: entered, clicked, focused, typed into (Latin, CJK, deletion,
// list arrows), drawn while focused, committed and drawn again.
#ifndef FORMS_FUZZ_FORM_FILLER_FUZZ_H_
#define FORMS_FUZZ_FORM_FILLER_FUZZ_H_

#include <cstddef>
#include <cstdint>

// One input; the seed-corpus test of the forms suite calls it directly.
// Always 0.
int Reader_FormFillerFuzzOne(const uint8_t* data, size_t size);

#endif  // FORMS_FUZZ_FORM_FILLER_FUZZ_H_
