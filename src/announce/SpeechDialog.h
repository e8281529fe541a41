// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "音声の調節": the speech back end's own settings dialog. The operator picks
// the engine and its voice and sets speed, pitch and volume; each change is
// heard at once with a sample sentence (after a short pause, so that a slider
// being dragged speaks once), and "試聴" speaks it again. OK keeps the
// settings in the back end's file; キャンセル leaves them as they were.
#include <QDialog>
#include <array>

#include "announce/SpeechEngine.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace announce {

class SpeechBackend;

class SpeechDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSampleDelayMs = 300;
    static QString sampleText();

    SpeechDialog(SpeechBackend& backend, QWidget* owner = nullptr);

    // The settings as the controls show them.
    SpeechSettings chosen() const;

    QComboBox* engineBox = nullptr;
    QComboBox* voiceBox = nullptr;
    QSlider* speedSlider = nullptr;
    QSlider* pitchSlider = nullptr;
    QSlider* volumeSlider = nullptr;
    QPushButton* sampleButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // Speaks the sample sentence with the settings shown.
    void playSample();

    void accept() override;
    void reject() override;

private:
    void fillVoices(const QString& voice);
    void changed();

    SpeechBackend& backend_;
    SpeechSettings original_;
    QTimer* sampleTimer_ = nullptr;
    std::array<QLabel*, 3> values_{};
};

// The dialog for backend, modal, owned by owner and bearing title: the back end's
// adjustment dialog (SpeechBackend::setAdjustmentDialog).
void showSpeechDialog(SpeechBackend& backend, QWidget* owner, const QString& title);

}  // namespace announce
