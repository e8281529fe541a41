#pragma once
// Pictures of widgets drawn ahead on another thread. A widget describes what
// it shows as a value (its look) on the GUI thread; the thread draws that
// look, and the widget's first paint copies the picture if it still looks the
// same, and draws as usual otherwise.
#include <QImage>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/drawingthread.h"

namespace platform {

// A widget's picture drawn ahead, until its first paint.
template <class Look>
class PaintAhead {
public:
    // The promise of a picture of this look, made by the drawing thread.
    std::promise<QImage> expect(const Look& look) {
        std::promise<QImage> picture;
        look_ = look;
        picture_ = picture.get_future().share();
        return picture;
    }
    // The picture, waited for, if one was drawn for this look; used up either way.
    std::optional<QImage> take(const Look& now) {
        if (!picture_.valid()) return std::nullopt;
        const std::shared_future<QImage> picture = std::exchange(picture_, {});
        if (!(look_ == now)) return std::nullopt;
        return picture.get();
    }
    // What the picture shows has changed in a way the look does not tell.
    void drop() { picture_ = {}; }
    // Whether a picture waits to be taken.
    bool pending() const { return picture_.valid(); }

private:
    Look look_{};
    std::shared_future<QImage> picture_;
};

// Draws each look with draw(look), in order, on the program's drawing thread
// of the lane (DrawingThread::current) or, without one, on a thread of its
// own, and keeps each promise. The looks must share no data the GUI thread
// changes (fonts: platform::threadCopy). The result is ready when all are
// drawn; on a thread of its own, its destructor waits for the thread.
template <class Look, class Draw>
std::future<void> drawOnThread(std::vector<std::pair<Look, std::promise<QImage>>> jobs, Draw draw, int lane = 0) {
    // std::function needs a copyable job: the promises travel behind a pointer.
    auto drawAll = [jobs = std::make_shared<decltype(jobs)>(std::move(jobs)), draw = std::move(draw)] {
        for (auto& [look, picture] : *jobs) picture.set_value(draw(look));
    };
    if (DrawingThread* thread = DrawingThread::current(lane)) {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> result = done->get_future();
        if (thread->post([drawAll, done] {
                drawAll();
                done->set_value();
            }))
            return result;
    }
    return std::async(std::launch::async, drawAll);
}

}  // namespace platform
