// The decoding check of the JBIG2 tests over files the test encoder made;
// kept apart from the encoder so that the encoder builds without the test
// framework (the benchmarks compile it too).
#ifndef PDF_CODECS_TESTS_JBIG2_TEST_CHECK_H_
#define PDF_CODECS_TESTS_JBIG2_TEST_CHECK_H_

#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace jbig2_test {

// Decodes a file with this decoder (as DecodeFile does) and with jbig2dec,
// and expects both to give the expected page. jbig2dec_gap names a
// feature jbig2dec is known to handle differently; the comparison with it
// is then left out. Also expects nothing to be left allocated.
void ExpectFileDecodesTo(const Bytes& file, const Bitmap& expected,
                         const char* jbig2dec_gap = nullptr);
}  // namespace jbig2_test

#endif  // PDF_CODECS_TESTS_JBIG2_TEST_CHECK_H_
