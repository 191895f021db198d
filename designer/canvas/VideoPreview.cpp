/*
 * Runs the preview of the form's video control: play, pause, stop, jumps to both ends, and the
 * time label. The buttons first make sure that video record 1 belongs to a live video control,
 * then drive the player and set playing_, the timer and the face to match. While the clip plays, a
 * timer refreshes the label and notices the end. The window learns of each new state through
 * changed() and reads the getters.
 */
#include "designer/canvas/VideoPreview.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/MediaDuration.h"
#include "designer/core/MediaEdits.h"
#include "designer/shared/ErrorReport.h"
#include "platform/MessageService.h"

#include <cmath>

namespace pw {

VideoPreview::VideoPreview(VideoPlayer* player, QObject* parent) : QObject(parent), player_(player) {
    // One tick a second is enough for a label that counts in whole hours, minutes and seconds.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] { UpdateVideoTimeDisplay(); });
}

// Record 1 is the one the preview works with. Without a dimensioned table the answer is 0, which
// the callers treat as no video.
int16_t VideoPreview::VideoSlot() const {
    const DesignerState& s = g();
    if (!s.VideoProps.IsDimensioned() || s.VideoProps.UBound() < 1) return 0;
    return s.VideoProps[1].iControlIndex;
}

void VideoPreview::PreviewStopped(int slot) {
    // The test for 0 matters: VideoSlot also answers 0 when there is no video, so the two would
    // match and the stop handler would run for nothing.
    if (slot != 0 && slot == VideoSlot()) btnVideoStop_Click();
}

QString VideoPreview::VideoFile() const {
    const DesignerState& s = g();
    return s.VideoProps.IsDimensioned() && s.VideoProps.UBound() >= 1 ? s.VideoProps[1].strVideoFile : QString();
}

void VideoPreview::SetFace(Face f) {
    face_ = f;
    emit changed();
}

void VideoPreview::SetTimeText(const QString& text) {
    if (timeText_ == text) return;  // the label is not repainted for nothing
    timeText_ = text;
    emit changed();
}

void VideoPreview::StopTimer() { timer_.stop(); }

void VideoPreview::GetAndDisplayVideoDuration() {
    try {
        const DesignerState& s = g();
        const int16_t cur = s.sel.current();
        // A current slot of -1 leaves the frame as it is; any other slot that holds no video hides
        // it. The range is checked before ControlArray is indexed.
        if (cur == -1) return;
        if (cur < 0 || cur > kMaxControlSlot || s.ControlArray[size_t(cur)].ctlType != CTL_VIDEO) {
            frameVisible_ = false;
            emit changed();
            return;
        }
        if (s.VideoProps.IsDimensioned() && s.VideoProps.UBound() >= 1 && s.VideoProps[1].bVisible == 0) return;
        frameVisible_ = true;
        if (!bIsVideoPropsDimensioned()) {
            frameVisible_ = false;
            emit changed();
            return;
        }
        durationMs_ = GetMediaDuration(VideoFile());
        durationText_ = MediaTimeText(durationMs_);
        SetTimeText(QStringLiteral("00:00:00") + QLatin1Char('/') + durationText_);
        SetFace(Face::Play);
        frameVisible_ = true;
        emit changed();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.GetAndDisplayVideoDuration"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void VideoPreview::ControlSelected(int16_t slot) {
    const DesignerState& s = g();
    if (slot >= 1 && slot <= kMaxControlSlot && s.ControlArray[size_t(slot)].ctlType == CTL_VIDEO) {
        GetAndDisplayVideoDuration();
    } else if (frameVisible_) {
        frameVisible_ = false;
        emit changed();
    }
}

// Not a mere query: it makes the video's slot the current control, and it shows a message when
// that slot holds no live video. An out-of-range slot gives type 0, which also keeps the message's
// choice from indexing the array.
bool VideoPreview::bIsVideoControlSelected() {
    const DesignerState& s = g();
    if (!bIsVideoPropsDimensioned()) return false;
    const int16_t slot = VideoSlot();
    g().sel.SetCurrent(slot);
    const int32_t type = slot >= 1 && slot <= kMaxControlSlot ? s.ControlArray[size_t(slot)].ctlType : 0;
    if (type == CTL_VIDEO && s.ControlArray[size_t(slot)].bInUse) return true;
    platform::MsgBox(type > 0 && s.ControlArray[size_t(slot)].bInUse
                         ? QStringLiteral("Currently selected control is NOT a Video control!")
                         : QStringLiteral("No control selected!"),
                     platform::vbOKOnly | platform::vbExclamation, kProgramTitle);
    return false;
}

void VideoPreview::btnVideoPlayPause_Click() {
    try {
        if (!bIsVideoControlSelected()) return;
        if (!playing_) {
            SetFace(Face::Pause);
            player_->Attach(g().sel.current(), VideoFile());
            player_->Play();
            timer_.start();
            // The duration is read again at each start, as the record may name another file by
            // now; the timer tick and the jump to the end use the values stored here.
            durationMs_ = GetMediaDuration(VideoFile());
            durationText_ = MediaTimeText(durationMs_);
            playing_ = true;
        } else {
            SetFace(Face::Play);
            player_->Pause();
            StopTimer();
            playing_ = false;
        }
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.btnVideoPlayPause_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void VideoPreview::btnVideoStop_Click() {
    if (!bIsVideoControlSelected()) return;
    player_->Stop();
    player_->Close();
    StopTimer();
    playing_ = false;
    SetFace(Face::Play);
}

void VideoPreview::btnVideoGotoFirst_Click() {
    if (!bIsVideoControlSelected()) return;
    player_->SetPosition(0);
    player_->Stop();
    StopTimer();
    SetFace(Face::Play);
    SetTimeText(QStringLiteral("00:00:00") + QLatin1Char('/') + durationText_);
    playing_ = false;
}

void VideoPreview::btnVideoGotoLast_Click() {
    if (!bIsVideoControlSelected()) return;
    player_->SetPosition(durationMs_ / 1000.0);
    player_->Stop();
    StopTimer();
    SetTimeText(durationText_ + QLatin1Char('/') + durationText_);
}

void VideoPreview::MediaEnded() {
    // The update clears playing_ when the player is at its end, so a repeated end notice does
    // nothing.
    if (playing_) UpdateVideoTimeDisplay();
}

void VideoPreview::FormClosed() {
    // Goes straight to the player and not through btnVideoStop_Click, whose check needs the
    // control still there and would otherwise show a message or change the selection.
    StopTimer();
    player_->Stop();
    player_->Close();
    playing_ = false;
    SetFace(Face::Play);
}

void VideoPreview::UpdateVideoTimeDisplay() {
    // The control may have gone since the preview started (deleted, or
    // another form opened): the preview stops.
    const int16_t slot = VideoSlot();
    const DesignerState& s = g();
    if (slot < 1 || slot > kMaxControlSlot || !s.ControlArray[size_t(slot)].bInUse ||
        s.ControlArray[size_t(slot)].ctlType != CTL_VIDEO) {
        StopTimer();
        player_->Stop();
        player_->Close();
        playing_ = false;
        SetFace(Face::Play);
        return;
    }
    // Seconds become rounded milliseconds: a position of 2.5 gives 2500. On reaching the end the
    // state changes first and the label is still written afterwards, so it shows the last
    // position.
    const int64_t t = static_cast<int64_t>(std::nearbyint(player_->Position() * 1000.0));
    if (t == 0 || player_->AtEnd()) {
        playing_ = false;
        StopTimer();
        SetFace(Face::Play);
    }
    SetTimeText(MediaTimeText(t) + QLatin1Char('/') + durationText_);
}

} // namespace pw
