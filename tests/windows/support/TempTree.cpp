// The fixture trees of tests/support/TempTree.h on Windows: in the user's temporary
// directory, times set with SetFileTime, the program run with CreateProcessW (the
// arguments are a Windows command line, not a shell's).
#include "tests/support/TempTree.h"

#include <windows.h>

#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/win32/WinText.h"

using namespace kartolin;

namespace fs = std::filesystem;
using platform::win32::Handle;
using platform::win32::Widen;

namespace testsupport {

namespace {

std::wstring TempPath() {
    wchar_t buffer[MAX_PATH + 2] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0) throw std::runtime_error("GetTempPathW failed");
    // The count returned by GetTempPathW leaves out the closing zero. The path ends in a
    // backslash, so a name can be appended directly.
    return std::wstring(buffer, n);
}

std::string WindowsPath(std::string_view path) {
    std::string out(path);
    for (char& c : out) c = c == '/' ? '\\' : c;
    return out;
}

// Makes the directories above the path, so that a test may name a deep file without first listing
// its folders. Existing ones are no error.
void CreateParents(const std::string& path) {
    const fs::path parent = fs::path(Widen(path)).parent_path();
    if (!parent.empty()) fs::create_directories(parent);
}

void SetTime(const std::string& path, int64_t mtime) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory, and the reparse flag
    // makes a link's own time change rather than its target's. Only the right to write attributes
    // is asked for, so a read-only entry can be opened too.
    Handle file(CreateFileW(Widen(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) throw std::runtime_error("cannot open " + path + " to set its time");
    const FILETIME time = platform::win32::FileTimeOf(mtime);
    // The null leaves the creation time alone; last access and last write both get the given time.
    if (!SetFileTime(file.get(), nullptr, &time, &time)) throw std::runtime_error("SetFileTime failed on " + path);
}

// Opens a file whose handle a child process can inherit: the TRUE in the security attributes marks
// it so. RunProgram needs this for the three standard streams.
Handle InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle file(CreateFileW(Widen(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) throw std::runtime_error("cannot open " + path);
    return file;
}

}  // namespace

std::string MakeTempDirectory(std::string_view prefix) {
    static std::mt19937 random{std::random_device{}()};
    const std::wstring base = TempPath();
    // CreateDirectoryW fails when the name is taken, so success means the directory is new and
    // belongs to this caller alone. A clash with another run just draws another number; after 100
    // failures, of whatever cause, the function throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = base + Widen(prefix) + L"-" + std::to_wstring(random() % 1000000);
        if (CreateDirectoryW(name.c_str(), nullptr)) return platform::win32::Narrow(name);
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempTree::TempTree() : root_(MakeTempDirectory("kartolin-tree")) {}

TempTree::~TempTree() {
    // The error code overloads keep this destructor from throwing. An error during the walk ends
    // the loop, and the removal is still tried.
    std::error_code ignored;
    // Read-only, hidden and system bits would stop the removal.
    for (auto it = fs::recursive_directory_iterator(Widen(root_), ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(Widen(root_), ignored);
}

// The empty text names the root itself, without a closing backslash. "Listed/Report.doc" becomes
// the root followed by "\Listed\Report.doc".
std::string TempTree::Path(std::string_view relative) const {
    if (relative.empty()) return root_;
    return root_ + "\\" + WindowsPath(relative);
}

void TempTree::File(std::string_view relative, uint64_t size, int64_t mtime) {
    const std::string path = Path(relative);
    CreateParents(path);
    {
        Handle file(
            CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) throw std::runtime_error("cannot create " + path);
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(size);
        // Moving the file pointer and setting the end there gives the file its size without
        // writing any contents, so large sizes are cheap.
        if (!SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()))
            throw std::runtime_error("cannot size " + path);
    }
    // The time must come last, because sizing or writing a file moves its last write time.
    SetTime(path, mtime);
}

void TempTree::File(std::string_view relative, std::string_view contents, int64_t mtime) {
    const std::string path = Path(relative);
    CreateParents(path);
    {
        Handle file(
            CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) throw std::runtime_error("cannot create " + path);
        DWORD written = 0;
        // Empty contents need no write, as CREATE_ALWAYS has already left the file empty. A write
        // that reports fewer bytes than asked counts as a failure.
        if (!contents.empty() &&
            (!WriteFile(file.get(), contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) ||
             written != contents.size()))
            throw std::runtime_error("cannot write " + path);
    }
    SetTime(path, mtime);
}

// Missing parents are created as well, but only the last directory gets the time.
void TempTree::Dir(std::string_view relative, int64_t mtime) {
    const std::string path = Path(relative);
    fs::create_directories(fs::path(Widen(path)));
    SetTime(path, mtime);
}

// The entry must exist, or SetTime throws. Adding entries to a directory can move its time, so a
// test that depends on that time calls this after filling it.
void TempTree::Touch(std::string_view relative, int64_t mtime) { SetTime(Path(relative), mtime); }

std::string ReadFile(const std::string& path) {
    Handle file(CreateFileW(Widen(WindowsPath(path)).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A file that cannot be opened gives the empty text, the same as an empty file; a test that
    // must tell them apart has to check separately.
    if (!file.valid()) return {};
    std::string text;
    char buffer[65536];
    DWORD n = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
    return text;
}

// Runs the program to its end and returns exit code and both outputs. The streams are files rather
// than pipes, so a child with much output cannot block on a full pipe while this side waits.
ProgramResult RunProgram(const std::string& args, const std::string& input) {
    const std::string dir = MakeTempDirectory("kartolin-run");
    const std::string inPath = dir + "\\in", outPath = dir + "\\out", errPath = dir + "\\err";
    ProgramResult result;
    {
        Handle in = InheritableFile(inPath, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
        DWORD written = 0;
        if (!input.empty()) WriteFile(in.get(), input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
        // The child inherits this very handle along with its file position. Without the step back
        // to the start it would read from the end of the input and find nothing.
        SetFilePointer(in.get(), 0, nullptr, FILE_BEGIN);
        Handle out = InheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
        Handle err = InheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);

        const std::wstring program = Widen(WindowsPath(KARTOLIN_BINARY));
        // The quotes keep a program path with blanks together as the first argument. The caller's
        // args follow unchanged, so any quoting inside them is the caller's task.
        std::wstring commandLine = L"\"" + program + L"\"";
        if (!args.empty()) commandLine += L" " + Widen(args);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in.get();
        startup.hStdOutput = out.get();
        startup.hStdError = err.get();
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into the command line, hence the non-const data(). The TRUE
        // lets the child inherit the handles, without which the standard streams set above would
        // be useless to it.
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                            &process))
            throw std::runtime_error("cannot start " + std::string(KARTOLIN_BINARY));
        Handle processHandle(process.hProcess);
        Handle threadHandle(process.hThread);
        // There is no time limit, so a program that waits for a user would hang the test. The exit
        // code is final only after this wait.
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result.status = static_cast<int>(code);
    }
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    std::error_code ignored;
    fs::remove_all(Widen(dir), ignored);
    return result;
}

}  // namespace testsupport
