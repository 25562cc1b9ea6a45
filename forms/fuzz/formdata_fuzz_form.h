// The fixed form the form-data import fuzz targets read into: a new
// document whose fields are a text, a password, a check box, a combo box, a
// list box and a nested text field, with our interactive form over it. No
// application is published: values are set through the form notify without
// scripts.
#ifndef FORMS_FUZZ_FORMDATA_FUZZ_FORM_H_
#define FORMS_FUZZ_FORMDATA_FUZZ_FORM_H_

#include <cstddef>
#include <cstdint>

class CReader_InterForm;

// Which import reads the input.
enum class Reader_FormDataFuzzKind { kXFDF, kXML, kText };

// Writes the input to a private temporary file, imports it into a fresh
// copy of the form and answers the import's result.
int Reader_FormDataFuzzOne(Reader_FormDataFuzzKind kind, const uint8_t* data, size_t size);

#endif  // FORMS_FUZZ_FORMDATA_FUZZ_FORM_H_
