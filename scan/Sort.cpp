/*
 * Turns each entry into a text key whose plain string comparison gives the wanted order, then
 * sorts indices by those keys and leaves the records where they are. SortKeyInto builds the
 * readable key, SortCollationKey or SortCollationKeyInto turns it into comparable bytes, and
 * SortEntries orders the indices. Numbers and dates are written at fixed width so that text order
 * equals numeric order. All sorting goes through one stable routine, so entries with equal keys
 * keep their earlier order.
 */
#include "scan/Sort.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "platform/Attributes.h"
#include "platform/Locale.h"
#include "text/FileRoutines.h"

namespace kartolin::scan {

namespace {

// Expects 0 to 99: 7 becomes "07". The leading zero keeps 7 before 10 in a text comparison.
void AppendTwo(std::string& out, int value) {
    out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// The size as 15 decimal digits (a longer number keeps its last 15 digits).
void AppendSizeDigits(std::string& out, uint64_t size) {
    char digits[15];
    for (int i = 14; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + size % 10);
        size /= 10;
    }
    out.append(digits, sizeof digits);
}

// Text of bytes 1..127 only: its own collation key in byte order (no NUL, nothing to
// replace), and lower-cased byte by byte.
bool PlainAscii(std::string_view text) {
    for (const char c : text) {
        if (c == '\0' || (static_cast<unsigned char>(c) & 0x80) != 0) return false;
    }
    return true;
}

// Plain ASCII is folded here without a platform call; text with any other byte, or a NUL, goes to
// the platform as a whole.
void AppendLower(std::string& out, std::string_view text) {
    if (!PlainAscii(text)) {
        out += platform::ToLower(text);
        return;
    }
    for (const char c : text) out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
}

// Stable sort of `order` by keys[order[i]], equal keys in their original order.
void StableSortOrder(std::span<const std::string> keys, std::span<int32_t> order, bool ascending) {
    const auto key = [&](int32_t i) -> const std::string& { return keys[static_cast<std::size_t>(i)]; };
    if (ascending) {
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key(a) < key(b); });
    } else {
        // Descending swaps the operands instead of reversing the result, which would also reverse
        // entries with equal keys.
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key(b) < key(a); });
    }
}

}  // namespace

// An OrderBy outside 1..5 leaves the key empty. `local` is read only for order 4. Orders 1 and 2
// give a lower-cased key, while 3 to 5 append the name as spelled, so those still need folding
// before they are compared.
void SortKeyInto(const settings::Settings& settings, const platform::DirEntry& entry,
                 const platform::LocalDateTime& local, std::string& key) {
    key.clear();
    const int orderBy = settings.OrderBy;
    if (orderBy < 1 || orderBy > 5) return;

    const bool isDirectory = (entry.attributes & platform::kAttrDirectory) != 0;
    const bool filesFirst = settings.Format == settings::kTreeStyle && settings.FilesFirst;
    // Directories form the first group unless the tree style asks for files first. The group
    // letter is part of the key, so a descending sort turns the groups round as well.
    const bool firstGroup = filesFirst ? !isDirectory : isDirectory;

    key.reserve(entry.name.size() + 24);
    key.push_back(firstGroup ? 'a' : 'b');
    switch (orderBy) {
        case 1: AppendLower(key, entry.name); break;
        // An entry without a short name sorts by its full name.
        case 2: AppendLower(key, entry.shortName.empty() ? entry.name : entry.shortName); break;
        case 3:
            AppendSizeDigits(key, entry.size);
            // The name after the digits decides between files of equal size.
            key += entry.name;
            break;
        case 4: {
            char year[16];
            // Year, month, day, hour and minute run from the largest unit to the smallest: 7 March
            // 2024, 09:05 gives "202403070905". Seconds are left out, so files of the same minute
            // are ordered by name.
            std::snprintf(year, sizeof year, "%04d", local.year);
            key += year;
            AppendTwo(key, local.month);
            AppendTwo(key, local.day);
            AppendTwo(key, local.hour);
            AppendTwo(key, local.minute);
            key += entry.name;
            break;
        }
        case 5: {
            std::string extension = text::FileExtension(entry.name);
            // Five blanks guarantee that the cut below finds five characters even when the
            // extension is empty, so the name starts after the same number of characters in every
            // key.
            extension += "     ";
            // Cut to five characters, not bytes, so that no character is split.
            std::size_t cut = 0;
            // Each pass takes one lead byte and the UTF-8 continuation bytes (10xxxxxx) behind it,
            // so a two-byte letter counts once.
            for (int n = 0; n < 5 && cut < extension.size(); ++n) {
                do {
                    ++cut;
                } while (cut < extension.size() && (static_cast<unsigned char>(extension[cut]) & 0xC0) == 0x80);
            }
            key.append(extension, 0, cut);
            key.push_back('.');
            key += entry.name;
            break;
        }
    }
}

std::string SortKeyOf(const settings::Settings& settings, const platform::DirEntry& entry,
                      const platform::LocalDateTime& local) {
    std::string key;
    SortKeyInto(settings, entry, local, key);
    return key;
}

// Folding case first makes names that differ only in case compare equal.
std::string SortCollationKey(std::string_view key) { return platform::CollationKey(platform::ToLower(key)); }

// `folded` promises that the key is already lower case; it is not checked. `key` must not refer to
// `out`, which is overwritten while the key is still being read.
void SortCollationKeyInto(std::string_view key, bool folded, bool byteOrder, std::string& out) {
    if (byteOrder && PlainAscii(key)) {
        if (folded) {
            out.assign(key);
        } else {
            out.clear();
            AppendLower(out, key);
        }
        return;
    }
    out = folded ? platform::CollationKey(key) : SortCollationKey(key);
}

void SortEntries(std::span<const std::string> keys, std::span<int32_t> order, bool ascending) {
    if (order.size() < 2) return;
    StableSortOrder(keys, order, ascending);
}

// Keys are built for all entries, even if `order` holds only some of them, because they are looked
// up by entry index.
void SortEntries(std::span<const listing::FileRecord> entries, std::span<int32_t> order, bool ascending) {
    if (order.size() < 2) return;
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const listing::FileRecord& record : entries) keys.push_back(SortCollationKey(record.SortKey));
    StableSortOrder(keys, order, ascending);
}

// Element k of the result is the index of the name that comes k-th: {"b", "A"} ascending gives {1,
// 0}.
std::vector<int32_t> NameOrder(std::span<const std::string> names, bool ascending) {
    std::vector<int32_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    if (names.size() < 2) return order;
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) keys.push_back(SortCollationKey(name));
    StableSortOrder(keys, order, ascending);
    return order;
}

void SortNames(std::vector<std::string>& names, bool ascending) {
    if (names.size() < 2) return;
    const std::vector<int32_t> order = NameOrder(names, ascending);
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    // Each index occurs exactly once in the order, so no name is moved from twice.
    for (int32_t i : order) sorted.push_back(std::move(names[static_cast<std::size_t>(i)]));
    names = std::move(sorted);
}

}  // namespace kartolin::scan
