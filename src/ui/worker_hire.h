#pragma once
// What the interface's worker button asks of the hired workers: taking on a worker for the
// driven machine. Dismissing one that drives is the machine's own (VehicleController::
// DismissWorker). src/world/ wires the real hiring in; until it does, the button logs that
// nothing happens.
namespace game {

class VehicleController;

class WorkerHire {
 public:
  virtual void HireWorker(VehicleController& vehicle) = 0;

 protected:
  ~WorkerHire() = default;
};

}  // namespace game
