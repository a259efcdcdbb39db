/*
 * Writes a PDF front to back through a buffer, noting the offset of each object for the
 * cross-reference table at the end. The calls go Begin, AddPage for each page, then Finish, which
 * adds the fonts, the shared resources, the page tree and the trailer. Pages pass through the
 * compressor and are written as they come back, in order. The first failure stays in status_; from
 * then on Emit and Flush do nothing, so the writing code need not check after each step.
 */
#include "printer/pdf/PdfDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>

#include "platform/Utf8.h"
#include "printer/pdf/PdfSyntax.h"

namespace kartolin::printer::pdf {

namespace {

// Fixed object numbers; pages and fonts follow.
constexpr uint32_t kCatalog = 1;
constexpr uint32_t kPageTree = 2;
constexpr uint32_t kResources = 3;
constexpr uint32_t kInfo = 4;
// offsets_ starts with entries 0 to 4, so the first NewObject call returns 5. The fixed numbers
// let pages refer to the page tree and resources long before Finish writes them.
constexpr uint32_t kFirstFree = 5;

constexpr std::size_t kBufferBytes = 256 * 1024;
constexpr int kLevel = 6;

std::string Ref(uint32_t n) { return std::to_string(n) + " 0 R"; }

std::string Num(double v) {
    std::string s;
    AppendNumber(s, v);
    return s;
}

// A text string for the information dictionary: UTF-16BE with its byte-order mark.
std::string TextString(std::string_view utf8) {
    std::u32string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const platform::utf8::CodePoint cp = platform::utf8::Decode(utf8, i);
        text += platform::utf8::IsInvalid(cp) ? U'\uFFFD' : cp.value;
        i += cp.length;
    }
    std::string out = "<FEFF";
    AppendUtf16Hex(out, text);
    return out + ">";
}

// A subset's name starts with six capital letters that differ between subsets.
std::string SubsetTag(const Face::Embedding& e) {
    // The tag comes from the font name and the glyph numbers, then is read off as base-26 digits,
    // lowest first: a hash of 27 gives BBAAAA.
    std::size_t hash = std::hash<std::string>{}(e.postScriptName);
    for (const auto& [glyph, width] : e.widths) hash = hash * 1000003u ^ glyph;
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag + "+";
}

// Widths in thousandths of the em: the commonest as the default width and every other
// one listed, glyphs in a row with one width as a range. Readers take only a whole number
// as the default, so where the commonest width has a fraction every glyph is listed.
std::pair<std::string, std::string> WidthArrays(const Face::Embedding& e) {
    const auto scaled = [&](int32_t advance) { return static_cast<double>(advance) * 1000.0 / e.unitsPerEm; };
    std::map<int32_t, int> counts;
    for (const auto& [glyph, advance] : e.widths) ++counts[advance];
    int32_t common = 0;
    int best = -1;
    // The map runs from narrow to wide and only a higher count replaces the choice, so a tie goes
    // to the narrower advance. With no glyphs the default is 0 and the list is empty.
    for (const auto& [advance, count] : counts) {
        if (count > best) {
            best = count;
            common = advance;
        }
    }
    const double defaultWidth = std::round(scaled(common));
    // An advance of 1229 in 2048 units is about 600.1, too far from 600, so every glyph is listed.
    // An advance of 600 in 1000 units is exact and can be left to the default.
    const bool exact = std::abs(scaled(common) - defaultWidth) < 0.005;
    std::string w = "[";
    for (std::size_t i = 0; i < e.widths.size();) {
        const auto [glyph, advance] = e.widths[i];
        std::size_t j = i + 1;
        // A range needs glyph numbers that follow on and share a width: glyphs 3, 4 and 5 at 500
        // become 3 5 500.
        while (j < e.widths.size() && e.widths[j].first == e.widths[j - 1].first + 1 && e.widths[j].second == advance)
            ++j;
        if (!exact || advance != common) {
            if (w.size() > 1) w += ' ';
            w += std::to_string(glyph) + ' ' + std::to_string(e.widths[j - 1].first) + ' ' + Num(scaled(advance));
        }
        i = j;
    }
    w += "]";
    return {std::to_string(static_cast<long long>(defaultWidth)), w};
}

}  // namespace

