#include "platform/cp932.h"

#include <cerrno>
#include <iconv.h>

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
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

// Runs one conversion of the whole input. Returns false on the first
// character iconv cannot convert; *consumed tells how far it got.
bool convert(const Converter& c, const char* in, size_t inLen, QByteArray& out, size_t* consumed) {
    c.reset();
    char* src = const_cast<char*>(in);
    size_t left = inLen;
    char buf[1024];
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(c.get(), &src, &left, &dst, &room);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            *consumed = inLen - left;
            return false;
        }
    }
    *consumed = inLen;
    return true;
}

}  // namespace

bool isCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

QByteArray toCp932(const QString& text, bool* ok) {
    if (ok) *ok = true;
    QByteArray out;
    out.reserve(text.size() * 2);
    // Convert character by character only on a failure, so that one
    // unmappable character costs a "?" and not the rest of the text.
    const QByteArray utf8 = text.toUtf8();
    size_t pos = 0;
    const size_t len = static_cast<size_t>(utf8.size());
    while (pos < len) {
        size_t consumed = 0;
        if (convert(encoder(), utf8.constData() + pos, len - pos, out, &consumed)) break;
        pos += consumed;
        // Skip the one UTF-8 sequence that has no CP932 form.
        size_t n = 1;
        while (pos + n < len && (static_cast<unsigned char>(utf8[qsizetype(pos + n)]) & 0xC0) == 0x80) ++n;
        pos += n;
        out.append('?');
        if (ok) *ok = false;
    }
    return out;
}

QByteArray toCp932(const QString& text) { return toCp932(text, nullptr); }

QString fromCp932(const QByteArray& bytes) {
    QByteArray utf8;
    utf8.reserve(bytes.size() * 3 / 2);
    size_t pos = 0;
    const size_t len = static_cast<size_t>(bytes.size());
    static const QByteArray replacement = QStringLiteral("\uFFFD").toUtf8();
    while (pos < len) {
        size_t consumed = 0;
        if (convert(decoder(), bytes.constData() + pos, len - pos, utf8, &consumed)) break;
        pos += consumed;
        utf8.append(replacement);
        pos += 1;  // the offending byte; what follows is tried again on its own
    }
    return QString::fromUtf8(utf8);
}

}  // namespace platform
