// Peer tools for the attachment tests: fixtures made with qpdf and pikepdf
// (attachment_peers.py) and the attachments qpdf lists.
#ifndef MARKUP_TYPES_TESTS_ATTACHMENT_TEST_UTIL_H_
#define MARKUP_TYPES_TESTS_ATTACHMENT_TEST_UTIL_H_

#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"

namespace attachtest {

// Whether qpdf, pdfdetach and pikepdf are there.
bool HavePeers();
// A one-page file made by attachment_peers.py KIND.
bool MakeTree(const std::string& kind, const std::string& out);
// A one-page file with files of those names (content: the name) attached
// by `qpdf --add-attachment`, in that order.
bool MakeQpdfAttachments(const pdftest::TempDir& dir, const std::string& out,
                         const std::vector<std::string>& names);
// The keys `qpdf --list-attachments` lists, in its order.
std::vector<std::string> ListAttachments(const std::string& path);

}  // namespace attachtest

#endif  // MARKUP_TYPES_TESTS_ATTACHMENT_TEST_UTIL_H_
