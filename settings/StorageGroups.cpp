// The keys of each settings group, their order and their encodings.
#include <algorithm>
#include <string>

#include "settings/Storage.h"
#include "settings/ValueCodec.h"

namespace kartolin::settings {

namespace {

// The fallbacks for loading are the member initialisers of Settings, held in one instance that is
// built on the first call. Changing an initialiser therefore also changes what a missing or
// unparsable key loads as.
const Settings& Defaults() {
    static const Settings defaults;
    return defaults;
}

// The legacy key Show held the five column flags and the five attribute digits.
constexpr std::string_view kShowColumnsDefault = "10110";
// The first five characters are column flags, the last five the attribute digits 2, 2, 0, 0, 2,
// which equal the default of Settings::Attr. ReadFilter uses this text and cuts off the flags;
// ReadColumns has its own default, whose fifth flag differs (0 there, 1 here).
constexpr std::string_view kShowDefault = "1011122002";

}  // namespace

// Fills the options from the store or the filter file. The helpers below treat an absent key and a
// text that does not parse alike: both give the fallback, so one bad value does not disturb the
// other keys.
void SettingsStorage::ReadOptions() {
    const Settings& d = Defaults();
    // Booleans and floats are parsed with locale_, the same formats WriteOptions writes them with;
    // integers do not depend on it.
    const auto asBool = [&](const std::optional<std::string>& text, bool fallback) {
        return text ? codec::ParseBool(*text, locale_).value_or(fallback) : fallback;
    };
    const auto asFloat = [&](const std::optional<std::string>& text, float fallback) {
        return text ? codec::ParseFloat(*text, locale_).value_or(fallback) : fallback;
    };
    const auto asInt16 = [](const std::optional<std::string>& text, int16_t fallback) {
        return text ? codec::ParseIntAs<int16_t>(*text).value_or(fallback) : fallback;
    };
    // The test does more than save lookups: in filter-file mode LookupStore finds nothing, so
    // without it these fields would be reset to their defaults. With it, loading a filter file
    // leaves the user's current viewer, language and so on as they are.
    if (!run_.FilterFileMode) {
        const auto asInt32 = [](const std::optional<std::string>& text, int32_t fallback) {
            return text ? codec::ParseIntAs<int32_t>(*text).value_or(fallback) : fallback;
        };
        settings_.TextViewer = LookupStore("TextViewer").value_or(d.TextViewer);
        settings_.TextWidth = asInt32(LookupStore("TextWidth"), d.TextWidth);
        settings_.TextHeight = asInt32(LookupStore("TextHeight"), d.TextHeight);
        settings_.DateFormat = asInt16(LookupStore("DateFormat"), d.DateFormat);
        settings_.Inches = asBool(LookupStore("Inches"), d.Inches);
        settings_.ExitWhenDone = asBool(LookupStore("ExitWhenDone"), d.ExitWhenDone);
        settings_.FilesFirst = asBool(LookupStore("FilesFirst"), d.FilesFirst);
        settings_.EmptyDirs = asBool(LookupStore("EmptyDirs"), d.EmptyDirs);
        settings_.Language = LookupStore("Language").value_or(d.Language);
    }
    // A margin below 0 would put the text off the sheet.
    const auto asMargin = [&](std::string_view key, float fallback) {
        // A stored -5 becomes 0. With 0.0f as the first argument a NaN would also give 0, because
        // the comparison with it is false and std::max then returns its first argument.
        return std::max(0.0f, asFloat(Lookup(key), fallback));
    };
    settings_.MarginLeft = asMargin("MarginLeft", d.MarginLeft);
    settings_.MarginRight = asMargin("MarginRight", d.MarginRight);
    settings_.MarginTop = asMargin("MarginTop", d.MarginTop);
    settings_.MarginBottom = asMargin("MarginBottom", d.MarginBottom);
    settings_.Portrait = asBool(Lookup("Portrait"), d.Portrait);
    settings_.FontName = Lookup("FontName").value_or(d.FontName);
    settings_.FontSize = asInt16(Lookup("FontSize"), d.FontSize);
    settings_.Font80HF = asBool(Lookup("Font80HF"), d.Font80HF);
    settings_.FontNameHF = Lookup("FontNameHF").value_or(d.FontNameHF);
    settings_.FontSizeHF = asInt16(Lookup("FontSizeHF"), d.FontSizeHF);
    // Text keys are not parsed, so only an absent key takes the default. A Header or Footer that
    // is present but empty stays empty, which lets the user print without one.
    settings_.Header = Lookup("Header").value_or(d.Header);
    settings_.Footer = Lookup("Footer").value_or(d.Footer);
}

// Key names and encodings must match those in ReadOptions, or a saved value comes back as its
// default. The WriteStoreSetting calls do nothing in filter-file mode, so a filter file receives
// only the keys from MarginLeft on.
void SettingsStorage::WriteOptions() {
    const Settings& s = settings_;
    WriteStoreSetting("TextViewer", s.TextViewer);
    WriteStoreSetting("TextWidth", codec::FormatInt(s.TextWidth));
    WriteStoreSetting("TextHeight", codec::FormatInt(s.TextHeight));
    WriteStoreSetting("DateFormat", codec::FormatInt(s.DateFormat));
    WriteStoreSetting("Inches", codec::FormatBool(s.Inches));
    WriteStoreSetting("ExitWhenDone", codec::FormatBool(s.ExitWhenDone));
    WriteStoreSetting("FilesFirst", codec::FormatBool(s.FilesFirst));
    WriteStoreSetting("EmptyDirs", codec::FormatBool(s.EmptyDirs));
    WriteStoreSetting("Language", s.Language);
    Put("MarginLeft", codec::FormatFloat(s.MarginLeft, locale_));
    Put("MarginRight", codec::FormatFloat(s.MarginRight, locale_));
    Put("MarginTop", codec::FormatFloat(s.MarginTop, locale_));
    Put("MarginBottom", codec::FormatFloat(s.MarginBottom, locale_));
    Put("Portrait", codec::FormatBool(s.Portrait));
    Put("FontName", s.FontName);
    Put("FontSize", codec::FormatInt(s.FontSize));
    Put("Font80HF", codec::FormatBool(s.Font80HF));
    Put("FontNameHF", s.FontNameHF);
    Put("FontSizeHF", codec::FormatInt(s.FontSizeHF));
    Put("Header", s.Header);
    Put("Footer", s.Footer);
}

void SettingsStorage::ReadPrinter() {
    if (run_.FilterFileMode) return;  // the printer keys live only in the store
    const Settings& d = Defaults();
    const auto asInt16 = [](const std::optional<std::string>& text, int16_t fallback) {
        return text ? codec::ParseIntAs<int16_t>(*text).value_or(fallback) : fallback;
    };
    settings_.PrinterName = LookupStore("PrinterName").value_or(std::string(kNoPrinter));
    // An absent key and a stored "(no printer)" are treated the same: the system's default printer
    // is asked for. Without a callback, or when it gives no name or an empty one, the placeholder
    // stays.
    if (settings_.PrinterName == kNoPrinter && callbacks_.DefaultPrinterName) {
        if (auto name = callbacks_.DefaultPrinterName(); name && !name->empty()) settings_.PrinterName = *name;
    }
    settings_.PrinterCopies = asInt16(LookupStore("PrinterCopies"), d.PrinterCopies);
    settings_.PrinterDuplex = asInt16(LookupStore("PrinterDuplex"), d.PrinterDuplex);
    settings_.PrinterQuality = asInt16(LookupStore("PrinterQuality"), d.PrinterQuality);
    settings_.PrinterPaperBin = asInt16(LookupStore("PrinterPaperBin"), d.PrinterPaperBin);
    settings_.PaperSize = LookupStore("PaperSize").value_or(d.PaperSize);
}

// Needs no mode test, as WriteStoreSetting ignores the calls in filter-file mode. If ReadPrinter
// filled in the default printer's name, that name is what gets stored, and later loads no longer
// ask for the default.
void SettingsStorage::WritePrinter() {
    const Settings& s = settings_;
    WriteStoreSetting("PrinterName", s.PrinterName);
    WriteStoreSetting("PrinterCopies", codec::FormatInt(s.PrinterCopies));
    WriteStoreSetting("PrinterDuplex", codec::FormatInt(s.PrinterDuplex));
    WriteStoreSetting("PrinterQuality", codec::FormatInt(s.PrinterQuality));
    WriteStoreSetting("PrinterPaperBin", codec::FormatInt(s.PrinterPaperBin));
    WriteStoreSetting("PaperSize", s.PaperSize);
}

void SettingsStorage::ReadFilter() {
    const Settings& d = Defaults();
    const auto asBool = [&](const std::optional<std::string>& text, bool fallback) {
        return text ? codec::ParseBool(*text, locale_).value_or(fallback) : fallback;
    };
    const auto asDate = [&](const std::optional<std::string>& text, CivilDate fallback) {
        return text ? codec::ParseDate(*text, locale_).value_or(fallback) : fallback;
    };
    const auto filter = Lookup("Filter");
    // The four switches are one text in the order of FilterSwitch. If it does not parse, all four
    // take their defaults together.
    settings_.Filter = filter ? codec::ParseFlags<4>(*filter).value_or(d.Filter) : d.Filter;
    settings_.FilterName = Lookup("FilterName").value_or(d.FilterName);
    settings_.FilterSizeMin = asBool(Lookup("FilterSizeMin"), d.FilterSizeMin);
    const auto size = Lookup("FilterSize");
    settings_.FilterSize = size ? codec::ParseIntAs<int32_t>(*size).value_or(d.FilterSize) : d.FilterSize;
    settings_.FilterDateMin = asDate(Lookup("FilterDateMin"), d.FilterDateMin);
    settings_.FilterDateMax = asDate(Lookup("FilterDateMax"), d.FilterDateMax);

    // Without an Attr key the default comes from characters 6 to 10 of the legacy Show.
    const std::string show = Lookup("Show").value_or(std::string(kShowDefault));
    // The default "1011122002" gives "22002". The size test keeps substr from throwing on a Show
    // shorter than five characters; a Show of five or fewer gives an empty text.
    const std::string showAttr = show.size() > 5 ? show.substr(5, 5) : std::string();
    const auto attrFallback = codec::ParseAttr(showAttr).value_or(d.Attr);
    const auto attr = Lookup("Attr");
    // The order is Attr, then the digits from Show, then the built-in default. An Attr that is
    // present but does not parse also falls back to Show.
    settings_.Attr = attr ? codec::ParseAttr(*attr).value_or(attrFallback) : attrFallback;

    const auto orderBy = Lookup("OrderBy");
    settings_.OrderBy = orderBy ? codec::ParseIntAs<int16_t>(*orderBy).value_or(d.OrderBy) : d.OrderBy;
    settings_.OrderAZ = asBool(Lookup("OrderAZ"), d.OrderAZ);
}

// Attr is written under its own key and Show is not written. A Show left in an older store or
// filter file then no longer decides the attributes, because ReadFilter prefers a valid Attr.
void SettingsStorage::WriteFilter() {
    const Settings& s = settings_;
    Put("Filter", codec::FormatFlags(s.Filter));
    Put("FilterName", s.FilterName);
    Put("FilterSizeMin", codec::FormatBool(s.FilterSizeMin));
    Put("FilterSize", codec::FormatInt(s.FilterSize));
    Put("FilterDateMin", codec::FormatDate(s.FilterDateMin, locale_));
    Put("FilterDateMax", codec::FormatDate(s.FilterDateMax, locale_));
    Put("Attr", codec::FormatAttr(s.Attr));
    Put("OrderBy", codec::FormatInt(s.OrderBy));
    Put("OrderAZ", codec::FormatBool(s.OrderAZ));
}

void SettingsStorage::ReadFormat() {
    const auto format = Lookup("Format");
    const int32_t fallback = Defaults().Format;
    // A number outside ListingFormat passes through unchanged, so a stored 42 stays 42, while 5
    // and 6 are turned into the default 1 below. A missing or unparsable text gives 1 as well.
    settings_.Format =
        static_cast<ListingFormat>(format ? codec::ParseIntAs<int32_t>(*format).value_or(fallback) : fallback);
    // A Find-window list comes only from the window and a list file only from a list file
    // given as the path: stored, either would list something the user did not choose (a
    // list-file run of the stored Path, which may be /dev/zero).
    if (settings_.Format == kFindWindowList || settings_.Format == kListFile) settings_.Format = Defaults().Format;
}

void SettingsStorage::WriteFormat() {
    // Only this key is skipped: a Format saved earlier stays in place, and the surrounding save
    // still writes the other groups.
    if (settings_.Format == kListFile) return;  // set by the command line only, never stored
    Put("Format", codec::FormatInt(settings_.Format));
}

void SettingsStorage::ReadColumns() {
    const Settings& d = Defaults();
    const auto level = Lookup("SubLevel");
    settings_.SubLevel = level ? codec::ParseIntAs<int32_t>(*level).value_or(d.SubLevel) : d.SubLevel;

    // Without an FShow key the default is the legacy Show (its first five characters).
    const std::string show = Lookup("Show").value_or(std::string(kShowColumnsDefault));
    // With neither Show nor FShow present, "10110" turns on name, size and date and leaves the
    // short name and attributes off, the same as Settings::FShow. A Show that does not parse leads
    // to that default too.
    const auto fshowFallback = codec::ParseFlags<5>(show).value_or(d.FShow);
    const auto fshow = Lookup("FShow");
    // Show is used both when FShow is absent and when its text does not parse.
    settings_.FShow = fshow ? codec::ParseFlags<5>(*fshow).value_or(fshowFallback) : fshowFallback;

    const auto tshow = Lookup("TShow");
    // The directory columns have no part in Show, so their fallback is the built-in default
    // directly.
    settings_.TShow = tshow ? codec::ParseFlags<4>(*tshow).value_or(d.TShow) : d.TShow;
}

// The flags are stored by position, in the order of FileColumn and DirColumn. Reordering those
// enums or changing the array sizes would change the meaning of texts already saved. As with Attr,
// a written FShow takes over from an older Show.
void SettingsStorage::WriteColumns() {
    const Settings& s = settings_;
    Put("SubLevel", codec::FormatInt(s.SubLevel));
    Put("FShow", codec::FormatFlags(s.FShow));
    Put("TShow", codec::FormatFlags(s.TShow));
}

}  // namespace kartolin::settings
