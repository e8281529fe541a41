#pragma once
// The pickers' parts that tests reach: the file filter's translation and a seam
// that answers the pickers in advance, as the message-box seam does for boxes.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/QRB4Res.h"

class QWidget;

namespace QRB4Res {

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

enum class PickerKind { File, Folder, Color, Date };

// What a picker was asked to show.
struct PickerCall {
    PickerKind kind;
    QWidget* owner = nullptr;
    QString title;
    QList<FileType> fileTypes;  // File
    uint32_t startColor = 0;    // Color
};

// Test seam. While answers are queued, the next picker shows nothing, records
// its call and takes the next answer: an empty text for a cancelled file or
// folder picker, no value for a cancelled colour or date picker.
class PickerSeam {
public:
    static void answerPath(const QString& path);
    // editCustom, when set, stands for the operator's changes to the custom colours.
    static void answerColor(std::optional<uint32_t> chosen,
                            std::function<void(CustomColorTable&)> editCustom = {});
    static void answerDate(std::optional<QDate> chosen);
    static bool hasQueuedAnswers();
    static QList<PickerCall>& calls();
    static void reset();
};

}  // namespace QRB4Res
