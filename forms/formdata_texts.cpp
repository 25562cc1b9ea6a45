#include "forms/internal/formdata_texts.h"

#include "app/core/config/reader_language.h"

namespace formdata {

namespace texts_detail {

struct Text {
  uint32_t id;
  const char16_t* text;
};

constexpr Text kTexts[] = {
    {kTextFieldHasNoValue,
     u"Field \"%s\" has no value. Please fill in this field before proceeding."},
    {kTextCannotOpenDataFile, u"Cannot open the form data file or file not found. "},
    {kTextMailSubject, u"Data from %s"},
    {kTextMailBody,
     u"The attached file contains data which was filled into a form. It's not the form itself. "
     u"\nThe recipient of this data file should save it locally with a unique name. Kelst "
     u"OrvanePDF or Kelst Reader can process this data by importing it back into the blank form. "
     u"Please get more details from Help-> User Manual.\n"},
    {kTextSubmitDone, u"Your form submission is successful ! "},
    {kTextSubmitFailed, u"Sorry, failed to submit your form. Please try again. "},
};

}  // namespace texts_detail

CKL_WideString LoadText(uint32_t id) {
  // A translation wins over the built-in English text.
  CKL_WideString translated;
  Reader_LoadString(translated, id);
  if (!translated.IsEmpty()) return translated;
  for (const texts_detail::Text& entry : texts_detail::kTexts)
    if (entry.id == id) return CKL_WideString(entry.text);
  return {};
}

CKL_WideString FormatOneString(const CKL_WideString& pattern, const CKL_WideString& argument) {
  const int slot = pattern.Find(u"%s");
  if (slot < 0) return pattern;
  return pattern.Left(slot) + argument + pattern.Mid(slot + 2);
}

}  // namespace formdata
