// What the browser build hands to its page instead of files and print jobs (browser only): a
// download of bytes through a Blob URL, and a PDF shown in a hidden frame whose own print is
// called, so that the browser's print dialog shows that page only, never the web page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False when the page could not start the download.
bool OfferPageDownload(const std::string& fileName, const std::string& mimeType,
                       const std::vector<std::uint8_t>& bytes);
// False when the page could not take the PDF.
bool PrintPdfInPage(const std::vector<std::uint8_t>& pdf);
