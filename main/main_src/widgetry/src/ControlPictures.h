// The controls' own PNG pictures, drawn by the library and registered as
// resources of type "PNG": the tree's expand marks (6001-6004), the coloured
// list box's kind and marker pictures (6126-6132) and the radio button's
// strip (6138). A picture the program registered already is left as it is.
// The first call also starts GDI+ for the library; it is shut down at exit.
#pragma once

void RegisterControlPictures();

// The skin's named pictures: the caption-button strip (PNG 6116, 6117,
// 6119), the spin button's halves of both skins (PNG 6120, 6122, 6141,
// 6142), the market-profile icons ("BMP" 6139, 6140), the image buttons'
// faces (bitmaps 654-657) and the drawing layer's strip (bitmap 6134).
void RegisterSkinPictures();
