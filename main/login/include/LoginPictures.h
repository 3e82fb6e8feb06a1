// The bitmap strips the folder's dialogs load, drawn here and registered as
// bitmap resources once: 287 (the merch chooser's rows), 472 (the formula
// chooser's rows) and 764 (the rights tree). 16 x 16 images, white is the mask.
#pragma once

void RegisterLoginPictures();
