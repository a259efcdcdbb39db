// The listing order: the sort key of an entry (group prefix, then the key of OrderBy) and
// the two sorts, of a directory's order array and of its subdirectory names. Keys compare
// without regard to case in the collation of the user's locale; the sorts are stable, so
// entries with equal keys keep the order in which the file system delivered them, in
// both directions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Directory.h"
#include "platform/Time.h"
#include "listing/Records.h"
#include "settings/Settings.h"

namespace kartolin::scan {

// The key text of one entry by OrderBy (empty when OrderBy is outside 1..5). `local` is
// the entry's modification time in local time (read only for OrderBy 4).
std::string SortKeyOf(const settings::Settings& settings, const platform::DirEntry& entry,
                      const platform::LocalDateTime& local);

// The same key built into `key`, reusing its buffer.
void SortKeyInto(const settings::Settings& settings, const platform::DirEntry& entry,
                 const platform::LocalDateTime& local, std::string& key);

// The bytes that are compared for a key: the collation key of its case-folded text.
std::string SortCollationKey(std::string_view key);

// The same into `out`, reusing its buffer. `folded`: the key is in lower case already
// (keys by name and MS-DOS name). `byteOrder`: the collation is byte order
// (platform::CollationIsByteOrder), where a key of plain ASCII is its lower-case text.
void SortCollationKeyInto(std::string_view key, bool folded, bool byteOrder, std::string& out);

// Reorders `order` so that the entries follow their collation keys (keys[i] belongs to
// entry i); ascending or descending over the whole key.
void SortEntries(std::span<const std::string> keys, std::span<int32_t> order, bool ascending);

// The same for records, by their SortKey texts.
void SortEntries(std::span<const listing::FileRecord> entries, std::span<int32_t> order, bool ascending);

// The order of names (as enumerated, no prefix) by the same comparison: indices into names.
std::vector<int32_t> NameOrder(std::span<const std::string> names, bool ascending);

// Sorts names in place by that order.
void SortNames(std::vector<std::string>& names, bool ascending);

}  // namespace kartolin::scan
