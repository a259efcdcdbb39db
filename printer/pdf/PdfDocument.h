// The file structure of a PDF listing: header, one compressed content stream and one page
// object per page (written as the pages are finished, in order), then the fonts, the
// shared resources, the page tree, the catalogue, the cross-reference table and the
// trailer. All pages share one sheet size and one resource dictionary, whose fonts are
// named /F0, /F1, ... after their place in the faces given to Finish.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "printer/pdf/Face.h"
#include "printer/pdf/PageCompressor.h"
#include "printer/pdf/PdfTarget.h"

namespace kartolin::printer::pdf {

class PdfDocument {
public:
    PdfDocument(PdfTarget& target, double widthPt, double heightPt, unsigned threads);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Opens the target and writes the header.
    kartolin::Status Begin();
    // The content stream of the next page (operators, uncompressed).
    void AddPage(std::string content);
    // Writes the rest and commits the target; the first error of the whole document.
    // A null face (one no page drew with) gets no font object.
    kartolin::Status Finish(std::span<Face* const> faces, std::string_view title);
    const kartolin::Status& status() const { return status_; }
    int Pages() const { return pages_; }

private:
    uint32_t NewObject();
    void StartObject(uint32_t number);
    void Emit(std::string_view bytes);
    void Flush();
    void WriteReady(bool wait);
    void WriteFont(uint32_t fontObject, const Face& face);
    void WriteStream(uint32_t number, std::string_view dictionary, std::string_view data, bool compress);

    PdfTarget& target_;
    double widthPt_, heightPt_;
    std::unique_ptr<PageCompressor> compressor_;
    std::vector<uint64_t> offsets_;  // by object number; 0 for the free entry
    std::vector<uint32_t> pageObjects_;
    uint64_t written_ = 0;  // bytes handed to the target
    std::string buffer_;
    int pages_ = 0;
    kartolin::Status status_;
};

}  // namespace kartolin::printer::pdf