PdfDocument::PdfDocument(PdfTarget& target, double widthPt, double heightPt, unsigned threads)
    : target_(target),
      widthPt_(widthPt),
      heightPt_(heightPt),
      compressor_(std::make_unique<PageCompressor>(threads, kLevel)),
      offsets_(kFirstFree, 0) {}

PdfDocument::~PdfDocument() = default;

kartolin::Status PdfDocument::Begin() {
    status_ = target_.Open();
    // The binary comment tells transfer programs that the file is not plain text.
    if (status_) Emit("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    return status_;
}

// Only reserves a number, so objects can refer to each other before they are written. Each
// reserved number must later go through StartObject, or the table would list it at offset 0.
uint32_t PdfDocument::NewObject() {
    offsets_.push_back(0);
    return static_cast<uint32_t>(offsets_.size() - 1);
}

void PdfDocument::StartObject(uint32_t number) {
    // The position is what was written plus what is still buffered: 262144 written and 100 waiting
    // give 262244. It must be taken before the object's first byte is emitted.
    offsets_[number] = written_ + buffer_.size();
    Emit(std::to_string(number) + " 0 obj\n");
}

void PdfDocument::Emit(std::string_view bytes) {
    if (!status_) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferBytes) Flush();
}

void PdfDocument::Flush() {
    if (!status_ || buffer_.empty()) return;
    status_ = target_.Write(buffer_);
    // The count moves from the buffer to written_, so the sum that StartObject uses is the same
    // before and after a flush.
    written_ += buffer_.size();
    buffer_.clear();
}

void PdfDocument::AddPage(std::string content) {
    if (!status_) return;
    compressor_->Submit(std::move(content));
    // Writes the pages that are ready, and may block here when too many are in flight.
    WriteReady(false);
}

void PdfDocument::WriteReady(bool wait) {
    // Ends when the compressor has nothing to hand over: with wait that means an empty queue,
    // without it the next page may still be in work.
    while (status_) {
        std::optional<PageCompressor::Done> done = compressor_->Next(wait);
        if (!done) return;
        if (!done->bytes) {
            status_ = kartolin::Error{"cannot compress a page of " + target_.Name(), 0};
            return;
        }
        const uint32_t content = NewObject();
        StartObject(content);
        // The length counts only the compressed bytes, not the line breaks around them.
        Emit("<< /Length " + std::to_string(done->bytes->size()) + " /Filter /FlateDecode >>\nstream\n");
        Emit(*done->bytes);
        Emit("\nendstream\nendobj\n");
        const uint32_t page = NewObject();
        StartObject(page);
        // The page size is not given here; pages inherit the MediaBox from the page tree.
        Emit("<< /Type /Page /Parent " + Ref(kPageTree) + " /Resources " + Ref(kResources) + " /Contents " +
             Ref(content) + " >>\nendobj\n");
        pageObjects_.push_back(page);
        ++pages_;
    }
}

void PdfDocument::WriteStream(uint32_t number, std::string_view dictionary, std::string_view data, bool compress) {
    std::optional<std::string> packed;
    // If zlib fails the data goes out uncompressed with a matching dictionary, whereas a page that
    // cannot be compressed ends the document with an error.
    if (compress) packed = Deflate(data, kLevel);
    StartObject(number);
    std::string head = "<< ";
    head += dictionary;
    if (packed) {
        head += " /Filter /FlateDecode /Length " + std::to_string(packed->size());
    } else {
        head += " /Length " + std::to_string(data.size());
    }
    Emit(head + " >>\nstream\n");
    Emit(packed ? std::string_view(*packed) : data);
    Emit("\nendstream\nendobj\n");
}

