/*
 * Puts the loading, saving, chat and fleet-choice screens at the top level of the widget tree and
 * switches them on and off. BuildLoadScreens makes each screen hidden and stores its pointer in
 * the controller's widgets; the InterfaceController methods below then only flip active flags and
 * set the chat channel's text. The tree owns the widgets, so the stored pointers hold until the
 * next build replaces them. A fleet button leads back into the controller through a handler
 * registered by name.
 */
#include "ui/load_screens.h"

#include <string>
#include <utility>

#include "platform/core/ref.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/widget.h"
#include "ui/interface_controller.h"
#include "ui/panel_widgets.h"
#include "ui/starting_fleet.h"

namespace game {
namespace {

using engine::Widget;

// Every screen BuildLoadScreens adds directly under the root has to be listed here, or a second
// build would leave the old one beside the new.
constexpr const char* kScreenNames[] = {"StartMenuPanel", "loading_image", "chat_panel", "SavingLabel",
                                        "choose_tractor_panel"};
constexpr const char* kChoiceTexts[kStartingFleetChoices] = {"Tractor 1086", "Tractor 4455", "Tractor 8630"};

// A hidden widget spanning its parent.
Widget FullScreen(std::string name, engine::WidgetKind kind) {
  Widget w;
  w.name = std::move(name);
  w.kind = kind;
  w.transform = {0, 0, 1, 1, 0.5f, 0.5f, 0, 0, 0, 0};
  w.colour = engine::Color::Clear();
  w.active = false;
  return w;
}

Widget Hidden(Widget w) {
  w.active = false;
  return w;
}

// Passing over null lets the methods below run before BuildLoadScreens has filled the widgets.
void Show(Widget* w, bool on) {
  if (w) w->active = on;
}

}  // namespace

void BuildLoadScreens(engine::UiTree& tree, InterfaceController& ic) {
  Widget& root = tree.root();
  std::erase_if(root.children, [](const auto& c) {
    for (const char* name : kScreenNames)
      if (c->name == name) return true;
    return false;
  });
  InterfaceWidgets& u = ic.widgets;
  // The start menu's own screen is not built: its panel is the place it would fill.
  u.StartMenuPanel = &root.Add(FullScreen("StartMenuPanel", engine::WidgetKind::panel));

  Widget& image = root.Add(FullScreen("loading_image", engine::WidgetKind::image));
  image.colour = {0.05f, 0.08f, 0.05f, 1};
  u.loading_image = &image;
  u.loading_text_label = &image.Add(Hidden(panel::Text("loading_text_label", "Loading...", {0.5f, 0.5f, 0, 0, 400, 60})));

  Widget& chat = root.Add(Hidden(panel::Panel("chat_panel", {0, 0, 20, 20, 420, 240, 0, 0})));
  u.chat_panel = &chat;
  u.chat_channel_text = &chat.Add(panel::Text("chat_channel_text", "", {0, 1, 10, -10, 400, 30, 0, 1}));

  u.SavingLabel = &root.Add(Hidden(panel::Text("SavingLabel", "Saving...", {0.5f, 1, 0, -80, 300, 40})));

  // Along the bottom, so that the farm stays in view while the choice waits.
  Widget& fleet = root.Add(Hidden(panel::Panel("choose_tractor_panel", {0.5f, 0, 0, 20, 760, 170, 0.5f, 0})));
  fleet.colour = {0.1f, 0.1f, 0.1f, 0.85f};
  u.choose_tractor_panel = &fleet;
  fleet.Add(panel::Text("choose_tractor_title", "Choose your starting fleet", {0.5f, 1, 0, -25, 700, 40}));
  engine::Ref<InterfaceController> self(&ic);
  for (int i = 0; i < kStartingFleetChoices; ++i) {
    const std::string handler = panel::WithArgument("SelectStartingTractor", i);
    // The offsets come to -240, 0 and 240, so buttons 220 wide stand 20 apart.
    fleet.Add(panel::Button("choose_tractor_" + std::to_string(i), kChoiceTexts[i], handler,
                            {0.5f, 0, -240.0f + 240.0f * static_cast<float>(i), 15, 220, 90, 0.5f, 0}));
    // The lambda outlives this loop, so it holds its own copy of i and looks the controller up at
    // each press, doing nothing when the reference yields null.
    tree.SetHandler(handler, [self, i](Widget&) {
      if (InterfaceController* c = self.get()) c->SelectStartingTractor(i);
    });
  }
}

void InterfaceController::ShowSavingLabel(bool shown) { Show(widgets.SavingLabel, shown); }

void InterfaceController::ShowLoadingScreen(bool in_room, std::string_view channel) {
  Show(widgets.StartMenuPanel, false);
  Show(widgets.loading_image, true);
  Show(widgets.loading_text_label, true);
  // Outside a room the stored channel is emptied whatever was passed in, so a name from an earlier
  // room does not linger.
  chat_channel = in_room ? std::string(channel) : std::string();
  if (widgets.chat_channel_text) widgets.chat_channel_text->text = chat_channel;
  Show(widgets.chat_panel, in_room);
}

void InterfaceController::ShowStartingFleetChoice() {
  Show(widgets.PlayerHeaderPanel, false);
  Show(widgets.MobileWalkingControls, false);
  Show(widgets.choose_tractor_panel, true);
}

void InterfaceController::HideLoadingScreen() {
  // The label goes with the image it sits on.
  Show(widgets.loading_image, false);
  Show(widgets.StartMenuPanel, false);
}

}  // namespace game
