// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the fuzz targets: a silenced Qt, an application object made once,
// a reader that takes typed values off the front of the input, and a check
// that aborts (so that libFuzzer keeps the input) when a property breaks.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

// LLVMFuzzerInitialize, unless a target defines its own, calls init(false).

// Creates the application once (a QGuiApplication on the offscreen platform
// when gui, else a QCoreApplication) with Qt's messages dropped and SDL on its
// dummy driver.
void init(bool gui);

// A path in a private temporary folder, the same for the whole run.
QString scratchPath(const char* name);
// Writes bytes to path, replacing what was there.
void writeFile(const QString& path, const QByteArray& bytes);

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "property broken at %s:%d: %s\n", file, line, what);
    std::abort();
}

// Takes fixed-size values from the front of the input; past its end they read as 0.
class Input {
public:
    Input(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    template <typename T>
    T take() {
        T v{};
        const size_t k = n_ < sizeof(T) ? n_ : sizeof(T);
        if (k) std::memcpy(&v, p_, k);
        p_ += k;
        n_ -= k;
        return v;
    }
    // What is left, as bytes.
    QByteArray rest() const { return QByteArray(reinterpret_cast<const char*>(p_), static_cast<qsizetype>(n_)); }

private:
    const uint8_t* p_;
    size_t n_;
};

}  // namespace fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::fail(#cond, __FILE__, __LINE__))
