#pragma once

#include <QList>

#include "LobbyArt.h"  // PictureJob

// Every picture of the practice table (and of any table view built from the same parts),
// compiled in under ":/Art/<name>.png". Sizes are the drawn sizes, twice what a 1280 x 720
// screen shows, except the felt, which is the full screen at 1280 x 720. Where a picture
// lines up with another one, its geometry is given in drawn pixels:
//
//   table_felt        1280 x 720: the room and the table. The rail's outer edge is a stadium
//                     from x 170 to 1110 and y 110 to 578 (centre 640, 344); the cloth is inset
//                     40 from it. Its border fades into the window colour (#03100a), so it can
//                     fill the canvas on a plain backdrop or cover the window.
//   seat_frame_local, seat_frame_robot
//                     248 x 292: the avatar shows through a round window, centre (124, 110),
//                     radius 84 (put the square picture 168 x 168 at (40, 26) under the frame;
//                     the frame hides its corners). The balance plate's text area is the
//                     rectangle (20, 222) to (228, 278).
//   timer_ring        208 x 208: white ring of radii 84 to 100, centred; it lies over a seat
//                     frame's ring when placed at (20, 6) of the frame.
//   glow_turn, glow_winner
//                     344 x 388: a halo round a seat frame placed at (48, 48) of the glow; its
//                     middle is clear, so it may lie over or under the frame.
//   seat_invite       200 x 200: an empty seat, a round mark as wide as a frame's window ring.
//   card_glow         240 x 336: a rim of light round a card of 200 x 280 in its middle (the
//                     card's size scaled by 1.2, same centre); clear inside.
//   card_shine        200 x 280: a sheen over a card face, at the card's own size.
//   dealer_button 80 x 80, chip_stack 96 x 96, mark_call/check/fold/blind 168 x 60,
//   hint_banner 760 x 96, winner_label 760 x 176 (the text band is y 62 to 146, x 110 to 650),
//   pot_plate 336 x 80 (a socket for the chip icon centred at (40, 40), radius 28; the text to
//   its right), btn_fold/check/call/bet/allin 288 x 104 (btn_call carries its word in the upper
//   part and a slot for the amount, the rectangle (40, 58) to (248, 88)).
QList<PictureJob> TablePictures();
