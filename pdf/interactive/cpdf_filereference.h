// CPDF_FileSpec: a handle over a file specification (ISO 32000-1, 7.11): a
// string, a file specification dictionary, or an embedded-file stream. It
// reads and writes the file name and embeds a file.
//
// On this system a specification's PDF form is the POSIX path itself
// (pdf/document/pdf_filepath.h): names are read out with backslashes turned
// into "/" and a relative name left relative; a path handed in is written
// as it is unless it is in Windows form (a drive letter and ":\\" or ":/",
// or a "\\\\" start), which PDF_EncodeFileName converts. The Windows
// conversions PDF_DecodeFileName and PDF_EncodeFileName serve the text
// plug-ins and scripts hand over.
//
// "F" and the platform keys hold bytes of the system code page; "UF" a PDF
// text string.
#ifndef PDF_INTERACTIVE_CPDF_FILEREFERENCE_H_
#define PDF_INTERACTIVE_CPDF_FILEREFERENCE_H_

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/fwd.h"
#include "pdf/document/fwd.h"

class CPDF_FileSpec {
 public:
  // Points the handle at a new direct dictionary with Type Filespec. The
  // caller stores it in a document (or releases it); the handle does not
  // own it. The object is null when memory runs out.
  CPDF_FileSpec();
  // A handle over an existing specification (may be null). Borrowed.
  explicit CPDF_FileSpec(CPDF_Object* object) : object_(object) {}

  // Borrowed: the file specification object, may be null.
  CPDF_Object* GetObject() const { return object_; }

  // The file name as a path of this system: a dictionary's "UF", else "F";
  // for "FS" "URL" that text as read (true at once); else the first present
  // of "DOS", "Mac", "Unix"; any other object's string. False, with name
  // cleared, without object or without any name entry.
  bool GetFileName(CKL_WideString& name) const;
  // Whether the object is a dictionary whose "FS" is "URL".
  bool IsURL() const;
  // Borrowed: the object itself when it is a stream, a dictionary's "EF"
  // "F" stream (else its "UF" stream), else null.
  CPDF_Stream* GetFileStream() const;

  // Stores the name: with url, "FS" "URL" (dictionaries) and the text as it
  // is; without, the path in the PDF form ("FS" is left alone). A string
  // takes the bytes, a dictionary "F" and "UF"; other objects are left.
  void SetFileName(const CKL_WideString& name, bool url);
  // Embeds the whole of file as a new indirect stream of document (empty
  // dictionary) and names this file specification after the last component of
  // path ("Embedded File" when empty). A stream handle then points at the
  // new stream; a dictionary refers to it from "EF" "F". Borrowed: the
  // reader is read whenever the stream is, so it must outlive the document.
  // The file specification is not added to any name tree.
  void SetEmbeddedFile(CPDF_Document* document, IKL_FileRead* file, const CKL_WideString& path);

 private:
  CPDF_Object* object_;
};

// A PDF-form file name as a Windows path: "/D/dir/f" gives "D:\dir\f",
// "//server/f" "\server\f", "/server/f" "\\server\f", "dir/f" "dir\f".
// Only empty text gives the empty string.
CKL_WideString PDF_DecodeFileName(const CKL_WideStringView& text);
// A Windows path in the PDF form: "D:\dir\f" gives "/D/dir/f", "D:f"
// "/D/f", "\\server\f" "/server/f", "\dir\f" "//dir/f", "dir\f" "dir/f".
// Only empty text gives the empty string.
CKL_WideString PDF_EncodeFileName(const CKL_WideStringView& text);
// Character mappers: "/" to backslash; backslash and ":" to "/". The text
// from first on.
CKL_WideString PDF_ChangeSlashToPlatform(const CKL_WideStringView& text, int first = 0);
CKL_WideString PDF_ChangeSlashToPDF(const CKL_WideStringView& text, int first = 0);
// Stores an already converted name: a string takes it in the system code
// page; a dictionary gets "F" (system code page) and "UF" (a PDF text
// string). Other objects and null are left alone.
void PDF_SetFileSpecString(CPDF_Object* object, const CKL_WideString& value);

#endif  // PDF_INTERACTIVE_CPDF_FILEREFERENCE_H_
