// Plain text lines of one page that keep its layout: words apart on the
// page stay apart, columns line up on a character grid, numeric columns
// can be right-aligned and paragraph gaps become empty lines.
#ifndef PDF_PAGE_CPDF_LAYOUTTEXTEXTRACTOR_H_
#define PDF_PAGE_CPDF_LAYOUTTEXTEXTRACTOR_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CPDF_Dictionary;
class CPDF_Document;

// Flags: 1 turn a page whose text mostly runs at 90, 180 or 270 degrees,
// 2 widen the grid to the densest line, 4 right-align numeric columns,
// 16 take characters outside the page box too (without it an object partly
// on the page gives the characters that touch the page); 8 is accepted
// without effect.
// Text inside form XObjects is extracted under the forms' matrices and
// counts towards the page's turn with its direction on the page.
// Text of vertical fonts follows the page's other lines: a line for each
// column, read down it, the rightmost column first.
void PDF_ExtractPageText(CKL_WideStringArray& lines, CPDF_Document* document,
                         CPDF_Dictionary* page_dict, KL_INT32 grid_width, KL_DWORD flags);

// The same lines in the system code page, character by character through
// PDF_WideCharToCodePage with "?" as the default text.
void PDF_ExtractPageTextBytes(CKL_ByteStringArray& lines, CPDF_Document* document,
                              CPDF_Dictionary* page_dict, KL_INT32 grid_width, KL_DWORD flags);

// Appends one character in a code page to out. A character the code page
// cannot hold takes its ASCII replacement text (U+00E9 "e"), or the default
// text when there is none. Code page 0 writes characters below 128 as one
// byte each and replaces the others.
void PDF_WideCharToCodePage(CKL_ByteString& out, KL_WCHAR c, KL_INT32 code_page,
                            const char* default_text);

#endif  // PDF_PAGE_CPDF_LAYOUTTEXTEXTRACTOR_H_
