// A readable description of page objects, as plug-ins ask for it: kind,
// marked content, geometry, colours, fonts, text, clip and transparency of
// every object of a page or form, forms described with their contents.
// Texts are UTF-8 with "\n" line ends.
#ifndef PDF_PAGE_CPDF_PAGEOBJECTDUMP_H_
#define PDF_PAGE_CPDF_PAGEOBJECTDUMP_H_

#include <string>

#include "base/kl_types.h"

class CPDF_Color;
class CPDF_PageObject;
class CPDF_PageObjectList;

// "No color", "Pattern: #<objnum>, type = <type>", "Invalid pattern" or
// "<r>, <g>, <b>", appended to out.
void PDF_DescribeColor(std::string& out, const CPDF_Color& color);
// "Not marked", or "Marked (MCID: <n>): " and every item's tag followed by
// "; ", appended to out.
void PDF_DescribeMarkedContent(std::string& out, const CPDF_PageObject& object);
// The description of object number index, appended to out.
void PDF_DescribePageObject(KL_INT32 index, std::string& out, const CPDF_PageObject& object);
// Every object of the list in order, numbered from 0 (empty slots skipped).
void PDF_DescribePageObjects(std::string& out, const CPDF_PageObjectList& list);

#endif  // PDF_PAGE_CPDF_PAGEOBJECTDUMP_H_
