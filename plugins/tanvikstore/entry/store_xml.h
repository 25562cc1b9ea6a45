// XML files read whole into the TinyXML document model.
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_XML_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_XML_H_

#include <tinyxml.h>

#include <string>

// Reads the file and parses it; false when it cannot be read or does not
// parse (a file that is not there leaves the document's error
// TIXML_ERROR_OPENING_FILE). The parser's entity and UTF-8 steps can run a
// few bytes past the end of a damaged text, so the text is parsed from a copy ended by
// padding of its own rather than through TiXmlDocument::LoadFile.
bool Store_LoadXmlFile(TiXmlDocument& document, const std::u16string& path, TiXmlEncoding encoding);

// Whether the text parses as a document with a root element.
bool Store_ParsesAsXml(const std::string& text);

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_XML_H_
