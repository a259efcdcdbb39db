// The small pictures of the dialogs, drawn by the program: the 14 flags of the language
// list, the three duplex modes and the two page orientations.
#pragma once

#include <QPixmap>

namespace kartolin::ui {

inline constexpr int kFlagSize = 16;

// Flag picture 1..14 in the order of the language files' "Flag" numbers: 1 empty,
// 2 United Kingdom, 3 Netherlands, 4 Italy, 5 France, 6 Norway, 7 Germany, 8 Spain,
// 9 Portugal, 10 Brazil, 11 Denmark, 12 Greece, 13 Sweden, 14 Slovakia. A null pixmap
// for any other number (0: no picture).
QPixmap FlagPicture(int number);

// Duplex mode 0 simplex (one-sided), 1 horizontal (pages turned over the top edge),
// 2 vertical (pages turned over the side edge, like a book); `height` in pixels.
QPixmap DuplexPicture(int mode, int height);

// A sheet in portrait or landscape orientation, `height` pixels high.
QPixmap OrientationPicture(bool portrait, int height);

}  // namespace kartolin::ui
