/*
 * Opens one SDL window with an OpenGL context and turns SDL's events into InputEvent values for a
 * caller's sink. A non-null impl_->window is the mark of being open; mouse capture, text input and
 * swapping do nothing without it. Open() stores the drawable size and PollEvents() refreshes it
 * when the window is resized, so width() and height() follow the window only while events are
 * polled. Touch and mouse positions are scaled with that same size. Controllers are opened and
 * closed by the events that announce them, and Close() releases those still held.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include <cmath>
#include <map>

#include "platform/core/log.h"

namespace engine {

// Owns the raw SDL handles, which Close() releases. A null window means closed. A null context
// beside a live window occurs only inside Open(), between the two creation calls or when the
// second fails.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Keyed by instance id, which stays with a controller while it is connected and is what its
  // removal event carries.
  std::map<SDL_JoystickID, SDL_GameController*> pads;
};

namespace {

// Scancodes name physical positions, not letters, so w, a, s and d keep their places on other
// keyboard layouts. PollEvents() drops a key that maps to unknown, so a new Key needs a case here
// before it is reported.
Key KeyOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W: return Key::w;
    case SDL_SCANCODE_A: return Key::a;
    case SDL_SCANCODE_S: return Key::s;
    case SDL_SCANCODE_D: return Key::d;
    case SDL_SCANCODE_Q: return Key::q;
    case SDL_SCANCODE_E: return Key::e;
    case SDL_SCANCODE_F: return Key::f;
    case SDL_SCANCODE_H: return Key::h;
    case SDL_SCANCODE_R: return Key::r;
    case SDL_SCANCODE_C: return Key::c;
    case SDL_SCANCODE_V: return Key::v;
    case SDL_SCANCODE_TAB: return Key::tab;
    case SDL_SCANCODE_UP: return Key::up;
    case SDL_SCANCODE_DOWN: return Key::down;
    case SDL_SCANCODE_LEFT: return Key::left;
    case SDL_SCANCODE_RIGHT: return Key::right;
    case SDL_SCANCODE_SPACE: return Key::space;
    case SDL_SCANCODE_LSHIFT: return Key::left_shift;
    case SDL_SCANCODE_RSHIFT: return Key::right_shift;
    case SDL_SCANCODE_LCTRL: return Key::left_ctrl;
    case SDL_SCANCODE_RETURN: return Key::enter;
    case SDL_SCANCODE_ESCAPE: return Key::escape;
    case SDL_SCANCODE_PAGEUP: return Key::page_up;
    case SDL_SCANCODE_PAGEDOWN: return Key::page_down;
    case SDL_SCANCODE_BACKSPACE: return Key::backspace;
    default: return Key::unknown;
  }
}

// PadAxis has no unknown value, so the result tells whether the axis is known; on false `out` is
// left as it was and the caller drops the event.
bool PadAxisOf(Uint8 axis, PadAxis& out) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::left_x; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::left_y; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::right_x; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::right_y; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::left_trigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::right_trigger; return true;
    default: return false;
  }
}

// Same contract as PadAxisOf(): a button without a case here, such as the guide button, gives
// false and is not reported.
bool PadButtonOf(Uint8 button, PadButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::a; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::b; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::x; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::left_shoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::right_shoulder; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::left_stick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::right_stick; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::dpad_up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::dpad_down; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::dpad_left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::dpad_right; return true;
    default: return false;
  }
}

// A stick's reading of -32768..32767 as -1..1.
float AxisValue(Sint16 raw) { return raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f; }

}  // namespace

// impl_ exists from construction on, so the other methods test impl_->window without testing impl_
// itself.
Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string& error) {
  // Opening twice succeeds without applying the new options; call Close() first to change them.
  if (is_open()) return true;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
  if (!impl_->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    // Close() returns at once when there is no window, so SDL is shut down here directly. The
    // error text is taken first, while SDL still holds it.
    SDL_Quit();
    return false;
  }
  impl_->context = SDL_GL_CreateContext(impl_->window);
  if (!impl_->context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    // The window exists by now, so Close() can undo everything; it skips the context, which is
    // null.
    Close();
    return false;
  }
  // A refused swap interval does not fail the opening, and it is worth a warning only when vsync
  // was asked for.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
    log::Warning("The display cannot wait for its refresh ({}); frames are not paced by it", SDL_GetError());
  // The drawable can be larger than the requested size on a high-density display: 1280 points may
  // be 2560 pixels.
  SDL_GL_GetDrawableSize(impl_->window, &width_, &height_);
  // Controllers present at the start come as added events too.
  return true;
}

bool Window::is_open() const { return impl_->window != nullptr; }

// Can be called repeatedly, and from the destructor after an explicit call: the null window ends
// it early. Controllers and the context go before the window, and SDL_Quit() comes last because it
// shuts down SDL for the whole process.
void Window::Close() {
  if (!impl_->window) return;
  for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
  impl_->pads.clear();
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  impl_->context = nullptr;
  SDL_DestroyWindow(impl_->window);
  impl_->window = nullptr;
  SDL_Quit();
}

void Window::PollEvents(const std::function<void(const InputEvent&)>& sink) {
  // The mouse reports in the window's points, which a high-density display has fewer of than
  // pixels of the drawable.
  int points_w = 0, points_h = 0;
  // Without a window the points stay 0 and both factors below fall back to 1, which also avoids a
  // division by zero.
  if (impl_->window) SDL_GetWindowSize(impl_->window, &points_w, &points_h);
  // With 1280 points across 2560 pixels the factor is 2, so a mouse at x = 100 is reported at 200.
  const float px = points_w > 0 ? static_cast<float>(width_) / static_cast<float>(points_w) : 1.0f;
  const float py = points_h > 0 ? static_cast<float>(height_) / static_cast<float>(points_h) : 1.0f;
  const auto pixel_x = [&](float v) { return static_cast<int>(std::lround(v * px)); };
  const auto pixel_y = [&](float v) { return static_cast<int>(std::lround(v * py)); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Made anew for each event, so no field carries over from the one before. In the switch below,
    // `break` leads on to the sink, while `continue` goes to the next event and reports nothing.
    InputEvent out;
    switch (e.type) {
      case SDL_QUIT:
        // Only reports the wish to quit; the window stays open until Close() is called.
        out.kind = InputEvent::Kind::quit;
        break;
      case SDL_WINDOWEVENT:
        // SDL sends this one for a change of size by the user and by the program alike. Other
        // window events are dropped.
        if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
        // Stored before the sink runs, so width() and height() already agree with the event it
        // receives.
        SDL_GL_GetDrawableSize(impl_->window, &width_, &height_);
        out.kind = InputEvent::Kind::resized;
        out.x = width_;
        out.y = height_;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.kind = InputEvent::Kind::key;
        out.key = KeyOf(e.key.keysym.scancode);
        out.down = e.type == SDL_KEYDOWN;
        out.repeat = e.key.repeat != 0;
        if (out.key == Key::unknown) continue;
        break;
      // The mouse the display library makes up from a touch is not reported: the touch is.
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
        out.kind = InputEvent::Kind::mouse_motion;
        out.dx = static_cast<float>(e.motion.xrel);
        out.dy = static_cast<float>(e.motion.yrel);
        out.x = pixel_x(static_cast<float>(e.motion.x));
        out.y = pixel_y(static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) continue;
        out.kind = InputEvent::Kind::mouse_button;
        out.button = e.button.button;
        out.down = e.type == SDL_MOUSEBUTTONDOWN;
        out.x = pixel_x(static_cast<float>(e.button.x));
        out.y = pixel_y(static_cast<float>(e.button.y));
        break;
      case SDL_MOUSEWHEEL:
        // A purely sideways scroll has y == 0 and is dropped.
        if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) continue;
        out.kind = InputEvent::Kind::mouse_wheel;
        // With a flipped ("natural") wheel SDL gives the opposite sign, so it is turned back: a
        // flipped -2 is reported as 2.
        out.dy = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        // Fingers report 0..1 across the window.
        out.kind = InputEvent::Kind::touch;
        out.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
        out.touch_phase = e.type == SDL_FINGERDOWN     ? InputEvent::TouchPhase::down
                          : e.type == SDL_FINGERMOTION ? InputEvent::TouchPhase::move
                                                       : InputEvent::TouchPhase::up;
        // Scales straight to drawable pixels, without the points factor: 0.5 across 1280 pixels is
        // 640. A finger at exactly 1.0 gives width_, one past the last pixel column.
        out.x = static_cast<int>(std::lround(e.tfinger.x * static_cast<float>(width_)));
        out.y = static_cast<int>(std::lround(e.tfinger.y * static_cast<float>(height_)));
        break;
      case SDL_TEXTINPUT:
        out.kind = InputEvent::Kind::text;
        out.text = e.text.text;
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // An added event carries a device index, valid only for opening; the instance id is asked
        // from the opened controller for use as the key.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          impl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
          log::Info("Game controller connected: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
        }
        // Reported even when the controller could not be opened.
        out.kind = InputEvent::Kind::pad_added;
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // Here `which` is the instance id, so it finds the map entry directly. The handle is
        // closed before the entry goes, as the map holds the only copy.
        if (auto it = impl_->pads.find(e.cdevice.which); it != impl_->pads.end()) {
          SDL_GameControllerClose(it->second);
          impl_->pads.erase(it);
        }
        out.kind = InputEvent::Kind::pad_removed;
        break;
      case SDL_CONTROLLERAXISMOTION:
        // InputEvent has no field for the controller, so the sink cannot tell two of them apart.
        out.kind = InputEvent::Kind::pad_axis;
        if (!PadAxisOf(e.caxis.axis, out.axis)) continue;
        // The two divisors in AxisValue() make both ends exact: -32768 gives -1 and 32767 gives 1.
        // SDL reports triggers from 0 up, hence 0..1.
        out.value = AxisValue(e.caxis.value);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        out.kind = InputEvent::Kind::pad_button;
        if (!PadButtonOf(e.cbutton.button, out.pad_button)) continue;
        out.down = e.type == SDL_CONTROLLERBUTTONDOWN;
        break;
      default:
        continue;
    }
    sink(out);
  }
}

void Window::SetMouseCaptured(bool captured) {
  if (!impl_->window) return;
  // True only when capture was both asked for and granted, so mouse_captured() can be false after
  // a call with true.
  mouse_captured_ = SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) == 0 && captured;
}

void Window::SetTextInput(bool on) {
  // Asking for the state already in force does nothing, so this may be called every frame.
  if (!impl_->window || SDL_IsTextInputActive() == (on ? SDL_TRUE : SDL_FALSE)) return;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void Window::Swap() {
  if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

// A closed window, a failed query and a display that does not state its rate all give 0, so check
// for it before dividing.
int Window::refresh_rate() const {
  if (!impl_->window) return 0;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(impl_->window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// SDL counts whole milliseconds from its initialisation, so the value moves in steps of 0.001:
// 1500 ticks read as 1.5.
double Window::seconds() const { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

}  // namespace engine
