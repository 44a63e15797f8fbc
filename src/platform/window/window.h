#pragma once
// A window with an OpenGL 3.3 core context, its event pump and the game controllers plugged in.
// One per process. Opening fails (false, with the reason) where there is no display.
#include <functional>
#include <memory>
#include <string>

#include "platform/window/input_event.h"

namespace engine {

struct WindowOptions {
  std::string title = "Farm";
  int width = 1280;
  int height = 720;
  bool visible = true;
  bool vsync = true;  // swap at the display's rate
};

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool Open(const WindowOptions& options, std::string& error);
  bool is_open() const;
  void Close();

  // Size of the drawable in pixels.
  int width() const { return width_; }
  int height() const { return height_; }

  // Hands every pending event to `sink`, in order.
  void PollEvents(const std::function<void(const InputEvent&)>& sink);
  // Relative mouse mode: the pointer is hidden and motion keeps coming at the window's edge.
  void SetMouseCaptured(bool captured);
  bool mouse_captured() const { return mouse_captured_; }
  // Whether typed text is reported (as text events); on while an input field is being edited.
  void SetTextInput(bool on);
  // Shows the frame drawn; waits for the display when vsync is on.
  void Swap();
  // The display's refresh rate in hertz, or 0 when it does not say.
  int refresh_rate() const;
  // Seconds since the window was opened, from the display library's clock.
  double seconds() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int width_ = 0, height_ = 0;
  bool mouse_captured_ = false;
};

}  // namespace engine
