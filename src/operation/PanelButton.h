// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button drawn as the panel's classic raised button: a solid face of
// its own colour, a 3-D bevel that sinks while pressed or checked, and a
// centred caption that wraps onto a second line when it is too wide.
#include <QFont>
#include <QPushButton>

namespace k72 {

class PanelButton : public QPushButton {
    Q_OBJECT
public:
    explicit PanelButton(const QString& caption, QWidget* parent = nullptr);

    void setFaceColor(const QColor& c);
    void setTextColor(const QColor& c);
    QColor faceColor() const { return face_; }
    QColor textColor() const { return text_; }

    // Everything the button is drawn from.
    struct Look {
        QSize size;
        QColor face, text;
        QFont font;
        QString caption;
        bool sunken = false;   // pressed or checked
        bool lighter = false;  // checked: the face a shade lighter
        bool enabled = true;
        bool focus = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    // Draws a button of that look, filling all of (0, 0)-size.
    static void drawLook(QPainter& p, const Look& look);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor face_;
    QColor text_;
};

}  // namespace k72
