#pragma once
// The full-screen panels the context buttons open and that are built by screens of their own:
// the dealership's and the livestock trailer's loading menu. src/world/ wires them in; until
// then those buttons log that nothing happens.
namespace game {

class InterfaceScreens {
 public:
  // Opens (1) or closes (0) the dealership's panel.
  virtual void DealershipOpenClosePanel(int open) = 0;
  // Shows the loading menu of the livestock trailer for load area `area` (0 and 1 the hog barns,
  // 2 the dairy, 3 and 4 the feedlot pens, 5 to 7 the pastures, 99 the market yard) with its rows.
  virtual void GenerateMenuAnimalRowsLoadUnload(int area) = 0;

 protected:
  ~InterfaceScreens() = default;
};

}  // namespace game
