// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp932.h"

#include <iconv.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QSysInfo>

namespace platform {
namespace {

// One iconv descriptor per direction, opened on first use. iconv is not
// thread-safe per descriptor; everything here runs on the UI thread, and
// thread_local keeps helper threads (tests, tools) safe as well.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    iconv_t get() const { return cd_; }
    void reset() const { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

const Converter& encoder() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}
const Converter& decoder() {
    thread_local Converter c(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE", "CP932");
    return c;
}

// Converts in[0..inLen) and appends the result to out[used..), growing out when
// it is full. The output buffer is sized to the input up front: iconv is slow to
// resume after filling its output (it converts the step again), so the text is
// converted in as few calls as its length allows and the work stays linear.
// Returns false on the first character iconv cannot convert; *consumed tells how
// far it got.
bool convert(const Converter& c, const char* in, size_t inLen, QByteArray& out, qsizetype& used, size_t* consumed) {
    c.reset();
    char* src = const_cast<char*>(in);
    size_t left = inLen;
    while (left > 0) {
        if (out.size() - used < 16) out.resize(std::max<qsizetype>(2 * out.size(), used + 16 + qsizetype(left)));
        char* dst = out.data() + used;
        size_t room = static_cast<size_t>(out.size() - used);
        const size_t r = iconv(c.get(), &src, &left, &dst, &room);
        used = dst - out.data();
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                out.resize(std::max<qsizetype>(2 * out.size(), used + 16 + qsizetype(left)));
                continue;
            }
            *consumed = inLen - left;
            return false;
        }
    }
    *consumed = inLen;
    return true;
}

}  // namespace

bool isCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

QByteArray toCp932(const QString& text, bool* ok) {
    if (ok) *ok = true;
    // Convert character by character only on a failure, so that one
    // unmappable character costs a "?" and not the rest of the text.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out(utf8.size() + 16, Qt::Uninitialized);  // CP932 is never longer than UTF-8
    qsizetype used = 0;
    size_t pos = 0;
    const size_t len = static_cast<size_t>(utf8.size());
    while (pos < len) {
        size_t consumed = 0;
        if (convert(encoder(), utf8.constData() + pos, len - pos, out, used, &consumed)) break;
        pos += consumed;
        // Skip the one UTF-8 sequence that has no CP932 form.
        size_t n = 1;
        while (pos + n < len && (static_cast<unsigned char>(utf8[qsizetype(pos + n)]) & 0xC0) == 0x80) ++n;
        pos += n;
        if (used == out.size()) out.resize(out.size() + 16);
        out[used++] = '?';
        if (ok) *ok = false;
    }
    out.truncate(used);
    return out;
}

QByteArray toCp932(const QString& text) { return toCp932(text, nullptr); }

QString fromCp932(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    // Every CP932 character, and every byte decoded as U+FFFD, is one UTF-16 unit at
    // most: a buffer of one unit per input byte always suffices, and the decoder
    // writes into the text itself.
    QString text(bytes.size(), Qt::Uninitialized);
    char* const begin = reinterpret_cast<char*>(text.data());
    char* dst = begin;
    size_t room = static_cast<size_t>(bytes.size()) * 2;
    char* src = const_cast<char*>(bytes.constData());
    size_t left = static_cast<size_t>(bytes.size());
    const Converter& c = decoder();
    c.reset();
    while (left > 0) {
        if (iconv(c.get(), &src, &left, &dst, &room) != static_cast<size_t>(-1) || errno == E2BIG || room < 2) break;
        // The offending byte; what follows is tried again on its own.
        const char16_t replacement = u'\uFFFD';
        std::memcpy(dst, &replacement, 2);
        dst += 2;
        room -= 2;
        ++src;
        --left;
        c.reset();
    }
    text.truncate((dst - begin) / 2);
    return text;
}

}  // namespace platform
