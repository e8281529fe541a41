// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which characters the display's faces can draw, from the faces' character maps as
// fontconfig reports them: IPAGothic stands in for "ＭＳ ゴシック" and IPAMincho for
// "ＭＳ 明朝", the two faces the stop names are drawn in.
#include <QList>
#include <QString>
#include <QStringList>

struct _FcCharSet;

namespace hy3::glyphs {

class Faces {
public:
    Faces();
    ~Faces();
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;

    // The faces among those installed that have no glyph for c.
    QStringList missing(char32_t c) const;
    // The faces that fontconfig does not find: nothing is known of their glyphs.
    const QStringList& notInstalled() const { return notInstalled_; }

private:
    struct Face {
        QString name;
        _FcCharSet* charset;
    };
    QList<Face> faces_;
    QStringList notInstalled_;
};

}  // namespace hy3::glyphs
