// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/AnnounceControl.h"

#include <algorithm>

#include "announce/mdlR_Tape.h"
#include "platform/QRB4Res.h"

namespace announce {
namespace {
// Steps forward and back pass different channel names to the host's playSound.
const QString kForwardChannel = QStringLiteral("S3");
const QString kBackChannel = QStringLiteral("S2");
}  // namespace

AnnounceControl::AnnounceControl(AnnounceHost host, Factory factory)
    : host_(std::move(host)), factory_(std::move(factory)) {}

AnnounceControl::~AnnounceControl() = default;

void AnnounceControl::InitSpeech() {
    // On the one system where speech never works the component is not made.
    if (QRB4Res::GetOsInfo() != QLatin1String("Windows Vista") && factory_) speech_ = factory_();
    // A missing factory, or one that returns null, also counts as unavailable. Stepping then still
    // moves the position and plays sounds, without speech.
    const bool available = speech_ != nullptr;
    mdlR_Tape::setSpeechAvailable(available);
    if (host_.setGroup) host_.setGroup(available, available ? kAvailable : kUnavailable);
}

// From here on component() returns null, and speaking, stopping and the settings button do
// nothing.
void AnnounceControl::ReleaseSpeech() { speech_.reset(); }

// Stops the current speech first, then sets the folder again for each entry before speaking its
// text.
void AnnounceControl::SpeakTapeEntry(int32_t i) {
    if (!speech_) return;
    speech_->stop();
    speech_->setRouteFolder(mdlR_Tape::GetTapeFolder());
    speech_->speak(mdlR_Tape::GetTapeEntry(i).Text);
    if (speech_->status() == -1) speech_->stop();
}

// Flag 2 gives box 4 + 2 - 1 = 5; flags 0 and 4 give -1, which playBox drops.
int AnnounceControl::flagBox(int16_t flag) { return flag >= 1 && flag <= 3 ? kFlagSound1 + flag - 1 : -1; }

void AnnounceControl::playBox(int box, const QString& channel) {
    if (box < 0 || !host_.playSound) return;
    host_.playSound(box, channel, host_.waitForSound && host_.waitForSound());
}

void AnnounceControl::TapeStepForward() {
    int32_t position = mdlR_Tape::GetTapePosition() + 1;
    const int32_t count = mdlR_Tape::GetTapeCount();
    // With 5 entries and position 5, the step gives 6: the position stays 5 and nothing sounds.
    if (position > count) {
        mdlR_Tape::setTapePosition(count);
        return;
    }
    // Stored before the host's callbacks run; the sound and the speech below use the local value.
    mdlR_Tape::setTapePosition(position);
    const bool always = host_.alwaysSameSound && host_.alwaysSameSound();
    playBox(always ? kAlwaysSound : flagBox(mdlR_Tape::GetSoundFlag(position)), kForwardChannel);
    SpeakTapeEntry(position);
}

void AnnounceControl::TapeStepBack() {
    int32_t position = mdlR_Tape::GetTapePosition() - 1;
    if (position < 1) {
        // An empty table holds no entry 1: the position stays inside it.
        mdlR_Tape::setTapePosition(std::min<int32_t>(1, mdlR_Tape::GetTapeCount()));
        return;
    }
    mdlR_Tape::setTapePosition(position);
    // Unlike the forward step, this ignores alwaysSameSound: the entry's own flag decides.
    playBox(flagBox(mdlR_Tape::GetSoundFlag(position)), kBackChannel);
    SpeakTapeEntry(position);
}

void AnnounceControl::cmdTapeNext_Click() {
    TapeStepForward();
    // The mark is read after the step, so it belongs to the entry arrived at.
    if (mdlR_Tape::GetStepMark(mdlR_Tape::GetTapePosition()) == 1 && host_.stepData) host_.stepData(1);
}

void AnnounceControl::cmdTapeBack_Click() {
    TapeStepBack();
    if (mdlR_Tape::GetStepMark(mdlR_Tape::GetTapePosition()) == 1 && host_.stepData) host_.stepData(0);
}

void AnnounceControl::cmdTapeStop_Click() {
    if (speech_) speech_->stop();
}

void AnnounceControl::cmdTapeSet_Click() {
    if (speech_) speech_->showAdjustmentDialog(host_.owner ? host_.owner() : nullptr, kAdjustTitle);
}

}  // namespace announce
