#pragma once
// What the features that name and save crops (batch crop and fast capture)
// are handed by the program: the dialogs, the sounds, the clock, the name
// list, the window that shows the picture, the frame's panel, and whether
// each arriving picture is framed (a batch step's neighbours then have their
// heads found ahead, and the camera's preview frame follows the face).
#include <functional>

class Clock;
class Dialogs;
class FramePanel;
class NameListSeam;
class PictureHost;
class SoundPlayer;

struct CropServices {
    Dialogs& dialogs;
    SoundPlayer& sound;
    Clock& clock;
    NameListSeam& nameList;
    PictureHost& host;
    FramePanel& frame;
    std::function<bool()> framesOnArrival;
};
