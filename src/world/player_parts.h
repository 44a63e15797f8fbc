#pragma once
// The walking player in the game scene: its character at the home spot with its camera at eye
// height, the level's follow camera (hidden until a vehicle's camera button shows it), the tow
// rope (hidden until tied), the guidance line on the level's object, and the seat that keeps
// them in step with the vehicles, handed to the interface's vehicle buttons and the map.
namespace engine {
class Scene;
}

namespace game {

class InterfaceController;
class LevelController;
class PlayerSeat;

PlayerSeat& AddPlayer(engine::Scene& scene, LevelController& level, InterfaceController& interface);

}  // namespace game
