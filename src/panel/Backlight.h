// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The backlight states OFF, ON1 and ON2: which panel picture and which
// ticket-number colour each shows, and the loading of an operator's own panel
// picture with its failure codes.
#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "panel/BacklightChoice.h"
#include "panel/mdlK72_000.h"

class QWidget;
namespace k72 {
struct OptionInfo;
}

namespace mdlK72_000 {

// Reads them from the options: the colours as their buttons show them.
BacklightSettings backlightSettings(const k72::OptionInfo& options);

// True when path names an existing file (not a folder); an empty path names none.
bool FileExists(const QString& path);

// Pictures wider or taller than this, or with more pixels, are not panels.
constexpr int kMaxPanelSide = 8192;
constexpr qint64 kMaxPanelPixels = 4096LL * 4096LL;

// Reads a bitmap, GIF or JPEG panel picture (by its content). code is 0 on
// success, otherwise 53 file not found, 75 access refused (or not a regular
// file), 57 device error, 481 no picture of those formats, or one too large to
// be a panel. Only what the display shows is kept: the top-left kPanelSize of
// the picture. A file is decoded once: the last few pictures are kept by file
// (device, inode, size and modification time), so that a backlight click on a
// state shows its picture again without decoding it.
struct PanelPictureLoad {
    QImage image;
    int code = 0;
};
PanelPictureLoad loadPanelPicture(const QString& path);
// How many picture files have been decoded so far (a test seam).
int panelPictureDecodes();

// Where a backlight state goes: the display's labels, its built-in pictures
// and its background picture.
struct BacklightTarget {
    SeiriLabels labels{};
    const std::array<QPixmap, 3>* imgRes = nullptr;
    std::function<void(const QPixmap&)> setPicture;
    QWidget* messageParent = nullptr;
};

// Shows state: its picture (a user panel that is missing or unnamed leaves the
// picture as it is; one that fails to load shows the error and leaves it too),
// then gives the labels the state's colour.
void Option4_Click(int16_t state, const BacklightSettings& settings, const BacklightTarget& target);

}  // namespace mdlK72_000