void PdfDocument::WriteFont(uint32_t fontObject, const Face& face) {
    // Numbers for the four dependent objects are reserved first because the dictionaries name
    // objects that come later in the file. With Identity-H the two-byte codes in the text are used
    // directly as CIDs, which is why the width list is keyed by glyph number.
    const Face::Embedding e = face.Embed();
    const std::string name = "/" + SubsetTag(e) + e.postScriptName;
    // Descriptor measures are in thousandths of the em: 1536 in 2048 units becomes 750.
    const auto em = [&](double v) { return Num(v * 1000.0 / e.unitsPerEm); };
    const uint32_t cidFont = NewObject();
    const uint32_t descriptor = NewObject();
    const uint32_t program = NewObject();
    const uint32_t toUnicode = NewObject();

    StartObject(fontObject);
    Emit("<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H /DescendantFonts [" +
         Ref(cidFont) + "] /ToUnicode " + Ref(toUnicode) + " >>\nendobj\n");

    const auto [defaultWidth, widths] = WidthArrays(e);
    StartObject(cidFont);
    Emit(std::string("<< /Type /Font /Subtype ") + (e.cff ? "/CIDFontType0" : "/CIDFontType2") + " /BaseFont " + name +
         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
         Ref(descriptor) + " /DW " + defaultWidth + " /W " + widths + (e.cff ? "" : " /CIDToGIDMap /Identity") +
         " >>\nendobj\n");

    // The parts add up: an upright fixed-pitch face gives 5, a slanted proportional one 68.
    const int flags = 4 | (e.fixedPitch ? 1 : 0) | (e.italicAngle != 0 ? 64 : 0);
    StartObject(descriptor);
    Emit("<< /Type /FontDescriptor /FontName " + name + " /Flags " + std::to_string(flags) + " /FontBBox [" +
         em(e.bbox[0]) + " " + em(e.bbox[1]) + " " + em(e.bbox[2]) + " " + em(e.bbox[3]) + "] /ItalicAngle " +
         Num(e.italicAngle) + " /Ascent " + em(e.ascent) + " /Descent " + em(e.descent) + " /CapHeight " +
         em(e.capHeight) + " /StemV 80 " + (e.cff ? "/FontFile3 " : "/FontFile2 ") + Ref(program) + " >>\nendobj\n");

    // Length1 is the size before compression; WriteStream adds the compressed Length itself.
    WriteStream(program, e.cff ? std::string("/Subtype /OpenType") : "/Length1 " + std::to_string(e.program.size()),
                e.program, true);
    WriteStream(toUnicode, "", ToUnicodeMap(e.texts), true);
}

kartolin::Status PdfDocument::Finish(std::span<Face* const> faces, std::string_view title) {
    // Drains the compressor first, so that every page is in pageObjects_ before the page tree is
    // built from it.
    WriteReady(true);
    if (!status_) return status_;

    std::string fonts;
    std::vector<uint32_t> fontObjects;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // A null face is left out but keeps its place, so names stay tied to the index: a face,
        // null, a face gives F0 and F2. The 0 only fills the gap and is not written.
        fontObjects.push_back(faces[i] != nullptr ? NewObject() : 0);
        if (faces[i] != nullptr) fonts += " /F" + std::to_string(i) + " " + Ref(fontObjects.back());
    }
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (faces[i] != nullptr) WriteFont(fontObjects[i], *faces[i]);
    }

    StartObject(kResources);
    Emit("<< /ProcSet [/PDF /Text] /Font <<" + fonts + " >> >>\nendobj\n");

    StartObject(kPageTree);
    std::string kids;
    kids.reserve(pageObjects_.size() * 10);
    for (const uint32_t page : pageObjects_) kids += Ref(page) + " ";
    Emit("<< /Type /Pages /MediaBox [0 0 " + Num(widthPt_) + " " + Num(heightPt_) + "] /Count " +
         std::to_string(pageObjects_.size()) + " /Kids [" + kids + "] >>\nendobj\n");

    StartObject(kCatalog);
    Emit("<< /Type /Catalog /Pages " + Ref(kPageTree) + " >>\nendobj\n");
    StartObject(kInfo);
    Emit("<< /Producer (Kartolin) /Creator (Kartolin) /Title " + TextString(title) + " >>\nendobj\n");

    // Taken before the table is emitted, since startxref must point at its first byte. No object
    // may be added from here on, as the table and the trailer both rely on the size of offsets_.
    const uint64_t xref = written_ + buffer_.size();
    std::string table = "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    char entry[24];
    for (std::size_t n = 1; n < offsets_.size(); ++n) {
        // Each entry must be exactly 20 bytes, including the space before the line break, because
        // readers find entries by multiplying. Offset 262244 is written as 0000262244.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offsets_[n]));
        table += entry;
    }
    Emit(table);
    Emit("trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " + Ref(kCatalog) + " /Info " + Ref(kInfo) +
         " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    // The rest of the buffer must reach the target before Commit, which is skipped if any write
    // failed.
    Flush();
    if (!status_) return status_;
    status_ = target_.Commit();
    return status_;
}

}  // namespace kartolin::printer::pdf
