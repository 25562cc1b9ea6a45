// The EPUB module's handler of ".epub" and ".txt" files: every open path of
// the program offers such a file here before its own open, and the book
// opener shows it in a plug-in tab.
#ifndef EPUB_MODULE_CEPUB_FILEHANDLER_H_
#define EPUB_MODULE_CEPUB_FILEHANDLER_H_

#include "app/objects/application/creader_filetypehandler.h"

class CEPUB_BookOpener;

class CEPUB_FileHandler : public CReader_FileTypeHandler {
 public:
  // opener is borrowed; titles are the filter texts of the open dialog.
  CEPUB_FileHandler(CEPUB_BookOpener* opener, CKL_WideString epubTitle, CKL_WideString textTitle);

  int32_t Open(void* entry, const CKL_WideString& path) override;
  int32_t CanOpen(void*, const CKL_WideString&) override { return 1; }
  int32_t WantsShellRegistration(void*) override { return 0; }
  int32_t GetEntryCount() override { return 2; }
  CKL_ByteString GetEntry(int32_t index) override;
  CKL_WideString GetFilterText(void* entry) override;
  CKL_WideString GetExtension(void* entry) override;

  static constexpr char kEpubEntry[] = "ePub Files(*.epub)|*.epub";
  static constexpr char kTextEntry[] = "TXT Files(*.txt)|*.txt";

 private:
  // 0 for the EPUB entry, 1 for the text entry, -1 for another.
  static int EntryIndex(void* entry);

  CEPUB_BookOpener* opener_;
  CKL_WideString epubTitle_;
  CKL_WideString textTitle_;
};

#endif  // EPUB_MODULE_CEPUB_FILEHANDLER_H_
