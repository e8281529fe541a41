// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/SpeechDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "announce/SpeechBackend.h"

namespace announce {

// Lets the operator try speech settings by ear before keeping them. A changed control ends in
// changed(), which passes the volume to the back end at once and restarts a single-shot timer;
// when that fires, or the sample button is clicked, playSample() speaks with what chosen() reads
// from the controls. accept() hands those values over with setSettings(), while reject() puts back
// the volume from original_, the copy taken before any control exists.
QString SpeechDialog::sampleText() { return QStringLiteral("次は、市役所前です。お降りの方はお知らせください。"); }

namespace {
QSlider* makeSlider(int min, int max, int value, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    // The range comes first because setValue() clamps to it: in QSlider's default range of 0 to
    // 99, a speed of 200 would be cut to 99.
    s->setRange(min, max);
    s->setValue(value);
    s->setMinimumWidth(180);
    return s;
}
}  // namespace

SpeechDialog::SpeechDialog(SpeechBackend& backend, QWidget* owner)
    : QDialog(owner), backend_(backend), original_(backend.settings()) {
    setObjectName(QStringLiteral("SpeechDialog"));
    setModal(true);
    auto* form = new QFormLayout;
    engineBox = new QComboBox(this);
    engineBox->setObjectName(QStringLiteral("engineBox"));
    for (const auto& e : backend_.engines()) engineBox->addItem(e->title(), e->id());
    const SpeechEngine* current = backend_.engineFor(original_);
    // findData() gives -1 for an engine that is not in the list; max() then selects the first
    // entry.
    engineBox->setCurrentIndex(std::max(0, engineBox->findData(current ? current->id() : QString())));
    voiceBox = new QComboBox(this);
    voiceBox->setObjectName(QStringLiteral("voiceBox"));
    // Needs the engine already selected, and runs before any signal is connected, so opening the
    // dialog plays no sample.
    fillVoices(original_.voice);
    speedSlider = makeSlider(SpeechSettings::kMinSpeed, SpeechSettings::kMaxSpeed, original_.speed, this);
    pitchSlider = makeSlider(SpeechSettings::kMinPitch, SpeechSettings::kMaxPitch, original_.pitch, this);
    volumeSlider = makeSlider(SpeechSettings::kMinVolume, SpeechSettings::kMaxVolume, original_.volume, this);
    form->addRow(QStringLiteral("エンジン："), engineBox);
    form->addRow(QStringLiteral("声："), voiceBox);
    const std::array<QSlider*, 3> sliders = {speedSlider, pitchSlider, volumeSlider};
    const std::array<QString, 3> names = {QStringLiteral("速さ："), QStringLiteral("高さ："), QStringLiteral("音量：")};
    for (size_t i = 0; i < sliders.size(); ++i) {
        auto* row = new QHBoxLayout;
        values_[i] = new QLabel(QString::number(sliders[i]->value()), this);
        values_[i]->setMinimumWidth(32);
        row->addWidget(sliders[i]);
        row->addWidget(values_[i]);
        form->addRow(names[i], row);
        connect(sliders[i], &QSlider::valueChanged, this, [this, i](int v) {
            values_[i]->setText(QString::number(v));
            changed();
        });
    }
    connect(engineBox, &QComboBox::currentIndexChanged, this, [this] {
        fillVoices(QString());
        changed();
    });
    connect(voiceBox, &QComboBox::currentIndexChanged, this, &SpeechDialog::changed);

    sampleButton = new QPushButton(QStringLiteral("試聴"), this);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    okButton->setDefault(true);
    connect(sampleButton, &QPushButton::clicked, this, &SpeechDialog::playSample);
    connect(okButton, &QPushButton::clicked, this, &SpeechDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SpeechDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sampleButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);

    sampleTimer_ = new QTimer(this);
    sampleTimer_->setSingleShot(true);
    sampleTimer_->setInterval(kSampleDelayMs);
    connect(sampleTimer_, &QTimer::timeout, this, &SpeechDialog::playSample);
}

void SpeechDialog::fillVoices(const QString& voice) {
    // clear() and addItems() move the current index, which would call changed() on a half-filled
    // list; the engine box's handler calls it once itself after the filling.
    const QSignalBlocker block(voiceBox);
    voiceBox->clear();
    SpeechSettings pick;
    pick.engine = engineBox->currentData().toString();
    const SpeechEngine* engine = backend_.engineFor(pick);
    if (engine) voiceBox->addItems(engine->voices());
    voiceBox->setCurrentIndex(std::max(0, voiceBox->findText(voice)));
}

SpeechSettings SpeechDialog::chosen() const {
    SpeechSettings s;
    s.engine = engineBox->currentData().toString();
    s.voice = voiceBox->currentText();
    s.speed = speedSlider->value();
    s.pitch = pitchSlider->value();
    s.volume = volumeSlider->value();
    return s;
}

void SpeechDialog::changed() {
    backend_.setVolume(volumeSlider->value());
    // start() on a running timer begins the wait again: changes at 0, 100 and 200 ms give one
    // sample, at 500 ms.
    sampleTimer_->start();
}

void SpeechDialog::playSample() {
    // Drops a pending delayed sample, so that a click within the delay does not lead to the
    // sentence being spoken twice.
    sampleTimer_->stop();
    backend_.setVolume(volumeSlider->value());
    backend_.speakWith(sampleText(), chosen());
}

void SpeechDialog::accept() {
    sampleTimer_->stop();
    backend_.stop();
    backend_.setSettings(chosen());
    QDialog::accept();
}

void SpeechDialog::reject() {
    sampleTimer_->stop();
    backend_.stop();
    // The volume is the one value changed() pushes into the back end; the rest travel as an
    // argument of speakWith(). Escape and closing the window come here too, through QDialog.
    backend_.setVolume(original_.volume);
    QDialog::reject();
}

void showSpeechDialog(SpeechBackend& backend, QWidget* owner, const QString& title) {
    // exec() runs its own event loop until the dialog closes, so the dialog can live on the stack.
    SpeechDialog dialog(backend, owner);
    dialog.setWindowTitle(title);
    dialog.exec();
}

}  // namespace announce
