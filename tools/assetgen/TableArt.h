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
//
// The online table's pictures:
//   play_bg_0 .. play_bg_4
//                     1280 x 720, opaque: the room of each of the table screen's five looks
//                     (diamonds, chips, tournament in diamonds, private and come-and-play,
//                     tournament in chips), bordered like table_felt.
//   play_felt_0 .. play_felt_4
//                     1280 x 720: the table of the same look alone on a clear canvas (its rail
//                     and cloth where table_felt has them, and its shadow), laid over play_bg.
//                     No house mark in the cloth: the logos below are printed there instead.
//   logo_side_diamonds, logo_side_chips
//                     256 x 256: a round mark printed into the cloth either side of the
//                     community cards (centres about (318, 344) and (962, 344) on the screen).
//   logo_center       560 x 160: the wordmark printed into the cloth under the cards (centre
//                     about (640, 478) on the screen).
//   chat_bubble       320 x 144: the balloon is the rectangle (6, 4) to (314, 110), its tail
//                     at the bottom left with its tip at (24, 140); text fits (22, 14) to
//                     (298, 100). The tail lies inside 48-pixel corners, so the picture also
//                     stretches as a frame with borders of 48.
//   tournament_banner 560 x 168: a plate with a stopwatch at its left; two lines of text fit
//                     the rectangle (128, 28) to (536, 140).
//   icon_leave, icon_chat, icon_invite
//                     192 x 192 badges like the lobby's icons (settings and buddies use the
//                     lobby's icon_setting and icon_buddies).
QList<PictureJob> TablePictures();
