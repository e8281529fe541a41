// SPDX-License-Identifier: GPL-3.0-or-later
#include "gifreader.h"

#include <gif_lib.h>

#include <cstring>

namespace giftest {

// Decodes the whole file with giflib and paints its frames one after another onto a single canvas,
// copying that canvas into each Frame. On a failed open or decode it returns early with ok still
// false, so callers check ok first.
Animation readGif(const QString& path) {
    Animation a;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.toLocal8Bit().constData(), &error);
    if (!gif) return a;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return a;
    }
    a.width = gif->SWidth;
    a.height = gif->SHeight;
    std::vector<uint32_t> canvas(size_t(a.width) * a.height, 0xFF000000u);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        for (int e = 0; e < img.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = img.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
                a.loops = true;
        }
        const GifImageDesc& d = img.ImageDesc;
        // A frame's own colour table takes precedence over the global one; with neither, the
        // canvas stays unchanged.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        Frame f{d.Left, d.Top, d.Width, d.Height, 0, {}};
        GraphicsControlBlock gcb{};
        // Without a graphics control block the delay remains 0.
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) f.delayCs = gcb.DelayTime;
        for (int y = 0; y < d.Height && map; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int idx = img.RasterBits[size_t(y) * d.Width + x];
                // An index beyond the table is drawn black instead of reading past its end.
                const GifColorType c = idx < map->ColorCount ? map->Colors[idx] : GifColorType{0, 0, 0};
                const int cx = d.Left + x, cy = d.Top + y;
                // Frames may reach over the screen's edge; those pixels are skipped.
                if (cx < a.width && cy < a.height)
                    canvas[size_t(cy) * a.width + cx] =
                        0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
            }
        f.canvas = canvas;
        a.frames.push_back(std::move(f));
    }
    // The loop extension is stored with the first image by giflib's reader.
    DGifCloseFile(gif, &error);
    a.ok = true;
    return a;
}

}  // namespace giftest
