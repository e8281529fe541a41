// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/Backlight.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <deque>

#include "panel/PanelPicture.h"
#include "platform/color.h"
#include "platform/msgbox.h"
#include "platform/safeopen.h"
#include "settings/SettingsRecord.h"

namespace mdlK72_000 {
namespace {

constexpr int kOutOfMemory = 7;
constexpr int kFileNotFound = 53;
constexpr int kDeviceError = 57;
constexpr int kAccessError = 75;
constexpr int kBadPicture = 481;

// The largest decode the reader may allocate, in MB: a panel at the size limit
// in 32-bit colour, with room for the decoder's own buffers.
constexpr int kAllocationLimitMb = int(kMaxPanelPixels * 4 / (1024 * 1024)) * 2;

int codeOf(QImageReader::ImageReaderError error) {
    switch (error) {
        case QImageReader::FileNotFoundError:
            return kFileNotFound;
        case QImageReader::DeviceError:
            return kDeviceError;
        default:
            return kBadPicture;
    }
}

bool isPanelFormat(const QByteArray& format) { return format == "bmp" || format == "gif" || format == "jpeg"; }

// A file as the system knows it: the same identity means the same bytes.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

// The pictures decoded last, newest first: one for each backlight state.
constexpr size_t kKeptPictures = 3;
std::deque<std::pair<FileIdentity, QImage>> keptPictures;
int decodes = 0;

PanelPictureLoad decode(QFile& file) {
    ++decodes;
    QImageReader reader(&file);
    reader.setAllocationLimit(kAllocationLimitMb);
    reader.setDecideFormatFromContent(true);
    if (!isPanelFormat(reader.format())) return {{}, kBadPicture};
    // The header's size first, so that a picture too large to be a panel is
    // refused before anything is decoded.
    const auto tooLarge = [](QSize size) {
        return size.width() > kMaxPanelSide || size.height() > kMaxPanelSide ||
               qint64(size.width()) * size.height() > kMaxPanelPixels;
    };
    const QSize size = reader.size();
    if (!size.isValid()) return {{}, codeOf(reader.error())};
    if (tooLarge(size)) return {{}, kBadPicture};
    // A decoder that can cut the picture while decoding (JPEG) decodes only what shows.
    const QRect shown = QRect(QPoint(0, 0), kPanelSize) & QRect(QPoint(0, 0), size);
    if (reader.supportsOption(QImageIOHandler::ClipRect)) reader.setClipRect(shown);
    QImage image = reader.read();
    if (image.isNull()) return {{}, codeOf(reader.error())};
    // A GIF's header gives its first frame's size, but the picture takes the
    // size of its logical screen, which may be far larger.
    if (tooLarge(image.size())) return {{}, kBadPicture};
    const QRect kept = QRect(QPoint(0, 0), kPanelSize) & image.rect();
    if (kept != image.rect()) image = image.copy(kept);
    return {image, 0};
}

}  // namespace

BacklightSettings backlightSettings(const k72::OptionInfo& o) {
    BacklightSettings s;
    const uint32_t colors[3] = {o.SeiriColorOff, o.SeiriColorOn1, o.SeiriColorOn2};
    for (int i = 0; i < 3; ++i) s.colors[i] = platform::toBgr(platform::fromBgr(colors[i]));
    s.paths = {o.OffPanelFile, o.On1PanelFile, o.On2PanelFile};
    s.panelEach = o.PanelEach != 0;
    s.userPanel = {o.OffUser != 0, o.On1User != 0, o.On2User != 0};
    return s;
}

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

PanelPictureLoad loadPanelPicture(const QString& path) {
    if (!QFileInfo::exists(path)) return {{}, kFileNotFound};
    QFile file;
    QString error;
    if (!platform::openRegularFile(path, &file, &error)) return {{}, kAccessError};
    struct stat st {};
    if (::fstat(file.handle(), &st) != 0) return {{}, kDeviceError};
    const FileIdentity id{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    for (const auto& [kept, image] : keptPictures)
        if (kept == id) return {image, 0};
    PanelPictureLoad loaded = decode(file);
    if (loaded.code == 0) {
        keptPictures.emplace_front(id, loaded.image);
        if (keptPictures.size() > kKeptPictures) keptPictures.pop_back();
    }
    return loaded;
}

int panelPictureDecodes() { return decodes; }

void Option4_Click(int16_t state, const BacklightSettings& settings, const BacklightTarget& target) {
    const BacklightChoice choice = chooseBacklight(settings, state);
    if (!choice.userPanel) {
        if (target.imgRes && target.setPicture) target.setPicture((*target.imgRes)[choice.state]);
    } else if (FileExists(choice.path)) {
        const PanelPictureLoad loaded = loadPanelPicture(choice.path);
        int code = loaded.code;
        if (code == 0) {
            const QPixmap picture = QPixmap::fromImage(loaded.image);
            if (picture.isNull())
                code = kOutOfMemory;
            else if (target.setPicture)
                target.setPicture(picture);
        }
        if (code != 0)
            platform::msgBox(target.messageParent, backlightErrorText(code), platform::MsgKind::OkError,
                             QStringLiteral("エラー"));
    }
    SetSeiriColor(target.labels, choice.color);
}

}  // namespace mdlK72_000
