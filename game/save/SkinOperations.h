#pragma once
// The changes that the shop, the spin wheel, the skin offers and the finish make to the skin
// list and to the two skin keys beside it. Each one loads the list, changes it, and writes it
// back whole before touching "nameBike" or "nameSkinTry"; a list that did not change is not
// written. An index outside 0..17, or a skin in the wrong state for the choice, is refused
// with an error in the log and changes nothing. Each answers whether it did what it was asked.
//
// Unlocking a random coin skin in the shop is unlockSkin(k) then chooseOwnedSkin(k); the
// draw and the price are the shop's.
namespace game::skins {

// Rewarded video: own skin i and ride it ("nameBike" = i). A skin already owned is just chosen.
bool getSkinForVideo(int index);
// Own skin i (the spin wheel's prize); nothing else changes.
bool unlockSkin(int index);
// Rewarded video: lend skin i until the next finish ("nameSkinTry" = i). A skin lent earlier
// keeps its trial flag.
bool trySkin(int index);
// A level was finished: the skin that "nameSkinTry" names is no longer on trial, and
// "nameSkinTry" goes back to "_". With no trial ("_") nothing is read or written and the
// answer is false.
bool endTrialOnFinish();
// The shop's tap on an owned skin: ride it, and drop any trial from the selection.
bool chooseOwnedSkin(int index);
// The shop's tap on a skin on trial: ride it for the trial.
bool chooseTrialSkin(int index);

}  // namespace game::skins
