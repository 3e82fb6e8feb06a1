// The report's PNG pictures, drawn here and registered once: the signal
// marks of the index record (726 hold, 727 buy, 728 sell, 729 wait; one
// 16 x 16 image each) and the block buttons (730 "in a user block", one
// image; 731 "add to a user block", three 16 x 16 images stacked: normal,
// hover, pressed).
#pragma once

void RegisterReportPictures();
