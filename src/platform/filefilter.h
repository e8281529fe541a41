// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file picker's filter: CP932 label/pattern pairs separated by NUL, and the
// form Qt's picker takes. Qt Core only.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

namespace QRB4Res {

// A filter from (label, pattern) pairs, in CP932.
QByteArray buildFileFilter(std::initializer_list<std::pair<QString, QString>> types);

// One file type of a picker's filter.
struct FileType {
    QString label;
    QStringList masks;  // "*.wav", ...
};

// Reads a filter of CP932 label/pattern pairs separated by NUL. Reading stops
// at the empty label that ends the list, or at the end of the bytes; a label
// without its pattern is dropped.
QList<FileType> parseFileFilter(const QByteArray& filter);

// The filter in the form Qt's file picker takes: the label, then its masks in
// parentheses unless the label already ends with exactly those.
QStringList qtNameFilters(const QList<FileType>& types);

}  // namespace QRB4Res
