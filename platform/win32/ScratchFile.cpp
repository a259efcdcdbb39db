/*
 * Keeps bytes in a temporary file that disappears when its handle closes. Create makes and opens
 * the file, Append writes behind the end recorded in size_, and ReadAt reads from a given offset.
 * Both pass their offset with each call, so neither depends on the position the other left.
 */
#include "platform/ScratchFile.h"

#include <algorithm>
#include <utility>

#include "platform/win32/WinText.h"

namespace kartolin::platform {

using win32::Narrow;
using win32::SystemError;

namespace {

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

kartolin::Result<ScratchFile> ScratchFile::Create() {
    wchar_t dir[MAX_PATH + 2] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, dir);
    if (n == 0 || n > MAX_PATH + 1) return SystemError(Failure::Find, "TEMP", GetLastError());
    const std::string directory = Narrow(std::wstring_view(dir, n));
    // A unique name, removed by the system when the last handle closes.
    for (int attempt = 0;; ++attempt) {
        wchar_t name[MAX_PATH + 2] = {};
        // The 0 lets the system choose a free number and create the empty file, which
        // TRUNCATE_EXISTING below needs to find.
        if (GetTempFileNameW(dir, L"ktl", 0, name) == 0) {
            return SystemError(Failure::Create, directory, GetLastError());
        }
        // GetTempFileName made the file; it is opened again to be deleted on close.
        const HANDLE handle =
            CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, TRUNCATE_EXISTING,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return ScratchFile(reinterpret_cast<std::intptr_t>(handle), directory);
        // Saved before DeleteFileW, which may change the last error.
        const DWORD error = GetLastError();
        DeleteFileW(name);
        // Attempts count from 0, so the fourth failed opening is reported.
        if (attempt == 3) return SystemError(Failure::Create, Narrow(name), error);
    }
}

void ScratchFile::Close() {
    // -1 is INVALID_HANDLE_VALUE as an integer; setting it afterwards makes a second Close
    // harmless.
    if (handle_ != -1) CloseHandle(HandleOf(handle_));
    handle_ = -1;
}

kartolin::Status ScratchFile::Append(std::string_view bytes) {
    // size_ moves only after all bytes are written. After a failure the next Append starts at the
    // old end again and overwrites the partial data.
    std::uint64_t at = size_;
    while (!bytes.empty()) {
        OVERLAPPED where = {};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        // WriteFile takes a 32-bit count, so 2.5 GiB go out as 1, 1 and 0.5 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(HandleOf(handle_), bytes.data(), chunk, &written, &where)) {
            return SystemError(Failure::Write, directory_, GetLastError());
        }
        bytes.remove_prefix(written);
        at += written;
    }
    size_ = at;
    return {};
}

kartolin::Result<std::size_t> ScratchFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED where = {};
        const std::uint64_t at = offset + done;
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(HandleOf(handle_), buffer + done, chunk, &read, &where)) {
            const DWORD error = GetLastError();
            // Reading at the end with an explicit offset fails with this code; it ends the loop,
            // and the caller gets a count smaller than size.
            if (error == ERROR_HANDLE_EOF) break;
            return SystemError(Failure::Read, directory_, error);
        }
        if (read == 0) break;
        done += read;
    }
    return done;
}

}  // namespace kartolin::platform
