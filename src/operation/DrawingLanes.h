#pragma once
// The program's drawing threads (platform::DrawingThread): the panel's
// pictures and the display's are drawn side by side, each thread with the
// font engines of its own window's faces.
namespace k72 {

enum DrawingLane : int { kPanelPictures = 0, kDisplayPictures = 1 };

}  // namespace k72
