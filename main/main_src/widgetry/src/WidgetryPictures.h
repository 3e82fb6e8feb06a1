// The library's own pictures (the scroll bars' bitmaps of both skins), drawn
// by the library and registered as bitmap resources once, before the first
// control that loads them.
#pragma once

void RegisterWidgetryPictures();
