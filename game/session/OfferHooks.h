#pragma once
// The skin offers that may come between the finish and the finish panel (PopupNewSkinInGame,
// PopupTrySkin). Their components provide the strong definitions; OfferHooks.cpp gives weak
// defaults that show nothing, so the finish goes straight on to the panel. A shown offer calls
// LevelController::FinishedL when it closes.
namespace game::offers {

// Shows CanvasController::popupNewSkin and PopupNewSkinInGame::ShowNewBike(skin); true when
// the popup was shown.
bool showNewSkin(int skin);
// Shows CanvasController::popupTrySkin and PopupTrySkin::ShowNewBike(); the skins it may lend
// are LevelController::listAdd. True when the popup was shown.
bool showTrySkin();

}  // namespace game::offers
