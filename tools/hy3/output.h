#pragma once
// Writing the tool's text to standard output and standard error, in UTF-8.
#include <cstdio>

#include <QString>

namespace output {

inline void print(FILE* to, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
}

// An error message on standard error; returns the exit status 1.
inline int fail(const QString& message) {
    print(stderr, QStringLiteral("hy3: %1\n").arg(message));
    return 1;
}

// A text cut to a length fit for a message.
inline QString excerpt(const QString& text, qsizetype max = 40) {
    return text.size() <= max ? text : text.left(max) + QStringLiteral("…");
}

}  // namespace output
