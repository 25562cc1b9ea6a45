// Text pictures: masks of letters, digits and literals over free text, such
// as "999-99-9999". The stored text holds only the characters that filled
// symbol positions.
#ifndef XFA_FORMCALC_PICTURE_XFA_TEXTPICTURE_H_
#define XFA_FORMCALC_PICTURE_XFA_TEXTPICTURE_H_

#include <memory>
#include <string>

class IXFA_Locale;

// Display text of a stored text; the value unchanged when characters of it
// are left over. The locale is not used.
std::u16string XFA_FormatText(const std::u16string& value, const std::u16string& picture,
                              const IXFA_Locale* locale, bool strip_separators);
// Reads an entry into its stored text; returns the characters consumed. An
// entry that does not fill the picture gives the whole entry as the value.
int XFA_ParseTextWithPictureToValue(const std::u16string& text, const std::u16string& picture,
                                    const IXFA_Locale* locale, std::u16string& value);
// Whether the entry (from *position, or 0) matches. With a position the end
// is stored and trailing text is allowed.
bool XFA_ParseTextWithPicture(const std::u16string& text, const std::u16string& picture,
                              const IXFA_Locale* locale, bool keep_separators, int* position);
bool XFA_ParseText(const std::u16string& text, const std::u16string& picture,
                   const IXFA_Locale* locale, bool keep_separators, int* position = nullptr);

std::unique_ptr<std::u16string> XFA_CreateText(const std::u16string& text);
std::unique_ptr<std::u16string> XFA_CreateTextValue(const std::u16string& text,
                                                    const std::u16string& picture,
                                                    const IXFA_Locale* locale);

#endif  // XFA_FORMCALC_PICTURE_XFA_TEXTPICTURE_H_
