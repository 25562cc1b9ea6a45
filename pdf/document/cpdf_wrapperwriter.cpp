#include "pdf/document/cpdf_wrapperwriter.h"

#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/document/pdf_textstring.h"

namespace wrapperwriter_detail {

constexpr char kDefaultType[] = "KelstWrapper";

// The texts are the caller's; quoted, a parenthesis or backslash in them
// cannot end the string early and break the trailer.
void AppendQuoted(CKL_ByteTextBuf& text, const char* key, const CKL_ByteString& value) {
  if (value.IsEmpty()) return;
  CKL_ByteString quoted;
  PDF_QuoteString(quoted, value, false);
  text << key << CKL_ByteStringView(quoted);
}

}  // namespace wrapperwriter_detail

CPDF_WrapperWriter::CPDF_WrapperWriter(CPDF_Document* document, KL_FILESIZE wrapper_offset)
    : CPDF_FileWriter(document),
      wrapper_offset_(wrapper_offset),
      type_(wrapperwriter_detail::kDefaultType) {}

void CPDF_WrapperWriter::SetWrapperInfo(const CKL_ByteStringView& type, KL_INT32 version,
                                        const CKL_ByteStringView& application,
                                        const CKL_ByteStringView& uri,
                                        const CKL_ByteStringView& description) {
  type_ =
      type.IsEmpty() ? CKL_ByteString(wrapperwriter_detail::kDefaultType) : CKL_ByteString(type);
  version_ = version > 0 ? version : 1;
  application_ = application;
  uri_ = uri;
  description_ = description;
}

KL_INT32 CPDF_WrapperWriter::Write(IKL_FileWrite* output) {
  SetStartOffset(wrapper_offset_);
  return Begin(output, 0) ? 0 : -1;
}

bool CPDF_WrapperWriter::BuildTrailer(CKL_ByteTextBuf& text) {
  CPDF_Document* document = GetDocument();
  CPDF_Dictionary* root = document->GetRoot();
  text << "trailer\r\n<<\r\n/Root " << static_cast<int>(root ? root->GetObjNum() : 0) << " 0 R";
  if (CPDF_Dictionary* info = document->GetInfo()) {
    text << " /Info " << static_cast<int>(info->GetObjNum()) << " 0 R";
  }
  text << " /Size " << static_cast<int>(LastObjNum() + 1);
  text << " /Wrapper <</Type /" << CKL_ByteStringView(PDF_EscapeName(type_));
  if (version_ > 1) text << " /Version " << version_;
  wrapperwriter_detail::AppendQuoted(text, " /Application ", application_);
  wrapperwriter_detail::AppendQuoted(text, " /URI ", uri_);
  wrapperwriter_detail::AppendQuoted(text, " /Description ", description_);
  text << ">> /WrapperOffset " << static_cast<int>(wrapper_offset_) << ">>";
  text << "\r\nstartxref\r\n" << static_cast<int>(GetXrefOffset()) << "\r\n%%EOF\r\n";
  return true;
}
