// Directory enumeration on Windows: FindFirstFileW/FindNextFileW over "<directory>\*",
// which give each entry's long and MS-DOS names, attribute bits, size and last-write time
// in one step. A symbolic link or junction is reported with isSymlink set, so that the
// walk lists it without descending into it.
#include "platform/Directory.h"

#include <optional>

#include "platform/Attributes.h"
#include "platform/win32/WinText.h"

namespace kartolin::platform {

namespace {

using win32::Narrow;
using win32::SystemError;

// The attribute bits that callers get to see. Others, such as the reparse point bit, are masked
// out, so a link can be told only by isSymlink.
constexpr uint32_t kKeptAttributes = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrDirectory | kAttrArchive;

// The tag has a meaning only when the reparse point bit is set, so the bit is tested first.
// Reparse points with other tags are no links here and are listed as ordinary files or
// directories.
bool IsLinkTag(DWORD attributes, DWORD tag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT);
}

void FillFromFindData(DirEntry& entry, const WIN32_FIND_DATAW& data) {
    entry.name = Narrow(data.cFileName);
    entry.shortName = Narrow(data.cAlternateFileName);
    entry.attributes = static_cast<uint32_t>(data.dwFileAttributes) & kKeptAttributes;
    const bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // The size comes in two 32-bit halves: high 1 and low 5 give 4294967296 + 5 = 4294967301. The
    // cast must come before the shift, which would otherwise be done in 32 bits.
    entry.size = isDirectory ? 0 : (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry.mtime = win32::UnixSecondsOf(data.ftLastWriteTime);
    entry.isSymlink = IsLinkTag(data.dwFileAttributes, data.dwReserved0);
}

// The tests run from left to right and stop at the terminator, so a short name is not read past
// its end. ".git" and "..a" are no match and stay in the listing.
bool IsDotOrDotDot(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// An empty path stands for the current directory. No separator goes after a colon: "C:*" searches
// the current directory of drive C, while "C:\*" would search its root. back() needs SystemPath to
// give a text that is not empty.
std::wstring PatternFor(const std::string& path) {
    std::wstring pattern = win32::SystemPath(path.empty() ? std::string(".") : path);
    if (pattern.back() != L'\\' && pattern.back() != L':') pattern += L'\\';
    pattern += L'*';
    return pattern;
}

// Trailing separators are cut first, so "C:\dir\" gives "dir". A drive root has no name of its
// own: "C:\" is cut to "C:", and nothing follows the colon.
std::string BaseName(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
    const auto slash = trimmed.find_last_of("\\/:");
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// The volume serial number and file ID of the directory at `path`, after every link and
// junction: what a walk compares with the directories above it.
FileIdentity IdentityOfDirectory(const std::string& path) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory at all. Without
    // FILE_FLAG_OPEN_REPARSE_POINT the open goes through links to their target, which the
    // comparison with ancestors depends on.
    const HANDLE handle = CreateFileW(win32::SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A failure gives a default identity and no error, so a directory that can be listed but not
    // opened this way is still walked.
    if (handle == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!ok) return {};
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
}

}  // namespace

// Windows opens subdirectories by path: the handle stays empty.
DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
    fd_ = other.fd_;
    other.fd_ = -1;
    return *this;
}
DirectoryHandle::~DirectoryHandle() = default;

// The state of one enumeration. FindFirstFileW returns the search handle and the first entry
// together, so that entry waits in pending until Next asks for it. An invalid find with
// havePending false is an enumeration that has nothing more to give.
struct DirectoryReader::Impl {
    FileIdentity identity;
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW pending{};  // the entry that FindFirstFileW gave, not yet returned
    bool havePending = false;
    std::string path;
    std::optional<kartolin::Error> error;
    ~Impl() {
        if (find != INVALID_HANDLE_VALUE) FindClose(find);
    }
};

DirectoryReader::DirectoryReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DirectoryReader::DirectoryReader(DirectoryReader&&) noexcept = default;
DirectoryReader& DirectoryReader::operator=(DirectoryReader&&) noexcept = default;
// The destructor and the moves are defaulted here and not in the class, because unique_ptr can
// delete an Impl only where the type is complete.
DirectoryReader::~DirectoryReader() = default;

kartolin::Result<DirectoryReader> DirectoryReader::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->find = FindFirstFileW(PatternFor(path).c_str(), &impl->pending);
    if (impl->find == INVALID_HANDLE_VALUE) {
        // Saved at once, because KindOf below makes system calls of its own that may replace the
        // last error.
        const DWORD code = GetLastError();
        // The root of an empty drive has no "." entry: nothing matches, which is no error.
        if (code != ERROR_FILE_NOT_FOUND || KindOf(path) != PathKind::Directory)
            return SystemError(Failure::OpenDirectory, path, code);
    } else {
        impl->havePending = true;
    }
    // Also taken for an empty drive root, where find stays invalid and the first Next returns
    // false.
    impl->identity = IdentityOfDirectory(path);
    return DirectoryReader(std::move(impl));
}

// The walk refuses a directory that is one of its ancestors (compared by identity), so a
// link or junction loop ends; nothing more can be checked by path here.
kartolin::Result<DirectoryReader> DirectoryReader::OpenChild(const DirectoryHandle&, std::string_view,
                                                             const std::string& path, const FileIdentity&) {
    return Open(path);
}

const FileIdentity& DirectoryReader::identity() const { return impl_->identity; }

// Ends the enumeration early and frees the search handle; a later Next returns false. The identity
// stays readable, and the returned handle is empty because OpenChild goes by path.
DirectoryHandle DirectoryReader::Keep() {
    if (impl_->find != INVALID_HANDLE_VALUE) FindClose(impl_->find);
    impl_->find = INVALID_HANDLE_VALUE;
    impl_->havePending = false;
    return DirectoryHandle();
}

// Fills entry and returns true, or returns false both at the end and after a failure; only error()
// tells the two apart. On false, entry is left as it was.
bool DirectoryReader::Next(DirEntry& entry) {
    Impl& impl = *impl_;
    for (;;) {
        if (!impl.havePending) {
            if (impl.find == INVALID_HANDLE_VALUE) return false;
            if (!FindNextFileW(impl.find, &impl.pending)) {
                const DWORD code = GetLastError();
                if (code != ERROR_NO_MORE_FILES) impl.error = SystemError(Failure::ReadDirectory, impl.path, code);
                return false;
            }
        }
        // Cleared before the name is tested, so that a skipped "." or ".." makes the next round
        // fetch a new entry instead of looking at the same one forever.
        impl.havePending = false;
        if (IsDotOrDotDot(impl.pending.cFileName)) continue;
        FillFromFindData(entry, impl.pending);
        return true;
    }
}

const std::optional<kartolin::Error>& DirectoryReader::error() const { return impl_->error; }

// Describes a single path with the same rules as a listing entry. GetFileAttributesExW doesn't
// follow links, so a link gives its own attributes and time, not those of its target.
kartolin::Result<DirEntry> StatPath(const std::string& path) {
    const std::wstring wide = win32::SystemPath(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    // An empty path is never passed to the system, so its error code is supplied by hand instead
    // of being read from GetLastError.
    if (path.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return SystemError(Failure::Find, path, path.empty() ? ERROR_FILE_NOT_FOUND : GetLastError());
    DirEntry entry;
    entry.name = BaseName(path);
    entry.attributes = static_cast<uint32_t>(data.dwFileAttributes) & kKeptAttributes;
    const bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.size = isDirectory ? 0 : (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry.mtime = win32::UnixSecondsOf(data.ftLastWriteTime);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // The reparse tag, and the MS-DOS name, come only with a directory search.
        WIN32_FIND_DATAW found;
        const HANDLE find = FindFirstFileW(wide.c_str(), &found);
        // If the search fails, the entry is still returned, with isSymlink left at its initial
        // value.
        if (find != INVALID_HANDLE_VALUE) {
            entry.isSymlink = IsLinkTag(found.dwFileAttributes, found.dwReserved0);
            FindClose(find);
        }
    }
    return entry;
}

// Windows counts no handles against a small per-process limit.
std::size_t OpenHandleLimit() { return 16384; }

// Counts the cores this process may run on, which can be fewer than the machine has.
std::size_t AvailableCores() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        std::size_t count = 0;
        // Each step clears the lowest set bit, so the loop runs once per allowed core: 1011
        // becomes 1010, 1000 and 0, which counts 3.
        for (; process != 0; process &= process - 1) ++count;
        return count;
    }
    // Reached when the mask can't be read or is zero, as Windows reports it for a process with
    // threads in several processor groups.
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

// Every failure to read the attributes counts as Missing, a refused access included. The directory
// bit is tested first, and links are not followed, so a link to a directory is a Directory by its
// own bit.
PathKind KindOf(const std::string& path) {
    if (path.empty()) return PathKind::Missing;
    const DWORD attributes = GetFileAttributesW(win32::SystemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Directory;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::Other;
    return PathKind::File;
}

// Compares volume serial number and file index, so two spellings of a path, hard links, or a link
// and its target count as the same file. If either path can't be opened, the answer is false.
bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    const auto identity = [](const std::string& path) -> std::optional<BY_HANDLE_FILE_INFORMATION> {
        // Access 0 is enough to query metadata, and works even where reading the content would be
        // refused or another process has the file open without sharing.
        win32::Handle file(CreateFileW(win32::SystemPath(path).c_str(), 0,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info;
        if (!file.valid() || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
        return info;
    };
    const auto first = identity(a);
    const auto second = identity(b);
    return first && second && first->dwVolumeSerialNumber == second->dwVolumeSerialNumber &&
           first->nFileIndexHigh == second->nFileIndexHigh && first->nFileIndexLow == second->nFileIndexLow;
}

}  // namespace kartolin::platform
