#include "app/core/shell/creader_filetypereg.h"

const CReader_FileTypeEntry kReaderFileTypes[4] = {
    {u".pdf", u"KelstReader.Document", u"Kelst Reader PDF Document", 1, u"application/pdf",
     u"{14E8BBD8-1D1C-4D56-A4DA-D20B75EB814E}"},
    {u".fdf", u"KelstReader.FDFDoc", u"Kelst Reader FDF Document", 2, u"application/vnd.fdf",
     u"{A43F4073-BEBD-4142-B590-27A74384620B}"},
    {u".epub", u"KelstReaderEPUB.Documet", u"Kelst Reader EPUB Document", 3, nullptr, nullptr},
    {u".txt", u"KelstReaderTXT.Documet", u"Kelst Reader TXT Document", 3, nullptr, nullptr},
};

CReader_FileTypeReg::CReader_FileTypeReg() = default;
CReader_FileTypeReg::CReader_FileTypeReg(const CKL_WideString& extension,
                                         const CKL_WideString& program_path)
    : extension_(extension) {
  CheckCurrentHandler(program_path);
}
CReader_FileTypeReg::~CReader_FileTypeReg() = default;
int32_t CReader_FileTypeReg::Register(const CKL_WideString&, const CKL_WideString&, int32_t) {
  return 0;
}
int32_t CReader_FileTypeReg::SavePrevious(const CKL_WideString&) { return 0; }
int32_t CReader_FileTypeReg::RestorePrevious(const CKL_WideString&) { return 0; }
int32_t CReader_FileTypeReg::SavePreviousMime(const CKL_WideString&, const CKL_WideString&,
                                              const CKL_WideString&) {
  return 0;
}
int32_t CReader_FileTypeReg::RestorePreviousMime(const CKL_WideString&, const CKL_WideString&) {
  return 0;
}
int32_t CReader_FileTypeReg::Unregister(const CKL_WideString&, const CKL_WideString&,
                                        const CKL_WideString&) {
  return 0;
}
int32_t CReader_FileTypeReg::IsMimeHandlerOurs(const CKL_WideString&, const CKL_WideString&,
                                               const CKL_WideString&) {
  return 0;
}
int32_t CReader_FileTypeReg::ClearUserChoice() { return 0; }
void CReader_FileTypeReg::CheckCurrentHandler(const CKL_WideString&) {}
int32_t CReader_FileTypeReg::ReadOpenCommand(const CKL_WideString&, CKL_WideString*) { return 0; }
int32_t CReader_FileTypeReg::CommandIsOurs(const CKL_WideString&) const { return 0; }
void CReader_FileTypeReg::SetPreviousProgId(const CKL_WideString&) {}
void CReader_FileTypeReg::KeepKey(HKEY) {}
