#pragma once
// The video preview of the main window: the "Video control:" frame with its
// four buttons and the time label, playing the form's video control on the
// canvas. The preview talks to the player through VideoPlayer, so it runs
// without a window in tests (a fake player); the window gives it a player
// over Qt Multimedia.
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

namespace pw {

// The operations of the media player element that the preview uses.
class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    // The element of the slot plays its file (URL); false when the slot has
    // no player element.
    virtual bool Attach(int16_t slot, const QString& file) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
    // controls.currentPosition, in seconds.
    virtual double Position() const = 0;
    virtual void SetPosition(double seconds) = 0;
    // The media has played to its end (the player rests on its last frame).
    virtual bool AtEnd() const { return false; }
};

class VideoPreview : public QObject {
    Q_OBJECT
public:
    enum class Face { Play, Pause };
    explicit VideoPreview(VideoPlayer* player, QObject* parent = nullptr);

    // GetAndDisplayVideoDuration.
    void GetAndDisplayVideoDuration();
    // The frame follows a control that becomes current (hidden for another type).
    void ControlSelected(int16_t slot);
    void btnVideoPlayPause_Click();
    // The preview of this slot's video was stopped elsewhere (its property
    // dialog opened): the frame shows it stopped. Another slot is ignored.
    void PreviewStopped(int slot);
    void btnVideoStop_Click();
    void btnVideoGotoFirst_Click();
    void btnVideoGotoLast_Click();
    // VideoTemplateTimer_Timer: UpdateVideoTimeDisplay. The preview stops
    // when the position reads 0 or the media has reached its end.
    void UpdateVideoTimeDisplay();
    // The player reached the end of the media: a playing preview takes the
    // tick at once.
    void MediaEnded();
    // The form's controls are gone (another form opened, the canvas reset): a
    // running preview stops and the player lets go of its media, so no frame
    // of it stays drawn over the next form.
    void FormClosed();

    bool frameVisible() const { return frameVisible_; }
    Face face() const { return face_; }
    bool playing() const { return playing_; }
    bool timerEnabled() const { return timer_.isActive(); }
    const QString& timeText() const { return timeText_; }
    QTimer& timer() { return timer_; }

signals:
    // The frame, the face or the label changed.
    void changed();

private:
    bool bIsVideoControlSelected();
    int16_t VideoSlot() const;  // the owning slot of video record 1, 0 for none
    QString VideoFile() const;
    void SetFace(Face f);
    void SetTimeText(const QString& text);
    void StopTimer();

    VideoPlayer* player_;
    QTimer timer_;
    bool frameVisible_ = false;
    bool playing_ = false;
    Face face_ = Face::Play;
    int32_t durationMs_ = 0;
    QString durationText_ = QStringLiteral("00:00:00");
    QString timeText_ = QStringLiteral("00:00:00 / 00:00:00");
};

} // namespace pw
