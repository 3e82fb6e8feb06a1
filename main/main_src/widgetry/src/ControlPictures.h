// The controls' own PNG pictures, drawn by the library and registered as
// resources of type "PNG": the tree's expand marks (6001-6004), the coloured
// list box's kind and marker pictures (6126-6132) and the radio button's
// strip (6138). A picture the program registered already is left as it is.
// The first call also starts GDI+ for the library; it is shut down at exit.
#pragma once

void RegisterControlPictures();
