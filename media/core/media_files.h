// Naming, locating and telling apart the files media clips are played
// from: unique temporary names, the extension a content type is written
// with, URLs against file paths, relative media paths, and PDF colour
// arrays of the media objects.
//
// Paths are POSIX paths; the forms of the stored Windows paths ("..\",
// "D:\", "\\host") are still recognised so that older documents keep
// resolving. No function here keeps state.
#ifndef MEDIA_CORE_MEDIA_FILES_H_
#define MEDIA_CORE_MEDIA_FILES_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CPDF_Array;

// folder + the counter as 8 lower-case hex digits + "." + extension, the
// first counter from 0 whose name is neither a file nor a folder. The name
// is not created.
CKL_WideString Media_MakeUniqueFileName(const CKL_WideString& folder,
                                        const CKL_WideString& extension);
// The same in the program's private per-user temporary folder.
CKL_WideString Media_MakeTempFilePath(const CKL_WideString& extension);
// The extension a file of this content type is written with: the fixed
// rows, then "mpegurl" m3u, "msvideo" avi, "mpeg3" mp3, the text after the
// last "-", else after the last "/"; an extension taken from the type is
// kept only when it is ASCII letters and digits (else empty), so a file's
// content type never reaches outside the folder.
CKL_WideString Media_ExtensionForContentType(const CKL_ByteString& content_type);
// A unique temporary name with the content type's extension.
CKL_WideString Media_MakeTempPathForContentType(const CKL_ByteString& content_type);
// Creates the file only when it does not exist (mode 0600); -1 on failure,
// else the descriptor the caller closes.
int Media_CreateFileExclusive(const CKL_WideString& path);

// 1 when the text, without case, starts with "http://", "https://",
// "ftp://" or "mms://".
int Media_IsURL(const CKL_WideString& text);
// A leading "/" or "\", or a drive letter followed by ":\" or ":/".
bool Media_IsAbsolutePath(const CKL_WideString& path);
// Splits at the last "/" or "\": the folder keeps its separator; no
// separator gives an empty folder and the whole path as the name.
void Media_SplitFolder(const CKL_WideString& path, CKL_WideString& folder, CKL_WideString& name);
// Whether a typed or stored location names a file (true) or a URL: a URL
// when Media_IsURL holds or it contains "://"; else a file when it holds
// "\" or "/"; else a URL.
bool Media_IsFileLocation(const CKL_WideString& location);
// The path made absolute against the folder of the document's path, or the
// path unchanged (no document path, a "//" in it, or already absolute).
// Leading ".\" and "./" are dropped, each "..\" or "../" takes one folder
// off; the result uses "/" between the parts.
CKL_WideString Media_ResolveRelativePathFrom(const CKL_WideString& document_path,
                                             const CKL_WideString& path);

// The colour of a media object.
struct CReader_MediaColor {
  enum Kind : unsigned char { kNone = 0, kGray = 1, kRGB = 2, kCMYK = 3 };
  unsigned char kind = kNone;
  float components[4] = {0, 0, 0, 0};
};
// One number gray, three RGB, four CMYK, in array order; anything else
// (or no array) kind 0 with all components 0.
CReader_MediaColor Media_ParseColor(const CPDF_Array* array);

#endif  // MEDIA_CORE_MEDIA_FILES_H_
