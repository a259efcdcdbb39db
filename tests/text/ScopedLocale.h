// Switches the C locale for one test and back to C.UTF-8 (the test programs' locale) after.
#pragma once

#include <clocale>

namespace testutils {

class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : ok_(std::setlocale(LC_ALL, name) != nullptr) {}
    ~ScopedLocale() { std::setlocale(LC_ALL, "C.UTF-8"); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

}  // namespace testutils
