// SoundId: the names of the sound manager's sound ids. The numbers are the ids of the sound table
// (PersonalAudioEngine) and never change; every caller plays a sound by one of these names.
#pragma once

enum class SoundId : int {
    Button = 1,     // most buttons: those that open, confirm or switch something
    Cancel = 2,     // close and cancel buttons
    Buy = 3,        // the buy buttons of the shop's boxes and of the energy dialog
    Sell = 4,       // selling an alien
    Wall = 5,       // an alien's poke, first of three
    Touch_1 = 6,    // an alien's poke, second of three
    Touch_2 = 7,    // an alien's poke, third of three
    QuickTaps = 8,  // a burst of quick taps on the field
};
