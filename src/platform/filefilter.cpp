// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filefilter.h"

#include "platform/cp932.h"

namespace QRB4Res {

// Converts between NUL-separated CP932 filter bytes and lists of file types: parseFileFilter reads
// back the layout buildFileFilter writes, and qtNameFilters turns the parsed types into Qt's
// strings.
QByteArray buildFileFilter(std::initializer_list<std::pair<QString, QString>> types) {
    QByteArray out;
    for (const auto& [label, pattern] : types)
        out += platform::toCp932(label) + '\0' + platform::toCp932(pattern) + '\0';
    // The extra NUL forms the empty label that ends the list.
    return out + '\0';
}

QList<FileType> parseFileFilter(const QByteArray& filter) {
    const QList<QByteArray> parts = filter.split('\0');
    QList<FileType> types;
    // "A", NUL, "*.a", NUL, NUL splits into "A", "*.a" and two empty parts: i = 0 gives the type,
    // i = 2 meets the empty label and stops.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QStringList masks;
        for (const QString& m : platform::fromCp932(parts[i + 1]).split(u';', Qt::SkipEmptyParts)) masks << m.trimmed();
        if (masks.isEmpty()) continue;
        types.append({platform::fromCp932(parts[i]), masks});
    }
    return types;
}

QStringList qtNameFilters(const QList<FileType>& types) {
    QStringList out;
    for (const FileType& t : types) {
        const QString listed = QStringLiteral("(") + t.masks.join(u' ') + QStringLiteral(")");
        const QString listedBySemicolon = QStringLiteral("(") + t.masks.join(u';') + QStringLiteral(")");
        if (t.label.endsWith(listed))
            out << t.label;
        else if (t.label.endsWith(listedBySemicolon))
            out << t.label.left(t.label.size() - listedBySemicolon.size()) + listed;
        else
            out << t.label + QStringLiteral(" ") + listed;
    }
    return out;
}

}  // namespace QRB4Res
