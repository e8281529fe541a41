// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A seam that answers the pickers in advance, as the message-box seam does for
// message boxes.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/QRB4ResWidgets.h"
#include "platform/filefilter.h"

class QWidget;

namespace QRB4Res {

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
    static void answerColor(std::optional<uint32_t> chosen, std::function<void(CustomColorTable&)> editCustom = {});
    static void answerDate(std::optional<QDate> chosen);
    static bool hasQueuedAnswers();
    static QList<PickerCall>& calls();
    static void reset();
};

}  // namespace QRB4Res
